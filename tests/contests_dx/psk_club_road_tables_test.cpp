// The PSK contests and the club-member contests on the real road: the started program on an
// empty data folder, its shipped lists, an operator's keys, the log read back with sqlite3 and
// the Cabrillo file. The expected figures are the contests' rules worked by hand.

#include <gtest/gtest.h>

#include "tests/support/road_table_runner.h"

namespace {

// Runs scripted contest logs through the started program and checks points, multipliers, totals
// and the Cabrillo text for five contests. Each test builds a runner on the fixture's home path,
// hands it one table and then stops it. A table is read from top to bottom: station and contest
// first, then contacts, then totals and exported lines, so an expected total depends on the rows
// above it. In a contact row the last columns hold the points and three digits, which add up to
// m1, m2 and m3 of the total line; a refused contact has empty columns and a message instead.
class PskClubRoadTablesTest : public TestSupport::RoadTableTest {};

// Points depend here on continent and band, while the country counts as a multiplier once on each
// band: Italy counts on 14070 and again on 21070. The contacts on 1838 and 10140 earn nothing but
// still belong to the nine contacts of the Cabrillo check.
TEST_F(PskClubRoadTablesTest, EpcWwDxFromGermany) {
    TestSupport::RoadTableRunner road(home.path());
    // The points add up as 6+4+0+0+5+2+3+1+3 = 24, and six rows carry a leading 1. The refused
    // first K1AA row uses up no serial number, so the repeated contact goes out as 001 and K1AB
    // gets 002.
    road.Run(R"(
me DL1ABC cq=14 itu=28
offered EPCWWDX
offered EUPSKDX
offered TARAPSK
offered SCCRTTY
offered WWPMC
contest EPCWWDX proposed=001
qso 3580  | RTTY | K1AA  | RcvNrText=1 |   |     | Wrong Mode PSK63 Only - enter PSK63 in the call box
logmode PSK63
# another continent by band segment: 80 m 6, 40 m 4, 10 m 5; 160 m and 30 m are no bands of
# the contest: logged, no points and no country
qso 3580  | RTTY | K1AA  | RcvNrText=1 | 6 | 100 |
qso 7040  | RTTY | K1AB  | RcvNrText=2 | 4 | 100 |
qso 1838  | RTTY | K1AC  | RcvNrText=3 | 0 | 000 |
status 160m band not in this contest: 0 points
qso 10140 | RTTY | K1AD  | RcvNrText=4 | 0 | 000 |
qso 28120 | RTTY | JA1AA | RcvNrText=5 | 5 | 100 |
# the own continent: 2 up to 14500 kHz, 3 above; the own country 1; maritime mobile 3
qso 14070 | RTTY | I1AA  | RcvNrText=6 | 2 | 100 |
qso 21070 | RTTY | I1AB  | RcvNrText=7 | 3 | 100 |
qso 14070 | RTTY | DL2AA | RcvNrText=8 | 1 | 100 |
qso 14070 | RTTY | DL3AA/MM | RcvNrText=9 | 3 | 000 |
logmode off
total points=24 m1=6 m2=0 m3=0
# 24 x 6
cabrillo score=144 qsos=9
cabhead CONTEST: EPC-WW-DX
cabhead START-OF-LOG: 2.0
cabline DL1ABC        599 002  K1AB          599 2
# the contact entered again after the RTTY refusal, now in PSK63, carries the digital report
cabline DL1ABC        599 001  K1AA          599 1
)");
    // The body itself checks only the result of Stop; the other expectations lie in the table
    // text, so a changed rule is followed up there.
    EXPECT_TRUE(road.Stop());
}

// Plays the same contest from three entrants, because the points depend on both ends of the
// contact. UA9SAA therefore earns 3 for DL1ABC but 5 for K1ABC, and in the third part is itself
// the entrant. Totals start afresh in each part.
TEST_F(PskClubRoadTablesTest, EuPskDxFromEuropeTheUsaAndAsianRussia) {
    TestSupport::RoadTableRunner road(home.path());
    // What a station must send follows from where it is: I1AB with a plain 5 lacks an area code,
    // K1AB with XYZ lacks a serial, and I1AC with XYZ sends an unknown code. In the first part the
    // points are 2+3+3+1 = 9, with four countries and two area codes. In the last part UA9AA sends
    // a serial and brings no multiplier, as UA9SAB has already counted that country.
    road.Run(R"(
me DL1ABC cq=14 itu=28
contest EUPSKDX proposed=your_EU_area_code sent=ALBEBE
qso 14070 | RTTY | I1AA   | Exchange1Text=ALBEBE |   |     | Wrong Mode, PSK63 Only - enter PSK63 in the call box
logmode PSK63
# a European entrant: own continent 2, another continent 3, own country 1
qso 14070 | RTTY | I1AA   | Exchange1Text=ALBEBE | 2 | 110 |
qso 14070 | RTTY | I1AB   | Exchange1Text=5      |   |     | Missing Area Code
qso 14070 | RTTY | K1AA   | Exchange1Text=5      | 3 | 100 |
qso 14070 | RTTY | K1AB   | Exchange1Text=XYZ    |   |     | Missing Serial Number
qso 14070 | RTTY | I1AC   | Exchange1Text=XYZ    |   |     | Missing/Invalid Exchange
# an Asian Russian station of the special case sends an area code and counts it
qso 14070 | RTTY | UA9SAA | Exchange1Text=ERCHIS | 3 | 110 |
qso 14070 | RTTY | UA9SAB | Exchange1Text=ALBEBE |   |     | Missing Serial Number
qso 14070 | RTTY | DL2AA  | Exchange1Text=ALBEBE | 1 | 100 |
logmode off
total points=9 m1=4 m2=2 m3=0
# 9 x (4 + 2)
cabrillo score=54 qsos=4
cabhead CONTEST: EU-PSK-DX
cabhead START-OF-LOG: 3.0
# the area code sent, the area code or serial received; PSK63 written PM
cabline 14070 PM
cabline DL1ABC        599 ALBEBE I1AA          599 ALBEBE
cabline DL1ABC        599 ALBEBE K1AA          599 5
cabline DL1ABC        599 ALBEBE UA9SAA        599 ERCHIS

me K1ABC cq=5 itu=8 section=CT state=CT
contest EUPSKDX proposed=001
logmode PSK63
# a DX entrant: Europe and the special case 5, own country 1, own continent 2, elsewhere 3
qso 14070 | RTTY | I1AA   | Exchange1Text=ALBEBE | 5 | 110 |
qso 14070 | RTTY | K2AA   | Exchange1Text=3      | 1 | 100 |
qso 14070 | RTTY | VE3AA  | Exchange1Text=4      | 2 | 100 |
qso 14070 | RTTY | JA1AA  | Exchange1Text=5      | 3 | 100 |
qso 14070 | RTTY | UA9SAA | Exchange1Text=ERCHIS | 5 | 110 |
logmode off
total points=16 m1=5 m2=2 m3=0
cabrillo score=112 qsos=5
# a log sending "001" writes each contact's own serial
cabline K1ABC         599 001    I1AA          599 ALBEBE
cabline K1ABC         599 002    K2AA          599 3

me UA9SAA cq=17 itu=30 section=DX state=-
contest EUPSKDX sent=ERCHIS
logmode PSK63
# a special-case entrant: Europe 2, Asia 3 (2 for another special case), another continent 3
qso 14070 | RTTY | DL1AA  | Exchange1Text=ALBEBE | 2 | 110 |
qso 14070 | RTTY | JA1AA  | Exchange1Text=5      | 3 | 100 |
qso 14070 | RTTY | UA9SAB | Exchange1Text=ERCHIS | 2 | 110 |
qso 14070 | RTTY | UA9AA  | Exchange1Text=7      | 3 | 000 |
qso 14070 | RTTY | K1AA   | Exchange1Text=5      | 3 | 100 |
logmode off
total points=13 m1=4 m2=2 m3=0
cabrillo score=78 qsos=5
cabline UA9SAA        599 ERCHIS DL1AA         599 ALBEBE
cabline UA9SAA        599 ERCHIS K1AA          599 5
)");
    EXPECT_TRUE(road.Stop());
}

// Two multipliers run side by side, and one contact can earn both. W4ABC counts for its country
// and for K4, and for both again on 7070, whereas DL1AA brings only its country.
TEST_F(PskClubRoadTablesTest, TaraPskRumbleFromGermany) {
    TestSupport::RoadTableRunner road(home.path());
    // The second W4ABC contact on 7070 is a duplicate: it is logged with 0 points and D in place
    // of the digits, so the score rests on four points while the Cabrillo check still sees five
    // contacts. An underscore in the sent text stands for a space, so TOM_DL goes out as TOM DL.
    road.Run(R"(
me DL1ABC cq=14 itu=28
contest TARAPSK sent=TOM_DL
logmode PSK31
# 1 point each; the space bar offers the call area (K4, VO1) or the country prefix (DL)
qso 14070 | RTTY | W4ABC  | NameText=BOB  | 1 | 110 |
qso 14070 | RTTY | VO1ABC | NameText=AL   | 1 | 110 |
qso 14070 | RTTY | DL1AA  | NameText=HANS | 1 | 100 |
qso 14070 | RTTY | W4ABD  |               |   |     | Missing/Invalid Name
qso 7070  | RTTY | W4ABC  | NameText=BOB  | 1 | 110 |
qso 7070  | RTTY | W4ABC  | NameText=BOB  | 0 | D   |
logmode off
total points=4 m1=4 m2=3 m3=0
# 4 x (4 + 3)
cabrillo score=28 qsos=5
cabhead CONTEST: TARAPSKR
cabhead START-OF-LOG: 2.0
# name and location sent; the location received as the space bar offered it
cabline 14070 PK
cabline DL1ABC        599 TOM DL W4ABC         599 K4
cabline DL1ABC        599 TOM DL VO1ABC        599 VO1
cabline DL1ABC        599 TOM DL DL1AA         599 DL
)");
    EXPECT_TRUE(road.Stop());
}

// The multiplier is the received year, once on each band. From UA9AA, 1990 counts with UA0AA but
// not again with UA9SAA on the same band, while 1975 from DL1AA counts on 14085 and once more on
// 7085.
TEST_F(PskClubRoadTablesTest, SccRttyFromAsianRussiaAndGermany) {
    TestSupport::RoadTableRunner road(home.path());
    // UA0AA is worth 2 and UA9SAA 1, though both are Asian Russian calls, because another call
    // area pays more than the own one. The points are 2+1+2+3+3 = 11, and the refused year 1919
    // adds nothing. In the second part 1980 still counts as a multiplier although the entrant
    // sends the same year.
    road.Run(R"(
me UA9AA cq=17 itu=30
contest SCCRTTY sent=1985
# own country 1, another call area of a large country 2; own continent 2, another 3
qso 14085 | RTTY | UA0AA | Exchange1Text=1990 | 2 | 100 |
qso 14085 | RTTY | UA9SAA | Exchange1Text=1990 | 1 | 000 |
qso 14085 | RTTY | JA1AA | Exchange1Text=2001 | 2 | 100 |
qso 14085 | RTTY | DL1AA | Exchange1Text=1975 | 3 | 100 |
qso 14085 | RTTY | UA3AA | Exchange1Text=1919 |   |     | Missing/Invalid Exchange
qso 7085  | RTTY | DL1AA | Exchange1Text=1975 | 3 | 100 |
total points=11 m1=4 m2=0 m3=0
# 11 x 4
cabrillo score=44 qsos=5
cabhead CONTEST: SCC-RTTY
cabhead START-OF-LOG: 2.0
cabline 14085 RY
cabline UA9AA         599 1985   UA0AA         599 1990
cabline UA9AA         599 1985   DL1AA         599 1975

me DL1ABC cq=14 itu=28
contest SCCRTTY sent=1980
qso 14085 | RTTY | DL2AA | Exchange1Text=1990 | 1 | 100 |
qso 14085 | RTTY | I1AA  | Exchange1Text=1980 | 2 | 100 |
qso 14085 | RTTY | K1AA  | Exchange1Text=1970 | 3 | 100 |
total points=6 m1=3 m2=0 m3=0
cabrillo score=18 qsos=3
cabline DL1ABC        599 1980   K1AA          599 1970
)");
    EXPECT_TRUE(road.Stop());
}

// The sent exchange decides which points apply: an abbreviation makes the entrant a member, a zone
// number a non-member. The same SBW contact is thus worth 10 from BEN and 25 from 05.
TEST_F(PskClubRoadTablesTest, WwpmcFromAMemberAndANonMember) {
    TestSupport::RoadTableRunner road(home.path());
    // Received abbreviations count once in each mode, so SBW on CW, BEN on CW and SBW on USB make
    // three, and the points are 10+5+5+10 = 30. A received zone is written with three digits, 7 as
    // 007, while the sent 05 keeps two. The last part has no station line of its own and goes on
    // as K1ABC; its box row must stand before the contest row that brings the box up.
    road.Run(R"(
me DL1ABC cq=14 itu=28
contest WWPMC sent=BEN
# a member: another member 10, the same abbreviation 5, a CQ zone 5 and no multiplier
qso 14025 | CW  | DL2AA | Exchange1Text=SBW  | 10 | 100 |
qso 14025 | CW  | DL3AA | Exchange1Text=BEN  | 5  | 100 |
qso 14025 | CW  | K1AA  | Exchange1Text=7    | 5  | 000 |
qso 14025 | CW  | K1AB  | Exchange1Text=41   |    |     | Invalid PMC or CQ zone
qso 14025 | CW  | K1AC  | Exchange1Text=ABCD |    |     | Invalid PMC or CQ zone
# the same abbreviation in the other mode counts again
qso 14200 | USB | DL2AB | Exchange1Text=SBW  | 10 | 100 |
total points=30 m1=3 m2=0 m3=0
# 30 x 3
cabrillo score=90 qsos=4
cabhead CONTEST: WWPMC
cabline DL1ABC        599 BEN K1AA          599 007

me K1ABC cq=5 itu=8 section=CT state=CT
contest WWPMC sent=05
# a non-member: a member 25, another non-member 5
qso 14025 | CW  | DL2AA | Exchange1Text=SBW  | 25 | 100 |
qso 14025 | CW  | K2AA  | Exchange1Text=5    | 5  | 000 |
total points=30 m1=1 m2=0 m3=0
cabrillo score=30 qsos=2
cabline K1ABC         599 05 DL2AA         599 SBW

# the offered text never goes out: OK asks for the own abbreviation or zone, and the zone
# given is sent
box The sent exchange still holds "PMC abbr. or CQ", which only stands in for a value | OK
contest WWPMC then=05
qso 14025 | CW  | DL2AA | Exchange1Text=SBW  | 25 | 100 |
cabrillo score=25 qsos=1
cabline K1ABC         599 05 DL2AA         599 SBW
)");
    EXPECT_TRUE(road.Stop());
}

}  // namespace
