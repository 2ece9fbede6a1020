#pragma once
// The behaviour every contest's rules share. A rules class derives from ContestRulesBase and
// writes only the members in which its contest differs; every other member answers as here.
//
// Members that every contest must really state for itself (points, the exchange texts, the
// Cabrillo layout, the columns, the registration) have neutral answers here, so that a class
// that leaves one out still runs: one point a contact, no multiplier, no columns, no
// Cabrillo support, no registration.

#include <QDateTime>
#include <QString>
#include <memory>

#include "contest/i_contest.h"

class ContestRulesBase : public IContest {
public:
    ContestRulesBase() = default;
    ~ContestRulesBase() override = default;

    std::shared_ptr<ContestPlugInAPI> LoggerAPI() const override { return m_api; }
    void SetLoggerAPI(std::shared_ptr<ContestPlugInAPI> api) override { m_api = std::move(api); }
    // Sets gIsSentTimeExchange for this contest, keeps the api, then registers the class's
    // contests (RegisterContests).
    void Initialize(std::shared_ptr<ContestPlugInAPI> api) override;
    QString MultWindowType() const override { return QString(); }
    bool IsShowMyCountryStations() override { return true; }
    bool IsShowWARCBands() override { return false; }
    int ComputePoints(Contact& contact) override;
    QString ZoneType() override { return QStringLiteral("CQ"); }
    QString SetSentExch(const QString& text) override { return text; }
    void SetRcvdExch(const QString& text, Contact& contact) override;
    QString MultSqlString(ContactFields& contact) override;
    QString DupeSqlString(ContactFields& contact) override;
    int Nummults() override { return 0; }
    QString SentExch(Contact& contact) override;
    QString RcvdExch(Contact& contact) override;
    QString SectionADIFName() override { return QString(); }
    bool IsCQZoneMultContest() override { return false; }
    QString QsoErrorString(Contact& contact) override;
    QString CreateKeysSQLString(Contact& contact) override;
    void LogInfo(LogItems& items) override;
    void EntryWindowInfo(LogItems& items) override;
    QString FrameText(Contact& contact) override;
    void Exchange1Changed(Contact& contact, QLineEdit* exchangeField) override;
    void NameChanged(Contact& contact, QLineEdit* nameField) override;
    void SpacePressed(Contact& contact, bool isDupe, QLineEdit* exchangeField, QLineEdit* sectionField,
                      QLineEdit* zoneField, QLineEdit* gridField) override;
    void UpdateContactInfoFromContact(Contact& contact, QLineEdit* exchangeField) override;
    void GenericLogInfo(LogItems& items) override;
    // The program's version, major.minor.revision.
    QString Version() override;
    QString SpotInfo(Contact& contact) override;
    int CabrilloFormat() override { return 0; }
    QString DefaultContestExchange(ContestInstance& log) override;
    bool IsWorkable(ContactFields& contact) override;
    QString SpecialInstructions() override { return QString(); }
    // The Saturday of the contest weekend, 00:00 UTC.
    QDateTime StartOfContest(const QDateTime& date) override { return SaturdayOfContestWeekend(date); }
    // One day after StartOfContest of the same date.
    QDateTime EndOfContest(const QDateTime& date) override;
    int IsMultPer(int multNr) override;
    int MinimumOffTime() override { return 30; }
    bool UsesWAECountries() override { return false; }
    QString MultSqlString2(ContactFields& contact) override;
    QString MultSqlString3(ContactFields& contact) override;
    QString SetSentTimeForContact(Contact& contact) override;
    // points x (m1 + m2 + m3).
    ScoreValue ComputeScore(int points, int mult1, int mult2, int mult3) override;
    // The query form of ComputeScore's default.
    QString ScoreSqlString() override { return QStringLiteral("TotalPoints * (m1 + m2 + m3) as TotalScore"); }
    QString ScoreSummaryMultNames() override { return QString(); }
    QString CabrilloString(Contact& contact) override;
    QString GenericPrintString(Contact& contact) override;
    bool IsQsoNumbersByBand() override { return false; }
    QString GenericPrintStringHeader() override { return QString(); }
    // The six bands 160-10 m without the WARC bands.
    int MultiplierBands() override { return 1000; }
    void CallsignChanged(Contact& contact) override;
    QString DigitalModeSqlString(ContactFields& contact) override;

    // 00:00 UTC of the Saturday on or before the date (the same day for a Saturday).
    static QDateTime SaturdayOfContestWeekend(const QDateTime& date);

protected:
    // The registration calls of the class (api.AddChgContest, one per contest it serves).
    virtual void RegisterContests(ContestPlugInAPI& api);
    // Whether the contest sends a time in its exchange (gIsSentTimeExchange while it is loaded).
    virtual bool TimeInExchange() const { return false; }
    // The logger's interface without taking a share of it: the rules ask it several times for
    // each contact scored.
    ContestPlugInAPI* ApiObject() const { return m_api.get(); }

private:
    std::shared_ptr<ContestPlugInAPI> m_api;
};
