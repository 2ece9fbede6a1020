#pragma once
// The EPC PSK63 QSO party, in PSK63 only: members of the club send their member number (EPC
// and digits) and are worth 5 points, others send a serial number and are worth 1. Each member
// number is a multiplier once per band. A sent exchange beginning "001" marks a station that
// sends serial numbers.

#include "contests/regional/regional_rules_base.h"

class CEPCPSK63 : public RegionalRulesBase {
public:
    QString MultWindowType() const override { return QStringLiteral("Section"); }
    bool IsShowMyCountryStations() override { return true; }
    int ComputePoints(Contact& contact) override;
    QString ZoneType() override { return QStringLiteral("CQ"); }
    QString SetSentExch(const QString& text) override { return text; }
    QString MultSqlString(ContactFields& contact) override;
    QString MultSqlString2(ContactFields&) override { return RulesKit::kExit; }
    QString MultSqlString3(ContactFields&) override { return RulesKit::kExit; }
    int Nummults() override { return 1; }
    QString SentExch(Contact& contact) override;
    QString RcvdExch(Contact& contact) override;
    QString SectionADIFName() override { return QStringLiteral("COMMENT"); }
    QString QsoErrorString(Contact& contact) override;
    void LogInfo(LogItems& items) override;
    void EntryWindowInfo(LogItems& items) override;
    QString FrameText(Contact&) override;
    void Exchange1Changed(Contact& contact, QLineEdit* exchangeField) override;
    void SpacePressed(Contact& contact, bool isDupe, QLineEdit* exchangeField, QLineEdit* sectionField,
                      QLineEdit* zoneField, QLineEdit* gridField) override;
    int CabrilloFormat() override { return 99; }
    QString CabrilloString(Contact& contact) override;
    bool IsWorkable(ContactFields&) override { return true; }
    QDateTime StartOfContest(const QDateTime& date) override { return RulesKit::WeekendStart(date); }
    QDateTime EndOfContest(const QDateTime& date) override { return StartOfContest(date).addDays(1); }
    int IsMultPer(int) override { return 1; }
    int MinimumOffTime() override { return 30; }
    ScoreValue ComputeScore(int points, int mult1, int, int) override { return ScoreValue(points) * mult1; }
    QString ScoreSqlString() override { return QStringLiteral("(m1) * TotalPoints as TotalScore"); }
    QString ScoreSummaryMultNames() override { return QStringLiteral("EPC"); }
    int MultiplierBands() override { return 1000; }

    // The own member number as the Cabrillo line writes it: EPC7 becomes EPC00007.
    static QString CabrilloMemberNumber(const QString& sent);

protected:
    void RegisterContests(ContestPlugInAPI& api) override;

private:
    // The log's sent exchange begins with "001": the station sends serial numbers.
    bool SendsSerials() const;
};
