#pragma once
// CQ WPX in CW, SSB and RTTY. Exchange: report and serial number; the multiplier is the WPX
// prefix, once in the whole contest; points by country, continent and 14 MHz and up or below.

#include "contests/dx/rules_kit.h"

class CCqWpx : public DxRulesBase {
public:
    QString MultWindowType() const override { return QStringLiteral("Section"); }
    int ComputePoints(Contact& contact) override;
    QString MultSqlString(ContactFields& contact) override;
    int Nummults() override { return 1; }
    QString SentExch(Contact& contact) override;
    QString RcvdExch(Contact& contact) override;
    QString SectionADIFName() override { return QStringLiteral("STATE"); }
    QString QsoErrorString(Contact& contact) override;
    void LogInfo(LogItems& items) override;
    void EntryWindowInfo(LogItems& items) override;
    QString FrameText(Contact&) override { return QStringLiteral("Snt    Rcv    SntNR     RcvNR"); }
    int CabrilloFormat() override { return 1; }
    QString DefaultContestExchange(ContestInstance&) override { return QStringLiteral("001"); }
    QDateTime EndOfContest(const QDateTime& date) override { return StartOfContest(date).addDays(2); }
    // Once in the whole contest.
    int IsMultPer(int) override { return 4; }
    int MinimumOffTime() override { return 60; }
    bool UsesWAECountries() override { return true; }
    QString ScoreSqlString() override { return QStringLiteral("m1 * TotalPoints as TotalScore"); }
    QString ScoreSummaryMultNames() override { return QStringLiteral("WPX"); }
    // Serial numbers per band for multi-two and multi-multi logs.
    bool IsQsoNumbersByBand() override;

protected:
    void RegisterContests(ContestPlugInAPI& api) override;

private:
    bool IsRttyContest() const { return ContestNameHas(QStringLiteral("RTTY")); }
};
