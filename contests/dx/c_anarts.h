#pragma once
// ANARTS WW RTTY and DRCG WW RTTY: report and CQ zone, and in ANARTS the time. The points come
// from a table of zone pairs (DRCG: three times on 80 m, twice on 40 m up to 7400 kHz).
// Countries other than the USA, Canada, Japan and Australia, and the call areas of those four
// but the own one, count per band; in ANARTS the continents, counted once, multiply the score.
// The class also lists the DRCG Long Distance contest, which no class here scores.

#include "contests/dx/rules_kit.h"

class CAnarts : public DxRulesBase {
public:
    QString MultWindowType() const override { return QStringLiteral("BARTG"); }
    int Nummults() override { return IsDRCGWWRTTY() ? 2 : 3; }
    int IsMultPer(int m) override;
    int CabrilloFormat() override { return 99; }
    QString SectionADIFName() override { return QStringLiteral("COMMENT"); }
    QString DefaultContestExchange(ContestInstance& log) override;
    QString SentExch(Contact& contact) override;
    QString RcvdExch(Contact& contact) override;
    QString ScoreSqlString() override;
    QString ScoreSummaryMultNames() override;
    QString FrameText(Contact& contact) override;
    QDateTime EndOfContest(const QDateTime& date) override { return StartOfContest(date).addDays(2); }
    int ComputePoints(Contact& contact) override;
    QString MultSqlString(ContactFields& contact) override;
    QString MultSqlString2(ContactFields& contact) override;
    QString MultSqlString3(ContactFields& contact) override;
    ScoreValue ComputeScore(int points, int mult1, int mult2, int mult3) override;
    QString QsoErrorString(Contact& contact) override;
    QString SetSentTimeForContact(Contact& contact) override;
    void CallsignChanged(Contact& contact) override;
    void SpacePressed(Contact& contact, bool isDupe, QLineEdit* exchangeField, QLineEdit* sectionField,
                      QLineEdit* zoneField, QLineEdit* gridField) override;
    void LogInfo(LogItems& items) override;
    void EntryWindowInfo(LogItems& items) override;
    QString CabrilloString(Contact& contact) override;

    // The DRCG variant: the current contest is DRCGWWRTTY; any other name is ANARTS.
    bool IsDRCGWWRTTY() const { return ContestName() == QLatin1String("DRCGWWRTTY"); }

protected:
    void RegisterContests(ContestPlugInAPI& api) override;
    bool TimeInExchange() const override { return true; }
};
