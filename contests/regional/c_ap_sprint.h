#pragma once
// The Asia-Pacific Sprint, CW and phone: report and serial number, 1 point a contact, each WPX
// prefix once in the contest. A station outside the Asia-Pacific region may work only
// stations inside it; a station inside works everyone.

#include <QStringList>

#include "contests/regional/regional_rules_base.h"

class CAPSprint : public RegionalRulesBase {
public:
    QString MultWindowType() const override { return QStringLiteral("Prefix"); }
    bool IsShowMyCountryStations() override { return true; }
    int ComputePoints(Contact& contact) override;
    QString ZoneType() override { return QStringLiteral("CQ"); }
    QString SetSentExch(const QString& text) override { return text; }
    QString MultSqlString(ContactFields& object) override;
    int Nummults() override { return 1; }
    QString SentExch(Contact& contact) override;
    QString RcvdExch(Contact& contact) override;
    QString SectionADIFName() override { return QStringLiteral("PFX"); }
    QString QsoErrorString(Contact& contact) override;
    void LogInfo(LogItems& items) override;
    void EntryWindowInfo(LogItems& items) override;
    QString FrameText(Contact&) override { return QStringLiteral("Snt    SentNr     Rcv    RcvNr"); }
    int CabrilloFormat() override { return 1; }
    QString DefaultContestExchange(ContestInstance&) override { return QStringLiteral("001"); }
    bool IsWorkable(ContactFields& object) override;
    // The contest weekend's Saturday, 00:00 UTC, for two days.
    QDateTime StartOfContest(const QDateTime& date) override { return RulesKit::WeekendStart(date); }
    QDateTime EndOfContest(const QDateTime& date) override { return StartOfContest(date).addDays(2); }
    int IsMultPer(int) override { return 4; }
    int MinimumOffTime() override { return 30; }
    QString MultSqlString2(ContactFields&) override { return RulesKit::kExit; }
    QString MultSqlString3(ContactFields&) override { return RulesKit::kExit; }
    ScoreValue ComputeScore(int points, int mult1, int mult2, int mult3) override;
    QString ScoreSqlString() override { return QStringLiteral("m1 * TotalPoints as TotalScore"); }
    QString ScoreSummaryMultNames() override { return QStringLiteral("WPX"); }
    int MultiplierBands() override { return 1000; }

    // The country prefixes of the contest's Asia-Pacific countries, as the rules name them,
    // with the islands of the region the rules leave out.
    static const QStringList& APCountries();
    // The country prefix is one of the Asia-Pacific countries (exact, case-sensitive): as the
    // rules name it or as the country file spells it.
    static bool IsAPMult(const QString& prefix);
    // The WPX prefix is one of Asiatic Russia's district-0 prefixes (exact, case-sensitive).
    static bool IsUA0Prefix(const QString& prefix);

protected:
    void RegisterContests(ContestPlugInAPI& api) override;

private:
    bool IsMeAsiaPacific() const;
};
