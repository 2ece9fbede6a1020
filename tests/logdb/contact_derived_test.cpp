/*
 * Tests the answers a contact works out from its fields: headings and distances, country groups,
 * zones, and whether it would be a new multiplier. Directions come from the contact's grid,
 * measured from the station's, or from its country when it has none. Zone and multiplier answers
 * also ask the rules of the current contest, and the multiplier ones need contacts already in the
 * log.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/grid_square.h"
#include "tests/logdb/contact_log_fixture.h"

namespace {

class ContactDerived : public ContactTest::ContactLogTest {
protected:
    void SetUp() override {
        ContactLogTest::SetUp();
        // The base class sets no grid; the expected bearings below are counted from this one.
        station->SetGridSquare("FN31");
    }
};

TEST_F(ContactDerived, HeadingsAndDistancesCountFromTheOwnGrid) {
    Contact c;
    c.SetGridSquare("JO62");
    const float b = TovoLoggerCommon::GridBearing("FN31", "JO62");
    EXPECT_FLOAT_EQ(c.Heading(), b);
    // The sum is rounded before the remainder is taken, so a result such as 359.6 becomes 360 and
    // then 0, not 360.
    EXPECT_FLOAT_EQ(c.LPHeading(), std::fmod(std::nearbyint(b + 180.0), 360.0));
    EXPECT_NEAR(c.KMDistance("FN31"), 6300, 100);
    EXPECT_TRUE(c.GridBearingDescription().startsWith("Bearing = ")) << c.GridBearingDescription().toStdString();
    EXPECT_TRUE(c.GridBearingDescription().contains(" km, LP = "));

    c.SetGridSquare("FN31");
    EXPECT_EQ(c.Heading(), 0);
    EXPECT_EQ(c.LPHeading(), 180);
    EXPECT_EQ(c.GridBearingDescription(), "Bearing = 0°, 0  mi, 0 km, LP = 180°");

    c.SetGridSquare("JO62Q");  // five characters: no distance, bearings still computed
    EXPECT_EQ(c.KMDistance("FN31"), 0);
    EXPECT_TRUE(c.GridBearingDescription().contains(", 0  mi, 0 km, LP = "));
    EXPECT_FALSE(c.GridBearingDescription().startsWith("Bearing = 0°"));

    SetContest("ARRLVHFJAN", 2);
    c.SetGridSquare("FN42");
    EXPECT_TRUE(c.BearingDescription().contains(" km, Rev = "));
}

TEST_F(ContactDerived, WithoutAGridTheCountryAnswers) {
    Contact c;
    c.SetCallSign("DL1ABC");
    // The country's values are compared instead of fixed numbers, so the test does not depend on
    // coordinates in the country file.
    EXPECT_FLOAT_EQ(c.Heading(), c.Country().Heading());
    EXPECT_FLOAT_EQ(c.LPHeading(), c.Country().LPHeading());
    EXPECT_EQ(c.BearingDescription(), c.Country().BearingDescription(c.CallSign()));
    EXPECT_EQ(c.Description(), c.Country().CountryDescription() + ", " + c.BearingDescription());
    Contact none;
    EXPECT_EQ(none.Description(), "");
}

TEST_F(ContactDerived, CountryAndCallAreaTests) {
    struct Case {
        const char* prefix;
        const char* wpx;
        bool us, ve, usve, usvekl, wide;
        const char* callarea;
    } cases[] = {
        {"K", "W1", true, false, true, true, true, "K1"},
        {"VE", "VE3", false, true, true, true, true, "VE3"},
        {"KL7", "KL7", false, false, false, true, true, "KL7"},
        {"KH6", "KH6", false, false, false, false, true, "KH6"},
        {"KP4", "NP4", false, false, false, false, true, "KP4"},
        {"KH0", "KH0", false, false, false, false, false, "KH0"},
        {"OH0", "OH0", false, false, false, false, false, "OH0"},
        {"DL", "DL1", false, false, false, false, false, "DL1"},
    };
    for (const auto& k : cases) {
        Contact c;
        // Prefixes are set directly, without a call lookup, so each row tests the grouping alone.
        // For K the call area takes its digit from the WPX prefix, W1 giving K1, while NP4 in KP4
        // gives KP4.
        c.Country().SetCountryPrefix(k.prefix);
        c.SetWPXPrefix(QString(k.wpx));
        EXPECT_EQ(c.IsUS(), k.us) << k.prefix;
        EXPECT_EQ(c.IsVE(), k.ve) << k.prefix;
        EXPECT_EQ(c.IsUSVE(), k.usve) << k.prefix;
        EXPECT_EQ(c.IsUSVEKL(), k.usvekl) << k.prefix;
        EXPECT_EQ(c.IsUSVEKLKH6KP4KP2(), k.wide) << k.prefix;
        EXPECT_EQ(c.Callarea(), k.callarea) << k.prefix;
    }
}

TEST_F(ContactDerived, ZoneFollowsTheContestsZoneKind) {
    Contact c;
    c.SetCallSign("DL1ABC");
    EXPECT_EQ(c.ZoneForCurrentContest(), 28);
    rules->cqZones = true;
    EXPECT_EQ(c.ZoneForCurrentContest(), 14);
}

TEST_F(ContactDerived, LogQuestionsAndQtcTests) {
    Logged("DL1ABC", "2024-02-01 10:00:00", 14025);
    auto same = Make("DL2XYZ", "2024-02-01 10:10:00", 14025);
    EXPECT_FALSE(same->IsMult());    // Germany worked on 20 m
    EXPECT_FALSE(same->IsMultZN());  // zone 0 worked too
    EXPECT_EQ(same->MultCount(), 0);
    // Both kinds count per band in the default rules, so country and zone are new again on 40 m
    // and the count is 2.
    auto other = Make("DL2XYZ", "2024-02-01 10:10:00", 7025);
    EXPECT_EQ(other->MultCount(), 2);
    EXPECT_TRUE(other->IsAnyMult());

    Contact q;
    q.SetExchange1("SQTC");
    EXPECT_TRUE(q.IsQTC());
    ContactHooks::IsQTCSntRcvd = [](Contact&) { return true; };
    EXPECT_TRUE(q.IsQTCSR());
    ContactHooks::QTCState = [] { return QStringLiteral("RQTC"); };
    // The hook still answers yes, so the false comes from the RQTC state, which does not match the
    // contact's SQTC.
    EXPECT_FALSE(q.IsQTCSR());
    // The fixture's TearDown resets QTCState but not this hook, so the test must clear it itself.
    ContactHooks::IsQTCSntRcvd = nullptr;
}

}  // namespace
