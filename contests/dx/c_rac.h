#pragma once
// RAC, the Canadian national society's contest on 1 July, both modes: Canadian stations send
// their province or territory, all others a serial number. The society's official stations are
// worth 20 points, other Canadian stations 10, everybody else 2; provinces and territories
// count per band and mode, the two sidebands being one mode.

#include <QStringList>

#include "contests/dx/rules_kit.h"

// The file in the data folder that lists the society's official stations, one call a line
// (lines starting with an apostrophe are notes). The operator keeps it up to date.
inline const QString kRacOfficialStationsFile = QStringLiteral("RAC Official Stations.txt");

class CRAC : public DxRulesBase {
public:
    QString MultWindowType() const override { return QStringLiteral("13P"); }
    int Nummults() override { return 1; }
    int IsMultPer(int) override { return 3; }
    int MultiplierBands() override { return 1002; }
    int CabrilloFormat() override { return 1; }
    QString SectionADIFName() override { return QStringLiteral("STATE"); }
    QString FrameText(Contact& contact) override;
    QString ScoreSqlString() override { return QStringLiteral("m1 * TotalPoints as TotalScore"); }
    QString ScoreSummaryMultNames() override { return QStringLiteral("Sec"); }
    QString DefaultContestExchange(ContestInstance& log) override;
    QString SentExch(Contact& contact) override;
    QString RcvdExch(Contact& contact) override { return contact.Exchange1(); }
    int ComputePoints(Contact& contact) override;
    QString MultSqlString(ContactFields& contact) override;
    void Exchange1Changed(Contact& contact, QLineEdit* exchangeField) override;
    void SetRcvdExch(const QString& text, Contact& contact) override;
    void SpacePressed(Contact& contact, bool isDupe, QLineEdit* exchangeField, QLineEdit* sectionField,
                      QLineEdit* zoneField, QLineEdit* gridField) override;
    void UpdateContactInfoFromContact(Contact& contact, QLineEdit* exchangeField) override;
    QString QsoErrorString(Contact& contact) override;
    // 1 July of the date's year, 00:00 UTC, for one day.
    QDateTime StartOfContest(const QDateTime& date) override;
    void LogInfo(LogItems& items) override;
    void EntryWindowInfo(LogItems& items) override;

    // The official stations as the data folder's file lists them, upper-cased; none without it.
    static QStringList OfficialStations();

protected:
    void RegisterContests(ContestPlugInAPI& api) override;

private:
    // The own station is Canadian.
    bool IsMeVE() const;
};
