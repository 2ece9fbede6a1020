/*
 * Moves a contact between its fields and a database row, and keeps what follows from those fields
 * in step. FromRow reads a row through a cached table of column positions. ToRow settles dupe,
 * type and points, lets WriteRow test the multipliers and set the columns, stores the row, passes
 * a journal line on through AfterStored and then updates the score. Setters count edits, and the
 * answers a rescore left in the contact are used only while that count has not moved. While a
 * ContactStoreBatch is active, journal lines collect in it until Flush, and ToRow returns before
 * any scoring.
 */
#include "logdb/contact.h"

#include <QHash>

#include "contest/contest.h"
#include "logdb/call_history.h"
#include "core/band_plan.h"
#include "core/call_sign.h"
#include "core/date_utils.h"
#include "core/day_number.h"
#include "core/error_handler.h"
#include "core/globals.h"
#include "core/mode.h"
#include "station/station.h"
#include "core/status_trace.h"
#include "core/vb_compat.h"
#include "logdb/contest_table.h"
#include "logdb/country.h"
#include "logdb/dupe_mult_queries.h"
#include "logdb/walked_rows.h"
#include "logdb/recordset.h"
#include "platform/msg_box.h"
#include <iterator>
#include <stdexcept>
#include <type_traits>
#include <utility>

namespace {

// Null without a station, and possibly with one, so the callers below test the result before using
// it.
Contest* CurrentContest() { return gStation ? gStation->CurrentContestObject() : nullptr; }

QString CurrentContestName() {
    const Contest* c = CurrentContest();
    return c ? c->name() : QString();
}

// False when no contest is open, so WriteRow then stores multiplier 1 as plain 0 or 1 without a
// band weight.
bool IsWAEContest() {
    const Contest* c = CurrentContest();
    return c && c->IsWAE();
}

QString TextOf(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }

// The columns FromRow reads, in the order it reads them.
enum class RowColumn {
    // The values serve as indexes into kRowColumnNames and into the cached positions. Count has to
    // stay last, as it gives the size of both.
    TS, Call, Freq, Band, QSXFreq, Mode, SNT, RCV, CountryPrefix, StationPrefix, QTH, Name, Comment, NR, Sect, Prec,
    CK, ZN, SentNR, Points, IsMultiplier1, IsMultiplier2, Power, WPXPrefix, Exchange1, RadioNr, Operator, GridSquare,
    ContestNR, ContestName, IsMultiplier3, MiscText, Continent, ContactType, Run1Run2, RoverLocation, RadioInterfaced,
    NetworkedCompNr, Count
};
// Entry n is the name of RowColumn value n, so a column is added at the same place in both lists.
// The assertion below compares only the lengths: two names in swapped order would still build, and
// each field would be read from the other's column.
constexpr const char* kRowColumnNames[] = {
    "TS", "Call", "Freq", "Band", "QSXFreq", "Mode", "SNT", "RCV", "CountryPrefix", "StationPrefix", "QTH", "Name",
    "Comment", "NR", "Sect", "Prec", "CK", "ZN", "SentNR", "Points", "IsMultiplier1", "IsMultiplier2", "Power",
    "WPXPrefix", "Exchange1", "RadioNr", "Operator", "GridSquare", "ContestNR", "ContestName", "IsMultiplier3",
    "MiscText", "Continent", "ContactType", "Run1Run2", "RoverLocation", "RadioInterfaced", "NetworkedCompNr"};
static_assert(std::size(kRowColumnNames) == size_t(RowColumn::Count));

// The columns of a row by the names FromRow reads, found once for each set of columns (a walk
// over a log reads thousands of rows of one set).
class RowColumns {
public:
    // The positions belong to the thread, not to this object: building a RowColumns for another
    // set of columns on the same thread replaces the positions an earlier one still uses. The row
    // is fetched here too, so an object serves the one row that is current now.
    explicit RowColumns(const DBInterface::Recordset& rs) : m_rs(rs), m_row(rs.ReadRow()) {
        thread_local Cache cache;
        m_cache = &cache;
        const QStringList names = rs.FieldNames();
        if (!cache.filled || names != cache.names) {
            for (int c = 0; c < int(RowColumn::Count); ++c) cache.index[c] = IndexOf(names, kRowColumnNames[c]);
            cache.filled = true;
        }
        // The recordset's own list is kept: its next rows compare equal at once, not name by
        // name (another recordset of the same columns holds another list).
        cache.names = names;
    }
    // The field's value, valid until the next call; a name the row lacks fails as the
    // recordset's own look-up does.
    const QVariant& Field(RowColumn column) const {
        // Three ways to the value, cheapest first: the whole row as an array, a pointer to the
        // single field, and last a copy kept in m_value. With the copy, the next call overwrites
        // what the returned reference points to.
        const int i = m_cache->index[int(column)];
        // The row read as a whole: its index is one of the row's names.
        if (i >= 0 && m_row) return m_row[i];
        if (i >= 0)
            if (const QVariant* read = m_rs.ReadField(i)) return *read;
        // For a column that was not found, the look-up by name is made on purpose, so that the
        // recordset raises its own error for the missing name.
        m_value = i >= 0 ? m_rs.Field(i) : m_rs.Field(QLatin1String(kRowColumnNames[int(column)]));
        return m_value;
    }
    // Lets a caller ask first, where Field would fail for a column the row lacks.
    bool Has(RowColumn column) const { return m_cache->index[int(column)] >= 0; }

private:
    struct Cache {
        // Tells a fresh cache from one filled for a recordset without columns. Both hold an empty
        // name list, but in the fresh one the positions are not yet set.
        bool filled = false;
        QStringList names;
        int index[int(RowColumn::Count)];
    };
    // The name as spelt, else in any letter case; -1 when the row lacks it.
    static int IndexOf(const QStringList& names, const char* column) {
        // The exact spelling is tried over the whole list before letter case is ignored. In a row
        // with both "call" and "Call", the look-up for "Call" therefore finds the second, not the
        // first.
        const QLatin1String name(column);
        const qsizetype exact = names.indexOf(name);
        if (exact >= 0) return int(exact);
        for (qsizetype i = 0; i < names.size(); ++i)
            if (names[i].compare(name, Qt::CaseInsensitive) == 0) return int(i);
        return -1;
    }
    // Held by reference, so the recordset must outlive this object.
    const DBInterface::Recordset& m_rs;
    // Null when the recordset does not offer its row as an array; Field then asks for the fields
    // one by one.
    const QVariant* m_row;  // the current row's values, when read plainly
    Cache* m_cache;
    mutable QVariant m_value;
};

// A field's value as QVariant's conversions give it, read directly in the forms the database
// hands back (texts, 64-bit whole numbers, doubles).
QString TextValue(const QVariant& v) {
    // The cast is valid only because the type was tested first; a value of another type takes the
    // slower conversion.
    return v.typeId() == QMetaType::QString ? *static_cast<const QString*>(v.constData()) : v.toString();
}
int IntValue(const QVariant& v) {
    return v.typeId() == QMetaType::LongLong ? int(*static_cast<const qlonglong*>(v.constData())) : v.toInt();
}
double DoubleValue(const QVariant& v) {
    // Whole numbers are handled as well as doubles, because a column such as Freq or Band may come
    // back as a 64-bit integer, 14 instead of 14.0.
    switch (v.typeId()) {
    case QMetaType::Double:
        return *static_cast<const double*>(v.constData());
    case QMetaType::LongLong:
        return double(*static_cast<const qlonglong*>(v.constData()));
    default:
        return v.toDouble();
    }
}

// These columns hold one blank rather than an empty text.
QString BlankWhenEmpty(const QString& v) { return v.isEmpty() ? QStringLiteral(" ") : v; }

// The weight of a new multiplier in the WAE contests by band.
int WAEBandWeight(double band) {
    // Comparing doubles for equality works here, since 3.5 and the whole numbers have exact binary
    // forms. A band that is not listed, 1.8 for instance, weighs 0, so a new multiplier there is
    // stored as 0.
    if (band == 3.5) return 4;
    if (band == 7) return 3;
    if (band == 14 || band == 21 || band == 28) return 2;
    return 0;
}

// WriteRow stores rows with these two exchanges as no multiplier of any kind, even when it is told
// not to look anything up.
bool IsQTCTraffic(const QString& exchange1) {
    return exchange1 == QLatin1String("RQTC") || exchange1 == QLatin1String("SQTC");
}

}  // namespace

// The contact starts with its own empty country and call history objects and with
// DayNumber::Zero() as its time, the same value SetTimestamp and FromRow use in place of an
// invalid time.
Contact::Contact(QObject* parent)
    : QObject(parent), m_country(std::make_shared<::Country>()), m_callHist(std::make_shared<CallHistory>()) {
    m_Timestamp = DayNumber::Zero();
    SetXmitFrequency(0);
    SetFreq(0);
}

Contact::~Contact() = default;

// Compares the value as given, before it is converted: 2.4 over a stored 2 counts as an edit even
// if the field ends up as 2 again. The edit count matters beyond the changed flag, as it makes the
// answers of a rescore stale.
void Contact::StoreRounded(int& field, double value) {
    if (value != field) {
        m_IsChanged = true;
        ++m_fieldEdits;
    }
    field = VB::ClampInt16(value);
}

void Contact::SetWPXPrefix() { SetWPXPrefix(TovoLoggerCommon::WPXPrefix(m_CallSign)); }

// The signal goes out after the field is set, so a listener that reads the contact sees the new
// grid. Setting the same grid again neither signals nor counts as an edit.
void Contact::SetGridSquare(const QString& v) {
    if (v == m_GridSquare) return;
    m_IsChanged = true;
    ++m_fieldEdits;
    m_GridSquare = v;
    emit GridChanged(this);
}

// Comes from the country found for the call sign, not from the text FromRow read out of the row.
// WriteRow uses that stored text instead when NoLookup is set.
QString Contact::CountryPrefix() const { return m_country->CountryPrefix(); }

// An empty report is answered with the default for the current mode but stays empty in the field,
// so it follows a later change of mode. WriteRow stores this answer, not the empty field.
QString Contact::SNT() const { return m_SNT.isEmpty() ? TovoLoggerCommon::DefaultRST(m_Mode) : m_SNT; }

QString Contact::RCV() const { return m_RCV.isEmpty() ? TovoLoggerCommon::DefaultRST(m_Mode) : m_RCV; }

// The band follows the frequency, so a caller that wants a different band has to set it after this
// call.
void Contact::SetFreq(double kHz) {
    Store(m_Freq, kHz);
    SetBand(TovoLoggerCommon::BandFromFreq(kHz));
}

// The order matters to listeners: when CallsignChanged is emitted the call and its country are
// already new, while the WPX prefix is renewed only afterwards. That last step also replaces a
// prefix set by hand, so such a prefix must be set after the call sign.
void Contact::SetCallSign(const QString& call) {
    if (call == m_CallSign) return;
    m_IsChanged = true;
    ++m_fieldEdits;
    const QString old = m_CallSign;
    m_CallSign = call;
    m_country->FindCountry(call);
    emit CallsignChanged(old, call);
    SetWPXPrefix();
}

// Times are held in UTC; an invalid one becomes DayNumber::Zero(), so the field stays valid.
void Contact::SetTimestamp(const QDateTime& v) {
    const QDateTime utc = v.isValid() ? v.toUTC() : DayNumber::Zero();
    Store(m_Timestamp, utc);
}

// The result shares ownership only if a shared pointer already holds the contact. Otherwise it is
// a non-null pointer with a use count of zero: it never deletes the contact, and keeping it does
// not keep the contact alive.
std::shared_ptr<Contact> Contact::SharedSelf() {
    if (auto self = weak_from_this().lock()) return self;
    // A contact not held by a shared pointer is lent to the listeners for the call only.
    return std::shared_ptr<Contact>(std::shared_ptr<Contact>(), this);
}

// With findCountry the call goes through SetCallSign, which looks up the country and emits its
// signal. Without it the call is put in plainly, and CountryPrefix() goes on giving the country of
// the call held before; the row's own prefix is then only in m_CountryPrefixRaw.
void Contact::FromRow(DBInterface::Recordset& rs, bool findCountry) {
    const RowColumns row(rs);
    // The answers of a rescore belong to the contact held until now, not to the row about to be
    // read.
    m_rescored = {};
    m_Timestamp = DBInterface::SqlToDateTime(row.Field(RowColumn::TS));
    if (!m_Timestamp.isValid()) m_Timestamp = DayNumber::Zero();
    m_CountryPrefixRaw.clear();

    const QString call = TextOf(row.Field(RowColumn::Call));
    if (findCountry)
        SetCallSign(call);
    else
        m_CallSign = call;

    // Null columns are skipped further down, so the values set here are what they leave behind.
    // Without this, a contact reused for a second row would keep values of the first. The radio
    // number, Run1Run2 and RadioInterfaced start at 1, not 0.
    m_Freq = m_XmitFrequency = 0;
    m_Mode.clear();
    m_ContestName.clear();
    m_SNT.clear();
    m_RCV.clear();
    m_StationPrefix.clear();
    m_QTH.clear();
    m_name.clear();
    m_Comment.clear();
    m_NR = 0;
    m_Sect.clear();
    m_Prec.clear();
    m_CK = m_ZN = m_SentNR = m_Points = m_IsMultiplier1 = m_IsMultiplier2 = 0;
    m_Power.clear();
    m_Band = 0;
    m_WPXPrefix.clear();
    m_Exchange1.clear();
    m_RadioNr = 1;
    m_ContestNR = 0;
    m_Operator.clear();
    m_GridSquare.clear();
    m_IsMultiplier3 = 0;
    m_MiscText.clear();
    m_Continent.clear();
    m_ContactType.clear();
    m_Run1Run2 = 1;
    m_RoverLocation.clear();
    m_RadioInterfaced = 1;

    auto with = [&row](RowColumn column, auto&& set) {
        const QVariant& v = row.Field(column);
        if (!v.isNull()) set(v);
    };
    // The fields were cleared above and the contact is unchanged afterwards: the values go
    // straight in, without the setters' comparisons (a rescore reads thousands of rows).
    const QVariant& freq = row.Field(RowColumn::Freq);
    // Freq is used up before Band is fetched, because the next Field call may overwrite the value
    // this reference points to. Only hasFreq and m_Freq are needed after that.
    const bool hasFreq = !freq.isNull();
    if (hasFreq) m_Freq = DoubleValue(freq);
    const QVariant& band = row.Field(RowColumn::Band);
    // A stored band wins over one worked out from the frequency. With Freq 14025 and a null Band,
    // the band comes from BandFromFreq(14025); with both null it stays 0.
    if (!band.isNull())
        m_Band = DoubleValue(band);
    else if (hasFreq)
        m_Band = TovoLoggerCommon::BandFromFreq(m_Freq);
    with(RowColumn::QSXFreq, [&](const QVariant& v) { m_XmitFrequency = DoubleValue(v); });
    with(RowColumn::Mode, [&](const QVariant& v) { m_Mode = TextValue(v); });
    // The current contest's name is only the starting value; the row's ContestName replaces it
    // below if the column exists and is not null.
    m_ContestName = CurrentContestName();
    with(RowColumn::SNT, [&](const QVariant& v) { m_SNT = TextValue(v); });
    with(RowColumn::RCV, [&](const QVariant& v) { m_RCV = TextValue(v); });
    with(RowColumn::CountryPrefix, [&](const QVariant& v) { m_CountryPrefixRaw = TextValue(v); });
    with(RowColumn::StationPrefix, [&](const QVariant& v) { m_StationPrefix = TextValue(v); });
    with(RowColumn::QTH, [&](const QVariant& v) { m_QTH = TextValue(v); });
    with(RowColumn::Name, [&](const QVariant& v) { m_name = TextValue(v); });
    with(RowColumn::Comment, [&](const QVariant& v) { m_Comment = TextValue(v); });
    with(RowColumn::NR, [&](const QVariant& v) { m_NR = IntValue(v); });
    with(RowColumn::Sect, [&](const QVariant& v) { m_Sect = TextValue(v); });
    with(RowColumn::Prec, [&](const QVariant& v) { m_Prec = TextValue(v); });
    with(RowColumn::CK, [&](const QVariant& v) { m_CK = IntValue(v); });
    with(RowColumn::ZN, [&](const QVariant& v) { m_ZN = IntValue(v); });
    with(RowColumn::SentNR, [&](const QVariant& v) { m_SentNR = IntValue(v); });
    with(RowColumn::Points, [&](const QVariant& v) { m_Points = IntValue(v); });
    with(RowColumn::IsMultiplier1, [&](const QVariant& v) { m_IsMultiplier1 = IntValue(v); });
    with(RowColumn::IsMultiplier2, [&](const QVariant& v) { m_IsMultiplier2 = IntValue(v); });
    with(RowColumn::Power, [&](const QVariant& v) { m_Power = TextValue(v); });
    with(RowColumn::WPXPrefix, [&](const QVariant& v) { m_WPXPrefix = TextValue(v); });
    with(RowColumn::Exchange1, [&](const QVariant& v) { m_Exchange1 = TextValue(v); });
    with(RowColumn::RadioNr, [&](const QVariant& v) { m_RadioNr = VB::ClampInt16(DoubleValue(v)); });
    with(RowColumn::Operator, [&](const QVariant& v) { m_Operator = TextValue(v); });
    // Unlike its neighbours this goes through the setter, so a row with a grid emits GridChanged.
    // At that moment the columns read below, such as ContestNR and ContactType, are not yet
    // filled.
    with(RowColumn::GridSquare, [&](const QVariant& v) { SetGridSquare(TextValue(v)); });

    // Columns that older logs may lack: a missing one leaves its field as it is.
    auto tolerant = [&](RowColumn column, auto&& set) {
        // Asking first avoids a failing look-up, and its exception, for each absent column of each
        // row. The catch remains for a read that fails although the column is there.
        if (!row.Has(column)) return;
        try {
            with(column, set);
        } catch (...) {
        }
    };
    tolerant(RowColumn::ContestNR, [&](const QVariant& v) { m_ContestNR = IntValue(v); });
    tolerant(RowColumn::ContestName, [&](const QVariant& v) { m_ContestName = TextValue(v); });
    tolerant(RowColumn::IsMultiplier3, [&](const QVariant& v) { m_IsMultiplier3 = IntValue(v); });
    tolerant(RowColumn::MiscText, [&](const QVariant& v) { m_MiscText = TextValue(v); });
    tolerant(RowColumn::Continent, [&](const QVariant& v) { m_Continent = TextValue(v); });
    tolerant(RowColumn::ContactType, [&](const QVariant& v) { m_ContactType = TextValue(v); });
    tolerant(RowColumn::Run1Run2, [&](const QVariant& v) { m_Run1Run2 = IntValue(v); });
    tolerant(RowColumn::RoverLocation, [&](const QVariant& v) { m_RoverLocation = TextValue(v); });
    tolerant(RowColumn::RadioInterfaced, [&](const QVariant& v) { m_RadioInterfaced = IntValue(v); });
    tolerant(RowColumn::NetworkedCompNr, [&](const QVariant& v) { m_ContactNetworkedCompNr = VB::ClampInt16(DoubleValue(v)); });

    // Has to come last, since SetCallSign and SetGridSquare above mark the contact as changed.
    m_IsChanged = false;
}

// Sets the columns but does not store the row; that is left to Update on the sink. With NoLookup
// the contact is written as it stands: the multiplier fields are not tested again, and the country
// prefix is the text once read from a row.
void Contact::WriteRow(ContactRowSink& row, bool NoLookup) {
    auto set = [&row](const char* column, const auto& v) {
        using T = std::decay_t<decltype(v)>;
        // The sink method is picked by the field's exact type while compiling, so changing a
        // member from int to another type also changes how its column is written.
        if constexpr (std::is_same_v<T, QString>) {
            // An empty text is stored as an empty text, never as Null.
            static const QString kEmpty = QStringLiteral("");
            row.SetText(column, v.isNull() ? kEmpty : v);
        } else if constexpr (std::is_same_v<T, int>) {
            row.SetWhole(column, v);
        } else if constexpr (std::is_same_v<T, double>) {
            row.SetReal(column, v);
        } else if constexpr (std::is_same_v<T, QDateTime>) {
            row.SetTime(column, v);
        } else {
            // Types without a sink method of their own go through the general SetField.
            row.SetField(column, QVariant::fromValue(v));
        }
    };
    // The multiplier tests run before any column is written: a contest's test may store the
    // multiplier's key in the contact (its call area in Sect, say), and the row must keep it,
    // however fast the operator logged after typing.
    if (IsQTCTraffic(m_Exchange1)) {
        // Done even with NoLookup, unlike the next branch, so QTC traffic is stored without
        // multipliers in either case.
        SetIsMultiplier1(0);
        SetIsMultiplier2(0);
        SetIsMultiplier3(0);
    } else if (!NoLookup && DBInterface::IsCountsNothingType(m_ContactType)) {
        // A station the contest does not allow, and a dupe, count for nothing.
        SetIsMultiplier1(0);
        SetIsMultiplier2(0);
        SetIsMultiplier3(0);
    } else if (!NoLookup) {
        // The kinds the rescore just asked keep its answers (the tests look them up).
        int m1 = DBInterface::IsMultiplier(*this) ? 1 : 0;
        // In a WAE contest IsMultiplier1 holds a weight and not a flag: a new multiplier on band 7
        // is stored as 1 * 3 = 3, on band 21 as 2.
        if (IsWAEContest()) m1 *= WAEBandWeight(m_Band);
        SetIsMultiplier1(m1);
        SetIsMultiplier2(DBInterface::IsMultiplierTwo(*this) ? 1 : 0);
        SetIsMultiplier3(DBInterface::IsMultiplierThree(*this) ? 1 : 0);
    }
    set("Call", m_CallSign);
    set("TS", m_Timestamp);
    set("Freq", m_Freq);
    set("QSXFreq", m_XmitFrequency);
    set("Mode", m_Mode);
    set("ContestName", m_ContestName);
    set("SNT", SNT());
    set("RCV", RCV());
    set("CountryPrefix", NoLookup ? m_CountryPrefixRaw : CountryPrefix());
    set("StationPrefix", m_StationPrefix);
    set("QTH", m_QTH);
    set("Name", m_name.left(20));
    set("Comment", m_Comment);
    set("NR", m_NR);
    set("Sect", m_Sect);
    set("Prec", m_Prec);
    set("CK", m_CK);
    set("ZN", m_ZN);
    set("SentNR", m_SentNR);
    set("Points", m_Points);

    set("IsMultiplier1", m_IsMultiplier1);
    set("IsMultiplier2", m_IsMultiplier2);
    set("IsMultiplier3", m_IsMultiplier3);

    set("Power", m_Power);
    set("Band", m_Band);
    set("WPXPrefix", m_WPXPrefix);
    set("Exchange1", m_Exchange1);
    set("RadioNr", m_RadioNr);
    set("NetworkedCompNr", m_ContactNetworkedCompNr);
    set("ContestNR", m_ContestNR);
    set("Operator", BlankWhenEmpty(m_Operator));
    // An empty grid leaves the stored one as it was.
    if (!m_GridSquare.isEmpty()) set("GridSquare", m_GridSquare);
    set("MiscText", BlankWhenEmpty(m_MiscText));
    set("Continent", BlankWhenEmpty(m_Continent));
    set("ContactType", m_ContactType);
    set("Run1Run2", m_Run1Run2);
    set("RoverLocation", m_RoverLocation);
    set("RadioInterfaced", m_RadioInterfaced);
}

namespace {
// The batch that takes the journal lines now, not owned here. Null means that each stored row is
// journalled and scored on its own.
ContactStoreBatch* gActiveBatch = nullptr;
}

// Batches do not nest. When this throws, the destructor of the failed object does not run, so the
// batch already open stays active.
ContactStoreBatch::ContactStoreBatch() {
    if (gActiveBatch) throw std::logic_error("ContactStoreBatch: a batch is already open");
    gActiveBatch = this;
}

// Only Flush writes the lines, so a batch that is destroyed without it drops them. The comparison
// is needed because, after a Flush, another batch may have become active while this object still
// exists.
ContactStoreBatch::~ContactStoreBatch() {
    if (gActiveBatch == this) gActiveBatch = nullptr;
}

ContactStoreBatch* ContactStoreBatch::Active() { return gActiveBatch; }

// Returns the text itself for the caller to append one line to. The separator goes in front of
// each line but the first, so the text does not end in a line break; the flag decides this, not
// whether the text is empty.
QString& ContactStoreBatch::NextLine() {
    if (m_hasLines) m_lines += QStringLiteral("\r\n");
    m_hasLines = true;
    return m_lines;
}

void ContactStoreBatch::Flush() {
    // The batch steps down before it writes, so a row stored from now on is journalled directly.
    // Clearing m_open before the write makes a second Flush do nothing, even if the first one
    // failed in the hook.
    if (gActiveBatch == this) gActiveBatch = nullptr;
    if (!m_open) return;
    m_open = false;
    // One write for the whole batch: the journal syncs once, not once per row.
    if (ContactHooks::WriteTransactionLog && m_hasLines) ContactHooks::WriteTransactionLog(m_lines);
    m_lines.clear();
    m_hasLines = false;
}

// Does nothing when no journal hook is set. oldTimestamp is the time the row held before this
// store, which may differ from the time in the record when an edit changed it.
void Contact::AfterStored(const QDateTime& oldTimestamp, bool ReEditQSO) {
    if (!ContactHooks::WriteTransactionLog) return;
    const QString record = ContactHooks::QSOString ? ContactHooks::QSOString(*this) : QString();
    // The line is the message word, the row's old time stamp, then the record: written
    // straight into the batch's text while one is open.
    const QStringView word = ReEditQSO ? QStringView(u"ReEditQSO%") : QStringView(u"QSO%");
    auto write = [&](QString& line) {
        line += word;
        // The 19 characters have no terminating zero, which is why the length is given with them.
        // A time that WriteDateTime refuses is formatted the general way instead.
        char16_t stamp[19];
        if (TovoLoggerCommon::WriteDateTime(oldTimestamp, stamp))
            line += QStringView(stamp, 19);
        else
            line += TovoLoggerCommon::FormatDateTime(oldTimestamp);
        line += QLatin1Char('%');
        line += record;
    };
    if (gActiveBatch) {
        write(gActiveBatch->NextLine());
        return;
    }
    QString line;
    // 20 is the 19 characters of the time stamp and the "%" after it. For "QSO%" and a record of
    // 100 characters this reserves 4 + 20 + 100 = 124.
    line.reserve(word.size() + 20 + record.size());
    write(line);
    ContactHooks::WriteTransactionLog(line);
}

namespace {

// Lets ToRow and WriteRow work on a recordset through the same interface as on other row targets.
// The recordset is only referred to and must outlive the sink.
class RecordsetRowSink : public ContactRowSink {
public:
    explicit RecordsetRowSink(DBInterface::Recordset& rs) : m_rs(rs) {}
    QVariant StoredTimestamp() override { return m_rs.Field(QStringLiteral("TS")); }
    void SetField(const char* column, const QVariant& value) override { m_rs.SetField(QLatin1String(column), value); }
    void Update() override { m_rs.Update(); }
    void CancelUpdate() override {
        // ToRow cancels on several error paths, some of which are reached when no edit is pending
        // or the recordset is closed; the test makes the call do nothing then.
        if (m_rs.IsOpen() && m_rs.IsEditing()) m_rs.CancelUpdate();
    }
    bool IsNewRow() const override { return m_rs.IsAdding(); }

private:
    DBInterface::Recordset& m_rs;
};

}  // namespace

// Wraps the recordset in a sink that lives for this call and hands over to the overload below.
// Without a recordset nothing is stored, and the answer is false.
bool Contact::ToRow(DBInterface::Recordset* rs, bool TriggerEvent, bool NoLookup, bool ReEditQSO,
                    const std::function<void()>& rowStored) {
    if (!rs) {
        TovoLoggerCommon::TraceLine(QStringLiteral("begin ToRow"), TovoLoggerCommon::kTracePerformance);
        return false;
    }
    RecordsetRowSink row(*rs);
    return ToRow(row, TriggerEvent, NoLookup, ReEditQSO, rowStored);
}

// Stores the contact and then brings the score up to date, in two separate try blocks, because a
// failure in the second no longer undoes the stored row. The function rowStored, if given, runs
// after the row is stored and before its journal line is written.
bool Contact::ToRow(ContactRowSink& row, bool TriggerEvent, bool NoLookup, bool ReEditQSO,
                    const std::function<void()>& rowStored) {
    Q_UNUSED(TriggerEvent);
    TovoLoggerCommon::TraceLine(QStringLiteral("begin ToRow"), TovoLoggerCommon::kTracePerformance);

    auto logError = [this](const ErrorInfo& info) {
        CommonWithVemb::WriteErrorLog(QStringLiteral("ToRow ") + QString::number(info.number) + QLatin1Char(' ') +
                                      m_CallSign + QLatin1Char(' ') + VB::FormatGeneralDate(m_Timestamp));
    };
    auto report = [this](const ErrorInfo& info) {
        CommonWithVemb::ErrorHandler(this, QStringLiteral("Contact_ToRow"),
                                     QString::number(info.number) + QStringLiteral(" - ") + info.description);
    };

    try {
        // An operator's new contact goes into a log that exists: under a log number without its
        // row (a damaged or hand-edited database) it would belong to no log.
        if (TriggerEvent && !NoLookup && !ReEditQSO && m_ContestNR != -1 && row.IsNewRow() &&
            DBInterface::gLogDatabase && !DBInterface::HasLogRow(m_ContestNR)) {
            // Gives up the row that was being added, so that it does not stay pending in the
            // recordset.
            row.CancelUpdate();
            MsgBox(DBInterface::MissingLogRowMessage(m_ContestNR) + QStringLiteral("\r\r") + m_CallSign +
                       QStringLiteral(" is not stored. File > Open Log in Database or File > New Log in Database opens a log."),
                   vbCritical, QStringLiteral("No Log Open"));
            return false;
        }
        // The rescore's answer counts only if no field was edited since. If it was noted at edit
        // count 12 and SetGridSquare has raised the count to 13, IsDupe asks again.
        const bool dupeKnown = m_rescored.valid && m_rescored.dupeKnown && m_rescored.edits == m_fieldEdits;
        // The dupe test has to come first: IsDupe also sets the contact type, which the second
        // test and later WriteRow read. With NoLookup neither runs, and points and type are stored
        // as they are.
        if (!NoLookup && ((dupeKnown ? RescoredIsDupe() : IsDupe()) || DBInterface::IsNotWorkableType(m_ContactType)))
            SetPoints(0);
        // Read before WriteRow puts the new time into the row, since the journal line needs the
        // old one.
        QDateTime old = DBInterface::SqlToDateTime(row.StoredTimestamp());
        WriteRow(row, NoLookup);
        // The answers serve one store only; another store of this contact asks afresh.
        m_rescored = {};
        try {
            row.Update();
        } catch (...) {
            // Only a duplicate key and a deleted record are dealt with here, as a row that is
            // skipped while the caller goes on. Other errors are thrown on to the outer handler.
            const ErrorInfo info = DescribeError(std::current_exception());
            if (info.number != DBInterface::DbErrNumber::DuplicateKey &&
                info.number != DBInterface::DbErrNumber::RecordDeleted)
                throw;
            logError(info);
            row.CancelUpdate();
            // The message appears once as long as the flag stays set, so an import with many equal
            // time stamps does not stop at each of them. Each failure is still written to the
            // error log.
            if (!gDupeTimeStampWarned) {
                gDupeTimeStampWarned = true;
                MsgBox(QStringLiteral("Error ") + QString::number(info.number) + QStringLiteral(" - ") +
                           info.description + QStringLiteral("\r\r") +
                           QStringLiteral("If importing an ADIF file, QSO's with the same time stamp can not be "
                                          "imported into this database. They can only be imported in a different "
                                          "or new database.") +
                           QStringLiteral("\r\r") +
                           QStringLiteral("If not importing ADIF, please send the ErrorLog.txt to Tovo after the "
                                          "contest."),
                       vbOKOnly, QStringLiteral("Important But Non-Fatal Error Occurred"));
            }
            // The row was not stored: no journal line, no score, and the caller is told so.
            return false;
        }
        if (rowStored) rowStored();
        AfterStored(old, ReEditQSO);
        // In a batch the score is built once the batch's rows are committed.
        if (gActiveBatch) return true;
    } catch (...) {
        // When IsCompiled is false the exception passes to the caller, and neither the log entry
        // nor the cancel below takes place.
        if (!CommonWithVemb::IsCompiled()) throw;
        const ErrorInfo info = DescribeError(std::current_exception());
        logError(info);
        row.CancelUpdate();
        report(info);
        return false;
    }

    try {
        const int quickEdit = ContactHooks::QuickEditRadioNr ? ContactHooks::QuickEditRadioNr() : 0;
        const bool hasScore = ContactHooks::HasScore && ContactHooks::HasScore();
        auto rebuild = [] {
            if (ContactHooks::RebuildScore) ContactHooks::RebuildScore();
        };
        auto logged = [this] {
            if (gStation) gStation->RaiseContactLogged(SharedSelf());
        };
        // A store from the quick edit of the focused window rebuilds the score and raises no
        // logged event. Without a score yet, it is rebuilt and the event raised. A dupe does
        // neither, and other contacts are added to the score and announced.
        if (gStation && quickEdit == gStation->FocusWindowNr()) {
            rebuild();
        } else if (!hasScore) {
            rebuild();
            logged();
        } else if (m_ContactType == QLatin1String("D")) {
            // A dupe does not count.
        } else {
            // If the hook is not set or reports that it could not add the contact, the whole score
            // is rebuilt instead. The event follows, so its listeners find the score already
            // updated.
            if (!(ContactHooks::AddToScore && ContactHooks::AddToScore(*this))) rebuild();
            logged();
        }
    } catch (...) {
        if (!CommonWithVemb::IsCompiled()) throw;
        const ErrorInfo info = DescribeError(std::current_exception());
        logError(info);
        report(info);
        // Still true, because the row is stored and journalled; only the scoring failed.
        return true;
    }
    // The duration is part of a fixed text, not a measurement of this call.
    TovoLoggerCommon::TraceLine(QStringLiteral("End ToRow std= 242 ms"), TovoLoggerCommon::kTracePerformance);
    return true;
}

// Null means "not known, ask the database", which is different from a known false. Kinds count
// from 1: kind 2 reads mult[1], and with multKinds at 2, kind 3 gives null. The pointer leads into
// the contact, and its answer lasts only until the next edit or reset.
const bool* Contact::KnownMultiplier(int kind) const {
    const RescoreAnswers& r = m_rescored;
    if (kind < 1 || kind > r.multKinds || m_fieldEdits != r.multEdits) return nullptr;
    return &r.mult[kind - 1];
}

// The caller must already have checked that the answer still holds, as ToRow does with dupeKnown.
// The QTC state is asked again because the edit count does not cover it.
bool Contact::RescoredIsDupe() const {
    // IsDupe's answer without asking again: the rescore set the contact type as IsDupe does.
    const QString state = ContactHooks::QTCState ? ContactHooks::QTCState() : QStringLiteral("QSO");
    return state == QLatin1String("QSO") && m_rescored.dupe;
}

// More than a question: it sets the contact type to "D" for a dupe, to "N" for a station that is
// not workable and to empty otherwise, so a contact that is no longer a dupe loses its mark. In
// any state but "QSO" the type is left alone and the answer is false.
bool Contact::IsDupe() {
    const QString state = ContactHooks::QTCState ? ContactHooks::QTCState() : QStringLiteral("QSO");
    if (state != QLatin1String("QSO")) return false;
    if (DBInterface::IsDuplicate(*this)) {
        SetContactType(QStringLiteral("D"));
        return true;
    }
    SetContactType(IsWorkable() ? QString() : QStringLiteral("N"));
    return false;
}

// The call sign is copied before the country prefix and the WPX prefix, because SetCallSign looks
// up the first and derives the second; the later lines then put the source's own values in place.
// The band is set through SetFreq.
void Contact::CopyFrom(const Contact& a) {
    m_IsChanged = a.IsChanged();
    SetTimestamp(a.Timestamp());
    SetCallSign(a.CallSign());
    SetFreq(a.Freq());
    SetXmitFrequency(a.XmitFrequency());
    SetMode(a.Mode());
    SetContestName(a.ContestName());
    // The base reports are copied rather than SNT() and RCV(), which would turn an empty report
    // into the default for the mode.
    m_SNT = a.BaseSNT();
    m_RCV = a.BaseRCV();
    SetCountryPrefix(a.CountryPrefix());
    SetStationPrefix(a.StationPrefix());
    SetQTH(a.QTH());
    Setname(a.name());
    SetComment(a.Comment());
    SetNR(a.NR());
    SetSect(a.Sect());
    SetPrec(a.Prec());
    SetCK(a.CK());
    SetZN(a.ZN());
    SetSentNR(a.SentNR());
    SetPoints(a.Points());
    SetIsMultiplier1(a.IsMultiplier1());
    SetIsMultiplier2(a.IsMultiplier2());
    SetPower(a.Power());
    SetWPXPrefix(a.WPXPrefix());
    SetExchange1(a.Exchange1());
    SetRadioNr(a.RadioNr());
    SetContestNR(a.ContestNR());
    SetGridSquare(a.GridSquare());
    SetIsMultiplier3(a.IsMultiplier3());
    SetMiscText(a.MiscText());
    SetContinent(a.Continent());
    SetContactType(a.ContactType());
    SetRun1Run2(a.Run1Run2());
    SetRoverLocation(a.RoverLocation());
    SetRadioInterfaced(a.RadioInterfaced());
    SetContactNetworkedCompNr(a.ContactNetworkedCompNr());
}

// Empties what belongs to one station worked. Time, frequencies, mode, contest name and number,
// station prefix and operator are kept for the next contact. The call goes first, because clearing
// it derives a WPX prefix anew, which is cleared further down.
void Contact::ClearFields() {
    SetCallSign(QString());
    SetSNT(QString());
    SetRCV(QString());
    const auto myCountry = gStation ? gStation->MyCountry() : nullptr;
    // The prefix falls back to the operator's own country, or to empty when there is no station or
    // its country is not known.
    SetCountryPrefix(myCountry ? myCountry->CountryPrefix() : QString());
    SetQTH(QString());
    Setname(QString());
    SetComment(QString());
    // In contests whose name starts with "WAE" an unset number is -1, elsewhere 0. Without a
    // contest the name is empty, which gives 0.
    SetNR(CurrentContestName().startsWith(QLatin1String("WAE")) ? -1 : 0);
    SetSect(QString());
    SetPrec(QString());
    SetCK(0);
    SetZN(0);
    SetSentNR(0);
    SetPoints(0);
    SetIsMultiplier1(0);
    SetIsMultiplier2(0);
    SetPower(QString());
    SetWPXPrefix(QString());
    SetExchange1(QString());
    SetRadioNr(0);
    SetGridSquare(QString());
    SetIsMultiplier3(0);
    SetMiscText(QString());
    SetContinent(QString());
    SetContactType(QString());
    SetRun1Run2(1);
    SetRoverLocation(QString());
    SetRadioInterfaced(1);
    SetContactNetworkedCompNr(0);
}

// Compares only exchange data and the name. Call sign, time, band and points do not count, so
// contacts with two different stations can be equal.
bool Contact::IsEqual(const Contact& a) const {
    return m_GridSquare == a.m_GridSquare && m_Sect == a.m_Sect && m_Exchange1 == a.m_Exchange1 &&
           m_RoverLocation == a.m_RoverLocation && m_ZN == a.m_ZN && m_Prec == a.m_Prec && m_CK == a.m_CK &&
           m_Power == a.m_Power && m_name == a.m_name;
}

// Measured against a newly made contact, so the defaults are kept in one place. Frequency, mode,
// time and reports are not compared: a contact with only those filled in still counts as empty.
bool Contact::IsEmpty() const {
    const Contact fresh;
    return IsEqual(fresh) && m_CallSign == fresh.m_CallSign && m_MiscText == fresh.m_MiscText &&
           m_NR == fresh.m_NR && m_QTH == fresh.m_QTH && m_Comment == fresh.m_Comment;
}

// Returns the label of the first text that is too long, in the order of the table, or an empty
// text when all fit. A call of 15 characters passes and one of 16 gives "Callsign"; a precedence
// of "AB" gives "Precedence", since 2 > 1. The reports are checked with their defaults filled in,
// as WriteRow stores them.
QString Contact::ErrorCheckData() const {
    const struct {
        QString value;
        int longest;
        const char* label;
    } checks[] = {
        {m_CallSign, 15, "Callsign"},       {m_Mode, 6, "Mode"},
        {m_ContestName, 10, "Contest Name"}, {SNT(), 10, "SentText"},
        {RCV(), 15, "RcvText"},             {CountryPrefix(), 8, "Country Prefix"},
        {m_StationPrefix, 15, "Station Prefix"}, {m_QTH, 25, "QTH"},
        {m_name, 20, "Name"},               {m_Comment, 60, "Comment"},
        {m_Sect, 8, "Section/State"},       {m_Prec, 1, "Precedence"},
        {m_Power, 8, "Power"},              {m_WPXPrefix, 8, "WPX Prefix"},
        {m_Exchange1, 20, "Exchange"},      {m_Operator, 20, "Operator"},
        {m_GridSquare, 6, "Grid Square"},   {m_MiscText, 20, "Misc"},
        {m_ContactType, 1, "Contact Type"}, {m_Continent, 2, "Continent"},
        {m_RoverLocation, 10, "Rover QTH"},
    };
    for (const auto& c : checks)
        if (c.value.size() > c.longest) return QLatin1String(c.label);
    return QString();
}
