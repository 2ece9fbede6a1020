#pragma once
// The OBRU contest, on Sunday from 00:00 to 12:00 UTC in CW: the exchange is a serial number
// and the station's coordinates in whole degrees (latitude N or S, longitude O for east or W),
// and a contact scores the difference of the two positions in degrees plus 50, or plus 150 with
// a station north of 66 degrees; the contest's own station OBRU adds 300. No multipliers.

#include "contests/regional/regional_rules_base.h"

class COBRU : public RegionalRulesBase {
public:
    bool IsShowMyCountryStations() override { return true; }
    int ComputePoints(Contact& contact) override;
    QString ZoneType() override { return QStringLiteral("CQ"); }
    QString SetSentExch(const QString& text) override { return text; }
    QString MultSqlString(ContactFields&) override { return RulesKit::kExit; }
    QString MultSqlString2(ContactFields&) override { return RulesKit::kExit; }
    QString MultSqlString3(ContactFields&) override { return RulesKit::kExit; }
    QString SentExch(Contact& contact) override;
    QString RcvdExch(Contact& contact) override;
    QString QsoErrorString(Contact& contact) override;
    void LogInfo(LogItems& items) override;
    void EntryWindowInfo(LogItems& items) override;
    QString FrameText(Contact&) override { return QStringLiteral("Snt-Nr     Rcv-Nr    Coordinates"); }
    int CabrilloFormat() override { return 99; }
    QString CabrilloString(Contact& contact) override;
    QString GenericPrintString(Contact& contact) override;
    QString GenericPrintStringHeader() override {
        return QStringLiteral("Date     Time Band Mode  MyCall        Exchange       Call             Exchange        Pts");
    }
    // The own coordinates are the operator's to give: a pair in their form would go out as the
    // station's own unnoticed; contacts are refused until they are replaced.
    QString DefaultContestExchange(ContestInstance&) override { return QStringLiteral("001 LatNLonO"); }
    bool IsWorkable(ContactFields&) override { return true; }
    QDateTime StartOfContest(const QDateTime& date) override { return RulesKit::WeekdayOnOrBefore(date, Qt::Sunday); }
    QDateTime EndOfContest(const QDateTime& date) override { return StartOfContest(date).addSecs(12 * 3600); }
    int IsMultPer(int) override { return 1; }
    int MinimumOffTime() override { return 30; }
    ScoreValue ComputeScore(int points, int, int, int) override { return points; }
    QString ScoreSqlString() override { return QStringLiteral("TotalPoints as TotalScore"); }
    int MultiplierBands() override { return 1000; }

    // The points' markers of bad coordinates; a real score is never below 50.
    static constexpr int kBadReceivedCoordinates = 1;
    static constexpr int kBadSentCoordinates = 2;

protected:
    void RegisterContests(ContestPlugInAPI& api) override;

private:
    // The own coordinates: the last word of the log's sent exchange, in capitals.
    QString SentCoordinates() const;
};
