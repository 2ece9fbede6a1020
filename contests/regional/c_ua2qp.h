#pragma once
// The UA2 QSO Party, centred on the Kaliningrad region (oblast "KA"): stations there send their
// district, everybody else a serial number; from outside the region a contact with a
// Kaliningrad station is worth 5 points, any other 1, and from inside every contact is worth 1.
// The contest has no multipliers.

#include "contests/regional/regional_rules_base.h"

class CUA2QP : public RegionalRulesBase {
public:
    QString MultWindowType() const override { return QStringLiteral("RDACUA2"); }
    bool IsShowMyCountryStations() override { return true; }
    int ComputePoints(Contact& contact) override;
    QString ZoneType() override { return QStringLiteral("CQ"); }
    QString SetSentExch(const QString& text) override;
    void SetRcvdExch(const QString& text, Contact& contact) override;
    QString MultSqlString(ContactFields&) override { return RulesKit::kExit; }
    QString MultSqlString2(ContactFields& contact) override;
    QString MultSqlString3(ContactFields&) override { return RulesKit::kExit; }
    QString SentExch(Contact& contact) override;
    QString RcvdExch(Contact& contact) override;
    QString SectionADIFName() override { return QStringLiteral("RDA"); }
    QString QsoErrorString(Contact& contact) override;
    void LogInfo(LogItems& items) override;
    void EntryWindowInfo(LogItems& items) override;
    QString FrameText(Contact&) override;
    void Exchange1Changed(Contact& contact, QLineEdit* exchangeField) override;
    void SpacePressed(Contact& contact, bool isDupe, QLineEdit* exchangeField, QLineEdit* sectionField,
                      QLineEdit* zoneField, QLineEdit* gridField) override;
    int CabrilloFormat() override { return 99; }
    QString CabrilloString(Contact& contact) override;
    QString DefaultContestExchange(ContestInstance&) override;
    bool IsWorkable(ContactFields&) override { return true; }
    QString SpecialInstructions() override {
        return QStringLiteral("Please correct the header of the Cabrillo file to match contest rules requirements "
                              "(mostly CATEGORY lines and your e-mail). ");
    }
    QDateTime StartOfContest(const QDateTime& date) override { return RulesKit::WeekendStart(date, 13.0 / 24.0); }
    QDateTime EndOfContest(const QDateTime& date) override { return StartOfContest(date).addSecs(4 * 3600); }
    int IsMultPer(int) override { return 3; }
    int MinimumOffTime() override { return 30; }
    ScoreValue ComputeScore(int points, int, int, int) override { return points; }
    QString ScoreSqlString() override { return QStringLiteral(" TotalPoints as TotalScore"); }
    QString ScoreSummaryMultNames() override { return QStringLiteral("KDA,N/A"); }
    int MultiplierBands() override { return 1000; }

    // The Russian oblast of the own call and of the worked call; "" when the call tells none.
    QString MyOblast() const;
    QString OblastFor(ContactFields& contact) const;
    bool IsPortable1(ContactFields& contact) const { return RulesKit::IsPortable1(contact); }
    bool IsMePortable1() const;

private:
    bool IsRussianStation(ContactFields& contact) const;
    bool IsMeUA2() const { return MyOblast() == QLatin1String("KA"); }
    bool IsUA2(ContactFields& contact) const;

protected:
    void RegisterContests(ContestPlugInAPI& api) override;
};
