// The own position a distance contest scores from, on the real road from an empty data folder:
// with no own locator in the station data, the square the log sends is the own position, and
// every distance is measured from it (never from 0 N 0 E); with neither, the log is not opened.

#include <gtest/gtest.h>

#include "tests/support/road_table_runner.h"

namespace {

class OwnPositionRoad : public TestSupport::RoadTableTest {};

TEST_F(OwnPositionRoad, WithoutAnOwnLocatorTheSentSquareIsTheOwnPosition) {
    TestSupport::RoadTableRunner road(home.path());
    road.Run(R"(
me DL1ABC cq=14 itu=28 section=DX state=-
box put your own 4 digit grid there | OK
contest BREVANT proposed=4_digit_Grid then=JO62 PowerCategory=HIGH
# 262 km and 1907 km from JO62: a point for each started 500 km
qso 1830 | CW | DL2AA  | GridSquareText=JO50 | 1 | 000 |
qso 1830 | CW | EA1ABC | GridSquareText=IN53 | 4 | 000 |
total points=5

# a Region 1 VHF log sending no square, with no own locator: not opened; the square given
# then opens it
box This contest reckons its points from your own position, and this log has none: put your locator in the station data (Config, Change Your Station Data, Grid Square) or your square in the Sent Exchange box. | OK
contest VHFREG1 sent=001 then=001_JO62MM
)");
    EXPECT_TRUE(road.Stop());
}

}  // namespace
