// The NRAU-Baltic, Makrothen RTTY, Baltic and SYLRA contests on the real road: the started
// program on an empty data folder, the operator's keys, the log read back with sqlite3, the
// Cabrillo file and the printed log. The expected figures are the contests' rules worked by
// hand beside each row; distances are those geod gives between the squares' centres on the
// program's sphere (JO59JW to JO59AA 110.38 km, JO59BB 104.32, JO59CC 98.33, JO69AA 123.98,
// JP40IT 150.26; JO59 to JO50 1000.79).

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "tests/support/road_table_runner.h"

namespace {

// Drives the started program through tables of contest contacts and compares what reaches the log,
// the Cabrillo file and the printout with figures worked out beforehand. Each test builds a runner
// on the fixture's home folder, feeds it one long script and then checks the stop. The script
// keeps state from line to line: the clock, the own station and the open contest hold until
// another line changes them, and duplicates, multipliers and serials depend on the rows above.
// Rows can therefore not be moved or dropped without working the totals out again.
class NordicBalticRoadTest : public TestSupport::RoadTableTest {};

// Distances are rounded before a band factor is applied: JO59JW to JP40IT is 150.26 km, which
// makes 151, and the factor 2 on 2320100 kHz makes 302, where doubling first would give 301. The
// own locator stays at 1 point. In the Makrothen rows 1000.79 km counts as 1001: doubled it is
// 2002 on 80 m, half as much again is 1501.5 and gives 1502 on 40 m, and on 20 m the odd 1001 goes
// up to 1002.
TEST_F(NordicBalticRoadTest, NrauAndMakrothenFromNorway) {
    TestSupport::RoadTableRunner road(home.path());
    // The contest blocks share the clock and station set at the top, but each totals its own
    // contacts: the VHF block ends at 151 + 302 + 1 + 124 = 578 without the 728 points before it.
    // Rows with a refusal message add nothing, while a duplicate is kept with 0 points and is
    // counted by qsos. So the 10 m block exports 7 contacts, one of them the repeat of SM5AA, and
    // the CW block 6 for five scoring ones. In the SSB block 3 contacts of 2 points times 3
    // districts make 18.
    road.Run(R"(
clock 2026-02-07 10:00:00
me LA1AB cq=14 itu=18 grid=JO59JW
offered BALTIC SYLRA MAKRORTTY NRAUCW NRAUSSB NRAU10M NRAUVHF
# 10 m: the log starts hourly sessions from 00:00 through the sent-report box, which the
# entry window empties once it has read the plan; the dupes and squares of the next hour
# below show the sessions at work
contest NRAU10M proposed=JO59JW
field SNTText
# the distance plus a half, to the even whole number; the big square once an hour
qso 28050 | CW | SM5AA | GridSquareText=JO59AA | 111 | 100 |
qso 28050 | CW | SM5AB | GridSquareText=JO59BB | 105 | 000 |
qso 28050 | CW | LA2AA | GridSquareText=JP40IT | 151 | 100 |
qso 28050 | CW | SM5AA | GridSquareText=JO59AA | 0   | D   |
qso 28000 | CW | SM5AC | GridSquareText=JO59AA |     |     | QSO on wrong band!
qso 28050 | CW | SM5AC | GridSquareText=JO59   |     |     | 6 char grid required.
# the last second of the hour still belongs to it: JO59 is no new square there
at 10:59:59
qso 28050 | CW | OH1AA | GridSquareText=JO59CC | 99  | 000 |
row TS=2026-02-07_10:59:59
# the next hour: the station and the square are new again
wait 11:00:00
qso 28050 | CW | SM5AA | GridSquareText=JO59AA | 111 | 100 |
qso 28050 | CW | LA2AA | GridSquareText=JP40IT | 151 | 100 |
total points=728 m1=4
# 728 + 4 x 500
cabrillo score=2728 qsos=7
cabhead CONTEST: NRAU-10M
cabline LA1AB         599 JO59JW  SM5AA         599 JO59AA
print lines=8
printline  28050.0 CW   LA1AB        599  JO59JW  SM5AA           599 JO59AA  JO59        111
printline  28050.0 CW   LA1AB        599  JO59JW  SM5AB           599 JO59BB             105

# VHF: the distance times the microwave band's factor; the own locator 1 point
contest NRAUVHF proposed=JO59JW
qso 144300  | CW | LA2AA | GridSquareText=JP40IT | 151 | 100 |
qso 2320100 | CW | LA2AA | GridSquareText=JP40IT | 302 | 100 |
qso 432100  | CW | LA3AA | GridSquareText=JO59JW | 1   | 100 |
qso 144300  | CW | SM5AA | GridSquareText=JO69AA | 124 | 100 |
qso 28000   | CW | SM5AC | GridSquareText=JO69AA |     |     | QSO on wrong band!
total points=578 m1=4
cabrillo score=2578 qsos=4
cabhead CONTEST: NRAU-VHF
cabline LA1AB         599 JO59JW  LA2AA         599 JP40IT
cabline LA1AB         599 JO59JW  SM5AA         599 JO69AA

# CW: only the member countries, each with its district; 2 points, districts per band
contest NRAUCW proposed=001_XX sent=001_OS
qso 3550 | CW | SM5AA | RcvNrText=1 SectionText=AB | 2 | 100 |
qso 3550 | CW | OH0AA | RcvNrText=2 SectionText=AH | 2 | 100 |
qso 3550 | CW | ES1AA | RcvNrText=3 SectionText=HA | 2 | 100 |
qso 3550 | CW | SM5AB | RcvNrText=4 SectionText=AB | 2 | 000 |
qso 3550 | CW | DL1AA | RcvNrText=5 SectionText=AB |   |     | Only NRAU-Baltic stations workable!!
qso 3550 | CW | LA2AA | RcvNrText=6 SectionText=ZZ |   |     | Missing/Invalid Section!!
qso 3550 | CW | LA2AA | SectionText=OS             |   |     | Missing/Invalid Serial Number
qso 7020 | CW | SM5AA | RcvNrText=9 SectionText=AB | 2 | 100 |
qso 7020 | CW | SM5AA | RcvNrText=9 SectionText=AB | 0 | D   |
total points=10 m1=4
# 10 x 4
cabrillo score=40 qsos=6
cabhead CONTEST: NRAU-CW
cabline LA1AB         599 001  OS   SM5AA         599 001  AB
cabline LA1AB         599 004  OS   SM5AB         599 004  AB
print lines=7
printline    3550.0 CW   LA1AB        599  001 OS  SM5AA           599  001 AB  AB         2
printline    3550.0 CW   LA1AB        599  004 OS  SM5AB           599  004 AB             2

contest NRAUSSB proposed=001_XX sent=001_HS
qso 3700 | LSB | OZ1AA | RcvNrText=1 SectionText=HS | 2 | 100 |
qso 3700 | LSB | OZ1AB | RcvNrText=2 SectionText=SJ | 2 | 100 |
qso 3700 | LSB | TF3AA | RcvNrText=3 SectionText=HB | 2 | 100 |
cabrillo score=18 qsos=3
cabhead CONTEST: NRAU-SSB
cabline LA1AB         59  003  HS   TF3AA         59  003  HB

# Makrothen: the distance from the own square, doubled on 80 m, half as much again on
# 40 m, even numbers kept and odd ones one up; 100 in the own square on any band of the
# contest, which 160 m is not
contest MAKRORTTY proposed=JO59
qso 3580  | RTTY | DL1AA | GridSquareText=JO50   | 2002 | 000 |
qso 7040  | RTTY | DL1AA | GridSquareText=JO50   | 1502 | 000 |
qso 14080 | RTTY | DL1AA | GridSquareText=JO50   | 1002 | 000 |
qso 1840  | RTTY | LA2AA | GridSquareText=JO59   | 0    | 000 |
status 160m band not in this contest: 0 points
qso 10120 | RTTY | DL2AA | GridSquareText=JO50   | 0    | 000 |
# a six-character locator is its square; anything else is refused with what to send
qso 14080 | RTTY | DL3AA | GridSquareText=JO50AB | 1002 | 000 |
qso 14080 | RTTY | DL3AB | GridSquareText=JO5    |      |     | Four-character grid needed (AA00 - RR99), e.g. JO62
total points=5508 m1=0
cabrillo score=5508 qsos=6
cabhead CONTEST: MAKROTHEN-RTTY
cabline LA1AB         599 JO59   DL1AA         599 JO50
)");
    // Stop reports through its return value, so without this check a false result at the end of
    // the run would go unnoticed even when the rows above had passed.
    EXPECT_TRUE(road.Stop());
}

// The own station decides the scoring here, so a me line has to stand before the contest it is
// meant for. As DL1ABC the Baltic block gives 10 + 10 + 1 = 21, with the 40 m contact kept at 0
// points. As ES1AA the same contest gives 2 for W1AW and 1 each for DL1AA and YL2AA. SYLRA needs
// the change back to DL1ABC, because its expected Cabrillo lines carry that call.
TEST_F(NordicBalticRoadTest, BalticFromGermanyAndEstoniaSylraAndTheRussianVhfContests) {
    TestSupport::RoadTableRunner road(home.path());
    // The VHF points fit the whole kilometres plus one: 1549.57 gives 1550, 130.20 gives 131, and
    // the distance 0 to the own locator gives 1. SentNR runs separately on each band and a refused
    // row uses none up: HA5AA and UA3AB take 1 and 2 on 144 MHz, UA3AC takes 1 on 432 MHz, and
    // UA3AD then gets 3 on 144 MHz. In VHFCFO KO85 counts on both bands and KN07 on one, hence 3
    // squares; the two VHFVESKCUP contacts share KO85 on one band, hence 1.
    road.Run(R"(
clock 2026-01-31 21:00:00
me DL1ABC cq=14 itu=28
# from outside: a Baltic station 10 points from Europe, anyone else 1; each Baltic call a
# multiplier; the score is the points alone. The contest runs on 80 m only.
contest BALTIC proposed=001
qso 3550 | CW | YL2AA | RcvNrText=1 | 10 | 100 |
qso 3550 | CW | LY2AA | RcvNrText=2 | 10 | 100 |
qso 3550 | CW | OH1AA | RcvNrText=3 | 1  | 000 |
qso 3550 | CW | ES1AA |             |    |     | Missing/Invalid Serial Number
qso 3550 | CW | ES1AA | RcvNrText=1000 |  |     | Missing/Invalid Serial Number
qso 7020 | CW | YL2AA | RcvNrText=4 | 0  | 000 |
qso 3550 | CW | YL2AA | RcvNrText=5 | 0  | D   |
total points=21 m1=2
cabrillo score=21 qsos=5
cabhead CONTEST: BALTIC-CONTEST
cabline DL1ABC        599 002    LY2AA         599 002

# from inside: 2 across continents, 1 on the own one
me ES1AA cq=15 itu=29
contest BALTIC proposed=001
qso 3550 | CW | W1AW  | RcvNrText=1 | 2 | 000 |
qso 3550 | CW | DL1AA | RcvNrText=2 | 1 | 000 |
qso 3550 | CW | YL2AA | RcvNrText=3 | 1 | 100 |
total points=4 m1=1
cabrillo score=4 qsos=3
cabline ES1AA         599 001    W1AW          599 001

# SYLRA: 10 for an 88, 2 for a 73; countries per band and mode, never a maritime mobile
me DL1ABC cq=14 itu=28
contest SYLRA proposed=73 sent=88
qso 14050 | CW  | YL2AA    | Exchange1Text=88 | 10 | 100 |
qso 14050 | CW  | LY2AA    | Exchange1Text=73 | 2  | 100 |
qso 14050 | CW  | LY2AB    | Exchange1Text=88 | 10 | 000 |
qso 14050 | CW  | DL2AA/MM | Exchange1Text=73 | 2  | 000 |
qso 14200 | USB | LY2AA    | Exchange1Text=73 | 2  | 100 |
qso 14050 | CW  | OH1AA    | Exchange1Text=77 |    |     | Incorrect Exchange, must be 88 for YL's or 73 for OM's
# the space bar brings back what the station sent before, and empties the box for a new one
qso 7020  | CW  | YL2AA    |                  | 10 | 100 |
row Exchange1=88
qso 7020  | CW  | OH1AA    |                  |    |     | Incorrect Exchange, must be 88 for YL's or 73 for OM's
total points=36 m1=4
# 36 x 4
cabrillo score=144 qsos=6
cabhead CONTEST: SYLRA
cabline DL1ABC        599 88     LY2AA         599 73
cabline DL1ABC        59  88     LY2AA         59  73

# VHF CFO from Moscow: report, serial per band and six-character locator; the distance as
# points (KO85TS to KN07AB 1549.57 km, KO85UT 6.97, KO85AA 130.20), the big square once per
# band, the points times the squares
clock 2026-06-06 10:00:00
me UA3AA cq=16 itu=29 grid=KO85TS
offered VHFCFO VHFVESKCUP
contest VHFCFO proposed=001
# a square and subsquare typed after the space bar take the worked country's field before
# the checks, with a warning
box KN added. Grid now: KN07AB | OK
qso 144300 | CW | HA5AA | RcvNrText=1 GridSquareText=07AB   | 1550 | 100 |
row GridSquare=KN07AB SentNR=1 MiscText=239
qso 144300 | CW | UA3AB | RcvNrText=2 GridSquareText=KO85UT | 7    | 100 |
qso 144300 | CW | UA3AC | RcvNrText=3 GridSquareText=KN07   |      |     | 6 character grid required!
qso 144300 | CW | UA3AC | GridSquareText=KO85AA             |      |     | Missing Serial Number!
qso 432100 | CW | UA3AC | RcvNrText=1 GridSquareText=KO85AA | 131  | 100 |
row SentNR=1 MiscText=231
qso 144300 | CW | UA3AD | RcvNrText=4 GridSquareText=KO85TS | 1    | 000 |
row SentNR=3 MiscText=-
qso 144300 | CW | UA3AB | RcvNrText=5 GridSquareText=KO85UT | 0    | D   |
total points=1689 m1=3
# the logs go in printed: the Cabrillo export is refused
cabrillo none
print lines=6
printline    144300.00   CW UA3AA         599 001 KO85TS  HA5AA            599 001 KN07AB  KN07 1550
printline    144300.00   CW UA3AA         599 003 KO85TS  UA3AD            599 004 KO85TS          1

contest VHFVESKCUP proposed=001
qso 144300 | CW | UA3AB | RcvNrText=1 GridSquareText=KO85UT | 7   | 100 |
row Sect=KO85
qso 144300 | CW | UA3AC | RcvNrText=2 GridSquareText=KO85AA | 131 | 000 |
total points=138 m1=1
print lines=3
printline    144300.00   CW UA3AA         599 001 KO85TS  UA3AB            599 001 KO85UT  KO85    7
)");
    EXPECT_TRUE(road.Stop());
}

}  // namespace
