#pragma once
// The RTTY contests whose points climb 5, 10, 15 (own country, own continent, another
// continent) and whose multipliers are the countries and the call areas of some countries,
// each per band: SARTG RTTY, the Anatolian RTTY contest and DL-DX RTTY. One implementation,
// each contest a set of parameters.

#include "contests/dx/rules_kit.h"

// What tells the three contests apart.
struct RttyLadderRules {
    // The Lookup type that maps a WPX prefix to its call area.
    QString areaList;
    // The countries whose call areas count apart.
    QStringList areaCountries;
    QString frameText;
    QString scoreSummaryMultNames;
    QString logColumns;
    QString entryFields;
    // Days from the Saturday's midnight to the start, and the length in days.
    double startOffsetDays;
    int lengthDays;
    // Digits of the serial numbers in the exchange texts.
    int serialDigits;
    // The exchange texts lead with the report (report, three blanks, serial).
    bool reportInExchange;
};

class CRttyLadder : public DxRulesBase {
public:
    explicit CRttyLadder(RttyLadderRules rules) : m_rules(std::move(rules)) {}

    QString MultWindowType() const override { return m_rules.areaList; }
    int Nummults() override { return 2; }
    int CabrilloFormat() override { return 1; }
    QString SectionADIFName() override { return QStringLiteral("COMMENT"); }
    QString DefaultContestExchange(ContestInstance&) override { return QStringLiteral("001"); }
    QString FrameText(Contact&) override { return m_rules.frameText; }
    QString ScoreSqlString() override { return QStringLiteral("(m1 + m2) * TotalPoints as TotalScore"); }
    QString ScoreSummaryMultNames() override { return m_rules.scoreSummaryMultNames; }
    QString SentExch(Contact& contact) override;
    QString RcvdExch(Contact& contact) override;
    int ComputePoints(Contact& contact) override;
    QString MultSqlString(ContactFields& contact) override;
    QString MultSqlString2(ContactFields& contact) override;
    QString QsoErrorString(Contact& contact) override;
    QDateTime StartOfContest(const QDateTime& date) override;
    QDateTime EndOfContest(const QDateTime& date) override;
    void LogInfo(LogItems& items) override;
    void EntryWindowInfo(LogItems& items) override;

protected:
    // The contact's country is one whose call areas count apart.
    bool IsAreaCountry(const ContactFields& contact) const;
    // The call area the list gives the contact ("" outside the area countries).
    QString AreaOf(ContactFields& contact) const;
    // 5 in the own country, 10 on the own continent, 15 elsewhere.
    virtual int BasePoints(Contact& contact);

    RttyLadderRules m_rules;
};

// SARTG RTTY: within a country whose areas count apart, another call area scores 10.
class CSARTGRTTY : public CRttyLadder {
public:
    CSARTGRTTY();
    int IsMultPer(int multNr) override { return multNr >= 0 && multNr <= 2 ? 1 : 0; }
    QString MultSqlString2(ContactFields& contact) override;

protected:
    int BasePoints(Contact& contact) override;
    void RegisterContests(ContestPlugInAPI& api) override;
};

// The Anatolian RTTY contest: Turkey's call areas count too.
class CAnatRTTY : public CRttyLadder {
public:
    CAnatRTTY();

protected:
    void RegisterContests(ContestPlugInAPI& api) override;
};

// DL-DX RTTY: a bonus for German stations; RTTY and the PSK modes are one mode.
class CDLDX : public CRttyLadder {
public:
    CDLDX();
    QString SectionADIFName() override { return QString(); }
    QString MultSqlString2(ContactFields& contact) override;
    QString MultSqlString3(ContactFields&) override { return QString(); }
    QString DigitalModeSqlString(ContactFields&) override;
    QString SpecialInstructions() override;
    // Points times countries and call areas; no third count.
    ScoreValue ComputeScore(int points, int mult1, int mult2, int mult3) override;

protected:
    int BasePoints(Contact& contact) override;
    void RegisterContests(ContestPlugInAPI& api) override;
};
