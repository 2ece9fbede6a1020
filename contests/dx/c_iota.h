#pragma once
// IOTA, the islands contest, both modes: every station sends report and serial number, and a
// station on an island adds its island reference (two letters of a continent and a number). The
// received reference is kept in Sect as EU005 and written to Cabrillo as EU-005; each island
// counts once per band and mode. Points: 2 between two mainland stations, 15 for any island
// contact, and 5 from an island for a mainland contact or a contact on the own island.

#include "contests/dx/rules_kit.h"
#include "logdb/contact.h"

class CIOTA : public DxRulesBase {
public:
    QString MultWindowType() const override { return QStringLiteral("IOTA"); }
    int Nummults() override { return 1; }
    int IsMultPer(int) override { return 3; }
    int MinimumOffTime() override { return 60; }
    int CabrilloFormat() override { return 99; }
    QString SectionADIFName() override { return QStringLiteral("IOTA"); }
    QString DefaultContestExchange(ContestInstance&) override { return QStringLiteral("001"); }
    QString FrameText(Contact&) override { return QStringLiteral("Snt    SentNr    Rcv      Nr           IOTA"); }
    QString ScoreSqlString() override { return QStringLiteral("m1 * TotalPoints as TotalScore"); }
    QString ScoreSummaryMultNames() override { return QStringLiteral("IOTA"); }
    ScoreValue ComputeScore(int points, int mult1, int mult2, int mult3) override;
    QString SentExch(Contact& contact) override;
    QString RcvdExch(Contact& contact) override { return contact.Sect(); }
    int ComputePoints(Contact& contact) override;
    QString MultSqlString(ContactFields& contact) override;
    QString QsoErrorString(Contact& contact) override;
    void SpacePressed(Contact& contact, bool isDupe, QLineEdit* exchangeField, QLineEdit* sectionField,
                      QLineEdit* zoneField, QLineEdit* gridField) override;
    // Saturday 12:00 UTC for one day.
    QDateTime StartOfContest(const QDateTime& date) override;
    QDateTime EndOfContest(const QDateTime& date) override;
    void LogInfo(LogItems& items) override;
    void EntryWindowInfo(LogItems& items) override;
    QString CabrilloString(Contact& contact) override;

    // A reference as it is kept: the two continent letters and the rest as three digits when it
    // is a plain number (EU5 -> EU005); any other rest (EU-005, EUX) and "" stay as they are.
    static QString NormalisedReference(const QString& reference);

protected:
    void RegisterContests(ContestPlugInAPI& api) override;
};
