#pragma once
// The DDFM 50 MHz contest: a report, a serial number, the four-character locator and, from a
// French station, its department. Every contact scores 1; locators and departments are the
// multipliers, once in the whole contest.

#include <QDateTime>
#include <QString>

#include "contests/regional/regional_rules_base.h"

class CDDFM50 : public RegionalRulesBase {
public:
    QString MultWindowType() const override { return QStringLiteral("REF"); }
    bool IsShowMyCountryStations() override { return true; }
    int ComputePoints(Contact&) override { return 1; }
    QString ZoneType() override { return QStringLiteral("CQ"); }
    QString MultSqlString(ContactFields& contact) override;
    QString MultSqlString2(ContactFields& contact) override;
    QString MultSqlString3(ContactFields&) override { return RulesKit::kExit; }
    int Nummults() override { return 2; }
    QString SentExch(Contact& contact) override;
    QString RcvdExch(Contact& contact) override;
    QString SectionADIFName() override { return QStringLiteral("COMMENT"); }
    QString QsoErrorString(Contact& contact) override;
    void LogInfo(LogItems& items) override;
    void EntryWindowInfo(LogItems& items) override;
    QString FrameText(Contact&) override {
        return QStringLiteral("Snt   SentNr   Rcv     Nr       Grid(4)        Dpt");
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
    ScoreValue ComputeScore(int points, int mult1, int mult2, int mult3) override;
    QString ScoreSqlString() override { return QStringLiteral("(m1 + m2) * TotalPoints as TotalScore"); }
    QString ScoreSummaryMultNames() override { return QStringLiteral("Dpt,Grd"); }
    QString CabrilloString(Contact& contact) override;
    // The 6 m band only.
    int MultiplierBands() override;

    // The worked station is French: its country is one of the REF stations' entities, or it
    // is an F call in Antarctica (CE9).
    bool IsREF(const ContactFields& contact) const;
    // The same for the own station.
    bool IsMeREF() const;

protected:
    void RegisterContests(ContestPlugInAPI& api) override;
};
