// Calls and numbers as the operator types them, on the real road: portable calls with a
// one-letter designator, text no station has as its call, number boxes given a long digit
// string, the Sweepstakes one-line exchange that corrects the call and its pre-fill, and the
// pre-fill of a log that follows a log of another contest.

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "tests/support/road_table_runner.h"

namespace {

class CallsAndNumbersRoadTest : public TestSupport::RoadTableTest {};

// A one-letter part after (or before) the "/" is a portable designator unless a country has
// that letter alone as its prefix: the call keeps its own country and prefix.
TEST_F(CallsAndNumbersRoadTest, OneLetterPortableDesignatorsAndPrefixForms) {
    TestSupport::RoadTableRunner road(home.path());
    road.Run(R"(
clock 2026-05-30 12:00:00
me DL1ABC cq=14 itu=28
contest CQWPXCW sent=001
qso 14025 | CW | LA1AB/P   | RcvNrText=1  | - | - |
row CountryPrefix=LA WPXPrefix=LA1
qso 14025 | CW | LA1AB/M   | RcvNrText=2  | - | - |
row CountryPrefix=LA WPXPrefix=LA1
qso 14025 | CW | LA1AB/MM  | RcvNrText=3  | - | - |
row CountryPrefix=LA WPXPrefix=LA1
qso 14025 | CW | LA1AB/AM  | RcvNrText=4  | - | - |
row CountryPrefix=LA WPXPrefix=LA1
qso 14025 | CW | LA1AB/QRP | RcvNrText=5  | - | - |
row CountryPrefix=LA WPXPrefix=LA1
qso 14025 | CW | LA1AB/A   | RcvNrText=6  | - | - |
row CountryPrefix=LA WPXPrefix=LA1
qso 14025 | CW | LA1AB/B   | RcvNrText=7  | - | - |
row CountryPrefix=LA WPXPrefix=LA1
# no country has C, D, S alone: designators too, in front or behind
qso 14025 | CW | LA1AB/C   | RcvNrText=8  | - | - |
row CountryPrefix=LA WPXPrefix=LA1
qso 14025 | CW | LA1AB/D   | RcvNrText=9  | - | - |
row CountryPrefix=LA WPXPrefix=LA1
qso 14025 | CW | S/LA1AC   | RcvNrText=10 | - | - |
row CountryPrefix=LA WPXPrefix=LA1
# an area digit is the call area the station signs from: it replaces the prefix's digit
qso 14025 | CW | LA1AB/1   | RcvNrText=11 | - | - |
row CountryPrefix=LA WPXPrefix=LA1
qso 14025 | CW | LA1AB/2   | RcvNrText=12 | - | - |
row CountryPrefix=LA WPXPrefix=LA2
qso 14025 | CW | LA1AB/3   | RcvNrText=13 | - | - |
row CountryPrefix=LA WPXPrefix=LA3
qso 14025 | CW | LA1AB/4   | RcvNrText=14 | - | - |
row CountryPrefix=LA WPXPrefix=LA4
qso 14025 | CW | LA1AB/5   | RcvNrText=15 | - | - |
row CountryPrefix=LA WPXPrefix=LA5
qso 14025 | CW | LA1AB/6   | RcvNrText=16 | - | - |
row CountryPrefix=LA WPXPrefix=LA6
qso 14025 | CW | LA1AB/7   | RcvNrText=17 | - | - |
row CountryPrefix=LA WPXPrefix=LA7
qso 14025 | CW | LA1AB/8   | RcvNrText=18 | - | - |
row CountryPrefix=LA WPXPrefix=LA8
qso 14025 | CW | LA1AB/9   | RcvNrText=19 | - | - |
row CountryPrefix=LA WPXPrefix=LA9
# a letter that is a country's whole prefix, and longer prefix forms
qso 14025 | CW | LA1AB/F   | RcvNrText=20 | - | - |
row CountryPrefix=F WPXPrefix=F0
qso 14025 | CW | F/LA1AC   | RcvNrText=21 | - | - |
row CountryPrefix=F WPXPrefix=F0
qso 14025 | CW | LA/DL2ABC | RcvNrText=22 | - | - |
row CountryPrefix=LA WPXPrefix=LA0
qso 14025 | CW | DL2ABC/LA | RcvNrText=23 | - | - |
row CountryPrefix=LA WPXPrefix=LA0
qso 14025 | CW | OH0/LA1AD | RcvNrText=24 | - | - |
row CountryPrefix=OH0 WPXPrefix=OH0

# a contest of Norwegian stations only takes the portable one as Norwegian
clock 2026-11-14 09:20:00
me LA1ABC cq=14 itu=18 grid=JO59JW
contest NRRLFYLKE sent=BUS
at 09:30:00
qso 3550 | CW | LA2AB/C | MiscText=OSL | 2 | 100 |
row Call=LA2AB/C CountryPrefix=LA
)");
    EXPECT_TRUE(road.Stop());
}

// Text a contest took from the exchange, or a call cut short at its "/", is no station's
// call: the road refuses it before the row is written, whatever the contest.
TEST_F(CallsAndNumbersRoadTest, CallsNoStationHasAreRefused) {
    TestSupport::RoadTableRunner road(home.path());
    road.Run(R"(
clock 2026-11-28 14:00:00
me DL1ABC cq=14 itu=28
contest CQWWCW sent=14
qso 14025 | CW | OH2ABC/          | CQZoneText=15 | | | Missing/Invalid Callsign
qso 14025 | CW | JA1XYZ-1         | CQZoneText=25 | | | Missing/Invalid Callsign
qso 14025 | CW | JA1XYZ-99999999  | CQZoneText=25 | | | Missing/Invalid Callsign
qso 14025 | CW | OH2/ABC//P       | CQZoneText=15 | | | Missing/Invalid Callsign
# the long call of a special event and a two-part call stay calls
qso 14025 | CW | OH2ABC/P         | CQZoneText=15 | 1 | 110 |
qso 14025 | CW | GB100RSGB        | CQZoneText=14 | 1 | - |
# Space after the zone goes round to the call field, caret where it was: a "/" typed there
# leaves an empty part after it, which no call has
type oh2abc
key Space
type 15 /
field CallSign OH2ABC/
key Return
field StatusPanel1 Missing/Invalid Callsign
row Call=GB100RSGB
key Ctrl+W
contest IARU sent=28
qso 14025 | CW | OH2ABC/          | SectionText=18 | | | Missing/Invalid Callsign
qso 14025 | CW | JA1XYZ-1         | SectionText=45 | | | Missing/Invalid Callsign
qso 14025 | CW | JA1XYZ           | SectionText=45 | - | - |
contest NAQPCW sent=TABLES_DX
qso 14025 | CW | K1AA-1           | NameText=BOB SectionText=MA | | | Missing/Invalid Callsign
qso 14025 | CW | K1AA/            | NameText=BOB SectionText=MA | | | Missing/Invalid Callsign
qso 14025 | CW | K1AA             | NameText=BOB SectionText=MA | - | - |
)");
    EXPECT_TRUE(road.Stop());
}

// A number box given more digits than any number holds: the received serial is refused above
// 32767 and below -32768, never wrapped to the column's limit; an exchange box's serial is
// refused too, never cut to its first four digits; a zone box likewise.
TEST_F(CallsAndNumbersRoadTest, NumberBoxesNeverWrap) {
    TestSupport::RoadTableRunner road(home.path());
    road.Run(R"(
clock 2026-03-21 14:00:00
me DL1ABC cq=14 itu=28
contest BARTGRTTYS sent=001
qso 14085 | RTTY | G4AAA | RcvNrText=99999999999999999999  | | | Serial Number Exceeds 32767
qso 14085 | RTTY | G4AAA | RcvNrText=-99999999999999999999 | | | Serial Number Exceeds 32767
qso 14085 | RTTY | G4AAB | RcvNrText=32767                 | - | - |
row NR=32767
contest BAR75RTTYS sent=001
qso 14085 | RTTY | G4AAC | RcvNrText=-99999999999999999999 | | | Serial Number Exceeds 32767
qso 14085 | RTTY | G4AAC | RcvNrText=12                    | - | - |
row NR=12
contest HADX sent=001
qso 14025 | CW | F5ABC | Exchange1Text=99999999999999999999 | | | Serial Number Exceeds 32767
qso 14025 | CW | F5ABC | Exchange1Text=9999                 | - | - |
row NR=9999
contest DRUZHBA sent=001
qso 14200 | USB | UA3AA | Exchange1Text=99999999999999999999 | | | Serial Number Exceeds 32767

me UA3AA cq=16 itu=29
contest KPC sent=001
qso 14025 | CW | DL1AA | Exchange1Text=99999999999999999999 | | | Serial Number Exceeds 32767
)");
    EXPECT_TRUE(road.Stop());
}

// Sweepstakes: the call the one-line exchange names is the call logged and written to the
// Cabrillo file; a check of one digit comes back from the log in two, so the pre-filled
// exchange reads back as logged (the operator then only adds the serial and precedence).
TEST_F(CallsAndNumbersRoadTest, SweepstakesExchangeCorrectsTheCallAndPrefillKeepsTheCheck) {
    TestSupport::RoadTableRunner road(home.path());
    road.Run(R"(
clock 2026-11-07 21:30:00
me W1AW cq=5 itu=8 section=CT state=CT
contest SSCW sent=A_98_CT
type w7ab
key Space
type W7ABC 61A 88 EWA
key Return
row Call=W7ABC NR=61 Prec=A CK=88 Sect=EWA
box inconsistent with Operator Category | Yes
cabrillo qsos=1
cabline W7ABC      0061 A 88 EWA

qso 7025 | CW | K5JK0 | SSExchange=1U_00_STX | 2 | - |
qso 7025 | CW | K5JK1 | SSExchange=1U_01_STX | 2 | - |
qso 7025 | CW | K5JK2 | SSExchange=1U_02_STX | 2 | - |
qso 7025 | CW | K5JK3 | SSExchange=1U_03_STX | 2 | - |
qso 7025 | CW | K5JK4 | SSExchange=1U_04_STX | 2 | - |
qso 7025 | CW | K5JK5 | SSExchange=1U_05_STX | 2 | - |
qso 7025 | CW | K5JK6 | SSExchange=1U_06_STX | 2 | - |
qso 7025 | CW | K5JK7 | SSExchange=1U_07_STX | 2 | - |
qso 7025 | CW | K5JK8 | SSExchange=1U_08_STX | 2 | - |
qso 7025 | CW | K5JK9 | SSExchange=1U_09_STX | 2 | - |
type k5jk0
key Space
type 12U
key Return
row Call=K5JK0 NR=12 CK=0 Sect=STX
type k5jk1
key Space
type 12U
key Return
row Call=K5JK1 NR=12 CK=1 Sect=STX
type k5jk2
key Space
type 12U
key Return
row Call=K5JK2 NR=12 CK=2 Sect=STX
type k5jk3
key Space
type 12U
key Return
row Call=K5JK3 NR=12 CK=3 Sect=STX
type k5jk4
key Space
type 12U
key Return
row Call=K5JK4 NR=12 CK=4 Sect=STX
type k5jk5
key Space
type 12U
key Return
row Call=K5JK5 NR=12 CK=5 Sect=STX
type k5jk6
key Space
type 12U
key Return
row Call=K5JK6 NR=12 CK=6 Sect=STX
type k5jk7
key Space
type 12U
key Return
row Call=K5JK7 NR=12 CK=7 Sect=STX
type k5jk8
key Space
type 12U
key Return
row Call=K5JK8 NR=12 CK=8 Sect=STX
type k5jk9
key Space
type 12U
key Return
row Call=K5JK9 NR=12 CK=9 Sect=STX
)");
    EXPECT_TRUE(road.Stop());
}

// The pre-fill reads the open log: a station worked in an earlier log of another contest
// brings nothing of that contest's exchange into the new one.
TEST_F(CallsAndNumbersRoadTest, PrefillReadsTheOpenLogOnly) {
    TestSupport::RoadTableRunner road(home.path());
    road.Run(R"(
clock 2026-08-01 18:30:00
me W1AW cq=5 itu=8 section=CT state=CT
contest NAQPCW sent=TABLES_CT
qso 14025 | CW | K5JKL | NameText=BOB SectionText=TX | 1 | 100 |
contest SPRINTCW sent=001_TABLES_CT
type k5jkl
key Space
field NameText
field SectionText
key Ctrl+W
qso 7025 | CW | K5JKL | RcvNrText=5 NameText=JIM SectionText=OK | 1 | 100 |
type k5jkl
key Space
field NameText JIM
field SectionText OK
key Ctrl+W
)");
    EXPECT_TRUE(road.Stop());
}

}  // namespace
