#pragma once
// The IARU Region 1 field day and the NRRL field day. Both exchange a report and a four-digit
// serial; every rule follows the own country: the points by whether either side is portable
// and where the worked station is, a fixed list of countries with worked countries as
// multipliers, the WAE list for most of them, and numbering per band in Dutch and Norwegian
// multi-multi logs.

#include <QStringList>

#include "contests/regional/regional_rules_base.h"

class CFdReg1 : public RegionalRulesBase {
public:
    QString MultWindowType() const override { return QStringLiteral("NFD"); }
    bool IsShowMyCountryStations() override { return true; }
    int ComputePoints(Contact& contact) override;
    QString ZoneType() override { return QStringLiteral("CQ"); }
    QString SetSentExch(const QString& text) override { return text; }
    QString MultSqlString(ContactFields& contact) override;
    int Nummults() override;
    QString SentExch(Contact& contact) override;
    QString RcvdExch(Contact& contact) override;
    QString QsoErrorString(Contact& contact) override;
    void LogInfo(LogItems& items) override;
    void EntryWindowInfo(LogItems& items) override;
    QString FrameText(Contact&) override { return QStringLiteral("Snt        SentNr       Rcv        Nr"); }
    int CabrilloFormat() override { return 1; }
    QString DefaultContestExchange(ContestInstance&) override { return QStringLiteral("001"); }
    bool IsWorkable(ContactFields&) override { return true; }
    QString SpecialInstructions() override;
    QDateTime StartOfContest(const QDateTime& date) override { return RulesKit::WeekendStart(date); }
    QDateTime EndOfContest(const QDateTime& date) override { return RulesKit::WeekendStart(date, 1.0); }
    int IsMultPer(int multNr) override;
    int MinimumOffTime() override { return 60; }
    bool UsesWAECountries() override;
    QString MultSqlString2(ContactFields&) override { return RulesKit::kExit; }
    QString MultSqlString3(ContactFields&) override { return RulesKit::kExit; }
    ScoreValue ComputeScore(int points, int mult1, int mult2, int mult3) override;
    QString ScoreSqlString() override;
    QString ScoreSummaryMultNames() override;
    QString GenericPrintString(Contact& contact) override;
    bool IsQsoNumbersByBand() override;
    QString GenericPrintStringHeader() override;
    int MultiplierBands() override { return 1000; }

    // The own call ends in "/P", "/M", "/MM" or "/AM".
    bool IAmPortable() const;
    // The worked call ends in "/P", "/M", "/MM" or "/AM".
    static bool IsPortable1(const ContactFields& contact);
    // The worked call ends in "/P" or "/M" (maritime and aeronautical mobiles are not).
    static bool IsPortable2(const ContactFields& contact);
    // The worked country is in Europe or Africa, or its IARU zone is 17 to 39.
    static bool IsIARUreg1(const ContactFields& contact);
    // The log's mode category is "SSB".
    bool IsSSB() const;

    // The own countries whose worked countries are multipliers (the British ones only in an
    // SSB log), the British countries and those that count on the WAE list.
    static const QStringList& MultiplierCountries();
    static const QStringList& BritishCountries();
    static const QStringList& WAECountries();
    // Every own country the points table names.
    static QStringList RuledCountries();

protected:
    void RegisterContests(ContestPlugInAPI& api) override;

private:
    QString MyCountry() const;
    // Worked countries count as multipliers for this own country and log.
    bool HasMultipliers() const;
};
