/*
 * Sets up a contest with two multipliers whose sum is applied to the points. The fixed answers
 * stand here and the rules that look at a contact are in the source file. The number of
 * multipliers, their queries, their names and the score expression describe the same pair and have
 * to change together.
 */
#pragma once
// WW Iron Ham: one mixed-mode log, everyone works everyone; report and CQ zone. Countries (WAE
// list) and CQ zones count once per mode; 160 m is closed.

#include "contests/dx/rules_kit.h"

class CWWIH : public DxRulesBase {
public:
    QString MultWindowType() const override { return QStringLiteral("Section"); }
    int ComputePoints(Contact& contact) override;
    void SetRcvdExch(const QString& text, Contact& contact) override;
    QString MultSqlString(ContactFields& contact) override;
    int Nummults() override { return 2; }
    QString SentExch(Contact& contact) override;
    QString RcvdExch(Contact& contact) override;
    QString SectionADIFName() override { return QString(); }
    bool IsCQZoneMultContest() override { return true; }
    QString QsoErrorString(Contact& contact) override;
    void LogInfo(LogItems& items) override;
    void EntryWindowInfo(LogItems& items) override;
    QString FrameText(Contact&) override { return QStringLiteral("Snt        Rcv       CQ-Zone"); }
    void SpacePressed(Contact& contact, bool isDupe, QLineEdit* exchangeField, QLineEdit* sectionField,
                      QLineEdit* zoneField, QLineEdit* gridField) override;
    int CabrilloFormat() override { return 1; }
    QString DefaultContestExchange(ContestInstance&) override;
    QDateTime StartOfContest(const QDateTime& date) override { return DxRules::WeekendStart(date, 0.5); }
    // The argument is ignored: countries and zones are counted on the same basis.
    int IsMultPer(int) override { return 2; }
    bool UsesWAECountries() override { return true; }
    // Takes the contact by non-const reference because it may fill in a missing zone.
    QString MultSqlString2(ContactFields& contact) override;
    // The multipliers are added before multiplying: 10 countries and 5 zones with 100 points give
    // 1500.
    QString ScoreSqlString() override { return QStringLiteral("(m1 + m2) * TotalPoints as TotalScore"); }
    // In the order of m1 and m2: countries, then zones.
    QString ScoreSummaryMultNames() override { return QStringLiteral("DXC,Zn"); }
    QString GenericPrintString(Contact& contact) override;
    QString GenericPrintStringHeader() override;

protected:
    void RegisterContests(ContestPlugInAPI& api) override;
};
