#pragma once
// The contest of the naval radio clubs: a member sends its club's designator and membership
// number ("MF123"), any other station a serial number. A member is 10 points and counts once
// as a multiplier; any other contact is 1 point. The own log is a member's when its sent
// exchange begins with a designator.

#include "contests/regional/regional_rules_base.h"

class CNaval : public RegionalRulesBase {
public:
    QString MultWindowType() const override { return QStringLiteral("ClubMember"); }
    bool IsShowMyCountryStations() override { return true; }
    int ComputePoints(Contact& contact) override;
    QString ZoneType() override { return QStringLiteral("CQ"); }
    QString SetSentExch(const QString& text) override;
    void SetRcvdExch(const QString& text, Contact& contact) override;
    QString MultSqlString(ContactFields& object) override;
    int Nummults() override { return 1; }
    QString SentExch(Contact& contact) override;
    QString RcvdExch(Contact& contact) override;
    QString SectionADIFName() override { return QStringLiteral("NavClubMbr"); }
    QString QsoErrorString(Contact& contact) override;
    void LogInfo(LogItems& items) override;
    void EntryWindowInfo(LogItems& items) override;
    QString FrameText(Contact&) override;
    void Exchange1Changed(Contact& contact, QLineEdit* exchangeField) override;
    void SpacePressed(Contact& contact, bool isDupe, QLineEdit* exchangeField, QLineEdit* sectionField,
                      QLineEdit* zoneField, QLineEdit* gridField) override;
    int CabrilloFormat() override { return 1; }
    QString DefaultContestExchange(ContestInstance& log) override;
    bool IsWorkable(ContactFields&) override { return true; }
    // The contest weekend's Saturday, 12:00 UTC, for 24 hours.
    QDateTime StartOfContest(const QDateTime& date) override { return RulesKit::WeekendStart(date, 0.5); }
    QDateTime EndOfContest(const QDateTime& date) override { return StartOfContest(date).addSecs(24 * 3600); }
    int IsMultPer(int) override { return 4; }
    int MinimumOffTime() override { return 30; }
    QString MultSqlString2(ContactFields&) override { return RulesKit::kExit; }
    QString MultSqlString3(ContactFields&) override { return RulesKit::kExit; }
    ScoreValue ComputeScore(int points, int mult1, int mult2, int mult3) override;
    QString ScoreSqlString() override { return QStringLiteral("(m1) * TotalPoints as TotalScore"); }
    QString ScoreSummaryMultNames() override { return QStringLiteral("Mem"); }
    int MultiplierBands() override { return 1000; }

    // The text begins with one of the clubs' designators.
    static bool IsClubDesignator(const QString& text);

protected:
    void RegisterContests(ContestPlugInAPI& api) override;

private:
    // The own log is a member's.
    bool IsMemberEntry() const;
};
