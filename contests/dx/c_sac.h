#pragma once
// The Scandinavian Activity Contest on CW and SSB: Scandinavian stations work the rest of the
// world and the rest of the world works Scandinavia. Scandinavians count the countries outside
// Scandinavia, everybody else the Scandinavian call areas of the SAC list, each per band.

#include "contests/dx/rules_kit.h"

class cSAC : public DxRulesBase {
public:
    QString MultWindowType() const override { return QStringLiteral("SAC"); }
    int Nummults() override { return 1; }
    int CabrilloFormat() override { return 1; }
    QString SectionADIFName() override { return QStringLiteral("SAC"); }
    QString FrameText(Contact&) override { return QStringLiteral("Snt    SentNr     Rcv    RcvNr"); }
    QString DefaultContestExchange(ContestInstance&) override { return QStringLiteral("001"); }
    QString SentExch(Contact& contact) override;
    QString RcvdExch(Contact& contact) override;
    bool IsQsoNumbersByBand() override;
    QString ScoreSqlString() override { return QStringLiteral("m1 * TotalPoints as TotalScore"); }
    QString ScoreSummaryMultNames() override { return QStringLiteral("DXC"); }
    bool IsWorkable(ContactFields& contact) override;
    void SpacePressed(Contact& contact, bool isDupe, QLineEdit* exchangeField, QLineEdit* sectionField,
                      QLineEdit* zoneField, QLineEdit* gridField) override;
    QString QsoErrorString(Contact& contact) override;
    int ComputePoints(Contact& contact) override;
    QString MultSqlString(ContactFields& contact) override;
    // Saturday 12:00 UTC to Sunday 12:00 UTC.
    QDateTime StartOfContest(const QDateTime& date) override { return DxRules::WeekendStart(date, 0.5); }
    void EntryWindowInfo(LogItems& items) override;
    void LogInfo(LogItems& items) override;

protected:
    void RegisterContests(ContestPlugInAPI& api) override;

private:
    static bool IsSACPrefix(const QString& prefix);
    bool IsMeSAC();
    // The points of a contact or spot: its country, continent and frequency.
    int PointsFor(ContactFields& station);
    // The key of the SAC list for the station's call area ("" when the list has none).
    QString SACArea(ContactFields& station);
};
