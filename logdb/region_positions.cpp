/*
 * Turns a section, oblast or Australian state, or a call, into latitude and longitude through
 * fixed tables. A text is tried as a table key first; if that fails it is read as a call, whose
 * prefix or looked-up region leads back to a row. Sections and Canadian calls do this through two
 * functions that call each other, oblasts through one that calls itself, and a turn count bounds
 * both. The public functions at the end pick the starting function and the part of the result to
 * hand out. The tables are built on first use and only read afterwards.
 */
#include "logdb/region_positions.h"

#include <QHash>
#include <array>
#include <cmath>

#include "core/call_sign.h"
#include "logdb/exchange_lookups.h"

namespace TovoLoggerCommon {

namespace {

// Degrees, north positive but west positive too, so eastern longitudes are negative. Massachusetts
// is {42.3, 71.8} and Victoria about {-37.8, -145.0}. New rows must keep this sign, which is the
// reverse of the usual map convention.
struct Point {
    double lat;
    double lon;
};

// The shared answer for no position. Callers see it as ordinary numbers, so they have to compare
// with the constants before using a result.
constexpr Point kUnknown{kUnknownLatitude, kUnknownLongitude};

// A plain aggregate, so the tables can be constant arrays; the key is Latin-1 text and becomes a
// QString only when the hash is built.
struct RegionPositionRow {
    const char* key;
    Point point;
};

// States, provinces and sections. Canadian rows are the main city of the province;
// US states are near their geographic centres; sections of split states are section
// centres at tenths of a degree.
const RegionPositionRow kSections[] = {
    {"AL", {33.001471, 86.766233}},   {"AK", {61.288254, 148.716968}}, {"AZ", {34.3, 111.7}},
    {"AR", {34.9, 92.4}},             {"CA", {37.2, 119.5}},           {"CO", {39.0, 105.5}},
    {"CT", {41.6, 72.7}},             {"DE", {39.0, 75.5}},            {"FL", {28.6, 82.4}},
    {"GA", {32.7, 83.4}},             {"HI", {21.146768, 157.524452}}, {"PAC", {21.146768, 157.524452}},
    {"ID", {44.4, 114.6}},            {"IL", {40.0, 89.2}},            {"IN", {39.9, 86.3}},
    {"IA", {42.1, 93.5}},             {"KS", {38.5, 98.4}},            {"KY", {37.5, 85.3}},
    {"LA", {31.1, 92.0}},             {"ME", {45.4, 69.2}},            {"MD", {39.145653, 76.797396}},
    {"MDC", {39.145653, 76.797396}},  {"MA", {42.3, 71.8}},            {"MI", {44.3, 85.4}},
    {"MN", {46.3, 94.3}},             {"MS", {32.7, 89.7}},            {"MO", {38.4, 92.5}},
    {"MT", {47.0, 109.6}},            {"NE", {41.5, 99.8}},            {"NV", {39.3, 116.6}},
    {"NH", {43.7, 71.6}},             {"NJ", {40.2, 74.7}},            {"NM", {34.4, 106.1}},
    {"NY", {42.9, 75.5}},             {"NC", {35.6, 79.4}},            {"ND", {47.5, 100.5}},
    {"OH", {40.3, 82.8}},             {"OK", {35.6, 97.5}},            {"OR", {43.9, 120.6}},
    {"PA", {40.9, 77.8}},             {"RI", {41.7, 71.5}},            {"SC", {33.9, 80.9}},
    {"SD", {44.4, 100.2}},            {"TN", {35.9, 86.4}},            {"TX", {31.5, 99.3}},
    {"UT", {39.3, 111.7}},            {"VT", {44.1, 72.7}},            {"VA", {37.5, 78.9}},
    {"WA", {47.4, 120.5}},            {"WV", {38.6, 80.6}},            {"WI", {44.6, 89.9}},
    {"WY", {43.0, 107.6}},
    {"AB", {53.55, 113.49}},          {"BC", {49.28, 123.12}},         {"LB", {53.3, 60.42}},
    {"MB", {49.9, 97.14}},            {"NB", {45.96, 66.64}},          {"NF", {47.56, 52.71}},
    {"NS", {44.65, 63.57}},           {"NT", {62.45525, 114.24}},      {"NWT", {62.45525, 114.24}},
    {"NU", {63.75, 68.52}},           {"ON", {43.670235, 79.386757}},  {"PE", {46.24, 63.199}},
    {"PEI", {46.24, 63.199}},         {"QC", {45.5, 73.5853}},         {"SK", {50.45, 104.61}},
    {"YT", {60.72, 135.06}},
    {"GTA", {43.646, 79.375}},        {"ONE", {45.2, 76.0}},           {"ONN", {47.5, 83.0}},
    {"ONS", {43.0, 81.2}},
    {"DC", {38.910092, 77.014001}},
    {"EMA", {42.5, 71.1}},            {"WMA", {42.5, 72.6}},           {"ENY", {42.5, 73.8}},
    {"NLI", {40.8, 73.0}},            {"NNY", {44.2, 75.0}},           {"WNY", {42.8, 77.8}},
    {"EPA", {40.9, 76.1}},            {"WPA", {40.9, 78.9}},           {"EWA", {47.5, 118.0}},
    {"WWA", {47.6, 122.3}},           {"NFL", {29.7, 82.5}},           {"SFL", {26.4, 80.6}},
    {"WCF", {28.0, 82.3}},            {"NNJ", {40.9, 74.4}},           {"SNJ", {39.7, 74.9}},
    {"NTX", {32.8, 97.0}},            {"STX", {29.5, 97.8}},           {"WTX", {31.5, 102.5}},
    {"EB", {37.8, 122.1}},            {"LAX", {34.1, 118.2}},          {"ORG", {33.7, 117.8}},
    {"SB", {34.6, 120.0}},            {"SCV", {37.3, 121.9}},          {"SDG", {32.9, 116.8}},
    {"SF", {38.2, 122.5}},            {"SJV", {36.7, 119.8}},          {"SV", {38.8, 121.3}},
    {"MAR", {46.236591, 63.12817}},
};

// The state of each US call area, digit 0 to 9.
const char* const kCallAreaStates[] = {"KS", "MA", "NY", "MD", "GA", "TX", "CA", "UT", "OH", "IL"};

// Oblasts at their administrative centres (east longitudes are negative here).
const RegionPositionRow kOblasts[] = {
    {"SP", {59.6, -30.3}},  {"LO", {59.6, -30.3}},  {"KL", {61.8, -34.4}},  {"AR", {64.5, -40.5}},
    {"NO", {67.6, -53.0}},  {"VO", {59.2, -39.9}},  {"NV", {58.5, -31.3}},  {"PS", {57.8, -28.3}},
    {"MU", {69.0, -33.1}},  {"MA", {55.5, -38.2}},  {"MO", {55.5, -38.2}},  {"OR", {53.0, -36.1}},
    {"LP", {52.6, -39.6}},  {"TV", {56.9, -35.9}},  {"SM", {54.8, -32.0}},  {"YR", {57.6, -39.9}},
    {"KS", {57.8, -40.9}},  {"TL", {54.2, -37.6}},  {"VR", {51.7, -39.2}},  {"TB", {52.7, -41.4}},
    {"RA", {54.6, -39.7}},  {"NN", {56.3, -44.0}},  {"IV", {57.0, -41.0}},  {"VL", {56.1, -40.4}},
    {"KU", {51.7, -36.2}},  {"KG", {54.5, -36.3}},  {"BR", {53.2, -34.4}},  {"BO", {50.6, -36.6}},
    {"VG", {48.7, -44.5}},  {"SA", {51.5, -46.0}},  {"PE", {53.1, -45.1}},  {"SR", {53.1, -50.1}},
    {"UL", {54.3, -48.4}},  {"KI", {58.6, -49.7}},  {"TA", {55.8, -49.1}},  {"MR", {56.6, -47.9}},
    {"MD", {54.2, -45.2}},  {"UD", {56.8, -53.2}},  {"CU", {56.1, -47.2}},  {"KR", {45.0, -39.0}},
    {"KC", {44.2, -42.1}},  {"ST", {45.0, -42.0}},  {"KM", {46.3, -44.3}},  {"SO", {43.0, -44.7}},
    {"RO", {47.2, -39.7}},  {"CN", {43.2, -44.8}},  {"IN", {43.2, -44.8}},  {"AO", {46.3, -48.0}},
    {"DA", {43.0, -47.5}},  {"KB", {43.5, -43.6}},  {"AD", {44.6, -40.1}},  {"UO", {52.8, -104.8}},
    {"AB", {51.1, -114.5}}, {"CB", {55.2, -61.4}},  {"SV", {56.8, -60.6}},  {"PM", {58.1, -56.3}},
    {"KP", {59.0, -54.7}},  {"TO", {56.5, -85.0}},  {"HM", {61.0, -69.0}},  {"YN", {66.5, -66.6}},
    {"TN", {57.2, -65.5}},  {"OM", {55.0, -73.4}},  {"NS", {55.0, -82.9}},  {"KN", {55.4, -65.3}},
    {"OB", {51.8, -55.1}},  {"KE", {55.4, -86.1}},  {"BA", {54.7, -56.0}},  {"KO", {61.7, -51.1}},
    {"AL", {53.3, -83.8}},  {"GA", {52.0, -85.9}},  {"KK", {56.0, -92.9}},  {"TM", {69.4, -86.2}},
    {"HK", {48.5, -135.1}}, {"EA", {48.8, -132.9}}, {"SL", {47.0, -142.7}}, {"EV", {64.3, -100.2}},
    {"MG", {59.6, -150.8}}, {"AM", {50.3, -127.5}}, {"CK", {64.5, -177.3}}, {"PK", {43.1, -131.9}},
    {"BU", {51.8, -107.6}}, {"YA", {62.0, -129.7}}, {"IR", {52.3, -104.3}}, {"CT", {52.0, -113.5}},
    {"HA", {53.7, -91.4}},  {"KY", {59.1, -159.9}}, {"TU", {51.7, -94.5}},  {"KT", {53.0, -158.7}},
    {"ZK", {52.0, -113.5}},
};

constexpr Point kEuropeanRussia{55.8, -37.6};
constexpr Point kAsianRussia{55.0, -83.0};

// South and east are both negative here, so every number in this table carries a minus sign.
const RegionPositionRow kVKStates[] = {
    {"ACT", {-35.306944, -149.124297}}, {"NSW", {-33.859972, -151.211111}},
    {"VIC", {-37.813611, -144.963056}}, {"QLD", {-27.467778, -153.027778}},
    {"SA", {-34.929, -138.601}},        {"WA", {-31.952222, -115.858889}},
    {"TAS", {-42.880556, -147.325}},    {"NT", {-12.45, -130.833333}},
};

// Where the middle of Australia stands in for a call without a state.
constexpr Point kMiddleOfAustralia{-22, -135};

// Texts that are neither keys nor digits are taken as calls, whose look-ups may hand
// back another such text; a bound on the turns keeps an odd Lookup list from looping.
constexpr int kMaxTurns = 4;

// N is deduced from the array, so adding a row needs no count to be changed. A key entered twice
// in one array would silently keep its last row, because insert replaces the value.
template <size_t N>
QHash<QString, Point> TableOf(const RegionPositionRow (&rows)[N]) {
    QHash<QString, Point> table;
    table.reserve(N);
    for (const RegionPositionRow& r : rows) table.insert(QLatin1String(r.key), r.point);
    return table;
}

// The local static is filled on the first call, so no table depends on the start-up order of other
// globals. Keys match exactly: lower case or surrounding blanks do not find a row.
const QHash<QString, Point>& Sections() {
    static const QHash<QString, Point> table = TableOf(kSections);
    return table;
}

// Kept apart from the sections because the same key can mean different places: "MA" is {42.3,
// 71.8} there and {55.5, -38.2} here.
const QHash<QString, Point>& Oblasts() {
    static const QHash<QString, Point> table = TableOf(kOblasts);
    return table;
}

// Also separate from the sections, which have their own "WA" and "NT".
const QHash<QString, Point>& VKStates() {
    static const QHash<QString, Point> table = TableOf(kVKStates);
    return table;
}

// Declared ahead because SectPoint and CallAreaPoint call each other.
Point CallAreaPoint(const QString& call, int turn);

Point SectPoint(const QString& text, int turn) {
    if (text.isEmpty()) return kUnknown;
    // The longest key has three characters, so longer texts skip the hash. A longer key added to
    // the table would not be found until this limit is raised. A short text that is no key still
    // goes on as a call.
    if (text.size() <= 3) {
        const auto it = Sections().constFind(text);
        if (it != Sections().constEnd()) return *it;
    }
    return CallAreaPoint(text, turn);
}

// Gives a Canadian call the position of its province, and another call that of the state for the
// last digit of its prefix. That digit alone decides; whether the call is American is not checked
// here.
Point CallAreaPoint(const QString& call, int turn) {
    const QString w = WPXPrefix(call);
    if (w.isEmpty()) return kUnknown;
    const QString district = CanadianPrefix(w);
    if (district.startsWith(u'V')) {
        // The turn is tested before the look-up that would add one. Starting at 0, provinces are
        // looked up on turns 0 to 3, and turn 4 ends as unknown.
        if (call.size() <= 2 || turn >= kMaxTurns) return kUnknown;
        const Point p = SectPoint(ProvinceFromCall(district), turn + 1);
        return p.lat == kUnknownLatitude ? kUnknown : p;
    }
    // The empty prefix has already returned, so there is a last character. A prefix ending in 6
    // gives index 6, "CA", and so {37.2, 119.5}; one ending in a letter gives unknown.
    const QChar area = w.back();
    if (area < u'0' || area > u'9') return kUnknown;
    // Each area's state looked up once.
    static const auto areaPoints = [] {
        std::array<Point, 10> points;
        // The explicit default matters: without it a state missing from the sections would come
        // back as 0, 0, which looks like a real position. The loop must cover all ten entries,
        // since the array starts uninitialised.
        for (int d = 0; d < 10; ++d) points[size_t(d)] = Sections().value(QLatin1String(kCallAreaStates[d]), kUnknown);
        return points;
    }();
    return areaPoints[size_t(area.unicode() - u'0')];
}

// Tries the oblast key, then a single digit, then the text as a call. An empty result from
// OblastFromCall ends the recursion as unknown on the next turn.
Point OblastPoint(const QString& text, int turn) {
    if (text.isEmpty()) return kUnknown;
    const auto it = Oblasts().constFind(text);
    if (it != Oblasts().constEnd()) return *it;
    // Digits 1 to 6 count as European; 7, 8, 9 and 0 as Asian. This has to come before the call
    // look-up, or a bare digit would be handed to it as a call.
    if (text.size() == 1 && text[0] >= u'1' && text[0] <= u'6') return kEuropeanRussia;
    if (text.size() == 1 && ((text[0] >= u'7' && text[0] <= u'9') || text[0] == u'0')) return kAsianRussia;
    if (turn >= kMaxTurns) return kUnknown;
    return OblastPoint(OblastFromCall(text), turn + 1);
}

Point VKStatePoint(const QString& text) {
    if (text.size() < 2) return kUnknown;
    return VKStates().value(text, kUnknown);
}

// Unlike the other call look-ups, this one falls back to the middle of Australia. A call without a
// state digit gets an empty state, then kUnknown, then {-22, -135}. The fallback relies on the
// unknown values lying outside 90 and 180 degrees.
Point VKCallPoint(const QString& call) {
    Point p = VKStatePoint(VKStateFromCall(call));
    if (std::abs(p.lat) > 90) p.lat = kMiddleOfAustralia.lat;
    if (std::abs(p.lon) > 180) p.lon = kMiddleOfAustralia.lon;
    return p;
}

// Texts under two characters stay unknown, while a longer text that is no state is taken as a call
// and so can end at the middle of Australia.
Point VKPoint(const QString& text) {
    if (text.size() < 2) return kUnknown;
    const auto it = VKStates().constFind(text);
    if (it != VKStates().constEnd()) return *it;
    return VKCallPoint(text);
}

}  // namespace

double LatFromSect(const QString& text) { return SectPoint(text, 0).lat; }
double LongFromSect(const QString& text) { return SectPoint(text, 0).lon; }
// Gets both values from one look-up, where the two functions above each repeat it. Both pointers
// are written without a test and must not be null.
void PositionFromSect(const QString& text, double* latitude, double* longitude) {
    const Point p = SectPoint(text, 0);
    *latitude = p.lat;
    *longitude = p.lon;
}
// Goes past the section table, so a text such as "MA" is read as a call here and not as the state.
double LatFromCallArea(const QString& call) { return CallAreaPoint(call, 0).lat; }
double LongFromCallArea(const QString& call) { return CallAreaPoint(call, 0).lon; }
double LatFromOblast(const QString& text) { return OblastPoint(text, 0).lat; }
double LongFromOblast(const QString& text) { return OblastPoint(text, 0).lon; }

// Starts at turn 1 because the look-up made here already counts as one, which keeps the total at
// four, as for LatFromOblast.
double LatFromOblastOfCall(const QString& call) {
    return OblastPoint(OblastFromCall(call), 1).lat;
}

double LongFromOblastOfCall(const QString& call) {
    return OblastPoint(OblastFromCall(call), 1).lon;
}

double LatFromVKState(const QString& text) { return VKPoint(text).lat; }
double LongFromVKState(const QString& text) { return VKPoint(text).lon; }
// Reads the text as a call even when it is a state key, which LatFromVKState would find directly.
double VKLatFromCall(const QString& call) { return VKCallPoint(call).lat; }
double VKLongFromCall(const QString& call) { return VKCallPoint(call).lon; }

// The order of the list is the digit order from 1 to 8: a prefix ending in 3 gives index 2, "VIC".
// Endings 9, 0 or a letter give an empty text. The country is not checked, so a foreign prefix
// ending in 3 gives "VIC" as well.
QString VKStateFromCall(const QString& call) {
    static const char* const kStates[] = {"ACT", "NSW", "VIC", "QLD", "SA", "WA", "TAS", "NT"};
    const QString w = WPXPrefix(call);
    if (w.isEmpty()) return QString();
    const QChar area = w.back();
    if (area < u'1' || area > u'8') return QString();
    return QLatin1String(kStates[area.unicode() - u'1']);
}

}  // namespace TovoLoggerCommon
