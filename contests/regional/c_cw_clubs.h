/*
 * Each class here answers the logger's questions about one family of contests through the virtual
 * methods of RegionalRulesBase. RegisterContests makes the contests known to the plug-in API; the
 * other overrides supply points, multiplier conditions, exchange checks, window layouts and log
 * lines. Multiplier conditions are SQL texts in three slots: a slot without a condition returns
 * kExit, and Nummults tells how many slots are in use. The total is expressed twice, as
 * ComputeScore and as the query text of ScoreSqlString, so a change to a scoring rule has to reach
 * both. The classes keep no data members of their own.
 */
#pragma once
// Contests of CW operating clubs: the CWops weekly test, its open event and the FOC QSO party
// (each call counts once as a multiplier), the FOC marathon (bonus points for new countries
// and continents and for the fifth and sixth contact with the same member), the ARCI QRP
// contest (member numbers, a power multiplier) and the QCWA QSO party (year, name, location).

#include "contests/regional/regional_rules_base.h"

// One class serves several contests and asks ContestName() on each call which one is running, so
// nothing has to be reset when the contest changes. A contest that neither of the two tests below
// recognises is treated as the weekly one.
class CCWOPS : public RegionalRulesBase {
public:
    // The comparison is exact and case-sensitive, so this text has to agree letter for letter with
    // the name the contest runs under.
    bool IsCWOPSOPEN() const { return ContestName() == QLatin1String("CWOPSOPEN"); }
    bool IsFOCBWQP() const { return ContestName() == QLatin1String("FOCBWQP"); }
    // Only the club QSO party exchanges a report.
    bool IsRST() const { return IsFOCBWQP(); }

    QString MultWindowType() const override { return QStringLiteral("Section"); }
    bool IsShowMyCountryStations() override { return true; }
    // With a flat point per contact, the point total is simply the number of contacts that score.
    int ComputePoints(Contact&) override { return 1; }
    QString ZoneType() override { return QStringLiteral("CQ"); }
    QString MultSqlString(ContactFields& contact) override;
    int Nummults() override { return 1; }
    QString SentExch(Contact& contact) override;
    QString RcvdExch(Contact& contact) override;
    QString QsoErrorString(Contact& contact) override;
    void LogInfo(LogItems& items) override;
    void EntryWindowInfo(LogItems& items) override;
    QString FrameText(Contact& contact) override;
    void SpacePressed(Contact& contact, bool isDupe, QLineEdit* exchangeField, QLineEdit* sectionField,
                      QLineEdit* zoneField, QLineEdit* gridField) override;
    // The classes here that return 99 also override CabrilloString and build the line themselves.
    // CFOC returns 1 and leaves CabrilloString to the base, so the two overrides should be changed
    // together.
    int CabrilloFormat() override { return 99; }
    QString DefaultContestExchange(ContestInstance& log) override;
    bool IsWorkable(ContactFields&) override { return true; }
    QDateTime StartOfContest(const QDateTime& date) override;
    // The end is derived from StartOfContest, so it follows whatever start that method picks for
    // the running contest and lies 86400 seconds after it.
    QDateTime EndOfContest(const QDateTime& date) override { return StartOfContest(date).addSecs(24 * 3600); }
    // 4 makes a multiplier count once in the whole contest, not again on another band.
    int IsMultPer(int) override { return 4; }
    int MinimumOffTime() override { return 30; }
    // Only the first slot holds a condition, in step with Nummults returning 1.
    QString MultSqlString2(ContactFields&) override { return RulesKit::kExit; }
    QString MultSqlString3(ContactFields&) override { return RulesKit::kExit; }
    // Only mult1, the number of different calls, matters: 50 contacts with 40 different calls give
    // 40 * 50 = 2000.
    ScoreValue ComputeScore(int points, int mult1, int mult2, int mult3) override;
    // The query's score counts the calls as ComputeScore does.
    QString ScoreSqlString() override { return QStringLiteral("m1 * TotalPoints as TotalScore"); }
    QString ScoreSummaryMultNames() override { return QStringLiteral("Mlt"); }
    QString CabrilloString(Contact& contact) override;
    QString GenericPrintString(Contact& contact) override;
    QString GenericPrintStringHeader() override;
    int MultiplierBands() override { return 1000; }

protected:
    void RegisterContests(ContestPlugInAPI& api) override;
};

class CFOC : public RegionalRulesBase {
public:
    // The club's own station, which scores a point more and bigger repeat bonuses.
    static QString SpecialStation() { return QStringLiteral("G4FOC"); }

    QString MultWindowType() const override { return QStringLiteral("N/A"); }
    bool IsShowMyCountryStations() override { return true; }
    // The repeat bonus belongs to the fifth and sixth contact with a member. PriorScoringContacts
    // counts only earlier contacts, so those two cases show up as results of 4 and 5.
    int ComputePoints(Contact& contact) override;
    QString ZoneType() override { return QStringLiteral("CQ"); }
    QString SetSentExch(const QString& text) override { return text; }
    QString MultSqlString(ContactFields& contact) override;
    QString MultSqlString2(ContactFields& contact) override;
    QString MultSqlString3(ContactFields&) override { return RulesKit::kExit; }
    // Both slots stay in use although the score does not multiply by them: they mark new countries
    // and new continents, in the order that ScoreSummaryMultNames labels them.
    int Nummults() override { return 2; }
    QString SentExch(Contact& contact) override;
    QString RcvdExch(Contact& contact) override;
    QString SectionADIFName() override { return QStringLiteral("STATE"); }
    QString QsoErrorString(Contact& contact) override;
    void LogInfo(LogItems& items) override;
    void EntryWindowInfo(LogItems& items) override;
    QString FrameText(Contact&) override { return QStringLiteral("Snt         Rcv       FOCNr"); }
    void SpacePressed(Contact& contact, bool isDupe, QLineEdit* exchangeField, QLineEdit* sectionField,
                      QLineEdit* zoneField, QLineEdit* gridField) override;
    int CabrilloFormat() override { return 1; }
    // The own member number is the operator's to give: a number would go out as the station's
    // own unnoticed.
    QString DefaultContestExchange(ContestInstance&) override { return QStringLiteral("MemberNr"); }
    bool IsWorkable(ContactFields&) override { return true; }
    QDateTime StartOfContest(const QDateTime& date) override { return RulesKit::WeekendStart(date); }
    QDateTime EndOfContest(const QDateTime& date) override { return StartOfContest(date).addDays(2); }
    int IsMultPer(int) override { return 4; }
    int MinimumOffTime() override { return 30; }
    // The marathon's score is its points: countries and continents are paid as bonus points.
    ScoreValue ComputeScore(int points, int, int, int) override { return points; }
    // Neither m1 nor m2 may enter this query, or the bonus would be paid twice. A log with 300
    // points and 25 countries totals 300 here, as in ComputeScore.
    QString ScoreSqlString() override { return QStringLiteral("TotalPoints as TotalScore"); }
    QString ScoreSummaryMultNames() override { return QStringLiteral("DXC,Con"); }
    int MultiplierBands() override { return 1000; }

protected:
    void RegisterContests(ContestPlugInAPI& api) override;

private:
    // The earlier contacts of this log with the same call that scored.
    int PriorScoringContacts(Contact& contact);
};

// The received exchange can end in either a power or a member number, as the last label of
// FrameText shows. This is the only class of the four that overrides SetRcvdExch, Exchange1Changed
// and UpdateContactInfoFromContact.
class CArci : public RegionalRulesBase {
public:
    QString MultWindowType() const override { return QStringLiteral("50S13P"); }
    bool IsShowMyCountryStations() override { return true; }
    int ComputePoints(Contact& contact) override;
    QString ZoneType() override { return QStringLiteral("CQ"); }
    QString SetSentExch(const QString& text) override { return text; }
    // There is no return value, so the outcome of reading the text can only reach the caller
    // through the contact passed by reference.
    void SetRcvdExch(const QString& text, Contact& contact) override;
    QString MultSqlString(ContactFields& contact) override;
    QString MultSqlString2(ContactFields& contact) override;
    QString MultSqlString3(ContactFields&) override { return RulesKit::kExit; }
    int Nummults() override { return 2; }
    QString SentExch(Contact& contact) override;
    QString RcvdExch(Contact& contact) override;
    QString SectionADIFName() override { return QStringLiteral("SECTION"); }
    QString QsoErrorString(Contact& contact) override;
    void LogInfo(LogItems& items) override;
    void EntryWindowInfo(LogItems& items) override;
    QString FrameText(Contact&) override { return QStringLiteral("Snt      Rcv      S/P/C        Pwr/ARCI"); }
    void Exchange1Changed(Contact& contact, QLineEdit* exchangeField) override;
    void SpacePressed(Contact& contact, bool isDupe, QLineEdit* exchangeField, QLineEdit* sectionField,
                      QLineEdit* zoneField, QLineEdit* gridField) override;
    void UpdateContactInfoFromContact(Contact& contact, QLineEdit* exchangeField) override;
    int CabrilloFormat() override { return 99; }
    QString DefaultContestExchange(ContestInstance&) override { return QString(); }
    bool IsWorkable(ContactFields&) override { return true; }
    QString SpecialInstructions() override;
    QDateTime StartOfContest(const QDateTime& date) override { return RulesKit::WeekendStart(date); }
    // Two days after the weekend start, which makes a window of 48 hours.
    QDateTime EndOfContest(const QDateTime& date) override { return StartOfContest(date).addDays(2); }
    // This differs from the 4 of the other three classes, so a multiplier here is not limited to
    // once in the whole contest.
    int IsMultPer(int) override { return 3; }
    int MinimumOffTime() override { return 30; }
    ScoreValue ComputeScore(int points, int mult1, int mult2, int mult3) override;
    // The factor from PowerFactor has to be part of this query as well as of ComputeScore. If one
    // of them left it out, the two totals of a QRP entry would differ sevenfold.
    QString ScoreSqlString() override;
    QString ScoreSummaryMultNames() override { return QStringLiteral("DXC,Are"); }
    QString CabrilloString(Contact& contact) override;
    int MultiplierBands() override { return 1000; }

private:
    // A QRP entry's score counts seven times.
    int PowerFactor();

protected:
    void RegisterContests(ContestPlugInAPI& api) override;
};

class CQCWAQSO : public RegionalRulesBase {
public:
    QString MultWindowType() const override { return QStringLiteral("50S13P"); }
    bool IsShowMyCountryStations() override { return true; }
    int ComputePoints(Contact& contact) override;
    QString ZoneType() override { return QStringLiteral("CQ"); }
    QString MultSqlString(ContactFields& contact) override;
    QString MultSqlString2(ContactFields&) override { return RulesKit::kExit; }
    QString MultSqlString3(ContactFields&) override { return RulesKit::kExit; }
    // This class replaces the base's duplicate condition; the other three classes keep the
    // inherited one.
    QString DupeSqlString(ContactFields& contact) override;
    int Nummults() override { return 1; }
    QString SentExch(Contact& contact) override;
    QString RcvdExch(Contact& contact) override;
    QString QsoErrorString(Contact& contact) override;
    void LogInfo(LogItems& items) override;
    void EntryWindowInfo(LogItems& items) override;
    QString FrameText(Contact&) override { return QStringLiteral("Year    Name      Exchange"); }
    void SpacePressed(Contact& contact, bool isDupe, QLineEdit* exchangeField, QLineEdit* sectionField,
                      QLineEdit* zoneField, QLineEdit* gridField) override;
    int CabrilloFormat() override { return 99; }
    // Year first licensed, first name, state.
    QString DefaultContestExchange(ContestInstance&) override;
    bool IsWorkable(ContactFields&) override { return true; }
    // The second argument is a fraction of a day: 0.75 * 24 = 18, so the party starts at 18:00
    // and, with the 24 hours added below, ends at the same hour a day later.
    QDateTime StartOfContest(const QDateTime& date) override { return RulesKit::WeekendStart(date, 0.75); }
    QDateTime EndOfContest(const QDateTime& date) override { return StartOfContest(date).addSecs(24 * 3600); }
    int IsMultPer(int) override { return 4; }
    int MinimumOffTime() override { return 30; }
    // With one multiplier slot, mult2 and mult3 have no part in the score: 60 points and 20
    // locations give 20 * 60 = 1200.
    ScoreValue ComputeScore(int points, int mult1, int mult2, int mult3) override;
    // The query's score counts the locations as ComputeScore does.
    QString ScoreSqlString() override { return QStringLiteral("m1 * TotalPoints as TotalScore"); }
    QString ScoreSummaryMultNames() override { return QStringLiteral("Mult"); }
    QString CabrilloString(Contact& contact) override;
    QString GenericPrintString(Contact& contact) override;
    QString GenericPrintStringHeader() override;
    int MultiplierBands() override { return 1000; }
    // The text starts with " and " because it is appended to a condition that already exists. The
    // parentheses are needed since AND binds tighter than OR in SQL: without them any RTTY contact
    // would match, whatever the condition before it says. CW stands in the list, so CW and the
    // digital modes form one group.
    QString DigitalModeSqlString(ContactFields&) override {
        return QStringLiteral(
            " and (Mode = 'CW' or Mode = 'RTTY' or Mode = 'PSK31' or Mode = 'PSK63' or Mode = 'PSK125')");
    }

protected:
    void RegisterContests(ContestPlugInAPI& api) override;
};
