// The CW club and member-number contests on the real road: the started program on an empty
// data folder, File > New for each contest, the operator's keys, the log read back with
// sqlite3, the Cabrillo file and the printed log. The expected figures are the contests'
// rules worked by hand beside each row.

#include <gtest/gtest.h>

#include "tests/support/road_table_runner.h"

namespace {

// Adds nothing to the base fixture and exists to give these tests their own suite name. The base
// supplies home, the data folder on which each test starts the program.
class CwClubRoad : public TestSupport::RoadTableTest {};

// One program run works through all the contests, each "contest" line opening a new log in the
// same data folder. A refused row has empty points and the expected message, and it is not logged.
// A dupe is logged with 0 points, which is why the qsos figure of the Cabrillo file can be higher
// than the number of scoring contacts: six for CWOPS with five points.
TEST_F(CwClubRoad, CwopsFocArciAndQcwaFromConnecticut) {
    // Started on this test's own folder, so the logs of the other test cannot turn up here.
    TestSupport::RoadTableRunner road(home.path());
    // FOCCW adds up to 8 + 3 + 0 + 3 + 1 + 1 + 1 + 11 + 6 + 1 + 8 = 43. The dupe of DL1AA is not
    // one of its scoring contacts, otherwise the bonus of 10 would fall on 1825 and not on 21025.
    // In ARCI, 2 + 5 + 2 + 4 + 2 gives 15; MA on two bands and ON make the three of m2, and DL the
    // one of m1. QCWAQSO has 2 + 1 + 2 = 5 points and the locations MA and NH, so 10, with the
    // dupe as the fourth logged contact.
    road.Run(R"(
clock 2026-12-19 10:00:00
me W1AW cq=5 itu=8 section=CT state=CT
offered CWOPS CWOPSOPEN FOCBWQP FOCCW ARCI QCWAQSO AGCW DIGCW DIGSSB HSCCW XMAS
# the CWJF MM contest has its rows but is no log type of its own
notoffered CWJFMM

contest CWOPS proposed=Name_Exch sent=JOE_CT
# a point a contact; a call counts once as a multiplier whatever the band
qso 14025 | CW | K1AA  | NameText=BOB Exchange1Text=MA | 1 | 100 |
qso 7025  | CW | K1AA  | NameText=BOB Exchange1Text=MA | 1 | 000 |
qso 3525  | CW | K1AA  | NameText=BOB Exchange1Text=MA | 1 | 000 |
qso 3525  | CW | K1AA  | NameText=BOB Exchange1Text=MA | 0 | D   |
# the space bar: a DX station's country prefix, a Canadian's province
qso 3525  | CW | DL1AA | NameText=HANS                 | 1 | 100 |
row Exchange1=DL
qso 3525  | CW | G3AA  | NameText=TOM Exchange1Text=DL |   |     | Invalid Exchange, log with country prefix: G
qso 3525  | CW | VE3AA | NameText=AL                   | 1 | 100 |
row Exchange1=ON
total points=5 m1=3
# 5 x 3
cabrillo score=15 qsos=6
cabline W1AW            JOE          CT    K1AA            BOB        MA
print
printline   3525.0  CW   W1AW                 JOE          CT    DL1AA                HANS         DL

contest FOCCW proposed=MemberNr sent=1234
# a new country on a new continent 3 + 5, a new country 3, else 1
qso 14025 | CW | DL1AA | Exchange1Text=100  | 8  | 110 |
qso 14025 | CW | G3AA  | Exchange1Text=200  | 3  | 100 |
qso 14025 | CW | DL1AA | Exchange1Text=100  | 0  | D   |
# member 9999 scores nothing and leaves France unworked
qso 14025 | CW | F5AA  | Exchange1Text=9999 | 0  | 000 |
qso 7025  | CW | F5AB  | Exchange1Text=300  | 3  | 100 |
# the same member: the fifth scoring contact 1 + 10, the sixth 1 + 5, the seventh 1
qso 7025  | CW | DL1AA | Exchange1Text=100  | 1  | 000 |
qso 3525  | CW | DL1AA | Exchange1Text=100  | 1  | 000 |
qso 1825  | CW | DL1AA | Exchange1Text=100  | 1  | 000 |
qso 21025 | CW | DL1AA | Exchange1Text=100  | 11 | 000 |
qso 28025 | CW | DL1AA | Exchange1Text=100  | 6  | 000 |
qso 50090 | CW | DL1AA | Exchange1Text=100  | 1  | 000 |
qso 14025 | CW | K1AA  | Exchange1Text=0    |    |     | Missing/Invalid FOC Number
qso 14025 | CW | K1AA  | Exchange1Text=400  | 8  | 110 |
row MiscText=NA
total points=43 m1=4 m2=2
# the marathon's score is its points
cabrillo score=43 qsos=12

contest ARCI PowerCategory=QRP sent=CT_5W
# 2 points on the own continent, 4 on another, 5 for a member number; states and provinces
# per band and mode, countries outside the USA and Canada
qso 14025 | CW | K1AA  | Exchange1Text=MA PowerText=5W   | 2 | 010 |
qso 14025 | CW | K2AA  | Exchange1Text=MA PowerText=1234 | 5 | 000 |
qso 7025  | CW | K3AA  | Exchange1Text=MA PowerText=5W   | 2 | 010 |
qso 14025 | CW | DL5AA | PowerText=5W                    | 4 | 100 |
row Exchange1=DL
qso 14025 | CW | VE3AA | Exchange1Text=ON PowerText=5W   | 2 | 010 |
qso 14025 | CW | K4AA  | PowerText=5W                    |   |     | Missing/Invalid State
qso 14025 | CW | K1AA  | Exchange1Text=MA PowerText=5W   | 0 | D   |
total points=15 m1=1 m2=3
# 15 x (1 + 3) x 7 for the QRP log, wherever the program shows the score
score 420
cabrillo score=420 qsos=6
cabline W1AW          599  CT 5W    K1AA          599  MA   5W

contest QCWAQSO proposed=Year_TABLES_CT sent=1965_ROBERT_CT
# 2 points on CW, 1 on phone; the location once in the contest
qso 14025 | CW  | K1AA | MiscText=1960 NameText=BOB Exchange1Text=MA | 2 | 100 |
qso 14250 | USB | K2AA | MiscText=1970 NameText=AL Exchange1Text=MA  | 1 | 000 |
# the checks in their order
qso 14025 | CW  | K3AA | Exchange1Text=NY                            |   |     | Missing Year Exchange
qso 14025 | CW  | K3AA | MiscText=1980 Exchange1Text=NY              |   |     | Missing Name Exchange
qso 14025 | CW  | K3AA | MiscText=1980 NameText=JIM                  |   |     | Missing or Invalid Exchange
# a station again from the same location is a dupe, from another one it counts
qso 14025 | CW  | K1AA | MiscText=1960 NameText=BOB Exchange1Text=MA | 0 | D   |
qso 14025 | CW  | K1AA | MiscText=1960 NameText=BOB Exchange1Text=NH | 2 | 100 |
total points=5 m1=2
cabrillo score=10 qsos=4
# the whole sent exchange, not its first six characters
cabline W1AW            1965 ROBERT CT K1AA            1960 BOB             MA
print
printline   14025.0   CW    W1AW             1965 ROBE  K1AA             1960             BOB       MA    2
)");
    // The result of Stop is checked as well, so an ending that it reports as failed fails the test
    // even when every row matched.
    EXPECT_TRUE(road.Stop());
}

// The German side of the member contests. What is typed as member number or DOK decides the points
// or the multiplier, and the rows show where the two part: member 0 in DIGCW scores like any
// member but brings no multiplier, and in XMAS a German station without a DOK still counts by its
// prefix. The clock matters only for the last contest, whose dupes are judged by session.
TEST_F(CwClubRoad, AgcwDigXmasAndHscFromGermany) {
    // This test also has a program and folder of its own; the contests inside it share both.
    TestSupport::RoadTableRunner road(home.path());
    // AGCW has four points and member 1234 on two bands, so 4 x 2 = 8; DL3AA repeats the number on
    // 7025 and adds only a point. In DIGCW the three countries are G and DL on 14025 and G again
    // on 7025. XMAS counts DL1, DL2 and G3 on 14025 and DL1 on 7025, plus DOK B01 on both bands.
    // In HSCCW, 5 + 1 + 0 + 5 gives 11: G3AA is a dupe before 11:00 and scores again once the wait
    // has carried the clock into the next session.
    road.Run(R"(
clock 2026-12-19 08:40:00
me DL1ABC cq=14 itu=28

contest AGCW sent=001_NM
# a point a contact; member numbers per band, non-members none
qso 7025 | CW | DL1AA | RcvNrText=5 Exchange1Text=1234  | 1 | 100 |
row Sect=1234
qso 7025 | CW | DL2AA | RcvNrText=6 Exchange1Text=NM    | 1 | 000 |
qso 3525 | CW | DL1AA | RcvNrText=7 Exchange1Text=1234  | 1 | 100 |
qso 7025 | CW | DL3AA | RcvNrText=8 Exchange1Text=1234  | 1 | 000 |
qso 7025 | CW | DL4AA | Exchange1Text=NM                | | | Missing/Invalid Serial #
qso 7025 | CW | DL4AA | RcvNrText=9 Exchange1Text=XYZ   | | | Invalid Exchange
qso 7025 | CW | DL2AA | RcvNrText=10 Exchange1Text=NM   | 0 | D |
total points=4 m1=2
cabrillo score=8 qsos=5
cabline DL1ABC          599 1    NM   DL1AA           599 5          1234
# a non-member's line ends after the serial number
cabline DL1ABC          599 2    NM   DL2AA           599 6
print
printline    7025.0 CW    DL1ABC       599  001  NM      DL1AA           599  005    1234

contest DIGCW proposed=MemberNr sent=1234
# 10 points for a member number, 1 without; member numbers once, countries per band
qso 14025 | CW | G3AA  | SectionText=100 | 10 | 110 |
# member 0 is a member, but no multiplier
qso 14025 | CW | G3AB  | SectionText=0   | 10 | 000 |
qso 14025 | CW | DL2AA |                 | 1  | 010 |
qso 14025 | CW | DL3AA | SectionText=A12 |    |     | Invalid Exchange
qso 7025  | CW | G3AC  | SectionText=100 | 10 | 010 |
qso 14025 | CW | G3AA  | SectionText=100 | 0  | D   |
total points=31 m1=1 m2=3
# 31 x (1 + 3)
cabrillo score=124 qsos=5
cabline DL1ABC        1234   001  G3AA          599 100
print
printline   14025.0 CW    DL1ABC       599 1234    G3AA            599   100      100  G      10

contest DIGSSB proposed=MemberNr sent=1234
qso 14250 | USB | G3AA | SectionText=100 | 10 | 110 |
total points=10 m1=1 m2=1

contest XMAS proposed=DOK sent=B01
# a point a contact; prefixes and German DOKs per band
qso 14025 | CW | DL1AA | SectionText=B01 | 1 | 110 |
# a German station without DOK is logged all the same
qso 14025 | CW | DL2AA |                 | 1 | 100 |
qso 14025 | CW | G3AA  | SectionText=5   | 1 | 100 |
qso 7025  | CW | DL1AB | SectionText=B01 | 1 | 110 |
qso 14025 | CW | DL1AA | SectionText=B01 | 0 | D   |
total points=4 m1=4 m2=2
# 4 x (4 + 2)
cabrillo score=24 qsos=5
cabline DL1ABC        599 B01  DL1AA         599 B01
print
printline   14025.0 CW    DL1ABC       599 B01     DL1AA           599   B01   DL1    B01    1

# the HSC contest runs in two-hour sessions from 01:00; a call is a dupe only within one
clock 2026-12-19 10:30:00
contest HSCCW proposed=NM_or_HSC_nr sent=NM
# the plan "0100/200" goes into the sent box and is read at once (the box is emptied): the
# session holding 10:30 runs from 09:00 to 11:00
qso 14025 | CW | G3AA | Exchange1Text=1234 | 5 | 000 |
qso 14025 | CW | G3AB | Exchange1Text=NM   | 1 | 000 |
qso 14025 | CW | G3AC | Exchange1Text=ABC  |   |     | Invalid Exchange
qso 14025 | CW | G3AA | Exchange1Text=1234 | 0 | D   |
wait 11:00:00
qso 14025 | CW | G3AA | Exchange1Text=1234 | 5 | 000 |
total points=11
cabrillo score=11 qsos=4
)");
    // The phone contest is registered on phone.
    EXPECT_EQ(road.Sql("select Name, Mode from Contest where Name like 'DIG%' order by Name").trimmed(),
              "DIGCW|CW\nDIGSSB|SSB");
    // Comes after the SQL query, which still reads the data of the running test; nothing may use
    // the road once it is stopped.
    EXPECT_TRUE(road.Stop());
}

}  // namespace
