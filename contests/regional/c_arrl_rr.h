#pragma once
// ARRL Rookie Roundup, CW, phone and RTTY: name, check (the year first licensed) and state,
// province or "DX". A rookie was first licensed in the contest's year or the two before it; a
// contact with a rookie is 2 points, a rookie's contact with anyone else 1, any other contact
// nothing and no multiplier. In CW and phone the whole exchange goes into one box, read right
// to left; in RTTY the check goes into the number box and the state into the exchange box.

#include "contests/regional/regional_rules_base.h"

class CArrlRR : public RegionalRulesBase {
public:
    QString MultWindowType() const override { return QStringLiteral("50SDC13P2"); }
    bool IsShowMyCountryStations() override { return true; }
    int ComputePoints(Contact& contact) override;
    QString ZoneType() override { return QStringLiteral("CQ"); }
    QString SetSentExch(const QString& text) override { return text; }
    QString MultSqlString(ContactFields& contact) override;
    int Nummults() override { return 1; }
    QString SentExch(Contact& contact) override;
    QString SectionADIFName() override { return QStringLiteral("STATE"); }
    QString QsoErrorString(Contact& contact) override;
    QString CreateKeysSQLString(Contact&) override { return QStringLiteral(" "); }
    void LogInfo(LogItems& items) override;
    void EntryWindowInfo(LogItems& items) override;
    QString FrameText(Contact& contact) override;
    void Exchange1Changed(Contact& contact, QLineEdit* exchangeField) override;
    void NameChanged(Contact& contact, QLineEdit* nameField) override;
    void UpdateContactInfoFromContact(Contact& contact, QLineEdit* exchangeField) override;
    int CabrilloFormat() override { return 6; }
    QString DefaultContestExchange(ContestInstance& log) override;
    bool IsWorkable(ContactFields&) override { return true; }
    // Saturday 18:00 to 24:00 UTC.
    QDateTime StartOfContest(const QDateTime& date) override { return RulesKit::WeekendStart(date, 0.75); }
    QDateTime EndOfContest(const QDateTime& date) override { return StartOfContest(date).addSecs(6 * 3600); }
    int IsMultPer(int) override { return 4; }
    int MinimumOffTime() override { return 30; }
    QString MultSqlString2(ContactFields&) override { return RulesKit::kExit; }
    QString MultSqlString3(ContactFields&) override { return RulesKit::kExit; }
    ScoreValue ComputeScore(int points, int mult1, int mult2, int mult3) override;
    QString ScoreSqlString() override { return QStringLiteral("m1 * TotalPoints as TotalScore"); }
    QString ScoreSummaryMultNames() override { return QStringLiteral("Mlt"); }
    int MultiplierBands() override { return 1000; }

    // The worked station is a rookie: the log's year (two digits) less its check is 0, 1 or 2.
    bool IsRookie(const ContactFields& contact) const;
    // The own station is a rookie by the check of the log's sent exchange; only a station of
    // the USA, Canada, Mexico, Alaska or Hawaii can be one.
    bool IsOwnRookie() const;
    // The own check: the last two characters of the second word of a sent exchange of exactly
    // three words when that word is a number; "10" otherwise.
    static QString SentCheck(const QString& sentExchange);
    // Reads the CW and phone exchange box into the contact: Name, CK, Sect and a call.
    void ParseExchange(Contact& contact, const QString& text);

protected:
    void RegisterContests(ContestPlugInAPI& api) override;

private:
    bool IsRTTY() const { return ContestNameHas(QStringLiteral("RTTY")); }
    bool IsOwnUSVE() const;
    bool IsOwnNorthAmerican() const;
    // The log's start year less 2000 (the contest year as its check is written).
    int LogYear() const;
    bool m_callSeenInExchange = false;
};
