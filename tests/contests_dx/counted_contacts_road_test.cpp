// What a contact that counts nothing leaves behind, on the real road: the started program on an
// empty data folder, the operator's keys, the log read back with sqlite3.
//  - A dupe, a contact in a mode outside the contest and one the contest does not allow are in
//    the log but not in the contest: they make no later contact a dupe and take no multiplier.
//  - A phone contact in a CW contest is logged as phone under the default log-mode rule, scores
//    0, and the status line says so as soon as the mode is typed.
//  - AM is phone in every contest.
//  - A call with its country prefix written on the other side is the same station.
//  - The band word is said in the window the operator logs from, not in a second window.

#include <gtest/gtest.h>

#include "tests/support/road_table_runner.h"

namespace {

class CountedContactsRoad : public TestSupport::RoadTableTest {};

TEST_F(CountedContactsRoad, WhatCountsNothingMakesNoDupeAndTakesNoMultiplier) {
    TestSupport::RoadTableRunner road(home.path());
    road.Run(R"(
clock 2026-12-05 15:30:00
me K1ABC cq=5 itu=8 section=CT state=CT grid=FN31
# 160 m, CW only: EN61 lies 1165 km from FN31, 3 points
contest BREVANT proposed=FN31 PowerCategory=HIGH ModeCategory=MIXED
qso 1840 | LSB | K3AA | GridSquareText=EN61 | 0 | 000 |
status LSB not in this contest: 0 points
row Mode=LSB
# the CW contact a minute later is the contest's first with K3AA
qso 1825 | CW  | K3AA | GridSquareText=EN61 | 3 | 000 |
qso 1825 | CW  | K3AA | GridSquareText=EN61 | 0 | D   |
# 80 m is no band of the contest, and the contest allows no station there: EN82, 833 km, 2 points
qso 3550 | CW  | K2AA | GridSquareText=EN82 | 0 | 000 |
status 80m band not in this contest: 0 points
row ContactType=N
qso 1825 | CW  | K2AA | GridSquareText=EN82 | 2 | 000 |
total points=5 m1=0

# from Belgium, phone and CW count apart on each band: the 80 m phone contact after the CW one
# is a dupe, and it leaves the section's phone multiplier to the next station of the section
me ON4ZZZ cq=14 itu=27 section=DX state=- grid=JO20
contest UBASPRING sent=001_ALT ModeCategory=MIXED
qso 3550 | CW  | ON4ABC | RcvNrText=1 SectionText=ACC | 3 | 100 |
qso 3700 | LSB | ON4ABC | RcvNrText=2 SectionText=ACC | 0 | D   |
row IsMultiplier1=0
qso 3700 | LSB | ON4XYZ | RcvNrText=3 SectionText=ACC | 3 | 100 |
total points=6 m1=2 m2=0
# 6 points times 2 sections, in the status bar, the Score Summary and the score document
score 12
)");
    EXPECT_TRUE(road.Stop());
}

TEST_F(CountedContactsRoad, APhoneContactInACwContestIsLoggedAsPhoneAndScoresNothing) {
    TestSupport::RoadTableRunner road(home.path());
    road.Run(R"(
me JA2ZZZ cq=25 itu=45
contest APSCW sent=001
qso 21025 | CW  | JA1ABC | RcvNrText=1 | 1 | 100 |
# the mode typed into the call field: the status line says it at once
type usb
key Return
status USB not in this contest: 0 points
qso 21200 | USB | JA3ABC | RcvNrText=2 | 0 | 000 |
row Mode=USB
status USB not in this contest: 0 points
type cw
key Return
status
# the same station with the country prefix on the other side of its call
qso 21025 | CW  | JA1ZZZ/DU | RcvNrText=3 | 1 | 100 |
qso 21025 | CW  | DU/JA1ZZZ | RcvNrText=4 | 0 | D   |
row Call=DU/JA1ZZZ
total points=2 m1=2

# AM is phone: 1 point where CW scores 2
clock 2026-06-27 18:30:00
me K1ABC cq=5 itu=8 section=CT state=CT grid=FN31
contest FD proposed=Class_CT sent=2A_CT PowerCategory=HIGH ModeCategory=MIXED
qso 7290 | AM | W2AM | Exchange1Text=3A SectionText=ENY | 1 | 000 |
qso 7025 | CW | W2AM | Exchange1Text=3A SectionText=ENY | 2 | 000 |
)");
    EXPECT_TRUE(road.Stop());
}

TEST_F(CountedContactsRoad, TheBandWordIsSaidInTheWindowTheOperatorLogsFrom) {
    TestSupport::RoadTableRunner road(home.path());
    road.Run(R"(
clock 2026-12-05 15:30:00
me K1ABC cq=5 itu=8 section=CT state=CT grid=FN31
stationmode SO2V
contest BREVANT proposed=FN31 PowerCategory=HIGH
status#2
type 14025
key Return
status 20m band not in this contest: 0 points
status#2
type 1825
key Return
status
qso 1825 | CW | K3AA | GridSquareText=EN61 | 3 | 000 |
status#2
# the operator moves to the second window and tunes it: now it speaks
key Ctrl+Right
focus CallSign#2
type 21025
key Return
status#2 15m band not in this contest: 0 points
)");
    EXPECT_TRUE(road.Stop());
}

}  // namespace
