// The British contests on the real road: the started program on a fresh data folder, the
// operator's keys, the log read back with sqlite3 and the Cabrillo file. The expected figures
// are the contests' rules worked by hand beside each row.

#include <gtest/gtest.h>

#include "tests/support/road_table_runner.h"

namespace {

// The tests enter contacts into the started program from a script and check points, multiplier
// digits, refusals, totals and Cabrillo lines against figures written in it. The contests are
// played from different own stations, because the own location decides who may be worked, what a
// contact scores and what counts as a multiplier. Blocks of one test share a runner and its data
// folder, yet each contest line opens a separate log with its own totals. Where a test queries the
// database, it does so after the script and before stopping the program, to see stored columns
// that the totals do not show.
class BritishRoadTest : public TestSupport::RoadTableTest {};

// The score is points times countries plus areas: 14 x (5 + 3) = 112 from England and 26 x (6 + 3)
// = 234 from Germany. One box takes either an area or a serial number, and the call decides which
// is valid: ZZ from G4FF fails as an area, XX from DL3AA as a number. The 9 contacts in the first
// Cabrillo file include the dupe of DL1AA and the maritime mobile station, but neither refused
// row.
TEST_F(BritishRoadTest, UkDxFromEnglandAndFromAbroad) {
    // Some rows only work because of earlier ones. G4BB on 7025 has an empty box and can be
    // offered BS only because the 14025 row logged it, and it shows 000 only because G4EE has just
    // taken both G and BS on 40 m.
    TestSupport::RoadTableRunner road(home.path());
    road.Run(R"(
me G3ABC cq=14 itu=27
offered UKDXCW
offered UKDXSSB
offered UKDXRTTY
contest UKDXCW sent=KT
# from England: the own country 1, the own continent 2 (Scotland too), elsewhere 3; a serial
# number is no area
qso 14025 | CW | DL1AA    | Exchange1Text=001 | 2 | 100 |
qso 14025 | CW | G4BB     | Exchange1Text=BS  | 1 | 110 |
qso 14025 | CW | GM3CC    | Exchange1Text=LN  | 2 | 110 |
qso 14025 | CW | JA1AA    | Exchange1Text=5   | 3 | 100 |
qso 14025 | CW | G4DD     | Exchange1Text=BS  | 1 | 000 |
# countries and areas count again on another band
qso 7025  | CW | G4EE     | Exchange1Text=BS  | 1 | 110 |
# the space bar offers the area a station sent before, never its serial number
qso 7025  | CW | G4BB     |                   | 1 | 000 |
# maritime mobile: 3 points, no multiplier of either kind
qso 14025 | CW | DL2AA/MM | Exchange1Text=7   | 3 | 000 |
qso 14025 | CW | G4FF     | Exchange1Text=ZZ  |   |     | Missing/Invalid Area code!
qso 14025 | CW | DL3AA    | Exchange1Text=XX  |   |     | Missing/Invalid qsonr!!
# a dupe: the space bar puts in what the station sent
qso 14025 | CW | DL1AA    |                   | 0 | D   |
# 2+1+2+3+1+1+1+3; countries DL G GM JA on 20 m and G on 40 m; areas BS LN on 20 m, BS on 40 m
total points=14 m1=5 m2=3 m3=0
# 14 x (5 + 3)
cabrillo score=112 qsos=9
cabhead START-OF-LOG: 2.0
cabhead CONTEST: UKDX-CW

me DL1ABC cq=14 itu=28
contest UKDXSSB sent=001
# from abroad: a UK station 5, the own country 1, the own continent 2, elsewhere 3
qso 14200 | USB | G3AA  | Exchange1Text=BS | 5 | 110 |
qso 14200 | USB | GM3BB | Exchange1Text=LN | 5 | 110 |
qso 14200 | USB | DL2AA | Exchange1Text=12 | 1 | 100 |
qso 14200 | USB | F1AA  | Exchange1Text=3  | 2 | 100 |
qso 14200 | USB | W1AA  | Exchange1Text=44 | 3 | 100 |
qso 14200 | USB | G3CC  | Exchange1Text=BS | 5 | 000 |
qso 7100  | LSB | G3DD  | Exchange1Text=SK | 5 | 110 |
# countries G GM DL F K on 20 m, G on 40 m; areas BS LN SK
total points=26 m1=6 m2=3 m3=0
# 26 x (6 + 3)
cabrillo score=234 qsos=7
cabhead CONTEST: UKDX-SSB
)");
    // The single box is split up when it is stored. An area goes into Sect and Exchange1 and
    // leaves NR at 0, while the 5 from JA1AA goes into NR and Exchange1 and leaves Sect empty.
    // Both calls occur only in the first block, so one row each is expected.
    EXPECT_EQ(road.Sql(QStringLiteral("select Call, NR, Sect, Exchange1 from ZUZOR where Call in ('G4DD', 'JA1AA') order by Call")).trimmed(),
              QStringLiteral("G4DD|0|BS|BS\nJA1AA|5||5"));
    // The result of stopping counts as part of the test: a false fails it even when all the
    // figures were right.
    EXPECT_TRUE(road.Stop());
}

}  // namespace

namespace {

// An island reference is brought to one form before it is compared: EU5 from G4AA is stored as
// EU005 and exported as EU-005, so GM4AA sending EU005 on the same band and mode is no new
// multiplier, though it still scores 15. G4BB on USB makes EU005 count again, giving 47 x 2 = 94.
// In the second block the own exchange names EU005; G4AA on that same island then drops to 5
// points but is still a new multiplier, giving 25 x 2 = 50.
TEST_F(BritishRoadTest, IotaFromTheMainlandAndFromAnIsland) {
    TestSupport::RoadTableRunner road(home.path());
    road.Run(R"(
me DL1ABC cq=14 itu=28
offered IOTA
contest IOTA proposed=001
# from the mainland: 2 for a mainland station, 15 for an island; an island counts per band and mode
qso 14025 | CW  | G4AA  | RcvNrText=1 SectionText=EU5   | 15 | 100 |
qso 14025 | CW  | F1AA  | RcvNrText=2                   | 2  | 000 |
qso 14025 | CW  | GM4AA | RcvNrText=3 SectionText=EU005 | 15 | 000 |
qso 14200 | USB | G4BB  | RcvNrText=4 SectionText=EU005 | 15 | 100 |
qso 14025 | CW  | I1AA  | RcvNrText=5 SectionText=EUX   |    |     | Invalid Island ### in IOTA Nr
qso 14025 | CW  | I1AB  | SectionText=EU5               |    |     | Missing/Invalid Serial Number
# 15 + 2 + 15 + 15; EU005 on CW and on USB
total points=47 m1=2 m2=0 m3=0
cabrillo score=94 qsos=4
cabhead START-OF-LOG: 3.0
cabhead CONTEST: RSGB-IOTA
cabline DL1ABC        599 0001 ------ G4AA          599 0001 EU-005
cabline DL1ABC        599 0002 ------ F1AA          599 0002 ------

me G3ABC cq=14 itu=27
contest IOTA sent=001_EU005
# from an island: 5 for the mainland and for the own island, 15 for another island
qso 14025 | CW | G4AA  | RcvNrText=1 SectionText=EU5  | 5  | 100 |
qso 14025 | CW | DL2AA | RcvNrText=2                  | 5  | 000 |
qso 14025 | CW | F1AA  | RcvNrText=3 SectionText=EU64 | 15 | 100 |
total points=25 m1=2 m2=0 m3=0
cabrillo score=50 qsos=3
cabline G3ABC         599 0003 EU-005 F1AA          599 0003 EU-064
)");
    // ZUZOR holds the contacts of both logs, and the same two calls are worked in each, so the
    // order by rowid tells the blocks apart. F1AA has an empty Sect in the first, as a mainland
    // station, and EU064 in the second, typed as EU64.
    EXPECT_EQ(road.Sql(QStringLiteral("select Call, Sect from ZUZOR where Call in ('G4AA', 'F1AA') order by rowid")).trimmed(),
              QStringLiteral("G4AA|EU005\nF1AA|\nG4AA|EU005\nF1AA|EU064"));
    EXPECT_TRUE(road.Stop());
}

}  // namespace

namespace {

// The two sides mirror each other: from England UK calls are refused, GU3AA as well as G4BB, and
// from Germany everything else is. Multipliers count per band and mode, so DL1AA brings one on 21
// MHz CW, on 28 MHz CW and on 21 MHz SSB; with K1 and K6 that makes five, and 21 x 5 = 105. From
// abroad it is 9 x 2 = 18. A side without a district shows -- in the Cabrillo line, while the KT
// of the sent exchange appears in the own half.
TEST_F(BritishRoadTest, TwentyOneTwentyEightFromEnglandAndFromGermany) {
    TestSupport::RoadTableRunner road(home.path());
    road.Run(R"(
me G3ABC cq=14 itu=27
offered RSGB2128
contest RSGB2128 proposed=001_District sent=001_KT
# a UK station works stations abroad, 3 points each; countries, and call areas of the USA, once
# per band and mode
qso 21025 | CW  | DL1AA | RcvNrText=5  | 3 | 100 |
qso 21025 | CW  | DL2AA | RcvNrText=9  | 3 | 000 |
qso 21025 | CW  | K1AA  | RcvNrText=12 | 3 | 100 |
qso 21025 | CW  | W1AB  | RcvNrText=3  | 3 | 000 |
qso 21025 | CW  | K6AA  | RcvNrText=4  | 3 | 100 |
qso 28025 | CW  | DL1AA | RcvNrText=6  | 3 | 100 |
qso 21200 | USB | DL1AA | RcvNrText=7  | 3 | 100 |
qso 21025 | CW  | G4BB  | RcvNrText=8  |   |     | Only non-UK stations allowed!!
qso 21025 | CW  | GU3AA | RcvNrText=8  |   |     | Only non-UK stations allowed!!
qso 21025 | CW  | F1AA  |              |   |     | Invalid Number!!
# 7 x 3; DL K1 K6 on 21 MHz CW, DL on 28 MHz CW and on 21 MHz SSB
total points=21 m1=5 m2=0 m3=0
cabrillo score=105 qsos=7
cabhead START-OF-LOG: 2.0
cabhead CONTEST: RSGB-21/28
cabline G3ABC         599 001  KT     DL1AA         599 005  --

me DL1ABC cq=14 itu=28
contest RSGB2128 proposed=001
# abroad: only UK stations, 3 points; UK districts once per band and mode
qso 21025 | CW | G4BB  | RcvNrText=12 Exchange1Text=PE | 3 | 100 |
qso 21025 | CW | GM4AA | RcvNrText=3 Exchange1Text=LN  | 3 | 100 |
qso 21025 | CW | G4CC  | RcvNrText=4 Exchange1Text=PE  | 3 | 000 |
qso 21025 | CW | F1AA  | RcvNrText=5                   |   |     | Only UK stations allowed!!
qso 21025 | CW | G4DD  | RcvNrText=6 Exchange1Text=ZZ  |   |     | Invalid District!!
qso 21025 | CW | G4EE  | Exchange1Text=PE              |   |     | Invalid Number!!
total points=9 m1=2 m2=0 m3=0
cabrillo score=18 qsos=3
cabline DL1ABC        599 001  --     G4BB          599 012  PE
)");
    // Sect holds the multiplier even when nobody typed it. W1AB gave only a number but is stored
    // as K1, the same call area as K1AA, which is why its row shows 000. For G4CC the column holds
    // the typed district.
    EXPECT_EQ(road.Sql(QStringLiteral("select Call, Sect from ZUZOR where Call in ('K1AA', 'W1AB', 'K6AA', 'G4CC') order by rowid")).trimmed(),
              QStringLiteral("K1AA|K1\nW1AB|K1\nK6AA|K6\nG4CC|PE"));
    EXPECT_TRUE(road.Stop());
}

}  // namespace

namespace {

// The multiplier digits are tallied here but never multiply the score, as what is new is already
// paid in points. In the first contest a new country or district makes the contact worth 8 instead
// of 3: 8 + 3 + 8 + 3 + 8 = 30, with the dupe adding 0. PE counts twice because 1850 LSB is
// another mode. In RSGB160CW a new district is still marked 010 but earns just 1 point; only the
// new country DL lifts a contact to 5.
TEST_F(BritishRoadTest, TheThreeOneEightMegahertzContests) {
    // G4BB is worked on 1830 CW in all four blocks and is a dupe only where it comes twice within
    // one block, since dupes are not carried from one contest log to the next.
    TestSupport::RoadTableRunner road(home.path());
    road.Run(R"(
me G3ABC cq=14 itu=27
offered RSGB160CW
offered RSGB1ST160
offered RSGB2ND160
contest RSGB1ST160 proposed=001_District sent=001_KT
# the first contest from England: 8 for a new district or country on the band and mode, else 3
qso 1830 | CW  | G4BB  | RcvNrText=1 SectionText=PE |   8 | 010 |
qso 1830 | CW  | G4CC  | RcvNrText=2 SectionText=PE |   3 | 000 |
qso 1830 | CW  | DL1AA | RcvNrText=3                |   8 | 100 |
qso 1830 | CW  | DL2AA | RcvNrText=4                |   3 | 000 |
qso 1850 | LSB | G4DD  | RcvNrText=5 SectionText=PE |   8 | 010 |
qso 1830 | CW  | G4EE  | RcvNrText=6 SectionText=ZZ |     |     | Not a valid district
qso 1830 | CW  | G4FF  | SectionText=PE             |     |     | Invalid serial number
# a dupe: the space bar puts in the district the station sent
qso 1830 | CW  | G4BB  | RcvNrText=1                |   0 | D   |
# the points alone
total points=30 m1=1 m2=2 m3=0
cabrillo score=30 qsos=6
cabhead CONTEST: RSGB-1st1.8
cabhead START-OF-LOG: 2.0
cabline G3ABC         599 001  KT     G4BB          599 001  PE

contest RSGB160CW proposed=001_District sent=001_KT
# the other two from England: a UK station 1, a new country on the band 5, a known one 1
qso 1830 | CW | G4BB  | RcvNrText=1 SectionText=PE | 1 | 010 |
qso 1830 | CW | DL1AA | RcvNrText=2                | 5 | 100 |
qso 1830 | CW | DL2AA | RcvNrText=3                | 1 | 000 |
qso 1830 | CW | G4CC  | RcvNrText=4 SectionText=LN | 1 | 010 |
total points=8 m1=1 m2=2 m3=0
cabrillo score=8 qsos=4
cabhead CONTEST: RSGB-1.8-CW

me DL1ABC cq=14 itu=28
contest RSGB1ST160 proposed=001
# the first contest from abroad: UK stations only, 8 for a new district
qso 1830 | CW | G4BB | RcvNrText=1 SectionText=PE | 8 | 010 |
qso 1830 | CW | G4CC | RcvNrText=2 SectionText=PE | 3 | 000 |
qso 1830 | CW | F1AA | RcvNrText=3                |   |     | Only RSGB stations may be worked
total points=11 m1=0 m2=1 m3=0
cabrillo score=11 qsos=2
# no district sent from abroad: the field is not there
cabline DL1ABC        599 001  G4BB          599 001  PE

contest RSGB2ND160 proposed=001
# the other two from abroad: a UK station 5, anybody else 1
qso 1830 | CW | G4BB | RcvNrText=1 SectionText=PE | 5 | 010 |
qso 1830 | CW | F1AA | RcvNrText=2                | 1 | 000 |
total points=6 m1=0 m2=1 m3=0
cabrillo score=6 qsos=2
cabhead CONTEST: RSGB-2nd1.8
)");
    EXPECT_TRUE(road.Stop());
}

}  // namespace

namespace {

// BERU from Canada and from Germany. File > New does not offer the Jubile contest of the same
// rules (its rules are proven beside the log).
TEST_F(BritishRoadTest, BeruFromCanadaAndFromGermany) {
    // In this contest m1 counts bonus contacts, not areas: three from the British Isles on 14 MHz,
    // one on 7 MHz and VE7AA make 5, and GW4DD as the fourth gets none. The total can be checked
    // another way: seven contacts at 5 are 35, and six bonuses of 20, the HQ station included, are
    // 120, together 155.
    TestSupport::RoadTableRunner road(home.path());
    // A box row stands before the contact that raises the question and names the button to press.
    // The last rows type a contact without logging it, because the warning has to appear while the
    // number is being entered.
    road.Run(R"(
me VE3ABC cq=4 itu=4 section=ONE state=ON
offered RSGBBERU
contest RSGBBERU proposed=001
# the first three non-HQ contacts of a call area on a band 25, the fourth 5; the British Isles
# are one area
qso 14025 | CW | G4AA  | RcvNrText=1  | 25 | 100 |
qso 14025 | CW | GM4BB | RcvNrText=2  | 25 | 100 |
qso 14025 | CW | G4CC  | RcvNrText=3  | 25 | 100 |
qso 14025 | CW | GW4DD | RcvNrText=4  | 5  | 000 |
# on another band the area counts anew
qso 7025  | CW | G4AA  | RcvNrText=5  | 25 | 100 |
# the area's HQ station: 25 and the second multiplier, "H" typed for HQ
qso 14025 | CW | GB5HQ | RcvNrText=6 SectionText=H   | 25 | 010 |
# the operator's pace: the HQ contact before is older than the two seconds of the dupe and
# multiplier checks while this call is typed
wait 5s
qso 14025 | CW | GB6HQ | RcvNrText=7 SectionText=HQ  |    |     | The HQ station from this CCA is already in the log.
# another Canadian district is another area; the own district and stations outside the
# Commonwealth are refused, and so is a contact without its serial number
qso 14025 | CW | VE7AA | RcvNrText=8  | 25 | 100 |
# the rules (the check, or the points as the exchange is typed) put their own warning on the
# status line, so the window asks at once
box Do you want to log this invalid QSO anyway? | No
qso 14025 | CW | VA3AA | RcvNrText=9  |    |     | QSO not permitted
box Do you want to log this invalid QSO anyway? | No
qso 14025 | CW | DL1AA | RcvNrText=10 |    |     | QSO not valid - not Commonwealth area.
qso 14025 | CW | VK2AA |              |    |     | Missing Serial Number
# 25 x 3 + 5 + 25 + 25 + 25; the points alone are the score
total points=155 m1=5 m2=1 m3=0
cabrillo score=155 qsos=7
cabhead START-OF-LOG: 2.0
cabhead CONTEST: RSGB-BERU
cabline VE3ABC        599 001  --     G4AA          599 001  --
cabline VE3ABC        599 006  --     GB5HQ         599 006  HQ

me DL1ABC cq=14 itu=28 section=DX state=-
contest RSGBBERU proposed=001
# from outside the Commonwealth nothing scores, and the status line says why
qso 14025 | CW | G4AA  | RcvNrText=1  | 0  | 100 |
total points=0 m1=1 m2=0 m3=0
# the points are worked out as the serial number is typed
type g4bb
key Space
type 2
field StatusPanel1 RSGB BERU contest is for Commonwealth stations only!
)");
    // Exchange1 holds the call area: G for GB5HQ, since the British Isles are one area, but VE7
    // with its district for VE7AA, since Canadian districts count separately. The H typed for
    // GB5HQ is stored as HQ.
    EXPECT_EQ(road.Sql(QStringLiteral("select Call, Sect, Exchange1 from ZUZOR where Call in ('GB5HQ', 'VE7AA') order by rowid")).trimmed(),
              QStringLiteral("GB5HQ|HQ|G\nVE7AA||VE7"));
    // Jubile keeps its rows in table Contest but is not offered.
    EXPECT_EQ(road.Sql(QStringLiteral("select count(*) from Contest where Name = 'RSGBJubile'")).trimmed(), QStringLiteral("1"));
    EXPECT_TRUE(road.Stop());
}

}  // namespace
