#pragma once
// The Spanish contest CME (SSB): Spanish stations send the five-digit INE code of their
// municipality, others a serial number; the INE codes of Spanish stations are the multiplier.
// The received exchange lives in Sect for a Spanish station and in Exchange1 for any other.

#include "contests/regional/regional_rules_base.h"

class CCME : public RegionalRulesBase {
public:
    int ComputePoints(Contact&) override { return 1; }
    QString ZoneType() override { return QStringLiteral("CQ"); }
    bool IsShowMyCountryStations() override { return true; }
    QString SetSentExch(const QString& text) override { return text; }
    void SetRcvdExch(const QString& text, Contact& contact) override;
    void Exchange1Changed(Contact& contact, QLineEdit* exchangeField) override;
    void UpdateContactInfoFromContact(Contact& contact, QLineEdit* exchangeField) override;
    QString MultSqlString(ContactFields& contact) override;
    QString MultSqlString2(ContactFields&) override { return RulesKit::kExit; }
    QString MultSqlString3(ContactFields&) override { return RulesKit::kExit; }
    int Nummults() override { return 1; }
    QString SentExch(Contact& contact) override;
    QString RcvdExch(Contact& contact) override;
    QString SectionADIFName() override { return QStringLiteral("COMMENT"); }
    QString SpotInfo(Contact& contact) override;
    QString QsoErrorString(Contact& contact) override;
    void LogInfo(LogItems& items) override;
    void EntryWindowInfo(LogItems& items) override;
    QString FrameText(Contact&) override { return QStringLiteral("Snt     Rcv      Exch"); }
    // The INE code a Spanish station sent before comes back into an empty box.
    void SpacePressed(Contact& contact, bool isDupe, QLineEdit* exchangeField, QLineEdit* sectionField,
                      QLineEdit* zoneField, QLineEdit* gridField) override;
    int CabrilloFormat() override { return 1; }
    QString CabrilloString(Contact&) override { return QString(); }
    QString DefaultContestExchange(ContestInstance&) override;
    bool IsWorkable(ContactFields&) override { return true; }
    // The contest is fixed on 2008-08-14 18:00 UTC for every log, one day.
    QDateTime StartOfContest(const QDateTime&) override;
    QDateTime EndOfContest(const QDateTime& date) override { return StartOfContest(date).addDays(1); }
    int IsMultPer(int) override { return 1; }
    int MinimumOffTime() override { return 30; }
    bool UsesWAECountries() override { return true; }
    bool IsQsoNumbersByBand() override;
    ScoreValue ComputeScore(int points, int mult1, int, int) override { return ScoreValue(points) * ScoreValue(mult1); }
    QString ScoreSqlString() override { return QStringLiteral("m1 * TotalPoints as TotalScore"); }
    QString ScoreSummaryMultNames() override { return QStringLiteral("CME"); }
    int MultiplierBands() override { return 1000; }

    // Spain, the Balearic and Canary Islands, Ceuta and Melilla (country prefix EA, EA6, EA8, EA9).
    static bool IsEA(ContactFields& contact);
    bool IsMeEA() const;

protected:
    void RegisterContests(ContestPlugInAPI& api) override;

private:
    // The field that holds the received exchange of the contact.
    static QString CmeExchange(ContactFields& contact);
    static void SetCmeExchange(ContactFields& contact, const QString& text);
};
