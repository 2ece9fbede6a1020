/*
 * Loads country file lines into prefix, country and override tables and checks what a call sign
 * look-up gives back: country, zones, position, bearing texts and sunrise notes. CountryLookup
 * builds its tables from a small fixture file without a database, while InstalledCountryFile
 * imports the full file into a log database and looks calls up from there. A look-up reads
 * process-wide state, namely the current tables, the contest hooks, the station and the UTC clock,
 * so the fixtures put it back after a test. The backward walk through the sorted prefixes is also
 * compared, row for row, with a plain model of it.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>

#include "core/globals.h"
#include "logdb/region_positions.h"
#include "station/station.h"
#include "core/sun_times.h"
#include "logdb/country.h"
#include "logdb/country_file.h"
#include "radio/cw/cw_timing.h"
#include "tests/logdb/logdb_fixture.h"
#include "tests/support/lookup_rows.h"
#include "tests/support/program_state_fixture.h"
#include "tests/support/peer_skip.h"

namespace {

// TOVO_SOURCE_DIR must name the source root. When it is unset the variable reads as an empty
// string and the path starts at the file system root, so the fixture would not be found there.
QString FixturePath() {
    return qEnvironmentVariable("TOVO_SOURCE_DIR") + QStringLiteral("/tests/logdb/fixtures/country_small.dat");
}

// A contact as far as the zone defaults use it.
struct FakeContact : Country {
    QString call;
    // Starts empty, so a test can tell whether a default-zone call worked out the prefix and
    // stored it here.
    QString wpx;
    explicit FakeContact(const char* c) : call(QString::fromUtf8(c)) {}
    QString CallSign() const override { return call; }
    QString WPXPrefix() const override { return wpx; }
    void SetWPXPrefix(const QString& v) override { wpx = v; }
};

// Fixture whose tables come straight from the parsed file. Tests may replace the tables, hooks or
// clock freely, because TearDown runs even after a failed ASSERT and resets them.
class CountryLookup : public TestSupport::ProgramStateTest {
protected:
    void SetUp() override {
        ProgramStateTest::SetUp();
        CtyRowList rows;
        CountryFile::LoadCountryLines(CountryFile::ReadLines(FixturePath()), rows);
        CountryTables::SetCurrent(CountryTables::Build(rows.countries, rows.prefixes, rows.overrides));
        // The global points at a member of this fixture, so it has to be cleared before the
        // fixture object is destroyed.
        gStation = &station;
    }
    void TearDown() override {
        gStation = nullptr;
        CountryTables::Invalidate();
        // The hooks are set by single tests. Left in place, a WAE or IARU setting would change the
        // expected country or zone in whichever test runs next.
        CountryHooks::UsesWAECountries = nullptr;
        CountryHooks::ZoneType = nullptr;
        DBInterface::CloseLogDatabaseHandles();
        CW::SetUtcNowSource(nullptr);
        ProgramStateTest::TearDown();
    }
    // Starts from a fresh Country, so no flag from an earlier look-up can show through. The test
    // of a miss reuses one object on purpose, since FindCountry keeps some flags.
    static Country Find(const QString& call) {
        Country c;
        c.FindCountry(call);
        return c;
    }
    Station station;
};

TEST_F(CountryLookup, CallsFindTheirCountryAndZones) {
    struct Case {
        const char* call;
        const char* country;  // "" for none
        int cq;
        int iaru;
        bool specificCQ;
        bool specificIARU;
    };
    // No WAE hook is set here, so starred rows are passed over. The two flags are true just where
    // the matched row itself carries the zone: K1ZZ brings 4 and 7 with it, while K1ABC gets 5 and
    // 8 from an override row and stays unflagged.
    const Case cases[] = {
        {"DL1ABC", "DL", 14, 28, false, false},
        {"DA0X", "DL", 14, 28, false, false},
        // The whole call was listed under Germany first; Italy's copy was dropped.
        {"I1DUP", "DL", 14, 28, false, false},
        {"I1ABC", "I", 15, 28, false, false},
        // Zones written beside a whole call; a CQ zone after the IARU zone is lost.
        {"I3ZON", "I", 5, 8, true, true},
        {"I2ZON", "I", 15, 8, false, true},
        // A starred country does not count in this contest: the shorter prefix decides.
        {"IT9ABC", "I", 15, 28, false, false},
        {"K1ZZ", "K", 4, 7, true, true},
        // Call-area zones of the large countries, by their override entries.
        {"K1ABC", "K", 5, 8, false, false},
        {"W6XYZ", "K", 3, 6, false, false},
        {"N7AA", "K", 3, 6, false, false},
        {"AA4XX", "K", 5, 8, false, false},
        {"W1AW/MM", "K", 5, 8, false, false},
        // A whole call beats a prefix of another country.
        {"W4GTM", "KG4", 8, 11, false, false},
        // KG4 with a two-letter suffix is Guantanamo Bay; other lengths are US calls.
        {"KG4AB", "KG4", 8, 11, false, false},
        {"KG4", "KG4", 8, 11, false, false},
        {"KG4A", "K", 5, 8, false, false},
        {"KG4ABC", "K", 5, 8, false, false},
        {"VA3XYZ", "VE", 4, 4, false, false},
        {"VE7ABC", "VE", 3, 2, false, false},
        {"VO1AA", "VE", 5, 9, false, false},
        {"UA0AA", "UA9", 19, 25, false, false},
        {"UA0BB", "UA9", 17, 30, false, false},  // override row without zones
        {"RA9AA", "UA9", 17, 30, false, false},
        {"UA3ABC", "UA", 16, 29, false, false},
        {"BY4AA", "BY", 24, 43, false, false},
        {"BY1AA", "BY", 24, 44, false, false},
        {"3H0X", "BY", 23, 42, true, true},
        {"VK2ABC", "VK", 30, 55, false, false},
        // No rows for the first letter, too short, nothing at all.
        {"QQ1X", "", 0, 0, false, false},
        {"Z", "", 0, 0, false, false},
        {"", "", 0, 0, false, false},
    };
    for (const Case& c : cases) {
        const Country k = Find(QString::fromUtf8(c.call));
        SCOPED_TRACE(c.call);
        EXPECT_EQ(k.CountryPrefix(), QString::fromUtf8(c.country));
        EXPECT_EQ(k.CQZone(), c.cq);
        EXPECT_EQ(k.IARUZone(), c.iaru);
        EXPECT_EQ(k.IsSpecificCQZone(), c.specificCQ);
        EXPECT_EQ(k.IsSpecificIARUZone(), c.specificIARU);
    }
    const Country india = Find(QStringLiteral("VU2ABC"));
    EXPECT_EQ(india.name(), QStringLiteral("India"));
    EXPECT_EQ(india.Continent(), QStringLiteral("AS"));
    EXPECT_EQ(india.GMTCorrection(), -6);  // -5.5 rounds to the even neighbour
    EXPECT_DOUBLE_EQ(india.Latitude(), 22.5);
    // Longitude counts west as positive, so India, at 77.58 degrees east, is negative. The GMT
    // correction above has the same sense.
    EXPECT_DOUBLE_EQ(india.Longitude(), -77.58);
    EXPECT_FALSE(india.IsStarred());
}

TEST_F(CountryLookup, StarredCountriesAndEuropeanOblastsFollowTheContest) {
    // With WAE countries in use starred rows count, so IT9ABC now stops at the longer prefix IT9
    // instead of falling back to I.
    CountryHooks::UsesWAECountries = [] { return true; };
    Country k = Find(QStringLiteral("IT9ABC"));
    EXPECT_EQ(k.CountryPrefix(), QStringLiteral("IT9"));
    EXPECT_TRUE(k.IsStarred());

    // The oblast rows live in the log database, which this fixture does not open by itself;
    // TearDown closes the handles again.
    TestSupport::OpenFreshLogDatabase(DataFile("ham.db"));
    // The key is the digit and the letter after it: UA9XX gives 9X, listed under PM, and moves to
    // European UA, while UA9YY gives 9Y, listed under HM, and stays UA9.
    TestSupport::AddLookupRows("OBLAST", {{"9X", "PM"}, {"9Y", "HM"}});
    EXPECT_EQ(Find(QStringLiteral("UA9XX")).CountryPrefix(), QStringLiteral("UA"));
    EXPECT_EQ(Find(QStringLiteral("UA9YY")).CountryPrefix(), QStringLiteral("UA9"));

    // A miss clears the country but keeps the flags of the previous look-up.
    k.FindCountry(QStringLiteral("I3ZON"));
    // I3ZON sets both zone flags but is not starred. Setting this one by hand makes all three true
    // before the miss, so that keeping them can be seen.
    k.SetIsStarred(true);
    k.FindCountry(QStringLiteral("QQ1X"));
    EXPECT_TRUE(k.CountryPrefix().isEmpty());
    EXPECT_TRUE(k.name().isEmpty());
    // The zone is 0 although the flag below still says it is specific. After a look-up the country
    // prefix has to be checked before the flags mean anything.
    EXPECT_EQ(k.CQZone(), 0);
    EXPECT_TRUE(k.IsStarred());
    EXPECT_TRUE(k.IsSpecificCQZone());
    EXPECT_TRUE(k.IsSpecificIARUZone());
}

TEST_F(CountryLookup, LargeCountriesTakeThePositionOfTheCallArea) {
    using namespace TovoLoggerCommon;
    const Country w6 = Find(QStringLiteral("W6XYZ"));
    // The expected value comes from the same region function, so this checks which source the
    // look-up picks and not the coordinates themselves. The comparison with 37.53, the country's
    // own latitude, shows that the point really was replaced.
    EXPECT_DOUBLE_EQ(w6.Latitude(), LatFromSect(QStringLiteral("W6XYZ")));
    EXPECT_DOUBLE_EQ(w6.Longitude(), LongFromSect(QStringLiteral("W6XYZ")));
    EXPECT_NE(w6.Latitude(), 37.53);

    const Country vk = Find(QStringLiteral("VK2ABC"));
    EXPECT_DOUBLE_EQ(vk.Latitude(), LatFromVKState(QStringLiteral("VK2ABC")));
    EXPECT_NE(vk.Latitude(), -23.70);

    // Russian calls take the point of their oblast (unknown when the oblast is).
    const Country ua = Find(QStringLiteral("UA3ABC"));
    EXPECT_DOUBLE_EQ(ua.Latitude(), LatFromOblast(QStringLiteral("UA3ABC")));
    EXPECT_DOUBLE_EQ(ua.Longitude(), LongFromOblast(QStringLiteral("UA3ABC")));

    // An exact hit keeps the country's own point.
    const Country k = Find(QStringLiteral("K1ZZ"));
    EXPECT_DOUBLE_EQ(k.Latitude(), 37.53);
    EXPECT_DOUBLE_EQ(k.Longitude(), 91.67);
}

TEST_F(CountryLookup, WalkGivesUpAtItsLimitAndOnAMissingCountryRow) {
    // Builds one real prefix, A, followed by the given number of whole-call rows A00000, A00001
    // and so on. Zero padding keeps them in numeric order and digits sort before letters, so a
    // search for AZZZ starts behind them. Being whole calls, they cannot match it as prefixes, and
    // the walk has to pass each one to reach A.
    auto tablesWith = [](int rowsBetween) {
        std::vector<PrefixRecord> prefixes{{QStringLiteral("A"), QStringLiteral("A"), false, {}, {}, 0}};
        CountryRecord alpha;
        alpha.masterPrefix = QStringLiteral("A");
        for (int i = 0; i < rowsBetween; ++i)
            prefixes.push_back({QStringLiteral("A%1").arg(i, 5, 10, QChar(u'0')), QStringLiteral("A"), true, {}, {}, 0});
        return CountryTables::Build({alpha}, prefixes, {});
    };
    // The two numbers stand on either side of the limit. With kWalkLimit - 2 rows between, A is
    // row kWalkLimit - 1 of the walk and is still reached; with kWalkLimit rows between, it comes
    // one row too late.
    CountryTables::SetCurrent(tablesWith(CountryTables::kWalkLimit - 2));
    EXPECT_EQ(Find(QStringLiteral("AZZZ")).CountryPrefix(), QStringLiteral("A"));
    CountryTables::SetCurrent(tablesWith(CountryTables::kWalkLimit));
    EXPECT_TRUE(Find(QStringLiteral("AZZZ")).CountryPrefix().isEmpty());

    // A prefix whose country has no row: reported under FindCountry, nothing loaded.
    CountryTables::SetCurrent(
        CountryTables::Build({}, {{QStringLiteral("Q"), QStringLiteral("Q"), false, {}, {}, 0}}, {}));
    const Country q = Find(QStringLiteral("Q1A"));
    EXPECT_TRUE(q.CountryPrefix().isEmpty());
    QFile log(QStringLiteral("ErrorLog.txt"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(log.readAll().contains("FindCountry"));
}

TEST_F(CountryLookup, DefaultZonesOfUsAndCanadianCalls) {
    struct Case {
        const char* call;
        int cq;
        int iaru;
    };
    const Case us[] = {{"W1AW", 5, 8}, {"K4ABC", 5, 8}, {"N5XX", 4, 7}, {"W6XYZ", 3, 6},
                       {"K7AB", 3, 6},  {"W8AB", 4, 8},  {"W0AB", 4, 7}, {"K9ABC", 4, 8}};
    // Looked up once for W1AW and then used for the other US calls. The default zones therefore
    // have to follow the contact's call: W6XYZ gives 3 and 6 although this country was found
    // through a W1 call.
    const Country k = Find(QStringLiteral("W1AW"));
    for (const Case& c : us) {
        // A new contact per case, so the WPX prefix is empty before the two calls below and a
        // leftover cannot satisfy the last check.
        FakeContact contact(c.call);
        EXPECT_EQ(k.DefaultCQZone(contact), c.cq) << c.call;
        EXPECT_EQ(k.DefaultIARUZone(contact), c.iaru) << c.call;
        EXPECT_FALSE(contact.wpx.isEmpty()) << "the contact's WPX prefix is set on the way";
    }
    // A 0 is an expected answer for an area without a zone: VE9AA has CQ zone 5 but IARU zone 0,
    // and CY9AA has neither. In VE5/DL1ABC the part before the stroke decides.
    const Case ve[] = {{"VE1AA", 5, 9}, {"VA3XYZ", 4, 4}, {"VE7AB", 3, 2},  {"VE9AA", 5, 0},
                       {"VO2AA", 2, 9}, {"XK0AA", 2, 4},  {"CY9AA", 0, 0}, {"VE5/DL1ABC", 4, 3}};
    const Country canada = Find(QStringLiteral("VE3AA"));
    for (const Case& c : ve) {
        FakeContact contact(c.call);
        EXPECT_EQ(canada.DefaultCQZone(contact), c.cq) << c.call;
        EXPECT_EQ(canada.DefaultIARUZone(contact), c.iaru) << c.call;
    }
    // A zone written beside the matched row wins over the call area.
    const Country zoned = Find(QStringLiteral("K1ZZ"));
    FakeContact contact("K1ZZ");
    EXPECT_EQ(zoned.DefaultCQZone(contact), 4);
    EXPECT_EQ(zoned.DefaultIARUZone(contact), 7);
    // A zone from the matched row is returned before the call area matters, so the WPX prefix is
    // not worked out and the contact stays untouched.
    EXPECT_TRUE(contact.wpx.isEmpty());
    // Elsewhere the country's zone.
    FakeContact dl("DL1ABC");
    EXPECT_EQ(Find(QStringLiteral("DL1ABC")).DefaultCQZone(dl), 14);
}

TEST_F(CountryLookup, DescriptionsAndHeadings) {
    station.SetLatitude(41.71);  // New England
    station.SetLongitude(72.73);
    const Country dl = Find(QStringLiteral("DL1ABC"));
    // Without a ZoneType hook the text shows the CQ zone, 14 here; with IARU set below, the same
    // object shows 28.
    EXPECT_EQ(dl.CountryDescription(), QStringLiteral("DL - Fed. Rep. of Germany, Zone 14, EU"));
    CountryHooks::ZoneType = [] { return QStringLiteral("IARU"); };
    EXPECT_EQ(dl.CountryDescription(), QStringLiteral("DL - Fed. Rep. of Germany, Zone 28, EU"));

    // Groups 1 to 4 are bearing, miles, kilometres and long path. The two spaces before "mi"
    // belong to the expected text.
    const QRegularExpression shape(QStringLiteral("^Bearing = (\\d+)°, (\\d+)  mi, (\\d+) km, LP = (\\d+)°$"));
    const auto m = shape.match(dl.BearingDescription());
    ASSERT_TRUE(m.hasMatch()) << dl.BearingDescription().toStdString();
    const int bearing = m.captured(1).toInt();
    EXPECT_NEAR(bearing, 49, 5);
    EXPECT_NEAR(m.captured(3).toInt(), 6000, 200);
    // Both distances are shown as whole numbers, so converting one to the other may miss by up to
    // 1: 6000 km is 3728.2 miles.
    EXPECT_NEAR(m.captured(2).toInt(), m.captured(3).toInt() * 0.621371192237334, 1);
    // The long path is the short path turned round, with its half degree rounded up.
    const int lpTurn = m.captured(4).toInt() - (bearing + 180);
    EXPECT_TRUE(lpTurn == 0 || lpTurn == 1) << lpTurn;
    EXPECT_NEAR(dl.Heading(), bearing, 0.5);
    EXPECT_EQ(dl.Description(), dl.CountryDescription() + QStringLiteral(", ") + dl.BearingDescription());

    // Due east along the equator: long path due west.
    station.SetLatitude(0);
    station.SetLongitude(0);
    Country east;
    east.SetCountryPrefix(QStringLiteral("X"));
    // A hair off zero, which still counts as the equator for the heading. Longitude -90 is a
    // quarter turn east of the station at 0, hence 90 one way and 270 the other.
    east.SetLatitude(1e-9);
    east.SetLongitude(-90);
    EXPECT_NEAR(east.Heading(), 90, 0.01);
    EXPECT_EQ(east.LPHeading(), 270.0f);

    // No bearing without a known point; nothing at all without a country.
    Country noPoint = dl;
    // The latitude of Germany stays, so a single zero coordinate is enough to drop the bearing.
    noPoint.SetLongitude(0);
    EXPECT_TRUE(noPoint.BearingDescription().isEmpty());
    Country unknown = dl;
    unknown.SetLatitude(TovoLoggerCommon::kUnknownLatitude);
    unknown.SetLongitude(TovoLoggerCommon::kUnknownLongitude);
    EXPECT_TRUE(unknown.BearingDescription().isEmpty());
    // The separator is added even when the bearing is empty, so the description then ends in a
    // comma and a space.
    EXPECT_EQ(noPoint.Description(), noPoint.CountryDescription() + QStringLiteral(", "));
    const Country none = Find(QStringLiteral("QQ1X"));
    EXPECT_TRUE(none.Description().isEmpty());
    EXPECT_TRUE(none.SunDescription().isEmpty());
}

// Needs no fixture, as SunCalcs takes its date and place as arguments. Its longitude counts east
// as positive, the opposite of Country.
TEST(SunTimes, SunriseAndSunsetOfKnownPlaces) {
    struct Case {
        const char* place;
        int y, m, d;
        double lat, lonEast;
        double rise, set;  // hours UTC
    };
    // Times are written as hours plus minutes / 60.0; an integer 60 would cut the fraction to 0.
    // Both results are UTC hours of one day, so a place far east can have its sunrise numerically
    // after its sunset: Sydney rises at 18:47 and sets at 9:09.
    const Case cases[] = {
        {"London midsummer", 2024, 6, 21, 51.5074, -0.1278, 3 + 43 / 60.0, 20 + 21 / 60.0},
        {"New York midwinter", 2024, 12, 21, 40.7128, -74.006, 12 + 16 / 60.0, 21 + 32 / 60.0},
        {"Sydney new year", 2024, 1, 1, -33.8688, 151.2093, 18 + 47 / 60.0, 9 + 9 / 60.0},
        {"Equator equinox", 2024, 3, 20, 0, 0, 6 + 4 / 60.0, 18 + 11 / 60.0},
    };
    for (const Case& c : cases) {
        // -1 is no valid hour, so a result that was never written fails the comparison.
        double rise = -1, set = -1;
        TovoLoggerCommon::SunCalcs(c.y, c.m, c.d, c.lat, c.lonEast, rise, set);
        EXPECT_NEAR(rise, c.rise, 3 / 60.0) << c.place;
        EXPECT_NEAR(set, c.set, 3 / 60.0) << c.place;
    }
    // Polar day: the two times fall together at local midnight; polar night: at local noon.
    double rise = -1, set = -1;
    TovoLoggerCommon::SunCalcs(2024, 6, 21, 78.22, 15.65, rise, set);  // Svalbard
    EXPECT_NEAR(rise, set, 0.05);
    // The sun moves 15 degrees an hour, so at 15.65 degrees east local midnight falls about 1.04
    // hours before midnight UTC, at 22.96. Local noon below is 10.96 in the same way.
    EXPECT_NEAR(rise, 24 - 15.65 / 15, 0.3);
    TovoLoggerCommon::SunCalcs(2024, 12, 21, 78.22, 15.65, rise, set);
    EXPECT_NEAR(rise, set, 0.05);
    EXPECT_NEAR(rise, 12 - 15.65 / 15, 0.3);
}

TEST_F(CountryLookup, SunDescriptionWithNotesAndLocalTime) {
    // Fixes the clock at the given time. The text is parsed at once and the lambda holds the
    // resulting QDateTime by value, so the source does not depend on the character pointer
    // afterwards.
    auto at = [](const char* iso) {
        const QDateTime t = QDateTime::fromString(QString::fromUtf8(iso), Qt::ISODate);
        CW::SetUtcNowSource([t] { return t; });
    };
    const Country india = Find(QStringLiteral("VU2ABC"));
    at("2024-03-20T00:30:00Z");
    const double rise = india.SunRise();
    const QString text = india.SunDescription();
    // The local time is 00:30 UTC plus six hours, since India's correction of -6 is subtracted
    // from UTC. 20 March 2024 was a Wednesday.
    const QRegularExpression shape(QStringLiteral(
        "^Sunrise: (\\d\\d):(\\d\\d)Z    Sunset: (\\d\\d):(\\d\\d)Z  \\[Sunrise in (\\d+) minutes\\.\\]"
        "  Local std time: 06:30 \\(Wed\\) $"));
    const auto m = shape.match(text);
    ASSERT_TRUE(m.hasMatch()) << text.toStdString();
    // Minutes are cut off, not rounded: a sunrise at 0.83 hours is 49.8 minutes and shows as
    // 00:49.
    EXPECT_EQ(m.captured(1).toInt() * 60 + m.captured(2).toInt(), int(rise * 60));
    EXPECT_NEAR(m.captured(5).toInt(), (rise - 0.5) * 60, 1);
    EXPECT_NEAR(india.SunSet(), 12.9, 0.3);

    // Just before midnight a sunrise soon after it is minutes away.
    Country east;
    east.SetCountryPrefix(QStringLiteral("X"));
    east.SetLatitude(0.01);
    east.SetLongitude(-88);
    at("2024-03-19T23:50:00Z");
    const double eastRise = east.SunRise();
    // Guards the setup: 0.8 hours is 48 minutes, so with the 10 minutes left before midnight the
    // sunrise lies less than an hour ahead.
    ASSERT_LT(eastRise, 0.8);
    const auto soon = QRegularExpression(QStringLiteral("\\[Sunrise in (\\d+) minutes\\.\\]")).match(east.SunDescription());
    ASSERT_TRUE(soon.hasMatch()) << east.SunDescription().toStdString();
    // The sunrise is an hour of the day, so 24 is added to carry it past midnight: at 0.25 hours
    // it is 24.25 - 23.83, or 25 minutes away.
    EXPECT_NEAR(soon.captured(1).toInt(), (eastRise + 24 - (23 + 50 / 60.0)) * 60, 1);

    // A sunset half an hour ago is noted as past. Countries of several time zones show no
    // local time.
    const Country k = Find(QStringLiteral("K1ZZ"));
    // Sets the day first, because the sunset is read under this clock; the clock is then moved to
    // half an hour after it.
    at("2024-03-20T00:00:00Z");
    // Cut to whole minutes, which is why the note may say 30 or 31.
    const int setMinutes = int(k.SunSet() * 60) + 30;
    at(qPrintable(QStringLiteral("2024-03-20T%1:%2:00Z")
                      .arg(setMinutes / 60 % 24, 2, 10, QChar(u'0'))
                      .arg(setMinutes % 60, 2, 10, QChar(u'0'))));
    const QString kText = k.SunDescription();
    // The pattern ends right behind the note, so a local time after it would fail here too.
    EXPECT_TRUE(kText.contains(QRegularExpression(QStringLiteral("\\[Sunset was 3[01] minutes ago\\.\\]$"))))
        << kText.toStdString();
    EXPECT_FALSE(kText.contains(QStringLiteral("Local std time")));
}

}  // namespace

namespace {

// The walk exactly as written: one row at a time from the seek position backwards.
struct LiteralWalk {
    std::vector<PrefixRecord> rows;
    // Upper-case prefixes in the same order as rows; an index found here is used there, so the two
    // must stay aligned.
    std::vector<QString> keys;
    explicit LiteralWalk(std::vector<PrefixRecord> r) {
        // Stable, so prefixes that differ in case alone keep their file order, and the answer
        // between them is defined.
        std::stable_sort(r.begin(), r.end(),
                         [](const PrefixRecord& a, const PrefixRecord& b) { return a.prefix.toUpper() < b.prefix.toUpper(); });
        rows = std::move(r);
        for (const auto& p : rows) keys.push_back(p.prefix.toUpper());
    }
    // Returns "prefix>master", or "-" for no match. The seek ignores case but the match does not,
    // so a lower-case call can land next to its row and still fail to match.
    QString Find(const QString& n, bool wae) const {
        if (rows.empty() || n.isEmpty()) return QStringLiteral("-");
        // The first key not below the call: an exact row if there is one, otherwise usually a row
        // past the call, from which the walk goes back. Past the last key it steps onto the final
        // row.
        qsizetype i = std::lower_bound(keys.begin(), keys.end(), n.toUpper()) - keys.begin();
        if (i == qsizetype(rows.size())) --i;
        for (int examined = 0; examined < CountryTables::kWalkLimit; ++examined) {
            const PrefixRecord& r = rows[size_t(i)];
            if (r.isStarred != 1 || wae) {
                // A row matches when it equals the call, or when it is a prefix of it. Whole-call
                // rows are barred from the second way unless they are their country's master
                // prefix.
                if (r.prefix == n || ((!r.isCall || r.masterPrefix == r.prefix) && n.startsWith(r.prefix)))
                    return r.prefix + QLatin1Char('>') + r.masterPrefix;
                if (examined > 0 && (r.prefix.isEmpty() || r.prefix[0] != n[0])) return QStringLiteral("-");
            }
            if (i == 0) return QStringLiteral("-");
            --i;
        }
        return QStringLiteral("-");
    }
};

const char* const kInstalledCountryFile = "/usr/share/hamradio-files/cty.dat";

TEST(CountryWalk, AgreesWithTheLiteralWalk) {
    // The installed country file when there is one (many thousand rows), else the fixture.
    const QString path = QFile::exists(QString::fromUtf8(kInstalledCountryFile)) ? QString::fromUtf8(kInstalledCountryFile)
                                                                                  : FixturePath();
    CtyRowList rows;
    CountryFile::LoadCountryLines(CountryFile::ReadLines(path), rows);
    const auto tables = CountryTables::Build(rows.countries, rows.prefixes, rows.overrides);
    // Takes the same rows that Build received, so a difference can come from the search alone.
    const LiteralWalk literal(rows.prefixes);
    QStringList calls = {QStringLiteral("A"), QStringLiteral("ZZZZZZ"), QStringLiteral("0"), QStringLiteral("K")};
    for (size_t k = 0; k < rows.prefixes.size(); k += 3) {
        const QString p = rows.prefixes[k].prefix;
        // Variants around a stored prefix. For IT9 they are IT9 itself, IT91ABC, IT9X, the
        // shortened IT, and IT9ZZ, which covers exact hits, longer calls and seeks that land just
        // before or between rows.
        calls << p << p + QStringLiteral("1ABC") << p + QStringLiteral("X") << p.left(p.size() - 1)
              << p.left(2) + QStringLiteral("9ZZ");
    }
    int found = 0;
    for (const bool wae : {false, true}) {
        for (const QString& n : calls) {
            const PrefixRecord* row = tables->FindPrefix(n, wae);
            const QString fast = row ? row->prefix + QLatin1Char('>') + row->masterPrefix : QStringLiteral("-");
            ASSERT_EQ(fast, literal.Find(n, wae)) << n.toStdString() << (wae ? " (WAE)" : "");
            found += row != nullptr;
        }
    }
    // Hits are summed over both passes, so this asks for more than half of the searches to
    // succeed. Without it two walks that always answered "-" would agree and pass.
    EXPECT_GT(found, calls.size());
}

// Runs look-ups on the full country file through the database. No tables are set by hand here, so
// FindCountry depends on the rows that ImportInto stored.
class InstalledCountryFile : public LogDbTest::LogDatabaseTest {
protected:
    void SetUp() override {
        LogDatabaseTest::SetUp();
        if (!QFile::exists(QString::fromUtf8(kInstalledCountryFile))) TOVO_SKIP_WITHOUT_PEER() << "hamradio-files is not installed";
        // Tables left in memory by an earlier test would otherwise answer in place of the imported
        // rows.
        CountryTables::Invalidate();
        CountryFile::ImportInto(*db, QString::fromUtf8(kInstalledCountryFile));
        countries = Count(QStringLiteral("select count(*) from CTYDAT"));
    }
    void TearDown() override {
        // Dropped before the base class takes its database down, so later tests do not look calls
        // up in these countries.
        CountryTables::Invalidate();
        LogDatabaseTest::TearDown();
    }
    static Country Find(const QString& call) {
        Country c;
        c.FindCountry(call);
        return c;
    }
    int countries = 0;
};

TEST_F(InstalledCountryFile, WellKnownCalls) {
    // A lower bound, since the number of countries depends on the installed release of the file.
    EXPECT_GE(countries, 340);
    struct Case {
        const char* call;
        const char* country;
        const char* continent;
        int cq;
        int iaru;
    };
    // No WAE hook is set, so IT9ABC counts as Italy here too. The KG4 pair repeats the
    // suffix-length rule on real data: two letters give Guantanamo Bay, three give the US.
    const Case cases[] = {
        {"W1AW", "K", "NA", 5, 8},
        {"VE3XYZ", "VE", "NA", 4, 4},
        {"UA9AA", "UA9", "AS", 17, 30},
        {"UA3ABC", "UA", "EU", 16, 29},
        {"DL1ABC", "DL", "EU", 14, 28},
        {"JA1ABC", "JA", "AS", 25, 45},
        {"N2NL/MM", "K", "NA", 7, 8},
        {"KC4AAA", "CE9", "SA", 39, 74},
        {"IT9ABC", "I", "EU", 15, 28},
        {"KG4AB", "KG4", "NA", 8, 11},
        {"KG4ABC", "K", "NA", 5, 8},
    };
    for (const Case& c : cases) {
        const Country k = Find(QString::fromUtf8(c.call));
        SCOPED_TRACE(c.call);
        EXPECT_EQ(k.CountryPrefix(), QString::fromUtf8(c.country));
        EXPECT_EQ(k.Continent(), QString::fromUtf8(c.continent));
        EXPECT_EQ(k.CQZone(), c.cq);
        EXPECT_EQ(k.IARUZone(), c.iaru);
    }
}

}  // namespace
