#pragma once
// The RCC Cup: members of the Russian Contest Club send their member number, everybody else
// the ITU zone. Zones and member numbers are the multipliers on every band; a contact scores
// 1 in the own zone or with a member, 3 with another zone of the own continent, 5 with another
// continent.

#include "contests/regional/regional_rules_base.h"

class CRCC : public RegionalRulesBase {
public:
    QString MultWindowType() const override { return QStringLiteral("RCC"); }
    bool IsShowMyCountryStations() override { return true; }
    int ComputePoints(Contact& contact) override;
    QString ZoneType() override { return QStringLiteral("IARU"); }
    QString SetSentExch(const QString& text) override { return text; }
    void SetRcvdExch(const QString& text, Contact& contact) override;
    QString MultSqlString(ContactFields& contact) override;
    QString MultSqlString2(ContactFields& contact) override;
    QString MultSqlString3(ContactFields&) override { return RulesKit::kExit; }
    int Nummults() override { return 2; }
    QString SentExch(Contact& contact) override;
    QString RcvdExch(Contact& contact) override;
    QString SectionADIFName() override { return QStringLiteral("ITUZ"); }
    QString QsoErrorString(Contact& contact) override;
    void LogInfo(LogItems& items) override;
    void EntryWindowInfo(LogItems& items) override;
    QString FrameText(Contact&) override { return QStringLiteral("Snt    Rcv    ITU-Zone/RCC#"); }
    void SpacePressed(Contact& contact, bool isDupe, QLineEdit* exchangeField, QLineEdit* sectionField,
                      QLineEdit* zoneField, QLineEdit* gridField) override;
    void UpdateContactInfoFromContact(Contact& contact, QLineEdit* exchangeField) override;
    int CabrilloFormat() override { return 99; }
    QString CabrilloString(Contact& contact) override;
    QString DefaultContestExchange(ContestInstance& log) override;
    bool IsWorkable(ContactFields&) override { return true; }
    // The Sunday of the contest weekend, 02:00 to 08:00 UTC.
    QDateTime StartOfContest(const QDateTime& date) override { return RulesKit::WeekendStart(date, 1.0).addSecs(2 * 3600); }
    QDateTime EndOfContest(const QDateTime& date) override { return RulesKit::WeekendStart(date, 1.0).addSecs(8 * 3600); }
    int IsMultPer(int) override { return 1; }
    int MinimumOffTime() override { return 30; }
    ScoreValue ComputeScore(int points, int mult1, int mult2, int mult3) override {
        return ScoreValue(points) * (ScoreValue(mult1) + ScoreValue(mult2) + ScoreValue(mult3));
    }
    QString ScoreSqlString() override { return QStringLiteral("(m1 + m2) * TotalPoints as TotalScore"); }
    QString ScoreSummaryMultNames() override { return QStringLiteral("Sec,RCC"); }
    int MultiplierBands() override { return 1000; }

    // The ITU zone of the station's call (a USA call by its call district).
    int ConvertZone(ContactFields& contact) const { return RulesKit::ConvertZone(contact); }

protected:
    void RegisterContests(ContestPlugInAPI& api) override;
};
