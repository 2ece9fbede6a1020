#include "logdb/country.h"

#include <algorithm>
#include <cmath>

#include "core/call_sign.h"
#include "core/date_utils.h"
#include "core/error_handler.h"
#include "core/errors.h"
#include "core/globals.h"
#include "core/grid_square.h"
#include "core/region_positions.h"
#include "core/station.h"
#include "core/sun_times.h"
#include "core/vb_compat.h"
#include "radio/cw/cw_timing.h"

namespace {

// The tables compare text as SQLite's NOCASE does: ASCII letters without regard to case.
QString Fold(const QString& text) {
    QString folded = text;
    for (QChar& c : folded) {
        const char16_t u = c.unicode();
        if (u >= u'a' && u <= u'z') c = QChar(char16_t(u - 32));
    }
    return folded;
}

struct TablesState {
    std::shared_ptr<const CountryTables> tables;
    bool pinned = false;  // set by SetCurrent: no reading from the database
};

TablesState& State() {
    static TablesState state;
    return state;
}

const std::vector<ZoneOverrideRecord>& NoOverrides() {
    static const std::vector<ZoneOverrideRecord> none;
    return none;
}

// Numbers from the tables become 16-bit values, halves to the even neighbour.
int ToInt16(double value) { return VB::ClampInt16(value); }

QString Format0(double value) { return VB::FormatZeros(value, 1); }

double StationLatitude() { return gStation ? gStation->Latitude() : 0.0; }
double StationLongitude() { return gStation ? gStation->Longitude() : 0.0; }

bool UsesWAECountries() { return CountryHooks::UsesWAECountries && CountryHooks::UsesWAECountries(); }

}  // namespace

// ---------------------------------------------------------------- CountryTables

std::shared_ptr<const CountryTables> CountryTables::Build(std::vector<CountryRecord> countries,
                                                          std::vector<PrefixRecord> prefixes,
                                                          std::vector<ZoneOverrideRecord> overrides) {
    auto t = std::make_shared<CountryTables>();
    t->m_countries = std::move(countries);
    for (int i = 0; i < int(t->m_countries.size()); ++i) {
        const QString key = Fold(t->m_countries[i].masterPrefix);
        if (!t->m_countryByPrefix.contains(key)) t->m_countryByPrefix.insert(key, i);
    }

    // The order of the "Prefix" index; rows of equal prefix keep their table order.
    std::vector<std::pair<QString, int>> order;
    order.reserve(prefixes.size());
    for (int i = 0; i < int(prefixes.size()); ++i) order.emplace_back(Fold(prefixes[i].prefix), i);
    std::stable_sort(order.begin(), order.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    t->m_prefixes.reserve(prefixes.size());
    t->m_sortKeys.reserve(prefixes.size());
    for (auto& [key, i] : order) {
        t->m_prefixes.push_back(std::move(prefixes[i]));
        t->m_sortKeys.push_back(std::move(key));
    }

    for (auto& o : overrides) t->m_overrides[Fold(o.masterPrefix)].push_back(std::move(o));
    for (auto& rows : t->m_overrides) {
        std::stable_sort(rows.begin(), rows.end(), [](const ZoneOverrideRecord& a, const ZoneOverrideRecord& b) {
            return Fold(a.prefix) < Fold(b.prefix);
        });
    }
    return t;
}

std::shared_ptr<const CountryTables> CountryTables::Current() {
    TablesState& s = State();
    if (!s.tables) s.tables = Build({}, {}, {});
    return s.tables;
}

void CountryTables::SetCurrent(std::shared_ptr<const CountryTables> tables) {
    State().tables = std::move(tables);
    State().pinned = static_cast<bool>(State().tables);
}

void CountryTables::Invalidate() { State() = TablesState{}; }

const PrefixRecord* CountryTables::FindPrefix(const QString& n, bool usesWAECountries) const {
    if (m_prefixes.empty() || n.isEmpty()) return nullptr;
    const QString key = Fold(n);
    auto it = std::lower_bound(m_sortKeys.begin(), m_sortKeys.end(), key);
    // Nothing at or above the call: the walk starts at the last row.
    qsizetype i = it == m_sortKeys.end() ? qsizetype(m_sortKeys.size()) - 1 : it - m_sortKeys.begin();
    const QChar first = n.at(0);
    for (int examined = 0; examined < kWalkLimit; ++examined) {
        const PrefixRecord& row = m_prefixes[size_t(i)];
        if (row.isStarred != 1 || usesWAECountries) {
            // A prefix as long as the call or a whole call equal to it; a prefix the call
            // begins with; a whole-call row only matches a longer call when it is also the
            // country's master prefix.
            if (row.prefix == n) return &row;
            if ((!row.isCall || row.masterPrefix == row.prefix) && n.startsWith(row.prefix)) return &row;
            if (examined > 0 && (row.prefix.isEmpty() || row.prefix.at(0) != first)) return nullptr;
        }
        if (i == 0) return nullptr;
        --i;
    }
    // The limit reached without a match: no country, rather than whatever row it stopped at.
    return nullptr;
}

const CountryRecord* CountryTables::CountryFor(const QString& masterPrefix) const {
    const auto it = m_countryByPrefix.constFind(Fold(masterPrefix));
    return it == m_countryByPrefix.constEnd() ? nullptr : &m_countries[size_t(*it)];
}

const std::vector<ZoneOverrideRecord>& CountryTables::OverridesFor(const QString& masterPrefix) const {
    const auto it = m_overrides.constFind(Fold(masterPrefix));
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
    const qsizetype slash = call.indexOf(u'/');
    const qsizetype length = slash < 0 ? call.size() : slash;
    return length != 3 && length != 5;
}

void Country::FindCountry(const QString& call) {
    Clear();
    const QString n = TovoLoggerCommon::NormalizedCall(call);
    if (n.size() < 2) return;
    const auto tables = CountryTables::Current();
    CommonWithVemb::Guard("EntryWindow", "FindCountry", [&] { Look(call, n, *tables); });
}

void Country::Look(const QString& call, const QString& n, const CountryTables& tables) {
    const PrefixRecord* row = tables.FindPrefix(n, UsesWAECountries());
    if (!row) return;
    QString m = row->masterPrefix;

    // KG4 calls of 3 or 5 characters are Guantanamo Bay; the others are ordinary US calls.
    if (row->prefix == QLatin1String("KG4") && n != QLatin1String("KG4") && IsUSKG4Call(call))
        m = tables.CountryFor(QStringLiteral("K")) ? QStringLiteral("K") : QStringLiteral("K4");

    // Two oblasts with Asiatic call areas lie in European Russia.
    if ((m == QLatin1String("UA9") || m == QLatin1String("RA9")) && CountryHooks::OblastFromCall) {
        const QString oblast = CountryHooks::OblastFromCall(n);
        if (oblast == QLatin1String("PM") || oblast == QLatin1String("KO")) m = m.left(2);
    }

    const CountryRecord* country = tables.CountryFor(m);
    if (!country) throw DatabaseError(QStringLiteral("No current record."), 3021);
    FromRow(*country, *row);

    if (row->prefix != n) {
        using namespace TovoLoggerCommon;
        if (m == QLatin1String("K") || (m == QLatin1String("VE") && n.size() > 2)) {
            const double a = LatFromSect(n);
            if (a != kUnknownLatitude) {
                const double b = LongFromSect(n);
                if (b != kUnknownLongitude) {
                    m_Latitude = a;
                    m_Longitude = b;
                }
            }
        }
        if (m == QLatin1String("UA") || m == QLatin1String("UA9") || m == QLatin1String("RA") ||
            m == QLatin1String("RA9")) {
            if (n.size() > 3) {
                m_Latitude = LatFromOblast(n);
                m_Longitude = LongFromOblast(n);
            }
        } else if (m == QLatin1String("VK") && n.size() > 2) {
            m_Latitude = LatFromVKState(n);
            m_Longitude = LongFromVKState(n);
        }
        static const QStringList kRefined = {QStringLiteral("K"),  QStringLiteral("VE"),  QStringLiteral("UA"),
                                              QStringLiteral("UA9"), QStringLiteral("RA"), QStringLiteral("RA9"),
                                              QStringLiteral("VK"), QStringLiteral("BY")};
        if (kRefined.contains(m)) SetCtyPrefixZones(n, m, tables);
    }
    if (CountryHooks::AfterLookup) CountryHooks::AfterLookup();
}

void Country::SetCtyPrefixZones(const QString& n, const QString& m, const CountryTables& tables) {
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
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
        if (t.startsWith(VB::Trim(it->prefix))) {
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

QString Country::BearingDescription(const QString&) const {
    if (m_Latitude == 0 || m_Longitude == 0) return {};
    if (m_Latitude == TovoLoggerCommon::kUnknownLatitude || m_Longitude == TovoLoggerCommon::kUnknownLongitude)
        return {};
    if (m_CountryPrefix.isEmpty()) return {};
    const double b = BearingTo(StationLatitude(), StationLongitude());
    const double k = TovoLoggerCommon::DistanceBetween(StationLatitude(), StationLongitude(), m_Latitude, m_Longitude);
    return QStringLiteral("Bearing = ") + Format0(b) + QStringLiteral("°, ") + Format0(k * 0.621371192237334) +
           QStringLiteral("  mi, ") + Format0(k) + QStringLiteral(" km, LP = ") + Format0(LPHeading()) +
           QStringLiteral("°");
}

QString Country::Description() const {
    const QString d = CountryDescription() + QStringLiteral(", ") + BearingDescription();
    return d == QLatin1String(", ") ? QString() : d;
}

void Country::SunTimes(double& rise, double& set) const {
    const QDate today = CW::UtcNow().date();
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
    const double minutes = std::floor((hours - whole) * 60.0);
    return VB::FormatZeros(whole, 2) + QLatin1Char(':') + VB::FormatZeros(minutes, 2) + QLatin1Char('Z');
}

// Minutes from now to an event of today's UTC clock, the nearer side of midnight taken
// when the event is almost a day away in either direction.
double MinutesTo(double eventHours, double nowHours) {
    double minutes = (eventHours - nowHours) * 60.0;
    if (minutes > 1380) minutes = (eventHours - nowHours - 24) * 60.0;
    else if (minutes < -1380) minutes = (eventHours - nowHours + 24) * 60.0;
    return minutes;
}

QString EventNote(const QString& event, double minutes) {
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
    const double nowHours = clock.hour() + clock.minute() / 60.0 + clock.second() / 3600.0;
    text += EventNote(QStringLiteral("Sunrise"), MinutesTo(rise, nowHours));
    text += EventNote(QStringLiteral("Sunset"), MinutesTo(set, nowHours));

    // Countries that span several time zones have no one local time.
    static const QStringList kManyZones = {QStringLiteral("K"), QStringLiteral("VK"), QStringLiteral("UA"),
                                           QStringLiteral("VE")};
    if (!kManyZones.contains(m_CountryPrefix)) {
        const QDateTime local = now.addSecs(-qint64(m_GMTCorrection) * 3600);
        text += QStringLiteral("  Local std time: ") + local.toString(QStringLiteral("HH:mm")) + QStringLiteral(" (") +
                SharedCode::WeekdayName(local) + QStringLiteral(") ");
    }
    return text;
}
