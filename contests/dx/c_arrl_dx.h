#pragma once
// ARRL International DX in CW and SSB: stations in the USA and Canada work the rest of the
// world and the reverse. The own side is read on every call: the W/VE side receives report
// and power and counts countries, the DX side receives report and state or province and
// counts those.

#include "contests/dx/rules_kit.h"

class CArrlDx : public DxRulesBase {
public:
    QString MultWindowType() const override { return QStringLiteral("48SDC14P"); }
    bool IsShowMyCountryStations() override { return !IsHomeSide(); }
    int ComputePoints(Contact& contact) override;
    void SetRcvdExch(const QString& text, Contact& contact) override;
    QString MultSqlString(ContactFields& contact) override;
    int Nummults() override { return 1; }
    QString SentExch(Contact&) override;
    QString RcvdExch(Contact& contact) override;
    QString SectionADIFName() override { return QStringLiteral("STATE"); }
    QString QsoErrorString(Contact& contact) override;
    QString CreateKeysSQLString(Contact&) override { return QStringLiteral(" and key <> 'HI' and key <> 'AK' "); }
    void LogInfo(LogItems& items) override;
    void EntryWindowInfo(LogItems& items) override;
    QString FrameText(Contact& contact) override;
    void SpacePressed(Contact& contact, bool isDupe, QLineEdit* exchangeField, QLineEdit* sectionField,
                      QLineEdit* zoneField, QLineEdit* gridField) override;
    int CabrilloFormat() override { return 1; }
    QString DefaultContestExchange(ContestInstance& log) override;
    bool IsWorkable(ContactFields& contact) override;
    QDateTime EndOfContest(const QDateTime& date) override { return StartOfContest(date).addDays(2); }
    QString ScoreSqlString() override { return QStringLiteral("m1 * TotalPoints as TotalScore"); }
    QString ScoreSummaryMultNames() override;

protected:
    void RegisterContests(ContestPlugInAPI& api) override;

private:
    // The own station is in the USA or Canada.
    bool IsHomeSide() const;
    // The station is in the USA or Canada (country prefix exactly K or VE).
    static bool IsUSVE(const ContactFields& station);
};
