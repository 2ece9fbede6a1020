// The RSGB 80 m club championship and low-power contest on the real road: the started program
// on an empty data folder, the operator's keys, the log read back, the Cabrillo file and the
// printed log. The expected figures are the contests' rules worked by hand beside each row.

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "tests/support/road_table_runner.h"

namespace {

class RsgbShortRoadTest : public TestSupport::RoadTableTest {};

TEST_F(RsgbShortRoadTest, ClubChampionshipAndLowPower) {
    TestSupport::RoadTableRunner road(home.path());
    road.Run(R"(
# a Monday evening in March: 20:00 to 21:30
clock 2026-03-02 20:05:00
me G4ABC cq=14 itu=27
offered RSGB80MCC RSGBLP
contest RSGB80MCC proposed=001
# every contact 1 point, serials up to 999
qso 3550 | CW | DL1AA | RcvNrText=999 | 1 | 000 |
qso 3550 | CW | GM3AA |               |   |     | Missing/Invalid Serial Number
qso 3550 | CW | GM3AA | RcvNrText=12  | 1 | 000 |
# once on each band and mode
qso 3550 | CW | GM3AA | RcvNrText=12  | 0 | D   |
total points=2
cabrillo score=2 qsos=3
cabhead CONTEST: RSGB-80M-CC
cabline G4ABC         599 001    DL1AA         599 999
print lines=4
printline    3550.0 CW    G4ABC        599  002  GM3AA           599  012  1

# from abroad only the United Kingdom's stations
me DL1ABC cq=14 itu=28
contest RSGB80MCC proposed=001
qso 3550 | CW | W1AW  | RcvNrText=5 |   |     | At least one RSGB-station needed in qso
qso 3550 | CW | G3XYZ | RcvNrText=5 | 1 | 000 |
total points=1
cabrillo score=1 qsos=1

# the low-power contest: a Tuesday, 09:00 to 12:00
clock 2026-03-03 09:05:00
me G4ABC cq=14 itu=27
contest RSGBLP proposed=001_10W
# up to 10 W: 15 from /P and /M, else 10; more, and QRO: 5
qso 3550 | CW | G3AA/P | RcvNrText=1 PowerText=W5  | 15 | 000 |
qso 3550 | CW | G3BB   | RcvNrText=2 PowerText=10W | 10 | 000 |
qso 3550 | CW | G3CC   | RcvNrText=3 PowerText=100 | 5  | 000 |
qso 3550 | CW | G3DD   | RcvNrText=4 PowerText=QRO | 5  | 000 |
row Power=QRO NR=4
qso 3550 | CW | G3EE   | RcvNrText=5 PowerText=ABC |    |     | Wrong format for Power. Use W5, 1W5, 10W or QRO.
qso 3550 | CW | G3EE   | RcvNrText=5               |    |     | Missing power exchange
# once on each band
qso 3550 | CW | G3BB   | RcvNrText=6 PowerText=10W | 0  | D   |
total points=35
cabrillo score=35 qsos=5
cabhead CONTEST: RSGB-LOW-POWER
cabline G4ABC         599 001  10W    G3AA/P        599 001  W5
print lines=6
printline    3550.0 CW    G4ABC        599  002   10W  G3BB            599  002 10W  10
)");
    EXPECT_TRUE(road.Stop());
}

}  // namespace
