/*
 * Derives and keeps what the logger knows about one spotted station: country, zone, duplicate,
 * multiplier and workable state, mode, bearing and display texts. A spot is filled through its
 * setters or by FromRow, which reads a table row, adds a missing zone and then asks the log about
 * duplicates and multipliers; ToRow writes the same columns back. Contest rules come from the
 * global station's current contest, which may be absent, so the code that uses it tests for null.
 * Country, workable state and mode are worked out on demand and then kept; changing the frequency
 * or comment does not by itself refresh them.
 */
#include "logdb/packet_spot.h"

#include <QVariant>
#include <chrono>
#include <cmath>
#include <random>

#include "contest/contest.h"
#include "contest/contest_instance.h"
#include "core/band_plan.h"
#include "core/call_sign.h"
#include "core/date_utils.h"
#include "core/error_handler.h"
#include "core/globals.h"
#include "core/grid_square.h"
#include "core/region_tables.h"
#include "station/station.h"
#include "core/status_trace.h"
#include "core/vb_compat.h"
#include "radio/cw/cw_timing.h"
#include "logdb/country.h"
#include "logdb/database.h"
#include "logdb/dupe_mult_queries.h"
#include "logdb/exchange_lookups.h"
#include "logdb/globals.h"
#include "logdb/log_queries.h"
#include "logdb/recordset.h"
#include "logdb/spot_rows.h"

namespace {

// Null both without a station and when the station has no contest, so callers need only one test.
Contest* SpotCurrentContest() { return gStation ? gStation->CurrentContestObject() : nullptr; }
QString PacketSpotContestName() {
    const Contest* c = SpotCurrentContest();
    return c ? c->name() : QString();
}

// For these names IsWorkable asks the contest on each call instead of keeping the first answer.
bool IsLZContest(const QString& name) {
    return name == QLatin1String("LZOPEN") || name == QLatin1String("LZDOMESTIC") ||
           name == QLatin1String("LZFIELD60");
}

// Turns a bearing by half a circle into the range from 0 to below 360: 45 gives 225, and 270 gives
// 450, then 90. fmod keeps the sign of its dividend, so a bearing below -180 needs the added 360:
// -200 gives -20, then 340.
double SpotReverseBearing(double bearing) {
    double l = std::fmod(VB::Round(180.0 + VB::Round(bearing)), 360.0);
    if (l < 0) l += 360.0;
    return l;
}

QString SpotWhole(double v) { return VB::FormatZeros(v, 1); }

QString SpotOwnGrid() { return gStation ? gStation->GridSquare() : QString(); }

}  // namespace

namespace TovoLoggerCommon {

double RandomSpotOffset() {
    // Seeded from the clock at the first call only; later calls continue the same sequence. The
    // generator is shared and used without a lock, so calls must not overlap across threads.
    static std::mt19937 generator(
        static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count()));
    std::uniform_int_distribution<int> step(0, 3);
    const int k = step(generator);
    // k = 0 and 1 give -0.030 and -0.060, k = 2 and 3 give 0.030 and 0.060. Zero cannot come out,
    // so the offset always moves a spot.
    return k < 2 ? -0.030 * (k + 1) : 0.030 * (k - 1);
}

}  // namespace TovoLoggerCommon

// Only the low 32 bits of the tick count are kept, so the value can wrap around.
PacketSpot::PacketSpot() : m_HiResTS(static_cast<quint32>(TovoLoggerCommon::TickCount())) {}

// Defaulted here because the header only forward-declares Country, and unique_ptr needs the
// complete type to delete it.
PacketSpot::~PacketSpot() = default;

void PacketSpot::SetCallSign(const QString& call) {
    // Must run before the new call is stored, because it compares old with new. A spot without a
    // country object, or without a call so far, leaves the lookup to Country().
    if (!m_CallSign.isEmpty() && call != m_CallSign && m_country && call.size() > 2)
        m_country->FindCountry(TovoLoggerCommon::NormalizedCall(call));
    m_CallSign = call;
}

::Country& PacketSpot::Country() const {
    // The object is mutable and made on demand, so a const method can return a reference and spots
    // whose country is never asked for cost no lookup.
    if (!m_country) m_country = std::make_unique<::Country>();
    // An empty prefix counts as not found yet, so the lookup is repeated on each use until it
    // gives one. Calls of one or two characters are not looked up, and the caller then gets the
    // country object as it stands.
    if (m_country->CountryPrefix().isEmpty() && m_CallSign.size() > 2)
        m_country->FindCountry(TovoLoggerCommon::NormalizedCall(m_CallSign));
    return *m_country;
}

// m_workable is 0 while unasked, 1 for workable and -1 for not workable. SetIsWorkable(0)
// therefore makes the next call ask the contest again.
bool PacketSpot::IsWorkable() {
    if (m_workable == 0) {
        const int answer = IsWorkableCheck();
        // Returns before the answer is stored, so m_workable stays 0 and the next call comes back
        // here.
        if (IsLZContest(PacketSpotContestName())) return answer == 1;
        m_workable = answer;
    }
    return m_workable == 1;
}

// Without a contest there is no rule to refuse the station, so it counts as workable. The result
// is never 0, which IsWorkable reserves for an answer not yet asked for.
int PacketSpot::IsWorkableCheck() {
    Contest* contest = SpotCurrentContest();
    return (!contest || contest->IsWorkable(*this)) ? 1 : -1;
}

// ---------------------------------------------------------------- rows

void PacketSpot::FromRow(DBInterface::Recordset& rs, bool worked, const QString& sect, int zone) {
    // Defaults come first, because the readers below leave a field alone when its column is Null.
    // The sect and zone arguments thus count only where the row has no value of its own.
    m_CallSign = QStringLiteral("Q0Q");
    m_Timestamp = CW::UtcNow();
    m_Freq = m_QSXFreq = m_Bearing = 0;
    m_Comment.clear();
    m_spotter.clear();
    m_Sect = sect;
    m_ZN = zone;
    auto text = [&](const char* column, QString& field) {
        const QVariant v = rs.Field(QLatin1String(column));
        if (!v.isNull()) field = v.toString();
    };
    auto number = [&](const char* column, double& field) {
        const QVariant v = rs.Field(QLatin1String(column));
        if (!v.isNull()) field = v.toDouble();
    };
    auto integer = [&](const char* column, int& field) {
        const QVariant v = rs.Field(QLatin1String(column));
        if (!v.isNull()) field = v.toInt();
    };
    QString call = m_CallSign;
    text("Call", call);
    // Assigned directly, not through SetCallSign, so no country lookup happens here; Country()
    // does it when first needed.
    m_CallSign = call.left(15);
    const QVariant ts = rs.Field(QStringLiteral("TS"));
    if (!ts.isNull()) {
        const QDateTime t = DBInterface::SqlToDateTime(ts);
        // A timestamp that cannot be converted is treated like a Null one: the spot keeps the
        // current time set above.
        if (t.isValid()) m_Timestamp = t;
    }
    number("Freq", m_Freq);
    number("QSXFreq", m_QSXFreq);
    text("Comment", m_Comment);
    text("Spotter", m_spotter);
    number("Bearing", m_Bearing);
    text("CountryPrefix", m_CountryPrefix);
    text("Sect", m_Sect);
    integer("ZN", m_ZN);
    text("Exchange1", m_Exchange1);
    text("GridSquare", m_GridSquare);
    text("MiscText", m_MiscText);
    text("Continent", m_Continent);
    text("Name", m_name);
    integer("NR", m_NR);
    number("SunRise", m_SunRise);
    number("SunSet", m_SunSet);

    // Needs the call read above, and runs before the duplicate and multiplier queries, which are
    // handed the whole spot.
    SetWPXPrefix();
    // Zero means no zone, whether it came from the argument or from the row itself. The country
    // then supplies it, by the CQ zones when there is no contest or the contest uses them,
    // otherwise by the IARU zones.
    if (m_ZN == 0) {
        const Contest* contest = SpotCurrentContest();
        const bool cq = !contest || contest->ZoneType() == QLatin1String("CQ");
        m_ZN = cq ? Country().CQZone() : Country().IARUZone();
    }
    // The caller already knows that the station was worked, so the log queries are skipped; a
    // worked station is a duplicate and no multiplier.
    if (worked) {
        m_IsDupe = true;
        m_IsMult = false;
        return;
    }
    SetIsDupe();
    // A duplicate cannot be a multiplier, so the three multiplier queries run only for the others.
    // The QTC state is asked for only for duplicates in contests whose name starts with WAE.
    if (m_IsDupe) {
        m_IsMult = false;
        if (PacketSpotContestName().startsWith(QLatin1String("WAE"))) SetIsQTCSR();
    } else {
        SetIsMult();
    }
}

bool PacketSpot::ToRow(DBInterface::Database& db, qint64 rowid) {
    return CommonWithVemb::GuardValue(QStringLiteral("PacketSpot"), "PacketSpot_ToRow", false, [&] {
        // The order must match the column lists of both statements below, since the values are
        // bound by position. Lengths are cut only in the stored row: a 30-character comment is
        // saved with 28 while the spot in memory keeps all 30.
        const QVariantList values{m_CallSign,   DBInterface::DateTimeToSql(m_Timestamp),
                                  m_Freq,       m_QSXFreq,
                                  m_Comment.left(28), m_spotter,
                                  m_Bearing,    m_CountryPrefix,
                                  m_Sect.left(8), m_ZN,
                                  m_Exchange1.left(20), m_GridSquare.left(6),
                                  m_MiscText.left(20), m_Continent.left(2),
                                  m_name.left(20), m_NR,
                                  m_SunRise,    m_SunSet};
        if (rowid == 0) {
            db.ExecuteStrict(QStringLiteral("insert into PacketSpots (Call, TS, Freq, QSXFreq, Comment, Spotter, "
                                            "Bearing, CountryPrefix, Sect, ZN, Exchange1, GridSquare, MiscText, "
                                            "Continent, Name, NR, SunRise, SunSet) values "
                                            "(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                             values);
        } else {
            // The rowid goes last, to fill the placeholder of the where clause after the 18 column
            // values.
            QVariantList params = values;
            params << rowid;
            db.ExecuteStrict(QStringLiteral("update PacketSpots set Call = ?, TS = ?, Freq = ?, QSXFreq = ?, "
                                            "Comment = ?, Spotter = ?, Bearing = ?, CountryPrefix = ?, Sect = ?, "
                                            "ZN = ?, Exchange1 = ?, GridSquare = ?, MiscText = ?, Continent = ?, "
                                            "Name = ?, NR = ?, SunRise = ?, SunSet = ? where rowid = ?"),
                             params);
        }
        return true;
    });
}

void PacketSpot::RemoveAllFromDB() {
    if (!DBInterface::gLogDatabase) return;
    // Comes before the delete, so that rows still waiting to be written cannot reappear in the
    // table afterwards.
    SpotRows::WritePending();
    DBInterface::gLogDatabase->Execute(
        QStringLiteral("delete from PacketSpots where Call = ? and Freq >= ? and Freq <= ?"),
        {m_CallSign, TovoLoggerCommon::SubBandLowEdge(m_Freq, QString()),
         TovoLoggerCommon::SubBandHighEdge(m_Freq, QString())});
}

// ---------------------------------------------------------------- comparisons

bool PacketSpot::IsLessThan(const PacketSpot& other) const {
    // Orders by rising frequency, and on equal frequency puts the newer spot first: at 14025.0 a
    // spot of 12:05 comes before one of 12:00. Equal frequency and time give false both ways, as a
    // sort needs.
    if (other.m_Freq > m_Freq) return true;
    if (other.m_Freq < m_Freq) return false;
    return other.m_Timestamp < m_Timestamp;
}

bool PacketSpot::IsSameAs(const PacketSpot& other) const {
    // A busy marker stands for a frequency and not a station, so any spot on that frequency
    // matches it. Only this spot's call is tested, so the result can depend on which of the two is
    // asked.
    if (m_CallSign.startsWith(QLatin1String("Busy")) && TovoLoggerCommon::IsOnFrequency(m_Freq, other.m_Freq))
        return true;
    // Frequency plays no part for ordinary calls: the same call on another band is the same
    // station here.
    return m_CallSign == other.m_CallSign;
}

bool PacketSpot::IsIdenticalTo(const PacketSpot& other) const {
    // Frequencies are compared exactly, without the tolerance that IsSameAs allows a busy marker.
    return m_Timestamp == other.m_Timestamp && m_CallSign == other.m_CallSign && m_Freq == other.m_Freq &&
           m_QSXFreq == other.m_QSXFreq;
}

bool PacketSpot::IsBustFor(const PacketSpot& other) const {
    if (!IsBust()) return false;
    QString call = m_CallSign;
    // The form with the slash is removed first; otherwise Q0Q/BUST would become "Q0Q/" and match
    // no call. Both Q0Q/BUST and Q0QBUST come out as Q0Q.
    call.remove(QStringLiteral("/BUST"));
    call.remove(QStringLiteral("BUST"));
    return call == other.m_CallSign && Band() == other.Band();
}

bool PacketSpot::IsMyCall() const { return gStation && m_CallSign == gStation->MyCall(); }

double PacketSpot::Band() const { return TovoLoggerCommon::BandFromFreq(m_Freq); }

void PacketSpot::Swap(PacketSpot& o) {
    // Both calls are saved first, because the first SetCallSign below overwrites one of them.
    const QString myCall = m_CallSign, otherCall = o.m_CallSign;
    std::swap(m_Timestamp, o.m_Timestamp);
    std::swap(m_Freq, o.m_Freq);
    std::swap(m_QSXFreq, o.m_QSXFreq);
    std::swap(m_Comment, o.m_Comment);
    std::swap(m_spotter, o.m_spotter);
    std::swap(m_Bearing, o.m_Bearing);
    std::swap(m_IsDupe, o.m_IsDupe);
    std::swap(m_IsMult, o.m_IsMult);
    std::swap(m_CountryPrefix, o.m_CountryPrefix);
    std::swap(m_WPXPrefix, o.m_WPXPrefix);
    std::swap(m_Sect, o.m_Sect);
    std::swap(m_HiResTS, o.m_HiResTS);
    std::swap(m_ZN, o.m_ZN);
    std::swap(m_GridSquare, o.m_GridSquare);
    std::swap(m_Exchange1, o.m_Exchange1);
    std::swap(m_MiscText, o.m_MiscText);
    std::swap(m_Continent, o.m_Continent);
    std::swap(m_name, o.m_name);
    std::swap(m_NR, o.m_NR);
    std::swap(m_count, o.m_count);
    std::swap(m_SunRise, o.m_SunRise);
    std::swap(m_SunSet, o.m_SunSet);
    // Calls change hands through SetCallSign, not std::swap: each spot keeps its own country
    // object, which has to be looked up again for the new call.
    SetCallSign(otherCall);
    o.SetCallSign(myCall);
}

// The country object is owned by one spot and is not shared; the copy makes its own when Country()
// is first used. The cached mode also starts empty and is worked out again.
std::shared_ptr<PacketSpot> PacketSpot::copy() const {
    auto c = std::make_shared<PacketSpot>();
    c->m_CallSign = m_CallSign;
    c->m_CountryPrefix = m_CountryPrefix;
    c->m_Timestamp = m_Timestamp;
    c->m_Freq = m_Freq;
    c->m_QSXFreq = m_QSXFreq;
    c->m_Comment = m_Comment;
    c->m_spotter = m_spotter;
    c->m_Bearing = m_Bearing;
    c->m_IsDupe = m_IsDupe;
    c->m_IsMult = m_IsMult;
    c->m_IsMult1 = m_IsMult1;
    c->m_IsMult2 = m_IsMult2;
    c->m_IsMult3 = m_IsMult3;
    c->m_Sect = m_Sect;
    c->m_ZN = m_ZN;
    c->m_Exchange1 = m_Exchange1;
    c->m_GridSquare = m_GridSquare;
    c->m_MiscText = m_MiscText;
    c->m_Continent = m_Continent;
    c->m_name = m_name;
    c->m_NR = m_NR;
    c->m_WPXPrefix = m_WPXPrefix;
    c->m_HiResTS = m_HiResTS;
    c->m_SunRise = m_SunRise;
    c->m_SunSet = m_SunSet;
    c->m_count = m_count;
    c->m_workable = m_workable;
    return c;
}

// ---------------------------------------------------------------- contest state

void PacketSpot::SetIsMult() {
    // All three queries run even if the first says yes, because the separate flags are needed for
    // the count and for IsSpotSameMultAs.
    m_IsMult1 = DBInterface::IsMultiplier(*this);
    m_IsMult2 = DBInterface::IsMultiplierTwo(*this);
    m_IsMult3 = DBInterface::IsMultiplierThree(*this);
    m_IsMult = m_IsMult1 || m_IsMult2 || m_IsMult3;
}

// Asks the log again, so the count follows contacts made since the flags were set. A spot that has
// lost its multiplier state gives no value, and one not marked as a multiplier is not asked about
// again.
std::optional<int> PacketSpot::MultCount() {
    if (!m_IsMult) return std::nullopt;
    if (m_CountryPrefix.isEmpty()) m_CountryPrefix = Country().CountryPrefix();
    SetIsMult();
    return CachedMultCount();
}

std::optional<int> PacketSpot::CachedMultCount() const {
    if (!m_IsMult) return std::nullopt;
    // Flags true, false, true give 2.
    return int(m_IsMult1) + int(m_IsMult2) + int(m_IsMult3);
}

void PacketSpot::SetIsDupe() { m_IsDupe = DBInterface::IsDuplicate(*this); }

void PacketSpot::SetIsQTCSR() { m_IsQTCSR = DBInterface::IsQTCSntRcvd(*this); }

void PacketSpot::SetWPXPrefix() { m_WPXPrefix = TovoLoggerCommon::WPXPrefix(m_CallSign); }

// ---------------------------------------------------------------- texts

QString PacketSpot::SpotDescription(const QDateTime& now) const {
    // Minute boundaries crossed, as the operator reads a spot's age.
    const qint64 minutes = (m_Timestamp.toSecsSinceEpoch() / 60) - (now.toSecsSinceEpoch() / 60);
    // The age is zero or negative for past spots and counts minute boundaries, not full minutes: a
    // spot of 12:00:59 read at 12:01:01 shows -1.
    QString text = QString::number(m_Freq, 'f', 2) + QStringLiteral(" [") + m_spotter + QStringLiteral(" @ ") +
                   QString::number(minutes) + QStringLiteral(" min]");
    if (!m_Comment.trimmed().isEmpty()) text += QStringLiteral(" - ") + m_Comment;
    return text.trimmed();
}

QString PacketSpot::FullDescription() const {
    // Padding lines up the columns but does not cut: a call longer than 15 characters pushes the
    // rest to the right.
    QString text = m_CallSign.leftJustified(15) + QStringLiteral(" - ") + QString::number(m_Freq, 'f', 2) +
                   (QStringLiteral(" [") + m_spotter + QStringLiteral("]")).leftJustified(15) + QStringLiteral("@ ") +
                   VB::FormatGeneralDate(m_Timestamp);
    if (!m_Comment.trimmed().isEmpty()) text += QStringLiteral(" - ") + m_Comment;
    return text;
}

QString PacketSpot::Description() const {
    const QString text = Country().CountryDescription() + QStringLiteral(", ") + BearingDescription();
    // When country and bearing texts are both empty only the separator is left, and the caller
    // gets an empty string instead.
    return text == QLatin1String(", ") ? QString() : text;
}

QString PacketSpot::BearingDescription() const {
    // The most precise source wins: grid square, then section, then the call. A section for which
    // the country has no bearing falls through to the call.
    if (m_GridSquare.size() >= 4) return GridBearingDescription();
    if (!m_Sect.isEmpty()) {
        const QString bySection = Country().BearingDescription(m_Sect);
        if (!bySection.isEmpty()) return bySection;
    }
    return Country().BearingDescription(m_CallSign);
}

QString PacketSpot::SunDescription() const { return Country().SunDescription(); }

QString PacketSpot::GridBearingDescription() const {
    const QString own = SpotOwnGrid();
    const double km = KMDistance(own);
    const double b = TovoLoggerCommon::GridBearing(own, m_GridSquare);
    const Contest* contest = SpotCurrentContest();
    // Only the label depends on the contest type; the number after it is the reverse bearing in
    // both cases.
    const QString r = (contest && contest->IsVhfUhf()) ? QStringLiteral(" km, Rev = ") : QStringLiteral(" km, LP = ");
    return QStringLiteral("Bearing = ") + SpotWhole(b) + QStringLiteral("°, ") + SpotWhole(km * 0.621371192237334 + 0.5) +
           QStringLiteral("  mi, ") + SpotWhole(km + 0.5) + r + SpotWhole(SpotReverseBearing(b)) + QStringLiteral("°");
}

double PacketSpot::KMDistance(const QString& grid) const {
    // Only grids of 4 or 6 characters are measured, so 0 may mean that the distance is unknown.
    if (m_GridSquare.size() != 4 && m_GridSquare.size() != 6) return 0;
    return TovoLoggerCommon::DistanceBetween(LatFromGridSquare(), LongFromGridSquare(),
                                             TovoLoggerCommon::LatFromGridSquare(grid),
                                             TovoLoggerCommon::LongFromGridSquare(grid));
}

double PacketSpot::LatFromGridSquare() const { return TovoLoggerCommon::LatFromGridSquare(m_GridSquare); }
double PacketSpot::LongFromGridSquare() const { return TovoLoggerCommon::LongFromGridSquare(m_GridSquare); }

// ---------------------------------------------------------------- mode

QString PacketSpot::CachedMode() const {
    // Changing the comment, spotter or frequency leaves the cached mode as it is; ClearCachedMode
    // must follow for the change to show here. Mode() itself always works from the current fields.
    if (m_cachedMode.isEmpty()) m_cachedMode = Mode();
    return m_cachedMode;
}

QString PacketSpot::Mode() const {
    const QString comment = m_Comment.toUpper();
    // The comment outranks spotter and frequency, since it can name a mode outright. For PSK the
    // digits may stand anywhere in the comment, 63 is tried before 125, and neither means PSK31.
    if (comment.contains(QLatin1String("RTTY"))) return QStringLiteral("RTTY");
    if (comment.contains(QLatin1String("PSK"))) {
        if (comment.contains(QLatin1String("63"))) return QStringLiteral("PSK63");
        if (comment.contains(QLatin1String("125"))) return QStringLiteral("PSK125");
        return QStringLiteral("PSK31");
    }
    if (m_spotter.contains(QLatin1Char('#'))) return QStringLiteral("CW");
    return TovoLoggerCommon::ModeFromFreq(m_Freq);
}

bool PacketSpot::IsProperMode() const {
    const auto instance = gStation ? gStation->CurrentContestInstance() : nullptr;
    const QString category = instance ? instance->ModeCategory().toUpper() : QString();
    if (category == QLatin1String("CW")) return IsCW();
    if (category == QLatin1String("SSB")) return IsSSB();
    if (category == QLatin1String("RTTY") || category == QLatin1String("PSK") || category == QLatin1String("DIGITAL"))
        return IsRTTY();
    if (category == QLatin1String("MIXED")) return IsCW() || IsSSB();
    // An unknown category, or no contest instance at all, accepts the spot in any mode.
    return true;
}

// ---------------------------------------------------------------- derived values

QString PacketSpot::WPXCallArea() const { return TovoLoggerCommon::WPXCallArea(m_CountryPrefix, m_WPXPrefix); }

bool PacketSpot::IsCommonwealth() const { return TovoLoggerCommon::IsCommonwealthCountry(m_CountryPrefix); }

QString PacketSpot::Callarea() const {
    // A prefix that already ends in a digit is its own call area. Otherwise the last character of
    // the WPX prefix is added: K with W6 gives K6. The empty tests also keep back() off empty
    // strings.
    if (!m_CountryPrefix.isEmpty() && m_CountryPrefix.back().isDigit()) return m_CountryPrefix;
    return m_WPXPrefix.isEmpty() ? m_CountryPrefix : m_CountryPrefix + m_WPXPrefix.back();
}

QString PacketSpot::GridSquareName() const {
    const QStringList words = m_Comment.split(QLatin1Char(' '));
    // Searched from the end, so the last valid grid in the comment wins. Quote marks are removed
    // before the length is tested.
    for (qsizetype i = words.size() - 1; i >= 0; --i) {
        QString word = words[i];
        word.remove(QLatin1Char('\'')).remove(QLatin1Char('"'));
        if (word.size() >= 4 && word.size() <= 6 && TovoLoggerCommon::IsValidGridSquare(word, int(word.size())))
            return word;
    }
    // Catches grids joined to other text: FN20>JN58 is too long as one word above, but the part
    // after the first ">" gives JN58.
    const qsizetype gt = m_Comment.indexOf(QLatin1Char('>'));
    if (gt >= 0) {
        QString word = m_Comment.mid(gt + 1).trimmed().section(QLatin1Char(' '), 0, 0);
        if (!word.isEmpty() && TovoLoggerCommon::IsValidGridSquare(word, int(word.size()))) return word;
    }
    return {};
}

// ---------------------------------------------------------------- state from the log

void PacketSpot::UpdateStationsCachedData(const QString& baseCall, const ContactFields& contact) {
    // baseCall must already be normalized, as only the spot's call is converted here. Unlike
    // FillInFromLog, this replaces the fields even when the contact's values are empty.
    if (TovoLoggerCommon::NormalizedCall(m_CallSign) != baseCall) return;
    m_Exchange1 = contact.Exchange1();
    m_Sect = contact.Sect();
    m_name = contact.name();
    m_NR = contact.NR();
    m_MiscText = contact.MiscText();
    m_Continent = contact.Continent();
    m_GridSquare = contact.GridSquare();
}

bool PacketSpot::IsSpotSameMultAs(const ContactFields& contact, const QStringList& multNames) const {
    // Without multiplier names nothing can match, and this test also comes before the QSOPARTY
    // shortcut.
    if (multNames.isEmpty()) return false;
    if (PacketSpotContestName() == QLatin1String("QSOPARTY")) return true;
    const bool flags[3] = {m_IsMult1, m_IsMult2, m_IsMult3};
    for (qsizetype i = 0; i < multNames.size(); ++i) {
        const QString n = multNames[i].toUpper();
        bool match = false;
        if (n == QLatin1String("COUNTRYPREFIX"))
            match = contact.CountryPrefix() == m_CountryPrefix;
        else if (n == QLatin1String("SECT"))
            match = contact.Sect() == m_Sect;
        else if (n == QLatin1String("CONTINENT"))
            match = contact.Continent() == m_Continent;
        else if (n == QLatin1String("GRIDSQUARE"))
            match = contact.GridSquare() == m_GridSquare;
        else if (n == QLatin1String("MISCTEXT"))
            match = contact.MiscText() == m_MiscText;
        else if (n == QLatin1String("COMMENT"))
            match = contact.Comment() == m_Comment;
        else if (n == QLatin1String("WPXPREFIX"))
            match = contact.WPXPrefix() == m_WPXPrefix;
        else if (n == QLatin1String("ZN"))
            match = contact.ZN() == m_ZN;
        // Name i belongs to flag i, so multNames must be in the order of the three multiplier
        // queries. Testing i > 2 first keeps the index inside the array; names past the third
        // count without a flag.
        if (match && (i > 2 || flags[i])) return true;
        // The first name that matches decides: if its flag is not set, later names are not looked
        // at.
        if (match) return false;
    }
    return false;
}

void PacketSpot::FillInFromLog() {
    Contest* contest = SpotCurrentContest();
    if (!contest || !DBInterface::gLogDatabase) return;
    DBInterface::Recordset rs = DBInterface::gLogDatabase->OpenRecordset(
        QStringLiteral("SELECT * From ZUZOR WHERE Call = ? AND ") + contest->SQLWhereString(),
        DBInterface::RecordsetKind::Snapshot, {m_CallSign});
    // Both ends at once mean an empty result: the call is not in this contest's log, and the spot
    // stays unchanged.
    if (rs.Bof() && rs.Eof()) return;
    rs.MoveLast();
    auto take = [&](QString& field, const char* column) {
        // Fills gaps only, so data the spot already has outranks the log.
        if (field.isEmpty()) field = rs.Field(QLatin1String(column)).toString();
    };
    take(m_Sect, "Sect");
    take(m_name, "Name");
    const QString name = contest->name();
    // In these two contests an earlier Exchange1 is not carried over to the spot; the other fields
    // still are.
    if (name != QLatin1String("RUSSIANDX") && name != QLatin1String("RDAC") && m_Exchange1.isEmpty()) {
        m_Exchange1 = rs.Field(QStringLiteral("Exchange1")).toString();
        if (name == QLatin1String("RFCHAMPCW") || name == QLatin1String("RFCHAMPSSB")) m_Exchange1 = m_Exchange1.left(1);
    }
    // Zero is the empty value of a zone, in the way an empty string is for the text fields.
    if (m_ZN == 0) m_ZN = rs.Field(QStringLiteral("ZN")).toInt();
    take(m_MiscText, "MiscText");
    take(m_GridSquare, "GridSquare");
}

QString PacketSpot::SectionFromComment() const { return TovoLoggerCommon::SectionFromComment(m_Comment); }
QString PacketSpot::StateFromComment() const { return TovoLoggerCommon::StateFromComment(m_Comment); }
void PacketSpot::FindSect() { TovoLoggerCommon::FindSect(*this); }
void PacketSpot::UpdateFromCallHistory() { TovoLoggerCommon::UpdateFromCallHistory(*this); }

void PacketSpot::Randomize() {
    // Leaves alone duplicates, self spots, the CQ marker, other modes and split spots. Each call
    // adds a new offset to the last, so it should run once for a spot.
    if (m_IsDupe || IsSelfSpot() || IsCQ() || !IsCW() || IsSplit()) return;
    m_Freq += TovoLoggerCommon::RandomSpotOffset();
    // A spot that is not split may still hold a QSX frequency equal to its own. Kept at 14025.00
    // while the spot moves to 14025.03, it would make IsSplit true.
    m_QSXFreq = 0;
}
