#pragma once
// The Dutch regional VHF contest (WANLC): a report, a serial number and the six-character
// locator. A contact with a Dutch station scores 1, any other (and a Dutch maritime or
// aeronautical mobile) 3; the locators of Dutch stations and the countries are the
// multipliers, per band. Serial numbers run per band unless the log is assisted.

#include <QDateTime>
#include <QString>

#include "contests/regional/regional_rules_base.h"

class CREGIOVHF : public RegionalRulesBase {
public:
    bool IsShowMyCountryStations() override { return true; }
    int ComputePoints(Contact& contact) override;
    QString ZoneType() override { return QStringLiteral("CQ"); }
    QString SetSentExch(const QString& text) override { return text; }
    QString MultSqlString(ContactFields& contact) override;
    QString MultSqlString2(ContactFields& contact) override;
    QString MultSqlString3(ContactFields&) override { return RulesKit::kExit; }
    int Nummults() override { return 2; }
    QString SentExch(Contact& contact) override;
    QString RcvdExch(Contact& contact) override;
    QString SectionADIFName() override { return QStringLiteral("GRID"); }
    QString QsoErrorString(Contact& contact) override;
    void LogInfo(LogItems& items) override;
    void EntryWindowInfo(LogItems& items) override;
    QString FrameText(Contact&) override {
        return QStringLiteral("Snt        Nr         Rcv      Nr       Locator");
    }
    void SpacePressed(Contact& contact, bool isDupe, QLineEdit* exchangeField, QLineEdit* sectionField,
                      QLineEdit* zoneField, QLineEdit* gridField) override;
    int CabrilloFormat() override { return 99; }
    QString DefaultContestExchange(ContestInstance&) override { return QStringLiteral("001"); }
    bool IsWorkable(ContactFields&) override { return true; }
    QString SpecialInstructions() override;
    // Tuesday evening, three hours from 00:00 of the Tuesday on or before the log's date.
    QDateTime StartOfContest(const QDateTime& date) override;
    QDateTime EndOfContest(const QDateTime& date) override;
    int IsMultPer(int) override { return 1; }
    int MinimumOffTime() override { return 60; }
    ScoreValue ComputeScore(int points, int mult1, int mult2, int mult3) override;
    QString ScoreSqlString() override { return QStringLiteral("(m1+m2)* TotalPoints as TotalScore"); }
    QString ScoreSummaryMultNames() override { return QStringLiteral("Grd,DXC"); }
    QString CabrilloString(Contact& contact) override;
    QString GenericPrintString(Contact& contact) override;
    bool IsQsoNumbersByBand() override;
    // Serial numbers run per band unless the operator chooses an assisted entry for numbers
    // over all bands: a new log starts as a single operator.
    std::vector<EntryCategory> EntryCategories(ContestInstance&) override {
        return {{QStringLiteral("OperatorCategory"), QStringLiteral("SINGLE-OP")}};
    }
    QString GenericPrintStringHeader() override {
        return QStringLiteral("Date     UTC   Band Call            -----Sent----  ---Received---   Multipliers  Pts");
    }
    // The bands from 6 m up.
    int MultiplierBands() override { return 1003; }

protected:
    void RegisterContests(ContestPlugInAPI& api) override;
};
