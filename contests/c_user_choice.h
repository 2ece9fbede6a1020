#pragma once
// The rules of every user-defined contest. The class has no rules of its own: each answer
// comes from the settings of the contest file loaded last (UserDefContest::UdcSettings), which
// all objects share. The file's keys drive the exchange checks, a small language of point
// rules, up to three multipliers, the dupe conditions, the contest times and the line layouts
// of the Cabrillo export and the printed log.

#include <optional>
#include <QDateTime>
#include <QString>
#include <memory>

#include "contest/rules_kit.h"

class CUserChoice : public KitRulesBase {
public:
    QString MultWindowType() const override;
    bool IsShowMyCountryStations() override;
    bool IsShowWARCBands() override;
    int ComputePoints(Contact& contact) override;
    QString ZoneType() override;
    QString SetSentExch(const QString& text) override;
    void SetRcvdExch(const QString& text, Contact& contact) override;
    QString MultSqlString(ContactFields& contact) override { return MultCondition(contact, 1); }
    QString DupeSqlString(ContactFields& contact) override;
    int Nummults() override;
    QString SentExch(Contact& contact) override;
    QString RcvdExch(Contact& contact) override;
    QString SectionADIFName() override { return QStringLiteral("SECTION"); }
    bool IsCQZoneMultContest() override;
    QString QsoErrorString(Contact& contact) override;
    QString CreateKeysSQLString(Contact&) override { return QStringLiteral(" "); }
    void LogInfo(LogItems& items) override;
    void EntryWindowInfo(LogItems& items) override;
    QString FrameText(Contact& contact) override;
    void Exchange1Changed(Contact& contact, QLineEdit* exchangeField) override;
    void NameChanged(Contact&, QLineEdit*) override {}
    void SpacePressed(Contact& contact, bool isDupe, QLineEdit* exchangeField, QLineEdit* sectionField,
                      QLineEdit* zoneField, QLineEdit* gridField) override;
    void UpdateContactInfoFromContact(Contact&, QLineEdit*) override {}
    void GenericLogInfo(LogItems&) override {}
    QString SpotInfo(Contact&) override { return QString(); }
    int CabrilloFormat() override;
    QString DefaultContestExchange(ContestInstance& log) override;
    bool IsWorkable(ContactFields& contact) override;
    QString SpecialInstructions() override;
    QDateTime StartOfContest(const QDateTime& date) override;
    QDateTime EndOfContest(const QDateTime& date) override;
    int IsMultPer(int multNr) override;
    int MinimumOffTime() override;
    bool UsesWAECountries() override;
    QString MultSqlString2(ContactFields& contact) override { return MultCondition(contact, 2); }
    QString MultSqlString3(ContactFields& contact) override { return MultCondition(contact, 3); }
    QString SetSentTimeForContact(Contact& contact) override;
    ScoreValue ComputeScore(int points, int mult1, int mult2, int mult3) override;
    QString ScoreSqlString() override;
    QString ScoreSummaryMultNames() override;
    QString CabrilloString(Contact& contact) override;
    QString GenericPrintString(Contact& contact) override;
    bool IsQsoNumbersByBand() override;
    QString GenericPrintStringHeader() override;
    int MultiplierBands() override;
    void CallsignChanged(Contact&) override {}
    QString DigitalModeSqlString(ContactFields& contact) override;

    // The first digit of the call and the character after it; "" for a call without a digit
    // and for a call of four or more characters ending in a slash and three characters.
    static QString CallAreaAndLetterFor(const QString& call);
    // Whether the text, followed by a comma, stands in the bonus file as a whole entry (not as
    // the end of a longer call). A missing file answers false and is reported once.
    static bool StringExistsInFile(const QString& text, const QString& fileName);
    // " and (CountryPrefix  = 'DL' or CountryPrefix  = 'OE') " for the list "DL, OE"; "" for none.
    static QString MultForSql(const QString& list);
    // The IARU zone of the station (a USA call without a zone of its own: by its call district).
    static int ConvertZone(ContactFields& contact);

    static bool IsUAPrefixCall(const ContactFields& contact);
    static bool IsOblastStation(const ContactFields& contact);
    // Word k (0, 1, 2) of the sent exchange split at single blanks, trimmed; "" when none.
    static QString SentExchangeWord(const QString& sentExchange, int k);

protected:
    void RegisterContests(ContestPlugInAPI& api) override;

private:
    // The condition of multiplier m (1 to 3) or "EXIT".
    QString MultCondition(ContactFields& contact, int m);
    QString MultWordCondition(ContactFields& contact, int m, const QString& rule, bool& final);
    void LimitToSession(QString& condition, ContactFields& contact);
    int DistancePoints(Contact& contact, const QStringList& parts);
    int RulePoints(Contact& contact, const QStringList& parts);
    std::optional<bool> ContactWordApplies(const QString& word, Contact& contact, bool distanceRule);
    QString Lookup(const QString& type, const QString& abbreviation);
    // The station's section comes from its call (Russian oblasts, Argentine provinces).
    bool HasCallDerivedSection(const ContactFields& contact) const;
};
