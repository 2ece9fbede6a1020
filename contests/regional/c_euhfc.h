#pragma once
// The European HF championship (EUHFC), in which European stations send a two-digit year and
// the years are multipliers, and the Slovenian KVP, scored only between Slovenian stations on
// 80 m. Contests other than EUHFC served by this class are KVP.

#include "contests/regional/regional_rules_base.h"

class CEUHFC : public RegionalRulesBase {
public:
    QString MultWindowType() const override { return QStringLiteral("0099"); }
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
    QString FrameText(Contact&) override { return QStringLiteral("Snt    Rcv      Year"); }
    // A year is pre-filled only for a dupe: a new contact must be heard anew; an earlier
    // exchange that is not a year is brought back.
    void SpacePressed(Contact& contact, bool isDupe, QLineEdit* exchangeField, QLineEdit* sectionField,
                      QLineEdit* zoneField, QLineEdit* gridField) override;
    int CabrilloFormat() override { return 1; }
    QString CabrilloString(Contact&) override { return QString(); }
    QString DefaultContestExchange(ContestInstance&) override { return QStringLiteral("year(2)"); }
    bool IsWorkable(ContactFields& contact) override;
    // The contest weekend from Saturday 00:00 UTC, two days.
    QDateTime StartOfContest(const QDateTime& date) override { return RulesKit::WeekendStart(date); }
    QDateTime EndOfContest(const QDateTime& date) override { return StartOfContest(date).addDays(2); }
    int IsMultPer(int) override { return IsEUHFC() ? 1 : 3; }
    int MinimumOffTime() override { return 60; }
    bool UsesWAECountries() override { return true; }
    ScoreValue ComputeScore(int points, int mult1, int mult2, int mult3) override;
    QString ScoreSqlString() override { return QStringLiteral("m1* TotalPoints as TotalScore"); }
    QString ScoreSummaryMultNames() override { return QStringLiteral("Yea"); }
    int MultiplierBands() override { return 1000; }

protected:
    void RegisterContests(ContestPlugInAPI& api) override;

private:
    bool IsEUHFC() const { return ContestName() == QLatin1String("EUHFC"); }
    // Both stations Slovenian and the contact on 80 m: the only KVP contacts that count.
    bool IsKvpContact(ContactFields& contact);
};
