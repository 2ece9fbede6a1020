#pragma once
// EPC WW DX: a PSK63 contest of report and serial number. Points by country, continent and band
// segment; countries count once per band.

#include "contests/dx/rules_kit.h"

class CEPCWWDX : public DxRulesBase {
public:
    QString MultWindowType() const override { return QString(); }
    int Nummults() override { return 1; }
    QString SectionADIFName() override { return QString(); }
    QString ScoreSqlString() override { return QStringLiteral("m1 * TotalPoints as TotalScore"); }
    ScoreValue ComputeScore(int points, int mult1, int, int) override { return double(points) * mult1; }
    QString ScoreSummaryMultNames() override { return QStringLiteral("DXC"); }
    QString FrameText(Contact&) override { return QStringLiteral("Snt     Rcv     SentNr    RcvNr"); }
    QString DefaultContestExchange(ContestInstance&) override { return QStringLiteral("001"); }
    int CabrilloFormat() override { return 99; }
    QString SentExch(Contact& contact) override;
    QString RcvdExch(Contact& contact) override;
    QString SetSentExch(const QString& text) override { return text.mid(48, 6); }
    QString QsoErrorString(Contact& contact) override;
    int ComputePoints(Contact& contact) override;
    QString MultSqlString(ContactFields& contact) override;
    void SetRcvdExch(const QString& text, Contact& contact) override;
    // The Friday before the contest weekend's Saturday, 12:00 UTC, to Saturday 12:00 UTC.
    QDateTime StartOfContest(const QDateTime& date) override { return DxRules::FridayBefore(date, 0.5); }
    void LogInfo(LogItems& items) override;
    void EntryWindowInfo(LogItems& items) override;
    QString CabrilloString(Contact& contact) override;

protected:
    void RegisterContests(ContestPlugInAPI& api) override;
};
