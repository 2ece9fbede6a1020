#pragma once
// The UKSMG 50 MHz Summer contest: a report, a serial number, the six-character locator and
// the society's member number (0 for a non-member, kept in Comment). A contact scores its
// distance in km; countries, locator squares and member numbers are multipliers worth 500
// each, once in the whole contest.

#include <QDateTime>
#include <QString>

#include "contests/regional/regional_rules_base.h"

class CUKSMG : public RegionalRulesBase {
public:
    bool IsShowMyCountryStations() override { return true; }
    int ComputePoints(Contact& contact) override;
    QString ZoneType() override { return QStringLiteral("CQ"); }
    QString MultSqlString(ContactFields& contact) override;
    QString MultSqlString2(ContactFields& contact) override;
    QString MultSqlString3(ContactFields& contact) override;
    int Nummults() override { return 3; }
    QString SentExch(Contact& contact) override;
    QString RcvdExch(Contact& contact) override;
    QString QsoErrorString(Contact& contact) override;
    void LogInfo(LogItems& items) override;
    void EntryWindowInfo(LogItems& items) override;
    QString FrameText(Contact&) override {
        return QStringLiteral("Snt    SntNR   Rcv     RcvNR        Grid         UKSMGNr");
    }
    int CabrilloFormat() override { return 99; }
    QString DefaultContestExchange(ContestInstance& log) override;
    bool IsWorkable(ContactFields&) override { return true; }
    QString SpecialInstructions() override;
    // The Friday before the weekend at 22:00 to the Sunday at 16:00.
    QDateTime StartOfContest(const QDateTime& date) override;
    QDateTime EndOfContest(const QDateTime& date) override;
    // Once in the whole contest.
    int IsMultPer(int) override { return 4; }
    int MinimumOffTime() override { return 30; }
    // The score window adds the multipliers, the score summary multiplies them: the two
    // formulas are the contest's own and stay apart.
    ScoreValue ComputeScore(int points, int mult1, int mult2, int mult3) override;
    QString ScoreSqlString() override { return QStringLiteral("TotalPoints + 500 * (m1 + m2 + m3) as TotalScore"); }
    QString ScoreSummaryMultNames() override { return QStringLiteral("DXC,Grd,SMG"); }
    QString CabrilloString(Contact& contact) override;
    QString GenericPrintString(Contact& contact) override;
    QString GenericPrintStringHeader() override;
    // The 6 m band only.
    int MultiplierBands() override;

protected:
    void RegisterContests(ContestPlugInAPI& api) override;
};
