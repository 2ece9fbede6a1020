// The stations of the ContestMatrixStations table on the real road: the started program on a
// fresh data folder, the operator's keys, the log read back with sqlite3.
//  - A station the contest does not allow is logged for the record and counts for nothing;
//    its exchange takes nothing from the next station.
//  - A station at sea or in the air is asked for no region and counts no country or region.
//  - The space bar leaves the region box of a station away from home empty.

#include <gtest/gtest.h>

#include "tests/support/road_table_runner.h"

namespace {

class ContestMatrixStationsRoad : public TestSupport::RoadTableTest {};

TEST_F(ContestMatrixStationsRoad, NotWorkableStationsShipsAndStationsAwayFromHome) {
    TestSupport::RoadTableRunner road(home.path());
    road.Run(R"(
me UR5ZZZ cq=16 itu=29
contest UKRCHCW sent=KV_001
# the Belarusian station may not be worked from Ukraine: logged, 0 points, and its "VI"
# leaves the oblast's bonus to the first Vinnytsia station
qso 3530 | CW | EW2ABC | Exchange1Text=VI RcvNrText=5 | 0  | 000 |
row Call=EW2ABC ContactType=N
qso 3530 | CW | UR5NAA | Exchange1Text=VI RcvNrText=6 | 12 | 100 |
total points=12 m1=1 m2=0 m3=0
# a region is guessed from a plain home call only
type ur5naa
key Space
field Exchange1Text VI
key Ctrl+W
type ur/dl1abc
key Space
field Exchange1Text
key Ctrl+W
type ur5eaa/p
key Space
field Exchange1Text
key Ctrl+W

contest UKRAINDX sent=KV
type ut/dl1abc
key Space
field Exchange1Text
key Ctrl+W
type ur5eaa/p
key Space
field Exchange1Text
key Ctrl+W

me DL1ZZZ cq=14 itu=28
contest UBACW sent=001
# a Belgian ship is asked for no province and is no Belgian or German station: the point of a
# station outside every list, nothing counted
qso 14025 | CW | ON4XYZ/MM | RcvNrText=5 | 1 | 000 |
qso 14025 | CW | DL1ABC/MM | RcvNrText=6 | 1 | 000 |
# the German station on land counts Germany
qso 14025 | CW | DL2ABC    | RcvNrText=7 | 3 | 100 |
total points=5 m1=1 m2=0 m3=0

me W1ZZZ cq=5 itu=8 section=CT state=CT
contest EUPSKDX sent=001
logmode PSK63
# a ship off Finland sends its serial, no area code, and counts no country
qso 14070 | RTTY | OH2ABC/MM | Exchange1Text=5 | 3 | 000 |
logmode off
)");
    EXPECT_TRUE(road.Stop());
}

}  // namespace
