#pragma once
// WAE DX (CW, SSB, RTTY): report and serial number, and QTC traffic: the records whose
// Exchange1 is "SQTC" (sent) or "RQTC" (received) report an earlier contact, its time in SNT,
// its call in RCV and its number in SentNR, the series in MiscText. In CW and SSB Europe works
// the rest of the world; in RTTY everyone works everyone. The countries count per band, the
// call areas of seven countries in their place, and the framework weights them by band.

#include "contests/dx/rules_kit.h"

class CWAE : public DxRulesBase {
public:
    QString MultWindowType() const override;
    bool IsShowMyCountryStations() override;
    bool UsesWAECountries() override { return true; }
    int Nummults() override { return 1; }
    int CabrilloFormat() override { return 99; }
    QString DefaultContestExchange(ContestInstance&) override { return QStringLiteral("001"); }
    QString SectionADIFName() override { return QString(); }
    QString SentExch(Contact& contact) override;
    QString RcvdExch(Contact& contact) override;
    QString ScoreSqlString() override { return QStringLiteral("m1 * TotalPoints as TotalScore"); }
    QString ScoreSummaryMultNames() override { return QStringLiteral("Mlt"); }
    bool IsWorkable(ContactFields& contact) override;
    int ComputePoints(Contact& contact) override;
    QString MultSqlString(ContactFields& contact) override;
    ScoreValue ComputeScore(int points, int mult1, int mult2, int mult3) override;
    QDateTime EndOfContest(const QDateTime& date) override;
    QString QsoErrorString(Contact& contact) override;
    void LogInfo(LogItems& items) override;
    void EntryWindowInfo(LogItems& items) override;
    QString FrameText(Contact& contact) override;
    QString CabrilloString(Contact& contact) override;

protected:
    void RegisterContests(ContestPlugInAPI& api) override;

private:
    bool IsRttyContest() const { return ContestNameHas(QStringLiteral("RTTY")); }
    bool IsMeEuropean() const;
    // Stores the contact's multiplier key in its Sect: a European country for a station outside
    // Europe in CW and SSB ("" for others), else the call area of the seven countries, the
    // area of Asiatic Russia or the country.
    void StoreMultiplierKey(ContactFields& contact);
};
