// Words that say why, on the real road from an empty data folder: a station the contest does
// not allow is logged for the record with 0 points and the status line says why; a refused
// county says how the county list writes it; a ship's missing number in the Ukrainian DX
// contest is a serial number, not an oblast.

#include <gtest/gtest.h>

#include "tests/support/road_table_runner.h"

namespace {

class RefusalWordsRoad : public TestSupport::RoadTableTest {};

TEST_F(RefusalWordsRoad, NotAllowedStationsAndShipsAreToldWhy) {
    TestSupport::RoadTableRunner road(home.path());
    road.Run(R"(
me W1AW cq=5 itu=8 section=CT state=CT
contest SSCW sent=A_98_CT
qso 7025 | CW | K1AA   | SSExchange=12_A_72_CT | 2 | 100 |
qso 7025 | CW | DL1ABC | SSExchange=13_A_72_CT | 0 | 000 |
status DL1ABC may not be worked in this contest: 0 points

me DL1ZZZ cq=14 itu=28 section=DX state=-
# a county the list does not hold: how the list writes counties
contest YOHFDX sent=001
qso 14025 | CW | YO3ABC | Exchange1Text=ZZ | | | Missing/Invalid Section! (section, one or two letters such as AB)

contest UKRAINDX sent=001
qso 14025 | CW | UR5EAA/MM | Exchange1Text=SU | | | Missing/Invalid Number!! A station at sea sends a serial number, not an oblast
)");
    EXPECT_TRUE(road.Stop());
}

}  // namespace
