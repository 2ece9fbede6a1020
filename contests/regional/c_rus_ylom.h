#pragma once
// The Russian YL-OM contest: the exchange is "73" for men and "88" for women, and men may only
// work women. A contact is worth the contest's points per contact, as its row in the contest
// table states them; there are no multipliers.

#include "contests/regional/regional_rules_base.h"

class CRusYLOM : public RegionalRulesBase {
public:
    int ComputePoints(Contact& contact) override;
    QString ZoneType() override { return QStringLiteral("CQ"); }
    QString MultSqlString(ContactFields&) override { return RulesKit::kExit; }
    QString MultSqlString2(ContactFields&) override { return RulesKit::kExit; }
    QString MultSqlString3(ContactFields&) override { return RulesKit::kExit; }
    QString SentExch(Contact& contact) override;
    QString RcvdExch(Contact& contact) override;
    QString SectionADIFName() override { return QStringLiteral("COMMENT"); }
    QString QsoErrorString(Contact& contact) override;
    void LogInfo(LogItems& items) override;
    void EntryWindowInfo(LogItems& items) override;
    QString FrameText(Contact&) override { return QStringLiteral("Snt     Rcv     Exch"); }
    void SpacePressed(Contact& contact, bool isDupe, QLineEdit* exchangeField, QLineEdit* sectionField,
                      QLineEdit* zoneField, QLineEdit* gridField) override;
    int CabrilloFormat() override { return 1; }
    QString DefaultContestExchange(ContestInstance&) override { return QStringLiteral("73"); }
    bool IsWorkable(ContactFields&) override { return true; }
    QDateTime StartOfContest(const QDateTime& date) override { return RulesKit::WeekendStart(date, 7.0 / 24.0); }
    QDateTime EndOfContest(const QDateTime& date) override { return StartOfContest(date).addSecs(2 * 3600); }
    int IsMultPer(int) override { return 4; }
    int MinimumOffTime() override { return 30; }
    // No multipliers: the score is the points.
    ScoreValue ComputeScore(int points, int, int, int) override { return ScoreValue(points); }
    QString ScoreSqlString() override { return QStringLiteral("TotalPoints as TotalScore"); }
    int MultiplierBands() override { return 1000; }

protected:
    void RegisterContests(ContestPlugInAPI& api) override;
};
