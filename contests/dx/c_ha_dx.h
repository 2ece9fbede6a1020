#pragma once
// HA DX contest, one log for all modes: Hungarian stations send their county or their HA-DXC
// member number, everybody else a serial number. Stations outside Hungary count the Hungarian
// counties and the member numbers, Hungarian stations the countries, each once per band.

#include "contests/dx/rules_kit.h"

class CHADX : public DxRulesBase {
public:
    QString MultWindowType() const override { return QStringLiteral("HADX"); }
    int Nummults() override { return 1; }
    QString SectionADIFName() override { return QStringLiteral("SECT"); }
    int CabrilloFormat() override { return 1; }
    QString ScoreSqlString() override { return QStringLiteral("m1 * TotalPoints as TotalScore"); }
    QString ScoreSummaryMultNames() override { return QStringLiteral("Mlt"); }
    QString DefaultContestExchange(ContestInstance&) override { return QString(); }
    bool IsQsoNumbersByBand() override;
    QString GenericPrintStringHeader() override;
    QString FrameText(Contact& contact) override;
    QString SentExch(Contact& contact) override;
    QString RcvdExch(Contact& contact) override;
    void UpdateContactInfoFromContact(Contact& contact, QLineEdit* exchangeField) override;
    int ComputePoints(Contact& contact) override;
    QString MultSqlString(ContactFields& contact) override;
    void Exchange1Changed(Contact& contact, QLineEdit* exchangeField) override;
    void SpacePressed(Contact& contact, bool isDupe, QLineEdit* exchangeField, QLineEdit* sectionField,
                      QLineEdit* zoneField, QLineEdit* gridField) override;
    QString QsoErrorString(Contact& contact) override;
    void EntryWindowInfo(LogItems& items) override;
    // Saturday 12:00 UTC to Sunday 12:00 UTC.
    QDateTime StartOfContest(const QDateTime& date) override { return DxRules::WeekendStart(date, 0.5); }
    void LogInfo(LogItems& items) override;
    QString GenericPrintString(Contact& contact) override;

protected:
    void RegisterContests(ContestPlugInAPI& api) override;

private:
    static bool IsHA(const ContactFields& contact);
    bool IsMeHA();
};
