/*
 * Checks the tables that turn a section, state, province, oblast or call sign into a region or a
 * position. Plain tests cover the tables that need no database; the RegionLookups tests first add
 * rows to a fresh log database, because a call is then led through those rows to a province or
 * oblast code and from there to a point. Latitudes are positive to the north and longitudes
 * positive to the west, so Russia and Australia have negative longitudes. The pair 180 and 360
 * stands for "no position found".
 */
#include <gtest/gtest.h>

#include <QHash>
#include <cmath>

#include "logdb/region_positions.h"
#include "core/region_tables.h"
#include "qstring_print.h"
#include "tests/support/lookup_rows.h"
#include "tests/support/program_state_fixture.h"

using namespace TovoLoggerCommon;

namespace {

// One expected result: the text to look up and its point in degrees. The missing position, 180 and
// 360, cannot be mistaken for a real one, since latitudes end at 90.
struct Where {
    const char* text;
    double lat;
    double lon;
};

TEST(RegionTables, USStatesAndSections) {
    EXPECT_TRUE(IsUSState(" ny "));
    EXPECT_FALSE(IsUSState("DC"));
    EXPECT_FALSE(IsUSState("EMA"));
    EXPECT_TRUE(IsUSSection("pac"));
    EXPECT_TRUE(IsUSSection(" scv"));
    EXPECT_TRUE(IsUSSection("AK"));
    EXPECT_FALSE(IsUSSection("MAR"));
    EXPECT_FALSE(IsUSSection("CA"));  // a split state is not a section
    EXPECT_TRUE(IsSingleSectionState(" wv"));
    EXPECT_FALSE(IsSingleSectionState("TX"));

    // The documented counts: 42 single-section states, 50 states, 71 sections.
    int states = 0, sections = 0, single = 0;
    // Trying all two-letter and three-letter combinations finds surplus entries as well as missing
    // ones. The bool results add up as 0 or 1, and sections are counted at both lengths because
    // "AK" and "EMA" are both valid.
    for (char a = 'A'; a <= 'Z'; ++a) {
        for (char b = 'A'; b <= 'Z'; ++b) {
            const QString two = QString(QChar(a)) + QChar(b);
            states += IsUSState(two);
            single += IsSingleSectionState(two);
            sections += IsUSSection(two);
            for (char c = 'A'; c <= 'Z'; ++c) sections += IsUSSection(two + QChar(c));
        }
    }
    EXPECT_EQ(single, 42);
    EXPECT_EQ(states, 50);
    EXPECT_EQ(sections, 71);
}

TEST(RegionTables, StateFromSection) {
    struct Row {
        const char* section;
        const char* countryPrefix;
        const char* state;
    };
    // The country prefix matters for "PAC", which gives "HI" under "KH6" but nothing under "K".
    // Blanks are trimmed, yet case is kept: "scv" matches no table entry and comes back as it is,
    // not as "CA".
    const Row rows[] = {
        {" SCV ", "K", "CA"}, {"PAC", "KH6", "HI"}, {"PAC", "K", ""},  {" ONS", "VE", "ONS"},
        {"MDC", "K", "MD"},   {"WTX", "K", "TX"},   {"NLI", "K", "NY"}, {"OH", "K", "OH"},
        {"", "K", ""},        {" DX ", "DL", ""},   {"scv", "K", "scv"},
    };
    for (const Row& r : rows)
        EXPECT_EQ(StateFromSection(r.section, r.countryPrefix), QString(r.state)) << r.section;
}

TEST(RegionTables, CQZoneFromStateIsExact) {
    EXPECT_EQ(CQZoneFromState("NY"), 5);
    EXPECT_EQ(CQZoneFromState("DC"), 5);
    EXPECT_EQ(CQZoneFromState("TX"), 4);
    EXPECT_EQ(CQZoneFromState("WA"), 3);
    // Unlike IsUSState, this look-up neither trims nor ignores case. Zero means that no zone is
    // known, which is also the result for "AK" and "HI".
    EXPECT_EQ(CQZoneFromState("ny"), 0);
    EXPECT_EQ(CQZoneFromState(" NY"), 0);
    EXPECT_EQ(CQZoneFromState("AK"), 0);
    EXPECT_EQ(CQZoneFromState("HI"), 0);
    // Every state of the contiguous USA has a zone.
    for (const char* s : {"AL", "AZ", "CT", "FL", "ID", "ME", "MI", "MT", "ND", "NM", "OR", "UT", "VT", "WY"})
        EXPECT_GT(CQZoneFromState(s), 0) << s;
}

TEST(RegionTables, Commonwealth) {
    // Case counts in these prefixes: "3D2/c" belongs to the list and "3D2/C" does not.
    for (const char* yes : {"VE", "VE3", "G", "3D2/c", "VP8/h", "ZS0", "VK0H", "ZK1/n"})
        EXPECT_TRUE(IsCommonwealthCountry(yes)) << yes;
    for (const char* no : {"K", "3D2/C", "ve", "DL", "VE0", ""}) EXPECT_FALSE(IsCommonwealthCountry(no)) << no;
}

TEST(RegionPositions, SectionTable) {
    const Where rows[] = {
        {"AL", 33.001471, 86.766233}, {"AK", 61.288254, 148.716968}, {"HI", 21.146768, 157.524452},
        {"PAC", 21.146768, 157.524452}, {"MD", 39.145653, 76.797396}, {"MDC", 39.145653, 76.797396},
        {"NWT", 62.45525, 114.24}, {"PEI", 46.24, 63.199}, {"ON", 43.670235, 79.386757},
        {"GTA", 43.646, 79.375}, {"QC", 45.5, 73.5853}, {"DC", 38.910092, 77.014001},
        {"MAR", 46.236591, 63.12817}, {"EMA", 42.5, 71.1}, {"WMA", 42.5, 72.6}, {"ENY", 42.5, 73.8},
        {"EPA", 40.9, 76.1}, {"WPA", 40.9, 78.9},
        {"", 180, 360},
    };
    for (const Where& r : rows) {
        EXPECT_DOUBLE_EQ(LatFromSect(r.text), r.lat) << r.text;
        EXPECT_DOUBLE_EQ(LongFromSect(r.text), r.lon) << r.text;
    }
}

TEST(RegionPositions, EverySectionKeyHasAPointInItsArea) {
    const char* keys =
        "AL AK AZ AR CA CO CT DE FL GA HI PAC ID IL IN IA KS KY LA ME MD MDC MA MI MN MS MO MT NE NV "
        "NH NJ NM NY NC ND OH OK OR PA RI SC SD TN TX UT VT VA WA WV WI WY AB BC LB MB NB NF NS NT NWT "
        "NU ON PE PEI QC SK YT GTA ONE ONN ONS DC EMA WMA ENY NLI NNY WNY EPA WPA EWA WWA NFL SFL WCF "
        "NNJ SNJ NTX STX WTX EB LAX ORG SB SCV SDG SF SJV SV MAR";
    const QStringList list = QString(keys).split(' ');
    // The count guards the key list itself. A blank lost between two pieces of the string literal
    // would join two keys into one and show here.
    EXPECT_EQ(list.size(), 101);
    for (const QString& k : list) {
        const double lat = LatFromSect(k), lon = LongFromSect(k);
        // North America, west longitudes positive; a key that fell through to the
        // call-area table would give a state point instead, caught by the spot checks.
        EXPECT_TRUE(lat > 18 && lat < 72 && lon > 50 && lon < 170) << k.toStdString();
    }
    // Sections sit inside their state's neighbourhood.
    for (const char* s : {"EB", "LAX", "ORG", "SB", "SCV", "SDG", "SF", "SJV", "SV"})
        EXPECT_LT(std::abs(LatFromSect(s) - LatFromSect("CA")) + std::abs(LongFromSect(s) - LongFromSect("CA")), 8) << s;
}

// Provinces and oblasts come from the Lookup lists of the log database.
class RegionLookups : public TestSupport::ProgramStateTest {
protected:
    // Each test starts with its own database, so look-up rows added by one test do not reach the
    // next. TearDown undoes the steps in reverse, closing the database before the base class
    // cleans up.
    void SetUp() override {
        ProgramStateTest::SetUp();
        TestSupport::OpenFreshLogDatabase(DataFile("ham.db"));
    }
    void TearDown() override {
        DBInterface::CloseLogDatabaseHandles();
        ProgramStateTest::TearDown();
    }
};

TEST_F(RegionLookups, CallsFallBackToTheirCallArea) {
    // The rows map a call area to a province. "VA3XYZ" and "XM3ABC" both use the "VE3" row, reach
    // "ON" and take its point. "VE7AB" finds no row and stays without a position.
    TestSupport::AddLookupRows("48S14P", {{"VE3", "ON"}, {"VE2", "QC"}, {"VE9", "XX"}, {"VO1", "VE1"}});
    const Where rows[] = {
        {"QA6BC", 37.2, 119.5},      // area 6: California
        {"K0ABC", 38.5, 98.4},       // area 0: Kansas
        {"KAB", 38.5, 98.4},         // no digit: area 0
        {"XX", 38.5, 98.4},          // a two-letter text is a call of area 0
        {"Q", 180, 360},             // no WPX prefix
        {"VA3XYZ", 43.670235, 79.386757},
        {"VE2ABC", 45.5, 73.5853},
        {"XM3ABC", 43.670235, 79.386757},  // another Canadian prefix of the same district
        {"VE9AB", 38.5, 98.4},       // province key outside the table: taken as a call, area 0
        {"VE7AB", 180, 360},         // no province known
        {"VO1AB", 180, 360},         // a province that leads to another Canadian look-up
    };
    for (const Where& r : rows) {
        EXPECT_DOUBLE_EQ(LatFromSect(r.text), r.lat) << r.text;
        EXPECT_DOUBLE_EQ(LongFromSect(r.text), r.lon) << r.text;
        // None of these texts is a section key, so LatFromSect has to end in the call-area look-up
        // and agree with it.
        EXPECT_DOUBLE_EQ(LatFromCallArea(r.text), r.lat) << r.text;
    }
}

TEST_F(RegionLookups, AnOddLookupListCannotMakeTheLookUpsLoop) {
    // Following such rows without a limit would not end. The look-up has to give up and report
    // 180, the missing latitude.
    TestSupport::AddLookupRows("48S14P", {{"VE3", "VE3A"}});  // VE3 -> VE3A -> VE3 ...
    TestSupport::AddLookupRows("OBLAST", {{"3A", "UA3ABC"}});  // UA3ABC -> UA3ABC ...
    EXPECT_DOUBLE_EQ(LatFromSect("VE3ABC"), 180);
    EXPECT_DOUBLE_EQ(LatFromOblast("UA3ABC"), 180);
}

TEST_F(RegionLookups, Oblasts) {
    // The key is the call's digit and the letter after it: "RA3AB" gives "3A", then "MA", then
    // 55.5 and -38.2. "UA0ZZZ" has no row for "0Z" and gets no position.
    TestSupport::AddLookupRows("OBLAST", {{"3A", "MA"}, {"9X", "KO"}});
    const Where rows[] = {
        {"SP", 59.6, -30.3}, {"LO", 59.6, -30.3}, {"MA", 55.5, -38.2}, {"MO", 55.5, -38.2},
        {"CN", 43.2, -44.8}, {"IN", 43.2, -44.8}, {"PE", 53.1, -45.1}, {"SR", 53.1, -50.1},
        {"PM", 58.1, -56.3}, {"KO", 61.7, -51.1}, {"CK", 64.5, -177.3},
        {"1", 55.8, -37.6},  {"6", 55.8, -37.6},  {"7", 55.0, -83.0},  {"9", 55.0, -83.0}, {"0", 55.0, -83.0},
        {"", 180, 360},      {"RA3AB", 55.5, -38.2}, {"UA9XYZ", 61.7, -51.1}, {"UA3/R1A", 55.8, -37.6},
        {"UA0ZZZ", 180, 360}, {"ma", 180, 360},
    };
    for (const Where& r : rows) {
        EXPECT_DOUBLE_EQ(LatFromOblast(r.text), r.lat) << r.text;
        EXPECT_DOUBLE_EQ(LongFromOblast(r.text), r.lon) << r.text;
    }
    EXPECT_DOUBLE_EQ(LatFromOblastOfCall("RA3AB"), 55.5);
    EXPECT_DOUBLE_EQ(LongFromOblastOfCall("UA0ZZZ"), 360);
}

TEST(RegionPositions, OblastTableHoldsEightyNineCodesInRussia) {
    const QStringList codes = QString(
        "SP LO KL AR NO VO NV PS MU MA MO OR LP TV SM YR KS TL VR TB RA NN IV VL KU KG BR BO VG SA PE SR "
        "UL KI TA MR MD UD CU KR KC ST KM SO RO CN IN AO DA KB AD UO AB CB SV PM KP TO HM YN TN OM NS KN "
        "OB KE BA KO AL GA KK TM HK EA SL EV MG AM CK PK BU YA IR CT HA KY TU KT ZK").split(' ');
    // As with the section keys, the count catches codes joined or lost in the literal before their
    // points are checked.
    EXPECT_EQ(codes.size(), 89);
    for (const QString& c : codes) {
        const double lat = LatFromOblast(c), lon = LongFromOblast(c);
        // East longitudes are negative here, so a point entered with the wrong sign falls outside
        // these bounds.
        EXPECT_TRUE(lat > 41 && lat < 75 && lon < -19 && lon > -180) << c.toStdString();
    }
}

TEST(RegionPositions, AustralianStates) {
    // A call is placed by its digit, 3 for "VIC" and 6 for "WA". Digits 0 and 9, or no digit at
    // all, give the general point -22, -135, while "V" is too short and gives no position. State
    // codes have their own table: "WA" here is not the section "WA".
    const Where rows[] = {
        {"ACT", -35.306944, -149.124297}, {"NSW", -33.859972, -151.211111}, {"VIC", -37.813611, -144.963056},
        {"QLD", -27.467778, -153.027778}, {"SA", -34.929, -138.601},         {"WA", -31.952222, -115.858889},
        {"TAS", -42.880556, -147.325},    {"NT", -12.45, -130.833333},
        {"VK3ABC", -37.813611, -144.963056}, {"VK6AB", -31.952222, -115.858889},
        {"VK0AB", -22, -135}, {"VK9XY", -22, -135}, {"VKA", -22, -135},
        {"V", 180, 360}, {"", 180, 360},
    };
    for (const Where& r : rows) {
        EXPECT_DOUBLE_EQ(LatFromVKState(r.text), r.lat) << r.text;
        EXPECT_DOUBLE_EQ(LongFromVKState(r.text), r.lon) << r.text;
    }
    EXPECT_DOUBLE_EQ(VKLatFromCall("VK4AB"), -27.467778);
    // VKLongFromCall falls back to the general point even for "V", where LongFromVKState reports
    // 360.
    EXPECT_DOUBLE_EQ(VKLongFromCall("V"), -135);
    EXPECT_EQ(VKStateFromCall("VK1AB"), "ACT");
    EXPECT_EQ(VKStateFromCall("VK8AB"), "NT");
    // District 9 belongs to no state, so the name is empty although a position exists.
    EXPECT_EQ(VKStateFromCall("VK9AB"), "");
}

}  // namespace
