#pragma once
// The championship of Asiatic Russia: stations of Asiatic Russia only, the exchange is a
// coarse position (latitude and longitude in tens of degrees) and a serial number; a contact
// scores the distance between the two positions plus 10 on CW and 5 on phone. No
// multipliers. The contest runs in sessions, the first from 13:00 for three hours.

#include "contests/regional/regional_rules_base.h"

class CAsRuChamp : public RegionalRulesBase {
public:
    bool IsShowMyCountryStations() override { return true; }
    int ComputePoints(Contact& contact) override;
    QString ZoneType() override { return QStringLiteral("CQ"); }
    QString SetSentExch(const QString& text) override { return text; }
    QString MultSqlString(ContactFields&) override { return RulesKit::kExit; }
    QString MultSqlString2(ContactFields&) override { return RulesKit::kExit; }
    QString MultSqlString3(ContactFields&) override { return RulesKit::kExit; }
    QString SentExch(Contact& contact) override;
    QString RcvdExch(Contact& contact) override;
    QString SectionADIFName() override { return QStringLiteral("OBLAST"); }
    QString QsoErrorString(Contact& contact) override;
    void LogInfo(LogItems& items) override;
    void EntryWindowInfo(LogItems& items) override;
    QString FrameText(Contact&) override { return QStringLiteral("SntNR   Coord.    RcvdNR"); }
    void SpacePressed(Contact& contact, bool isDupe, QLineEdit* exchangeField, QLineEdit* sectionField,
                      QLineEdit* zoneField, QLineEdit* gridField) override;
    int CabrilloFormat() override { return 99; }
    QString CabrilloString(Contact& contact) override;
    QString DefaultContestExchange(ContestInstance& log) override;
    bool IsWorkable(ContactFields& contact) override;
    QDateTime StartOfContest(const QDateTime& date) override { return RulesKit::WeekendStart(date); }
    QDateTime EndOfContest(const QDateTime& date) override { return StartOfContest(date).addDays(2); }
    int MinimumOffTime() override { return 30; }
    bool UsesWAECountries() override { return true; }
    ScoreValue ComputeScore(int points, int, int, int) override { return points; }
    QString ScoreSqlString() override { return QStringLiteral("TotalPoints as TotalScore"); }
    int MultiplierBands() override { return 1000; }

    // The own position in tens of degrees (latitude, then the longitude east or west), each
    // rounded to the nearest whole number with halves to the even one.
    static int TensOfDegrees(double degrees);

protected:
    void RegisterContests(ContestPlugInAPI& api) override;
};
