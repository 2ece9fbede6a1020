/*
 * Answers membership and lookup questions about US states, sections, CQ zones, Canadian regions
 * and Commonwealth prefixes from constant word lists. Each list becomes a hash set or map in a
 * function-local static, built on first use and only read afterwards. The US sets build on each
 * other: the 42 undivided states plus 8 split ones give the states, and the same 42 plus the 29
 * split sections give the sections. The yes/no tests for US and Canadian regions trim and
 * upper-case their text, while the zone and Commonwealth lookups compare it as given.
 */
#include "core/region_tables.h"

#include <QHash>
#include <QSet>
#include <QStringList>

namespace TovoLoggerCommon {

namespace {

// Splits on blanks, so a list spread over several literals needs a blank at the end of each line;
// without it "OK" and "OR" would fuse into "OKOR".
QSet<QString> SetOf(const char* words) {
    QSet<QString> set;
    for (const QString& w : QString::fromLatin1(words).split(u' ', Qt::SkipEmptyParts)) set.insert(w);
    return set;
}

// HI and MD stay in this list although PAC and MDC in the split table also lead to them, so both
// spellings count as sections.
const char kSingleSectionStates[] =
    "AK AL AR AZ CT CO DE GA HI IA ID IL IN KS KY LA MD ME MI MN MO MS MT NC ND NE NH NM NV OH OK "
    "OR RI SC SD TN UT VA VT WI WY WV";

// Sections of the split states, with their state; PAC is Hawaii's only for KH6 stations.
struct SplitSection {
    const char* section;
    const char* state;
};
const SplitSection kSplitSections[] = {
    {"EMA", "MA"}, {"WMA", "MA"}, {"ENY", "NY"}, {"NLI", "NY"}, {"NNY", "NY"}, {"WNY", "NY"},
    {"EPA", "PA"}, {"WPA", "PA"}, {"EWA", "WA"}, {"WWA", "WA"}, {"MDC", "MD"}, {"NFL", "FL"},
    {"SFL", "FL"}, {"WCF", "FL"}, {"NNJ", "NJ"}, {"SNJ", "NJ"}, {"NTX", "TX"}, {"STX", "TX"},
    {"WTX", "TX"}, {"EB", "CA"},   {"LAX", "CA"}, {"ORG", "CA"}, {"SB", "CA"},  {"SCV", "CA"},
    {"SDG", "CA"}, {"SF", "CA"},   {"SJV", "CA"}, {"SV", "CA"},  {"PAC", "HI"},
};

const QSet<QString>& SingleSectionStates() {
    static const QSet<QString> set = SetOf(kSingleSectionStates);
    return set;
}

const QSet<QString>& CanadianRegions() {
    // "NFL" is also a key of the split sections, so that text is both a Canadian region and a US
    // section; a caller that tests for both depends on its order.
    static const QSet<QString> set = SetOf("AB BC MB NB NL NF NFL LB NS NT NWT NU ON PE PEI QC PQ SK YT YK MR MAR TER GTA GH ONE ONN ONS");
    return set;
}

const QSet<QString>& USStates() {
    // The eight added states occur in the split table only through their sections. The + builds a
    // new set and leaves the shared one unchanged.
    static const QSet<QString> set = SingleSectionStates() + SetOf("MA NY PA WA FL NJ TX CA");
    return set;
}

const QHash<QString, QString>& SplitSectionStates() {
    static const QHash<QString, QString> map = [] {
        QHash<QString, QString> m;
        for (const SplitSection& s : kSplitSections) m.insert(QLatin1String(s.section), QLatin1String(s.state));
        return m;
    }();
    return map;
}

const QSet<QString>& USSections() {
    static const QSet<QString> set = [] {
        // This is a copy, so the inserts below do not reach the set behind IsSingleSectionState.
        QSet<QString> s = SingleSectionStates();
        for (const SplitSection& split : kSplitSections) s.insert(QLatin1String(split.section));
        return s;
    }();
    return set;
}

const QHash<QString, short>& CQZones() {
    static const QHash<QString, short> map = [] {
        QHash<QString, short> m;
        auto add = [&m](const char* states, short zone) {
            // A state listed under two zones would silently keep the later one, as insert replaces
            // the value. AK and HI are in no list and so get 0.
            for (const QString& s : SetOf(states)) m.insert(s, zone);
        };
        add("CT DC DE FL GA MA MD ME NC NH NJ NY PA RI SC VA VT WV", 5);
        add("AL AR CO IA IL IN KS KY LA MI MN MO MS MT ND NE NM OH OK SD TN TX WI WY", 4);
        add("AZ CA ID NV OR UT WA", 3);
        return m;
    }();
    return map;
}

const QSet<QString>& CommonwealthPrefixes() {
    // Some keys carry a lower-case suffix, such as "3D2/c", so upper-casing the text before the
    // lookup would lose them.
    static const QSet<QString> set = SetOf(
        "3B6 3B7 3B8 3B9 3D2 3D2/c 3D2/r 3DA 4S 5B 5H 5N 5W 5X 5Z 6Y 7P 7Q 8P 8Q 8R 9G 9H 9J 9L "
        "9M2 9M6 9M0 9V 9X 9Y A2 A3 AP C2 C5 C6 C9 CY0 CY9 E5/s E5/n G GD GI GJ GM GU GW H4 H40 "
        "J3 J6 J7 J8 P2 S2 S7 T2 T30 T31 T32 T33 TJ V2 V3 V4 V5 V8 VE VE1 VE2 VE3 VE4 VE5 VE6 VE7 "
        "VE8 VE9 VK VK1 VK2 VK3 VK4 VK5 VK6 VK7 VK8 VK0H VK0M VK9C VK9L VK9M VK9N VK9W VK9X VO1 "
        "VO2 VP2E VP2M VP2V VP5 VP6 VP6/d VP8 VP8/g VP8/o VP8/s VP8/h VP9 VQ9 VU VU4 VU7 VY1 VY0 "
        "VY2 YJ Z2 ZB ZC4 ZD7 ZD8 ZD9 ZF ZK1/n ZK1/s ZK2 ZK3 ZL ZL1 ZL2 ZL3 ZL4 ZL5 ZL6 ZL7 ZL8 "
        "ZL9 ZL0 ZS ZS1 ZS2 ZS3 ZS4 ZS5 ZS6 ZS8 ZS0");
    return set;
}

}  // namespace

bool IsUSState(const QString& text) { return USStates().contains(text.trimmed().toUpper()); }

bool IsUSSection(const QString& text) { return USSections().contains(text.trimmed().toUpper()); }

bool IsUSRegion(const QString& text) {
    // DC needs its own test because neither set holds it.
    return text.trimmed().compare(QLatin1String("DC"), Qt::CaseInsensitive) == 0 || IsUSState(text) || IsUSSection(text);
}

bool IsCanadianRegion(const QString& text) { return CanadianRegions().contains(text.trimmed().toUpper()); }

bool IsSingleSectionState(const QString& text) {
    return SingleSectionStates().contains(text.trimmed().toUpper());
}

QString StateFromSection(const QString& section, const QString& countryPrefix) {
    const QString s = section.trimmed();
    if (s.isEmpty() || s == QLatin1String("DX")) return QString();
    // Decided before the map lookup, because the map gives "HI" for PAC whatever the country
    // prefix is.
    if (s == QLatin1String("PAC")) return countryPrefix == QLatin1String("KH6") ? QStringLiteral("HI") : QString();
    // The second argument is the result for a missing key: "EMA" gives "MA", while "OH" comes back
    // as "OH". Letter case counts, so "ema" comes back unchanged.
    return SplitSectionStates().value(s, s);
}

short CQZoneFromState(const QString& state) { return CQZones().value(state, 0); }

bool IsCommonwealthCountry(const QString& countryPrefix) {
    return CommonwealthPrefixes().contains(countryPrefix);
}

}  // namespace TovoLoggerCommon
