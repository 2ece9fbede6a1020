// The contests whose section lists take the sponsors' own codes, on the real road: the started
// program on a fresh data folder, the operator's keys, the log read back with sqlite3 and the
// Cabrillo file. Each table works the codes a station of the country really sends; the
// figures beside them are the contests' rules worked by hand.

#include <gtest/gtest.h>

#include "tests/support/road_table_runner.h"

namespace {

class SponsorListsRoadTest : public TestSupport::RoadTableTest {};

// Hajdu-Bihar HB, Szabolcs-Szatmar-Bereg SA, Nograd NG and Jasz-Nagykun-Szolnok SZ are four
// counties; a member number is a multiplier of its own on each band, however many zeros lead it.
TEST_F(SponsorListsRoadTest, HaDxFromEnglandAndFromHungaryWithAMemberNumber) {
    TestSupport::RoadTableRunner road(home.path());
    road.Run(R"(
me G4ABC cq=14 itu=27 section=DX state=-
contest HADX sent=001
qso 14025 | CW | HA8XYZ | Exchange1Text=HB   | 6 | 100 |
qso 14025 | CW | HA0XYZ | Exchange1Text=SA   | 6 | 100 |
qso 14025 | CW | HA6XYZ | Exchange1Text=NG   | 6 | 100 |
qso 14025 | CW | HA7XYZ | Exchange1Text=SZ   | 6 | 100 |
qso 14025 | CW | HA5XYZ | Exchange1Text=123  | 6 | 100 |
row Sect=123 NR=0
qso 14025 | CW | HA9XYZ | Exchange1Text=77   | 6 | 100 |
qso 7025  | CW | HA5XYZ | Exchange1Text=0123 | 6 | 100 |
row Sect=123 Exchange1=123
qso 7025  | CW | HA8XYZ | Exchange1Text=HB   | 6 | 100 |
qso 14025 | CW | G3XYZ  | Exchange1Text=5    | 1 | 000 |
# the codes the list once held in their place
qso 14025 | CW | HA3XYZ | Exchange1Text=HA   |   |     | Missing/Invalid HA county!
qso 14025 | CW | HA3XYZ | Exchange1Text=JN   |   |     | Missing/Invalid HA county!
qso 14025 | CW | HA3XYZ | Exchange1Text=NO   |   |     | Missing/Invalid HA county!
# 8 x 6 + 1; HB SA NG SZ 123 77 on 14 MHz, 123 and HB on 7 MHz
total points=49 m1=8
cabrillo score=392 qsos=9
cabline HA5XYZ        599 123
cabline HA0XYZ        599 SA

me HA1ABC cq=15 itu=28 section=DX state=-
contest HADX sent=123
# from Hungary the countries count: another Hungarian station 1, the own continent 3, another 5
qso 14025 | CW | HA2XYZ | Exchange1Text=456 | 1 | 100 |
qso 14025 | CW | HA3XYZ | Exchange1Text=HB  | 1 | 000 |
qso 14025 | CW | DL1ABC | Exchange1Text=1   | 3 | 100 |
qso 14025 | CW | W1XYZ  | Exchange1Text=2   | 5 | 100 |
total points=10 m1=3
cabrillo score=30 qsos=4
cabline HA1ABC        599 123    HA2XYZ        599 456
)");
    EXPECT_TRUE(road.Stop());
}

// Bucharest is BU; B, which logs of the list's earlier file hold, is the same county.
TEST_F(SponsorListsRoadTest, YoDxFromGermanyWorkingBucharest) {
    TestSupport::RoadTableRunner road(home.path());
    road.Run(R"(
me DL1ABC cq=14 itu=28 section=DX state=-
contest YOHFDX
qso 14025 | CW | YO3XYZ | Exchange1Text=BU | 8 | 010 |
row Sect=BU
qso 14025 | CW | YO3ABC | Exchange1Text=B  | 8 | 000 |
row Sect=BU
qso 7025  | CW | YO3ABC | Exchange1Text=B  | 8 | 010 |
qso 14025 | CW | DL2ABC | Exchange1Text=7  | 1 | 100 |
# 8 + 8 + 8 + 1; DL, BU on 14 and 7 MHz
total points=25 m1=1 m2=2
cabrillo score=75 qsos=4
cabline YO3XYZ        599 BU
cabline YO3ABC        599 BU
)");
    EXPECT_TRUE(road.Stop());
}

// Lovech LV, Montana MN, Pernik PK, Razgrad RZ, Silistra SS and Shumen SN, as the sponsor
// spells them; LO, the list's old spelling of Lovech, is no district.
TEST_F(SponsorListsRoadTest, LzDxWorkingTheSixDistricts) {
    TestSupport::RoadTableRunner road(home.path());
    road.Run(R"(
me DL1ABC cq=14 itu=28 section=DX state=-
contest LZDX sent=28
qso 14025 | CW | LZ1AA | SectionText=LV | 10 | 100 |
qso 14025 | CW | LZ1BB | SectionText=MN | 10 | 100 |
qso 14025 | CW | LZ1CC | SectionText=PK | 10 | 100 |
qso 14025 | CW | LZ2AA | SectionText=RZ | 10 | 100 |
qso 14025 | CW | LZ2BB | SectionText=SS | 10 | 100 |
qso 14025 | CW | LZ2CC | SectionText=SN | 10 | 100 |
row Sect=SN
qso 14025 | CW | LZ3AA | SectionText=LV | 10 | 000 |
qso 14025 | CW | LZ3BB | SectionText=LO |    |     | Missing/Invalid District!
total points=70 m1=6
cabrillo score=420 qsos=7
cabline LZ2CC         599 SN
)");
    EXPECT_TRUE(road.Stop());
}

// Pesaro-Urbino is PS, and PU the spelling the rules also accept: one province, stored PS.
// ROMA is Roma's RM. SU is in no list of the sponsor.
TEST_F(SponsorListsRoadTest, AriDxWorkingPesaroUrbinoAsPsAndPu) {
    TestSupport::RoadTableRunner road(home.path());
    road.Run(R"(
me DL1ABC cq=14 itu=28 section=DX state=-
contest ARIDX proposed=001
qso 14025 | CW | I6AAA  | SectionText=PS   | 10 | 010 |
row Sect=PS
qso 14025 | CW | I6BBB  | SectionText=PU   | 10 | 000 |
row Sect=PS
qso 7025  | CW | I6BBB  | SectionText=PU   | 10 | 010 |
row Sect=PS
qso 14025 | CW | I0AAA  | SectionText=ROMA | 10 | 010 |
row Sect=RM
qso 14025 | CW | I0BBB  | SectionText=RM   | 10 | 000 |
qso 14025 | CW | IS0AAA | SectionText=SU   |    |     | Missing/Invalid ARI Province
# 5 x 10; PS on 14 and 7 MHz, RM on 14 MHz
total points=50 m1=0 m2=3
cabrillo score=150 qsos=5
cabline I6BBB         599   PS
)");
    EXPECT_TRUE(road.Stop());
}

// The JD1 islands are the areas 48 Ogasawara, 49 Okinotorishima and 50 Minamitorishima; 51 is none.
TEST_F(SponsorListsRoadTest, JaDomesticWorkingTheJd1Islands) {
    TestSupport::RoadTableRunner road(home.path());
    road.Run(R"(
clock 2026-05-02 12:00:00
me JA1AA cq=25 itu=45 section=DX state=-
contest JADOMESTIC proposed=Section sent=10H
qso 7025 | CW | JD1AAA | Exchange1Text=48M | 1 | 100 |
qso 7025 | CW | JD1BBB | Exchange1Text=49M | 1 | 100 |
row Sect=49
qso 7025 | CW | JD1CCC | Exchange1Text=50M | 1 | 100 |
row Sect=50
qso 7025 | CW | JD1DDD | Exchange1Text=51M |   |     | Missing/Invalid Section
total points=3 m1=3
)");
    EXPECT_TRUE(road.Stop());
}

}  // namespace
