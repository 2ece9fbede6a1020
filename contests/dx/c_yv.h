#pragma once
// The YV contest, around Venezuela, in CW and SSB: report and serial number. 1 point within
// the own country, 3 on the own continent, 5 between continents; countries and the Venezuelan
// call areas, each per band; a station may be worked again in the other mode.

#include "contests/dx/rules_kit.h"

class CYV : public DxRulesBase {
public:
    QString MultWindowType() const override { return QStringLiteral("YV"); }
    int Nummults() override { return 2; }
    bool UsesWAECountries() override { return true; }
    int CabrilloFormat() override { return 99; }
    QString SectionADIFName() override { return QStringLiteral("SECT"); }
    QString DefaultContestExchange(ContestInstance&) override { return QStringLiteral("001"); }
    QString FrameText(Contact&) override { return QStringLiteral("Snt    SentNR    Rcv  RcvNr"); }
    QString ScoreSqlString() override { return QStringLiteral("(m1 + m2) * TotalPoints as TotalScore"); }
    QString ScoreSummaryMultNames() override { return QStringLiteral("DXC,Are"); }
    QString GenericPrintStringHeader() override {
        return QStringLiteral("Date     Time   Freq  Mode  MyCall       RST  Snt  Call            RST  Rcv  Mult1  Mult2  Pts");
    }
    QString SentExch(Contact& contact) override;
    QString RcvdExch(Contact& contact) override;
    int ComputePoints(Contact& contact) override;
    QString MultSqlString(ContactFields& contact) override;
    QString MultSqlString2(ContactFields& contact) override;
    QString QsoErrorString(Contact& contact) override;
    // Saturday 00:00 UTC for two days.
    QDateTime StartOfContest(const QDateTime& date) override { return DxRules::WeekendStart(date); }
    QDateTime EndOfContest(const QDateTime& date) override { return StartOfContest(date).addDays(2); }
    void LogInfo(LogItems& items) override;
    void EntryWindowInfo(LogItems& items) override;
    QString CabrilloString(Contact& contact) override;
    QString GenericPrintString(Contact& contact) override;

protected:
    void RegisterContests(ContestPlugInAPI& api) override;
};
