/*
 * Gives the sprint's rules as overrides of the regional base class, with the fixed answers inline.
 * Several of them depend on one another: Nummults is 0, the three multiplier queries return kExit,
 * and both score methods use the points alone. Adding a multiplier would mean changing them
 * together.
 */
#pragma once
// The European Sprint (CW and SSB): serial number and name, no multipliers; a European
// station may work everybody, any other station only Europeans.

#include "contests/regional/regional_rules_base.h"

class CEUSprint : public RegionalRulesBase {
public:
    int ComputePoints(Contact& contact) override;
    QString ZoneType() override { return QStringLiteral("CQ"); }
    bool IsShowMyCountryStations() override { return true; }
    QString MultSqlString(ContactFields&) override { return RulesKit::kExit; }
    QString MultSqlString2(ContactFields&) override { return RulesKit::kExit; }
    QString MultSqlString3(ContactFields&) override { return RulesKit::kExit; }
    int Nummults() override { return 0; }
    QString SentExch(Contact& contact) override;
    QString RcvdExch(Contact& contact) override;
    QString SectionADIFName() override { return QStringLiteral("NAME"); }
    QString QsoErrorString(Contact& contact) override;
    void LogInfo(LogItems& items) override;
    void EntryWindowInfo(LogItems& items) override;
    QString FrameText(Contact&) override { return QStringLiteral("SntNR     RcvNR     Name"); }
    int CabrilloFormat() override { return 99; }
    QString CabrilloString(Contact& contact) override;
    QString DefaultContestExchange(ContestInstance&) override { return QStringLiteral("OpName"); }
    bool IsWorkable(ContactFields& contact) override;
    // Saturday 15:00 UTC for four hours.
    QDateTime StartOfContest(const QDateTime& date) override { return RulesKit::WeekendStart(date, 0.625); }
    // The end is built on StartOfContest, so moving the start moves the end too: 15:00 plus 14400
    // seconds is 19:00 on the same day.
    QDateTime EndOfContest(const QDateTime& date) override { return StartOfContest(date).addSecs(4 * 3600); }
    int IsMultPer(int) override { return 4; }
    int MinimumOffTime() override { return 30; }
    // This total and the one from ScoreSqlString have to agree, so both leave the multiplier
    // counts out.
    ScoreValue ComputeScore(int points, int, int, int) override { return points; }
    QString ScoreSqlString() override { return QStringLiteral("TotalPoints as TotalScore"); }
    int MultiplierBands() override { return 1000; }

protected:
    void RegisterContests(ContestPlugInAPI& api) override;
};
