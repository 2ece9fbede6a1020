// Grids and rovers of the VHF contests on the real road: a locator's letters run A-R in its
// field, and a rover's "/R" leaves the call its own country, the rover's own call included.

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "tests/support/road_table_runner.h"

namespace {

class VhfRoverRoadTest : public TestSupport::RoadTableTest {};

TEST_F(VhfRoverRoadTest, LocatorLettersAndTheRoverSuffix) {
    TestSupport::RoadTableRunner road(home.path());
    road.Run(R"(
clock 2026-01-17 19:30:00
me K1ABC cq=5 itu=8 section=CT state=CT grid=FN31
contest ARRLVHFJAN proposed=FN31
# no locator has a field letter past R, nor a subsquare letter past X
qso 50125 | USB | K1AA | GridSquareText=ZZ99   |   |     | 1st 2 chars of grid must be letters A to R
qso 50125 | USB | K1AA | GridSquareText=SA10   |   |     | 1st 2 chars of grid must be letters A to R
qso 50125 | USB | K1AA | GridSquareText=FN42AY |   |     | last 2 chars of grid must be letters A to X
qso 50125 | USB | K1AA | GridSquareText=RR99   | 1 | 100 |
qso 50125 | USB | K1AB | GridSquareText=FN42XX | 1 | 100 |
# a rover's /R: a station of the United States, not of Russia
qso 50125 | USB | K2ROV/R | GridSquareText=FN32 | 1 | 100 |
row Call=K2ROV/R CountryPrefix=K
total points=3 m1=3

# the rover's own call in a rover log: the section of its own country is accepted
contest ARRLVHFJAN StationCategory=ROVER
me K1ZZR/R cq=5 itu=8 section=EMA state=MA grid=FN42
answer FN42
box four character grid square | Yes
command ROVERQTH
qso 50125 | USB | W1AW | GridSquareText=FN31 | 1 | 100 |
row RoverLocation=FN42 CountryPrefix=K
cabrillo score=1 qsos=1
cabhead CALLSIGN: K1ZZR/R
)");
    EXPECT_TRUE(road.Stop());
}

// The rover's own call outside a rover log: the first start's station dialog and Edit Station
// Information take K1ZZR/R with its section as a station of the United States, not of Russia.
TEST_F(VhfRoverRoadTest, TheRoversOwnCallAtTheFirstStartAndInAnHfLog) {
    TestSupport::RoadTableRunner road(home.path());
    road.Run(R"(
clock 2026-11-28 12:00:00
me K1ZZR/R cq=5 itu=8 section=EMA state=MA grid=FN42
contest CQWWCW proposed=5
# from North America, Germany is another continent: 3 points
qso 14025 | CW | DL1AA | CQZoneText=14 | 3 | 110 |
# Edit Station Information in the HF log: the home call, then the rover's call again
me K1ZZR cq=5 itu=8 section=EMA state=MA grid=FN42
me K1ZZR/R cq=5 itu=8 section=EMA state=MA grid=FN42
qso 14025 | CW | DL1AB | CQZoneText=14 | 3 | 000 |
cabrillo score=12 qsos=2
cabhead CALLSIGN: K1ZZR/R
)");
    EXPECT_TRUE(road.Stop());
}

}  // namespace
