#pragma once
// ARRL Field Day: the class (transmitters and kind of station, "2A") and the ARRL section. A
// contact is 1 point on phone and 2 on CW and digital, none between two home stations (class
// D); a station counts on each band once for phone, once for CW and once for the digital
// modes together. No multipliers: the power category multiplies the points (high 1, low 2,
// QRP 5).

#include "contests/regional/regional_rules_base.h"

class CFd : public RegionalRulesBase {
public:
    QString MultWindowType() const override { return QStringLiteral("Section"); }
    bool IsShowMyCountryStations() override { return true; }
    int ComputePoints(Contact& contact) override;
    QString ZoneType() override { return QStringLiteral("CQ"); }
    QString SetSentExch(const QString& text) override { return text; }
    QString MultSqlString(ContactFields&) override { return RulesKit::kExit; }
    QString SentExch(Contact& contact) override;
    QString RcvdExch(Contact& contact) override;
    QString SectionADIFName() override { return QStringLiteral("ARRL_SECT"); }
    QString QsoErrorString(Contact& contact) override;
    QString CreateKeysSQLString(Contact&) override { return QStringLiteral(" "); }
    void LogInfo(LogItems& items) override;
    void EntryWindowInfo(LogItems& items) override;
    QString FrameText(Contact&) override { return QStringLiteral("Class     Section"); }
    void SpacePressed(Contact& contact, bool isDupe, QLineEdit* exchangeField, QLineEdit* sectionField,
                      QLineEdit* zoneField, QLineEdit* gridField) override;
    int CabrilloFormat() override { return 1; }
    QString DefaultContestExchange(ContestInstance& log) override;
    bool IsWorkable(ContactFields&) override { return true; }
    // Saturday 18:00 UTC for 27 hours.
    QDateTime StartOfContest(const QDateTime& date) override;
    QDateTime EndOfContest(const QDateTime& date) override;
    int IsMultPer(int) override { return 3; }
    int MinimumOffTime() override { return 30; }
    QString MultSqlString2(ContactFields&) override { return RulesKit::kExit; }
    QString MultSqlString3(ContactFields&) override { return RulesKit::kExit; }
    ScoreValue ComputeScore(int points, int mult1, int mult2, int mult3) override;
    QString ScoreSqlString() override;
    int MultiplierBands() override { return 1000; }
    QString DigitalModeSqlString(ContactFields& contact) override;

private:
    // The score's factor by the power category: HIGH 1, LOW 2, QRP 5, any other 0.
    int PowerFactor();

protected:
    void RegisterContests(ContestPlugInAPI& api) override;
};
