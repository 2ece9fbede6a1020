#pragma once
// General logging: the rules for logging outside a specific contest (general DX logging,
// serial numbers, DXpeditions, satellites, VHF with grid distances) and for three small club
// events and a mini-test. The factory also hands this class every contest name it cannot
// place, so every answer falls back to the plainest one for a name outside the families.

#include <QString>
#include <functional>

#include "contest/contest_rules_base.h"

class ContactFields;

class CDx : public ContestRulesBase {
public:
    // The families, told apart by the current contest's name.
    enum class Family { DX, DXSerial, DXPedition, Satellite, VHFDX, VHFSerial, AFS, Club, MiniTest, None };
    static Family FamilyOf(const QString& contestName);

    QString MultWindowType() const override { return QStringLiteral("Section"); }
    bool IsShowMyCountryStations() override { return true; }
    bool IsShowWARCBands() override { return true; }
    int ComputePoints(Contact& contact) override;
    QString ZoneType() override { return QStringLiteral("CQ"); }
    QString SetSentExch(const QString& text) override { return text; }
    void SetRcvdExch(const QString&, Contact&) override {}
    QString MultSqlString(ContactFields& contact) override;
    QString DupeSqlString(ContactFields&) override { return {}; }
    int Nummults() override;
    QString SentExch(Contact& contact) override;
    QString RcvdExch(Contact&) override { return {}; }
    QString SectionADIFName() override;
    bool IsCQZoneMultContest() override { return false; }
    QString QsoErrorString(Contact& contact) override;
    QString CreateKeysSQLString(Contact&) override { return {}; }
    void LogInfo(LogItems& items) override;
    void EntryWindowInfo(LogItems& items) override;
    QString FrameText(Contact& contact) override;
    void Exchange1Changed(Contact&, QLineEdit*) override {}
    void NameChanged(Contact&, QLineEdit*) override {}
    void SpacePressed(Contact& contact, bool isDupe, QLineEdit* exchangeField, QLineEdit* sectionField,
                      QLineEdit* zoneField, QLineEdit* gridField) override;
    void UpdateContactInfoFromContact(Contact&, QLineEdit*) override {}
    void GenericLogInfo(LogItems&) override {}
    QString SpotInfo(Contact&) override { return {}; }
    int CabrilloFormat() override { return 99; }
    QString DefaultContestExchange(ContestInstance&) override { return QStringLiteral("001"); }
    bool IsWorkable(ContactFields& contact) override;
    QString SpecialInstructions() override { return {}; }
    // Two days after the Saturday of the contest weekend: 00:00 on the Monday.
    QDateTime EndOfContest(const QDateTime& date) override;
    int IsMultPer(int multNr) override;
    int MinimumOffTime() override { return 30; }
    bool UsesWAECountries() override { return false; }
    QString MultSqlString2(ContactFields&) override { return QStringLiteral("EXIT"); }
    QString MultSqlString3(ContactFields&) override { return QStringLiteral("EXIT"); }
    QString SetSentTimeForContact(Contact&) override { return {}; }
    ScoreValue ComputeScore(int points, int mult1, int mult2, int mult3) override;
    QString ScoreSqlString() override { return QStringLiteral(" m1 * TotalPoints as TotalScore "); }
    QString ScoreSummaryMultNames() override;
    QString CabrilloString(Contact& contact) override;
    QString GenericPrintString(Contact& contact) override;
    bool IsQsoNumbersByBand() override { return false; }
    QString GenericPrintStringHeader() override;
    int MultiplierBands() override { return 1001; }
    void CallsignChanged(Contact&) override {}
    QString DigitalModeSqlString(ContactFields&) override { return {}; }

    // The satellite name entered last.
    const QString& LastSatelliteName() const { return m_lastSatelliteName; }

    // Whether a country prefix is one of the UK's.
    static bool IsUKCountryPrefix(const QString& prefix);

    // Where the mini-test reaches the entry window: when the window has no dupe periods set,
    // puts the given periods ("0000/10") into its sent-report field and restarts its dupe
    // periods from them. Empty until the entry window provides it.
    static inline std::function<void(const QString& periods)> gStartDupePeriodsIfUnset;

protected:
    void RegisterContests(ContestPlugInAPI& api) override;

private:
    Family CurrentFamily() const;
    bool IsOwnStationUK() const;
    static bool IsUKStation(ContactFields& station);

    QString m_lastSatelliteName;
};
