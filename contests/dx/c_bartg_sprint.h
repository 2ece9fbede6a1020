#pragma once
// BARTG Sprint, BARTG Sprint75 and DMC RTTY: short RTTY contests with a serial number (DMC adds
// the report). Every contact is 1 point; countries and the call areas of the four countries whose
// areas count apart add up, and the continents multiply that sum. Everything counts once.

#include "contests/dx/rules_kit.h"

class CBARTGSprint : public DxRulesBase {
public:
    QString MultWindowType() const override { return QStringLiteral("BARTG"); }
    int Nummults() override { return 3; }
    int IsMultPer(int m) override { return m >= 0 && m <= 3 ? 4 : 0; }
    int CabrilloFormat() override { return 99; }
    QString SectionADIFName() override { return QStringLiteral("COMMENT"); }
    QString DefaultContestExchange(ContestInstance&) override { return QStringLiteral("001"); }
    QString ScoreSqlString() override { return QStringLiteral("((m1 + m2) * TotalPoints)* mults2 as TotalScore"); }
    QString ScoreSummaryMultNames() override { return QStringLiteral("DXC,Are,Con"); }
    ScoreValue ComputeScore(int points, int mult1, int mult2, int mult3) override;
    QString QsoErrorString(Contact& contact) override;
    int ComputePoints(Contact& contact) override;
    QString MultSqlString(ContactFields& contact) override;
    QString MultSqlString2(ContactFields& contact) override;
    QString MultSqlString3(ContactFields& contact) override;
    QString SentExch(Contact& contact) override;
    QString RcvdExch(Contact& contact) override;
    QDateTime StartOfContest(const QDateTime& date) override;
    QDateTime EndOfContest(const QDateTime& date) override;
    void LogInfo(LogItems& items) override;
    void EntryWindowInfo(LogItems& items) override;
    QString FrameText(Contact& contact) override;
    QString CabrilloString(Contact& contact) override;

protected:
    void RegisterContests(ContestPlugInAPI& api) override;

private:
    // The serial number as the current contest writes it ("" for a name the class does not know).
    QString Serial(int number);
};
