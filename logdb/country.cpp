/*
 * Turns a call into a country record by way of an in-memory copy of three database tables, then
 * derives zones, bearings and sun times from that record. One static state holds the current copy.
 * A look-up takes a shared pointer to it, normalises the call, seeks and walks the sorted
 * prefixes, loads the country of the row found, and for some large countries refines position and
 * zones by call area. The description, bearing and sun methods work from the fields the last
 * look-up left, so the look-up has to run first.
 */
#include "logdb/country.h"

#include "core/call_checks.h"

#include <QFileInfo>
#include <algorithm>
#include <cmath>

#include "core/call_sign.h"
#include "core/date_utils.h"
#include "core/dialog_helpers.h"
#include "core/error_handler.h"
#include "core/errors.h"
#include "core/globals.h"
#include "core/grid_square.h"
#include "logdb/region_positions.h"
#include "station/station.h"
#include "core/status_trace.h"
#include "core/sun_times.h"
#include "core/text_utils.h"
#include "core/vb_compat.h"
#include "logdb/database.h"
#include "logdb/exchange_lookups.h"
#include "logdb/globals.h"
#include "radio/cw/cw_timing.h"

#include <QSqlError>
#include <QSqlQuery>

namespace {

// The first eight UTF-16 units of the folded text, four to a number, zeros after the end;
// numbers compare as the texts do as far as those units go.
template <class Head>
Head HeadOf(QStringView text, bool fold = true) {
    // The first character takes the top 16 bits, so comparing the numbers compares the characters
    // from left to right. Unfolded, "AB" gives 0x0041004200000000 and 0. The zeros after the end
    // put a short text before a longer one that begins with it.
    quint64 part[2] = {0, 0};
    for (qsizetype k = 0; k < 8 && k < text.size(); ++k) {
        const char16_t c = text[k].unicode();
        const quint64 u = fold ? NoCaseUnit(c) : c;
        part[k / 4] |= u << (48 - 16 * (k % 4));
    }
    return Head{part[0], part[1]};
}

// The bucket of a folded key: its first two characters (clamped to ASCII), 0 after the end.
int BucketOf(QStringView key, int codes) {
    // The first character weighs 128 times the second when codes is 128: "33" falls in bucket 51 *
    // 128 + 51 = 6579. A key of one character has 0 for the second and so comes before the longer
    // keys with the same first character.
    auto code = [&](qsizetype k) {
        return k < key.size() ? std::min<int>(NoCaseUnit(key[k].unicode()), codes - 1) : 0;
    };
    return code(0) * codes + code(1);
}

// Masks of the first `length` (at most 8) characters of a packed head.
quint64 HighMask(int length) { return length >= 4 ? ~quint64(0) : length <= 0 ? 0 : ~(~quint64(0) >> (16 * length)); }
// Covers characters five to eight. For length 6 the high mask is all ones and this one is
// 0xFFFFFFFF00000000. HighMask answers lengths up to 0 and from 4 on without shifting, because a
// shift by the full 64 bits is undefined.
quint64 LowMask(int length) { return HighMask(length - 4); }

// The folded key against a text folded on the fly: <0, 0, >0.
int CompareFolded(const QString& key, QStringView text) {
    const qsizetype n = std::min(key.size(), text.size());
    for (qsizetype k = 0; k < n; ++k) {
        const char16_t a = key[k].unicode();
        const char16_t b = NoCaseUnit(text[k].unicode());
        if (a != b) return a < b ? -1 : 1;
    }
    // When one text begins the other, the shorter sorts first. The sort in Build orders the keys
    // the same way, and Seek needs the two orders to agree.
    return key.size() < text.size() ? -1 : (key.size() > text.size() ? 1 : 0);
}

// The one cached copy and where it came from. Current decides from these fields whether the copy
// still serves or has to be read again, so they must change together.
struct TablesState {
    std::shared_ptr<const CountryTables> tables;
    bool pinned = false;  // set by SetCurrent: no reading from the database
    // The database the copy was read from; a copy of no database is empty.
    const DBInterface::Database* source = nullptr;
    // The source pointer is only compared, not followed. This weak pointer is needed beside it
    // because a new database object may get the address of one already destroyed, and the
    // addresses alone would then look the same.
    std::weak_ptr<DBInterface::Database> sourceAlive;
    // The file an import's copy was written to: a connection to that file takes the copy
    // instead of reading the tables back (a new data folder's database is written, closed,
    // renamed and opened again, more than once, before its first look-ups). Only an import
    // writes these tables, and it adopts its copy again; other changes invalidate it.
    QString adoptedPath;
};

TablesState& State() {
    // Being local to the function, the state is constructed at first use, whatever the order in
    // which other static objects are initialised.
    static TablesState state;
    return state;
}

// Gives OverridesFor something lasting to refer to when a key has no rows, since it returns a
// reference.
const std::vector<ZoneOverrideRecord>& NoOverrides() {
    static const std::vector<ZoneOverrideRecord> none;
    return none;
}

// Numbers from the tables become 16-bit values, halves to the even neighbour.
int ToInt16(double value) { return VB::ClampInt16(value); }

QString Format0(double value) { return VB::FormatZeros(value, 1); }

// Without a station object both coordinates are 0, so bearings and distances are then reckoned
// from latitude 0, longitude 0.
double StationLatitude() { return gStation ? gStation->Latitude() : 0.0; }
double StationLongitude() { return gStation ? gStation->Longitude() : 0.0; }

bool UsesWAECountries() { return CountryHooks::UsesWAECountries && CountryHooks::UsesWAECountries(); }

}  // namespace

// ---------------------------------------------------------------- CountryTables

std::shared_ptr<const CountryTables> CountryTables::Build(std::vector<CountryRecord> countries,
                                                          std::vector<PrefixRecord> prefixes,
                                                          std::vector<ZoneOverrideRecord> overrides) {
    // The prefixes are sorted first because the arrays made after them are parallel to the sorted
    // rows, not to the input. The result is handed out as const, so a look-up can go on using its
    // copy while Current moves to another.
    auto t = std::make_shared<CountryTables>();
    t->m_countries = std::move(countries);
    for (int i = 0; i < int(t->m_countries.size()); ++i) {
        const QString key = NoCaseKey(t->m_countries[i].masterPrefix);
        // Of several countries whose master prefixes fold to the same key, the first in table
        // order is the one found.
        if (!t->m_countryByPrefix.contains(key)) t->m_countryByPrefix.insert(key, i);
    }

    // The order of the "Prefix" index; rows of equal prefix keep their table order.
    std::vector<std::pair<QString, int>> order;
    order.reserve(prefixes.size());
    for (int i = 0; i < int(prefixes.size()); ++i) order.emplace_back(NoCaseKey(prefixes[i].prefix), i);
    std::stable_sort(order.begin(), order.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    t->m_prefixes.reserve(prefixes.size());
    t->m_sortKeys.reserve(prefixes.size());
    for (auto& [key, i] : order) {
        // Each index occurs once in the order, so each record is moved out of the input exactly
        // once.
        t->m_prefixes.push_back(std::move(prefixes[i]));
        t->m_sortKeys.push_back(std::move(key));
    }

    // Clamping keeps the bucket order that of the keys, so each bucket is one stretch of rows.
    t->m_bucketStart.assign(size_t(kBucketCodes * kBucketCodes + 1), 0);
    {
        size_t row = 0;
        // The loop runs one step past the last bucket: that extra entry receives the row count,
        // which lets Seek read the end of a bucket from the entry after it. The row index only
        // moves forward, so filling all the entries takes one pass over the keys.
        for (int b = 0; b <= kBucketCodes * kBucketCodes; ++b) {
            while (row < t->m_sortKeys.size() && BucketOf(t->m_sortKeys[row], kBucketCodes) < b) ++row;
            t->m_bucketStart[size_t(b)] = qint32(row);
        }
    }

    t->m_rowCountry.reserve(t->m_prefixes.size());
    // Resolved once here so that CountryOf is a plain array read. A master prefix without a
    // country row gives -1, which CountryOf turns into nullptr.
    for (const PrefixRecord& r : t->m_prefixes) t->m_rowCountry.push_back(t->m_countryByPrefix.value(NoCaseKey(r.masterPrefix), -1));

    t->m_keyHeads.reserve(t->m_sortKeys.size());
    for (const QString& key : t->m_sortKeys) t->m_keyHeads.push_back(HeadOf<KeyHead>(key));

    t->m_walkRows.resize(t->m_prefixes.size());
    for (size_t i = 0; i < t->m_prefixes.size(); ++i) {
        const PrefixRecord& r = t->m_prefixes[i];
        WalkRow& w = t->m_walkRows[i];
        // Packed without folding, because the walk matches characters exactly as written, whereas
        // the sort order and the seek disregard case.
        const KeyHead raw = HeadOf<KeyHead>(r.prefix, false);
        w.high = raw.high;
        w.low = raw.low;
        w.length = quint16(std::min<qsizetype>(r.prefix.size(), 0xFFFF));
        // A whole-call row normally matches just that call. When it is also its own master prefix
        // it matches longer calls too, as a plain prefix does.
        const bool matchesLonger = !r.isCall || r.masterPrefix == r.prefix;
        w.flags = quint8((r.isStarred == 1 ? kStarred : 0) | (matchesLonger ? kMatchesLongerCalls : 0));
        w.callRunStart = -1;
        // Rows that can match a longer call must be looked at one by one and keep -1. An empty
        // prefix has no first character to compare, so it must not reach the code below.
        if (matchesLonger || r.prefix.isEmpty()) continue;
        // Each row of a run carries the index where the run begins. If rows 10, 11 and 12 are such
        // whole calls in "W", all three hold 10; a plain prefix at 13 holds -1 and ends the run,
        // so a whole call at 14 starts a new one at 14.
        const bool continuesRun = i > 0 && t->m_walkRows[i - 1].callRunStart >= 0 &&
                                  t->m_prefixes[i - 1].prefix.at(0) == r.prefix.at(0);
        w.callRunStart = continuesRun ? t->m_walkRows[i - 1].callRunStart : int(i);
    }

    // Grouped by folded key, then sorted by prefix within each group. SetCtyPrefixZones reads a
    // group from the back and relies on this order to meet "K1A" before "K1".
    for (auto& o : overrides) t->m_overrides[NoCaseKey(o.masterPrefix)].push_back(std::move(o));
    for (auto& rows : t->m_overrides) {
        std::stable_sort(rows.begin(), rows.end(), [](const ZoneOverrideRecord& a, const ZoneOverrideRecord& b) {
            return NoCaseKey(a.prefix) < NoCaseKey(b.prefix);
        });
    }
    return t;
}

std::shared_ptr<const CountryTables> CountryTables::Current() {
    TablesState& s = State();
    // A copy set by SetCurrent wins before the database is even looked at, so opening or closing
    // one has no effect while it is pinned.
    if (s.pinned) return s.tables;
    const std::shared_ptr<DBInterface::Database> db = DBInterface::gLogDatabaseRef;
    if (!db) {
        // With no database open an empty copy is built once. It leaves the source null, so later
        // calls return the same copy instead of building another.
        if (!s.tables || s.source) {
            s.tables = Build({}, {}, {});
            s.source = nullptr;
            s.sourceAlive.reset();
        }
        return s.tables;
    }
    // Runs only when the open connection is not the one the copy is tied to. If the paths agree,
    // recording the connection as the source makes the test further down fail, and that skips the
    // load.
    if (!s.adoptedPath.isEmpty() && (s.source != db.get() || s.sourceAlive.expired())) {
        if (s.tables && QFileInfo(db->Path()).absoluteFilePath() == s.adoptedPath) {
            s.source = db.get();
            s.sourceAlive = db;
        } else {
            // Another file was opened, so the adoption ends and the tables are loaded from that
            // file below.
            s.adoptedPath.clear();
        }
    }
    if (!s.tables || s.source != db.get() || s.sourceAlive.expired()) {
        // If Load throws, nothing has been assigned yet: the source still does not match, and the
        // next call tries the load again.
        s.tables = Load(*db);
        s.source = db.get();
        s.sourceAlive = db;
    }
    return s.tables;
}

namespace {

QSqlQuery Select(DBInterface::Database& db, const QString& sql) {
    QSqlQuery q(db.Connection());
    // Has to be set before the query runs. The rows are read once from first to last, so the
    // driver need not keep those already passed.
    q.setForwardOnly(true);
    if (!q.exec(sql)) throw DatabaseError(q.lastError().text());
    return q;
}

// Keeps a missing zone apart from zone 0. SetPrefixZones treats both as no zone, but
// SetCtyPrefixZones skips a missing one and writes a 0.
std::optional<int> Zone(const QVariant& v) {
    if (v.isNull()) return std::nullopt;
    return VB::ClampInt16(v.toDouble());
}

}  // namespace

// Reading in rowid order matters, since Build settles ties by input order: the first of equal
// master prefixes wins, and equal prefixes stay in table order.
std::shared_ptr<const CountryTables> CountryTables::Load(DBInterface::Database& db) {
    std::vector<CountryRecord> countries;
    QSqlQuery c = Select(db, QStringLiteral("SELECT MasterPrefix, Name, CQZone, IARUZone, Continent, Latitude, "
                                            "Longitude, GMTCorrection, IsStarred FROM CTYDAT ORDER BY rowid"));
    while (c.next()) {
        countries.push_back({c.value(0).toString(), c.value(1).toString(), c.value(2).toDouble(),
                             c.value(3).toDouble(), c.value(4).toString(), c.value(5).toDouble(),
                             c.value(6).toDouble(), c.value(7).toDouble(), c.value(8).toInt()});
    }
    std::vector<PrefixRecord> prefixes;
    QSqlQuery p = Select(db, QStringLiteral("SELECT Prefix, MasterPrefix, IsCall, CQZone, IARUZone, IsStarred "
                                            "FROM Prefixes ORDER BY rowid"));
    while (p.next()) {
        prefixes.push_back({p.value(0).toString(), p.value(1).toString(), p.value(2).toInt() != 0,
                            Zone(p.value(3)), Zone(p.value(4)), p.value(5).toInt()});
    }
    std::vector<ZoneOverrideRecord> overrides;
    QSqlQuery o = Select(db, QStringLiteral("SELECT MasterPrefix, Prefix, CQZone, IARUZone FROM CtyPrefix ORDER BY rowid"));
    while (o.next())
        overrides.push_back({o.value(0).toString(), o.value(1).toString(), Zone(o.value(2)), Zone(o.value(3))});
    return Build(std::move(countries), std::move(prefixes), std::move(overrides));
}

void CountryTables::SetCurrent(std::shared_ptr<const CountryTables> tables) {
    State().tables = std::move(tables);
    // A null pointer lifts the pin and leaves no tables, so the next look-up goes back to the open
    // database.
    State().pinned = static_cast<bool>(State().tables);
}

// Replaces the whole state, so a pinned copy and an adopted path are forgotten as well. Look-ups
// under way keep the copy they already hold.
void CountryTables::Invalidate() { State() = TablesState{}; }

void CountryTables::Adopt(const QString& databasePath, std::shared_ptr<const CountryTables> tables) {
    TablesState& s = State();
    // Clears any pin and earlier source first. With the source null, the next open connection goes
    // through the path test in Current. Without tables the call amounts to Invalidate.
    s = TablesState{};
    if (!tables) return;
    s.tables = std::move(tables);
    s.adoptedPath = QFileInfo(databasePath).absoluteFilePath();
}

void CountryTables::AdoptedFileRenamed(const QString& from, const QString& to) {
    TablesState& s = State();
    // Both names are made absolute before they are compared, so a relative and a full path to one
    // file agree. Renaming a file other than the adopted one changes nothing.
    if (!s.adoptedPath.isEmpty() && s.adoptedPath == QFileInfo(from).absoluteFilePath())
        s.adoptedPath = QFileInfo(to).absoluteFilePath();
}

// Whatever the call begins with sorts at or before the call, and a longer prefix sorts after its
// own beginning, so walking back meets the longest match first. With rows DL, DL1 and DM, the call
// DL1ABC seeks to DM, which does not match, steps back to DL1 and returns it without reaching DL.
const PrefixRecord* CountryTables::FindPrefix(const QString& n, bool usesWAECountries) const {
    if (m_prefixes.empty() || n.isEmpty()) return nullptr;
    // Nothing at or above the call: the walk starts at the last row.
    qsizetype i = Seek(n);
    if (i == qsizetype(m_prefixes.size())) --i;
    const char16_t first = n.at(0).unicode();
    const qsizetype nLength = n.size();
    const KeyHead nHead = HeadOf<KeyHead>(n, false);
    for (int examined = 0;;) {
        const WalkRow& w = m_walkRows[size_t(i)];
        // Unless starred rows count, one is passed over entirely: it can neither match nor end the
        // walk by its first letter.
        if (!(w.flags & kStarred) || usesWAECountries) {
            // A prefix as long as the call or a whole call equal to it; a prefix the call
            // begins with; a whole-call row only matches a longer call when it is also the
            // country's master prefix.
            const int l = std::min<int>(w.length, 8);
            // For the prefix "DL1" the masks keep the first three characters of the call and
            // nothing of the second number, so a few number comparisons settle the match. For a
            // prefix longer than eight characters agreement here is only a first sieve, and the
            // texts are compared below.
            const bool headsAgree =
                w.length <= nLength && (nHead.high & HighMask(l)) == w.high && (nHead.low & LowMask(l)) == w.low;
            if (headsAgree) {
                const PrefixRecord& row = m_prefixes[size_t(i)];
                if (w.length == nLength && (w.length <= 8 || row.prefix == n)) return &row;
                if ((w.flags & kMatchesLongerCalls) && (w.length <= 8 || n.startsWith(row.prefix))) return &row;
            }
            // The row the seek lands on may already belong to the next letter, as E2 would for a
            // call in DX, so it must not stop the walk. From the second row on, another first
            // letter means that no prefix of this call can follow.
            if (examined > 0 && (w.length == 0 || (w.high >> 48) != first)) return nullptr;
        }
        if (i == 0) return nullptr;
        --i;
        ++examined;
        const WalkRow& next = m_walkRows[size_t(i)];
        // A run is skipped only when it shares the call's first letter; otherwise the loop has to
        // see the row in order to stop there. Landing on row 12 of a run that began at 10 adds 3
        // to the count and goes on at row 9, so the limit counts rows just as single steps would.
        // A run that begins at row 0 has nothing before it.
        if (next.callRunStart >= 0 && (next.high >> 48) == first) {
            const int run = int(i) - next.callRunStart + 1;
            if (examined + run >= kWalkLimit || next.callRunStart == 0) return nullptr;
            examined += run;
            i = next.callRunStart - 1;
        }
        // The limit reached without a match: no country, rather than whatever row it stopped at.
        if (examined >= kWalkLimit) return nullptr;
    }
}

// The first row whose prefix is not below n, in the index order (the row count when none).
qsizetype CountryTables::Seek(const QString& n) const {
    // An empty bucket leaves nothing to search, and its start is then already the first row of a
    // later bucket, which is the answer wanted.
    const KeyHead head = HeadOf<KeyHead>(n);
    const int bucket = BucketOf(n, kBucketCodes);
    qsizetype lo = m_bucketStart[size_t(bucket)];
    qsizetype count = m_bucketStart[size_t(bucket) + 1] - lo;
    // Rows of the bucket before lo are below n, and those from lo + count on are not. With 7 rows
    // left the middle one is the fourth, and either outcome leaves 3.
    while (count > 0) {
        const qsizetype half = count / 2;
        const qsizetype mid = lo + half;
        const KeyHead& h = m_keyHeads[size_t(mid)];
        bool below;
        if (h.high != head.high) below = h.high < head.high;
        else if (h.low != head.low) below = h.low < head.low;
        else below = CompareFolded(m_sortKeys[size_t(mid)], n) < 0;
        if (below) {
            lo = mid + 1;
            count -= half + 1;
        } else {
            count = half;
        }
    }
    return lo;
}

const CountryRecord* CountryTables::CountryFor(const QString& masterPrefix) const {
    // The pointer returned points into this object's own rows, so the caller must hold the shared
    // tables for as long as it uses it.
    const auto it = m_countryByPrefix.constFind(NoCaseKey(masterPrefix));
    return it == m_countryByPrefix.constEnd() ? nullptr : &m_countries[size_t(*it)];
}

const std::vector<ZoneOverrideRecord>& CountryTables::OverridesFor(const QString& masterPrefix) const {
    const auto it = m_overrides.constFind(NoCaseKey(masterPrefix));
    return it == m_overrides.constEnd() ? NoOverrides() : *it;
}

// ---------------------------------------------------------------- Country

void Country::Clear() {
    m_CountryPrefix.clear();
    m_name.clear();
    m_Continent.clear();
    m_CQZone = 0;
    m_IARUZone = 0;
    m_Latitude = 0;
    m_Longitude = 0;
    m_GMTCorrection = 0;
}

void Country::FromRow(const CountryRecord& country, const PrefixRecord& prefix) {
    m_CountryPrefix = country.masterPrefix;
    m_name = country.name;
    m_CQZone = ToInt16(country.cqZone);
    m_IARUZone = ToInt16(country.iaruZone);
    m_Continent = country.continent;
    m_Latitude = country.latitude;
    m_Longitude = country.longitude;
    m_GMTCorrection = ToInt16(country.gmtCorrection);
    m_IsStarred = country.isStarred == 1;
    SetPrefixZones(prefix);
}

void Country::SetPrefixZones(const PrefixRecord& prefix) {
    m_IsSpecificCQZone = false;
    m_IsSpecificIARUZone = false;
    // A missing zone and a 0 both leave the country's zone in place and the flag off. With country
    // zone 14, a prefix zone of 15 gives 15 and sets the flag, which later makes DefaultCQZone
    // return it without looking at the call area.
    if (prefix.cqZone) {
        m_IsSpecificCQZone = *prefix.cqZone != 0;
        if (m_IsSpecificCQZone) m_CQZone = *prefix.cqZone;
    }
    if (prefix.iaruZone) {
        m_IsSpecificIARUZone = *prefix.iaruZone != 0;
        if (m_IsSpecificIARUZone) m_IARUZone = *prefix.iaruZone;
    }
}

bool Country::IsUSKG4Call(const QString& call) {
    if (call.isEmpty()) return false;
    // Only the part before the first slash is counted: KG4AB/P counts as 5 and is not a US call,
    // while KG4ABC counts as 6 and is one.
    const qsizetype slash = call.indexOf(u'/');
    const qsizetype length = slash < 0 ? call.size() : slash;
    return length != 3 && length != 5;
}

void Country::FindCountry(const QString& call) {
    const TovoLoggerCommon::TraceScope trace(QStringLiteral("Country FindCountry"), TovoLoggerCommon::kTraceGeneral);
    // Clearing comes before the early return, so a call too short to look up does not keep the
    // country of the previous one.
    Clear();
    const QString n = TovoLoggerCommon::NormalizedCall(call);
    if (n.size() < 2) return;
    CommonWithVemb::Guard("EntryWindow", "FindCountry", [&] {
        // This local pointer keeps the tables alive through Look, which works with bare pointers
        // into their rows.
        const auto tables = CountryTables::Current();
        Look(call, n, *tables);
    });
}

namespace {

// The large countries whose calls get the position and zones of their call area.
enum class Refinement { None, K, VE, Russia, VK, BY };

Refinement RefinementOf(const QString& m) {
    // No code tested below is longer than three characters, so most master prefixes with a longer
    // text leave after one size check.
    if (m.size() > 3 || m.isEmpty()) return Refinement::None;
    if (m == QLatin1String("K")) return Refinement::K;
    if (m == QLatin1String("VE")) return Refinement::VE;
    if (m == QLatin1String("VK")) return Refinement::VK;
    if (m == QLatin1String("BY")) return Refinement::BY;
    if (m == QLatin1String("UA") || m == QLatin1String("UA9") || m == QLatin1String("RA") ||
        m == QLatin1String("RA9"))
        return Refinement::Russia;
    return Refinement::None;
}

}  // namespace

void Country::Look(const QString& call, const QString& n, const CountryTables& tables) {
    const PrefixRecord* row = tables.FindPrefix(n, UsesWAECountries());
    if (!row) return;
    // The two rules below may replace the country, but the matched row stays the same, and its
    // zones are still applied in FromRow.
    QString m = row->masterPrefix;

    // KG4 calls of 3 or 5 characters are Guantanamo Bay; the others are ordinary US calls.
    if (row->prefix.size() == 3 && row->prefix == QLatin1String("KG4") && n != QLatin1String("KG4") &&
        IsUSKG4Call(call))
        m = tables.CountryFor(QStringLiteral("K")) ? QStringLiteral("K") : QStringLiteral("K4");

    // Two oblasts with Asiatic call areas lie in European Russia.
    if (m.size() == 3 && (m == QLatin1String("UA9") || m == QLatin1String("RA9"))) {
        // Cutting the key to two letters turns UA9 into UA. That changes both the country row
        // loaded and the key under which the zone overrides are sought.
        const QString oblast = TovoLoggerCommon::OblastFromCall(n);
        if (oblast == QLatin1String("PM") || oblast == QLatin1String("KO")) m = m.left(2);
    }

    // While the master prefix is unchanged the country's index was already worked out in Build; a
    // replaced one needs a search by key.
    const CountryRecord* country = m == row->masterPrefix ? tables.CountryOf(row) : tables.CountryFor(m);
    // Thrown before FromRow, so the object stays as Clear left it and names no country.
    if (!country) throw DatabaseError(QStringLiteral("No current record."), 3021);
    FromRow(*country, *row);

    // A row that equals the whole call describes exactly that call, so its data stand and no
    // refinement by call area follows.
    if (row->prefix != n) {
        using namespace TovoLoggerCommon;
        switch (RefinementOf(m)) {
        case Refinement::None:
            break;
        case Refinement::K:
        case Refinement::VE:
            // K is refined at any length, whereas VE needs at least three characters.
            if (m.size() == 1 || n.size() > 2) {
                double a = 0, b = 0;
                PositionFromSect(n, &a, &b);
                // Both coordinates must be known before either replaces the country's own, so the
                // position is not a mixture of the two sources.
                if (a != kUnknownLatitude && b != kUnknownLongitude) {
                    m_Latitude = a;
                    m_Longitude = b;
                }
            }
            SetCtyPrefixZones(n, m, tables);
            break;
        case Refinement::Russia:
            // Shorter calls keep the position of the country row; the zone overrides are tried in
            // either case.
            if (n.size() > 3) {
                m_Latitude = LatFromOblast(n);
                m_Longitude = LongFromOblast(n);
            }
            SetCtyPrefixZones(n, m, tables);
            break;
        case Refinement::VK:
            if (n.size() > 2) {
                m_Latitude = LatFromVKState(n);
                m_Longitude = LongFromVKState(n);
            }
            SetCtyPrefixZones(n, m, tables);
            break;
        case Refinement::BY:
            SetCtyPrefixZones(n, m, tables);
            break;
        }
    }
    // A pending Esc still stops CW that is being sent.
    TovoLoggerCommon::CheckEscapeWhileSending();
}

namespace {

// The text without the blanks around it, as VB::Trim cuts them, without a copy: every K, VE,
// VK and Russian call tries its country's override rows.
QStringView SpacesTrimmed(const QString& text) {
    QStringView v(text);
    while (!v.isEmpty() && v.front() == QLatin1Char(' ')) v = v.mid(1);
    while (!v.isEmpty() && v.back() == QLatin1Char(' ')) v.chop(1);
    return v;
}

}  // namespace

void Country::SetCtyPrefixZones(const QString& n, const QString& m, const CountryTables& tables) {
    // The last character of the WPX prefix is taken as the area digit. If WA1XYZ has the prefix
    // WA1, w is 3, the rest is "1XYZ", and for country K the text to match becomes "K1XYZ", which
    // an override for K1 fits. Without a prefix there is no digit to go by, and the zones stay as
    // they are.
    const qsizetype w = TovoLoggerCommon::WPXPrefix(n).size();
    if (w == 0) return;
    // t: the country's two-letter form of the call from its area digit on.
    const QString fromArea = n.mid(w - 1);
    QString t;
    QString k = m;
    if (m == QLatin1String("VE")) {
        t = TovoLoggerCommon::CanadianPrefix(n.left(w - 1)) + fromArea;
    } else {
        t = m.left(2) + fromArea;
        // Asiatic Russian calls use the key of their own area digit (UA9 or UA0).
        if (m == QLatin1String("UA9") || m == QLatin1String("RA9")) k = t.left(3);
    }
    const auto& rows = tables.OverridesFor(k);
    // Read from the back so that a longer prefix is tried before a shorter one it begins with; the
    // first match ends the search. A blank prefix fits every call but sorts first, so it is tried
    // last.
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
        if (t.startsWith(SpacesTrimmed(it->prefix))) {
            // Each zone is replaced only if the row has one. These values overwrite what the
            // prefix row gave, but the specific-zone flags are left alone.
            if (it->cqZone) m_CQZone = *it->cqZone;
            if (it->iaruZone) m_IARUZone = *it->iaruZone;
            return;
        }
    }
}

int Country::DefaultCQZone(ContactFields& contact) const {
    if (m_IsSpecificCQZone) return m_CQZone;
    const QString wpx = TovoLoggerCommon::WPXPrefix(contact.CallSign());
    contact.SetWPXPrefix(wpx);
    // For K the last character of the WPX prefix decides: W1 gives 5, W0 gives 4, and W6, like a
    // prefix not ending in a digit, falls to the default of 3. If there is no WPX prefix the zone
    // of the look-up is returned.
    if (m_CountryPrefix == QLatin1String("K") && !wpx.isEmpty()) {
        switch (wpx.back().unicode()) {
        case u'1': case u'2': case u'3': case u'4': return 5;
        case u'5': case u'8': case u'9': case u'0': return 4;
        default: return 3;
        }
    }
    if (m_CountryPrefix == QLatin1String("VE")) return VeZoneFromCall(contact.CallSign());
    return m_CQZone;
}

int Country::DefaultIARUZone(ContactFields& contact) const {
    if (m_IsSpecificIARUZone) return m_IARUZone;
    const QString wpx = TovoLoggerCommon::WPXPrefix(contact.CallSign());
    contact.SetWPXPrefix(wpx);
    // Works as DefaultCQZone does, but the call areas are grouped differently: 8 and 9 go with 1
    // to 4, and 5 and 0 share a zone.
    if (m_CountryPrefix == QLatin1String("K") && !wpx.isEmpty()) {
        switch (wpx.back().unicode()) {
        case u'1': case u'2': case u'3': case u'4': case u'8': case u'9': return 8;
        case u'5': case u'0': return 7;
        default: return 6;
        }
    }
    if (m_CountryPrefix == QLatin1String("VE")) return VeIARUZoneFromCall(contact.CallSign());
    return m_IARUZone;
}

namespace {

// The key is compared whole, so the order of the rows in the table does not matter.
struct CanadianDistrict {
    const char* prefix;
    int cq;
    int iaru;
};

constexpr CanadianDistrict kCanadianDistricts[] = {
    {"VE1", 5, 9}, {"VE2", 5, 9}, {"VE3", 4, 4}, {"VE4", 4, 3}, {"VE5", 4, 3},
    {"VE6", 4, 2}, {"VE7", 3, 2}, {"VE8", 1, 3}, {"VE9", 5, 0}, {"VE0", 4, 3},
    {"VO1", 5, 9}, {"VO2", 2, 9}, {"VY0", 2, 4}, {"VY1", 1, 2}, {"VY2", 5, 9},
};

// Reduces the call to its WPX prefix and then to the Canadian form used as key in the table. A
// form not listed gives nullptr, which both callers turn into zone 0.
const CanadianDistrict* DistrictOf(const QString& call) {
    const QString d = TovoLoggerCommon::CanadianPrefix(TovoLoggerCommon::WPXPrefix(call));
    for (const CanadianDistrict& c : kCanadianDistricts)
        if (d == QLatin1String(c.prefix)) return &c;
    return nullptr;
}

}  // namespace

int Country::VeZoneFromCall(const QString& call) const {
    const CanadianDistrict* d = DistrictOf(call);
    return d ? d->cq : 0;
}

int Country::VeIARUZoneFromCall(const QString& call) const {
    const CanadianDistrict* d = DistrictOf(call);
    return d ? d->iaru : 0;
}

double Country::BearingTo(double latitude, double longitude) const {
    return TovoLoggerCommon::BearingBetween(latitude, longitude, m_Latitude, m_Longitude);
}

float Country::Heading() const { return float(BearingTo(StationLatitude(), StationLongitude())); }

float Country::LPHeading() const {
    // Rounding comes before the wrap, so the result cannot come out as 360. A bearing of 200.3
    // gives 380.8, rounds to 381 and wraps to 21; one of 179.6 gives 360.1, rounds to 360 and
    // wraps to 0.
    const double x = VB::Round(180.0 + BearingTo(StationLatitude(), StationLongitude()) + 0.5);
    double h = std::fmod(x, 360.0);
    if (h < 0) h += 360.0;
    return float(h);
}

QString Country::CountryDescription() const {
    if (m_CountryPrefix.isEmpty()) return {};
    const QString zoneType = CountryHooks::ZoneType ? CountryHooks::ZoneType() : QStringLiteral("CQ");
    const int zone = zoneType != QLatin1String("CQ") ? m_IARUZone : m_CQZone;
    return m_CountryPrefix + QStringLiteral(" - ") + m_name + QStringLiteral(", Zone ") + QString::number(zone) +
           QStringLiteral(", ") + m_Continent;
}

// The ending /AM only chooses between the two texts: any other call that counts as off land is
// described as maritime.
QString Country::StationDescription(const QString& call) const {
    // A station at sea or in the air is in no country, whatever its call's prefix says.
    if (TovoLoggerCommon::IsMobileOffLand(call))
        return call.trimmed().toUpper().endsWith(QLatin1String("/AM"))
                   ? QStringLiteral("Aeronautical mobile: a station in the air, in no country")
                   : QStringLiteral("Maritime mobile: a station at sea, in no country");
    return CountryDescription();
}

QString Country::BearingDescription(const QString&) const {
    // A 0 in either coordinate is taken as not set, which is how Clear leaves them.
    if (m_Latitude == 0 || m_Longitude == 0) return {};
    if (m_Latitude == TovoLoggerCommon::kUnknownLatitude || m_Longitude == TovoLoggerCommon::kUnknownLongitude)
        return {};
    if (m_CountryPrefix.isEmpty()) return {};
    const double b = BearingTo(StationLatitude(), StationLongitude());
    const double k = TovoLoggerCommon::DistanceBetween(StationLatitude(), StationLongitude(), m_Latitude, m_Longitude);
    // The distance is worked out in kilometres and converted for the miles: 5731 km times 0.6214
    // is about 3561 mi.
    return QStringLiteral("Bearing = ") + Format0(b) + QStringLiteral("°, ") + Format0(k * 0.621371192237334) +
           QStringLiteral("  mi, ") + Format0(k) + QStringLiteral(" km, LP = ") + Format0(LPHeading()) +
           QStringLiteral("°");
}

QString Country::Description() const {
    const QString d = CountryDescription() + QStringLiteral(", ") + BearingDescription();
    // With both parts empty only the separator is left, and that counts as no text.
    return d == QLatin1String(", ") ? QString() : d;
}

void Country::SunTimes(double& rise, double& set) const {
    const QDate today = CW::UtcNow().date();
    // The longitude held here is positive to the west, and its sign is turned for the calculation.
    // The date is the UTC one, so the times belong to the current UTC day.
    TovoLoggerCommon::SunCalcs(today.year(), today.month(), today.day(), m_Latitude, -m_Longitude, rise, set);
}

double Country::SunRise() const {
    double rise = 0, set = 0;
    SunTimes(rise, set);
    return rise;
}

double Country::SunSet() const {
    double rise = 0, set = 0;
    SunTimes(rise, set);
    return set;
}

namespace {

QString HoursText(double hours) {
    const double whole = std::floor(hours);
    // Minutes are cut, not rounded, so they cannot reach 60: 17.75 hours becomes 17:45Z.
    const double minutes = std::floor((hours - whole) * 60.0);
    return VB::FormatZeros(whole, 2) + QLatin1Char(':') + VB::FormatZeros(minutes, 2) + QLatin1Char('Z');
}

// Minutes from now to an event of today's UTC clock, the nearer side of midnight taken
// when the event is almost a day away in either direction.
double MinutesTo(double eventHours, double nowHours) {
    // With an event at 0.2 hours and the clock at 23.9, the plain difference is -1422 minutes;
    // adding a day makes it 18 minutes ahead. The bound of 1380 is 23 hours, so the shift is made
    // just when the event is less than an hour away across midnight, the span EventNote reports.
    double minutes = (eventHours - nowHours) * 60.0;
    if (minutes > 1380) minutes = (eventHours - nowHours - 24) * 60.0;
    else if (minutes < -1380) minutes = (eventHours - nowHours + 24) * 60.0;
    return minutes;
}

QString EventNote(const QString& event, double minutes) {
    // An event an hour or more away gets no note. Below that the sign chooses the wording: 12
    // reads "in 12 minutes" and -12 reads "was 12 minutes ago".
    if (std::abs(minutes) >= 60) return {};
    if (minutes >= 0) return QStringLiteral("  [") + event + QStringLiteral(" in ") + Format0(minutes) +
                             QStringLiteral(" minutes.]");
    return QStringLiteral("  [") + event + QStringLiteral(" was ") + Format0(std::abs(minutes)) +
           QStringLiteral(" minutes ago.]");
}

}  // namespace

QString Country::SunDescription() const {
    if (m_CountryPrefix.isEmpty()) return {};
    double rise = 0, set = 0;
    SunTimes(rise, set);
    QString text = QStringLiteral("Sunrise: ") + HoursText(rise) + QStringLiteral("    Sunset: ") + HoursText(set);

    const QDateTime now = CW::UtcNow();
    const QTime clock = now.time();
    // Expressed in fractional hours, as the sun times are, so that the two can be subtracted:
    // 06:30:00 becomes 6.5.
    const double nowHours = clock.hour() + clock.minute() / 60.0 + clock.second() / 3600.0;
    text += EventNote(QStringLiteral("Sunrise"), MinutesTo(rise, nowHours));
    text += EventNote(QStringLiteral("Sunset"), MinutesTo(set, nowHours));

    // Countries that span several time zones have no one local time.
    static const QStringList kManyZones = {QStringLiteral("K"), QStringLiteral("VK"), QStringLiteral("UA"),
                                           QStringLiteral("VE")};
    if (!kManyZones.contains(m_CountryPrefix)) {
        // The correction counts hours behind UTC, hence the minus sign: a value of -1 adds 3600
        // seconds. The weekday shown is taken from the shifted time, which may lie on another day
        // than the UTC one.
        const QDateTime local = now.addSecs(-qint64(m_GMTCorrection) * 3600);
        text += QStringLiteral("  Local std time: ") + local.toString(QStringLiteral("HH:mm")) + QStringLiteral(" (") +
                SharedCode::WeekdayName(local) + QStringLiteral(") ");
    }
    return text;
}
