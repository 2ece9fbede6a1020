// The RTTY contests scored on zone pairs and sent times, on the real road: the started program
// on a fresh data folder, the operator's keys, the log read back with sqlite3 and the Cabrillo
// file. The zone-pair points are the rows of the shipped ExchPoints.sec; every other figure is
// the contests' rules worked by hand beside each row.

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "tests/support/road_table_runner.h"

namespace {

class RttyZonePairRoadTest : public TestSupport::RoadTableTest {};

TEST_F(RttyZonePairRoadTest, DreskFromGermanyAndFromTheUsa) {
    TestSupport::RoadTableRunner road(home.path());
    road.Run(R"(
me DL1ABC cq=14 itu=28
offered DRESKRTTY
contest DRESKRTTY proposed=#_14
# points of the zone pair (own zone first: 1405 4, 1403 6, 1411 3, 1415 2, 1425 5), doubled
# between continents from 3500 to 4000 and from 28000 to 29999 kHz; countries other than K, VE,
# JA, VK, ZL and the own one, and the call areas of those five, each per band
qso 3580    | RTTY | W1AA  | RcvNrText=1 CQZoneText=5   | 8  | 010 |
qso 3580    | RTTY | W6AA  | RcvNrText=2 CQZoneText=3   | 12 | 010 |
qso 3590    | RTTY | W6AB  | RcvNrText=3 CQZoneText=3   | 12 | 000 |
qso 7080    | RTTY | W1AB  | RcvNrText=4 CQZoneText=5   | 4  | 010 |
qso 14080   | RTTY | W1AC  | RcvNrText=5 CQZoneText=5   | 4  | 010 |
qso 21080   | RTTY | W1AD  | RcvNrText=6 CQZoneText=5   | 4  | 010 |
# the own continent is never doubled
qso 3550    | RTTY | OK1AA | RcvNrText=7 CQZoneText=15  | 2  | 100 |
qso 14080   | RTTY | OK1AB | RcvNrText=8 CQZoneText=15  | 2  | 100 |
qso 28080   | RTTY | JA1AA | RcvNrText=9 CQZoneText=25  | 10 | 010 |
qso 4000    | RTTY | PY1AA | RcvNrText=10 CQZoneText=11 | 6  | 100 |
qso 29999   | RTTY | PY1AB | RcvNrText=11 CQZoneText=11 | 6  | 100 |
# a zone pair the list does not hold scores 0
qso 14080   | RTTY | VK2AA | RcvNrText=12 CQZoneText=30 | 0  | 010 |
qso 14080   | RTTY | DL2AA | RcvNrText=13 CQZoneText=14 |    |     | Can't work your own country
qso 14080   | RTTY | G3AA  | RcvNrText=0 CQZoneText=14  |    |     | Missing/Invalid Serial Number
qso 14080   | RTTY | G3AB  | RcvNrText=0 CQZoneText=41  |    |     | Missing/Invalid Zone
qso 14080   | RTTY | W1AC  | RcvNrText=14 CQZoneText=5  | 0  | D   |
# 8+12+12+4+4+4+2+2+10+6+6+0
total points=70 m1=4 m2=7 m3=0
# the USA on 80, 40, 20 and 15 m, another continent on four bands: one more multiplier;
# 70 x (4 + 7 + 1) x 12 valid contacts
cabrillo score=10080 qsos=13
cabhead START-OF-LOG: 2.0
cabhead CONTEST: DRESK-RTTY
cabline DL1ABC        599  0001 14 W1AA          599  0001 05  008
cabline DL1ABC        599  0012 14 VK2AA         599  0012 30  000

me W1ABC cq=5 itu=8 section=CT state=CT
contest DRESKRTTY proposed=#_5
# a station in the USA may work its own call area (0505 1, 0503 3, 0514 4, 0504 2)
qso 14080 | RTTY | W1AA  | RcvNrText=1 CQZoneText=5  | 1 | 010 |
qso 14080 | RTTY | W6AA  | RcvNrText=2 CQZoneText=3  | 3 | 010 |
qso 3580  | RTTY | DL1AA | RcvNrText=3 CQZoneText=14 | 8 | 100 |
qso 28080 | RTTY | DL1AB | RcvNrText=4 CQZoneText=14 | 8 | 100 |
qso 14080 | RTTY | VE3AA | RcvNrText=5 CQZoneText=4  | 2 | 010 |
qso 3580  | RTTY | VE3AB | RcvNrText=6 CQZoneText=4  | 2 | 010 |
total points=24 m1=2 m2=4 m3=0
# 24 x (2 + 4 + 0) x 6
cabrillo score=864 qsos=6
cabline W1ABC         599  0001 05 W1AA          599  0001 05  001
)");
    EXPECT_TRUE(road.Stop());
}

}  // namespace
