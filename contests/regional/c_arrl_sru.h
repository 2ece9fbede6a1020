#pragma once
// ARRL School Club Roundup: a report, the class (I individual, C club, S school) and the
// state, province or country. A contact is 1 point on phone and 2 on CW and digital; a call
// counts once per mode group (phone, or CW and digital) in the whole contest. The (QTH,
// country) pairs, the clubs and the schools are the multipliers, the clubs counting twice and
// the schools five times.

#include "contests/regional/regional_rules_base.h"

class cArrlSru : public RegionalRulesBase {
public:
    // The layouts below carry the report.
    static constexpr bool IsRST = true;

    QString MultWindowType() const override { return QStringLiteral("50S13P"); }
    bool IsShowMyCountryStations() override { return true; }
    int ComputePoints(Contact& contact) override;
    QString ZoneType() override { return QStringLiteral("CQ"); }
    QString SetSentExch(const QString& text) override { return text; }
    QString MultSqlString(ContactFields& object) override;
    QString DupeSqlString(ContactFields& object) override;
    int Nummults() override { return 3; }
    QString SentExch(Contact& contact) override;
    QString RcvdExch(Contact& contact) override;
    QString SectionADIFName() override { return QStringLiteral("SECTION"); }
    QString QsoErrorString(Contact& contact) override;
    void LogInfo(LogItems& items) override;
    void EntryWindowInfo(LogItems& items) override;
    QString FrameText(Contact&) override;
    void Exchange1Changed(Contact& contact, QLineEdit* exchangeField) override;
    void SpacePressed(Contact& contact, bool isDupe, QLineEdit* exchangeField, QLineEdit* sectionField,
                      QLineEdit* zoneField, QLineEdit* gridField) override;
    int CabrilloFormat() override { return 99; }
    QString DefaultContestExchange(ContestInstance& log) override;
    bool IsWorkable(ContactFields&) override { return true; }
    QString SpecialInstructions() override;
    // Monday 12:59 UTC to Friday 22:59 UTC.
    QDateTime StartOfContest(const QDateTime& date) override;
    QDateTime EndOfContest(const QDateTime& date) override;
    int IsMultPer(int) override { return 4; }
    int MinimumOffTime() override { return 30; }
    QString MultSqlString2(ContactFields& object) override;
    QString MultSqlString3(ContactFields& object) override;
    ScoreValue ComputeScore(int points, int mult1, int mult2, int mult3) override;
    QString ScoreSqlString() override { return QStringLiteral("(m1 + 2 * m2 + 5 * m3) * TotalPoints as TotalScore"); }
    QString ScoreSummaryMultNames() override { return QStringLiteral("Sec, Clb, Sch"); }
    QString CabrilloString(Contact& contact) override;
    QString GenericPrintStringHeader() override;
    int MultiplierBands() override { return 1000; }

protected:
    void RegisterContests(ContestPlugInAPI& api) override;

private:
    // The call once for the class (C or S) when the object may count a multiplier.
    QString ClassCondition(ContactFields& object, const QString& schoolClass);
};
