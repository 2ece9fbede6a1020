#pragma once
// The SYLRA contest: a report and "73" from a man or "88" from a woman; 10 points for an
// "88", 2 for a "73"; each country is a multiplier once per band and mode, except a maritime
// mobile station, which still scores.

#include "contests/regional/regional_rules_base.h"

class CSYLRA : public RegionalRulesBase {
public:
    int ComputePoints(Contact& contact) override;
    QString ZoneType() override { return QStringLiteral("CQ"); }
    QString MultSqlString(ContactFields& object) override;
    int Nummults() override { return 1; }
    QString SentExch(Contact& contact) override;
    QString RcvdExch(Contact& contact) override;
    QString SectionADIFName() override { return QStringLiteral("COMMENT"); }
    QString QsoErrorString(Contact& contact) override;
    void LogInfo(LogItems& items) override;
    void EntryWindowInfo(LogItems& items) override;
    QString FrameText(Contact&) override { return QStringLiteral("Snt     Rcv     Exch"); }
    // The exchange the station sent the last time it was worked, or an empty box.
    void SpacePressed(Contact& contact, bool isDupe, QLineEdit* exchangeField, QLineEdit* sectionField,
                      QLineEdit* zoneField, QLineEdit* gridField) override;
    int CabrilloFormat() override { return 1; }
    QString DefaultContestExchange(ContestInstance&) override { return QStringLiteral("73"); }
    bool IsWorkable(ContactFields&) override { return true; }
    // Saturday 10:00 UTC for a day.
    QDateTime StartOfContest(const QDateTime& date) override { return RulesKit::WeekendStart(date, 10.0 / 24); }
    QDateTime EndOfContest(const QDateTime& date) override { return StartOfContest(date).addDays(1); }
    int IsMultPer(int) override { return 3; }
    int MinimumOffTime() override { return 30; }
    QString MultSqlString2(ContactFields&) override { return RulesKit::kExit; }
    QString MultSqlString3(ContactFields&) override { return RulesKit::kExit; }
    ScoreValue ComputeScore(int points, int mult1, int mult2, int mult3) override;
    QString ScoreSqlString() override { return QStringLiteral("m1 * TotalPoints as TotalScore"); }
    QString ScoreSummaryMultNames() override { return QStringLiteral("Mlt"); }
    int MultiplierBands() override { return 1000; }

protected:
    void RegisterContests(ContestPlugInAPI& api) override;
};
