#pragma once
// ARRL RTTY Roundup: 30 hours of digital modes, counted as one mode. Stations of the USA and
// Canada send their state or province, all others a serial number; every contact is 1 point,
// and states, provinces and the other countries count once in the contest.

#include "contests/dx/rules_kit.h"

class CArrlRtty : public DxRulesBase {
public:
    QString MultWindowType() const override { return QStringLiteral("48SDC14P"); }
    int Nummults() override { return 2; }
    int IsMultPer(int) override { return 4; }
    QString DigitalModeSqlString(ContactFields& contact) override;
    int CabrilloFormat() override { return 1; }
    QString CreateKeysSQLString(Contact&) override { return QStringLiteral(" and key <> 'HI' and key <> 'AK'"); }
    QString SectionADIFName() override { return QStringLiteral("STATE"); }
    QString ScoreSqlString() override { return QStringLiteral("(m1 + m2) * TotalPoints as TotalScore"); }
    QString ScoreSummaryMultNames() override { return QStringLiteral("Sec,DXC"); }
    QString FrameText(Contact& contact) override;
    QString DefaultContestExchange(ContestInstance& log) override;
    QDateTime StartOfContest(const QDateTime& date) override { return RulesKit::WeekendStart(date, 0.75); }
    // 30 hours: Saturday 18:00 to Monday 00:00 UTC.
    QDateTime EndOfContest(const QDateTime& date) override { return StartOfContest(date).addSecs(30 * 3600); }
    int ComputePoints(Contact&) override { return 1; }
    QString SentExch(Contact& contact) override;
    QString RcvdExch(Contact& contact) override;
    void SetRcvdExch(const QString& text, Contact& contact) override;
    void UpdateContactInfoFromContact(Contact& contact, QLineEdit* exchangeField) override;
    void Exchange1Changed(Contact& contact, QLineEdit* exchangeField) override;
    void SpacePressed(Contact& contact, bool isDupe, QLineEdit* exchangeField, QLineEdit* sectionField,
                      QLineEdit* zoneField, QLineEdit* gridField) override;
    QString QsoErrorString(Contact& contact) override;
    QString MultSqlString(ContactFields& contact) override;
    QString MultSqlString2(ContactFields& contact) override;
    void LogInfo(LogItems& items) override;
    void EntryWindowInfo(LogItems& items) override;

protected:
    void RegisterContests(ContestPlugInAPI& api) override;
};
