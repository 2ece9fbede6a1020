#pragma once
// The Russian Cup in RTTY: Russian stations only (with the Antarctic bases and the islands
// that count apart), the exchange is the zone of Russia and a serial number as one number; a
// contact scores by the pair of zones (11-25), and every oblast (once) and every zone (on
// each band) adds 50 to the score.

#include "contests/regional/regional_rules_base.h"

class CRUCupRTTY : public RegionalRulesBase {
public:
    QString MultWindowType() const override { return QStringLiteral("OBLAST"); }
    bool IsShowMyCountryStations() override { return true; }
    int ComputePoints(Contact& contact) override;
    QString ZoneType() override { return QStringLiteral("CQ"); }
    QString SetSentExch(const QString& text) override;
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
    QString FrameText(Contact&) override { return QStringLiteral(" Snt      Rcv        SentNr      Exch "); }
    void SpacePressed(Contact& contact, bool isDupe, QLineEdit* exchangeField, QLineEdit* sectionField,
                      QLineEdit* zoneField, QLineEdit* gridField) override;
    int CabrilloFormat() override { return 1; }
    QString DefaultContestExchange(ContestInstance&) override { return QStringLiteral("001"); }
    bool IsWorkable(ContactFields& contact) override { return IsRussianStation(contact); }
    QDateTime StartOfContest(const QDateTime& date) override { return RulesKit::WeekendStart(date, 0.5); }
    QDateTime EndOfContest(const QDateTime& date) override { return StartOfContest(date).addDays(1); }
    // The oblast counts once, the zone on every band.
    int IsMultPer(int multNr) override { return multNr == 1 ? 4 : 1; }
    int MinimumOffTime() override { return 30; }
    bool IsQsoNumbersByBand() override;
    // 50 points for every multiplier of either kind.
    ScoreValue ComputeScore(int points, int mult1, int mult2, int) override {
        return ScoreValue(points) + 50 * (ScoreValue(mult1) + ScoreValue(mult2));
    }
    QString ScoreSqlString() override { return QStringLiteral("TotalPoints + 50 * (m1 + m2) as TotalScore"); }
    QString ScoreSummaryMultNames() override { return QStringLiteral("Obl,DXC"); }
    int MultiplierBands() override { return 1000; }

    // The zone of Russia (1-7) of a call by its first digit and the character after it; 0 when
    // the call tells none.
    static int GetZoneFromCall(const QString& call);
    // The worked station's oblast; the contact is not changed.
    QString OblastFor(ContactFields& contact) const;
    bool IsRussianStation(ContactFields& contact) const;
    bool IsPortable1(ContactFields& contact) const;

protected:
    void RegisterContests(ContestPlugInAPI& api) override;

private:
    // The own zone as a number is written: a blank for its sign, then the digits.
    QString MyZoneText() const;
};
