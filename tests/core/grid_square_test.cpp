/*
 * Checks locator validation, the conversion between locators and coordinates, and bearing and
 * distance. The tested functions count west longitude as positive, while the reference computation
 * in the middle counts east as positive; Centre works straight from the locator, so neither sign
 * convention leaks into the other. Random points and a separate great-circle formula back up the
 * fixed tables, and the last tests cover poles, equal points and opposite points.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "core/grid_square.h"
#include "qstring_print.h"

using namespace TovoLoggerCommon;

namespace {

// The length is tested first and the text is upper-cased only after that: fn42 asked for as 6
// characters stays in lower case. The first pair ends at R and the last at X, so SN42 and FN42AY
// fail.
TEST(GridSquare, IsValidGridSquareUpperCasesOnlyPastTheLengthTest) {
    struct Row {
        const char* grid;
        int length;
        bool valid;
        const char* after;
    };
    const Row rows[] = {
        {"fn42", 4, true, "FN42"},      {"FN42", 6, false, "FN42"},     {"fn42", 6, false, "fn42"},
        {"FN42AY", 6, false, "FN42AY"}, {"SN42", 4, false, "SN42"},     {"fn42ax", 6, true, "FN42AX"},
        {"RR99XX", 6, true, "RR99XX"},  {"AA00", 4, true, "AA00"},      {"FNA2", 4, false, "FNA2"},
        {"FN.5", 4, false, "FN.5"},     {"FN 1", 4, false, "FN 1"},     {"FN4", 3, false, "FN4"},
        {"FN42A", 5, false, "FN42A"},   {"", 0, false, ""},
    };
    for (const Row& r : rows) {
        // Needs a variable of its own, because the function writes the upper-case form back into
        // it.
        QString grid = r.grid;
        EXPECT_EQ(IsValidGridSquare(grid, r.length), r.valid) << r.grid << " " << r.length;
        EXPECT_EQ(grid, QString(r.after)) << r.grid;
    }
}

TEST(GridSquare, GridSquareErrorNamesTheFirstWrongPart) {
    struct Row {
        const char* grid;
        int length;
        const char* error;
    };
    // The checks run from left to right and the first failure is the one named: length, first
    // pair, digits, last pair. The single f passes the length test for 1 and then fails as an
    // incomplete first pair.
    const Row rows[] = {
        {"FN4", 4, "4 char grid required."},
        {"FN42", 6, "6 char grid required."},
        {"SN42", 4, "First two chars must be A-R"},
        {"f", 1, "First two chars must be A-R"},
        {"FN4A", 4, "3rd & 4th chars must be 0-9"},
        {"FN42ay", 6, "5th & 6th chars must be a-x"},
        {"fn42ax", 6, ""},
        {"FN42", 4, ""},
        {"FN42A", 5, ""},  // the length itself is not checked
    };
    for (const Row& r : rows) EXPECT_EQ(GridSquareError(r.grid, r.length), QString(r.error)) << r.grid;
}

TEST(GridSquare, GridFromLatLong) {
    struct Row {
        double lat;
        double lon;
        const char* grid;
    };
    // For 48.1 north, 11.6 east: 191.6 degrees from the date line is field 9 (J), square 5, and
    // 1.6 degrees left at 12 steps a degree is 19 (t). 138.1 degrees from the south pole is field
    // 13 (N), square 8, and 0.1 degree at 24 steps is 2 (c), so JN58tc. Exactly 90 north would
    // give field 18, the letter S, and so has to be held in the last row.
    const Row rows[] = {
        {48.1, -11.6, "JN58tc"},   // 11.6 degrees east
        {-33.9, -151.2, "QF56oc"},
        {0, 0, "JJ00aa"},
        {-90, 180, "AA00aa"},
        {90, 0, "JR09ax"},         // the north pole lies in the last row of the grid
        {0, -180, "RJ90xa"},       // and 180 east in its last column
        {90, -180, "RR99xx"},
    };
    for (const Row& r : rows) {
        // Starts with a wrong value, so the check passes only if the call really writes None.
        GridRangeFault fault = GridRangeFault::Latitude;
        EXPECT_EQ(GridFromLatLong(r.lat, r.lon, &fault), QString(r.grid)) << r.lat << " " << r.lon;
        EXPECT_EQ(fault, GridRangeFault::None);
    }
}

TEST(GridSquare, GridFromLatLongRefusesOutOfRangeCoordinates) {
    struct Row {
        double lat;
        double lon;
        GridRangeFault fault;
    };
    // Latitude is judged first, so it is the fault named when both are out of range. NaN needs its
    // own row because every ordering comparison with it is false, and a plain range test would let
    // it through.
    const Row rows[] = {
        {95, 0, GridRangeFault::Latitude},   {-90.5, 0, GridRangeFault::Latitude},
        {0, 181, GridRangeFault::Longitude}, {0, -180.01, GridRangeFault::Longitude},
        {95, 200, GridRangeFault::Latitude}, {std::nan(""), 0, GridRangeFault::Latitude},
        {0, INFINITY, GridRangeFault::Longitude},
    };
    for (const Row& r : rows) {
        GridRangeFault fault = GridRangeFault::None;
        EXPECT_EQ(GridFromLatLong(r.lat, r.lon, &fault), "") << r.lat << " " << r.lon;
        EXPECT_EQ(fault, r.fault) << r.lat << " " << r.lon;
    }
}

TEST(GridSquare, CentresOfLocators) {
    // F is 5, so 5 * 20 + 4 * 2 - 180 is -72, and half a square more gives -71, which is 71 west.
    // Blanks around the locator and lower case are accepted.
    EXPECT_DOUBLE_EQ(LatFromGridSquare("FN42"), 42.5);
    EXPECT_DOUBLE_EQ(LongFromGridSquare("FN42"), 71);  // west positive
    EXPECT_DOUBLE_EQ(LatFromGridSquare(" jo62 "), 52.5);
    EXPECT_DOUBLE_EQ(LongFromGridSquare(" jo62 "), -13);
    // The letter c is step 2 of 2.5 minutes and t is step 19 of 5 minutes; the last term is half a
    // step, to reach the centre.
    EXPECT_NEAR(LatFromGridSquare("JN58tc"), 48 + 2.5 / 60 * 2 + 1.25 / 60, 1e-9);
    EXPECT_NEAR(LongFromGridSquare("JN58tc"), -(10 + 19 * 5.0 / 60 + 2.5 / 60), 1e-9);
    // A malformed locator gives 0, which is also a real coordinate, so validity has to be checked
    // separately.
    EXPECT_DOUBLE_EQ(LatFromGridSquare("FN4"), 0);
    EXPECT_DOUBLE_EQ(LongFromGridSquare("FN4"), 0);
}

TEST(GridSquare, LocatorOfAPointContainsThePoint) {
    // The fixed seed makes a failure repeatable. The ranges stop just short of the poles and the
    // date line, whose exact values are in the table above.
    std::mt19937 random(7);
    std::uniform_real_distribution<double> lat(-89.999, 89.999), lon(-179.999, 179.999);
    for (int i = 0; i < 2000; ++i) {
        const double la = lat(random), lo = lon(random);
        const QString grid = GridFromLatLong(la, lo);
        ASSERT_EQ(grid.size(), 6);
        // A point can be at most half a subsquare from the centre: 1.25 minutes in latitude and
        // 2.5 in longitude, with a little room for rounding.
        EXPECT_LE(std::abs(LatFromGridSquare(grid) - la), 1.25 / 60 + 1e-9) << grid.toStdString();
        EXPECT_LE(std::abs(LongFromGridSquare(grid) - lo), 2.5 / 60 + 1e-9) << grid.toStdString();
    }
}

// An independent great-circle computation (haversine distance, atan2 bearing) on the
// same sphere, with east-positive longitudes as most references use.
struct LatLon {
    double lat;
    double eastLon;
};

// Does no checking: the first two letters must be upper case and the locator at least four
// characters long, while the last pair may be in either case.
LatLon Centre(const std::string& g) {
    double lon = (g[0] - 'A') * 20 + (g[2] - '0') * 2 - 180;
    double lat = (g[1] - 'A') * 10 + (g[3] - '0') - 90;
    if (g.size() >= 6) {
        lon += (std::toupper(g[4]) - 'A') * 5.0 / 60 + 2.5 / 60;
        lat += (std::toupper(g[5]) - 'A') * 2.5 / 60 + 1.25 / 60;
    } else {
        lon += 1;
        lat += 0.5;
    }
    return {lat, lon};
}

constexpr double kRad = M_PI / 180;

double HaversineKm(LatLon a, LatLon b) {
    // Half the circumference is taken as 20016 km, which gives a radius of about 6371.3 km. It
    // must stay the same figure as in the tested code, or the distances drift apart.
    const double r = 20016 / M_PI;
    const double dLat = (b.lat - a.lat) * kRad, dLon = (b.eastLon - a.eastLon) * kRad;
    const double h = std::pow(std::sin(dLat / 2), 2) +
                     std::cos(a.lat * kRad) * std::cos(b.lat * kRad) * std::pow(std::sin(dLon / 2), 2);
    return 2 * r * std::asin(std::sqrt(h));
}

double Atan2Bearing(LatLon a, LatLon b) {
    const double p1 = a.lat * kRad, p2 = b.lat * kRad, dLon = (b.eastLon - a.eastLon) * kRad;
    const double t = std::atan2(std::sin(dLon) * std::cos(p2),
                                std::cos(p1) * std::sin(p2) - std::sin(p1) * std::cos(p2) * std::cos(dLon));
    // atan2 answers from -180 to 180 degrees; adding 360 before the remainder brings west bearings
    // into 0 to 360.
    return std::fmod(t / kRad + 360, 360);
}

// Bearings wrap at 360, so 359 and 1 are 2 apart: the plain difference is 358 and 360 - 358 is
// smaller.
double AngleGap(double a, double b) {
    const double d = std::fmod(std::abs(a - b), 360);
    return std::min(d, 360 - d);
}

TEST(GridSquare, BearingAndDistanceAgreeWithAnIndependentComputation) {
    // Includes one pair in both directions, neighbouring squares, and BL11 with RE78, whose
    // shortest path crosses the date line.
    const char* pairs[][2] = {
        {"FN31pr", "JO62qm"}, {"JO62qm", "FN31pr"}, {"FN42", "JN58"}, {"PM95", "FN31"},
        {"QF56od", "IO91wm"}, {"GG87", "KP20"},     {"JO62", "JO63"}, {"BL11", "RE78"},
        {"KP20", "KP21"},     {"IO91", "IO81"},     {"EM12", "FN20"}, {"JJ00", "JJ10"},
    };
    for (const auto& p : pairs) {
        const LatLon a = Centre(p[0]), b = Centre(p[1]);
        const double km = DistanceBetween(LatFromGridSquare(p[0]), LongFromGridSquare(p[0]),
                                          LatFromGridSquare(p[1]), LongFromGridSquare(p[1]));
        EXPECT_NEAR(km, HaversineKm(a, b), 1.0) << p[0] << " " << p[1];
        EXPECT_LE(AngleGap(GridBearing(p[0], p[1]), Atan2Bearing(a, b)), 1.0) << p[0] << " " << p[1];
    }
}

TEST(GridSquare, BearingIsZeroWhereItIsNotDefined) {
    EXPECT_EQ(GridBearing("FN42", "FN42"), 0.0f);
    EXPECT_EQ(GridBearing("FN42", " fn42"), 0.0f);  // the same square written differently
    EXPECT_EQ(BearingBetween(42.5, 71, 42.5, 71), 0.0);
    // 180 and -180 are the same meridian, so these are one point even though the numbers differ.
    EXPECT_EQ(BearingBetween(0, 180, 0, -180), 0.0);
    // At a pole every direction is the same, so a start there is given 0. A pole as the
    // destination is well defined and must come out as north; AngleGap also accepts a result just
    // below 360.
    EXPECT_EQ(BearingBetween(90, 0, 40, 70), 0.0);
    EXPECT_EQ(BearingBetween(-90, 0, 40, 70), 0.0);
    const double toPole = BearingBetween(40, 70, 90, 0);
    EXPECT_LE(AngleGap(toPole, 0), 1e-3);
    EXPECT_FALSE(std::isnan(toPole));
}

TEST(GridSquare, DistanceEnds) {
    EXPECT_EQ(DistanceBetween(42.5, 71, 42.5, 71), 0.0);
    EXPECT_NEAR(DistanceBetween(0, 0, 0, 180), 20016, 0.01);
    EXPECT_NEAR(DistanceBetween(90, 0, -90, 0), 20016, 0.01);
    // std::acos gives NaN outside -1 to 1, and rounding can push the cosine of equal or opposite
    // points just past that limit.
    EXPECT_NEAR(ArcCos(1.0000001), 0, 1e-7);  // rounding just past 1 is tolerated
    EXPECT_NEAR(ArcCos(-1.0000001), M_PI, 1e-7);
    EXPECT_NEAR(ArcCos(0.5), M_PI / 3, 1e-12);
}

}  // namespace
