// The sent exchange a new log proposes, on the real road from an empty data folder: where it is
// a placeholder (the own oblast, department, province or grid), File > New's OK refuses it and
// says what to put there; the value the operator then gives is what every contact and the
// Cabrillo file send. A department 59 goes out without a question about a report.

#include <gtest/gtest.h>

#include "tests/support/road_table_runner.h"

namespace {

class ContestMatrixExchangeRoad : public TestSupport::RoadTableTest {};

TEST_F(ContestMatrixExchangeRoad, APlaceholderIsRefusedAtOkAndTheGivenValueGoesOut) {
    TestSupport::RoadTableRunner road(home.path());
    road.Run(R"(
me UR5EAA cq=16 itu=29 section=DX state=-
box The sent exchange still holds "Your Oblast", which only stands in for a value: put your own oblast there | OK
contest UKRAINDX proposed=Your_Oblast then=DN
qso 14025 | CW | DL1AA | Exchange1Text=5 | - | - |
cabrillo qsos=1
cabline UR5EAA        599 DN

me F5ABC cq=14 itu=27 section=DX state=-
box put your own department there | OK
contest REFCW proposed=Department then=59
qso 14025 | CW | F6AA | Exchange1Text=7 | 6 | 100 |
cabrillo qsos=1
cabline F5ABC         599 59

me ON4ABC cq=14 itu=27 section=DX state=-
box The sent exchange still holds "Prov", which only stands in for a value: put your own province there | OK
contest UBACW proposed=001_Prov then=001_LG
qso 14025 | CW | ON5AA | RcvNrText=12 Exchange1Text=AN | 1 | 100 |
cabrillo qsos=1
cabline ON4ABC        599 0001 LG ON5AA         599 0012 AN

# no own grid in the station data: the grid the log sends is the own square
me DL1ABC cq=14 itu=28 section=DX state=-
box put your own 4 digit grid there | OK
contest MAKRORTTY proposed=4_digit_Grid then=JO59
qso 14080 | RTTY | DL2AA | GridSquareText=JO50 | 1002 | 000 |
)");
    EXPECT_TRUE(road.Stop());
}

// A value the contest would refuse from another Ukrainian station (oblast "ZZ") is refused at
// File > New's OK as the placeholder is; the right oblast then goes out in every line.
TEST_F(ContestMatrixExchangeRoad, AWrongOblastIsRefusedAtOkTheRightOneGoesOut) {
    TestSupport::RoadTableRunner road(home.path());
    road.Run(R"(
me UR5EAA cq=16 itu=29 section=DX state=-
box The sent exchange "ZZ" is one this contest refuses from another station (Missing/Invalid Oblasts!! (oblast, two letters such as CH)): put your own oblast there (the Sent Exchange box of this dialog). | OK
contest UKRAINDX sent=ZZ then=DN
qso 14025 | CW | DL1AA | Exchange1Text=5 | - | - |
cabrillo qsos=1
cabline UR5EAA        599 DN
)");
    EXPECT_TRUE(road.Stop());
}

}  // namespace
