#pragma once
// The ARRL VHF contests of January, June and September, the ARRL UHF contest of August and
// the CQ WW VHF contest: the exchange is the four-character grid square. Points go by band
// and differ by contest; each grid counts once per band from 6 m up. A rover's contacts count
// again from each grid it moves to, and its Cabrillo lines carry the grid they were made from.

#include "contests/regional/regional_rules_base.h"

class CARRLVHF : public RegionalRulesBase {
public:
    bool IsShowMyCountryStations() override { return true; }
    int ComputePoints(Contact& contact) override;
    QString ZoneType() override { return QStringLiteral("CQ"); }
    QString MultSqlString(ContactFields& object) override;
    QString DupeSqlString(ContactFields& object) override;
    int Nummults() override { return 1; }
    QString SentExch(Contact& contact) override;
    QString RcvdExch(Contact& contact) override;
    QString SectionADIFName() override { return QStringLiteral("GRID"); }
    QString QsoErrorString(Contact& contact) override;
    void LogInfo(LogItems& items) override;
    void EntryWindowInfo(LogItems& items) override;
    QString FrameText(Contact&) override { return QStringLiteral("Snt    Rcv   Grid"); }
    int CabrilloFormat() override { return 99; }
    QString DefaultContestExchange(ContestInstance& log) override;
    bool IsWorkable(ContactFields&) override { return true; }
    // Saturday 19:00 UTC in January, 18:00 UTC otherwise.
    QDateTime StartOfContest(const QDateTime& date) override;
    QDateTime EndOfContest(const QDateTime& date) override;
    int IsMultPer(int) override { return 1; }
    int MinimumOffTime() override { return 30; }
    QString MultSqlString2(ContactFields&) override { return RulesKit::kExit; }
    QString MultSqlString3(ContactFields&) override { return RulesKit::kExit; }
    ScoreValue ComputeScore(int points, int mult1, int mult2, int mult3) override;
    QString ScoreSqlString() override { return QStringLiteral("m1 * TotalPoints as TotalScore"); }
    QString ScoreSummaryMultNames() override { return QStringLiteral("Grd"); }
    QString CabrilloString(Contact& contact) override;
    // 6 m and up.
    int MultiplierBands() override { return 1003; }

protected:
    void RegisterContests(ContestPlugInAPI& api) override;
};
