// The Russian oblast contests on the real road: the started program on an empty data folder,
// its shipped oblast and district lists, an operator's keys, the log read back with sqlite3 and
// the Cabrillo file. The expected figures are the contests' rules worked by hand.

#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>

#include "tests/support/road_table_runner.h"

namespace {

// Drives the logger through tables of typed contacts, one table to a test, checking points,
// multiplier flags, refusal words, totals and Cabrillo lines. A me line stands ahead of the
// contest line because the proposed exchange and the points follow from the own station: RUSSIANDX
// proposes 001 to DL1ABC and OBL to UA3AA. Totals cover the contacts since the last contest line.
// Row order matters, since a flag is 1 just for the contact that first brings the multiplier.
class RussianRoadTablesTest : public TestSupport::RoadTableTest {};

// From Germany m1 reaches 5 although UA9AA and UA3AA are both Russian: Asiatic and European Russia
// count apart, beside Germany, Italy and the United States. The oblasts CB and MA make m2 2. From
// Russia the points are 2 + 3 + 5 = 10 and the multipliers 3 + 2, so the score is 10 x 5 = 50.
TEST_F(RussianRoadTablesTest, RussianDxFromGermanyAndRussia) {
    TestSupport::RoadTableRunner road(home.path());
    // A row with empty points and flags expects a refusal with the words in its last column, and
    // adds nothing to the totals. Of the seven German rows two are refused, so qsos is 5.
    road.Run(R"(
me DL1ABC cq=14 itu=28
offered RUSSIANDX
offered RUSDXRTTY
offered RUSDXPSK
offered KPC
offered CQM
offered RDAC
offered DRUZHBA
offered VESKCUP
offered EPCRUDX
contest RUSSIANDX proposed=001
# from Germany: a Russian station 10, the own country 2, the own continent 3, elsewhere 5
qso 14025 | CW | UA9AA | Exchange1Text=CB | 10 | 110 |
qso 14025 | CW | DL2XX | Exchange1Text=1  | 2  | 100 |
qso 14025 | CW | I1AA  | Exchange1Text=2  | 3  | 100 |
qso 14025 | CW | K1XX  | Exchange1Text=3  | 5  | 100 |
# the space bar puts in the oblast the shipped list gives the call (3A: MA)
qso 14025 | CW | UA3AA |                  | 10 | 110 |
qso 14025 | CW | UA3AB | Exchange1Text=55 |    |     | Missing/Invalid Oblast
qso 14025 | CW | DL4AA | Exchange1Text=X  |    |     | Missing/Invalid NR
total points=30 m1=5 m2=2 m3=0
# 30 x (5 + 2)
cabrillo score=210 qsos=5
cabhead CONTEST: RDXC
cabline DL1ABC        599 005    UA3AA         599 MA

me UA3AA cq=16 itu=29
contest RUSSIANDX proposed=OBL sent=MA
# from Russia: a Russian station of the own continent 2, the own continent 3, another 5
qso 14025 | CW | UA3DA | Exchange1Text=MO | 2 | 110 |
qso 14025 | CW | DL1AA | Exchange1Text=1  | 3 | 100 |
qso 14025 | CW | UA9AA | Exchange1Text=CB | 5 | 110 |
total points=10 m1=3 m2=2 m3=0
cabrillo score=50 qsos=3
cabline UA3AA         599 MA     UA9AA         599 CB
)");
    // Stop is checked as well as the table, so a false from it fails the test even when all rows
    // matched.
    EXPECT_TRUE(road.Stop());
}

// The zone contest gives (5 + 10) x 2 = 30. In the PSK contest the repeat of I1AA in the other
// mode earns its 3 points but no new multiplier: 2 + 3 + 3 = 8, times 2 is 16. In KPC the oblast
// of UA3DA sets m2 to 1, yet the score stays at the 39 points.
TEST_F(RussianRoadTablesTest, RussianDxRttyPskAndKulikovoPolye) {
    TestSupport::RoadTableRunner road(home.path());
    // The PSK rows are typed as RTTY, and logmode tells PSK63 from PSK31. It holds until changed,
    // so it is switched off before the CW contest. The wait moves the time past the ten minutes,
    // without which the second PSK31 row would be refused like the first.
    road.Run(R"(
me DL1ABC cq=14 itu=28
contest RUSDXRTTY proposed=14
# the own continent 5, another 10; the space bar puts in the zone of the call
qso 14085 | RTTY | I1AA  | Exchange1Text=15 | 5  | 100 |
qso 14085 | RTTY | K1AA  |                  | 10 | 100 |
qso 14085 | RTTY | JA1AA | Exchange1Text=41 |    |     | Missing/Invalid Zone
total points=15 m1=2 m2=0 m3=0
cabrillo score=30 qsos=2
cabline DL1ABC        599 14     K1AA          599 05

contest RUSDXPSK
logmode PSK63
# own country 1 doubled on 80 m; own continent 3 on 20 m
qso 3580  | RTTY | DL2AA | Exchange1Text=1 | 2 | 100 |
qso 14080 | RTTY | I1AA  | Exchange1Text=2 | 3 | 100 |
# the same station on the same band in the other mode only ten minutes after the last contact
logmode PSK31
qso 14080 | RTTY | I1AA  | Exchange1Text=3 |   |     | You cannot work this station yet (10 minutes rule).
wait 10m
qso 14080 | RTTY | I1AA  | Exchange1Text=3 | 3 | 000 |
logmode off
total points=8 m1=2 m2=0 m3=0
cabrillo score=16 qsos=3

me UA3AA cq=16 itu=29
contest KPC proposed=001
qso 7025  | CW | DL1AA | Exchange1Text=1  |    |     | QSO on 20 meters CW only for this contest!
# KP 30; Lithuania and the distinguished oblasts (3D: MO) 3; a Russian station 1; others 2
qso 14025 | CW | RK3KP | Exchange1Text=KP | 30 | 000 |
qso 14025 | CW | LY1AA | Exchange1Text=2  | 3  | 000 |
qso 14025 | CW | UA3DA | Exchange1Text=3  | 3  | 010 |
qso 14025 | CW | UA1AA | Exchange1Text=4  | 1  | 000 |
qso 14025 | CW | DL1AA | Exchange1Text=5  | 2  | 000 |
total points=39 m1=0 m2=1 m3=0
# the points alone
cabrillo score=39 qsos=5
)");
    EXPECT_TRUE(road.Stop());
}

// CQM takes countries alone: 10 x 3 = 30 from Russia, 8 x 3 = 24 from Germany. In RDAC the
// district MO12 comes again on 40 m and gets 000, leaving 30 x 2 = 60. From Russia Germany counts
// on both bands, which with the United States and the two parts of Russia makes m1 5; the own
// district MO12 still counts when received.
TEST_F(RussianRoadTablesTest, CqmAndRdaFromBothSides) {
    TestSupport::RoadTableRunner road(home.path());
    road.Run(R"(
me UA3AA cq=16 itu=29
contest CQM proposed=001
# Russian stations: the same federal district 1 (MA, MO), another 2; RA and RA9 one country
qso 14025 | CW | UA3DA | RcvNrText=1 | 1 | 100 |
qso 14025 | CW | UA1AA | RcvNrText=2 | 2 | 000 |
qso 14025 | CW | UA9AA | RcvNrText=3 | 2 | 000 |
qso 14025 | CW | DL1AA | RcvNrText=4 | 2 | 100 |
qso 14025 | CW | K1AA  | RcvNrText=5 | 3 | 100 |
qso 14025 | CW | DL3AA | RcvNrText=0 |   |     | Missing number
total points=10 m1=3 m2=0 m3=0
cabrillo score=30 qsos=5

me DL1ABC cq=14 itu=28
contest CQM
qso 7025 | CW | UA3AA | RcvNrText=1 | 2 | 100 |
qso 7025 | CW | UA9AA | RcvNrText=2 | 2 | 000 |
qso 7025 | CW | DL2AA | RcvNrText=3 | 1 | 100 |
qso 7025 | CW | K1AA  | RcvNrText=4 | 3 | 100 |
total points=8 m1=3 m2=0 m3=0
cabrillo score=24 qsos=4

contest RDAC proposed=001
# from abroad: a Russian station 10, its district once in the contest, no countries
qso 14025 | CW | UA3AA | Exchange1Text=MO12 | 10 | 010 |
qso 14025 | CW | UA3AB | Exchange1Text=XX99 |    |     | Missing/Invalid Section!
qso 7025  | CW | UA9AA | Exchange1Text=NS01 | 10 | 010 |
qso 7025  | CW | UA3AC | Exchange1Text=MO12 | 10 | 000 |
total points=30 m1=0 m2=2 m3=0
cabrillo score=60 qsos=3

me UA3AA cq=16 itu=29
contest RDAC proposed=District sent=MO12
# from Russia: the own continent 3, another 5, Asiatic Russia 2, a portable Russian 10;
# countries per band, districts once
qso 14025 | CW | DL1AA   | Exchange1Text=5    | 3  | 100 |
qso 14025 | CW | K1AA    | Exchange1Text=6    | 5  | 100 |
qso 14025 | CW | UA9AA   | Exchange1Text=NS01 | 2  | 110 |
qso 14025 | CW | UA3AB/P | Exchange1Text=MO12 | 10 | 110 |
qso 7025  | CW | DL1AA   | Exchange1Text=7    | 3  | 100 |
total points=23 m1=5 m2=2 m3=0
# 23 x (5 + 2)
cabrillo score=161 qsos=5
)");
    EXPECT_TRUE(road.Stop());
}

// The clock starts three minutes before the full hour so that the first contacts and the repeat at
// 09:00:00 fall in different hours but close together. The dupe is logged with 0 points, so the
// total is 1 + 1 + 1 + 0 + 1 = 4. The box line stands ahead of the contact that raises the
// question; No keeps that contact out, and it is typed again after the wait.
TEST_F(RussianRoadTablesTest, DruzhbaAcrossAnHour) {
    TestSupport::RoadTableRunner road(home.path());
    road.Run(R"(
clock 2026-03-21 08:57:00
me DL1ABC cq=14 itu=28
contest DRUZHBA proposed=001
# one point each; the oblast from the call (3A: MA); Germany once in the contest
qso 14200 | USB | UA3AA | Exchange1Text=5 | 1 | 010 |
qso 14200 | USB | DL2AA | Exchange1Text=7 | 1 | 100 |
qso 7150  | LSB | DL2AB | Exchange1Text=8 | 1 | 000 |
# within the hour a dupe
qso 14200 | USB | UA3AA | Exchange1Text=6 | 0 | D   |
qso 3650  | LSB | DL3AA | Exchange1Text=1 |   |     | No contest on this band!
# the next hour: no dupe, but not before three minutes have passed; the space bar has shown
# the rule already, so Enter asks whether to log the contact anyway
wait 09:00:00
box Do you want to log this invalid QSO anyway? | No
qso 14200 | USB | UA3AA | Exchange1Text=9 |   |     | You can not work this station yet (3 minutes rule).
wait 3m
qso 14200 | USB | UA3AA | Exchange1Text=9 | 1 | 000 |
total points=4 m1=1 m2=1 m3=0
# 4 x (1 + 1)
cabrillo score=8
)");
    EXPECT_TRUE(road.Stop());
}

// UA1AA gets 50 + 32 = 82, and 82 + 32 + 5 = 119. About 1360 km and about 1600 km both give 32
// while 570 km gives 28, so points do not grow evenly with distance. The refused squares fail in
// different ways: JO6 has three characters, and the letters of ZZ99 lie beyond RR. The home
// entrant multiplies, the other entrant adds 300 for the multiplier.
TEST_F(RussianRoadTablesTest, VeskCupFromBothSides) {
    TestSupport::RoadTableRunner road(home.path());
    road.Run(R"(
me DL1ABC cq=14 itu=28 grid=JO62
contest VESKCUP proposed=JO62
# other entrant: a home-oblast station 50 and the distance from KO59 (about 1360 km: 32)
qso 14025 | CW | UA1AA | Exchange1Text=SP01 | 82 | 010 |
# any other station by its square (KO85, about 1600 km: 32); the own square 5
qso 14025 | CW | UA3AA | Exchange1Text=KO85 | 32 | 000 |
qso 14025 | CW | DL2AA | Exchange1Text=JO62 | 5  | 000 |
qso 14025 | CW | DL3AA | Exchange1Text=JO6  |    |     | 4 character grid required!
qso 14025 | CW | DL3AA | Exchange1Text=ZZ99 |    |     | Grid range is: AA00 - RR99
qso 14025 | CW | UA1CA | Exchange1Text=LO99 |    |     | Missing/Invalid Section!
qso 1830  | CW | DL3AA | Exchange1Text=JO62 |    |     | No contest on this band!
total points=119 m1=0 m2=1 m3=0
# 119 + 300 x 1
cabrillo score=419 qsos=3
cabline DL1ABC        599 JO62   UA1AA         599 SP01

me UA1AA cq=16 itu=29 grid=KO59
contest VESKCUP proposed=District sent=SP01
# home entrant: a home-oblast station 5; KO85 from KO59 about 570 km: 28; JO62: 32
qso 14025 | CW | UA1CA | Exchange1Text=LO16 | 5  | 110 |
qso 14025 | CW | UA3AA | Exchange1Text=KO85 | 28 | 010 |
qso 14025 | CW | DL1AA | Exchange1Text=JO62 | 32 | 100 |
total points=65 m1=2 m2=2 m3=0
# 65 x (2 + 2)
cabrillo score=260 qsos=3
)");
    EXPECT_TRUE(road.Stop());
}

// In 005KO85 the last four characters are the square and the digits before them the number; 013FN4
// is too short for that split and is refused. The first DL1AA row is refused for its mode, so the
// same exchange counts as new once logmode is PSK63. The points are 2 + 4 + 3 = 9.
TEST_F(RussianRoadTablesTest, EpcRuDxTypedAsOneWord) {
    TestSupport::RoadTableRunner road(home.path());
    road.Run(R"(
me UA3AA cq=16 itu=29 grid=KO85
contest EPCRUDX proposed=001_KO85
qso 14080 | RTTY | DL1AA | Exchange1Text=1234JO62 |   |     | Wrong Mode! BPSK63 only. - enter PSK63 in the call box
logmode PSK63
# the number and the square in one word; two Russian stations 1, doubled on 160 m
qso 1838  | RTTY | UA3AB | Exchange1Text=005KO85  | 2 | 111 |
# an EPC number 4; another continent 3
qso 14080 | RTTY | DL1AA | Exchange1Text=1234JO62 | 4 | 110 |
qso 14080 | RTTY | K1AA  | Exchange1Text=012FN42  | 3 | 110 |
qso 14080 | RTTY | K1AB  | Exchange1Text=013FN4   |   |     | Grid length should be 4 digits
logmode off
total points=9 m1=3 m2=3 m3=1
# 9 x (3 + 3 + 1)
cabrillo score=63 qsos=3
cabline DL1AA          1234 JO62
)");
    EXPECT_TRUE(road.Stop());
}

}  // namespace
