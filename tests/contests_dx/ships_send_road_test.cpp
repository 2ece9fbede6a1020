// A station at sea keeps what it sends, on the real road from an empty data folder: its grid
// counts where the contest counts grids (and takes the multiplier from a later station on land
// in that grid), its sent value goes out in the Cabrillo line, and the status line says it is
// at sea instead of naming its home call's country.

#include <gtest/gtest.h>

#include "tests/support/road_table_runner.h"

namespace {

class ShipsSendRoad : public TestSupport::RoadTableTest {};

TEST_F(ShipsSendRoad, AShipsGridCountsItsSentValueGoesOut) {
    TestSupport::RoadTableRunner road(home.path());
    road.Run(R"(
clock 2026-07-18 18:30:00
me F5ABC cq=14 itu=27 section=DX state=-
contest REFCW proposed=Department sent=75
qso 14025 | CW | F5ZZM/MM | Exchange1Text=29 | - | - |
row Exchange1=29
cabrillo qsos=1
cabline F5ZZM/MM      599 29

me K1ABC cq=5 itu=8 section=CT state=CT grid=FN31
contest CQWWVHF proposed=FN31
qso 144200 | USB | W1MAR/MM | GridSquareText=FN40 | 2 | 100 |
qso 50100  | USB | W2MAR/MM | GridSquareText=FN30 | 1 | 100 |
# the ship took FN40 on 2 m: the station on land in that grid brings none
qso 144200 | USB | K2AA     | GridSquareText=FN40 | 2 | 000 |
total points=5 m1=2
type dl5abc/mm
status Maritime mobile: a station at sea, in no country
key Ctrl+W

)");
    EXPECT_TRUE(road.Stop());
}

}  // namespace
