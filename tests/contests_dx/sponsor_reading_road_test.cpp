// Exchanges as the sponsors read them, on the real road: the power a station sends, the
// exchange proposed to the own station for a new log, and the WPX prefix of a call signed
// from another call area.

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "tests/support/road_table_runner.h"

namespace {

class SponsorReadingRoadTest : public TestSupport::RoadTableTest {};

// A power in kilowatts with a decimal point is logged and exported as it was sent: "1.5K"
// without its point would read as fifteen kilowatts.
TEST_F(SponsorReadingRoadTest, PowerKeepsItsDecimalPoint) {
    TestSupport::RoadTableRunner road(home.path());
    road.Run(R"(
clock 2026-02-21 12:00:00
me W1AW cq=5 itu=8 section=CT state=CT
contest ARRLDXCW proposed=CT
qso 14025 | CW | DL1AA | PowerText=1.5K | 3 | 100 |
row Power=1.5K
qso 14025 | CW | G3AA  | PowerText=0.5K | 3 | 100 |
row Power=0.5K
qso 14025 | CW | F5AA  | PowerText=100  | 3 | 100 |
row Power=100
cabrillo score=27 qsos=3
cabline DL1AA         599 1.5K
)");
    EXPECT_TRUE(road.Stop());
}

// Outside Japan the contest's exchange is the own CQ zone: the new log proposes it and the
// Cabrillo lines carry it, not a serial number. A home station whose exchange only its operator
// knows is offered a word to replace.
TEST_F(SponsorReadingRoadTest, NewLogsProposeTheOwnStationsExchange) {
    TestSupport::RoadTableRunner road(home.path());
    road.Run(R"(
clock 2026-04-11 07:00:00
me DL1ABC cq=14 itu=28
contest JIDXCW proposed=14
qso 14025 | CW | JA1ABC | Exchange1Text=10 | 1 | 100 |
cabrillo score=1 qsos=1
cabline DL1ABC        599 14  JA1ABC        599 10

me W6ABC cq=3 itu=6 section=SCV state=CA
contest JIDXSSB proposed=3

# home stations that send a district, province, canton or age are asked for it, never
# offered a serial number or their zone in its place (the placeholder itself never goes out)
me LZ1ABC cq=20 itu=28 section=DX state=-
proposes LZDX SentExchange=District
me HB9ABC cq=14 itu=28 section=DX state=-
proposes HELVETIA SentExchange=001_Canton
me I1ABC cq=15 itu=28 section=DX state=-
proposes ARIDX SentExchange=Province
me EA1ABC cq=14 itu=37 section=DX state=-
proposes EARTTY SentExchange=Province
me JA1ABC cq=25 itu=45 section=DX state=-
proposes JARTSWWRTY SentExchange=age
)");
    EXPECT_TRUE(road.Stop());
}

// The WPX contests count a call signed from another call area under that area's digit:
// K1ABC/8 is K8, and a K8 call worked later is no new prefix.
TEST_F(SponsorReadingRoadTest, WpxPrefixTakesTheAreaOfAOneDigitDesignator) {
    TestSupport::RoadTableRunner road(home.path());
    road.Run(R"(
clock 2026-05-30 12:00:00
me DL1ABC cq=14 itu=28
contest CQWPXCW sent=001
qso 14025 | CW | K1ABC/8 | RcvNrText=1 | - | 100 |
row CountryPrefix=K WPXPrefix=K8
qso 14025 | CW | K8XYZ   | RcvNrText=2 | - | 000 |
qso 14025 | CW | K1XYZ   | RcvNrText=3 | - | 100 |
qso 14025 | CW | LA1AB/9 | RcvNrText=4 | - | 100 |
row CountryPrefix=LA WPXPrefix=LA9
qso 14025 | CW | LA9XY   | RcvNrText=5 | - | 000 |
# 3 points a North American station, 1 a European one
total points=11 m1=3
)");
    EXPECT_TRUE(road.Stop());
}

}  // namespace
