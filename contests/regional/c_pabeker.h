#pragma once
// The Dutch PA beker contests (CW and SSB): only contacts between Dutch stations count, the
// two-digit QSL region (01 to 51) is the exchange and the multiplier. The operator's
// messages are Dutch.

#include "contests/regional/regional_rules_base.h"

class CPABEKER : public RegionalRulesBase {
public:
    QString MultWindowType() const override { return QStringLiteral("0151"); }
    int ComputePoints(Contact& contact) override;
    QString ZoneType() override { return QStringLiteral("CQ"); }
    bool IsShowMyCountryStations() override { return true; }
    QString SetSentExch(const QString& text) override { return text; }
    QString MultSqlString(ContactFields& contact) override;
    QString MultSqlString2(ContactFields&) override { return RulesKit::kExit; }
    QString MultSqlString3(ContactFields&) override { return RulesKit::kExit; }
    int Nummults() override { return 1; }
    QString SentExch(Contact& contact) override;
    QString RcvdExch(Contact& contact) override;
    QString SectionADIFName() override { return QStringLiteral("COMMENT"); }
    QString QsoErrorString(Contact& contact) override;
    void LogInfo(LogItems& items) override;
    void EntryWindowInfo(LogItems& items) override;
    QString FrameText(Contact&) override { return QStringLiteral("Snt     Rcv      Regio"); }
    // A region is pre-filled only for a dupe; an earlier exchange that is no number comes back.
    void SpacePressed(Contact& contact, bool isDupe, QLineEdit* exchangeField, QLineEdit* sectionField,
                      QLineEdit* zoneField, QLineEdit* gridField) override;
    int CabrilloFormat() override { return 1; }
    QString CabrilloString(Contact&) override { return QString(); }
    QString GenericPrintString(Contact& contact) override;
    QString GenericPrintStringHeader() override {
        return QStringLiteral("Date     UTC   Band Call             Sent        Received  Mult  Pts");
    }
    QString DefaultContestExchange(ContestInstance&) override { return QStringLiteral("QSL regio"); }
    bool IsWorkable(ContactFields& contact) override;
    // The contest weekend from Saturday 00:00 UTC, two days.
    QDateTime StartOfContest(const QDateTime& date) override { return RulesKit::WeekendStart(date); }
    QDateTime EndOfContest(const QDateTime& date) override { return StartOfContest(date).addDays(2); }
    int IsMultPer(int) override { return 1; }
    int MinimumOffTime() override { return 60; }
    bool UsesWAECountries() override { return true; }
    ScoreValue ComputeScore(int points, int mult1, int mult2, int mult3) override;
    QString ScoreSqlString() override { return QStringLiteral("m1* TotalPoints as TotalScore"); }
    QString ScoreSummaryMultNames() override { return QStringLiteral("Reg"); }
    int MultiplierBands() override { return 1000; }

protected:
    void RegisterContests(ContestPlugInAPI& api) override;

private:
    bool IsDutchContact(ContactFields& contact);
};
