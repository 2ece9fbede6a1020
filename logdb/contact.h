#pragma once
// One contact (QSO), or one QTC traffic row of the WAE contests, while the program works with
// it: the contact being typed in an entry window, a row read back for editing, rescoring,
// export or display, a contact received from another computer or read from a file.
//
// Its stored fields mirror the columns of table ZUZOR one to one. Contest rules read and set
// them by name, so the member names (letter case included: `name`, `Callarea`) are part of
// the interface. ToRow is the only code that writes a contact row.

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "logdb/contact_fields.h"

class CallHistory;
class Country;
namespace DBInterface {
class Recordset;
}

class Contact;

// What a contact needs of parts of the program that are built elsewhere. Each is optional:
// unset, it stands for "nothing there" as noted.
namespace ContactHooks {
// The entry window's QTC state ("QSO" while no QTC traffic is being sent or received).
// Unset: "QSO".
inline std::function<QString()> QTCState;
// The radio number of the entry window whose contact is being quick-edited. Unset: 0 (none).
inline std::function<int()> QuickEditRadioNr;
// Appends one line to the transaction log. Unset: no journal is kept.
inline std::function<void(const QString& line)> WriteTransactionLog;
// The contact's network record (the text after the old time stamp in the transaction line).
// Unset: "".
inline std::function<QString(const Contact&)> QSOString;
// The running score. HasScore unset: there is none. RebuildScore fills it anew from the log.
// AddToScore adds a logged contact; false when it gave no score row back.
inline std::function<bool()> HasScore;
inline std::function<void()> RebuildScore;
inline std::function<bool(Contact&)> AddToScore;
// The QTC completion test of the log. Unset: false.
inline std::function<bool(Contact&)> IsQTCSntRcvd;
}  // namespace ContactHooks

// A bulk store (an import) as one transaction: while a batch is open, a stored row keeps its
// transaction-log line in the batch and leaves the score alone. The owner commits the rows,
// then calls Flush to write the lines; a batch destroyed without Flush (the rows were rolled
// back) writes nothing. Batches do not nest.
class ContactStoreBatch {
public:
    ContactStoreBatch();
    ~ContactStoreBatch();
    ContactStoreBatch(const ContactStoreBatch&) = delete;
    ContactStoreBatch& operator=(const ContactStoreBatch&) = delete;
    static ContactStoreBatch* Active();
    void Keep(const QString& journalLine) { NextLine() += journalLine; }
    // The kept lines so far, with the separator of the next one: a stored contact appends its
    // line in place.
    QString& NextLine();
    // Writes the kept lines to the transaction log and closes the batch.
    void Flush();

private:
    // The lines kept so far, separated by CR LF, as they go to the log in one write.
    QString m_lines;
    bool m_hasLines = false;
    bool m_open = true;
};

// Where ToRow writes a contact's row: a recordset's row in add or edit mode, or a row writer
// of the caller's own (the rescore writes the rows of its walk itself).
class ContactRowSink {
public:
    virtual ~ContactRowSink() = default;
    // The time stamp the row holds before the write (Null for a new row).
    virtual QVariant StoredTimestamp() = 0;
    virtual void SetField(const char* column, const QVariant& value) = 0;
    // The writer's usual field types; a sink may compare them without making a variant.
    virtual void SetText(const char* column, const QString& value) { SetField(column, value); }
    virtual void SetWhole(const char* column, int value) { SetField(column, value); }
    virtual void SetReal(const char* column, double value) { SetField(column, value); }
    virtual void SetTime(const char* column, const QDateTime& value) { SetField(column, QVariant::fromValue(value)); }
    // Stores the row; fails as Recordset::Update does (a taken key, a deleted row).
    virtual void Update() = 0;
    // Drops the values of a row that was not stored.
    virtual void CancelUpdate() = 0;
    // The row is being added, not one stored before.
    virtual bool IsNewRow() const { return false; }
};

// Set once a duplicate-key refusal of a contact row has been shown to the operator; only
// program start clears it.
inline bool gDupeTimeStampWarned = false;

class Contact : public QObject, public ContactFields, public std::enable_shared_from_this<Contact> {
    Q_OBJECT
public:
    explicit Contact(QObject* parent = nullptr);
    ~Contact() override;

    // ---- fields that live only in memory ----
    const QString& CallSent() const { return m_CallSent; }
    void SetCallSent(const QString& v) { m_CallSent = v; }
    bool IsChanged() const { return m_IsChanged; }
    void SetIsChanged(bool v) { m_IsChanged = v; }
    // The country of the call: created with the contact and never replaced.
    ::Country& Country() const { return *m_country; }
    ::Country* CountryObject() const override { return m_country.get(); }
    // The call-history record: created with the contact and never replaced.
    std::shared_ptr<CallHistory> CallHist() const { return m_callHist; }
    // The recordset whose current row the contact is being edited in; nullptr when none.
    DBInterface::Recordset* rs() const { return m_rs; }
    void Setrs(DBInterface::Recordset* rs) { m_rs = rs; }

    // ---- stored fields ----
    int ContestNR() const { return m_ContestNR; }
    void SetContestNR(int v) {  // never marks the contact changed
        if (v != m_ContestNR) ++m_fieldEdits;
        m_ContestNR = v;
    }
    QString ContactType() const { return m_ContactType; }
    void SetContactType(const QString& v) { StoreOutcome(m_ContactType, v); }
    int Run1Run2() const override { return m_Run1Run2; }
    void SetRun1Run2(int v) override { Store(m_Run1Run2, v); }
    int RadioInterfaced() const { return m_RadioInterfaced; }
    void SetRadioInterfaced(int v) { Store(m_RadioInterfaced, v); }
    QString Exchange1() const override { return m_Exchange1; }
    void SetExchange1(const QString& v) override { Store(m_Exchange1, v); }
    QString RoverLocation() const override { return m_RoverLocation; }
    void SetRoverLocation(const QString& v) override {  // never marks changed
        if (v != m_RoverLocation) ++m_fieldEdits;
        m_RoverLocation = v;
    }
    QString WPXPrefix() const override { return m_WPXPrefix; }
    void SetWPXPrefix(const QString& v) override { Store(m_WPXPrefix, v); }
    // WPXPrefix := the WPX prefix of the call.
    void SetWPXPrefix();
    double Band() const override { return m_Band; }
    void SetBand(double mhz) override { Store(m_Band, mhz); }
    QString Operator() const { return m_Operator; }
    void SetOperator(const QString& v) { Store(m_Operator, v); }
    QString GridSquare() const override { return m_GridSquare; }
    // A different grid marks the contact changed and raises GridChanged.
    void SetGridSquare(const QString& v) override;
    QString Power() const override { return m_Power; }
    void SetPower(const QString& v) override { Store(m_Power, v); }
    QString MiscText() const override { return m_MiscText; }
    void SetMiscText(const QString& v) override { Store(m_MiscText, v); }
    QString Continent() const override { return m_Continent; }
    void SetContinent(const QString& v) override { Store(m_Continent, v); }
    int IsMultiplier3() const { return m_IsMultiplier3; }
    void SetIsMultiplier3(int v) { Store(m_IsMultiplier3, v); }
    int IsMultiplier2() const { return m_IsMultiplier2; }
    void SetIsMultiplier2(int v) { Store(m_IsMultiplier2, v); }
    int IsMultiplier1() const { return m_IsMultiplier1; }
    void SetIsMultiplier1(int v) { Store(m_IsMultiplier1, v); }
    int Points() const override { return m_Points; }
    void SetPoints(int v) override { StoreOutcome(m_Points, v); }
    int SentNR() const override { return m_SentNR; }
    void SetSentNR(int v) override { Store(m_SentNR, v); }
    int ZN() const override { return m_ZN; }
    void SetZN(int v) override { Store(m_ZN, v); }
    int CK() const override { return m_CK; }
    void SetCK(int v) override { Store(m_CK, v); }
    QString Prec() const override { return m_Prec; }
    void SetPrec(const QString& v) override { Store(m_Prec, v); }
    QString Sect() const override { return m_Sect; }
    void SetSect(const QString& v) override { Store(m_Sect, v); }
    int NR() const override { return m_NR; }
    void SetNR(int v) override { Store(m_NR, v); }
    QString Comment() const override { return m_Comment; }
    void SetComment(const QString& v) override { Store(m_Comment, v); }
    QString name() const override { return m_name; }
    void Setname(const QString& v) override { Store(m_name, v); }
    QString QTH() const override { return m_QTH; }
    void SetQTH(const QString& v) override { Store(m_QTH, v); }
    QString StationPrefix() const { return m_StationPrefix; }
    void SetStationPrefix(const QString& v) { Store(m_StationPrefix, v); }
    // The master prefix of the contact's country ("" when none was found).
    QString CountryPrefix() const override;
    // Stores the raw text (the column as read or given), not the country.
    void SetCountryPrefix(const QString& v) override { Store(m_CountryPrefixRaw, v); }
    const QString& RawCountryPrefix() const { return m_CountryPrefixRaw; }
    // The reports read as the mode's default report while none is stored.
    QString SNT() const override;
    void SetSNT(const QString& v) override { Store(m_SNT, v); }
    QString RCV() const override;
    void SetRCV(const QString& v) override { Store(m_RCV, v); }
    QString BaseSNT() const { return m_SNT; }
    QString BaseRCV() const { return m_RCV; }
    QString ContestName() const { return m_ContestName; }
    void SetContestName(const QString& v) { Store(m_ContestName, v); }
    QString Mode() const override { return m_Mode; }
    void SetMode(const QString& v) override { Store(m_Mode, v); }
    double Freq() const override { return m_Freq; }
    // Also sets Band from the frequency.
    void SetFreq(double kHz) override;
    double XmitFrequency() const { return m_XmitFrequency; }
    void SetXmitFrequency(double kHz) { Store(m_XmitFrequency, kHz); }
    // Held as whole numbers; set as numbers, rounded half to even.
    double RadioNr() const { return m_RadioNr; }
    void SetRadioNr(double v) { StoreRounded(m_RadioNr, v); }
    double ContactNetworkedCompNr() const { return m_ContactNetworkedCompNr; }
    void SetContactNetworkedCompNr(double v) { StoreRounded(m_ContactNetworkedCompNr, v); }
    QString CallSign() const override { return m_CallSign; }
    // Another call marks the contact changed, finds its country, raises CallsignChanged and
    // sets the WPX prefix; the call already held does nothing at all.
    void SetCallSign(const QString& call) override;
    QDateTime Timestamp() const override { return m_Timestamp; }
    void SetTimestamp(const QDateTime& v) override;

    // ---- events raised on request ----
    // Re-announces a call change, e.g. so an entry window re-evaluates it under new rules.
    void CallChanged(const QString& oldCall, const QString& newCall) { emit CallsignChanged(oldCall, newCall); }
    void GridChanged() { emit GridChanged(this); }
    void UpdateRates(bool isLogging) { emit UpdateRates(this, isLogging); }

    // ---- the row ----
    // Fills the contact from the recordset's current row. With findCountry the call goes
    // through SetCallSign (look-up and event when it differs); otherwise it is stored as is.
    void FromRow(DBInterface::Recordset& rs, bool findCountry);
    // Writes the contact into the recordset's row (in add or edit mode) and stores it, then
    // writes its transaction line and updates the score. True once the row is stored; false
    // when rs is null, when the row is refused (its key exists) or on any earlier failure.
    // rowStored, when given, runs as soon as the row is stored, before the transaction line
    // and the score; it must not throw.
    bool ToRow(DBInterface::Recordset* rs, bool TriggerEvent, bool NoLookup, bool ReEditQSO,
               const std::function<void()>& rowStored = {});
    bool ToRow(ContactRowSink& row, bool TriggerEvent, bool NoLookup, bool ReEditQSO,
               const std::function<void()>& rowStored = {});

    // ---- logging, editing, deleting and rescoring (contact_logging.cpp) ----
    // Stamps the contact with the time, the frequencies and mode of the station's radio of that
    // number, and with this station's contest, log and numbers.
    void UpdateContactInfoOn(int radioNr);
    // Points := the current contest's points for the contact (0 when the rules fail).
    void ComputePoints();
    // Stores the contact as a new row of the recordset and makes that row current.
    void LogContact(DBInterface::Recordset& aRecordSet);
    // Puts the current row of the contact's recordset into edit mode.
    void Edit();
    // Opens the edit dialog on the recordset's current row; returns when it closes.
    void EditRow(DBInterface::Recordset& rs);
    // Opens the edit dialog on this contact; returns when it closes.
    void EditData(bool Save);
    // The operator's delete, after confirmation; true when the contact was deleted.
    bool DeleteContact();
    // Moves the contact's row to the deleted contacts, or removes a deleted one for good.
    void DeleteContactNoPrompt(bool ntwk);
    // Re-evaluates country, band, multipliers, zone, points and contact type of a row read
    // back; IsChanged tells whether it needs writing.
    void Rescore();
    // Hands the contact to the spot list as a spot of the own station.
    void SpotContact(bool IsWorked);

    // ---- record helpers ----
    // A dupe under the current contest's rules; sets ContactType ("D", "N" or "").
    bool IsDupe();
    void CopyFrom(const Contact& aContact);
    // Clears the contact for the next entry.
    void ClearFields();
    // Same exchange fields (grid, section, exchange, rover location, zone, precedence, check,
    // power, name).
    bool IsEqual(const Contact& aContact) const;
    bool IsEmpty() const;
    // The label of the first field too long for its column; "" when all fit.
    QString ErrorCheckData() const;

    // ---- derived values ----
    float Heading() const;
    float LPHeading() const;
    double KMDistance(const QString& aGridSquare) const;
    double LatFromGridSquare() const;
    double LongFromGridSquare() const;
    QString GridBearingDescription() const;
    QString BearingDescription() const;
    QString Description() const;
    int ZoneForCurrentContest();
    bool IsUS() const;
    bool IsVE() const;
    bool IsUSVE() const;
    bool IsUSVEKL() const;
    bool IsUSVEKLKH6KP4KP2() const;
    bool IsCommonwealth() const;
    QString Callarea() const;
    QString WPXCallArea() const;
    QString SectionFromComment() const;
    QString StateFromComment() const;
    bool IsMult();
    bool IsMultZN();
    int MultCount();
    bool IsAnyMult();
    bool IsWorkable();
    bool IsQTC() const;
    bool IsQTCSR();
    void UpdateFromCallHistory();
    void FindSect();

    // ---- export lines (contact_cabrillo.cpp) ----
    // The Cabrillo QSO line in the current contest's format, without a line end; "" when the
    // contest has none. With CheckForNonIntfcRadio a contact not from a controlled radio
    // carries its band's frequency. Formats 1 and 2-3 store the sent exchange in SNT.
    QString CabrilloString(bool CheckForNonIntfcRadio);
    QString CabrilloString1(bool CheckForNonIntfcRadio);
    QString CabrilloString2(int fmt, bool CheckForNonIntfcRadio);
    QString CabrilloString4(int fmt, bool CheckForNonIntfcRadio);
    QString CabrilloString99(bool CheckForNonIntfcRadio);
    // The Cabrillo band designator of Band ("144", "1.2G", "10G" ...).
    QString CabrilloBand() const;
    // The REG1TEST (EDI) QSO record: fifteen fields separated by ";".
    QString REG1TESTString() const;
    // The printed log line and its column header: the contest's own when it writes one.
    QString GenericPrintString();
    static QString GenericPrintStringHeader();
    QString BaseGenericPrintString();
    static QString BaseGenericPrintStringHeader();

    // ---- ADIF (contact_adif.cpp) ----
    // The contact as one ADIF record: its fields in the fixed order, each with a leading
    // blank, then " <EOR>"; no line end. Reads the current contest and the own station.
    QString ADIFString() const;
    // One field " <TYP:n>value" (n counts the value's bytes in the file's code page); "" for
    // an empty value, so empty fields are left out.
    static QString ADIFParm(const QString& Typ, const QString& aStr);

    Kind FieldsKind() const override { return Kind::Contact; }
    const bool* KnownMultiplier(int kind) const override;

signals:
    void CallsignChanged(const QString& oldCall, const QString& newCall);
    void UpdateRates(Contact* contact, bool isLogging);
    void GridChanged(Contact* contact);

private:
    // Marks the contact changed when the value differs, then stores it.
    template <class T>
    void Store(T& field, const T& value) {
        if (!(field == value)) {
            m_IsChanged = true;
            ++m_fieldEdits;
        }
        field = value;
    }
    // Points and contact type are what the dupe and multiplier tests decide, never what they
    // read: changing them leaves the tests' answers standing.
    template <class T>
    void StoreOutcome(T& field, const T& value) {
        if (!(field == value)) m_IsChanged = true;
        field = value;
    }
    void StoreRounded(int& field, double value);
    // The steps of ToRow that write the row and store it.
    void WriteRow(ContactRowSink& row, bool NoLookup);
    void AfterStored(const QDateTime& oldTimestamp, bool ReEditQSO);
    bool RescoredIsDupe() const;
    std::shared_ptr<Contact> SharedSelf();

    // What Rescore just asked, for the row written next: the walk writes a rescored contact at
    // once, and the same questions would be asked again of the same rows and fields. Each
    // answer stands while no field the tests read has changed since it was given
    // (m_fieldEdits counts those changes).
    struct RescoreAnswers {
        bool valid = false;  // the rescore has ended
        quint32 edits = 0;   // m_fieldEdits when the rescore ended
        bool dupeKnown = false;
        bool dupe = false;
        int multKinds = 0;       // the kinds asked
        quint32 multEdits = 0;   // m_fieldEdits once they were asked
        bool mult[3] = {};
    };
    RescoreAnswers m_rescored;
    quint32 m_fieldEdits = 0;

    QString m_CallSent;
    bool m_IsChanged = false;
    std::shared_ptr<::Country> m_country;
    std::shared_ptr<CallHistory> m_callHist;
    DBInterface::Recordset* m_rs = nullptr;

    QDateTime m_Timestamp;
    QString m_CallSign;
    double m_Freq = 0;
    double m_XmitFrequency = 0;
    QString m_Mode;
    QString m_ContestName;
    QString m_SNT;
    QString m_RCV;
    QString m_CountryPrefixRaw;
    QString m_StationPrefix;
    QString m_QTH;
    QString m_name;
    QString m_Comment;
    int m_NR = 0;
    QString m_Sect;
    QString m_Prec;
    int m_CK = 0;
    int m_ZN = 0;
    int m_SentNR = 0;
    int m_Points = 0;
    int m_IsMultiplier1 = 0;
    int m_IsMultiplier2 = 0;
    int m_IsMultiplier3 = 0;
    QString m_Power;
    double m_Band = 0;
    QString m_WPXPrefix;
    QString m_Exchange1;
    int m_RadioNr = 0;
    int m_ContestNR = 0;
    QString m_Operator;
    QString m_GridSquare;
    QString m_MiscText;
    QString m_Continent;
    QString m_ContactType;
    int m_Run1Run2 = 0;
    QString m_RoverLocation;
    int m_RadioInterfaced = 0;
    int m_ContactNetworkedCompNr = 0;
};
