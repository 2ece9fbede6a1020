#pragma once
// CQ World-Wide DX in CW, SSB and RTTY, and GACW (CQ WW CW with more points for South
// America). Exchange: report and CQ zone; in RTTY, stations in the USA and Canada also send
// their state or province, a third multiplier.

#include "contests/dx/rules_kit.h"

class CCqWw : public DxRulesBase {
public:
    QString MultWindowType() const override;
    int ComputePoints(Contact& contact) override;
    void SetRcvdExch(const QString& text, Contact& contact) override;
    QString MultSqlString(ContactFields& contact) override;
    int Nummults() override { return IsRttyContest() ? 3 : 2; }
    QString SentExch(Contact& contact) override;
    QString RcvdExch(Contact& contact) override;
    QString SectionADIFName() override;
    bool IsCQZoneMultContest() override { return true; }
    QString QsoErrorString(Contact& contact) override;
    QString CreateKeysSQLString(Contact& contact) override;
    void LogInfo(LogItems& items) override;
    void EntryWindowInfo(LogItems& items) override;
    QString FrameText(Contact& contact) override;
    void SpacePressed(Contact& contact, bool isDupe, QLineEdit* exchangeField, QLineEdit* sectionField,
                      QLineEdit* zoneField, QLineEdit* gridField) override;
    int CabrilloFormat() override { return 1; }
    QString DefaultContestExchange(ContestInstance& log) override;
    bool IsWorkable(ContactFields& contact) override;
    QDateTime EndOfContest(const QDateTime& date) override { return StartOfContest(date).addDays(2); }
    bool UsesWAECountries() override { return true; }
    QString MultSqlString2(ContactFields& contact) override;
    QString MultSqlString3(ContactFields& contact) override;
    QString ScoreSqlString() override;
    QString ScoreSummaryMultNames() override { return QStringLiteral("ZN,Cty"); }
    QString GenericPrintString(Contact& contact) override;
    QString GenericPrintStringHeader() override;

protected:
    void RegisterContests(ContestPlugInAPI& api) override;

private:
    bool IsRttyContest() const { return ContestNameHas(QStringLiteral("RTTY")); }
    bool IsGACW() const { return ContestName() == QLatin1String("GACW"); }
    int MaritimeMobilePoints(Contact& contact);
};
