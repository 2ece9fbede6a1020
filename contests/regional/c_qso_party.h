#pragma once
// The state, provincial and regional QSO parties, all under the one contest "QSOPARTY". The
// log's subtype names the party ("CA", "PA", "7QP", "NEWE", "MAQP", "IN7QPNE" ...) and every
// member branches on it; a party the class does not list takes each table's last row. Most
// rules differ between an entry inside the party's area and one outside it (MyStateContest).
// Stations inside the area send their county, others their state or province, "DX" or their
// country prefix. The class keeps no state of its own but the last Maine exchange and its
// points; the bonus-station list and the once-a-run notices are globals of the program.
//
// The members are spread over three files: c_qso_party.cpp (registration, constants, periods,
// in-state rules, exchange entry and checks), c_qso_party_tables.cpp (the parties' tables) and
// c_qso_party_scoring.cpp (points, bonus stations, multipliers, Cabrillo line and log columns).

#include <QDateTime>
#include <QString>

#include "contests/regional/regional_rules_base.h"

class CQSOPartyNR : public RegionalRulesBase {
public:
    // ---- registration, constants and layout --------------------------------------------------

    QString MultWindowType() const override { return StateListType(); }
    bool IsShowMyCountryStations() override { return true; }
    bool IsShowWARCBands() override { return false; }
    bool IsCQZoneMultContest() override { return false; }
    bool UsesWAECountries() override { return false; }
    QString ZoneType() override { return QStringLiteral("CQ"); }
    QString SectionADIFName() override { return QStringLiteral("SECTION"); }
    int MultiplierBands() override { return 1000; }
    QString MultSqlString3(ContactFields&) override { return RulesKit::kExit; }
    QString CreateKeysSQLString(Contact&) override { return QString(); }
    QString SpotInfo(Contact&) override { return QString(); }
    QString SetSentTimeForContact(Contact&) override { return QString(); }
    QString GenericPrintString(Contact&) override { return QString(); }
    QString GenericPrintStringHeader() override {
        return QStringLiteral("Freq  Md Date       Time MyCall        Exch       Call          Exch             Pt Comment");
    }
    void CallsignChanged(Contact&) override {}
    void UpdateContactInfoFromContact(Contact&, QLineEdit*) override {}
    void GenericLogInfo(LogItems&) override {}
    QString SetSentExch(const QString& text) override { return text; }

    // RST exchanged.
    bool IsRST() const;
    // A serial number exchanged.
    bool IsNR() const;
    // A name (for MD the worked station's category) exchanged.
    bool IsName() const;
    bool IsSection() const { return false; }
    // The party's counties count as multipliers for this entry.
    bool IsCountyAMult();
    // Never a party without multipliers.
    bool IsNoMultParty() const { return false; }

    QString FrameText(Contact& contact) override;
    int Nummults() override;
    QString ScoreSummaryMultNames() override;
    QString DefaultContestExchange(ContestInstance& log) override;
    QString SentExch(Contact& contact) override;
    void SetRcvdExch(const QString& text, Contact& contact) override;
    QString DupeSqlString(ContactFields& contact) override;
    int MinimumOffTime() override;
    bool IsQsoNumbersByBand() override;
    ScoreValue ComputeScore(int points, int mult1, int mult2, int mult3) override;
    QString ScoreSqlString() override;
    QString SpecialInstructions() override;
    // Shows the current bonus-station calls and how to change them (the BONUS command).
    void CurrentBonusStationCalls();

    // ---- parties, contest period and in-state operation ---------------------------------------

    QDateTime StartOfContest(const QDateTime& date) override;
    QDateTime EndOfContest(const QDateTime& date) override;
    // The own station operates inside the party's area.
    bool MyStateContest();
    // The received exchange (the first county typed) lies inside the party's area.
    bool IsQsoMyState(const QString& myState, const QString& exchange, const QString& countryPrefix);
    bool IsWorkable(ContactFields& contact) override;

    // ---- exchange entry and checks ------------------------------------------------------------

    void SpacePressed(Contact& contact, bool isDupe, QLineEdit* exchangeField, QLineEdit* sectionField,
                      QLineEdit* zoneField, QLineEdit* gridField) override;
    void Exchange1Changed(Contact& contact, QLineEdit* exchangeField) override;
    void NameChanged(Contact& contact, QLineEdit* nameField) override;
    QString QsoErrorString(Contact& contact) override;
    void EntryWindowInfo(LogItems& items) override;
    QString RcvdExch(Contact& contact) override;

    // ---- points, bonus stations, multipliers, Cabrillo line and log columns -------------------

    // Fixed points of a few special stations; 0 for any other.
    int SpecialPoints(Contact& contact);
    int ComputePoints(Contact& contact) override;
    QString MultSqlString(ContactFields& contact) override;
    QString MultSqlString2(ContactFields& contact) override;
    int IsMultPer(int multNr) override;
    QString DigitalModeSqlString(ContactFields& contact) override;
    int CabrilloFormat() override;
    QString CabrilloString(Contact& contact) override;
    void LogInfo(LogItems& items) override;

protected:
    void RegisterContests(ContestPlugInAPI& api) override;

private:
    // The log's subtype: the party.
    QString Party() const;
    // The party's state and province list (also the available-multipliers window's type). The
    // first call in an opened database may show a notice (in-state IN, 7QP, NEWE) or an error
    // (in-state IN7QPNE).
    QString StateListType() const;
    // DE and VT score by power category; every other party 1.
    int PowerMultiplier();
    // The own station operates inside that party's area (MyStateContest of the log's party).
    bool InState(const QString& party) const;
    // The state and province list of a party, for an entry in or outside its area.
    static QString StateListOf(const QString& party, bool inState);
    // The party's contest period: the weekday it is counted from, its start and its length.
    struct Period {
        Qt::DayOfWeek base;
        int startMinutes;
        int lengthMinutes;
    };
    static Period PeriodOf(const QString& party);
    // The own country prefix.
    QString MyCountryPrefix() const;

    // "DX" received: the display text and Sect become "DX".
    void ApplyDXExchange(Contact& contact, const QString& received, QString& display);
    // The part before the first "/", or the whole text (a county line counts by its first county).
    static QString TextBeforeSlash(const QString& text);
    static QString FirstCounty(const QString& text) { return TextBeforeSlash(text); }
    // A US (KH6, KL) station, or one that carries a section other than "DX" and its country.
    static bool HasUSSection(ContactFields& object);
    // The same with Canada.
    static bool HasUSVESection(ContactFields& object);
    static bool IsUSStation(ContactFields& object) { return HasUSSection(object); }
    static bool IsUSVEStation(ContactFields& object) { return HasUSVESection(object); }
    bool IsSpotTreatedAsContact() const { return false; }
    // The county key of a text in the party's county list ("" when it is none of its counties).
    QString CountyKey(const QString& text) const;
    // Worked from inside the area, a station of another country than the party's (its call signs
    // no mobile or portable location): what it sends is its state, province or country, never a
    // county of the party (the lists share codes: Ontario County, NY, is "ONT").
    bool IsOutsidePartyCountry(ContactFields& contact) const;
    // CountyKey of what that station sent: "" for a station outside the party's country.
    QString CountyKeyOf(ContactFields& contact, const QString& text) const;
    // The key of a state, province or prefix in the party's state list ("" when none).
    QString StateKey(const QString& text) const;
    // Calls signed "/M", "/R" or with a county suffix keep their home country.
    void FixPortableCountry(ContactFields& contact);

    // Used by the scoring members.
    // Phone ("AM", "FM", a mode ending "SB"), CW (a mode beginning "CW") or digital.
    enum class ModeClass { Phone, Cw, Digital };
    static ModeClass ModeClassOf(const QString& mode);
    // The party's points of a valid contact (ComputePoints after the special and error steps).
    int PartyPoints(Contact& contact);
    // The bonus points of the whole log; fills gBonusPoints and gBonusStationQsos.
    int BonusPoints();
    // The party's default bonus-station list ("" for a party without one).
    QString DefaultBonusStationCalls() const;
    // The sent location of the QSO line: the sent exchange's last word, or the rover location.
    QString CabrilloLocation(Contact& contact);

    // The last Maine exchange and its points.
    QString m_meExchange;
    int m_mePoints = 0;
};
