// The RTTY contests scored on zone pairs and sent times, on the real road: the started program
// on a fresh data folder, the operator's keys, the log read back with sqlite3 and the Cabrillo
// file. The zone-pair points are the rows of the shipped ExchPoints.sec; every other figure is
// the contests' rules worked by hand beside each row.

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "tests/support/road_table_runner.h"

namespace {

// Enters RTTY contests whose points come from a table of zone pairs, or whose exchange holds a
// time, and compares the log and the Cabrillo file with hand-worked figures. Both tests hand one
// script to a runner on the fixture's home folder and check Stop last. The own zone is half of
// each pair, so the station line has to come before the contest line. Later rows rely on earlier
// ones for dupes and for what counts as a new multiplier.
class RttyZonePairRoadTest : public TestSupport::RoadTableTest {};

// The final score has three factors: points, multipliers with an extra one for another continent
// worked on four bands, and the number of valid contacts. From the USA the extra one is missing,
// as DL is worked on two bands.
TEST_F(RttyZonePairRoadTest, DreskFromGermanyAndFromTheUsa) {
    TestSupport::RoadTableRunner road(home.path());
    // Pair 1411 gives 3 and is doubled at both 4000 and 29999 kHz, so the upper limits belong to
    // the doubled ranges. VK2AA scores 0 but still brings a call area and is one of the 12 valid
    // contacts; the dupe is in the file as the 13th and left out of the factor. G3AB has a bad
    // serial and a bad zone, and the zone is the one reported. From the USA VE3AB on 80 m stays at
    // 2, being on the own continent: 1 + 3 + 8 + 8 + 2 + 2 = 24.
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

// DRCG uses the zone pairs with other factors and, unlike DRESK, lets a station work its own
// country. BARTG gives 1 point a contact and multiplies by continents as well.
TEST_F(RttyZonePairRoadTest, DrcgAndBartgSpringFromGermany) {
    TestSupport::RoadTableRunner road(home.path());
    // At 7400.0 kHz pair 1403 is doubled to 12, at 7400.1 it stays at 6. W6AB shows 000 as W6AA
    // has brought that area on 40 m. DRCG adds up to 12 + 12 + 6 + 2 + 5 + 1 = 38. In BARTG 2400
    // is the last time accepted and 2401 is refused. G3AB shows 100 because DL2AA has already
    // brought Europe, which counts once in the contest and not per band. The dupe makes 5 contacts
    // in the file, while the score is 4 x 6 x 2 = 48.
    road.Run(R"(
me DL1ABC cq=14 itu=28
offered DRCGWWRTTY
offered BARTGSRTTY
contest DRCGWWRTTY proposed=14
# zone-pair points (1405 4, 1403 6, 1415 2, 1425 5, 1414 1), three times from 3500 to 4000 kHz,
# twice from 7000 to 7400; countries but K, VE, JA, VK and the call areas of those four per band
qso 3500.0 | RTTY | W1AA  | CQZoneText=5  | 12 | 010 |
qso 7400.0 | RTTY | W6AA  | CQZoneText=3  | 12 | 010 |
qso 7400.1 | RTTY | W6AB  | CQZoneText=3  | 6  | 000 |
qso 14080  | RTTY | OK1AA | CQZoneText=15 | 2  | 100 |
qso 14080  | RTTY | JA1AA | CQZoneText=25 | 5  | 010 |
qso 14080  | RTTY | DL2AA | CQZoneText=14 | 1  | 100 |
qso 14080  | RTTY | OK1AA | CQZoneText=15 | 0  | D   |
total points=38 m1=2 m2=3 m3=0
# 38 x (2 + 3), no continents
cabrillo score=190 qsos=7
cabhead START-OF-LOG: 3.0
cabhead CONTEST: DRCG-WW-RTTY
cabline DL1ABC       599 14 W1AA         599 05

contest BARTGSRTTY proposed=001
# 1 point; countries and the areas of K, VE, JA, VK per band, continents once; the received
# time kept without its Z (the box takes no colon)
qso 14080 | RTTY | W1AA  | RcvNrText=1 Exchange1Text=0915Z  | 1 | 111 |
qso 7080  | RTTY | W1AB  | RcvNrText=2 Exchange1Text=0920   | 1 | 110 |
qso 7080  | RTTY | DL2AA | RcvNrText=3 Exchange1Text=0925   | 1 | 101 |
qso 14080 | RTTY | JA1AA | RcvNrText=4 Exchange1Text=2401   |   |     | Invalid Time
# the later check wins
qso 14080 | RTTY | JA1AB | RcvNrText=0 Exchange1Text=Z      |   |     | Missing Time
qso 14080 | RTTY | G3AA  | RcvNrText=0 Exchange1Text=0930   |   |     | Missing/Invalid Serial Number
qso 14080 | RTTY | G3AB  | RcvNrText=5 Exchange1Text=2400   | 1 | 100 |
qso 14080 | RTTY | W1AA  | RcvNrText=6 Exchange1Text=0935   | 0 | D   |
total points=4 m1=4 m2=2 m3=2
# 4 x (4 + 2) x 2
cabrillo score=48 qsos=5
cabhead CONTEST: BARTG-RTTY
# no digital window on this road: no sent time
cabline W1AA       599 0001 0915
cabline W1AB       599 0002 0920
)");
    EXPECT_TRUE(road.Stop());
}

}  // namespace
