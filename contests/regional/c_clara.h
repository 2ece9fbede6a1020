#pragma once
// The CLARA contest of Canadian ladies' radio club, Tuesday to Sunday: report, name, province
// or other QTH and the status the other station gives (10 YL member, 4 family member, 5 YL
// non-member, 3 unlicensed YL, 1 OM), which is also the contact's points. The provinces, and
// the countries of member stations outside Canada, count per band and mode.

#include "contests/regional/regional_rules_base.h"

class CCLARA : public RegionalRulesBase {
public:
    QString MultWindowType() const override { return QStringLiteral("13P"); }
    int ComputePoints(Contact& contact) override;
    QString ZoneType() override { return QStringLiteral("CQ"); }
    QString MultSqlString(ContactFields& object) override;
    int Nummults() override { return 2; }
    QString SentExch(Contact& contact) override;
    QString RcvdExch(Contact& contact) override;
    QString SectionADIFName() override { return QStringLiteral("COMMENT"); }
    QString QsoErrorString(Contact& contact) override;
    void LogInfo(LogItems& items) override;
    void EntryWindowInfo(LogItems& items) override;
    QString FrameText(Contact&) override { return QStringLiteral("Snt    Rcv  Name   Prov/QTH  Points"); }
    void SpacePressed(Contact& contact, bool isDupe, QLineEdit* exchangeField, QLineEdit* sectionField,
                      QLineEdit* zoneField, QLineEdit* gridField) override;
    int CabrilloFormat() override { return 99; }
    QString DefaultContestExchange(ContestInstance& log) override;
    bool IsWorkable(ContactFields&) override { return true; }
    // The Tuesday on or before the date, 00:00 UTC, for five days.
    QDateTime StartOfContest(const QDateTime& date) override { return RulesKit::WeekdayOnOrBefore(date, Qt::Tuesday); }
    QDateTime EndOfContest(const QDateTime& date) override { return StartOfContest(date).addDays(5); }
    int IsMultPer(int) override { return 3; }
    int MinimumOffTime() override { return 30; }
    QString MultSqlString2(ContactFields& object) override;
    QString MultSqlString3(ContactFields&) override { return RulesKit::kExit; }
    ScoreValue ComputeScore(int points, int mult1, int mult2, int mult3) override;
    // The query's score counts the member countries too, as ComputeScore does.
    QString ScoreSqlString() override { return QStringLiteral("(m1 + m2) * TotalPoints as TotalScore"); }
    QString ScoreSummaryMultNames() override { return QStringLiteral("Sec,DXC"); }
    QString CabrilloString(Contact& contact) override;
    QString GenericPrintString(Contact& contact) override;
    QString GenericPrintStringHeader() override;
    int MultiplierBands() override { return 1000; }

protected:
    void RegisterContests(ContestPlugInAPI& api) override;
};
