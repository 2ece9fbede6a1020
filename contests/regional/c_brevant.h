#pragma once
// The 160 m distance contest: the grid square is the exchange, a contact scores one point for
// each started 500 km between the two grids, and the power category weighs the points (high
// 1, low 1.5 rounded half to even, QRP 3). No multipliers; only 160 m counts.

#include "contests/regional/regional_rules_base.h"

class CBrevant : public RegionalRulesBase {
public:
    bool IsShowMyCountryStations() override { return true; }
    int ComputePoints(Contact& contact) override;
    QString ZoneType() override { return QStringLiteral("CQ"); }
    QString SetSentExch(const QString& text) override { return text; }
    QString MultSqlString(ContactFields&) override { return RulesKit::kExit; }
    QString SentExch(Contact& contact) override;
    QString RcvdExch(Contact& contact) override;
    QString SectionADIFName() override { return QStringLiteral("GRID"); }
    QString QsoErrorString(Contact& contact) override;
    void LogInfo(LogItems& items) override;
    void EntryWindowInfo(LogItems& items) override;
    QString FrameText(Contact&) override { return QStringLiteral("Grid"); }
    int CabrilloFormat() override { return 1; }
    QString DefaultContestExchange(ContestInstance& log) override;
    // Only 160 m: a frequency below 3.5 MHz.
    bool IsWorkable(ContactFields& object) override;
    // Saturday 15:00 UTC for 24 hours.
    QDateTime StartOfContest(const QDateTime& date) override;
    QDateTime EndOfContest(const QDateTime& date) override;
    int IsMultPer(int) override { return 1; }
    int MinimumOffTime() override { return 30; }
    bool UsesWAECountries() override { return true; }
    QString MultSqlString2(ContactFields&) override { return RulesKit::kExit; }
    QString MultSqlString3(ContactFields&) override { return RulesKit::kExit; }
    ScoreValue ComputeScore(int points, int, int, int) override { return points; }
    QString ScoreSqlString() override { return QStringLiteral("TotalPoints as TotalScore"); }
    int MultiplierBands() override { return 1000; }

    // The points of a contact that many km away before the power weighs them.
    static int DistancePoints(double km);

protected:
    void RegisterContests(ContestPlugInAPI& api) override;
};
