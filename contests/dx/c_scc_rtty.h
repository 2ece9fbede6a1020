#pragma once
// SCC RTTY: report and a year from the Years list; the year is the only multiplier, per band.
// 1 point in the own country (2 between call areas of the large countries), 2 on the own
// continent, 3 between continents.

#include "contests/dx/rules_kit.h"

class CSccRTTY : public DxRulesBase {
public:
    QString MultWindowType() const override { return QStringLiteral("Years"); }
    int Nummults() override { return 1; }
    bool UsesWAECountries() override { return true; }
    int MinimumOffTime() override { return 60; }
    int CabrilloFormat() override { return 1; }
    QString SectionADIFName() override { return QStringLiteral("COMMENT"); }
    QString DefaultContestExchange(ContestInstance&) override { return QString(); }
    QString FrameText(Contact&) override { return QStringLiteral("Snt    Rcv       Year"); }
    QString ScoreSqlString() override { return QStringLiteral("m1 * TotalPoints as TotalScore"); }
    ScoreValue ComputeScore(int points, int mult1, int, int) override { return double(points) * mult1; }
    QString ScoreSummaryMultNames() override { return QStringLiteral("Yea"); }
    QString SentExch(Contact& contact) override;
    QString RcvdExch(Contact& contact) override;
    void Exchange1Changed(Contact& contact, QLineEdit* exchangeField) override;
    void SpacePressed(Contact& contact, bool isDupe, QLineEdit* exchangeField, QLineEdit* sectionField,
                      QLineEdit* zoneField, QLineEdit* gridField) override;
    int ComputePoints(Contact& contact) override;
    QString MultSqlString(ContactFields& contact) override;
    QString QsoErrorString(Contact& contact) override;
    // Saturday 12:00 UTC to Sunday 12:00 UTC.
    QDateTime StartOfContest(const QDateTime& date) override { return DxRules::WeekendStart(date, 0.5); }
    void LogInfo(LogItems& items) override;
    void EntryWindowInfo(LogItems& items) override;

protected:
    void RegisterContests(ContestPlugInAPI& api) override;
};
