#pragma once
// YU DX contest on CW: everybody works everybody with report and serial number. Points go by
// country and continent; the WPX prefixes of Serbian stations are the only multiplier, once per
// band.

#include "contests/dx/rules_kit.h"

class CYUDX : public DxRulesBase {
public:
    QString MultWindowType() const override { return QStringLiteral("YUDX"); }
    QString ZoneType() override { return QStringLiteral("IARU"); }
    int Nummults() override { return 1; }
    QString SectionADIFName() override { return QStringLiteral("ITUZ"); }
    int CabrilloFormat() override { return 1; }
    QString ScoreSqlString() override { return QStringLiteral("m1 * TotalPoints as TotalScore"); }
    QString ScoreSummaryMultNames() override { return QStringLiteral("Pfx,"); }
    QString DefaultContestExchange(ContestInstance&) override { return QStringLiteral("001"); }
    QString FrameText(Contact&) override { return QStringLiteral("Snt        Rcv      SntNR     RcvNR"); }
    QString GenericPrintStringHeader() override;
    QString SentExch(Contact& contact) override;
    QString RcvdExch(Contact& contact) override;
    int ComputePoints(Contact& contact) override;
    QString MultSqlString(ContactFields& contact) override;
    QString QsoErrorString(Contact& contact) override;
    void EntryWindowInfo(LogItems& items) override;
    // Saturday 21:00 UTC for 17 hours, to Sunday 14:00 UTC.
    QDateTime StartOfContest(const QDateTime& date) override { return DxRules::WeekendStart(date, 0.875); }
    QDateTime EndOfContest(const QDateTime& date) override;
    void LogInfo(LogItems& items) override;
    QString GenericPrintString(Contact& contact) override;

protected:
    void RegisterContests(ContestPlugInAPI& api) override;
};
