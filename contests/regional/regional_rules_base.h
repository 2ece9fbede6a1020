#pragma once
// The base of the domestic, regional, VHF and club contests' rules classes. A member that a
// class of these families does not state answers the default of its type (an empty text, 0,
// false, the null date, "do nothing"), not ContestRulesBase's neutral answers: a class that
// wants one point a contact, the contest weekend or "EXIT" says so itself. The class then
// reads as its contest's table: registration rows, constants and its own logic.

#include <QDateTime>
#include <QString>

#include "contest/rules_kit.h"

class RegionalRulesBase : public KitRulesBase {
public:
    bool IsShowMyCountryStations() override { return false; }
    int ComputePoints(Contact&) override { return 0; }
    QString ZoneType() override { return QString(); }
    QString SetSentExch(const QString&) override { return QString(); }
    QString MultSqlString(ContactFields&) override { return QString(); }
    QString MultSqlString2(ContactFields&) override { return QString(); }
    QString MultSqlString3(ContactFields&) override { return QString(); }
    bool IsWorkable(ContactFields&) override { return false; }
    QDateTime StartOfContest(const QDateTime&) override { return QDateTime(); }
    QDateTime EndOfContest(const QDateTime&) override { return QDateTime(); }
    int IsMultPer(int) override { return 0; }
    int MinimumOffTime() override { return 0; }
    ScoreValue ComputeScore(int, int, int, int) override { return 0; }
    QString ScoreSqlString() override { return QString(); }
    int MultiplierBands() override { return 0; }
};
