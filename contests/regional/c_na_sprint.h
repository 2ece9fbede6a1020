#pragma once
// The North American Sprint (CW, phone, RTTY) and the weekly NS sprints on CW: serial, name
// and state, province or country, 1 point a contact. The sprint counts its sections once in
// the contest; the NS sprints count them on every band, and one of them lets a station be
// worked again on a band as long as another contact came in between.

#include "contests/regional/regional_rules_base.h"

class CNASprint : public RegionalRulesBase {
public:
    QString MultWindowType() const override;
    bool IsShowMyCountryStations() override { return true; }
    int ComputePoints(Contact&) override { return 1; }
    QString ZoneType() override { return QStringLiteral("CQ"); }
    QString SetSentExch(const QString& text) override { return text; }
    QString MultSqlString(ContactFields& contact) override;
    QString DupeSqlString(ContactFields& object) override;
    int Nummults() override { return 1; }
    QString SentExch(Contact& contact) override;
    QString RcvdExch(Contact& contact) override;
    QString SectionADIFName() override { return QStringLiteral("STATE"); }
    QString QsoErrorString(Contact& contact) override;
    QString CreateKeysSQLString(Contact&) override;
    void LogInfo(LogItems& items) override;
    void EntryWindowInfo(LogItems& items) override;
    QString FrameText(Contact&) override { return QStringLiteral("Snt Rcv    Name                               Sect"); }
    void SpacePressed(Contact& contact, bool isDupe, QLineEdit* exchangeField, QLineEdit* sectionField,
                      QLineEdit* zoneField, QLineEdit* gridField) override;
    int CabrilloFormat() override { return 3; }
    QString DefaultContestExchange(ContestInstance& log) override;
    bool IsWorkable(ContactFields& contact) override;
    // The Sunday after the weekend's Saturday, 00:00 to 04:00 UTC.
    QDateTime StartOfContest(const QDateTime& date) override { return RulesKit::WeekendStart(date, 1.0); }
    QDateTime EndOfContest(const QDateTime& date) override { return StartOfContest(date).addSecs(4 * 3600); }
    int IsMultPer(int) override { return IsSprintNsLadd() ? 1 : 4; }
    int MinimumOffTime() override { return 15; }
    QString MultSqlString2(ContactFields&) override { return RulesKit::kExit; }
    QString MultSqlString3(ContactFields&) override { return RulesKit::kExit; }
    ScoreValue ComputeScore(int points, int mult1, int mult2, int mult3) override;
    QString ScoreSqlString() override { return QStringLiteral("m1 * TotalPoints as TotalScore"); }
    QString ScoreSummaryMultNames() override { return QStringLiteral("Sec"); }
    int MultiplierBands() override { return 1000; }

    // The NS sprint that allows a station again on a band after another contact.
    bool IsSPRINTLADD() const;
    // One of the two NS sprints.
    bool IsSprintNsLadd() const;

protected:
    void RegisterContests(ContestPlugInAPI& api) override;

private:
    bool IsRTTY() const { return ContestNameHas(QStringLiteral("RTTY")); }
    // The last call IsWorkable judged in an NS sprint, and its answer.
    QString m_workableCall;
    bool m_workableAnswer = false;
};
