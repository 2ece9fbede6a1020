// The national contests of the Netherlands, Belgium, Norway and Spain on the real road: the
// started program on an empty data folder, the operator's keys, the log read back with
// sqlite3, the Cabrillo file and the printed log. The expected figures are the contests'
// rules worked by hand beside each row.

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "tests/support/road_table_runner.h"

namespace {

// Runs two long tables against the program, one for the northern contests and one for the Spanish,
// each with a single runner, so the contests of a table share one data folder. The lines build on
// each other: me sets the station, clock the date, contest opens a log, and the qso rows after it
// fill that log. A row line looks at the stored fields of the latest contact, while total,
// cabrillo and print look at the whole log of the current contest. Moving a line therefore changes
// what the lines after it find.
class NationalRoadTest : public TestSupport::RoadTableTest {};

// A refused contact does not enter the log, but a dupe does, without points or a multiplier:
// PABEKERCW has three scored contacts and one dupe, so qsos=4, and the printed log is one line
// longer. The regions 7 and 07 are the same, so PA3AA earns no multiplier on 3550, while 51 on
// 7020 is new and makes m1=2. A printline text need only be part of the printed line; the Dutch
// one starts at the time, after the date.
TEST_F(NationalRoadTest, TheDutchBelgianAndNorwegianContests) {
    TestSupport::RoadTableRunner road(home.path());
    // From ON4ABC, DL1AA is worth 3 points in each UBA contest but a second multiplier only in
    // UBASPRING and UBAWINTER; from DL1ABC, F1AA is refused except in UBAWINTER. In NRRLFYLKE, OSL
    // and OST count in the session from 09:00 and OSL again from 11:00, so m1=3, with 2 + 2 + 0 +
    // 2 + 2 = 8 points. The step at 11:00:00 has to stay exact, or the session's edge is no longer
    // tested. In NRRLVINTER, JO59 is the start of the log's own grid JO59JW, so LA4AB scores
    // points without a multiplier.
    road.Run(R"(
clock 2026-11-07 10:00:00
me PA1ABC cq=14 itu=27
offered PABEKERCW PABEKERSSB
# PA beker: one point a Dutch contact, each QSL region once per band; a one-digit region
# gets its leading zero; the checks answer in Dutch
contest PABEKERCW proposed=QSL_regio sent=12
qso 3550 | CW | PA2AA | SectionText=7  | 1 | 100 |
row Sect=07 CountryPrefix=PA
qso 3550 | CW | PA3AA | SectionText=07 | 1 | 000 |
qso 7020 | CW | PA3AA | SectionText=51 | 1 | 100 |
qso 3550 | CW | DL1AA | SectionText=7  |   |     | Alleen PA stations
qso 3550 | CW | PA4AA | SectionText=52 |   |     | Geen geldig QSL regio (01-51)
qso 3550 | CW | PA4AA | SectionText=X7 |   |     | QSL regio is geen getal
qso 3550 | CW | PA4AA |                |   |     | QSL regio is leeg
# a dupe gets its region back from the space bar
qso 3550 | CW | PA2AA |                | 0 | D   |
row Sect=07
total points=3 m1=2
# 3 x 2
cabrillo score=6 qsos=4
cabhead CONTEST: PABEKER-CW
print lines=5
printline 1000  3.5  PA2AA           599 R12     599 R07     07    1

contest PABEKERSSB proposed=QSL_regio sent=12
qso 3700 | LSB | PA2AA | SectionText=33 | 1 | 100 |
cabrillo score=1 qsos=1
cabhead CONTEST: PABEKER-SSB

# UBA from Belgium: three points a contact, each section once; foreign countries count in
# spring; a foreign station's exchange is dropped outside winter
me ON4ABC cq=14 itu=27
offered UBAON UBASPRING UBAWINTER
contest UBAON proposed=001_Section sent=001_ACC
qso 3550 | CW | ON5AA | RcvNrText=1 SectionText=ALT | 3 | 100 |
qso 3550 | CW | DL1AA | RcvNrText=2                 | 3 | 000 |
qso 3550 | CW | ON6AA | RcvNrText=3 SectionText=XYZ |   |     | Not a valid Section
qso 3550 | CW | ON6AA | RcvNrText=3                 |   |     | Empty section
qso 3550 | CW | ON5AA | RcvNrText=4                 | 0 | D   |
row Sect=ALT
total points=6 m1=1
cabrillo score=6 qsos=3
cabhead CONTEST: UBA-ON
cabline ON4ABC        599  001 ACC  ON5AA         599 001  ALT
print lines=4
printline    3550.0 CW  ON4ABC       599  001  ACC  ON5AA           599   001    ALT    ALT  3

contest UBASPRING proposed=001_Section sent=001_ACC
qso 3550 | CW | ON5AA | RcvNrText=1 SectionText=ALT | 3 | 100 |
qso 3550 | CW | DL1AA | RcvNrText=2                 | 3 | 010 |
qso 3550 | CW | F1AA  | RcvNrText=3                 | 3 | 010 |
total points=9 m1=1 m2=2
# 9 x (1 + 2)
cabrillo score=27 qsos=3
cabline ON4ABC        599  002 ACC  DL1AA         599 002

# from abroad: only Belgians outside winter; in winter a foreign pair counts with the
# serial in the section box
me DL1ABC cq=14 itu=28
contest UBAWINTER proposed=001 sent=001
qso 3550 | CW | F1AA  | SectionText=12  | 3 | 000 |
row Sect=12
qso 3550 | CW | ON5AA | SectionText=ALT | 3 | 100 |
qso 3550 | CW | F1AB  | SectionText=1X  |   |     | Invalid qsonr!!
total points=6 m1=1
cabrillo score=6 qsos=2
cabhead CONTEST: UBA-WINTER
cabline DL1ABC        599  001      F1AA          599  012
contest UBASPRING proposed=001 sent=001
qso 3550 | CW | F1AA  | RcvNrText=1 SectionText=5  |   |     | Only ON stations allowed
contest UBAON proposed=001 sent=001
qso 3550 | CW | ON5AA | RcvNrText=1 SectionText=ALT | 3 | 100 |
qso 3550 | CW | F1AA  | RcvNrText=2 SectionText=ALT |   |     | Only ON stations allowed
qso 3550 | CW | ON6AA | RcvNrText=2 SectionText=ALT | 3 | 000 |
total points=6 m1=1
cabrillo score=6 qsos=2

# winter from Belgium: the section of a Belgian, the serial of a foreign station, whose country
# counts; File > New offers the section alone
me ON4ABC cq=14 itu=27
contest UBAWINTER proposed=Section sent=ACC
qso 3550 | CW | ON5AA | SectionText=ALT | 3 | 100 |
qso 3550 | CW | DL1AA | SectionText=12  | 3 | 010 |
row Sect=12
qso 3550 | CW | F1AA  | SectionText=7   | 3 | 010 |
total points=9 m1=1 m2=2
# 9 x (1 + 2)
cabrillo score=27 qsos=3
cabline ON4ABC        599  001 ACC  ON5AA         599  ALT

# the next Saturday in Norway
clock 2026-11-14 09:20:00
me LA1ABC cq=14 itu=18 grid=JO59JW
offered NRRLVINTER NRRLFYLKE
# FYLKE: two points a contact; the county of the call's suffix once a band in each two-hour
# session from 07:00, which the log sets up through the sent-report box (the box is emptied
# once the plan is read, so the sessions show in the dupes and multipliers); the county sent
# is the one received last, the log's own at first
contest NRRLFYLKE proposed=Fylke sent=BUS
at 09:30:00
qso 3550 | CW | LA2AB/A | MiscText=OSL | 2 | 100 |
row Exchange1=BUS Sect=OSL MiscText=OSL
qso 3550 | CW | LA3AB/B | MiscText=OST | 2 | 100 |
row Exchange1=OSL Sect=OST
qso 3550 | CW | LA2AB/A | MiscText=OSL | 0 | D   |
qso 3550 | CW | SM5AA   | MiscText=OSL |   |     | Only LA, JX, JW stations can be worked.
qso 3550 | CW | LA5AB/E | MiscText=XYZ |   |     | Not a valid Fylke
# the session from 11:00 holds its first second: OSL counts anew at 11:00 and not at 11:30
at 11:00:00
qso 3550 | CW | LA6AB/A | MiscText=OSL | 2 | 100 |
at 11:30:00
qso 3550 | CW | LA7AB/A | MiscText=OSL | 2 | 000 |
total points=8 m1=3
# 8 x 3
cabrillo score=24 qsos=5
cabhead CONTEST: NRRLFYLKE
cabline LA1ABC        599 BUS  LA2AB/A       599 OSL
print lines=6
printline 20261114 0930     3550.00   CW LA1ABC        599 BUS   LA2AB/A          599  OSL  OSL    2

# VINTER: serial and four-character locator, the locator once a band; the own square is none
contest NRRLVINTER proposed=001
qso 3550 | CW | LA2AB | RcvNrText=1 GridSquareText=JP50 | 2 | 100 |
row Sect=JP50 NR=1 SentNR=1
qso 3550 | CW | LA3AB | RcvNrText=5 GridSquareText=JP50 | 2 | 000 |
qso 3550 | CW | LA4AB | RcvNrText=7 GridSquareText=JO59 | 2 | 000 |
qso 3550 | CW | LA5AB | RcvNrText=2 GridSquareText=IP90 |   |     | Wrong Grid! Valid Grids: JO, JP, JQ, KQ, IQ and KP
qso 3550 | CW | LA5AB | GridSquareText=JP60             |   |     | Missing Serial Number!
qso 7010 | CW | LA5AB | RcvNrText=3 GridSquareText=JP60 | 2 | 100 |
total points=8 m1=2
# 8 x 2
cabrillo score=16 qsos=4
cabhead CONTEST: NRRLVINTER
cabline LA1ABC        599 JO59  001    LA2AB         599 JP50    001
print lines=5
printline      3550.00   CW LA1ABC        599 001 JO59  LA2AB            599 001 JP50    JP50    2
)");
    // The contacts fall on two dates, 7 and 14 November, so no common time stamp is checked before
    // the program stops.
    EXPECT_TRUE(road.Stop());
}

// Both contests run in one program, CME under a date in 2008 and CNCW after the clock has moved on
// to 2026. CNCW has no me line and keeps EA4ABC, which sends 28079 in the first contest and M in
// the second.
TEST_F(NationalRoadTest, TheSpanishContests) {
    TestSupport::RoadTableRunner road(home.path());
    // CME counts 33044 and 08019 on 14 MHz and 08019 again on 7 MHz; EA3AC only repeats a code.
    // The 12 from DL1AA is a serial, so it is stored in Exchange1 and Sect stays empty. In CNCW
    // the first flag is the province and the second the district: EA4BB brings TO but shares the
    // log's own district, hence 100, and EA4CC shares the province too, hence 000. O, B, TO and IB
    // with the districts of EA1, EA3 and EA6 give 4 + 3.
    road.Run(R"(
# CME from Madrid on its fixed date: a point a contact; the INE code of a Spanish station once
# a band; a station outside Spain sends a serial number and counts no multiplier
clock 2008-08-14 18:30:00
me EA4ABC cq=14 itu=37
offered CME CNCW
contest CME proposed=18145 sent=28079
qso 14250 | USB | EA1AA | Exchange1Text=33044 | 1 | 100 |
row Sect=33044
qso 14250 | USB | EA3AA | Exchange1Text=08019 | 1 | 100 |
qso 7050  | LSB | EA3AB | Exchange1Text=08019 | 1 | 100 |
qso 14250 | USB | EA3AC | Exchange1Text=08019 | 1 | 000 |
qso 14250 | USB | DL1AA | Exchange1Text=12    | 1 | 000 |
row Exchange1=12 Sect=
qso 14250 | USB | EA5AA | Exchange1Text=52002 |   |     | Missing/Invalid INE!
qso 14250 | USB | EA5AA | Exchange1Text=1001  |   |     | Missing/Invalid INE!
qso 14250 | USB | F1AA  | Exchange1Text=12A   |   |     | Only numbers allowed
qso 14250 | USB | F1AA  |                     |   |     | Serial number needed
# the INE code a station sent comes back by the space bar
qso 14250 | USB | EA1AA |                     | 0 | D   |
row Sect=33044
total points=5 m1=3
# 5 x 3
cabrillo score=15 qsos=6
cabhead CONTEST: CME
cabline EA4ABC        59  28079  EA1AA         59  33044

# CNCW from Madrid: a point a Spanish contact; the province and the district once a band,
# never the own; a mobile station scores but counts nothing
clock 2026-11-07 16:30:00
contest CNCW sent=M
qso 7020 | CW | EA1AA   | SectionText=O  | 1 | 110 |
row Sect=O Exchange1=EA1
qso 7020 | CW | EA3AA   | SectionText=B  | 1 | 110 |
qso 7020 | CW | EA4BB   | SectionText=TO | 1 | 100 |
qso 7020 | CW | EA4CC   | SectionText=M  | 1 | 000 |
qso 7020 | CW | EA1BB/M | SectionText=LU | 1 | 000 |
qso 7020 | CW | EA6AA   | SectionText=IB | 1 | 110 |
# the province a station sent comes back by the space bar
qso 7020 | CW | EA1AA   |                | 0 | D   |
row Sect=O
qso 7020 | CW | EA5AA   | SectionText=XX |   |     | Missing/Invalid Section!
qso 7020 | CW | DL1AA   | SectionText=M  |   |     | Only EA stations allowed!
total points=6 m1=4 m2=3
# 6 x (4 + 3)
cabrillo score=42 qsos=7
cabhead CONTEST: CNCW
cabline EA4ABC        599 M      EA1AA         599 O
)");
    EXPECT_TRUE(road.Stop());
}

}  // namespace
