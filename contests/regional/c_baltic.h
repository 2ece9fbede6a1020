#pragma once
// The Baltic contest: report and serial. Every station of Estonia, Latvia and Lithuania is a
// multiplier on each band, and what a contact scores depends on whether the own station is
// one of them: from inside, 2 across continents and 1 otherwise; from outside, a Baltic
// station scores 10 from Europe and 20 from elsewhere, anyone else 1.

#include "contests/regional/regional_rules_base.h"

class CBaltic : public RegionalRulesBase {
public:
    bool IsShowMyCountryStations() override { return true; }
    int ComputePoints(Contact& contact) override;
    QString ZoneType() override { return QStringLiteral("CQ"); }
    QString SetSentExch(const QString& text) override { return text.mid(48, 6); }
    void SetRcvdExch(const QString& text, Contact& contact) override;
    QString MultSqlString(ContactFields& object) override;
    int Nummults() override { return 1; }
    QString SentExch(Contact& contact) override;
    QString RcvdExch(Contact& contact) override;
    QString QsoErrorString(Contact& contact) override;
    void LogInfo(LogItems& items) override;
    void EntryWindowInfo(LogItems& items) override;
    QString FrameText(Contact&) override { return QStringLiteral("Snt     Rcv     SentNr    RcvNr"); }
    int CabrilloFormat() override { return 1; }
    QString DefaultContestExchange(ContestInstance&) override { return QStringLiteral("001"); }
    bool IsWorkable(ContactFields&) override { return true; }
    // Saturday 21:00 UTC for five hours.
    QDateTime StartOfContest(const QDateTime& date) override { return RulesKit::WeekendStart(date, 21.0 / 24); }
    QDateTime EndOfContest(const QDateTime& date) override { return StartOfContest(date).addSecs(5 * 3600); }
    int IsMultPer(int) override { return 1; }
    int MinimumOffTime() override { return 30; }
    QString MultSqlString2(ContactFields&) override { return RulesKit::kExit; }
    QString MultSqlString3(ContactFields&) override { return RulesKit::kExit; }
    ScoreValue ComputeScore(int points, int, int, int) override { return points; }
    QString ScoreSqlString() override { return QStringLiteral(" TotalPoints as TotalScore"); }
    int MultiplierBands() override { return 1000; }

protected:
    void RegisterContests(ContestPlugInAPI& api) override;

private:
    static bool IsBaltic(const ContactFields& station);
    bool IsMeBaltic() const;
};
