#pragma once
// The EQSO contest: a station in the USA or Canada sends its state or province, any other its
// country prefix, with a serial number or its output power. The states, provinces and
// countries count per band and mode; a contact's points come from the own power category
// (HIGH 1, LOW 7, QRP 10), five times for a serial number and three times for a power. CW is
// one mode for the dupes, the digital modes together another.

#include "contests/regional/regional_rules_base.h"

class CEQSO : public RegionalRulesBase {
public:
    QString MultWindowType() const override { return QStringLiteral("50S13P"); }
    bool IsShowMyCountryStations() override { return true; }
    int ComputePoints(Contact& contact) override;
    QString ZoneType() override { return QStringLiteral("CQ"); }
    QString MultSqlString(ContactFields& object) override;
    QString DupeSqlString(ContactFields& object) override;
    int Nummults() override { return 1; }
    QString SentExch(Contact& contact) override;
    QString RcvdExch(Contact& contact) override;
    QString QsoErrorString(Contact& contact) override;
    void LogInfo(LogItems& items) override;
    void EntryWindowInfo(LogItems& items) override;
    QString FrameText(Contact&) override { return QStringLiteral("Snt    Rcv      Exch   SN#/Pwr"); }
    void Exchange1Changed(Contact& contact, QLineEdit* exchangeField) override;
    void SpacePressed(Contact& contact, bool isDupe, QLineEdit* exchangeField, QLineEdit* sectionField,
                      QLineEdit* zoneField, QLineEdit* gridField) override;
    int CabrilloFormat() override { return 99; }
    QString DefaultContestExchange(ContestInstance&) override { return QStringLiteral("00000"); }
    bool IsWorkable(ContactFields&) override { return true; }
    // The contest weekend's Saturday, 18:00 UTC, for a day.
    QDateTime StartOfContest(const QDateTime& date) override { return RulesKit::WeekendStart(date, 0.75); }
    QDateTime EndOfContest(const QDateTime& date) override { return StartOfContest(date).addDays(1); }
    int IsMultPer(int) override { return 3; }
    int MinimumOffTime() override { return 30; }
    QString MultSqlString2(ContactFields&) override { return RulesKit::kExit; }
    QString MultSqlString3(ContactFields&) override { return RulesKit::kExit; }
    ScoreValue ComputeScore(int points, int mult1, int mult2, int mult3) override;
    // The query's score counts the multipliers, as ComputeScore does.
    QString ScoreSqlString() override { return QStringLiteral("m1 * TotalPoints as TotalScore"); }
    QString ScoreSummaryMultNames() override { return QStringLiteral("Mlt"); }
    QString CabrilloString(Contact& contact) override;
    QString GenericPrintString(Contact& contact) override;
    QString GenericPrintStringHeader() override;
    int MultiplierBands() override { return 1000; }
    QString DigitalModeSqlString(ContactFields& object) override;

    // The list of the states and provinces.
    static QString StateListType() { return QStringLiteral("50S13P"); }

protected:
    void RegisterContests(ContestPlugInAPI& api) override;
};
