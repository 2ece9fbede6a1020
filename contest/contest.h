#pragma once
// The current contest as the rest of the logger sees it: the contest's row of table Contest
// (name, mode, dupe rule, multiplier names, message files, Cabrillo name and version)
// together with its rules object and the logger-state object handed to the rules. Windows
// and database code ask Contest, never the rules object: most members forward to the rules
// and add a default, a guard or a conversion; others answer from the row or the name.
//
// The Contest also serves the band and mode rules as the contest in use (ContestModeSettings).

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVector>
#include <QPair>
#include <functional>
#include <memory>

#include "contest/i_contest.h"
#include "contest/log_items.h"
#include "core/mode.h"
#include "logdb/recordset.h"

class ContestPlugInAPI;

class Contest : public ContestModeSettings {
public:
    using Factory = std::function<std::shared_ptr<IContest>(const QString& name)>;

    Contest() = default;
    // Stops being the contest the band and mode rules follow.
    ~Contest() override;

    // The contest factory (name -> rules object). Until one is installed, a contest gets the
    // rules that every contest shares (ContestRulesBase).
    static void SetFactory(Factory factory);
    static std::shared_ptr<IContest> CreateContestObject(const QString& name);

    // ---- row and objects ----
    // Loads the current row of a Contest recordset and creates and initialises its rules.
    void FromRow(DBInterface::Recordset& rs);
    // The rules object; made by the factory (not initialised) when there is none.
    std::shared_ptr<IContest> contestobj() const;
    void Setcontestobj(std::shared_ptr<IContest> obj) { m_contestobj = std::move(obj); }
    std::shared_ptr<::ContestPlugInAPI> ContestPlugInAPI() const { return m_api; }
    void SetContestPlugInAPI(std::shared_ptr<::ContestPlugInAPI> api) { m_api = std::move(api); }
    DBInterface::Recordset& rs() { return m_rs; }
    void Setrs(const DBInterface::Recordset& rs) { m_rs = rs; }

    const QString& name() const { return m_name; }
    void Setname(const QString& v) {
        m_name = v;
        m_nameHas.clear();
    }
    // Whether the short name holds part. Rules ask this many times for each contact they
    // score: the answers are kept until the name changes.
    bool NameHas(const QString& part) const;
    const QString& DisplayName() const { return m_DisplayName; }
    void SetDisplayName(const QString& v) { m_DisplayName = v; }
    const QString& CabrilloName() const { return m_CabrilloName; }
    void SetCabrilloName(const QString& v) { m_CabrilloName = v; }
    const QString& Mode() const { return m_Mode; }
    void SetMode(const QString& v) { m_Mode = v; }
    int DupeType() const { return m_DupeType; }
    void SetDupeType(int v) { m_DupeType = v; }
    int Period() const { return m_Period; }
    void SetPeriod(int v) { m_Period = v; }
    int PointsPerContact() const { return m_PointsPerContact; }
    void SetPointsPerContact(int v) { m_PointsPerContact = v; }
    const QString& Multiplier1Name() const { return m_Multiplier1Name; }
    void SetMultiplier1Name(const QString& v) { m_Multiplier1Name = v; }
    const QString& Multiplier2Name() const { return m_Multiplier2Name; }
    void SetMultiplier2Name(const QString& v) { m_Multiplier2Name = v; }
    const QString& Multiplier3Name() const { return m_Multiplier3Name; }
    void SetMultiplier3Name(const QString& v) { m_Multiplier3Name = v; }
    // "Master.DTA" when none is stored.
    QString MasterDTA() const;
    void SetMasterDTA(const QString& v) { m_MasterDTA = v; }
    const QString& SSBMessages() const { return m_SSBMessages; }
    void SetSSBMessages(const QString& v) { m_SSBMessages = v; }
    const QString& CWMessages() const { return m_CWMessages; }
    void SetCWMessages(const QString& v) { m_CWMessages = v; }
    const QString& DigiMessages() const { return m_DigiMessages; }
    void SetDigiMessages(const QString& v) { m_DigiMessages = v; }
    // In a QSO party the version of the current log's state party, else the stored text.
    QString CabrilloVersion() const;
    void SetCabrilloVersion(const QString& v) { m_CabrilloVersion = v; }
    bool IsShowMyCountryStations() const { return m_IsShowMyCountryStations; }
    void SetIsShowMyCountryStations(bool v) { m_IsShowMyCountryStations = v; }

    // The stored message file, or the default one in the data folder.
    QString CWMessagesOrDefault() const;
    QString SSBMessagesOrDefault() const;
    QString DigiMessagesOrDefault() const;

    // ---- dupe rule ----
    bool IsAllBand() const { return m_DupeType == 1; }
    bool IsEachBand() const { return m_DupeType == 2; }
    bool IsEachBandMode() const { return m_DupeType == 3; }
    bool IsAllDupesAllowed() const { return m_DupeType == 4; }

    // ---- name tests (case-sensitive) ----
    bool IsDX() const override;
    bool IsCQWWRTTY() const;
    bool IsWAE() const;
    bool IsARRLSS() const;
    bool IsARRLRR() const;
    bool IsVhfUhf() const;
    bool IsCheckAllowed() const;

    // ---- forwarders to the rules ----
    QString MultWindowType() const;
    bool IsShowWARCBands() const override;
    QString ZoneType() const;
    int Nummults() const;
    bool IsCQZoneMultContest() const;
    int IsMultPer(int multNr) const;
    int MultiplierBands() const;
    bool IsQsoNumbersByBand() const;
    int MinimumOffTime() const;
    bool UsesWAECountries() const;
    QDateTime StartOfContest(const QDateTime& date) const;
    QDateTime EndOfContest(const QDateTime& date) const;
    QString ScoreSqlString() const;
    QString ScoreSummaryMultNames() const;
    QString Version() const;
    ScoreValue ComputeScore(int points, int m1, int m2, int m3) const;
    QString MultSqlString(ContactFields& c) const;
    QString MultSqlString2(ContactFields& c) const;
    QString MultSqlString3(ContactFields& c) const;
    QString DupeSqlString(ContactFields& c) const;
    QString DigitalModeSqlString(ContactFields& c) const;
    QString SentExch(Contact& c) const;
    QString RcvdExch(Contact& c) const;
    // The rules' own Cabrillo line of a contact (format 99).
    QString ContactCabrilloString(Contact& c) const;
    QString SetSentExch(const QString& text) const;
    void SetRcvdExch(const QString& text, Contact& c) const;
    QString SetSentTimeForContact(Contact& c) const;
    void CallsignChanged(Contact& c) const;
    void Exchange1Changed(Contact& c, QLineEdit* field) const;
    void NameChanged(Contact& c, QLineEdit* field) const;
    void SpacePressed(Contact& c, bool isDupe, QLineEdit* exchange, QLineEdit* section, QLineEdit* zone,
                      QLineEdit* grid) const;
    void UpdateContactInfoFromContact(Contact& c, QLineEdit* field) const;

    // ---- forwarders with additions ----
    // The rules' points; a failure inside the rules is reported and scores 0.
    int ComputePoints(Contact& c) const;
    // For the current contact of the radio: "Call has a '?' in it", else the rules' text.
    // zoneBoxShown: the entry window shows the zone box (ExchangeError).
    QString QsoErrorString(int radioNr, bool zoneBoxShown = false) const;
    // The check every contact passes before it is logged: the rules' text, and the refusals
    // every contest shares. Where the window shows the zone box, the zone is what the contest
    // scores or counts: a zone box left empty (0) is refused with the rules' zone message, or
    // "Missing/Invalid Zone" where the rules would take it.
    QString ExchangeError(Contact& c, bool zoneBoxShown) const;
    // The rules allow the station and it is not the own call.
    bool IsWorkable(ContactFields& c) const;
    // The rules' frame caption for the focus window's contact.
    QString FrameText() const;
    // The rules' extra key condition for the right window's contact; "" for none.
    QString CreateKeysSQLString() const;
    // Upper-cased; "ARRL_SECT" when the rules name none.
    QString SectionADIFName() const;
    LogItems LogInfo() const;
    LogItems EntryWindowInfo() const;
    // "CONTEST: " + CabrilloName + CR LF.
    QString CabrilloString() const;
    // The current log's filter (" ContestNR = <nr> ").
    QString SQLWhereString() const;

    // ---- other ----
    // The entry fields include the sent report box.
    bool IsRSTContest() const;
    // The mode the current log fixes for its contacts; empty for general logging and
    // multi-mode logs; "SSB" becomes the sideband of the active radio's frequency.
    QString ContactMode() const override;
    // The current log's mode category.
    QString ModeCategory() const override;
    // Puts the radio in the mode the contest calls for at that frequency.
    void SetMode(double freq, int radioNr) const;
    // DisplayName - start to end - count QSOs.
    QString Description(const QDateTime& date, int qsoCount) const;
    // The multiplier field names other than "N/A", upper-cased, in the order 1, 2, 3.
    QStringList MultNames() const;

    // ---- multiplier bands ----
    // Whether a band index (1 = 160 m ... 26, 0 off the bands) carries multipliers under a
    // MultiplierBands code: 1000 160-10 m without WARC, 1001 all HF, 1002 1000 plus 6 m and
    // 2 m, 1003 6 m and up, any other value that one band index.
    static bool IsOnMultiplierBand(int bandIndex, int multiplierBands);
    // The frequency lies on one of the contest's multiplier bands.
    bool IsMultiplierBand(double kHz) const;
    // Why a contact at that frequency counts nothing in this contest ("" when its band
    // counts): a band outside the contest's bands of table ContestBandsModes, or, for a
    // contest that keeps its own set there, a WARC band in a contest that does not show the
    // WARC bands or an HF band outside its multiplier bands ("30m WARC band not in this
    // contest: 0 points"). Such a contact is still logged: it scores 0 and sets no multiplier.
    QString BandNotCounted(double kHz) const;
    // Why a contact in that mode counts nothing in this contest ("USB not in this contest: 0
    // points"; "" when its mode counts, or for a contact without a mode).
    QString ModeNotCounted(const QString& mode) const;
    // The band's reason, else the mode's; "" when the contact counts.
    QString NotCounted(double kHz, const QString& mode) const;
    // " and (band = 1.8 or band = 3.5 ...)": the rows of the bands this contest counts, for
    // multiplier questions that look across bands; "" when it counts every band.
    QString CountedBandsClause() const;
    // " and (... Mode in ('CW', 'CW-R'))": the rows of the modes this contest counts, for every
    // multiplier question; "" when it counts every mode.
    QString CountedModesClause() const;

private:
    IContest& Rules() const;
    // The band indices (bit i for index i) this contest counts.
    quint32 CountedBands() const;

    QString m_name, m_DisplayName, m_CabrilloName, m_Mode;
    // NameHas's answers for m_name.
    mutable QVector<QPair<QString, bool>> m_nameHas;
    int m_DupeType = 0;
    int m_Period = 0;
    int m_PointsPerContact = 0;
    QString m_Multiplier1Name, m_Multiplier2Name, m_Multiplier3Name;
    QString m_MasterDTA, m_SSBMessages, m_CWMessages, m_DigiMessages, m_CabrilloVersion;
    bool m_IsShowMyCountryStations = true;
    DBInterface::Recordset m_rs;
    mutable std::shared_ptr<IContest> m_contestobj;
    // The rules object, made on first use.
    const std::shared_ptr<IContest>& LoadedRules() const;
    std::shared_ptr<::ContestPlugInAPI> m_api;
};

namespace ContestFramework {

// Loads the contest of that name and the log of that number as the station's current contest
// and log (the objects stay, reloaded in place; they are made when the station has none): the
// contest's row of table Contest through Contest::FromRow, then the log's row of table
// ContestInstance through ContestInstance::FromRow. The contest becomes the one the band and
// mode rules follow. The caller raises the station's events afterwards.
void LoadCurrentContest(const QString& name, int contestNr);

}  // namespace ContestFramework
