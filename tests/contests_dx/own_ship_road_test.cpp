// The own station at sea, on the real road from an empty data folder: the station dialog asks
// nothing about its longitude against its home country, the new log proposes no home
// continent, a station of its home country scores as any other station, and the space bar
// fills no continent for a worked ship from its home call.

#include <gtest/gtest.h>

#include "tests/support/road_table_runner.h"

namespace {

class OwnShipRoad : public TestSupport::RoadTableTest {};

TEST_F(OwnShipRoad, TheOwnShipCountsNoHomeCountryOrContinent) {
    TestSupport::RoadTableRunner road(home.path());
    road.Run(R"(
me DL1ZZM/MM cq=35 itu=46 section=DX state=- grid=IK83
box Exchange is too short | OK
contest CQMMDX proposed= then=AFM
# a German station is on another continent than the ship off West Africa: 3 points on 20 m,
# 6 on 40 m, never the 1 point of the own country
qso 14025 | CW | DL1ABC | SectionText=EU | 3 | 010 |
qso 7025  | CW | DL2ABC | SectionText=EU | 6 | - |
cabrillo qsos=2
cabline AFM
# a worked ship's continent is typed, never filled from its home call
type dl5abc/mm
key Space
field SectionText
key Ctrl+W
)");
    EXPECT_TRUE(road.Stop());
}

}  // namespace
