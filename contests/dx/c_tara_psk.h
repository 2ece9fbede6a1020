#pragma once
// TARA PSK Rumble: report, name and location (the call area for the USA, Canada, Japan and
// Australia, the country prefix for all others). 1 point a contact; countries and the call
// areas of those four countries count once per band.

#include "contests/dx/rules_kit.h"

class CTaraPSKR : public DxRulesBase {
public:
    QString MultWindowType() const override { return QStringLiteral("BARTG"); }
    int Nummults() override { return 2; }
    int ComputePoints(Contact&) override { return 1; }
    QString SectionADIFName() override { return QStringLiteral("COMMENT"); }
    // As the rules give it: m2 times the points, plus m1.
    QString ScoreSqlString() override { return QStringLiteral("(m1 + m2) * TotalPoints as TotalScore"); }
    QString ScoreSummaryMultNames() override { return QStringLiteral("Cty,Are"); }
    QString FrameText(Contact&) override { return QStringLiteral("Snt    Rcv    Name            Loc"); }
    QString DefaultContestExchange(ContestInstance&) override { return QString(); }
    int CabrilloFormat() override { return 1; }
    QString SentExch(Contact&) override;
    QString RcvdExch(Contact& contact) override;
    QString QsoErrorString(Contact& contact) override;
    void Exchange1Changed(Contact& contact, QLineEdit* exchangeField) override;
    void SpacePressed(Contact& contact, bool isDupe, QLineEdit* exchangeField, QLineEdit* sectionField,
                      QLineEdit* zoneField, QLineEdit* gridField) override;
    QString MultSqlString(ContactFields& contact) override;
    QString MultSqlString2(ContactFields& contact) override;
    void LogInfo(LogItems& items) override;
    void EntryWindowInfo(LogItems& items) override;

    // The location the space bar offers for the station: its country, or for a home call of a
    // country whose call areas count apart, its call area ("" for such a station away from
    // home: IsPlainHomeCall).
    static QString LocationFromCall(ContactFields& contact);

protected:
    void RegisterContests(ContestPlugInAPI& api) override;
};
