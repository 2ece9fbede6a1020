// The naval clubs' contest, CLARA, EQSO, the Asia-Pacific Sprint and the Japanese domestic
// contest on the real road: the started program on an empty data folder, the operator's keys,
// the log read back with sqlite3, the Cabrillo file and the printed log. The expected figures
// are the contests' rules worked by hand beside each row.

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "tests/support/road_table_runner.h"

namespace {

// Each test hands one text table to a runner built on the fixture's home folder and then stops
// that runner, so the expected results stand in the table and not in C++ assertions. A me line
// sets the own station until the next me line, and a contest line begins a log whose points and
// multipliers count from zero. The rows below it build on one another: dupes, exchanges brought
// back by the space bar and the totals depend on the contacts above them. Moving or dropping a row
// therefore changes the figures expected further down.
class ClubApRoadTest : public TestSupport::RoadTableTest {};

// Logs of the same contest are repeated to show what the own settings change. The first NAVAL log
// sends 0001, the second, with its own designator, sends MF123. In EQSO the same serial number
// contact with K1EQ is worth 5, 35 and 50 points with no power category, LOW and QRP, which is 5
// times a base of 1, 7 and 10; a contact with a power instead of a number gives 3, 21 and 30.
TEST_F(ClubApRoadTest, NavalClaraAndEqso) {
    // The folder is reached through the fixture, which outlives the test body, so the path stays
    // valid for as long as this local runner exists.
    TestSupport::RoadTableRunner road(home.path());
    // After the exchange a row gives the points, the multiplier flags and the refusal text. 100 is
    // a new first multiplier, 010 a new second one, 000 none and D a dupe. A refused row leaves
    // points and flags empty and is not in the Cabrillo count, while a dupe is counted with 0
    // points. CLARA shows it: 10+4+1+10+4+5+5+0+10+3 is 52, the provinces ON, BC and QC make m1=3,
    // DL, G and DL again on 14025 make m2=3, and 52 x 6 is 312 with qsos=10. The raw string ends
    // at the first closing parenthesis followed by a quote, so no row may contain that pair.
    road.Run(R"(
clock 2026-10-10 13:00:00
me DL1AA cq=14 itu=28
offered NAVAL CLARA EQSO APSCW APSSSB JADOMESTIC
# a non-member's log sends serial numbers
contest NAVAL proposed=001
qso 7025  | CW | DL2AA | Exchange1Text=MF456 | 10 | 100 |
qso 7025  | CW | DL3AA | Exchange1Text=7     | 1  | 000 |
qso 7025  | CW | DL4AA |                     |    |     | Missing/Invalid NR
total points=11 m1=1
cabrillo score=11 qsos=2
cabline DL1AA         599 0001   DL2AA         599 MF456

# a member's log: its sent exchange begins with a club designator
contest NAVAL proposed=001 sent=MF123
# a member is 10 points and a multiplier once in the contest; a serial number 1 point
qso 7025  | CW | DL2AA | Exchange1Text=MF456 | 10 | 100 |
row Sect=MF456
qso 7025  | CW | DL3AA | Exchange1Text=15    | 1  | 000 |
row NR=15 Sect=
qso 7025  | CW | G3AA  | Exchange1Text=RN77  | 10 | 100 |
qso 7025  | CW | DL5AA | Exchange1Text=XY12  |    |     | Missing/Invalid Naval Club Designator!
qso 7025  | CW | DL5AA | Exchange1Text=MFAB  |    |     | Missing/Invalid Membership Number!
# the space bar brings the member's exchange from the log: a dupe on the band and mode
qso 7025  | CW | DL2AA |                     | 0  | D   |
# another band: a contact again, the member no multiplier again
qso 14025 | CW | DL2AA |                     | 10 | 000 |
row Exchange1=MF456
total points=31 m1=2
# 31 x 2
cabrillo score=62 qsos=5
cabhead CONTEST: NAVAL
cabline DL1AA         599 MF123  DL2AA         599 MF456
cabline DL1AA         599 MF123  DL3AA         599 0015

# CLARA from Ontario: the exchange offered is the first name, the province and the status
clock 2026-10-13 14:00:00
me VE3AA cq=4 itu=4 section=ON state=ON
contest CLARA proposed=TABLES_ON_1
# the status is the points; a Canadian call's province comes with the space bar
qso 7025  | CW | VE3BB | NameText=ANN PowerText=10  | 10 | 100 |
row Sect=ON Name=ANN MiscText=TABLES_ON_1
qso 7025  | CW | VE7CC | NameText=SUE PowerText=4   | 4  | 100 |
row Sect=BC
# abroad the country prefix; a member's country (status 4 or 10) is the second multiplier
qso 7025  | CW | W1CL  | NameText=BOB PowerText=1   | 1  | 000 |
row Sect=K
qso 7025  | CW | DL2CL | NameText=EVA PowerText=10  | 10 | 010 |
qso 7025  | CW | G3CL  | NameText=JOAN PowerText=4  | 4  | 010 |
# a Canadian QTH the province list does not hold is valid, but no multiplier
qso 7025  | CW | VE3DD | NameText=MARY SectionText=ONTARIO PowerText=5 | 5 | 000 |
# a twelve-character name is cut to ten and refused once; the next Enter logs it
again
qso 7025  | CW | VE2EE | NameText=ALEXANDRAJOY PowerText=5 | 5 | 100 | The Length of Name exceeded 10 characters, was fixed!
row Name=ALEXANDRAJ Sect=QC
qso 7025  | CW | VE4FF | NameText=PAT SectionText=MB PowerText=2 |    |     | Incorrect Exchange, must be 10 for CLARA YL Member, 4 for CLARA Family Member, 5 for YL Non Member, 3 for unlicenced YL, 1 for OM.
# a dupe on the band and mode; on another band the member's country counts again
qso 7025  | CW | DL2CL | NameText=EVA PowerText=10  | 0  | D   |
qso 14025 | CW | DL2CL | NameText=EVA PowerText=10  | 10 | 010 |
row Sect=DL
# a maritime-mobile station is never a province
qso 14025 | CW | VE3GG/MM | NameText=LIZ SectionText=ON PowerText=3 | 3 | 000 |
total points=52 m1=3 m2=3
# 52 x (3 + 3)
cabrillo score=312 qsos=10
cabhead CONTEST: CLARA
cabline VE3AA           599 TABLES ON 1      VE3BB            599 ANN        ON     10
cabline VE3AA           599 TABLES ON 1      DL2CL            599 EVA        DL     10
print lines=11
printline      7025.00   CW VE3AA         599  TABLES ON 1       VE3BB            599 ANN         ON        10  ON

# EQSO from Connecticut: serial numbers 5 times, powers 3 times the base of the log's power
clock 2026-10-17 19:00:00
me W1AW cq=5 itu=8 section=CT state=CT
contest EQSO proposed=00000 sent=CT
qso 14025 | CW  | K1EQ  | Exchange1Text=MA MiscText=123 | 5 | 100 |
row Exchange1=MA Sect=MA MiscText=123
# a station abroad sends its country prefix (the space bar puts it in)
qso 14025 | CW  | DL2EQ | MiscText=100W                 | 3 | 100 |
row Exchange1=DL Sect=
qso 14025 | CW  | K2EQ  | Exchange1Text=NY MiscText=5   |   |     | SN# too short
qso 14025 | CW  | K2EQ  | Exchange1Text=NY MiscText=ABC |   |     | Not a SN# or Pwr
qso 14025 | CW  | K2EQ  | Exchange1Text=NY              |   |     | Must Log SN# or Pwr
qso 14025 | CW  | K3EQ  | Exchange1Text=ZZ MiscText=12  |   |     | Missing or Invalid Exchange
# the log's exchange again: a dupe, never a multiplier; on phone a new contact and multiplier
qso 14025 | CW  | K1EQ  | MiscText=124                  | 0 | D   |
qso 14250 | USB | K1EQ  | MiscText=125                  | 5 | 100 |
total points=13 m1=3
# 13 x 3
cabrillo score=39 qsos=4
cabhead CONTEST: EQSO
cabline W1AW            599 CT     K1EQ            599 MA     123
cabline W1AW            599 CT     DL2EQ           599 DL     100W

contest EQSO proposed=00000 sent=CT PowerCategory=LOW
qso 14025 | CW | K1EQ  | Exchange1Text=MA MiscText=123 | 35 | 100 |
qso 14025 | CW | DL2EQ | MiscText=100W                 | 21 | 100 |
total points=56 m1=2
cabrillo score=112 qsos=2

contest EQSO proposed=00000 sent=CT PowerCategory=QRP
qso 14025 | CW | K1EQ  | Exchange1Text=MA MiscText=123 | 50 | 100 |
qso 14025 | CW | DL2EQ | MiscText=5W                   | 30 | 100 |
# a Canadian call's province comes with the space bar
qso 14025 | CW | VE3EQ | MiscText=10W                  | 30 | 100 |
row Exchange1=ON
total points=110 m1=3
cabrillo score=330 qsos=3
print lines=4
printline   14025.0   CW    W1AW             599        CT  K1EQ             599     MA      123 50
)");
    // The result of stopping is checked too, so a runner that reports a bad stop fails the test
    // even when the rows matched. It has to come after the whole table has run.
    EXPECT_TRUE(road.Stop());
}

// The same contest is run from two own stations because the own country decides who may be worked:
// G3AA is refused in the log of DL1AA and worth 1 point in the log of JA1AA. The second me line
// also serves the phone sprint and the domestic contest, which name no station of their own.
TEST_F(ClubApRoadTest, AsiaPacificSprintAndJapanDomestic) {
    // GoogleTest builds a new fixture object for every test, and this runner is separate from the
    // one above, so the table starts with its own clock and me lines.
    TestSupport::RoadTableRunner road(home.path());
    // In the first log JA1, VK2, UA0 and RZ0 are the four multipliers; JA1AA on 14025 adds a point
    // but no prefix, and its repeat on 7025 adds neither, hence 5 x 4 = 20 with qsos=6. In the
    // domestic log the multiplier is the number without its letter: 20L after 20M on the same band
    // scores 1 point and flags 000. Codes 20 and 25 on 7025 and 20 again on 14025 give m1=3, so 4
    // x 3 = 12.
    road.Run(R"(
clock 2026-02-14 11:00:00
me DL1AA cq=14 itu=28
# from Europe only Asia-Pacific stations; each WPX prefix once in the contest
contest APSCW proposed=001
qso 7025  | CW | JA1AA | RcvNrText=5  | 1 | 100 |
# Australia as the country file spells it; Asiatic Russia's district 0
qso 7025  | CW | VK2AA | RcvNrText=12 | 1 | 100 |
qso 7025  | CW | UA0AA | RcvNrText=7  | 1 | 100 |
qso 7025  | CW | RZ0AA | RcvNrText=8  | 1 | 100 |
qso 7025  | CW | G3AA  | RcvNrText=3  |   |     | Non Asia-Pacific Station!
qso 7025  | CW | UA9AA | RcvNrText=4  |   |     | Non Asia-Pacific Station!
qso 7025  | CW | JA2AA |              |   |     | Missing Serial Number!
qso 14025 | CW | JA1AA | RcvNrText=6  | 1 | 000 |
qso 7025  | CW | JA1AA | RcvNrText=5  | 0 | D   |
total points=5 m1=4
# 5 x 4
cabrillo score=20 qsos=6
cabhead CONTEST: AP-Sprint-CW
cabline DL1AA         599 001    JA1AA         599 005

# from Japan every station
me JA1AA cq=25 itu=45
contest APSCW proposed=001
qso 7025 | CW | DL2AA | RcvNrText=3 | 1 | 100 |
qso 7025 | CW | G3AA  | RcvNrText=4 | 1 | 100 |
qso 7025 | CW | JA2AA | RcvNrText=5 | 1 | 100 |
total points=3 m1=3
cabrillo score=9 qsos=3

contest APSSSB proposed=001
qso 14250 | USB | DL2AA | RcvNrText=1 | 1 | 100 |
qso 14250 | USB | DL2AA | RcvNrText=1 | 0 | D   |
qso 21250 | USB | VK2AA | RcvNrText=4 | 1 | 100 |
total points=2 m1=2
cabrillo score=4 qsos=3
cabhead CONTEST: AP-Sprint-SSB
cabline JA1AA         59  001    DL2AA         59  001

# the Japanese domestic contest: the prefecture code and the power letter, each code once a band
clock 2026-05-02 12:00:00
contest JADOMESTIC proposed=Section sent=10H
qso 7025  | CW | JA2JD | Exchange1Text=20M | 1 | 100 |
row Sect=20 SentNR=1
qso 7025  | CW | JA3JD | Exchange1Text=25X |   |     | Letter must be H, M, L or P
qso 7025  | CW | JA3JD | Exchange1Text=99M |   |     | Missing/Invalid Section
qso 7025  | CW | JA3JD | Exchange1Text=25P | 1 | 100 |
qso 7025  | CW | JA4JD | Exchange1Text=20L | 1 | 000 |
qso 7025  | CW | DL2JD | Exchange1Text=10H |   |     | Not a JA station
# the space bar brings the code from the log; on another band it counts again, and the
# serial numbers start again
qso 14025 | CW | JA2JD |                   | 1 | 100 |
row Exchange1=20M Sect=20 SentNR=1
qso 7025  | CW | JA2JD |                   | 0 | D   |
total points=4 m1=3
# 4 x 3
cabrillo score=12 qsos=5
cabhead CONTEST: JA-DOMESTIC
cabline JA1AA         599 10H      JA2JD         599 20M
print lines=6
printline    7025.0 CW   JA1AA        599  10H     JA2JD           599   20M      20     1
)");
    // Checked last, once the domestic log's Cabrillo and printed lines have been compared, since
    // those rows need the runner still at work.
    EXPECT_TRUE(road.Stop());
}

}  // namespace
