#pragma once
// The Japanese domestic contests: report and the prefecture or district code followed by the
// power letter (H, M, L or P); only Japanese stations work each other. A contact is 1 point,
// each code counts once on every band, and the serial numbers run per band.

#include "contests/regional/regional_rules_base.h"

class CJADOMESTIC : public RegionalRulesBase {
public:
    QString MultWindowType() const override { return QStringLiteral("JA"); }
    bool IsShowMyCountryStations() override { return true; }
    int ComputePoints(Contact&) override { return 1; }
    QString ZoneType() override { return QStringLiteral("CQ"); }
    QString SetSentExch(const QString& text) override { return text; }
    QString MultSqlString(ContactFields& object) override;
    int Nummults() override { return 1; }
    QString SentExch(Contact& contact) override;
    QString RcvdExch(Contact& contact) override;
    QString SectionADIFName() override { return QStringLiteral("SECTION"); }
    QString QsoErrorString(Contact& contact) override;
    void LogInfo(LogItems& items) override;
    void EntryWindowInfo(LogItems& items) override;
    QString FrameText(Contact&) override { return QStringLiteral("Snt    Rcv      Exchange"); }
    void SpacePressed(Contact& contact, bool isDupe, QLineEdit* exchangeField, QLineEdit* sectionField,
                      QLineEdit* zoneField, QLineEdit* gridField) override;
    int CabrilloFormat() override { return 99; }
    QString DefaultContestExchange(ContestInstance&) override { return QStringLiteral("Section"); }
    bool IsWorkable(ContactFields& object) override;
    // The Friday before the contest weekend's Saturday, 00:00 UTC, for two days.
    QDateTime StartOfContest(const QDateTime& date) override { return RulesKit::FridayBefore(date); }
    QDateTime EndOfContest(const QDateTime& date) override { return StartOfContest(date).addDays(2); }
    int IsMultPer(int) override { return 1; }
    int MinimumOffTime() override { return 30; }
    QString MultSqlString2(ContactFields&) override { return RulesKit::kExit; }
    QString MultSqlString3(ContactFields&) override { return RulesKit::kExit; }
    ScoreValue ComputeScore(int points, int mult1, int, int) override { return ScoreValue(points) * ScoreValue(mult1); }
    QString ScoreSqlString() override { return QStringLiteral("m1 * TotalPoints as TotalScore"); }
    QString CabrilloString(Contact& contact) override;
    QString GenericPrintString(Contact& contact) override;
    QString GenericPrintStringHeader() override;
    bool IsQsoNumbersByBand() override { return true; }
    int MultiplierBands() override { return 1000; }

protected:
    void RegisterContests(ContestPlugInAPI& api) override;
};
