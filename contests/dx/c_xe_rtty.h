#pragma once
// Mexico RTTY: Mexican stations send the abbreviation of their state, everyone else a serial
// number. 4 points for a Mexican station, 2 within the own country, 3 otherwise; countries
// other than Mexico and the Mexican states, each per band.

#include "contests/dx/rules_kit.h"

class CXERTTY : public DxRulesBase {
public:
    QString MultWindowType() const override { return QStringLiteral("XE"); }
    int Nummults() override { return 2; }
    bool UsesWAECountries() override { return true; }
    int MinimumOffTime() override { return 60; }
    int CabrilloFormat() override { return 1; }
    QString SectionADIFName() override { return QStringLiteral("COMMENT"); }
    QString DefaultContestExchange(ContestInstance&) override { return QString(); }
    QString ScoreSqlString() override { return QStringLiteral("(m1+m2) * TotalPoints as TotalScore"); }
    QString ScoreSummaryMultNames() override { return QStringLiteral("DXC,XEs"); }
    int IsMultPer(int multNr) override { return multNr == 1 || multNr == 2 ? 1 : 0; }
    QString SentExch(Contact& contact) override;
    QString RcvdExch(Contact& contact) override;
    void Exchange1Changed(Contact& contact, QLineEdit* exchangeField) override;
    int ComputePoints(Contact& contact) override;
    QString MultSqlString(ContactFields& contact) override;
    QString MultSqlString2(ContactFields& contact) override;
    ScoreValue ComputeScore(int points, int mult1, int mult2, int mult3) override;
    QString QsoErrorString(Contact& contact) override;
    // Saturday 18:00 UTC for a day.
    QDateTime StartOfContest(const QDateTime& date) override { return DxRules::WeekendStart(date, 0.75); }
    void LogInfo(LogItems& items) override;
    void EntryWindowInfo(LogItems& items) override;
    QString FrameText(Contact& contact) override;

protected:
    void RegisterContests(ContestPlugInAPI& api) override;

private:
    // The own station is in Mexico (own country prefix exactly XE).
    bool IsMeXE() const;
};
