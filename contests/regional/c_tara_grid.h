#pragma once
// The grid contest of the digital modes: name and grid square, one point a contact, each grid
// as logged counts once per band as the multiplier. It runs from Friday 19:00 UTC for 33 hours.

#include "contests/regional/regional_rules_base.h"

class CTaraGrid : public RegionalRulesBase {
public:
    bool IsShowMyCountryStations() override { return true; }
    int ComputePoints(Contact&) override { return 1; }
    QString ZoneType() override { return QStringLiteral("CQ"); }
    QString MultSqlString(ContactFields& object) override;
    int Nummults() override { return 1; }
    QString SentExch(Contact& contact) override;
    QString RcvdExch(Contact& contact) override;
    QString SectionADIFName() override { return QStringLiteral("GRID"); }
    QString QsoErrorString(Contact& contact) override;
    void LogInfo(LogItems& items) override;
    void EntryWindowInfo(LogItems& items) override;
    QString FrameText(Contact&) override { return QStringLiteral("Name               Grid"); }
    int CabrilloFormat() override { return 99; }
    QString DefaultContestExchange(ContestInstance& log) override;
    bool IsWorkable(ContactFields&) override { return true; }
    // The Friday of the contest weekend, 19:00 UTC; a log begun on that Friday starts then too.
    QDateTime StartOfContest(const QDateTime& date) override;
    QDateTime EndOfContest(const QDateTime& date) override;
    int IsMultPer(int) override { return 1; }
    int MinimumOffTime() override { return 30; }
    QString MultSqlString2(ContactFields&) override { return RulesKit::kExit; }
    QString MultSqlString3(ContactFields&) override { return RulesKit::kExit; }
    ScoreValue ComputeScore(int points, int mult1, int mult2, int mult3) override;
    QString ScoreSqlString() override { return QStringLiteral("(TotalPoints * m1) as TotalScore"); }
    QString ScoreSummaryMultNames() override { return QStringLiteral("Grd"); }
    QString CabrilloString(Contact& contact) override;
    // An HF contest: its contacts on 160-10 m count, which 6 m and up would not let them.
    int MultiplierBands() override { return 1000; }

protected:
    void RegisterContests(ContestPlugInAPI& api) override;
};
