/*
 * Supplies scoring and log rules for five contests as overrides of RegionalRulesBase. None of the
 * classes declares data of its own: a method works from the Contact or ContactFields passed to it.
 * For a contact, ComputePoints gives the points, and the MultSqlString methods give SQL conditions
 * for its multipliers, with kExit where a kind of multiplier does not exist. The totals then meet
 * in ComputeScore and, written as SQL, in ScoreSqlString; the two must hold the same formula.
 * Short fixed answers stand inline here, so changing one recompiles whatever includes this header.
 */
#pragma once
// Contests whose exchange carries a club membership number, a DOK or a continent: the AG CW
// contest (member number or "NM"), the DIG contests (members score 10, countries count per
// band), the HSC CW contest (two-hour sessions with dupes of their own), the XMAS contest (DOK
// or serial number) and the CWJF MM contest (the Americas only).

#include "contests/regional/regional_rules_base.h"

// Has one kind of multiplier: only MultSqlString can yield a condition, while the second and third
// return kExit, in step with the 1 from Nummults. Adding another kind means changing the
// condition, Nummults, ComputeScore, ScoreSqlString and the summary names together, or the log and
// the score would count different things.
class CAGCW : public RegionalRulesBase {
public:
    QString MultWindowType() const override { return QStringLiteral("Section"); }
    bool IsShowMyCountryStations() override { return true; }
    // The contact is not looked at, so a member and a non-member earn the same point. What sets
    // members apart is the multiplier: 50 points with 20 multipliers score 20 * 50 = 1000.
    int ComputePoints(Contact&) override { return 1; }
    QString ZoneType() override { return QStringLiteral("CQ"); }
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
    // The runs of blanks set the distance between the headings, so shortening one moves each
    // heading after it to the left.
    QString FrameText(Contact&) override { return QStringLiteral("Snt    SentNR       Rcv         Nr      Exch"); }
    void Exchange1Changed(Contact& contact, QLineEdit* exchangeField) override;
    void SpacePressed(Contact& contact, bool isDupe, QLineEdit* exchangeField, QLineEdit* sectionField,
                      QLineEdit* zoneField, QLineEdit* gridField) override;
    int CabrilloFormat() override { return 99; }
    QString DefaultContestExchange(ContestInstance&) override { return QStringLiteral("001 NM/AGCW_nr"); }
    // Returns true without looking at the contact, so country and continent never rule a station
    // out here. CCWJFMM is the one class in this header that declares a test of its own.
    bool IsWorkable(ContactFields&) override { return true; }
    // The second argument is a fraction of a day: 0.375 * 24 = 9, so the contest opens on Saturday
    // at 09:00 UTC.
    QDateTime StartOfContest(const QDateTime& date) override { return RulesKit::WeekendStart(date, 0.375); }
    // Derived from StartOfContest, so a changed start moves the end along with it; one day on from
    // Saturday 09:00 is Sunday 09:00.
    QDateTime EndOfContest(const QDateTime& date) override { return StartOfContest(date).addDays(1); }
    int IsMultPer(int) override { return 1; }
    int MinimumOffTime() override { return 30; }
    ScoreValue ComputeScore(int points, int mult1, int mult2, int mult3) override;
    // The query's score counts the member numbers as ComputeScore does.
    QString ScoreSqlString() override { return QStringLiteral("m1 * TotalPoints as TotalScore"); }
    QString ScoreSummaryMultNames() override { return QStringLiteral("Mlt"); }
    QString CabrilloString(Contact& contact) override;
    QString GenericPrintString(Contact& contact) override;
    QString GenericPrintStringHeader() override;
    int MultiplierBands() override { return 1000; }

protected:
    void RegisterContests(ContestPlugInAPI& api) override;

private:
    // The object brought up to date from the call history, and its section then.
    static QString SectFromCallHistory(ContactFields& object);
};

// Has two kinds of multiplier, whose conditions come from MultSqlString and MultSqlString2; the
// third returns kExit. Unlike in CAGCW, points depend on the contact, so ComputePoints needs its
// exchange filled in before it is called.
class CDIG : public RegionalRulesBase {
public:
    QString MultWindowType() const override { return QStringLiteral("N/A"); }
    bool IsShowMyCountryStations() override { return true; }
    int ComputePoints(Contact& contact) override;
    QString ZoneType() override { return QStringLiteral("CQ"); }
    // Hands the text back whole, without trimming it or cutting it out of columns as CNaQso does.
    // What the caller passes in is what it gets as the sent exchange.
    QString SetSentExch(const QString& text) override { return text; }
    QString MultSqlString(ContactFields& contact) override;
    QString MultSqlString2(ContactFields& contact) override;
    QString MultSqlString3(ContactFields&) override { return RulesKit::kExit; }
    int Nummults() override { return 2; }
    QString SentExch(Contact& contact) override;
    QString RcvdExch(Contact& contact) override;
    QString SectionADIFName() override { return QStringLiteral("DIG"); }
    QString QsoErrorString(Contact& contact) override;
    void LogInfo(LogItems& items) override;
    void EntryWindowInfo(LogItems& items) override;
    QString FrameText(Contact&) override { return QStringLiteral("Snt             Rcv           DIG Nr"); }
    void SpacePressed(Contact& contact, bool isDupe, QLineEdit* exchangeField, QLineEdit* sectionField,
                      QLineEdit* zoneField, QLineEdit* gridField) override;
    int CabrilloFormat() override { return 99; }
    // The own member number is the operator's to give: a number would go out as the station's
    // own unnoticed.
    QString DefaultContestExchange(ContestInstance&) override { return QStringLiteral("MemberNr"); }
    bool IsWorkable(ContactFields&) override { return true; }
    // No fraction of a day is passed, so the starting hour is WeekendStart's default; the end
    // follows one day later.
    QDateTime StartOfContest(const QDateTime& date) override { return RulesKit::WeekendStart(date); }
    QDateTime EndOfContest(const QDateTime& date) override { return StartOfContest(date).addDays(1); }
    int IsMultPer(int) override { return 4; }
    int MinimumOffTime() override { return 30; }
    ScoreValue ComputeScore(int points, int mult1, int mult2, int mult3) override;
    // Both kinds are added before the points multiply them: 30 countries and 50 member numbers
    // with 400 points give (30 + 50) * 400 = 32000. The brackets matter, since without them only
    // m2 would be multiplied.
    QString ScoreSqlString() override { return QStringLiteral("(m1 + m2) * TotalPoints as TotalScore"); }
    // Two names parted by a comma, one for each of the two multipliers that Nummults reports.
    QString ScoreSummaryMultNames() override { return QStringLiteral("DXC,DIG"); }
    QString CabrilloString(Contact& contact) override;
    QString GenericPrintString(Contact& contact) override;
    QString GenericPrintStringHeader() override;
    int MultiplierBands() override { return 1000; }

protected:
    void RegisterContests(ContestPlugInAPI& api) override;
};

// Has no multipliers: the three condition methods return kExit, and the score is the sum of the
// points. ComputePoints is therefore the one place where the worth of a contact is decided.
class CHSCCW : public RegionalRulesBase {
public:
    bool IsShowMyCountryStations() override { return true; }
    int ComputePoints(Contact& contact) override;
    QString ZoneType() override { return QStringLiteral("CQ"); }
    QString MultSqlString(ContactFields&) override { return RulesKit::kExit; }
    QString MultSqlString2(ContactFields&) override { return RulesKit::kExit; }
    QString MultSqlString3(ContactFields&) override { return RulesKit::kExit; }
    QString SentExch(Contact& contact) override;
    QString RcvdExch(Contact& contact) override;
    QString SectionADIFName() override { return QStringLiteral("COMMENT"); }
    QString QsoErrorString(Contact& contact) override;
    void LogInfo(LogItems& items) override;
    void EntryWindowInfo(LogItems& items) override;
    QString FrameText(Contact&) override { return QStringLiteral("Snt     Rcv     Exch"); }
    void SpacePressed(Contact& contact, bool isDupe, QLineEdit* exchangeField, QLineEdit* sectionField,
                      QLineEdit* zoneField, QLineEdit* gridField) override;
    int CabrilloFormat() override { return 1; }
    // This is a prompt with two choices, not an exchange that can be sent as it stands; the
    // operator has to put NM or the own number in its place.
    QString DefaultContestExchange(ContestInstance&) override { return QStringLiteral("NM or HSC nr"); }
    bool IsWorkable(ContactFields&) override { return true; }
    // The fraction is 7 / 24 of a day, so the session opens at 07:00 UTC.
    QDateTime StartOfContest(const QDateTime& date) override { return RulesKit::WeekendStart(date, 0.2916666666666667); }
    // Counted in seconds because the session is shorter than a day: 2 * 3600 = 7200 seconds lead
    // from 07:00 to 09:00.
    QDateTime EndOfContest(const QDateTime& date) override { return StartOfContest(date).addSecs(2 * 3600); }
    int IsMultPer(int) override { return 4; }
    int MinimumOffTime() override { return 30; }
    // The multiplier totals are left unnamed because they play no part: 300 points score 300
    // whatever the other arguments hold. ScoreSqlString likewise selects TotalPoints alone.
    ScoreValue ComputeScore(int points, int, int, int) override { return points; }
    QString ScoreSqlString() override { return QStringLiteral("TotalPoints as TotalScore"); }
    int MultiplierBands() override { return 1000; }

protected:
    void RegisterContests(ContestPlugInAPI& api) override;
};

// Has two kinds of multiplier and a flat point for each contact, so the multipliers make the
// difference in score. The own station's side matters too: what it sends may be a DOK or a number,
// which the private helpers tell apart. They are const and only read.
class CXMAS : public RegionalRulesBase {
public:
    QString MultWindowType() const override { return QStringLiteral("DOK"); }
    bool IsShowMyCountryStations() override { return true; }
    int ComputePoints(Contact&) override { return 1; }
    QString ZoneType() override { return QStringLiteral("CQ"); }
    QString SetSentExch(const QString& text) override { return text; }
    // Takes the received exchange from text and returns nothing, so its result can only reach the
    // caller through the contact. No other class in this header overrides it.
    void SetRcvdExch(const QString& text, Contact& contact) override;
    QString MultSqlString(ContactFields& contact) override;
    QString MultSqlString2(ContactFields& contact) override;
    QString MultSqlString3(ContactFields&) override { return RulesKit::kExit; }
    int Nummults() override { return 2; }
    QString SentExch(Contact& contact) override;
    QString RcvdExch(Contact& contact) override;
    QString SectionADIFName() override { return QStringLiteral("DOK"); }
    QString QsoErrorString(Contact& contact) override;
    void LogInfo(LogItems& items) override;
    void EntryWindowInfo(LogItems& items) override;
    QString FrameText(Contact& contact) override;
    int CabrilloFormat() override { return 99; }
    QString DefaultContestExchange(ContestInstance&) override;
    bool IsWorkable(ContactFields&) override { return true; }
    // Saturday 13:00 UTC for a day.
    QDateTime StartOfContest(const QDateTime& date) override { return RulesKit::WeekendStart(date, 0.5416666666666666); }
    QDateTime EndOfContest(const QDateTime& date) override { return StartOfContest(date).addDays(1); }
    int IsMultPer(int) override { return 1; }
    int MinimumOffTime() override { return 30; }
    // The WAE list has more entries than DXCC in Europe: Shetland and Sicily, for example, stand
    // apart from Scotland and Italy. Country prefixes used as multipliers must come from the same
    // list, or the count would change.
    bool UsesWAECountries() override { return true; }
    ScoreValue ComputeScore(int points, int mult1, int mult2, int mult3) override;
    // With one point a contact, 40 contacts, 12 DOKs and 8 prefixes give (12 + 8) * 40 = 800. A
    // log without a multiplier scores 0, however many contacts it holds.
    QString ScoreSqlString() override { return QStringLiteral("(m1 + m2) * TotalPoints as TotalScore"); }
    QString ScoreSummaryMultNames() override { return QStringLiteral("DOK,Prf"); }
    QString CabrilloString(Contact& contact) override;
    QString GenericPrintString(Contact& contact) override;
    int MultiplierBands() override { return 1000; }

protected:
    void RegisterContests(ContestPlugInAPI& api) override;

private:
    bool IsMeDL() const;
    // The log's sent exchange is no number: the own station sends its DOK.
    bool IsSendingDOK() const;
};

// Has one kind of multiplier, like CAGCW, but its points depend on the contact and not every
// station may be worked. IsWorkable, ComputePoints and MultSqlString each take the contact, so a
// change to who counts has to be carried through the three of them.
class CCWJFMM : public RegionalRulesBase {
public:
    QString MultWindowType() const override { return QStringLiteral("Section"); }
    bool IsShowMyCountryStations() override { return true; }
    int ComputePoints(Contact& contact) override;
    QString ZoneType() override { return QStringLiteral("CQ"); }
    QString SetSentExch(const QString& text) override { return text; }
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
    QString FrameText(Contact&) override { return QStringLiteral("Snt         Rcv      Exchange"); }
    void SpacePressed(Contact& contact, bool isDupe, QLineEdit* exchangeField, QLineEdit* sectionField,
                      QLineEdit* zoneField, QLineEdit* gridField) override;
    int CabrilloFormat() override { return 99; }
    QString DefaultContestExchange(ContestInstance&) override;
    bool IsWorkable(ContactFields& contact) override;
    // Saturday 15:00 UTC to Monday 00:00 UTC.
    QDateTime StartOfContest(const QDateTime& date) override { return RulesKit::WeekendStart(date, 0.625); }
    // The 33 hours are the 9 left of Saturday after 15:00 and the 24 of Sunday. Whole days would
    // not do, as the contest does not end at the hour it began.
    QDateTime EndOfContest(const QDateTime& date) override { return StartOfContest(date).addSecs(33 * 3600); }
    int IsMultPer(int) override { return 1; }
    int MinimumOffTime() override { return 60; }
    ScoreValue ComputeScore(int points, int mult1, int mult2, int mult3) override;
    // Only m1 enters: 25 prefixes with 200 points give 5000.
    QString ScoreSqlString() override { return QStringLiteral("m1 * TotalPoints as TotalScore"); }
    QString ScoreSummaryMultNames() override { return QStringLiteral("Pfx"); }
    QString CabrilloString(Contact& contact) override;
    QString GenericPrintString(Contact& contact) override;
    QString GenericPrintStringHeader() override;
    int MultiplierBands() override { return 1000; }

protected:
    void RegisterContests(ContestPlugInAPI& api) override;
};
