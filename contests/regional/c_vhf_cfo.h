#pragma once
// The VHF CFO contest and the VHF Vesk Cup: report, serial numbered on each band and the
// six-character locator, from 6 m up. A contact scores its distance in km; the big square
// (the locator's first four characters) is a multiplier once per band. No Cabrillo file: the
// logs go in the printed form.

#include "contests/regional/regional_rules_base.h"

class CVHFCFO : public RegionalRulesBase {
public:
    bool IsShowMyCountryStations() override { return true; }
    int ComputePoints(Contact& contact) override;
    QString ZoneType() override { return QStringLiteral("CQ"); }
    QString MultSqlString(ContactFields& object) override;
    int Nummults() override { return 1; }
    QString SentExch(Contact& contact) override;
    QString RcvdExch(Contact& contact) override;
    QString SectionADIFName() override { return QStringLiteral("GRID"); }
    QString QsoErrorString(Contact& contact) override;
    void LogInfo(LogItems& items) override;
    void EntryWindowInfo(LogItems& items) override;
    QString FrameText(Contact&) override { return QStringLiteral("Snt    SntNR    Rcv   RcvNR     Grid"); }
    // The field of the worked country in an empty grid box, or in front of a square typed alone.
    void SpacePressed(Contact& contact, bool isDupe, QLineEdit* exchangeField, QLineEdit* sectionField,
                      QLineEdit* zoneField, QLineEdit* gridField) override;
    QString DefaultContestExchange(ContestInstance&) override { return QStringLiteral("001"); }
    bool IsWorkable(ContactFields&) override { return true; }
    // The Friday before the weekend's Saturday, 22:00 UTC, to Sunday 16:00.
    QDateTime StartOfContest(const QDateTime& date) override { return RulesKit::FridayBefore(date, 22.0 / 24); }
    QDateTime EndOfContest(const QDateTime& date) override { return StartOfContest(date).addSecs(42 * 3600); }
    int IsMultPer(int) override { return 1; }
    QString MultSqlString2(ContactFields&) override { return RulesKit::kExit; }
    QString MultSqlString3(ContactFields&) override { return RulesKit::kExit; }
    ScoreValue ComputeScore(int points, int mult1, int, int) override { return ScoreValue(points) * ScoreValue(mult1); }
    QString ScoreSqlString() override { return QStringLiteral("m1 * TotalPoints as TotalScore"); }
    QString ScoreSummaryMultNames() override { return QStringLiteral("Grd"); }
    QString GenericPrintString(Contact& contact) override;
    bool IsQsoNumbersByBand() override { return true; }
    QString GenericPrintStringHeader() override;
    int MultiplierBands() override { return 1003; }

    bool IsVHFCFO() const;
    bool IsVHFVESKCUP() const;

protected:
    void RegisterContests(ContestPlugInAPI& api) override;
};
