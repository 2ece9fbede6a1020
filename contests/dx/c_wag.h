#pragma once
// WAG (Worked All Germany), CW and SSB: German stations send their DOK, whose first letter is
// their district, and work everybody for countries; the others send a serial number, work
// only German stations and count the districts.

#include "contests/dx/rules_kit.h"

class CWAG : public DxRulesBase {
public:
    QString MultWindowType() const override { return QStringLiteral("DOK"); }
    int Nummults() override { return 1; }
    bool UsesWAECountries() override { return true; }
    int CabrilloFormat() override { return 99; }
    QString SectionADIFName() override { return QStringLiteral("DISTRIKT"); }
    QString DefaultContestExchange(ContestInstance&) override;
    QString ScoreSqlString() override { return QStringLiteral("m1 * TotalPoints as TotalScore"); }
    QString ScoreSummaryMultNames() override;
    bool IsWorkable(ContactFields& contact) override;
    void SetRcvdExch(const QString& text, Contact& contact) override;
    QString FrameText(Contact& contact) override;
    int ComputePoints(Contact& contact) override;
    QString MultSqlString(ContactFields& contact) override;
    QString QsoErrorString(Contact& contact) override;
    void SpacePressed(Contact& contact, bool isDupe, QLineEdit* exchangeField, QLineEdit* sectionField,
                      QLineEdit* zoneField, QLineEdit* gridField) override;
    QDateTime StartOfContest(const QDateTime& date) override { return DxRules::WeekendStart(date, 0.625); }
    void LogInfo(LogItems& items) override;
    void EntryWindowInfo(LogItems& items) override;
    QString CabrilloString(Contact& contact) override;
    QString GenericPrintString(Contact& contact) override;

protected:
    void RegisterContests(ContestPlugInAPI& api) override;

private:
    bool IsMeDL();
    bool IsSendingDOK();
    QString SentExchange();
};
