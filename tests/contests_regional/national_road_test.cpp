// The national contests of the Netherlands, Belgium, Norway and Spain on the real road: the
// started program on an empty data folder, the operator's keys, the log read back with
// sqlite3, the Cabrillo file and the printed log. The expected figures are the contests'
// rules worked by hand beside each row.

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "tests/support/road_table_runner.h"

namespace {

class NationalRoadTest : public TestSupport::RoadTableTest {};

TEST_F(NationalRoadTest, TheDutchAndBelgianContests) {
    TestSupport::RoadTableRunner road(home.path());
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
)");
    EXPECT_TRUE(road.Stop());
}

}  // namespace
