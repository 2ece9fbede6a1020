// Field Day, the ARRL and CQ VHF contests, the grid contest and the 160 m distance contest on
// the real road: the started program on an empty data folder, the operator's keys, the log
// read back with sqlite3 and the Cabrillo file. The expected figures are the contests' rules
// worked by hand beside each row; the 160 m distances are geod's on the sphere of the program
// (+a=6371236 +es=0) between the squares' centres.

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "tests/support/road_table_runner.h"

namespace {

// The fixture adds nothing to its base; it gives these tests their own group name. Both tests are
// one long script each, and a contest row opens a new log, so a station worked in one contest is
// no dupe in the next.
class FieldDayGridRoadTest : public TestSupport::RoadTableTest {};

// The first script follows the contests where something other than the band decides the result:
// the rover's own grid, the mode and power of Field Day, and the distance on 160 m. The rover
// works W1AW with FN42 four times for a point, on two bands from two grids, but FN42 is a
// multiplier only once per band. The fifth contact repeats both band and own grid and is the dupe.
// The qsos figure of a cabrillo row counts dupes too, which is why it says 5 beside 4 points.
TEST_F(FieldDayGridRoadTest, TheRoverFieldDayAndTheDistanceContest) {
    TestSupport::RoadTableRunner road(home.path());
    // Order matters in this script. The answer and box rows stand before the ROVERQTH command they
    // belong to, and logmode stays in force until logmode off, so rows typed as CW are logged as
    // RTTY or PSK31 in between. Field Day's 13 points are six contacts of 2 and one phone contact
    // of 1; with two dupes that makes 9 lines, and the refused rows count nowhere. On 160 m the
    // power factor is applied and rounded for each contact: at low power the rows add up to 35,
    // whereas 23 unweighted points x 1.5 would be 34.5.
    road.Run(R"(
clock 2026-06-13 19:00:00
me K1ABC cq=5 itu=8 section=CT state=CT grid=FN31
# a new database offers every contest of the family
offered FD ARRLVHFJAN ARRLVHFJUN ARRLVHFSEP CQWWVHF ARRLUHFAUG TARAGRID BREVANT

# a rover: each grid it moves to works the stations again; the grids count once per band
contest ARRLVHFJUN proposed=FN31 StationCategory=ROVER
answer FN31
box four character grid square | Yes
command ROVERQTH
qso 50125  | USB | W1AW | GridSquareText=FN42 | 1 | 100 |
row RoverLocation=FN31 GridSquare=FN42
qso 144200 | USB | W1AW | GridSquareText=FN42 | 1 | 100 |
answer FN32
box four character grid square | Yes
command ROVERQTH
qso 144200 | USB | W1AW | GridSquareText=FN42 | 1 | 000 |
row RoverLocation=FN32
qso 50125  | USB | W1AW | GridSquareText=FN42 | 1 | 000 |
qso 50125  | USB | W1AW | GridSquareText=FN42 | 0 | D   |
# 4 points x 2 grids (FN42 on 6 m and on 2 m)
total points=4 m1=2
cabrillo score=8 qsos=5
cabhead CONTEST: ARRL-VHF-JUN
cabline K1ABC             FN31   W1AW              FN42
cabline K1ABC             FN32   W1AW              FN42

# Field Day from a 2A station of low power
clock 2026-06-27 18:30:00
me K1ABC cq=5 itu=8 section=CT state=CT grid=FN31
contest FD proposed=Class_CT sent=2A_CT PowerCategory=LOW ModeCategory=MIXED
# 2 points on CW and digital, 1 on phone; on a band phone, CW and the digital modes count apart
qso 14025 | CW  | K1AA | Exchange1Text=3A SectionText=EMA | 2 | 000 |
row Exchange1=3A Sect=EMA
qso 14250 | USB | K1AA | Exchange1Text=3A SectionText=EMA | 1 | 000 |
logmode RTTY
qso 14080 | CW  | K1AA | Exchange1Text=3A SectionText=EMA | 2 | 000 |
logmode PSK31
qso 14075 | CW  | K1AA | Exchange1Text=3A SectionText=EMA | 0 | D   |
logmode off
qso 14025 | CW  | K1AA | Exchange1Text=3A SectionText=EMA | 0 | D   |
qso 7025  | CW  | K1AA | Exchange1Text=3A SectionText=EMA | 2 | 000 |
# a home station (1D) worked by a 2A station scores by mode
qso 7025  | CW  | K2AA | Exchange1Text=1D SectionText=ENY | 2 | 000 |
# the space bar: Alaska's section, abroad DX
qso 7025  | CW  | KL7AA | Exchange1Text=1B                | 2 | 000 |
row Sect=AK
qso 7025  | CW  | DL1AA | Exchange1Text=1A                | 2 | 000 |
row Sect=DX
qso 7025  | CW  | K3AA | Exchange1Text=0A SectionText=CT  |   |     | Missing/Invalid Class
qso 7025  | CW  | K3AA | Exchange1Text=A SectionText=CT   |   |     | Missing/Invalid Class
qso 7025  | CW  | K3AA | Exchange1Text=2A SectionText=ZZ  |   |     | Missing/Invalid Section
# 13 points, twice for low power, wherever the program shows the score
total points=13 m1=0
score 26
cabrillo score=26 qsos=9
cabhead CONTEST: ARRL-FIELD-DAY
cabline K1ABC         2A     CT  K1AA          3A   EMA
cabline K1ABC         2A     CT  DL1AA         1A   DX

# two home stations score nothing; a power category Field Day does not know scores 0
contest FD sent=2D_CT PowerCategory=MEDIUM ModeCategory=MIXED
qso 14025 | CW  | K2AA | Exchange1Text=1D SectionText=ENY | 0 | 000 |
qso 14025 | CW  | K1AA | Exchange1Text=3A SectionText=EMA | 2 | 000 |
qso 14250 | USB | K1AA | Exchange1Text=3A SectionText=EMA | 1 | 000 |
total points=3 m1=0
cabrillo score=0 qsos=3
cabline K1ABC         2D     CT  K2AA          1D   ENY

# 160 m: a point for each started 500 km from FN31; geod gives FN42 199 km, FM18 477 km,
# EN82 833 km, EN61 1165 km, EM12 2344 km, IO91 5393 km
clock 2026-12-05 15:30:00
contest BREVANT proposed=FN31 PowerCategory=HIGH
qso 1825 | CW | K1AA | GridSquareText=FN42 | 1  | 000 |
qso 1825 | CW | K2AA | GridSquareText=EN82 | 2  | 000 |
qso 1825 | CW | K3AA | GridSquareText=EN61 | 3  | 000 |
qso 1825 | CW | K4AA | GridSquareText=EM12 | 5  | 000 |
qso 1825 | CW | G3AA | GridSquareText=IO91 | 11 | 000 |
qso 1825 | CW | K1AA | GridSquareText=FN42 | 0  | D   |
qso 1825 | CW | K5AA | GridSquareText=SS12 |    |     | Grid range is: AA00 - RR99
total points=22 m1=0
cabrillo score=22 qsos=6
cabhead CONTEST: BREVANT
cabline K1ABC         599 FN31   K1AA          599 FN42

# low power: 1.5 times, a half to the even neighbour (1.5 -> 2, 4.5 -> 4, 7.5 -> 8, 16.5 -> 16)
contest BREVANT PowerCategory=LOW
qso 1825 | CW | K1AA | GridSquareText=FN42 | 2  | 000 |
qso 1825 | CW | K6AA | GridSquareText=FM18 | 2  | 000 |
qso 1825 | CW | K2AA | GridSquareText=EN82 | 3  | 000 |
qso 1825 | CW | K3AA | GridSquareText=EN61 | 4  | 000 |
qso 1825 | CW | K4AA | GridSquareText=EM12 | 8  | 000 |
qso 1825 | CW | G3AA | GridSquareText=IO91 | 16 | 000 |
total points=35 m1=0
cabrillo score=35 qsos=6

# QRP: three times
contest BREVANT PowerCategory=QRP
qso 1825 | CW | K1AA | GridSquareText=FN42 | 3  | 000 |
qso 1825 | CW | K3AA | GridSquareText=EN61 | 9  | 000 |
qso 1825 | CW | K4AA | GridSquareText=EM12 | 15 | 000 |
total points=27 m1=0
cabrillo score=27 qsos=3
)");
    // The result of Stop is a check of its own: every row of the script can pass and the test
    // still fail here.
    EXPECT_TRUE(road.Stop());
}

// The second script runs one contest after another from the same station, whose six-character grid
// FN31pr is proposed and sent as FN31. Each clock row puts the time inside the period of the
// contest that follows; for the grid contest that is a Friday evening at 20:00, an hour after its
// start. Each section ends with points, multipliers and score, so a changed band value shows both
// in its own row and in the product.
TEST_F(FieldDayGridRoadTest, TheVhfContestsAndTheGridContest) {
    TestSupport::RoadTableRunner road(home.path());
    // Multipliers are pairs of band and grid square. In June FN42 counts on 6 m and on 2 m, and
    // FN32, FN43, FN44 and FN20 once each, which makes the 6; FN42AB is the square FN42 again and
    // adds a point only. The contact on 222 MHz in the CQ contest is among the 5 lines of the
    // Cabrillo file, but the points are 1 + 2 + 2 and the grids 2. When a row is added, its
    // points, the m1 figure, the score and the qsos figure of that section must be worked out
    // again, and a dupe raises the last one alone.
    road.Run(R"(
clock 2026-01-17 19:30:00
me K1ABC cq=5 itu=8 section=CT state=CT grid=FN31pr
# January: 1, 2, 4 and 8 points from 50, 222, 902 and 2300 MHz
contest ARRLVHFJAN proposed=FN31
qso 50125   | USB | K1AA | GridSquareText=FN42 | 1 | 100 |
qso 222100  | USB | K3AA | GridSquareText=FN32 | 2 | 100 |
qso 903100  | USB | K5AA | GridSquareText=FN44 | 4 | 100 |
qso 2304100 | USB | K6AA | GridSquareText=FN20 | 8 | 100 |
qso 2304100 | USB | K6AA | GridSquareText=FN20 | 0 | D   |
# 15 points x 4 grids
total points=15 m1=4
cabrillo score=60 qsos=5
cabhead CONTEST: ARRL-VHF-JAN
cabline K1ABC             FN31   K6AA              FN20

# the grid contest: a log begun on the Friday is that weekend's; a point a contact, the grids
# per band
clock 2026-03-06 20:00:00
contest TARAGRID proposed=FN31
logmode RTTY
qso 14080 | CW | K1AA | NameText=BOB GridSquareText=FN42 | 1 | 100 |
qso 14080 | CW | K2AA | NameText=AL GridSquareText=FN42  | 1 | 000 |
qso 7080  | CW | K1AA | NameText=BOB GridSquareText=FN42 | 1 | 100 |
qso 14080 | CW | K1AA | NameText=BOB GridSquareText=FN42 | 0 | D   |
qso 14080 | CW | K3AA | NameText=JIM GridSquareText=FN4  |   |     | 4 char grid required.
logmode off
total points=3 m1=2
cabrillo score=6 qsos=4
cabhead CONTEST: TARA_GRID_DIP
cabline K1ABC         FN31           K1AA          BOB FN42

# June: 1, 2, 3 and 4 points; a six-character grid counts by its square
clock 2026-06-13 18:30:00
contest ARRLVHFJUN proposed=FN31
qso 50125   | USB | K1AA | GridSquareText=FN42   | 1 | 100 |
qso 50125   | USB | K2AA | GridSquareText=FN42AB | 1 | 000 |
qso 50125   | USB | K1AA | GridSquareText=FN42   | 0 | D   |
qso 144200  | USB | K1AA | GridSquareText=FN42   | 1 | 100 |
qso 222100  | USB | K3AA | GridSquareText=FN32   | 2 | 100 |
qso 432100  | USB | K4AA | GridSquareText=FN43   | 2 | 100 |
qso 903100  | USB | K5AA | GridSquareText=FN44   | 3 | 100 |
qso 2304100 | USB | K6AA | GridSquareText=FN20   | 4 | 100 |
qso 50125   | USB | K7AA | GridSquareText=FN4    |   |     | 4 or 6 digit grid required!
qso 50125   | USB | K7AA | GridSquareText=1N31   |   |     | 1st 2 chars of grid must be alpha
qso 50125   | USB | K7AA | GridSquareText=FNA1   |   |     | 2nd 2 chars of grid must be numeric
# 14 points x 6 grids
total points=14 m1=6
cabrillo score=84 qsos=8
cabhead CONTEST: ARRL-VHF-JUN
cabline K1ABC             FN31   K2AA              FN42

# CQ WW VHF: 1 point on 6 m, 2 on 2 m; 222 MHz is no band of the contest: logged, no points,
# and its grid counts for nothing
clock 2026-07-18 18:30:00
contest CQWWVHF proposed=FN31
qso 50100  | USB | K1AA | GridSquareText=FN42 | 1 | 100 |
qso 144200 | USB | K1AA | GridSquareText=FN42 | 2 | 100 |
qso 144200 | USB | K2AA | GridSquareText=FN42 | 2 | 000 |
qso 144200 | USB | K1AA | GridSquareText=FN42 | 0 | D   |
qso 222100 | USB | K3AA | GridSquareText=FN32 | 0 | 000 |
status 1.25m band not in this contest: 0 points
total points=5 m1=2
cabrillo score=10 qsos=5
cabhead CONTEST: CQ-VHF
cabline K1ABC             FN31   K2AA              FN42

# August: 3, 6 and 12 points from 222, 902 and 2300 MHz
clock 2026-08-01 18:30:00
contest ARRLUHFAUG proposed=FN31
qso 222100  | USB | K3AA | GridSquareText=FN32 | 3  | 100 |
qso 432100  | USB | K4AA | GridSquareText=FN43 | 3  | 100 |
qso 903100  | USB | K5AA | GridSquareText=FN44 | 6  | 100 |
qso 1296100 | USB | K6AA | GridSquareText=FN20 | 6  | 100 |
qso 2304100 | USB | K7AA | GridSquareText=FN42 | 12 | 100 |
qso 432100  | USB | K4AA | GridSquareText=FN43 | 0  | D   |
# 30 points x 5 grids
total points=30 m1=5
cabrillo score=150 qsos=6
cabhead CONTEST: ARRL-UHF-AUG
cabline K1ABC             FN31   K5AA              FN44

clock 2026-09-12 18:30:00
contest ARRLVHFSEP proposed=FN31
qso 50125  | USB | K1AA | GridSquareText=FN42 | 1 | 100 |
qso 903100 | USB | K5AA | GridSquareText=FN44 | 3 | 100 |
qso 50125  | USB | K1AA | GridSquareText=FN42 | 0 | D   |
total points=4 m1=2
cabrillo score=8 qsos=3
cabhead CONTEST: ARRL-VHF-SEP
cabline K1ABC             FN31   K1AA              FN42
)");
    // Stop comes after the last contest, since all the sections share this one started program.
    EXPECT_TRUE(road.Stop());
}

}  // namespace
