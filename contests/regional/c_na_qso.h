#pragma once
// The North American QSO Party, CW, phone and RTTY: name and state, province or North
// American country. Stations outside North America may work only North American ones. The
// states and provinces (Hawaii too) count per band as the first multiplier, the other North
// American countries per band as the second; every contact is 1 point.

#include "contests/regional/regional_rules_base.h"

class CNaQso : public RegionalRulesBase {
public:
    QString MultWindowType() const override { return QStringLiteral("50S13P"); }
    bool IsShowMyCountryStations() override { return true; }
    int ComputePoints(Contact& contact) override;
    QString ZoneType() override { return QStringLiteral("CQ"); }
    QString SetSentExch(const QString& text) override;
    void SetRcvdExch(const QString& text, Contact& contact) override;
    QString MultSqlString(ContactFields& contact) override;
    int Nummults() override { return 2; }
    QString SentExch(Contact& contact) override;
    QString RcvdExch(Contact& contact) override;
    QString SectionADIFName() override { return QStringLiteral("STATE"); }
    QString QsoErrorString(Contact& contact) override;
    void LogInfo(LogItems& items) override;
    void EntryWindowInfo(LogItems& items) override;
    QString FrameText(Contact&) override { return QStringLiteral("Name                 State"); }
    void SpacePressed(Contact& contact, bool isDupe, QLineEdit* exchangeField, QLineEdit* sectionField,
                      QLineEdit* zoneField, QLineEdit* gridField) override;
    int CabrilloFormat() override { return 99; }
    QString DefaultContestExchange(ContestInstance& log) override;
    bool IsWorkable(ContactFields& contact) override;
    // Saturday 18:00 UTC to Sunday 06:00 UTC.
    QDateTime StartOfContest(const QDateTime& date) override { return RulesKit::WeekendStart(date, 0.75); }
    QDateTime EndOfContest(const QDateTime& date) override { return StartOfContest(date).addSecs(12 * 3600); }
    int IsMultPer(int) override { return 1; }
    int MinimumOffTime() override { return 30; }
    QString MultSqlString2(ContactFields& contact) override;
    QString MultSqlString3(ContactFields&) override { return RulesKit::kExit; }
    ScoreValue ComputeScore(int points, int mult1, int mult2, int mult3) override;
    // The query's score counts the other North American countries too, as ComputeScore does.
    QString ScoreSqlString() override { return QStringLiteral("(m1 + m2) * TotalPoints as TotalScore"); }
    QString ScoreSummaryMultNames() override { return QStringLiteral("Sec, Mt2"); }
    QString CabrilloString(Contact& contact) override;
    int MultiplierBands() override { return 1000; }

protected:
    void RegisterContests(ContestPlugInAPI& api) override;
};
