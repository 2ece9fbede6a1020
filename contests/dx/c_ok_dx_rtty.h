#pragma once
// OK DX RTTY: report and CQ zone. Below 14 MHz a contact is worth 3 points on the own continent
// and 6 between continents, from 14 MHz up 1 and 2. Countries count per band, and so do the
// Czech stations, as a second count of their own.

#include "contests/dx/rules_kit.h"

class COKDXRTTY : public DxRulesBase {
public:
    QString MultWindowType() const override { return QStringLiteral("Section"); }
    int Nummults() override { return 2; }
    bool IsCQZoneMultContest() override { return true; }
    int CabrilloFormat() override { return 1; }
    QString SectionADIFName() override { return QStringLiteral("COMMENT"); }
    QString FrameText(Contact&) override { return QStringLiteral("Snt        Rcv       CQ-Zone"); }
    QString ScoreSqlString() override { return QStringLiteral("(TotalPoints * (m1 + m2)) as TotalScore"); }
    QString ScoreSummaryMultNames() override { return QStringLiteral("DXC,OKs"); }
    int IsMultPer(int m) override { return m == 1 || m == 2 ? 1 : 0; }
    QString DefaultContestExchange(ContestInstance&) override;
    QString SentExch(Contact& contact) override;
    QString RcvdExch(Contact& contact) override;
    void SpacePressed(Contact& contact, bool isDupe, QLineEdit* exchangeField, QLineEdit* sectionField,
                      QLineEdit* zoneField, QLineEdit* gridField) override;
    int ComputePoints(Contact& contact) override;
    QString MultSqlString(ContactFields& contact) override;
    QString MultSqlString2(ContactFields& contact) override;
    ScoreValue ComputeScore(int points, int mult1, int mult2, int mult3) override;
    QDateTime StartOfContest(const QDateTime& date) override { return DxRules::WeekendStart(date); }
    void LogInfo(LogItems& items) override;
    void EntryWindowInfo(LogItems& items) override;
    QString QsoErrorString(Contact& contact) override;

protected:
    void RegisterContests(ContestPlugInAPI& api) override;
};
