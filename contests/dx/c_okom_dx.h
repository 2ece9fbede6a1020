#pragma once
// OK-OM DX (CW): Czech and Slovak stations send their district and work the rest of the world
// for WPX prefixes; the others send a serial number and work only Czech and Slovak stations
// for their districts. 42 hours from Saturday 12:00 UTC.

#include "contests/dx/rules_kit.h"

class COKOMDX : public DxRulesBase {
public:
    QString MultWindowType() const override { return QStringLiteral("OKOMDX"); }
    int Nummults() override { return 1; }
    int CabrilloFormat() override { return 1; }
    QString SectionADIFName() override { return QStringLiteral("SECTION"); }
    QString DefaultContestExchange(ContestInstance&) override;
    QString SentExch(Contact& contact) override;
    QString RcvdExch(Contact& contact) override;
    void SetRcvdExch(const QString& text, Contact& contact) override;
    void UpdateContactInfoFromContact(Contact& contact, QLineEdit* exchangeField) override;
    QString ScoreSqlString() override { return QStringLiteral("m1 * TotalPoints as TotalScore"); }
    QString ScoreSummaryMultNames() override { return QStringLiteral("Mlt"); }
    QString FrameText(Contact& contact) override;
    bool IsWorkable(ContactFields& contact) override;
    int ComputePoints(Contact& contact) override;
    QString MultSqlString(ContactFields& contact) override;
    void Exchange1Changed(Contact& contact, QLineEdit* exchangeField) override;
    void SpacePressed(Contact& contact, bool isDupe, QLineEdit* exchangeField, QLineEdit* sectionField,
                      QLineEdit* zoneField, QLineEdit* gridField) override;
    QString QsoErrorString(Contact& contact) override;
    QDateTime StartOfContest(const QDateTime& date) override { return DxRules::WeekendStart(date, 0.5); }
    QDateTime EndOfContest(const QDateTime& date) override { return DxRules::WeekendStart(date, 0.5 + 1.75); }
    void LogInfo(LogItems& items) override;
    void EntryWindowInfo(LogItems& items) override;

protected:
    void RegisterContests(ContestPlugInAPI& api) override;

private:
    static bool IsOKOM(const ContactFields& contact);
    bool IsMeOKOM();
};
