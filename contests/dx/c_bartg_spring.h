#pragma once
// BARTG Spring RTTY: report, serial number and time. Every contact is 1 point; countries and
// the call areas of the four countries whose areas count apart, each per band, add up, and the
// continents, counted once in the contest, multiply that sum.

#include "contests/dx/rules_kit.h"

class CBARTGSpring : public DxRulesBase {
public:
    QString MultWindowType() const override { return QStringLiteral("BARTG"); }
    int Nummults() override { return 3; }
    int IsMultPer(int m) override;
    int MinimumOffTime() override { return 180; }
    int CabrilloFormat() override { return 99; }
    QString SectionADIFName() override { return QStringLiteral("COMMENT"); }
    QString DefaultContestExchange(ContestInstance&) override { return QStringLiteral("001"); }
    QString SentExch(Contact& contact) override;
    QString RcvdExch(Contact& contact) override;
    QString ScoreSqlString() override { return QStringLiteral("((m1 + m2) * TotalPoints)* mults2 as TotalScore"); }
    QString ScoreSummaryMultNames() override { return QStringLiteral("DXC,Are,Con"); }
    ScoreValue ComputeScore(int points, int mult1, int mult2, int mult3) override;
    QString FrameText(Contact&) override { return QStringLiteral("Snt      SentNr      Rcv      RcvNr      Time"); }
    // Saturday 02:00 UTC, for two days.
    QDateTime StartOfContest(const QDateTime& date) override { return DxRules::WeekendStart(date, 2.0 / 24.0); }
    QDateTime EndOfContest(const QDateTime& date) override { return StartOfContest(date).addDays(2); }
    int ComputePoints(Contact& contact) override;
    void CallsignChanged(Contact& contact) override;
    QString MultSqlString(ContactFields& contact) override;
    QString MultSqlString2(ContactFields& contact) override;
    QString MultSqlString3(ContactFields& contact) override;
    QString QsoErrorString(Contact& contact) override;
    QString SetSentTimeForContact(Contact& contact) override;
    void LogInfo(LogItems& items) override;
    void EntryWindowInfo(LogItems& items) override;
    QString CabrilloString(Contact& contact) override;

protected:
    void RegisterContests(ContestPlugInAPI& api) override;
    bool TimeInExchange() const override { return true; }
};
