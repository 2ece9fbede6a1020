// The RTTY contests scored on zones, frequencies and continents, on the real road: the started
// program on a fresh data folder, the operator's keys, the log read back with sqlite3 and the
// Cabrillo file. The expected figures are the contests' rules worked by hand beside each row.

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "tests/support/road_table_runner.h"

namespace {

// The base fixture supplies the data folder, home, on which each test starts its own runner.
class RttyZoneTimeRoadTest : public TestSupport::RoadTableTest {};

// Bands and the 14000 kHz limit are separate matters here. JA1AB on 14000.0 brings no country
// because JA1AA on 13999.9 already counted on 20 m, yet the points drop from 6 to 2. W1AA and K1AA
// are one country on two bands and count twice. The file holds 12 contacts: the 11 scored ones and
// the dupe, but not the two refused for their zone.
TEST_F(RttyZoneTimeRoadTest, OkDxRttyFromGermany) {
    TestSupport::RoadTableRunner road(home.path());
    road.Run(R"(
me DL1ABC cq=14 itu=28
offered OKDXRTTY
contest OKDXRTTY proposed=14
# below 14000 kHz 3 on the own continent, 6 between continents; countries and Czech stations
# per band; the space bar puts in the zone of the call's country
qso 3580    | RTTY | OK1AA |                  | 3 | 110 |
# a second Czech station on the band is no new Czech multiplier
qso 3580    | RTTY | OK1AB |                  | 3 | 000 |
qso 7080    | RTTY | OK2AA |                  | 3 | 110 |
qso 3585    | RTTY | W1AA  | CQZoneText=5     | 6 | 100 |
# 13999.9 kHz is on 20 m but still below 14000: 6 and 3; from 14000.0 on 2 and 1
qso 13999.9 | RTTY | JA1AA | CQZoneText=25    | 6 | 100 |
qso 14000.0 | RTTY | JA1AB | CQZoneText=25    | 2 | 000 |
qso 13999.9 | RTTY | I1AA  | CQZoneText=15    | 3 | 100 |
# the own country is the own continent and still a country
qso 14000.0 | RTTY | DL2AA |                  | 1 | 100 |
qso 14080   | RTTY | OK1AA |                  | 1 | 110 |
# zones 1 to 40
qso 14080   | RTTY | G3AA  | CQZoneText=0     |   |     | Missing/Invalid Zone
qso 14080   | RTTY | G3AB  | CQZoneText=41    |   |     | Missing/Invalid Zone
qso 14080   | RTTY | G3AC  | CQZoneText=40    | 1 | 100 |
qso 14080   | RTTY | K1AA  | CQZoneText=1     | 2 | 100 |
qso 3580    | RTTY | OK1AA |                  | 0 | D   |
# 3+3+3+6+6+2+3+1+1+1+2
total points=31 m1=9 m2=3
# 31 x (9 + 3)
cabrillo score=372 qsos=12
cabhead START-OF-LOG: 2.0
cabhead CONTEST: OK-DX-RTTY
cabline DL1ABC        599 14     W1AA          599 05
cabline DL1ABC        599 14     K1AA          599 01
)");
    // A false result fails the test even when all rows matched.
    EXPECT_TRUE(road.Stop());
}

// Three contests run one after another in the same program, and each begins again at 001 with its
// own totals. DL2AA is therefore a new country and continent once more under DMCRTTY, although it
// was worked in the contest before. In the first log the dupe adds no points but is one of the 7
// contacts in the file.
TEST_F(RttyZoneTimeRoadTest, BartgSprintsFromGermany) {
    TestSupport::RoadTableRunner road(home.path());
    // The serial numbers are padded to four digits in the first two contests but to three in
    // BAR75RTTYS, where 1234 is still written in full. That contest scores 2 x (1 + 1) x 1 = 4.
    road.Run(R"(
me DL1ABC cq=14 itu=28
offered BARTGRTTYS
offered DMCRTTY
offered BAR75RTTYS
contest BARTGRTTYS proposed=001
# 1 point each; countries, the areas of K, VE, JA and VK, and continents, all once in the contest
qso 14080 | RTTY | K1AA  | RcvNrText=1 | 1 | 111 |
qso 14080 | RTTY | W1AB  | RcvNrText=2 | 1 | 000 |
qso 7080  | RTTY | W6AA  | RcvNrText=3 | 1 | 010 |
qso 14080 | RTTY | DL2AA | RcvNrText=4 | 1 | 101 |
qso 14080 | RTTY | JA1AA | RcvNrText=5 | 1 | 111 |
qso 14080 | RTTY | G3AA  | RcvNrText=0 |   |     | Missing/Invalid Serial Number
qso 3580  | RTTY | G3AB  | RcvNrText=7 | 1 | 100 |
qso 14080 | RTTY | K1AA  | RcvNrText=8 | 0 | D   |
total points=6 m1=4 m2=3 m3=3
# 6 x (4 + 3) x 3
cabrillo score=126 qsos=7
cabhead START-OF-LOG: 2.0
cabhead CONTEST: BARTG-SPRINT
cabline DL1ABC      0001 K1AA        0001
cabline DL1ABC      0005 JA1AA       0005

contest DMCRTTY proposed=001
qso 14080 | RTTY | DL2AA | RcvNrText=1 | 1 | 101 |
qso 14080 | RTTY | VE3AA | RcvNrText=2 | 1 | 111 |
total points=2 m1=2 m2=1 m3=2
# 2 x (2 + 1) x 2
cabrillo score=12 qsos=2
cabhead CONTEST: DMC-RTTY
cabline DL1ABC 599 0002 VE3AA 599 0002

contest BAR75RTTYS proposed=001
qso 14080 | RTTY | VK2AA | RcvNrText=7    | 1 | 111 |
qso 14080 | RTTY | VK2AB | RcvNrText=1234 | 1 | 000 |
total points=2 m1=1 m2=1 m3=1
cabrillo score=4 qsos=2
cabline DL1ABC 001 VK2AA 007
cabline DL1ABC 002 VK2AB 1234
)");
    EXPECT_TRUE(road.Stop());
}

}  // namespace
