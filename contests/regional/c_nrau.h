#pragma once
// The four contests of the Nordic and Baltic radio societies. On CW and SSB only stations of
// the member countries are worked: report, serial and district, 2 points a contact, the
// district as multiplier per band. On 10 m and VHF every station is worked from 28 MHz up:
// report and six-character locator, the distance as points (on the microwave bands times a
// band factor) and the big square as multiplier, which on 10 m counts anew every clock hour.

#include "contests/regional/regional_rules_base.h"

class CNRAU : public RegionalRulesBase {
public:
    QString MultWindowType() const override;
    bool IsShowMyCountryStations() override { return true; }
    int ComputePoints(Contact& contact) override;
    QString ZoneType() override { return QStringLiteral("CQ"); }
    QString SetSentExch(const QString& text) override { return text; }
    void SetRcvdExch(const QString& text, Contact& contact) override;
    QString MultSqlString(ContactFields& object) override;
    int Nummults() override { return 1; }
    QString SentExch(Contact& contact) override;
    QString RcvdExch(Contact& contact) override;
    QString SectionADIFName() override;
    QString QsoErrorString(Contact& contact) override;
    void LogInfo(LogItems& items) override;
    void EntryWindowInfo(LogItems& items) override;
    QString FrameText(Contact&) override;
    int CabrilloFormat() override { return 99; }
    QString DefaultContestExchange(ContestInstance& log) override;
    bool IsWorkable(ContactFields& object) override;
    // The weekend from Saturday 00:00 UTC.
    QDateTime StartOfContest(const QDateTime& date) override { return RulesKit::WeekendStart(date); }
    QDateTime EndOfContest(const QDateTime& date) override { return StartOfContest(date).addDays(2); }
    int IsMultPer(int) override { return IsNRAU10M() ? 3 : 1; }
    int MinimumOffTime() override { return 30; }
    bool UsesWAECountries() override { return true; }
    QString MultSqlString2(ContactFields&) override { return RulesKit::kExit; }
    QString MultSqlString3(ContactFields&) override { return RulesKit::kExit; }
    ScoreValue ComputeScore(int points, int mult1, int mult2, int mult3) override;
    QString ScoreSqlString() override;
    QString ScoreSummaryMultNames() override { return QStringLiteral("SEC"); }
    QString CabrilloString(Contact& contact) override;
    QString GenericPrintString(Contact& contact) override;
    QString GenericPrintStringHeader() override;
    int MultiplierBands() override { return 1000; }

protected:
    void RegisterContests(ContestPlugInAPI& api) override;

private:
    // The 10 m and VHF contests, exchanged by locator.
    bool IsNRAU10MOrVHF() const;
    bool IsNRAU10M() const;
    bool IsNRAUVHF() const;
};
