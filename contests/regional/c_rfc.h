#pragma once
// The RFC contests on CW, phone and the digital modes: stations of the CIS, Estonia, Latvia
// and Lithuania (on the digital modes everybody) exchange a serial number and a four-character
// grid square; a contact scores by the distance between the grids, more north of 66 degrees,
// and every grid field new on the band adds 100. The contests run in sessions, the first from
// 15:00 for fifteen hours.

#include "contests/regional/regional_rules_base.h"

class CRFC : public RegionalRulesBase {
public:
    bool IsShowMyCountryStations() override { return true; }
    int ComputePoints(Contact& contact) override;
    QString ZoneType() override { return QStringLiteral("CQ"); }
    QString SetSentExch(const QString& text) override { return text; }
    void SetRcvdExch(const QString& text, Contact& contact) override;
    QString MultSqlString(ContactFields& contact) override;
    QString MultSqlString2(ContactFields&) override { return RulesKit::kExit; }
    QString MultSqlString3(ContactFields&) override { return RulesKit::kExit; }
    int Nummults() override { return 1; }
    QString SentExch(Contact& contact) override;
    QString RcvdExch(Contact& contact) override;
    QString SectionADIFName() override { return QStringLiteral("SECTION"); }
    QString QsoErrorString(Contact& contact) override;
    void LogInfo(LogItems& items) override;
    void EntryWindowInfo(LogItems& items) override;
    QString FrameText(Contact&) override { return QStringLiteral("SntNR      RcvdNR       Grid"); }
    int CabrilloFormat() override { return 99; }
    QString CabrilloString(Contact& contact) override;
    QString DefaultContestExchange(ContestInstance& log) override;
    bool IsWorkable(ContactFields& contact) override;
    QDateTime StartOfContest(const QDateTime& date) override { return RulesKit::WeekendStart(date); }
    QDateTime EndOfContest(const QDateTime& date) override { return StartOfContest(date).addDays(2); }
    int IsMultPer(int) override { return 1; }
    int MinimumOffTime() override { return 30; }
    bool UsesWAECountries() override { return true; }
    ScoreValue ComputeScore(int points, int, int, int) override { return points; }
    QString ScoreSqlString() override { return QStringLiteral("TotalPoints as TotalScore"); }
    int MultiplierBands() override { return 1000; }

    // The CIS countries, Estonia, Latvia and Lithuania.
    static const QStringList& Countries();
    bool IsCISESLYYL(ContactFields& contact) const;
    bool IsMeCISESLYYL() const;
    // The points by distance in km (rounded), north of 66 degrees or not.
    static int DistancePoints(int km, bool north);

protected:
    void RegisterContests(ContestPlugInAPI& api) override;

private:
    bool IsDigi() const { return ContestName() == QLatin1String("RFCDIGI"); }
};
