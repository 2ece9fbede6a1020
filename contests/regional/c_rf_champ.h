#pragma once
// The championships of the Russian Federation on CW and on phone: Russian stations only, the
// exchange is the zone of Russia (1-7) and a serial number; a contact scores by the pair of
// zones (11-25) plus 50 for a new oblast and 50 for a new zone on the band. The contest runs
// in sessions, the first from 17:00 for four hours.

#include "contests/regional/regional_rules_base.h"

class CRFChamp : public RegionalRulesBase {
public:
    QString MultWindowType() const override { return QStringLiteral("Oblast"); }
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
    QString SectionADIFName() override { return QStringLiteral("OBLAST"); }
    QString QsoErrorString(Contact& contact) override;
    void LogInfo(LogItems& items) override;
    void EntryWindowInfo(LogItems& items) override;
    QString FrameText(Contact&) override { return QStringLiteral("SntNR       RcvdNR"); }
    void Exchange1Changed(Contact& contact, QLineEdit* exchangeField) override;
    void SpacePressed(Contact& contact, bool isDupe, QLineEdit* exchangeField, QLineEdit* sectionField,
                      QLineEdit* zoneField, QLineEdit* gridField) override;
    int CabrilloFormat() override { return 99; }
    QString CabrilloString(Contact& contact) override;
    // The own zone; a placeholder when the own call does not tell it.
    QString DefaultContestExchange(ContestInstance&) override;
    bool IsWorkable(ContactFields& contact) override;
    QDateTime StartOfContest(const QDateTime& date) override { return RulesKit::WeekendStart(date); }
    QDateTime EndOfContest(const QDateTime& date) override { return StartOfContest(date).addDays(2); }
    // The zone counts on every band, the oblast once.
    int IsMultPer(int multNr) override { return multNr == 2 ? 1 : 4; }
    int MinimumOffTime() override { return 30; }
    bool UsesWAECountries() override { return true; }
    ScoreValue ComputeScore(int points, int, int, int) override { return points; }
    QString ScoreSqlString() override { return QStringLiteral("TotalPoints as TotalScore"); }
    QString ScoreSummaryMultNames() override { return QStringLiteral("Obl,Zn"); }
    int MultiplierBands() override { return 1000; }

    // The own station's oblast; "" when the own call does not tell it.
    QString MyOblast() const;
    // The worked station's oblast. Empties the contact's Sect and writes the oblast there for a
    // call without "/"; a portable call's oblast is returned with Sect left empty.
    QString OblastFor(ContactFields& contact) const;
    // The zone a call signs from: its oblast's, or for a call signing another call area
    // ("/1") that area's; an area of several zones takes the zone of the sent exchange (its
    // first digit) when the area holds it. 0 when nothing tells the zone.
    static int ZoneOfCall(const QString& call, bool portable, const QString& sentExchange);
    // The own zone: by the own call, else by the log's sent exchange.
    int MyZone();
    // The zone of Russia (1-7) of an oblast code; 0 for any other text.
    static int RFZoneForObl(const QString& oblast);
    // The points of a contact between the two zones; 0 when either is outside 1-7.
    static int ZonePairPoints(int ownZone, int workedZone);
    bool IsPortable1(ContactFields& contact) const;
    bool IsMePortable1() const;

private:
    QString MyCallSign() const;

protected:
    void RegisterContests(ContestPlugInAPI& api) override;
};
