#pragma once
// What the national championships worked in sessions have in common: home stations work each
// other over a weekend, the score is the sum of the points, a district counts anew on each band
// in each session, and the Cabrillo and printed lines are each contest's own.

#include "contests/regional/regional_rules_base.h"

class SessionChampionshipRules : public RegionalRulesBase {
public:
    bool IsShowMyCountryStations() override { return true; }
    QString ZoneType() override { return QStringLiteral("CQ"); }
    QString MultSqlString2(ContactFields&) override { return RulesKit::kExit; }
    QString MultSqlString3(ContactFields&) override { return RulesKit::kExit; }
    int Nummults() override { return 1; }
    int CabrilloFormat() override { return 99; }
    QDateTime StartOfContest(const QDateTime& date) override { return RulesKit::WeekendStart(date); }
    QDateTime EndOfContest(const QDateTime& date) override { return StartOfContest(date).addDays(2); }
    int IsMultPer(int) override { return 1; }
    int MinimumOffTime() override { return 30; }
    ScoreValue ComputeScore(int points, int, int, int) override { return points; }
    QString ScoreSqlString() override { return QStringLiteral("TotalPoints as TotalScore"); }
    int MultiplierBands() override { return 1000; }

    bool IsPortable1(ContactFields& contact) const { return RulesKit::IsPortable1(contact); }
};
