// Contacts that count nothing, on the real road from a fresh data folder with typed rows: a
// WARC band in SP DX, a station at sea, Poland worked from Poland, and two stations outside
// the UK in the RSGB 80 m club championship. Each is logged for the record and read back.

#include <gtest/gtest.h>

#include "tests/support/road_table_runner.h"

namespace {

class ContestBandsRoadTest : public TestSupport::RoadTableTest {};

TEST_F(ContestBandsRoadTest, SpDxFromEnglandCountsNothingOffItsBandsOrFromAShip) {
    TestSupport::RoadTableRunner road(home.path());
    road.Run(R"(
me G4ZZP cq=14 itu=27
contest SPDX sent=001
# a Polish station's province is also marked as the second flag, which the score leaves out
qso 3550  | CW | SP5ABC    | SectionText=M | 3 | 110 |
# 30 m is no band of SP DX: logged, no points, no province, and the status line says why
qso 10115 | CW | SP5ABD    | SectionText=B | 0 | 000 |
status 30m WARC band not in this contest: 0 points
row Sect=B Points=0
# a ship off Poland is no Polish station: refused, and logged anyway it counts nothing
box Do you want to log this invalid QSO anyway? | Yes
qso 3550  | CW | SP5ABE/MM | SectionText=K | 0 | 000 | Only SP stations allowed!
qso 3550  | CW | SP6XYZ    | SectionText=B | 3 | 110 |
total points=6 m1=2 m2=2 m3=0
cabrillo score=12 qsos=4
)");
    EXPECT_TRUE(road.Stop());
}

TEST_F(ContestBandsRoadTest, SpDxFromPolandCountsNoPolishCountry) {
    TestSupport::RoadTableRunner road(home.path());
    road.Run(R"(
me SP5ZZZ cq=15 itu=28
contest SPDX sent=M
# from Poland: Poland gives no points and no country; a ship gives points but no country
qso 14025 | CW | DL1ABC    | Exchange1Text=1 | 1 | 100 |
qso 14025 | CW | SP6XYZ    | Exchange1Text=B | 0 | 010 |
qso 14025 | CW | W1AW      | Exchange1Text=5 | 3 | 100 |
qso 14025 | CW | SP5ABC/MM | Exchange1Text=7 | 1 | 000 |
total points=5 m1=2 m2=1 m3=0
cabrillo score=10 qsos=4
)");
    EXPECT_TRUE(road.Stop());
}

TEST_F(ContestBandsRoadTest, TheRsgbClubChampionshipFromIrelandScoresOnlyContactsWithTheUk) {
    TestSupport::RoadTableRunner road(home.path());
    road.Run(R"(
me EI5ZZ cq=14 itu=27
contest RSGB80MCC sent=001
qso 3550 | CW | G4ABC    | RcvNrText=1 | 1 | 000 |
# two stations outside the UK score nothing, logged anyway
box Do you want to log this invalid QSO anyway? | Yes
qso 3550 | CW | F5ABC    | RcvNrText=2 | 0 | 000 | At least one RSGB-station needed in qso
# a ship is in no country, the UK neither
box Do you want to log this invalid QSO anyway? | Yes
qso 3550 | CW | G4ABD/MM | RcvNrText=3 | 0 | 000 | At least one RSGB-station needed in qso
total points=1 m1=0 m2=0 m3=0
)");
    EXPECT_TRUE(road.Stop());
}

}  // namespace
