// Nothing of one log enters the next: File > New after a log of another contest starts the
// first contact of the new log as a fresh program would, whatever the last contact of the log
// before left in the window's contact (a WAE number of "none" and row kind, a check of the
// one-line exchange).

#include <gtest/gtest.h>

#include "tests/support/road_table_runner.h"

namespace {

class NewLogAfreshRoadTest : public TestSupport::RoadTableTest {};

// After WAE (a contact logged, one refused for want of a number), XMAS logs its
// first contact with no number and no exchange, as a fresh XMAS log does; after a Roundup
// log, the first contact of a 160 m log has no check; and the next WAE log starts afresh too.
TEST_F(NewLogAfreshRoadTest, TheFirstContactOfANewLogKeepsNothingOfTheLogBefore) {
    TestSupport::RoadTableRunner road(home.path());
    road.Run(R"(
clock 2026-08-08 12:00:00
me DL1ABC cq=14 itu=28 section=DX state=-
contest WAESSB
qso 14200 | USB | W1ABC | RcvNrText=1 | 1 | 100 |
qso 14200 | USB | W1XYZ |             | | | No/Invalid serial number.
contest XMAS proposed=DOK sent=B01
qso 14025 | CW | DL2ABC | | 1 | 100 |
row NR=0 Exchange1= CK=0 ZN=14
contest WAESSB
qso 14200 | USB | W1ABC | RcvNrText=2 | 1 | 100 |
row NR=2 Exchange1=QSO
contest RRSSB sent=TABLES_72_CT
qso 14250 | USB | K1AA | SSExchange=SUE_25_CT | 2 | 100 |
row CK=25
contest RSGB2ND160 proposed=001
qso 1830 | CW | F1AA | RcvNrText=2 | 1 | 000 |
row CK=0 NR=2 Exchange1=
)");
    EXPECT_TRUE(road.Stop());
}

}  // namespace
