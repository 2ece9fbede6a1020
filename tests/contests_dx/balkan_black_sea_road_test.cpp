// The Bulgarian, Black Sea, Turkish, Hungarian, Serbian and Romanian contests on the real road:
// the started program on a fresh data folder, the operator's keys, the log read back with
// sqlite3, the Cabrillo file and the printed log. The expected figures are the contests' rules
// worked by hand beside each row.

#include <gtest/gtest.h>

#include "tests/support/road_table_runner.h"

namespace {

// The tests play long scripts of operator input through the started program and compare its
// messages, log, Cabrillo file and printed lines with figures in the same script. A qso row gives
// frequency, mode, call and the boxes to fill, then the expected points and one digit for each of
// three multiplier kinds. D marks a dupe, and a row with a message but no figures expects the
// contact to be refused. The total, cabrillo and printline rows check the log built by the rows
// above them, so adding, moving or dropping a contact means working those figures again.
class BalkanBlackSeaRoadTest : public TestSupport::RoadTableTest {};

// The claimed score is the points times the sum of both multiplier kinds: LZDX 33 x 6 = 198, BSCI
// 30 x (1 + 5) = 180, TRCDX 43 x (2 + 3) = 215. A dupe scores 0 but stays in the log: the first
// LZDX block has seven scoring rows plus DL1ABC again, hence qsos=8, while the refused LZ3XYZ is
// not counted. LZDX takes the zone multiplier from the call, but BSCI and TRCDX take it from the
// typed zone: JA1ABC sending 28 brings no new zone in BSCI because DL2ABC already gave 28.
TEST_F(BalkanBlackSeaRoadTest, TheZoneContestsLzDxBsciAndTrc) {
    // One runner plays all the blocks on one data folder. A me line holds until the next one, so
    // BSCI and TRCDX still log as DL1ABC, while a contest line starts a new tally: TA2ABC on 14025
    // is worked in both TRCDX blocks, for 10 points and then for 1, and is no dupe the second
    // time.
    TestSupport::RoadTableRunner road(home.path());
    road.Run(R"(
me LZ1ABC cq=20 itu=28 section=DX state=-
offered LZDX
offered BSCI
offered TRCDX
contest LZDX sent=BU
# a Bulgarian station 10 and its district; the own continent 1, another 3; districts and
# zones are one multiplier, once per band
qso 14025 | CW | LZ2XYZ | SectionText=SF | 10 | 100 |
qso 14025 | CW | DL1ABC | SectionText=28 | 1  | 100 |
qso 14025 | CW | W1XYZ  | SectionText=8  | 3  | 100 |
# a zone copied as 8 is stored 08, but the multiplier is the zone of the call: 06 is new
qso 14025 | CW | W6ABC  | SectionText=8  | 3  | 100 |
# and W2's zone 08 was worked already
qso 14025 | CW | W2XYZ  | SectionText=8  | 3  | 000 |
# the space bar offers the zone of the call
qso 21025 | CW | W6XYZ  |                | 3  | 100 |
qso 7025  | CW | LZ2XYZ | SectionText=SF | 10 | 100 |
qso 14025 | CW | DL1ABC | SectionText=28 | 0  | D   |
qso 14025 | CW | LZ3XYZ | SectionText=XX |    |     | Missing/Invalid District!
# 10 + 1 + 3 + 3 + 3 + 3 + 10; SF 28 08 06 on 14, 06 on 21, SF on 7
total points=33 m1=6
cabrillo score=198 qsos=8
cabhead START-OF-LOG: 2.0
cabhead CONTEST: LZ-DX
cabline W6ABC         599 08
print
printline   14025.0 CW   LZ1ABC       599 BU    W6ABC           599 08   08    3
printline    7025.0 CW   LZ1ABC       599 BU    LZ2XYZ          599 SF   SF   10

me DL1ABC cq=14 itu=28 section=DX state=-
contest LZDX sent=28
# from Germany: Bulgaria 10, the own country and continent 1, another continent 3
qso 14025 | CW | LZ1XYZ | SectionText=BU | 10 | 100 |
qso 14025 | CW | DL2ABC | SectionText=28 | 1  | 100 |
qso 14025 | CW | JA1ABC | SectionText=45 | 3  | 100 |
total points=14 m1=3
cabrillo score=42 qsos=3
cabline DL1ABC        599 28     LZ1XYZ        599 BU

contest BSCI sent=28
# a member country 10 whatever it sends, and its country; the own zone 1 on any continent;
# another zone 3 on the own continent and 5 elsewhere; a headquarters station 10
qso 14025 | CW | DL2ABC | SectionText=28    | 10 | 110 |
qso 14025 | CW | JA1ABC | SectionText=28    | 1  | 000 |
qso 14025 | CW | F5ABC  | SectionText=27    | 3  | 010 |
qso 14025 | CW | W1XYZ  | SectionText=5     | 5  | 010 |
qso 14025 | CW | 4X1AB  | SectionText=BSHQ5 | 10 | 010 |
qso 14025 | CW | G4ABC  | SectionText=HQ    | 1  | 010 |
qso 14025 | CW | PY1AA  | SectionText=0     |    |     | Invalid Zone
qso 14025 | CW | DL2ABC | SectionText=28    | 0  | D   |
# 10 + 1 + 3 + 5 + 10 + 1; the country DL; zones 28 27 05 and BSHQ5, HQ
total points=30 m1=1 m2=5
cabrillo score=180 qsos=7
cabhead START-OF-LOG: 2.0
cabhead CONTEST: BSCI-HF
cabline DL1ABC        599 28     W1XYZ         599 05

contest TRCDX sent=28
# a TRC station 10, no zone, its country the second multiplier; a zone 5 is stored 05
qso 14025 | CW | TA2ABC | SectionText=TRC | 10 | 010 |
qso 14025 | CW | DL2ABC | SectionText=28  | 1  | 100 |
qso 14025 | CW | W1XYZ  | SectionText=5   | 1  | 100 |
qso 14025 | CW | K2XYZ  | SectionText=05  | 1  | 000 |
qso 14025 | CW | TA3XYZ | SectionText=TRC | 10 | 000 |
qso 14025 | CW | LZ1XYZ | SectionText=TRC | 10 | 010 |
qso 7025  | CW | TA2ABC | SectionText=TRC | 10 | 010 |
# no contest on 160 m, whatever was sent; zone 0 and letters other than TRC are refused
qso 1825  | CW | F5ABC  | SectionText=27  |    |     | No contest on this band!
qso 14025 | CW | PY1AA  | SectionText=0   |    |     | Invalid Zone
qso 14025 | CW | G4ABC  | SectionText=ABC |    |     | Invalid ID, need TRC
# 43 points; zones 28 05; TRC countries TA and LZ on 14, TA on 7: the claim counts both
total points=43 m1=2 m2=3
cabrillo score=215 qsos=7
cabhead START-OF-LOG: 2.0
cabhead CONTEST: TRCDX
cabline DL1ABC        599 28     W1XYZ         599 05

contest TRCDX sent=TRC
# two TRC stations working each other score 1
qso 14025 | CW | TA2ABC | SectionText=TRC | 1  | 010 |
qso 14025 | CW | F5ABC  | SectionText=27  | 1  | 100 |
)");
}

// What a station must send depends on where it is, so the same box is judged in two ways: in HADX
// from Germany, XX from HA5XYZ fails as a county and AB from G4ABC fails as a number. The
// multiplier turns with the own side too: from Hungary m1 counts countries, 12 x 3 = 36, from
// Germany it counts Hungarian counties per band, ZA and BP on 14 and ZA on 7, 29 x 3 = 87. YOHFDX
// keeps countries in m1 and counties in m2, 31 x (3 + 2) = 155. In YUDX, YU7ABC/MM has an unworked
// prefix but stays at 000 because it is at sea.
TEST_F(BalkanBlackSeaRoadTest, TheSerialContestsHaDxYuDxAndYoDx) {
    // The runner must outlive the script, because the query at the end reads the same data folder.
    // DL2ABC is logged in several blocks here with other numbers, such as 3 and 5 in HADX, so the
    // query has to ask for 007 as well as for the call. A result of exactly one 007 shows that the
    // YOHFDX contact was stored padded and that no other DL2ABC row matches.
    TestSupport::RoadTableRunner road(home.path());
    road.Run(R"(
me HA1ABC cq=15 itu=28 section=DX state=-
offered HADX
offered YUDX
offered YOHFDX
contest HADX sent=BP
# from Hungary: another Hungarian station 1, the own continent 3, another 5; countries count
qso 14025 | CW | HA2XYZ | Exchange1Text=ZA | 1 | 100 |
qso 14025 | CW | DL1ABC | Exchange1Text=1  | 3 | 100 |
qso 14025 | CW | W1XYZ  | Exchange1Text=2  | 5 | 100 |
qso 14025 | CW | DL2ABC | Exchange1Text=3  | 3 | 000 |
qso 14025 | CW | HA3XYZ | Exchange1Text=XX |   |     | Missing/Invalid HA county!
total points=12 m1=3
cabrillo score=36 qsos=4
cabhead START-OF-LOG: 2.0
cabhead CONTEST: HA-DX
cabline HA1ABC        599 BP     HA2XYZ        599 ZA

me DL1ABC cq=14 itu=28 section=DX state=-
contest HADX sent=001
# from Germany: a Hungarian station 6 and its county; the own country and continent 1,
# another continent 3
qso 14025 | CW | HA2XYZ | Exchange1Text=ZA | 6 | 100 |
qso 14025 | CW | HA3XYZ | Exchange1Text=BP | 6 | 100 |
qso 14025 | CW | HA4XYZ | Exchange1Text=ZA | 6 | 000 |
qso 14025 | CW | F5ABC  | Exchange1Text=12 | 1 | 000 |
qso 14025 | CW | DL2ABC | Exchange1Text=5  | 1 | 000 |
qso 14025 | CW | W1XYZ  | Exchange1Text=7  | 3 | 000 |
qso 7025  | CW | HA2XYZ | Exchange1Text=ZA | 6 | 100 |
qso 14025 | CW | HA5XYZ | Exchange1Text=XX |   |     | Missing/Invalid HA county!
qso 14025 | CW | G4ABC  | Exchange1Text=AB |   |     | Missing/Invalid qsonr!!
total points=29 m1=3
cabrillo score=87 qsos=7
cabline DL1ABC        599 001    HA2XYZ        599 ZA
print
printline   HA2XYZ          599    ZA  ZA    6
printline   W1XYZ           599   007        3

contest YUDX
# 1 point for the own country, 2 the own continent (a Serbian station too), 4 another; the
# WPX prefixes of Serbian stations once per band, never of one at sea
qso 14025 | CW | YU1ABC    | RcvNrText=1 | 2 | 100 |
qso 14025 | CW | YU1XYZ    | RcvNrText=2 | 2 | 000 |
qso 14025 | CW | YU7ABC/MM | RcvNrText=3 | 2 | 000 |
qso 14025 | CW | DL2ABC    | RcvNrText=4 | 1 | 000 |
qso 14025 | CW | W1XYZ     | RcvNrText=5 | 4 | 000 |
qso 7025  | CW | YU1ABC    | RcvNrText=6 | 2 | 100 |
qso 14025 | CW | YT2ABC    | RcvNrText=7 | 2 | 100 |
# (a station worked on this frequency before would bring its number from the band map)
qso 14025 | CW | ON4ABC    |             |   |     | Missing/Invalid Serial Number
total points=15 m1=3
cabrillo score=45 qsos=7
cabhead START-OF-LOG: 2.0
cabhead CONTEST: YU-DX
cabline DL1ABC        599 0001   YU1ABC        599 0001
print
printline   14025.0 CW   DL1ABC       599 01   YU1ABC          599 0001   YU1   2

contest YOHFDX
# from Germany: a Romanian station 8, its county, never a country; the own country 1, the
# own continent 2, another 4; a serial 7 is stored 007
qso 14025 | CW | DL2ABC | Exchange1Text=7  | 1 | 100 |
qso 14025 | CW | YO2XYZ | Exchange1Text=TM | 8 | 010 |
qso 14025 | CW | YO3XYZ | Exchange1Text=B  | 8 | 010 |
qso 14025 | CW | YO4XYZ | Exchange1Text=TM | 8 | 000 |
qso 14025 | CW | F5ABC  | Exchange1Text=12 | 2 | 100 |
qso 14025 | CW | JA1ABC | Exchange1Text=13 | 4 | 100 |
qso 14025 | CW | YO5XYZ | Exchange1Text=XX |   |     | Missing/Invalid Section!
qso 14025 | CW | G4ABC  | Exchange1Text=AB |   |     | Only numbers allowed
total points=31 m1=3 m2=2
cabrillo score=155 qsos=6
cabhead START-OF-LOG: 2.0
cabhead CONTEST: YO-DX-HF
cabline DL1ABC        599 001    DL2ABC        599 007
print
printline   14025.0 CW   DL1ABC       599  001  DL2ABC          599   007  DL     1
printline   YO2XYZ          599    TM  TM     8

me YO3ABC cq=20 itu=28 section=DX state=-
contest YOHFDX sent=B
# from Romania: another Romanian station is refused; the own continent 4, another 8
qso 14025 | CW | YO2XYZ | Exchange1Text=TM |   |     | YO stations not allowed
qso 14025 | CW | F5ABC  | Exchange1Text=1  | 4 | 100 |
qso 14025 | CW | JA1ABC | Exchange1Text=2  | 8 | 100 |
qso 14025 | CW | W1XYZ  | Exchange1Text=3  | 8 | 100 |
total points=20 m1=3
cabrillo score=60 qsos=3
cabline YO3ABC        599 B      F5ABC         599 001
)");
    // The serial number the operator typed as 7 is kept with three digits.
    EXPECT_EQ(road.Sql("select Exchange1 from ZUZOR where Call = 'DL2ABC' and Exchange1 = '007'").trimmed(),
              QStringLiteral("007"));
}

}  // namespace
