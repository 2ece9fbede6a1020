#pragma once
// The Norwegian NRRL contests on 80 m and 40 m, for and between stations in Norway, Jan Mayen
// and Svalbard only. VINTER: report, serial number and four-character locator, the locator
// the multiplier. FYLKE: report and county, the county sent on from the last contact, the
// county of the call's one-letter suffix the multiplier. Both run in two-hour sessions from
// 07:00, and a multiplier counts again in each session.

#include "contests/regional/regional_rules_base.h"

class CNRRL : public RegionalRulesBase {
public:
    bool IsShowMyCountryStations() override { return true; }
    int ComputePoints(Contact&) override { return 2; }
    QString ZoneType() override { return QStringLiteral("CQ"); }
    QString MultSqlString(ContactFields& contact) override;
    QString MultSqlString2(ContactFields&) override { return RulesKit::kExit; }
    QString MultSqlString3(ContactFields&) override { return RulesKit::kExit; }
    int Nummults() override { return 1; }
    QString MultWindowType() const override;
    QString SentExch(Contact& contact) override;
    QString RcvdExch(Contact& contact) override;
    QString SectionADIFName() override { return QStringLiteral("GRID"); }
    QString QsoErrorString(Contact& contact) override;
    void LogInfo(LogItems& items) override;
    void EntryWindowInfo(LogItems& items) override;
    QString FrameText(Contact&) override;
    // FYLKE: the county to send on is the one received last; VINTER: the locator pre-fill.
    void SpacePressed(Contact& contact, bool isDupe, QLineEdit* exchangeField, QLineEdit* sectionField,
                      QLineEdit* zoneField, QLineEdit* gridField) override;
    int CabrilloFormat() override { return 99; }
    QString CabrilloString(Contact& contact) override;
    QString GenericPrintString(Contact& contact) override;
    QString GenericPrintStringHeader() override;
    QString DefaultContestExchange(ContestInstance&) override;
    bool IsWorkable(ContactFields& contact) override;
    // The Friday before the weekend's Saturday, 13:00 UTC, to Sunday 06:00.
    QDateTime StartOfContest(const QDateTime& date) override { return RulesKit::FridayBefore(date, 13.0 / 24); }
    QDateTime EndOfContest(const QDateTime& date) override { return StartOfContest(date).addSecs(41 * 3600); }
    int IsMultPer(int) override { return 3; }
    ScoreValue ComputeScore(int points, int mult1, int, int) override { return ScoreValue(points) * ScoreValue(mult1); }
    QString ScoreSqlString() override { return QStringLiteral("m1 * TotalPoints as TotalScore"); }
    QString ScoreSummaryMultNames() override;
    int MultiplierBands() override;

    bool IsNRRLFYLKE() const;
    bool IsNRRLVINTER() const;
    // The county of the call's one-letter suffix after a slash (/A is OSL); SVA for Svalbard
    // and JAN for Jan Mayen whatever the call; "" for any other call.
    QString FylkeFromCall(ContactFields& contact) const;
    QString BigGrid(const QString& countryPrefix) const;
    bool CheckCountryBigGrid(const QString& field, const QString& countryPrefix) const;

protected:
    void RegisterContests(ContestPlugInAPI& api) override;
};
