#pragma once
// The RSGB Jubile contest (both modes) and the RSGB BERU contest between stations of the
// Commonwealth (CW), on one rule set built on Commonwealth call areas: a Commonwealth country,
// or one call district of Canada, Australia, New Zealand or South Africa, the British Isles
// counting as one area. A contact scores 5, a headquarters station 25, and a contact that is
// still a multiplier 25; in BERU a call area stays a multiplier for its first three non-HQ
// contacts on a band, and each area's HQ station is a second multiplier once per band. The
// area's key is kept in Exchange1, the HQ mark in Sect.

#include "contests/dx/rules_kit.h"
#include "logdb/contact.h"

class CRSGBJubilee : public DxRulesBase {
public:
    QString MultWindowType() const override { return QStringLiteral("CCA"); }
    int MinimumOffTime() override { return 60; }
    int CabrilloFormat() override { return 99; }
    QString SectionADIFName() override { return QStringLiteral("STATE"); }
    QString DefaultContestExchange(ContestInstance&) override { return QStringLiteral("001"); }
    QString FrameText(Contact&) override { return QStringLiteral("Snt     SntNR     Rcv    RcvNR    HQ"); }
    QString ScoreSqlString() override;
    QString GenericPrintStringHeader() override;
    QString SentExch(Contact& contact) override;
    QString RcvdExch(Contact& contact) override;
    int Nummults() override;
    QString ScoreSummaryMultNames() override;
    // BERU: the points alone; Jubile: the default.
    ScoreValue ComputeScore(int points, int mult1, int mult2, int mult3) override;
    // The Saturday on or before the date: 10:00 UTC for one day in BERU, 00:00 UTC for two days
    // in Jubile.
    QDateTime StartOfContest(const QDateTime& date) override;
    QDateTime EndOfContest(const QDateTime& date) override;
    QString MultSqlString(ContactFields& station) override;
    QString MultSqlString2(ContactFields& station) override;
    bool IsWorkable(ContactFields& contact) override;
    int ComputePoints(Contact& contact) override;
    void SpacePressed(Contact& contact, bool isDupe, QLineEdit* exchangeField, QLineEdit* sectionField,
                      QLineEdit* zoneField, QLineEdit* gridField) override;
    QString QsoErrorString(Contact& contact) override;
    void LogInfo(LogItems& items) override;
    void EntryWindowInfo(LogItems& items) override;
    QString CabrilloString(Contact& contact) override;

protected:
    void RegisterContests(ContestPlugInAPI& api) override;

private:
    // The contest is BERU (the name compared exactly).
    bool IsBeru() const;
    bool IsOwnStationCommonwealth();
    bool IsCommonwealthStation(const ContactFields& station);
    // The worked station lies in the own call area; an own HQ station may work its own area
    // unless evenWhenHQ.
    bool IsSameCCA(ContactFields& station, bool evenWhenHQ);
    // The own station sends "HQ" as the last word of its exchange.
    bool OwnStationSendsHQ();
    void TakeHQMark(ContactFields& station);
};
