/*
 * Answers the questions DxRulesBase asks about a contest. Fixed answers, such as the score formula
 * and the length, stand inline, while those that depend on the contact or on the operator's
 * station are worked out in the source file.
 */
#pragma once
// Oceania DX in CW and phone: report and serial number; only contacts involving Oceania
// count. Points by band, the WPX prefix once per band.

#include "contests/dx/rules_kit.h"

class COceania : public DxRulesBase {
public:
    QString MultWindowType() const override { return QStringLiteral("Section"); }
    int ComputePoints(Contact& contact) override;
    QString MultSqlString(ContactFields& contact) override;
    // One multiplier count goes with the single m1 in ScoreSqlString; the two must agree.
    int Nummults() override { return 1; }
    QString SentExch(Contact& contact) override;
    QString RcvdExch(Contact& contact) override;
    QString SectionADIFName() override { return QStringLiteral("STATE"); }
    QString QsoErrorString(Contact& contact) override;
    void LogInfo(LogItems& items) override;
    void EntryWindowInfo(LogItems& items) override;
    QString FrameText(Contact&) override { return QStringLiteral(" Snt        SntNR        Rcv       RcvNR"); }
    int CabrilloFormat() override { return 1; }
    QString DefaultContestExchange(ContestInstance&) override { return QStringLiteral("001"); }
    // Counted from StartOfContest, so a changed start moves the end with it and the length stays
    // two days.
    QDateTime EndOfContest(const QDateTime& date) override { return StartOfContest(date).addDays(2); }
    int MinimumOffTime() override { return 60; }
    bool UsesWAECountries() override { return true; }
    // With 50 prefixes and 300 points the total is 50 * 300 = 15000.
    QString ScoreSqlString() override { return QStringLiteral("m1 * TotalPoints as TotalScore"); }
    QString ScoreSummaryMultNames() override { return QStringLiteral("Pfx"); }
    bool IsQsoNumbersByBand() override;

protected:
    void RegisterContests(ContestPlugInAPI& api) override;

private:
    bool InvolvesOceania(const ContactFields& station) const;
};
