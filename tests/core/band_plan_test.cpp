/*
 * Checks how a frequency in kHz is turned into a band, a name, a wavelength, a mode and sub-band
 * edges, and where band up and band down lead. The first tests call plain lookups and need no
 * setup. Those on BandPlanTest depend on state shared by the whole process: the registered contest
 * settings, the source of the user's sub-band rows and the lists built from it. A new source takes
 * effect when LoadBandLists runs, so it has to be set first, and the fixture puts the defaults
 * back after each test.
 */
#include <gtest/gtest.h>

#include <QHash>

#include "core/band_plan.h"
#include "core/mode.h"
#include "qstring_print.h"

using namespace TovoLoggerCommon;

namespace {

// The band plan's table: whole MHz range, band value, index, name, wavelength.
struct PlanRow {
    int lowMHz;
    int highMHz;
    double band;
    const char* name;
    int wavelength;
};
// The order of the rows matters, because EveryBandEdge takes a row's position, counted from 1, as
// its band index. SubBandEdge is called with the same numbers further down: 2 is 80 m, 4 is 40 m
// and 6 is 20 m. The band value need not be the low edge, as 1.8 and 76000 show.
const PlanRow kPlan[] = {
    {1, 2, 1.8, "160M", 160},         {3, 4, 3.5, "80M", 80},
    {5, 5, 5, "", 0},                 {7, 7, 7, "40M", 40},
    {10, 10, 10, "30M", 30},          {14, 14, 14, "20M", 20},
    {18, 18, 18, "17M", 17},          {21, 21, 21, "15M", 15},
    {24, 24, 24, "12M", 12},          {28, 29, 28, "10M", 10},
    {50, 54, 50, "6M", 6},            {70, 70, 70, "4M", 4},
    {144, 148, 144, "2M", 2},         {222, 225, 222, "1.25M", 1},
    {420, 450, 420, "70CM", 70},      {902, 928, 902, "33CM", 35},
    {1240, 1300, 1240, "23CM", 23},   {2300, 2450, 2300, "13CM", 13},
    {3300, 3500, 3300, "9CM", 9},     {5650, 5925, 5650, "6CM", 6},
    {10000, 10500, 10000, "3CM", 3},  {24000, 24250, 24000, "1.25CM", 1},
    {47000, 47200, 47000, "6MM", 1},  {75500, 81000, 76000, "4MM", 0},
    {142000, 149000, 142000, "2MM", 0}, {241000, 250000, 241000, "1MM", 0},
};

TEST(BandPlan, EveryBandEdge) {
    int index = 0;
    for (const PlanRow& r : kPlan) {
        ++index;
        // The range covers whole MHz, so the top is the last kHz of the highest one: 160 m runs
        // from 1000 to 2999 kHz. Rounding widens it a little, as 999.5 becomes 1000 and 2999.4
        // becomes 2999.
        const double low = r.lowMHz * 1000.0, high = r.highMHz * 1000.0 + 999;
        // Both ends of the band (after rounding to whole kHz), and just outside them.
        for (double kHz : {low, low - 0.5, high, high + 0.4}) {
            EXPECT_EQ(BandFromFreq(kHz), r.band) << kHz;
            EXPECT_EQ(BandIndexFromFreq(kHz), index) << kHz;
            EXPECT_EQ(BandNameFromFreq(kHz), QString(r.name)) << kHz;
            EXPECT_EQ(WavelengthFromFreq(kHz), r.wavelength) << kHz;
            EXPECT_EQ(BandKHzFromFreq(kHz), r.band * 1000) << kHz;
        }
        // Bands can touch, so the test asks for a different band rather than none: 2999.5 rounds
        // to 3000, which already belongs to 80 m.
        EXPECT_NE(BandFromFreq(low - 0.6), r.band) << low;
        EXPECT_NE(BandFromFreq(high + 0.5), r.band) << high;  // rounds up into the next MHz
    }
}

TEST(BandPlan, FrequenciesOffThePlan) {
    struct Row {
        double kHz;
        double band;
        const char* name;
    };
    // Off the plan the band is the whole MHz cut toward zero, so 6000 gives 6 and -1500 gives -1,
    // while index and wavelength are 0. 3e9 is beyond a signed 32-bit integer and gives 0 either
    // way. A name can exist without an index: 220500 is still called 1.25M although the plan's row
    // starts at 222 MHz.
    const Row rows[] = {
        {999, 0, ""},            {-1500, -1, ""},         {29999.5, 30, ""},      {6000, 6, ""},
        {220500, 220, "1.25M"},  {75000500, 75000, "4MM"}, {120000000, 120000, "2.5MM"},
        {999999000, 999999, "Tot"}, {3e9, 0, ""},          {-3e9, 0, ""},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(BandFromFreq(r.kHz), r.band) << r.kHz;
        EXPECT_EQ(BandIndexFromFreq(r.kHz), 0) << r.kHz;
        EXPECT_EQ(BandNameFromFreq(r.kHz), QString(r.name)) << r.kHz;
        EXPECT_EQ(WavelengthFromFreq(r.kHz), 0) << r.kHz;
    }
    EXPECT_EQ(BandFromFreq(14025.3), 14);
    EXPECT_EQ(BandFromFreq(1950), 1.8);
    EXPECT_EQ(BandFromFreq(29999), 28);
}

// Gives the fractions that the whole-number wavelength cannot hold, such as 6.4 where
// WavelengthFromFreq returns 1. The 24 GHz band, named in centimetres, gives 0.
TEST(BandPlan, Millimetres) {
    EXPECT_DOUBLE_EQ(MillimetresFromFreq(47100000), 6.4);
    EXPECT_DOUBLE_EQ(MillimetresFromFreq(76500000), 4);
    EXPECT_DOUBLE_EQ(MillimetresFromFreq(142000000), 2);
    EXPECT_DOUBLE_EQ(MillimetresFromFreq(245000000), 1.2);
    EXPECT_DOUBLE_EQ(MillimetresFromFreq(24100000), 0);
}

// With its defaults this stands for a contest log that hides the WARC bands. The band plan gets
// its address, so a test can change the fields between two calls without registering it again.
struct FakeContest : ContestModeSettings {
    QString category;
    QString contactMode;
    bool dx = false;
    bool warc = false;
    QString ModeCategory() const override { return category; }
    QString ContactMode() const override { return contactMode; }
    bool IsDX() const override { return dx; }
    bool IsShowWARCBands() const override { return warc; }
};

class BandPlanTest : public ::testing::Test {
protected:
    void SetUp() override { SetContestModeSettings(&contest); }
    // The settings pointer refers to a member of this fixture and must be cleared before the
    // fixture is destroyed. The reload comes last, because the lists keep the user's rows until
    // they are rebuilt without a source.
    void TearDown() override {
        SetContestModeSettings(nullptr);
        SetSubBandRowsSource(nullptr);
        LoadBandLists();
    }
    void UseRows(QHash<QString, QList<SubBandRow>> rows) {
        // The rows are captured by value because the source stays registered after this call
        // returns. A type missing from the map yields an empty list.
        SetSubBandRowsSource([rows](const QString& type) { return rows.value(type); });
        LoadBandLists();
    }
    FakeContest contest;
};

TEST_F(BandPlanTest, BandSteps) {
    struct Row {
        bool dx;
        bool warc;
        double kHz;
        const char* mode;
        double up;
        double down;
    };
    // There are two separate rings. From 28500 CW, up wraps to 1800, while 50125 down wraps to
    // 241000000 and 241000000 up returns to 50100. The landing point depends on the mode and on
    // the route: 28500 USB goes straight down to 21150 in a contest log, but a general log passes
    // through the hidden 12 m band and ends on 21200. Below the first row, -5 steps to 160 m both
    // ways.
    const Row rows[] = {
        // contest logs: WARC bands hidden
        {false, false, 14025, "CW", 21000, 7000},     {false, false, 14025, "USB", 21150, 7150},
        {false, false, 18100, "USB", 21200, 14150},   {false, false, 1830, "LSB", 3800, 28450},
        {false, false, 28500, "CW", 1800, 21000},     {false, false, 28500, "USB", 1840, 21150},
        {false, false, 5357, "CW", 7000, 1800},       {false, false, 10120, "CW", 14000, 7000},
        {false, false, 1800, "CW", 3500, 28000},      {false, false, 1799.99, "CW", 1800, 28000},
        {false, false, 1799.995, "CW", 1800, 28000},  // between the rows
        {false, false, 24885, "USB", 1840, 1840},     {false, false, -5, "CW", 1800, 1800},
        {false, false, 50125, "USB", 144000, 241000000},
        {false, false, 144200, "FM", 222000, 50000},  {false, false, 222100, "FM", 450000, 144000},
        {false, false, 432100, "FM", 902000, 222000}, {false, false, 250000000, "CW", 50100, 142000000},
        {false, false, 241000000, "CW", 50100, 142000000},
        // a general (DX) log with the WARC bands hidden: the skip repeats from the WARC band
        {true, false, 7030, "CW", 14000, 3500},       {true, false, 14010, "CW", 21000, 7000},
        {true, false, 21010, "CW", 28000, 14000},     {true, false, 28010, "CW", 1800, 21000},
        {true, false, 28010, "USB", 1840, 21200},
        // a general log that shows the WARC bands
        {true, true, 7030, "CW", 10100, 3500},        {true, true, 10120, "CW", 14000, 7000},
        {true, true, 14010, "USB", 18068, 10100},     {true, true, 18070, "USB", 21200, 14150},
        {true, true, 21010, "CW", 24890, 18068},      {true, true, 24900, "CW", 28000, 21000},
        {true, true, 28010, "CW", 1800, 24890},
    };
    for (const Row& r : rows) {
        contest.dx = r.dx;
        contest.warc = r.warc;
        EXPECT_EQ(BandUpFrequency(r.kHz, r.mode), r.up) << r.kHz << " " << r.mode << " dx " << r.dx;
        EXPECT_EQ(BandDownFrequency(r.kHz, r.mode), r.down) << r.kHz << " " << r.mode << " dx " << r.dx;
    }
}

TEST_F(BandPlanTest, DefaultSubBands) {
    EXPECT_TRUE(IsInCWSubBand(14100));
    EXPECT_FALSE(IsInSSBSubBand(14100));
    // 14150 ends the CW part and begins the phone part, and both edges are inclusive, so it lies
    // in both.
    EXPECT_TRUE(IsInCWSubBand(14150));
    EXPECT_TRUE(IsInSSBSubBand(14150));
    EXPECT_FALSE(IsInDigitalSubBand(14080));
    EXPECT_TRUE(IsInCWSubBand(222050));  // 222 MHz: CW up to where phone begins
    EXPECT_FALSE(IsInCWSubBand(999));
    EXPECT_TRUE(IsDigitalSubBandMissing());

    struct Row {
        double kHz;
        const char* mode;
    };
    // Outside the CW and digital parts the sideband decides, changing from LSB to USB at 8000 kHz.
    // SidebandFromFreq below changes at 9000 instead and gives an empty text for 1700, so the two
    // are not interchangeable.
    const Row modes[] = {
        {14200, "USB"}, {7200, "LSB"}, {7050, "CW"}, {8000, "USB"}, {7999.9, "LSB"}, {0, "LSB"}, {222050, "CW"},
    };
    for (const Row& r : modes) EXPECT_EQ(ModeFromFreq(r.kHz), QString(r.mode)) << r.kHz;

    const Row sidebands[] = {{1700, ""}, {1800, "LSB"}, {7100, "LSB"}, {8999, "LSB"}, {9000, "USB"}, {10120, "USB"}};
    for (const Row& r : sidebands) EXPECT_EQ(SidebandFromFreq(r.kHz), QString(r.mode)) << r.kHz;
}

TEST_F(BandPlanTest, SubBandEdges) {
    struct Row {
        double kHz;
        const char* mode;
        double low;
        double high;
    };
    // The low edge has to lie at or below the frequency and the high edge at or above it. Phone at
    // 14400 is past 14350, so its high edge becomes 500000000, meaning no limit, while CW at 999
    // gets 0 for both. Without digital rows RTTY takes the phone edges: 14150 to 14350 at 14200,
    // but a low edge of 0 at 14100. An empty mode or BOTH spans CW and phone.
    const Row rows[] = {
        {14100, "CW", 14000, 14150},       {14100, "cw", 14000, 14150},
        {14100, "RTTY", 0, 14350},         {14200, "RTTY", 14150, 14350},
        {14200, "usb", 14150, 14350},      {14400, "USB", 14150, 500000000},
        {14100, "", 14000, 14350},         {14100, "BOTH", 14000, 14350},
        {14100, "CW-R", 0, 14150},         {14200, "SSB", 14150, 14350},
        {999, "USB", 0, 500000000},        {999, "CW", 0, 0},      {999, "RTTY", 0, 0},
        {10050, "CW", 0, 10150},  // the CW edge lies above the frequency
    };
    for (const Row& r : rows) {
        EXPECT_EQ(SubBandLowEdge(r.kHz, r.mode), r.low) << r.kHz << " " << r.mode;
        EXPECT_EQ(SubBandHighEdge(r.kHz, r.mode), r.high) << r.kHz << " " << r.mode;
    }
}

// Stricter than BandFromFreq, which goes by whole MHz: 14351 still has band 14 there but is
// outside here, and so is 1700, which there belongs to 160 m.
TEST_F(BandPlanTest, InsideBandFromItsLowestEdgeToItsHighest) {
    const double inside[] = {1800, 2000, 3500, 4000, 5357, 7000, 10120, 14000, 14349, 14350, 29700, 50000, 144000, 1296000};
    const double outside[] = {999, 1700, 1799, 2001, 3450, 4001, 10050, 14351, 18000, 24500, 29800, 6000};
    for (double f : inside) EXPECT_TRUE(IsInsideBand(f)) << f;
    for (double f : outside) EXPECT_FALSE(IsInsideBand(f)) << f;
}

TEST_F(BandPlanTest, UserListsOverrideTheDefaults) {
    // The row from 7010 to 14060 spans two bands: its low edge goes to 40 m, and its high edge
    // replaces the 14070 set for 20 m by the row before.
    UseRows({
        {"CWBANDS", {{"14000", "14070"}, {"7010", "14060"}, {"999", "abc"}, {"", ""}}},
        {"DIGIBANDS", {{"14070", "14099"}}},
        {"SSBBANDS", {{"3700", "3800"}}},
    });
    // Each edge went to the band it lies on; the later row won.
    EXPECT_EQ(SubBandEdge(SubBandTable::CW, 6, false), 14000);
    EXPECT_EQ(SubBandEdge(SubBandTable::CW, 6, true), 14060);
    EXPECT_EQ(SubBandEdge(SubBandTable::CW, 4, false), 7010);
    // No row gave 40 m a high CW edge, so the default stays beside the user's low edge.
    EXPECT_EQ(SubBandEdge(SubBandTable::CW, 4, true), 7125);
    EXPECT_EQ(SubBandEdge(SubBandTable::SSB, 2, false), 3700);
    EXPECT_EQ(SubBandEdge(SubBandTable::SSB, 2, true), 3800);
    EXPECT_EQ(SubBandEdge(SubBandTable::Digital, 6, false), 14070);

    EXPECT_EQ(ModeFromFreq(14080), "RTTY");  // the digital test comes first
    // 14065 is above the CW edge of 14060 and below the digital edge of 14070, so the sideband
    // rule decides. Had the first row's 14070 been kept, this would be CW.
    EXPECT_EQ(ModeFromFreq(14065), "USB");
    EXPECT_EQ(ModeFromFreq(7005), "LSB");
    EXPECT_EQ(SubBandLowEdge(3750, "LSB"), 3700);
    EXPECT_EQ(SubBandHighEdge(3900, "LSB"), 500000000);
    // 3550 lies below the user's phone edge of 3700, but the default CW part still holds the
    // band's lower end.
    EXPECT_TRUE(IsInsideBand(3550));
    EXPECT_FALSE(IsInsideBand(3850));  // above the user's phone edge

    // Reloading without the user's rows restores the defaults.
    SetSubBandRowsSource(nullptr);
    LoadBandLists();
    EXPECT_EQ(ModeFromFreq(14080), "CW");
    EXPECT_EQ(SubBandEdge(SubBandTable::SSB, 2, false), 3600);
}

TEST_F(BandPlanTest, DigitalSubBandsOnTheMainBands) {
    QList<SubBandRow> digital;
    for (const char* edges : {"1838 1842", "3580 3600", "7040 7050", "14070 14099", "18100 18110", "21070 21110"})
        digital.append(SubBandRow{QString(edges).section(' ', 0, 0), QString(edges).section(' ', 1, 1)});
    UseRows({{"DIGIBANDS", digital}});
    // 30 m and 12 m have no row either, yet they do not count: adding 10 m alone is enough to
    // clear the result.
    EXPECT_TRUE(IsDigitalSubBandMissing());  // 10 m has none
    digital.append(SubBandRow{"28070", "28120"});
    // The registered source holds its own copy of the rows, so the longer list has to be passed in
    // again.
    UseRows({{"DIGIBANDS", digital}});
    EXPECT_FALSE(IsDigitalSubBandMissing());
}

}  // namespace
