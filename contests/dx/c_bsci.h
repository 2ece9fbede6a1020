#pragma once
// BSCI: a worldwide HF contest around a group of member countries. Stations send their ITU
// zone, headquarters stations their designation instead, kept in Sect. The member countries
// are the first multiplier, zones and designations the second, both once per band.

#include "contests/dx/rules_kit.h"

class CBSCI : public DxRulesBase {
public:
    QString MultWindowType() const override { return QStringLiteral("Section"); }
    int Nummults() override { return 2; }
    QString ZoneType() override { return QStringLiteral("IARU"); }
    int CabrilloFormat() override { return 99; }
    QString SectionADIFName() override { return QStringLiteral("ITUZ"); }
    QString DefaultContestExchange(ContestInstance& log) override;
    QString FrameText(Contact&) override { return QStringLiteral("Snt    Rcv    ITU-Zone/HQ"); }
    QString ScoreSqlString() override { return QStringLiteral("(m1 + m2) * TotalPoints as TotalScore"); }
    QString ScoreSummaryMultNames() override { return QStringLiteral("ZHQ,BSC"); }
    QString SentExch(Contact& contact) override;
    QString RcvdExch(Contact& contact) override;
    void SetRcvdExch(const QString& text, Contact& contact) override;
    void UpdateContactInfoFromContact(Contact& contact, QLineEdit* exchangeField) override;
    int ComputePoints(Contact& contact) override;
    QString MultSqlString(ContactFields& contact) override;
    QString MultSqlString2(ContactFields& contact) override;
    QString QsoErrorString(Contact& contact) override;
    void SpacePressed(Contact& contact, bool isDupe, QLineEdit* exchangeField, QLineEdit* sectionField,
                      QLineEdit* zoneField, QLineEdit* gridField) override;
    // Saturday 12:00 UTC to Sunday 12:00 UTC.
    QDateTime StartOfContest(const QDateTime& date) override { return DxRules::WeekendStart(date, 0.5); }
    void LogInfo(LogItems& items) override;
    void EntryWindowInfo(LogItems& items) override;
    QString CabrilloString(Contact& contact) override;

protected:
    void RegisterContests(ContestPlugInAPI& api) override;

private:
    static bool IsBSCountry(const QString& countryPrefix);
};
