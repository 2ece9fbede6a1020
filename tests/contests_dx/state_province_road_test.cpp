// The contests in which the USA and Canada send their state or province, on the real road: the
// started program on a fresh data folder, the operator's keys, the log read back with sqlite3 and
// the Cabrillo file. The expected figures are the contests' rules worked by hand beside each row.

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "tests/support/road_table_runner.h"

namespace {

// Each test plays a text table through one runner, so a table is both the keystrokes and the
// expected result. A qso row gives frequency, mode, call, typed fields, points and a flag group
// whose three digits feed the counts m1, m2 and m3 of the total row. D in place of the flags marks
// a duplicate, and a row with no points or flags expects the message in its last column instead.
// Rows depend on the ones above them, since a multiplier is new only until it is worked. Totals
// start afresh at each contest row, so several stations and contests share one run.
class StateProvinceRoadTest : public TestSupport::RoadTableTest {};

// The three contests split the same two multiplier counts differently from what the scores
// suggest: states and provinces go to m1, countries to m2, and the score is points times their
// sum. The first table is played from Germany and the next two from Connecticut, because the
// points depend on whether the other station shares the own country or continent. K1AA is worth 10
// to DL1ABC, while K2AA is worth 2 to W1AW.
TEST_F(StateProvinceRoadTest, CqOneSixtyAndLotwFromBothSides) {
    TestSupport::RoadTableRunner road(home.path());
    // For CQ160CW the points are 10 + 10 + 10 + 2 + 5 + 5 = 42. The contact on 3525 and the
    // repeated K1AA add nothing, yet both stay in the log and bring qsos to 8; the four refused
    // rows do not. Zone 0 passes while 41 and X are refused. I1AA would be a new country, but off
    // the band it earns no flag either. In LOTWCW the two spellings PEI and PE must end up as one
    // value, which the Cabrillo line shows as PE.
    road.Run(R"(
me DL1ABC cq=14 itu=28
# a new database offers every contest of the family, the ARRL 10 m contest too
offered CQ160CW
offered CQ160SSB
offered ARRL10M
offered ARRL160
offered ARRLRTTY
offered TARARTTY
offered RAC
offered LOTWCW
offered LOTWSSB
offered LOTWRTTY
contest CQ160CW proposed=14
# another continent 10; a state or province counts once, never as a country
qso 1830 | CW | K1AA  | Exchange1Text=MA | 10 | 100 |
qso 1830 | CW | W1AB  | Exchange1Text=MA | 10 | 000 |
# the space bar puts in the province of a Canadian call area
qso 1830 | CW | VE3AA |                  | 10 | 100 |
# the own country 2, the own continent 5; the space bar puts in the zone of the call's country
qso 1830 | CW | DL2AA |                  | 2  | 010 |
qso 1830 | CW | G3AA  | Exchange1Text=14 | 5  | 010 |
qso 1835 | CW | G3AB  | Exchange1Text=0  | 5  | 000 |
qso 1830 | CW | JA1AA | Exchange1Text=41 |    |     | Missing/Invalid Zone
qso 1830 | CW | JA1AB | Exchange1Text=X  |    |     | Missing/Invalid Zone
qso 1830 | CW | K2AA  | Exchange1Text=ZZ |    |     | Invalid State!
qso 1830 | CW | VE2AA | Exchange1Text=ZZ |    |     | Invalid Province!
# 160 m only: a contact on 80 m is logged, scoring nothing
qso 3525 | CW | I1AA  | Exchange1Text=15 | 0  | 000 |
qso 1830 | CW | K1AA  | Exchange1Text=MA | 0  | D   |
total points=42 m1=2 m2=2 m3=0
# 42 x (2 + 2)
cabrillo score=168 qsos=8
cabhead START-OF-LOG: 3.0
cabhead CONTEST: CQ-160-CW
cabline DL1ABC        599 14     K1AA          599 MA
cabline DL1ABC        599 14     G3AA          599 14

me W1AW cq=5 itu=8 section=CT state=CT
contest CQ160SSB proposed=CT
# the own country 2, the own continent 5, elsewhere 10; Hawaii is a country of its own
qso 1850 | LSB | K2AA  | Exchange1Text=NY | 2  | 100 |
qso 1850 | LSB | VE3AA |                  | 5  | 100 |
qso 1850 | LSB | DL1AA |                  | 10 | 010 |
qso 1850 | LSB | KH6AA | Exchange1Text=31 | 10 | 010 |
qso 1850 | LSB | N2BB  | Exchange1Text=NY | 2  | 000 |
total points=29 m1=2 m2=2
cabrillo score=116 qsos=5
cabhead CONTEST: CQ-160-SSB
cabline W1AW          59  CT     DL1AA         59  14

contest LOTWCW proposed=CT
# Canada 5, the USA 2, Europe 10; states, provinces and countries once in the contest
qso 14025 | CW | VE3AA | Exchange1Text=ON  | 5  | 100 |
qso 14025 | CW | K2AA  | Exchange1Text=NY  | 2  | 100 |
qso 7025  | CW | K2AB  | Exchange1Text=NY  | 2  | 000 |
# the space bar puts in the country prefix of a station outside the USA and Canada
qso 14025 | CW | DL1AA |                   | 10 | 010 |
qso 7025  | CW | DL2AA | Exchange1Text=DL  | 10 | 000 |
qso 14025 | CW | XE1AA | Exchange1Text=XE  | 5  | 010 |
qso 14025 | CW | K3AA  | Exchange1Text=ZZ  |    |     | Invalid State!
qso 14025 | CW | K3AB  |                   |    |     | Missing State
qso 14025 | CW | VE2AA | Exchange1Text=ZZ  |    |     | Invalid Province!
qso 14025 | CW | VE2AB |                   |    |     | Missing Province
# PEI and PE are one province
qso 14025 | CW | VE1AA | Exchange1Text=PEI | 5  | 100 |
qso 14025 | CW | VY2AA | Exchange1Text=PE  | 5  | 000 |
total points=44 m1=3 m2=2
# 44 x (3 + 2)
cabrillo score=220 qsos=8
cabhead START-OF-LOG: 2.0
cabhead CONTEST: LOTW-CW
cabline W1AW          599 CT     VE1AA         599 PE
cabline W1AW          599 CT     DL1AA         599 DL
)");
    EXPECT_TRUE(road.Stop());
}

// Both contests keep their multipliers in m1 alone, whatever their kind, so states, countries and
// ITU regions are added up in one number. What a station may send hangs on its call: a number is
// refused from K3AB, a state from G3AA, and a region from K3AA because that call is not signed
// /MM. Each contest is played from inside and from outside, as the side decides the exchange
// proposed and, in ARRL160, who may be worked.
TEST_F(StateProvinceRoadTest, ArrlTenAndOneSixtyFromBothSides) {
    TestSupport::RoadTableRunner road(home.path());
    // The seven ARRL10M multipliers are NY in CW, NY in phone, ON, HI, JAL, DL and R2. NY sent on
    // LSB after USB is not new, but the same state in CW and phone counts twice. In ARRL160 the
    // five are ENY, ONE, PAC, DL and QC; K1AA/MM brings 5 points without a sixth, so the score is
    // 20 x 5 = 100. From DL1ABC the same contest gives 2 + 2 + 2 = 6 points and the sections EMA
    // and QC, hence 12.
    road.Run(R"(
me W1AW cq=5 itu=8 section=CT state=CT
contest ARRL10M proposed=CT
# CW 4, phone 2; a state counts once in CW and once in phone, the sidebands being one mode
qso 28025 | CW  | K2AA    | Exchange1Text=NY  | 4 | 100 |
qso 28400 | USB | K2AB    | Exchange1Text=NY  | 2 | 100 |
qso 28400 | LSB | K2AC    | Exchange1Text=NY  | 2 | 000 |
qso 28025 | CW  | K2AD    | Exchange1Text=NY  | 4 | 000 |
# the space bar: a Canadian call area's province, HI for Hawaii
qso 28025 | CW  | VE3AA   |                   | 4 | 100 |
qso 28025 | CW  | KH6AA   |                   | 4 | 100 |
qso 28025 | CW  | XE1AA   | Exchange1Text=JAL | 4 | 100 |
# a serial-number station counts its country
qso 28025 | CW  | DL1AA   | Exchange1Text=5   | 4 | 100 |
qso 28025 | CW  | DL2AA   | Exchange1Text=17  | 4 | 000 |
# a maritime mobile sends its ITU region, a multiplier of its own
qso 28025 | CW  | K1AA/MM | Exchange1Text=R2  | 4 | 100 |
qso 28025 | CW  | K3AA    | Exchange1Text=R2  |   |     | Missing/Invalid Exch
qso 28025 | CW  | K3AB    | Exchange1Text=7   |   |     | Missing/Invalid State/Prov
qso 28025 | CW  | G3AA    | Exchange1Text=MA  |   |     | Missing/Invalid Serial #
qso 28025 | CW  | G3AB    | Exchange1Text=ZZ  |   |     | Missing/Invalid Exch
# 10 m only: a contact on 15 m is logged, scoring nothing
qso 21025 | CW  | K4AA    | Exchange1Text=GA  | 0 | 000 |
qso 28025 | CW  | K2AA    | Exchange1Text=NY  | 0 | D   |
total points=36 m1=7
# 36 x 7
cabrillo score=252 qsos=12
cabhead CONTEST: ARRL-10
cabline W1AW          599 CT     DL1AA         599 5
cabline W1AW          599 CT     K1AA/MM       599 R2

me DL1ABC cq=14 itu=28 section=DX state=-
contest ARRL10M proposed=001
# outside the USA, Canada and Mexico the serial number goes out
qso 28025 | CW  | K1AA  | Exchange1Text=MA | 4 | 100 |
qso 28025 | CW  | DL2AA | Exchange1Text=3  | 4 | 100 |
qso 28400 | USB | K1AB  | Exchange1Text=MA | 2 | 100 |
total points=10 m1=3
cabrillo score=30 qsos=3
cabline DL1ABC        599 1      K1AA          599 MA

me W1AW cq=5 itu=8 section=CT state=CT
contest ARRL160 proposed=CT
# the ARRL area 2, Hawaii included; the rest of the world 5 and its country a multiplier
qso 1830 | CW | K2AA    | Exchange1Text=ENY | 2 | 100 |
qso 1830 | CW | VE3AA   | Exchange1Text=ONE | 2 | 100 |
qso 1830 | CW | KH6AA   | Exchange1Text=PAC | 2 | 100 |
qso 1830 | CW | DL1AA   |                   | 5 | 100 |
qso 1830 | CW | G3AA    | Exchange1Text=599 |   |     | Please clear exchange field
# a maritime mobile 5, no multiplier; only a region is its exchange
qso 1830 | CW | K1AA/MM | Exchange1Text=R2  | 5 | 000 |
qso 1830 | CW | K4AA/MM | Exchange1Text=NFL |   |     | Only R1, R2 or R3 are allowed
qso 1830 | CW | K2AB    | Exchange1Text=ZZZ |   |     | Missing/Invalid Section!!
qso 1830 | CW | W2AC    | Exchange1Text=ENY | 2 | 000 |
qso 3525 | CW | K3AA    | Exchange1Text=EPA | 0 | 000 |
# the space bar puts in the section of a Canadian call area
qso 1830 | CW | VE2AA   |                   | 2 | 100 |
total points=20 m1=5
cabrillo score=100 qsos=8
cabhead CONTEST: ARRL-160
cabline W1AW          599 CT     VE2AA         599 QC
cabline W1AW          599 CT     K1AA/MM       599 R2
cabline W1AW          599 CT     DL1AA         599 DL

me DL1ABC cq=14 itu=28 section=DX state=-
# a station outside the ARRL area is proposed its country, which its Cabrillo lines name
contest ARRL160 proposed=DL
# outside the ARRL area only the area counts: 2 points, its sections once
qso 1830 | CW | K1AA  | Exchange1Text=EMA | 2 | 100 |
qso 1830 | CW | W1AB  | Exchange1Text=EMA | 2 | 000 |
qso 1830 | CW | VE2AA |                   | 2 | 100 |
qso 1830 | CW | DL2AA |                   |   |     | Only K, VE stations can be logged!
qso 1830 | CW | K2AA  | Exchange1Text=XYZ |   |     | Missing/Invalid Section!!
total points=6 m1=2
cabrillo score=12 qsos=3
cabline DL1ABC        599 DL     K1AA          599 EMA
)");
    EXPECT_TRUE(road.Stop());
}

// The tables part ways in how they count. ARRLRTTY keeps countries apart in m2, TARARTTY puts
// everything in m1, and RAC counts only provinces, but again on each band and mode. The RAC table
// is split over two runs because the list of official stations has to be changed between them, and
// the second run expects the changed list to take effect.
TEST_F(StateProvinceRoadTest, RttyRoundupTaraAndRac) {
    TestSupport::RoadTableRunner road(home.path());
    // K2AA on 7080 after 14080 scores a point again, since only a repeat on the same band is a
    // duplicate, but NY is no longer new there. The RAC points are six Canadian contacts at 10 and
    // one American at 2, making 62. Its four multipliers are ON on 14 and 7 MHz in CW, and QC on
    // 14 MHz once in phone and once in CW, so 62 x 4 = 248.
    road.Run(R"(
me W1AW cq=5 itu=8 section=CT state=CT
contest ARRLRTTY proposed=CT
# 1 point each; states, provinces and countries once in the contest
qso 14080 | RTTY | K2AA  | Exchange1Text=NY  | 1 | 100 |
qso 7080  | RTTY | K2AB  | Exchange1Text=NY  | 1 | 000 |
qso 14080 | RTTY | VE3AA |                   | 1 | 100 |
qso 14080 | RTTY | DL1AA | Exchange1Text=123 | 1 | 010 |
qso 21080 | RTTY | DL2AA | Exchange1Text=45  | 1 | 000 |
qso 14080 | RTTY | K2AA  | Exchange1Text=NY  | 0 | D   |
qso 7080  | RTTY | K2AA  | Exchange1Text=NY  | 1 | 000 |
qso 14080 | RTTY | K3AA  | Exchange1Text=12  |   |     | Missing/Invalid Exch
qso 14080 | RTTY | G3AA  | Exchange1Text=MA  |   |     | Missing/Invalid Exch
qso 14080 | RTTY | K4AA  | Exchange1Text=ZZ  |   |     | Missing/Invalid Exch
# Hawaii sends a serial number and counts as a country
qso 14080 | RTTY | KH6AA | Exchange1Text=7   | 1 | 010 |
total points=7 m1=2 m2=2
# 7 x (2 + 2)
cabrillo score=28 qsos=8
cabhead CONTEST: ARRL-RTTY
cabline W1AW          599 CT     DL1AA         599 0123

me DL1ABC cq=14 itu=28 section=DX state=-
contest ARRLRTTY proposed=001
qso 14080 | RTTY | K1AA  | Exchange1Text=MA | 1 | 100 |
qso 14080 | RTTY | DL2AA | Exchange1Text=2  | 1 | 010 |
total points=2 m1=1 m2=1
cabrillo score=4 qsos=2
cabline DL1ABC        599 1      K1AA          599 MA

me W1AW cq=5 itu=8 section=CT state=CT
contest TARARTTY sent=CT
# a state first, then a province; countries for the rest of the world; all once
qso 14080 | RTTY | K2AA  | Exchange1Text=NY  | 1 | 100 |
qso 7080  | RTTY | K2AB  | Exchange1Text=NY  | 1 | 000 |
qso 14080 | RTTY | VE3AA | Exchange1Text=ON  | 1 | 100 |
qso 14080 | RTTY | VE1AA | Exchange1Text=NS  | 1 | 100 |
qso 14080 | RTTY | DL1AA | Exchange1Text=123 | 1 | 100 |
qso 14080 | RTTY | K3AA  | Exchange1Text=12  |   |     | Missing/Invalid Exch
qso 14080 | RTTY | K3AB  | Exchange1Text=ZZ  |   |     | Missing/Invalid Exch
qso 14080 | RTTY | G3AA  | Exchange1Text=MA  |   |     | Missing/Invalid Exch
qso 14080 | RTTY | KH6AA | Exchange1Text=5   | 1 | 100 |
total points=6 m1=5
cabrillo score=30 qsos=6
cabhead START-OF-LOG: 2.0
cabhead CONTEST: TARARTTY
cabline W1AW          599 CT     DL1AA         599 123

me VE3ABC cq=4 itu=4 section=ONE state=ON
contest RAC proposed=ON
# Canada 10, elsewhere 2; a province per band and mode, the sidebands being one mode
qso 14025 | CW  | VE3AA | Exchange1Text=ON | 10 | 100 |
qso 14025 | CW  | VA3AB | Exchange1Text=ON | 10 | 000 |
qso 7025  | CW  | VE3AC | Exchange1Text=ON | 10 | 100 |
# the space bar puts in the province of the call's district
qso 14200 | USB | VE2AA |                  | 10 | 100 |
qso 14200 | LSB | VE2AB | Exchange1Text=QC | 10 | 000 |
qso 14025 | CW  | VE2AC | Exchange1Text=QC | 10 | 100 |
qso 14025 | CW  | K1AA  | Exchange1Text=5  | 2  | 000 |
qso 14025 | CW  | VE4AA | Exchange1Text=XX |    |     | Missing/Invalid Section
qso 14025 | CW  | DL1AA |                  |    |     | Missing/Invalid Exch
total points=62 m1=4
cabrillo score=248 qsos=7
cabhead CONTEST: RAC
cabline VE3ABC        599 ON     K1AA          599 5
)");
    // The operator enters the society's official stations in the list the program ships.
    QFile list(home.path() + QStringLiteral("/RAC Official Stations.txt"));
    // This must come before the open, because appending creates a file that is missing. Without
    // the check the test could pass on a list the program never put there.
    ASSERT_TRUE(list.exists());
    ASSERT_TRUE(list.open(QIODevice::Append));
    // Appending keeps the entries already in the list. The line ends are written out as the file
    // is not opened in text mode, so the bytes land exactly as given.
    list.write("VE3RAC\r\nVA2RAC\r\n");
    // Closing writes out what the file object still buffers; the next run needs both calls on
    // disk.
    list.close();
    // VE3RAC earns 20 only if the lines just appended are read, while VE3AA and VE3AB stay at 10
    // to show that the bonus goes by the call and not by the province. The points are 10 + 20 + 2
    // + 10 = 42, and ON, worked three times on one band and mode, is the single multiplier.
    road.Run(R"(
me DL1ABC cq=14 itu=28 section=DX state=-
contest RAC proposed=001
# an official station 20, another Canadian station 10, elsewhere 2
qso 14025 | CW | VE3AA  | Exchange1Text=ON | 10 | 100 |
qso 14025 | CW | VE3RAC | Exchange1Text=ON | 20 | 000 |
qso 14025 | CW | DL2AA  | Exchange1Text=3  | 2  | 000 |
qso 14025 | CW | VE3AB  |                  | 10 | 000 |
total points=42 m1=1
cabrillo score=42 qsos=4
cabline DL1ABC        599 1      VE3AA         599 ON
)");
    EXPECT_TRUE(road.Stop());
}

}  // namespace
