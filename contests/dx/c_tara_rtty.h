#pragma once
// TARA RTTY Melee: stations of the USA and Canada send their state or province, all others a
// serial number. Every contact is 1 point; states and provinces (for the USA and Canada) and
// countries (for everybody else) count once in the contest.

#include "contests/dx/rules_kit.h"

class CTaraRtty : public DxRulesBase {
public:
    QString MultWindowType() const override { return QStringLiteral("StateProvince"); }
    int Nummults() override { return 1; }
    int IsMultPer(int) override { return 4; }
    int ComputePoints(Contact&) override { return 1; }
    QString SectionADIFName() override { return QStringLiteral("SECTION"); }
    QString ScoreSqlString() override { return QStringLiteral("m1 * TotalPoints as TotalScore"); }
    QString CreateKeysSQLString(Contact&) override { return QStringLiteral(" and key <> 'HI' and key <> 'AK'"); }
    QString DefaultContestExchange(ContestInstance&) override { return QString(); }
    int CabrilloFormat() override { return 1; }
    QString RcvdExch(Contact& contact) override;
    void UpdateContactInfoFromContact(Contact& contact, QLineEdit* exchangeField) override;
    QString FrameText(Contact& contact) override;
    QString SentExch(Contact& contact) override;
    void EntryWindowInfo(LogItems& items) override;
    void LogInfo(LogItems& items) override;
    void Exchange1Changed(Contact& contact, QLineEdit* exchangeField) override;
    QString QsoErrorString(Contact& contact) override;
    QString MultSqlString(ContactFields& contact) override;
    void SetRcvdExch(const QString& text, Contact& contact) override;

protected:
    void RegisterContests(ContestPlugInAPI& api) override;
};
