// The European Sprint and the European HF championship on the real road: the started program
// on an empty data folder, the operator's keys, the log read back with sqlite3, the Cabrillo
// file. The expected figures are the contests' rules worked by hand beside each row.

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "tests/support/road_table_runner.h"

namespace {

class EuropeanRoadTest : public TestSupport::RoadTableTest {};

TEST_F(EuropeanRoadTest, TheSprintsAndTheChampionshipFromGermany) {
    TestSupport::RoadTableRunner road(home.path());
    road.Run(R"(
clock 2026-10-10 15:00:00
me DL1ABC cq=14 itu=28
offered EUSCW EUSSSB EUHFC KVP
# the sprint: serial and name, one point each, no multipliers; from Europe anyone counts
contest EUSCW proposed=OpName sent=###_FRED
qso 14030 | CW | W1AW | RcvNrText=1 NameText=BOB | 1 | 000 |
row NR=1 Name=BOB SentNR=1
qso 14030 | CW | F1AA | RcvNrText=7 NameText=ANN | 1 | 000 |
qso 14030 | CW | G4CC | NameText=JIM             |   |     | Missing Serial Number!
qso 14030 | CW | G4CC | RcvNrText=3              |   |     | Missing Name!
qso 14030 | CW | F1AA | RcvNrText=8 NameText=ANN | 0 | D   |
qso 7030  | CW | F1AA | RcvNrText=9 NameText=ANN | 1 | 000 |
total points=3 m1=0
cabrillo score=3 qsos=4
cabhead CONTEST: EU-Sprint-CW
cabline DL1ABC     0002  FRED           F1AA       0007  ANN

contest EUSSSB proposed=OpName sent=###_FRED
qso 14200 | USB | OK1AA | RcvNrText=5 NameText=PETR | 1 | 000 |
cabrillo score=1 qsos=1
cabhead CONTEST: EU-Sprint-SSB
cabline DL1ABC     0001  FRED           OK1AA      0005  PETR

# the championship: one point between Europeans, each year once per band; a station
# outside Europe is logged for nothing
contest EUHFC proposed=year(2) sent=85
qso 14030 | CW  | F1AA  | SectionText=85 | 1 | 100 |
qso 14200 | USB | G4CC  | SectionText=85 | 1 | 000 |
qso 7030  | CW  | OK1AA | SectionText=85 | 1 | 100 |
qso 14030 | CW  | W1AW  | SectionText=59 | 0 | 000 |
qso 14030 | CW  | F1AB  | SectionText=5X |   |     | Exchange Not numeric
qso 14030 | CW  | F1AB  |                |   |     | Not a 2 digit year
# a dupe gets its year back from the space bar
qso 14030 | CW  | F1AA  |                | 0 | D   |
row Sect=85
total points=3 m1=2
# 3 x 2
cabrillo score=6 qsos=5
cabhead CONTEST: EUHFC

# KVP: Slovenians on 80 m only, 2 in CW and 1 in LSB, years per band and mode
me S51ABC cq=15 itu=28
contest KVP proposed=year(2) sent=70
qso 3550 | CW  | S52AA | SectionText=70 | 2 | 100 |
qso 3550 | CW  | S53AA | SectionText=70 | 2 | 000 |
qso 3700 | LSB | S54AA | SectionText=70 | 1 | 100 |
qso 7020 | CW  | S55AA | SectionText=71 |   |     | Only 80 m contacts allowed
qso 3550 | CW  | DL1AA | SectionText=71 |   |     | Only S5 to S5 contacts allowed
total points=5 m1=2
cabrillo score=10 qsos=3
cabhead CONTEST: KVP
)");
    EXPECT_TRUE(road.Stop());
}

// A portable station works portable stations: the Cabrillo file names both whole, in the
// Sprint's own layout and in the common layouts of other contests, the longest call the call
// box takes too; a call longer than its column moves the rest of the line right.
TEST_F(EuropeanRoadTest, LongPortableCallsStandWholeInTheCabrilloLines) {
    TestSupport::RoadTableRunner road(home.path());
    road.Run(R"(
clock 2026-10-10 15:00:00
me HB9/DL1XYZ/P cq=14 itu=28
contest EUSCW sent=###_FRED
qso 14030 | CW | HB0/DL1ABC/P    | RcvNrText=1 NameText=BOB  | 1 | 000 |
qso 14030 | CW | VK9X/DL1ABC/QRP | RcvNrText=2 NameText=ANN  | 1 | 000 |
qso 14030 | CW | F1AA            | RcvNrText=3 NameText=JEAN | 1 | 000 |
cabrillo qsos=3
cabline HB9/DL1XYZ/P 0001  FRED           HB0/DL1ABC/P 0001  BOB
cabline HB9/DL1XYZ/P 0002  FRED           VK9X/DL1ABC/QRP 0002  ANN
cabline HB9/DL1XYZ/P 0003  FRED           F1AA       0003  JEAN

clock 2026-11-28 14:00:00
contest CQWWCW sent=14
qso 14025 | CW | VK9X/DL1ABC/QRP | CQZoneText=29 | - | - |
qso 14025 | CW | F1AA            | CQZoneText=14 | - | - |
cabrillo qsos=2
cabline HB9/DL1XYZ/P  599 14     VK9X/DL1ABC/QRP 599 29
cabline HB9/DL1XYZ/P  599 14     F1AA          599 14

clock 2026-11-07 21:30:00
me W1AW cq=5 itu=8 section=CT state=CT
contest SSCW sent=A_98_CT
qso 7025 | CW | KP4/W1ABCD/QRP | SSExchange=1U_00_PR | - | - |
box inconsistent with Operator Category | Yes
cabrillo qsos=1
cabline W1AW       0001 A 98 CT  KP4/W1ABCD/QRP 0001 U 00 PR
)");
    EXPECT_TRUE(road.Stop());
}

}  // namespace
