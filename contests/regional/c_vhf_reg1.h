#pragma once
// The IARU Region 1 VHF contests: VHF Region 1, VHF HB OB, the NAC and VHF Helvetia 26. The
// exchange is a report, a serial number (none in the NAC) and the six-character locator, in
// VHF Helvetia 26 also the canton of a Swiss station; a contact scores its distance in km. The
// NAC counts locator squares (500 each), Helvetia 26 the Swiss cantons; the logs go to the
// sponsors as EDI files, never as Cabrillo.

#include <QDateTime>
#include <QString>

#include "contests/regional/regional_rules_base.h"

class CVHFREG1 : public RegionalRulesBase {
public:
    QString MultWindowType() const override;
    bool IsShowMyCountryStations() override { return true; }
    int ComputePoints(Contact& contact) override;
    QString ZoneType() override { return QStringLiteral("CQ"); }
    QString MultSqlString(ContactFields& contact) override;
    QString MultSqlString2(ContactFields&) override { return RulesKit::kExit; }
    QString MultSqlString3(ContactFields&) override { return RulesKit::kExit; }
    int Nummults() override { return IsNAC() || IsVHFHELV() ? 1 : 0; }
    QString SentExch(Contact& contact) override;
    QString RcvdExch(Contact& contact) override;
    QString SectionADIFName() override;
    QString QsoErrorString(Contact& contact) override;
    void LogInfo(LogItems& items) override;
    void EntryWindowInfo(LogItems& items) override;
    QString FrameText(Contact& contact) override;
    void SpacePressed(Contact& contact, bool isDupe, QLineEdit* exchangeField, QLineEdit* sectionField,
                      QLineEdit* zoneField, QLineEdit* gridField) override;
    int CabrilloFormat() override { return 0; }
    QString DefaultContestExchange(ContestInstance&) override { return QStringLiteral("001"); }
    bool IsWorkable(ContactFields& contact) override;
    // The Friday before the weekend at 22:00 to the Sunday at 16:00.
    QDateTime StartOfContest(const QDateTime& date) override;
    QDateTime EndOfContest(const QDateTime& date) override;
    int IsMultPer(int) override { return 1; }
    int MinimumOffTime() override { return 30; }
    ScoreValue ComputeScore(int points, int mult1, int mult2, int mult3) override;
    QString ScoreSqlString() override;
    QString ScoreSummaryMultNames() override;
    QString GenericPrintString(Contact& contact) override;
    bool IsQsoNumbersByBand() override { return true; }
    QString GenericPrintStringHeader() override;
    // The bands from 6 m up.
    int MultiplierBands() override { return 1003; }

    bool IsNAC() const { return ContestName() == QLatin1String("VHFNAC"); }
    bool IsVHFHELV() const { return ContestName() == QLatin1String("VHFHELV26"); }
    // The field of a country prefix, from the own grid.
    QString BigGrid(const QString& countryPrefix) const;
    bool CheckCountryBigGrid(const QString& field, const QString& countryPrefix) const;
    // The countries outside Europe and Africa that VHF Region 1 lets work.
    static const QStringList& WorkableNonEuropeanCountries();

protected:
    void RegisterContests(ContestPlugInAPI& api) override;

private:
    QString OwnGrid() const;
    // The NAC's square test is asking the log whether the square is new.
    bool m_judgingSquare = false;
};
