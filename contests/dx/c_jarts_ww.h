#pragma once
// JARTS WW RTTY: a report and the operator's age. 2 points on the own continent, 3 between
// continents; the countries other than the USA, Canada, Japan and Australia, and the call
// areas of those four, each per band.

#include "contests/dx/rules_kit.h"

class CJARTSWW : public DxRulesBase {
public:
    QString MultWindowType() const override { return QStringLiteral("BARTG"); }
    int Nummults() override { return 2; }
    int CabrilloFormat() override { return 99; }
    QString SectionADIFName() override { return QStringLiteral("COMMENT"); }
    // The operator's age is the exchange, which only the operator knows.
    QString DefaultContestExchange(ContestInstance&) override { return QStringLiteral("age"); }
    QString FrameText(Contact&) override { return QStringLiteral("Snt     Rcv   RcvAge"); }
    QString ScoreSqlString() override { return QStringLiteral("(m1+m2) * TotalPoints as TotalScore"); }
    QString ScoreSummaryMultNames() override { return QStringLiteral("DXC,Are"); }
    QString SentExch(Contact& contact) override;
    QString RcvdExch(Contact& contact) override;
    void SpacePressed(Contact& contact, bool isDupe, QLineEdit* exchangeField, QLineEdit* sectionField,
                      QLineEdit* zoneField, QLineEdit* gridField) override;
    int ComputePoints(Contact& contact) override;
    QString MultSqlString(ContactFields& contact) override;
    QString MultSqlString2(ContactFields& contact) override;
    QString QsoErrorString(Contact& contact) override;
    // Saturday 00:00 UTC for two days.
    QDateTime StartOfContest(const QDateTime& date) override { return DxRules::WeekendStart(date); }
    QDateTime EndOfContest(const QDateTime& date) override { return StartOfContest(date).addDays(2); }
    void LogInfo(LogItems& items) override;
    void EntryWindowInfo(LogItems& items) override;
    QString CabrilloString(Contact& contact) override;

protected:
    void RegisterContests(ContestPlugInAPI& api) override;
};
