#pragma once
// ARRL Sweepstakes, CW and phone: the USA, Canada and the US possessions work each other once
// in the contest. The whole received exchange (serial, precedence, call, check and section) is
// typed into one box in any order the operator hears it and read right to left, so a value
// typed again at the end corrects the one before. Every contact is 2 points; the sections
// count once.

#include "contests/regional/regional_rules_base.h"

class CArrlSs : public RegionalRulesBase {
public:
    QString MultWindowType() const override { return QStringLiteral("Section"); }
    bool IsShowMyCountryStations() override { return true; }
    int ComputePoints(Contact&) override { return 2; }
    QString ZoneType() override { return QStringLiteral("CQ"); }
    QString SetSentExch(const QString& text) override { return text; }
    QString MultSqlString(ContactFields& object) override;
    int Nummults() override { return 1; }
    QString SectionADIFName() override { return QStringLiteral("ARRL_SECT"); }
    QString QsoErrorString(Contact& contact) override;
    QString CreateKeysSQLString(Contact&) override { return QStringLiteral(" "); }
    void LogInfo(LogItems& items) override;
    void EntryWindowInfo(LogItems& items) override;
    QString FrameText(Contact& contact) override;
    void Exchange1Changed(Contact& contact, QLineEdit* exchangeField) override;
    void UpdateContactInfoFromContact(Contact& contact, QLineEdit* exchangeField) override;
    int CabrilloFormat() override { return 4; }
    QString DefaultContestExchange(ContestInstance& log) override;
    bool IsWorkable(ContactFields& contact) override;
    // Saturday 21:00 UTC to Monday 03:00 UTC.
    QDateTime StartOfContest(const QDateTime& date) override { return RulesKit::WeekendStart(date, 0.875); }
    QDateTime EndOfContest(const QDateTime& date) override;
    int IsMultPer(int) override { return 4; }
    int MinimumOffTime() override { return 30; }
    QString MultSqlString2(ContactFields&) override { return RulesKit::kExit; }
    QString MultSqlString3(ContactFields&) override { return RulesKit::kExit; }
    ScoreValue ComputeScore(int points, int mult1, int mult2, int mult3) override;
    QString ScoreSqlString() override { return QStringLiteral("m1 * TotalPoints as TotalScore"); }
    int MultiplierBands() override { return 1000; }

    // Reads the exchange box into the contact: NR, Prec, CK, Sect and, from a call-like word,
    // its call. Words that fit nothing are left out; what is missing stays empty (NR 0, CK -1).
    void ParseExchange(Contact& contact, const QString& text);
    // The precedence upper-cased when it is one of A, B, Q, U, M, S; otherwise "".
    static QString ValidPrecedence(const QString& text);

protected:
    void RegisterContests(ContestPlugInAPI& api) override;
};
