// An empty sent exchange on the real road from an empty data folder: where the contest's
// stations send a value, File > New's OK refuses the empty box and says, pointing at that box,
// what goes there (a Hungarian station's county as the county list writes it); where the
// contest proposes the own country, it is proposed. A county refused in the entry window says
// how the list writes counties.

#include <gtest/gtest.h>

#include "tests/support/road_table_runner.h"

namespace {

class EmptySentExchangeRoad : public TestSupport::RoadTableTest {};

TEST_F(EmptySentExchangeRoad, AnEmptyExchangeIsRefusedAtOkWithWhatGoesThere) {
    TestSupport::RoadTableRunner road(home.path());
    road.Run(R"(
me HA8ABC cq=15 itu=28 section=DX state=-
box refuses an empty exchange from another station (Missing/Invalid HA county! (county, two letters such as BA)): put your own county, two letters such as BA there (the Sent Exchange box of this dialog). | OK
contest HADX proposed= then=BP
qso 14025 | CW | HA5XY | Exchange1Text=ZZ | | | Missing/Invalid HA county! (county, two letters such as BA)
qso 14025 | CW | HA5XY | Exchange1Text=TO | 1 | 100 |
cabrillo qsos=1
cabline 599 BP

# a placeholder is refused in the same words, pointing at the box in front
me UR5EAA cq=16 itu=29 section=DX state=-
box put your own oblast there (the Sent Exchange box of this dialog). | OK
contest UKRAINDX proposed=Your_Oblast then=DN

# the ARRL 160 m contest from Germany proposes the own country, and its lines send it
me DL1ABC cq=14 itu=28 section=DX state=-
contest ARRL160 proposed=DL
qso 1830 | CW | K1AA | Exchange1Text=EMA | 2 | 100 |
cabrillo qsos=1
cabline DL1ABC        599 DL     K1AA          599 EMA
)");
    EXPECT_TRUE(road.Stop());
}

}  // namespace
