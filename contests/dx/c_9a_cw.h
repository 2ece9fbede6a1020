#pragma once
// 9A CW: the Croatian CW contest, open to everybody. Report and serial number; points by the
// side of the own and the worked station, the continent and the band; the country (WAE list)
// once per band.

#include "contests/dx/rules_kit.h"

class C9ACW : public DxRulesBase {
public:
    QString MultWindowType() const override { return QStringLiteral("Section"); }
    int ComputePoints(Contact& contact) override;
    QString MultSqlString(ContactFields& contact) override;
    int Nummults() override { return 1; }
    QString SentExch(Contact& contact) override;
    QString RcvdExch(Contact& contact) override;
    QString SectionADIFName() override { return QStringLiteral("COMMENT"); }
    QString QsoErrorString(Contact& contact) override;
    void LogInfo(LogItems& items) override;
    void EntryWindowInfo(LogItems& items) override;
    QString FrameText(Contact&) override { return QStringLiteral("Snt        SntNr       Rcv        RcvNR"); }
    int CabrilloFormat() override { return 1; }
    QString DefaultContestExchange(ContestInstance&) override { return QStringLiteral("001"); }
    // Saturday 0.288 seconds before 14:00 UTC (0.58333 days).
    QDateTime StartOfContest(const QDateTime& date) override;
    int MinimumOffTime() override { return 60; }
    bool UsesWAECountries() override { return true; }
    QString ScoreSqlString() override { return QStringLiteral("M1 * TotalPoints as TotalScore"); }
    QString ScoreSummaryMultNames() override { return QStringLiteral("Cty"); }

protected:
    void RegisterContests(ContestPlugInAPI& api) override;
};
