// The Russian championships, the Russian Cup RTTY, the championship of Asiatic Russia, the RCC
// Cup and the RFC contests on the real road: the started program on an empty data folder, its
// shipped oblast list and member roster, an operator's keys, the log read back with sqlite3 and
// the Cabrillo file. The expected figures are the contests' rules worked by hand beside each
// row; the distances of the RFC grids are those of proj's geod on the sphere of 20016/pi km.

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "tests/support/road_table_runner.h"

namespace {

// Runs three long tables through the started program, one runner to each test, with several
// contests and own stations in a row. A me row changes where the operator sits and a contest row
// starts a new count, so the same worked call can score differently further down. Each contest
// builds its result in its own way: some put the bonus for a new oblast, zone or grid field into
// the contact's points, others keep multipliers apart and bring them in only in the final score.
// The m1, m2 and m3 figures count the flags set in the qso rows above them.
class RussianChampionshipsRoadTest : public TestSupport::RoadTableTest {};

// In RFCHAMPCW the bonuses are already in the points, so score and total agree: UA0IA is 21 + 50 +
// 50 = 121, and the whole part is 121 + 71 + 21 + 112 + 62 + 12 + 0 + 121 = 520. Its 8 contacts
// include the dupe at 0 but none of the refused rows. RUCUPRTTY keeps the flags out of the points:
// 18 + 12 + 12 + 12 + 13 = 67, with the oblasts HK, MA and AN and four zones by band added only in
// the score.
TEST_F(RussianChampionshipsRoadTest, ChampionshipsAndCupFromRussiaAndGermany) {
    TestSupport::RoadTableRunner road(home.path());
    // The clock matters as much as the rows. From 17:00 a session of 240 minutes ends at 21:00, so
    // after that wait UA0IA earns its full 121 again and both multiplier counts rise once more. In
    // ASRUCHAMP the first digit received is one coordinate and the rest the other: 710 is read as
    // 7 and 10, which gives 1 + 2 + 10 = 13. Its total is 11 + 6 + 1 + 13 + 11 + 0 + 11 = 53, and
    // the 7 contacts again include a dupe.
    road.Run(R"(
clock 2026-07-11 17:30:00
# Chelyabinsk: 9A is oblast CB, zone 3 of Russia
me UA9AA cq=17 itu=30 grid=NO15
offered RFCHAMPCW
offered RFCHAMPSSB
offered RUCUPRTTY
offered ASRUCHAMP
contest RFCHAMPCW proposed=3
# the entry window took the session plan 1700/400 as the log was made: TOUR tells the session
box Current session began at 17:00:00. Session duration = 240 minutes. | OK
command TOUR
# zone pair 3-7 is 21; a new oblast adds 50, a zone new on the band 50 more
qso 14025 | CW | UA0IA | Exchange1Text=7001 | 121 | 110 |
row Sect=MG MiscText=7 Exchange1=7001 SentNR=1
qso 14025 | CW | UA0KA | Exchange1Text=7002 | 71  | 100 |
qso 14025 | CW | UA0IB | Exchange1Text=7003 | 21  | 000 |
# zone pair 3-2 is 12
qso 14025 | CW | UA3AA | Exchange1Text=2015 | 112 | 110 |
# the zone counts on every band, the oblast once
qso 7025  | CW | UA3AB | Exchange1Text=21234 | 62 | 010 |
# a portable station keeps the oblast of its home call
qso 7025  | CW | UA3AC/P | Exchange1Text=2016 | 12 | 000 |
row Sect=MA MiscText=2
qso 14025 | CW | UA0IA | Exchange1Text=7001 | 0 | D |
qso 14025 | CW | DL1AA | Exchange1Text=5001  |  |  | Only Russian Federation stations allowed
qso 14025 | CW | UA3AE | Exchange1Text=8001  |  |  | Zone number should be from 1 to 7!
qso 14025 | CW | UA3AE | Exchange1Text=23500 |  |  | Check RcvdNr : serial > 3000 ???
qso 14025 | CW | UA3AE | Exchange1Text=201   |  |  | min. 4 characters - zone(1)+ serial number(3) required!
qso 14025 | CW | UA3AE | Exchange1Text=2X01  |  |  | Check RcvdNr !!!
# the next four-hour session: the station and its multipliers are new again
wait 21:00:00
qso 14025 | CW | UA0IA | Exchange1Text=7010 | 121 | 110 |
total points=520 m1=4 m2=4 m3=0
cabrillo score=520 qsos=8
cabhead CONTEST: RF-Champ-CW
cabline UA9AA         3   001    UA0IA         7   001
cabline UA9AA         3   005    UA3AB         2   1234

# from Germany: the own call's digit pair 1A is read as oblast SP, zone 1 (1-2 is 12, 1-3 13),
# and that zone is offered as the sent exchange
me DL1ABC cq=14 itu=28
contest RFCHAMPSSB proposed=1
qso 14200 | USB | UA3AB | Exchange1Text=2001 | 112 | 110 |
qso 14200 | USB | UA9AB | Exchange1Text=3001 | 113 | 110 |
total points=225 m1=2 m2=2 m3=0
cabrillo score=225 qsos=2
cabline DL1ABC        1   002    UA9AB         3   001

me UA9AA cq=17 itu=30
contest RUCUPRTTY proposed=001
# own zone 3 (9A); the worked zone is the first digit of the exchange: 3-6 is 18
qso 14085 | RTTY | UA0CA | Exchange1Text=6012 | 18 | 110 |
row Sect=HK MiscText=6 Exchange1=6012
qso 14085 | RTTY | UA3AA | Exchange1Text=2005 | 12 | 110 |
qso 14085 | RTTY | UA3AB | Exchange1Text=2007 | 12 | 000 |
qso 7085  | RTTY | UA3AB | Exchange1Text=2008 | 12 | 010 |
# an Antarctic base is Russian by its call; its oblast is AN
qso 14085 | RTTY | R1ANA | Exchange1Text=1003 | 13 | 110 |
row Sect=AN MiscText=1
qso 14085 | RTTY | UA3AA | Exchange1Text=2005 | 0 | D |
qso 14085 | RTTY | DL1AA | Exchange1Text=5001 |   |   | Only Russian Stations
qso 14085 | RTTY | UA3AC | Exchange1Text=ABC  |   |   | Missing/Invalid Exchange
total points=67 m1=3 m2=4 m3=0
# 67 + 50 x (3 + 4)
cabrillo score=417 qsos=6
cabhead CONTEST: RUCup RTTY
# the sent zone keeps the blank of its sign
cabline UA9AA         599  3004  UA3AB         599 2008

# the own position of NO15 (55.5 N, 83 E): 6 and 8
contest ASRUCHAMP proposed=68_001
# |6-5| + |8-8| and 10 on CW, 5 on phone, nothing on RTTY
qso 14025 | CW   | UA9AB | Exchange1Text=58 RcvNrText=1 | 11 | 000 |
qso 14200 | USB  | UA9AC | Exchange1Text=58 RcvNrText=2 | 6  | 000 |
logmode RTTY
qso 14085 | RTTY | UA9AD | Exchange1Text=58 RcvNrText=3 | 1  | 000 |
row Mode=RTTY
logmode off
# |6-7| + |8-10| + 10
qso 14025 | CW   | UA9AE | Exchange1Text=710 RcvNrText=4 | 13 | 000 |
# the space bar brings the position logged before
qso 7025  | CW   | UA9AB | RcvNrText=5 | 11 | 000 |
row Exchange1=58 NR=5
qso 7025  | CW   | UA9AB | RcvNrText=6 | 0 | D |
qso 7025  | CW   | UA3AA | Exchange1Text=58 RcvNrText=7 |  |  | Only Asiatic Russia stations allowed
qso 7025  | CW   | UA9AF | Exchange1Text=6 RcvNrText=7    |  |  | Min. 2 digits for coordinates!
qso 7025  | CW   | UA9AF | Exchange1Text=6X RcvNrText=7   |  |  | Check Coordinates !
qso 7025  | CW   | UA9AF | Exchange1Text=1234 RcvNrText=7 |  |  | Max. 3 digits for coordinates !
qso 7025  | CW   | UA9AF | Exchange1Text=58               |  |  | Check RcvdNr !!!
# the plan 1300/300 gave sessions from 13:00, 16:00, 19:00: at 22:00 the station is new again
wait 22:00:00
qso 7025  | CW   | UA9AB | RcvNrText=8 | 11 | 000 |
total points=53 m1=0 m2=0 m3=0
cabrillo score=53 qsos=7
cabhead CONTEST: AS-CHAMP
cabline UA9AA         68  001    UA9AB         58   001
)");
    EXPECT_TRUE(road.Stop());
}

// A station signing another call area (RA3ABC/1, UA9ABC/3) is in that area's zone; the own
// station's zone is offered as the sent exchange, and a zone typed for a station whose call
// cannot bear it out is worth nothing and takes no zone from the stations after it.
TEST_F(RussianChampionshipsRoadTest, ChampionshipZonesOfStationsSigningAnotherArea) {
    TestSupport::RoadTableRunner road(home.path());
    // The order of the first six contacts carries the test. RA3ABE/9 with zone 5 must come before
    // UA0BA: had its zone been stored, UA0BA would lose the 50 for a new zone and get 65 instead
    // of 15 + 50 + 50 = 115. RA3ABF/2 must come after RA3ABC/1, which took zone 1, so that only
    // its oblast is new. The total is 62 + 61 + 63 + 0 + 115 + 62 = 363, and the contact worth
    // nothing is still logged as one of the 6.
    road.Run(R"(
clock 2026-07-11 17:30:00
# Moscow: 3A is oblast MA, zone 2
me UA3AA cq=16 itu=29
contest RFCHAMPCW proposed=2
# area 1 is zone 1 (2-1 is 12), a zone new on the band; the area has no single oblast
qso 14025 | CW | RA3ABC/1 | Exchange1Text=1001 | 62 | 010 |
row Sect= MiscText=1
# area 3 is zone 2 (2-2 is 11)
qso 14025 | CW | UA9ABC/3 | Exchange1Text=2002 | 61 | 010 |
row MiscText=2
# area 9 holds zones 3 and 4: the zone sent decides (2-4 is 13)
qso 14025 | CW | RA3ABD/9 | Exchange1Text=4003 | 63 | 010 |
row MiscText=4
# zone 5 is none of area 9's: nothing is scored, nothing is stored as worked
qso 14025 | CW | RA3ABE/9 | Exchange1Text=5004 | 0 | 000 |
row MiscText=
# so the first station of zone 5 still brings it (2-5 is 15, oblast TM new)
qso 14025 | CW | UA0BA | Exchange1Text=5005 | 115 | 110 |
# area 2 is Kaliningrad alone: its oblast and zone 1, worked already (2-1 is 12)
qso 14025 | CW | RA3ABF/2 | Exchange1Text=1006 | 62 | 100 |
row Sect=KA MiscText=1
total points=363 m1=2 m2=4 m3=0
cabrillo score=363 qsos=6
cabline UA3AA         2   001    RA3ABC/1      1   001

# the own station signing area 3 from an Asian home call is in zone 2
me UA9AA/3 cq=16 itu=29
contest RFCHAMPCW proposed=2
qso 14025 | CW | UA1AA | Exchange1Text=1001 | 112 | 110 |
cabrillo score=112 qsos=1
cabline UA9AA/3       2   001    UA1AA         1   001

# area 0 holds four zones: nothing to offer but a word the operator replaces
me UA3AA/0 cq=18 itu=32
contest RFCHAMPCW proposed=Zone sent=6
# the zone sent (6) is area 0's: 6-1 is 20
qso 14025 | CW | UA1AA | Exchange1Text=1001 | 120 | 110 |
cabrillo score=120 qsos=1
cabline UA3AA/0       6   001    UA1AA         1   001
)");
    // Both short parts before this end with an own call that signs another area, and their
    // Cabrillo lines show the zone of that area, 2 for /3 and the typed 6 for /0, not that of the
    // home call.
    EXPECT_TRUE(road.Stop());
}

// RCCCUP multiplies, and zones count again on each band: 29, 28 and 08 on 14 MHz and 29 on 7 MHz
// make m1=4, the member makes m2=1. The RFC contests add instead. A contact earns its distance
// band plus 100 when the first two letters of the grid are new on the band, so MO05 gives 35 +
// 100, while MO13, farther away but in the same field, gives only 35.
TEST_F(RussianChampionshipsRoadTest, RccCupAndRfcFromRussiaTheNorthAndGermany) {
    TestSupport::RoadTableRunner road(home.path());
    // In RFCCW the wait of 13 hours from 17:30 passes the session's end at 06:00, so UA9AA brings
    // MO a third time and the total is 135 + 35 + 135 + 131 + 135 + 0 + 135 = 706. From KP87 the
    // 35 becomes 38.5 and counts as 38, hence 138 + 38 = 176. In RFCDIGI UA3AA in a second mode is
    // refused straight after its first contact; UR5AA has to be logged in between before it is
    // accepted, and then for 35 only, as KO is no longer new.
    road.Run(R"(
clock 2026-07-11 17:30:00
me UA3AA cq=16 itu=29 grid=KO85
offered RCCCUP
offered RFCCW
offered RFCSSB
offered RFCDIGI
contest RCCCUP proposed=29
# the own zone 1, another zone of Europe 3, another continent 5; the space bar puts in the zone
qso 14025 | CW | UA3AB |                  | 1 | 100 |
row Sect=29
qso 14025 | CW | DL1AA | SectionText=28   | 3 | 100 |
qso 14025 | CW | K1AA  | SectionText=8    | 5 | 100 |
row Sect=08
# a member of the shipped roster: R123 is RCC123, 1 point and a member multiplier
qso 14025 | CW | UA3AC | SectionText=R123 | 1 | 010 |
row Sect=RCC123
qso 14025 | CW | UA3AD | SectionText=R12  |   |     | RCC12 is not registered!!!
qso 14025 | CW | UA3AD | SectionText=0    |   |     | Invalid Zone
qso 14025 | CW | UA3AD | SectionText=ABC  |   |     | Invalid RCC #
qso 7025  | CW | UA3AB |                  | 1 | 100 |
qso 14025 | CW | UA3AB |                  | 0 | D   |
total points=11 m1=4 m2=1 m3=0
# 11 x (4 + 1)
cabrillo score=55 qsos=6
cabhead CONTEST: RCC-CUP
cabline UA3AA         599 29     UA3AB         599 29

# Moscow, KO85: MO05 is 1504 km away, MO13 1683, KN45 1246, KO94 169
contest RFCCW proposed=001_KO85
# the plan 1500/1500: sessions of 15 hours from 15:00
box Current session began at 15:00:00. Session duration = 900 minutes. | OK
command TOUR
qso 14025 | CW | UA9AA | RcvNrText=1 GridSquareText=MO05 | 135 | 100 |
row Sect=MO GridSquare=MO05 NR=1
qso 14025 | CW | UA9AB | RcvNrText=2 GridSquareText=MO13 | 35  | 000 |
qso 14025 | CW | UR5AA | RcvNrText=3 GridSquareText=KN45 | 135 | 100 |
qso 14025 | CW | UA3AB | RcvNrText=4 GridSquareText=KO94 | 131 | 100 |
qso 7025  | CW | UA9AA | RcvNrText=5 GridSquareText=MO05 | 135 | 100 |
qso 14025 | CW | UA9AA | RcvNrText=6 GridSquareText=MO05 | 0   | D   |
qso 14025 | CW | DL1AA | RcvNrText=7 GridSquareText=JO62   |  |  | Only CIS/ES/YL/LY stations allowed.
qso 14025 | CW | UA3AC | RcvNrText=7 GridSquareText=KO85AA |  |  | 4 character grid required!
qso 14025 | CW | UA3AC | RcvNrText=7 GridSquareText=SS00   |  |  | Grid range is: AA00 - RR99
qso 14025 | CW | UA3AC | GridSquareText=KO85               |  |  | Missing Serial Number
# the session of 15 hours from 15:00 ends at 06:00: the station is new again
wait 13h
qso 14025 | CW | UA9AA | RcvNrText=8 GridSquareText=MO05 | 135 | 100 |
total points=706 m1=5 m2=0 m3=0
cabrillo score=706 qsos=7
cabhead CONTEST: RFC-CW
cabline UA3AA          001  KO85 UA9AA           001  MO05

# north of 66 degrees (KP87, 67.5 N) every distance band is worth 1.1 times as much
me UA1ZAA cq=16 itu=19 grid=KP87
contest RFCSSB proposed=001_KP87
# KO85 is 1334 km away, KO94 1449
qso 14200 | USB | UA3AA | RcvNrText=1 GridSquareText=KO85 | 138 | 100 |
qso 14200 | USB | UA3AB | RcvNrText=2 GridSquareText=KO94 | 38  | 000 |
total points=176 m1=1 m2=0 m3=0
cabrillo score=176 qsos=2

# from Germany (JO62) only the digital contest is open, to every station
me DL1ABC cq=14 itu=28 grid=JO62
contest RFCSSB proposed=001_JO62
qso 14200 | USB | UA3AA | RcvNrText=1 GridSquareText=KO85 |  |  | Only CIS/ES/YL/LY stations can participate in this contest. But you are in DL
contest RFCDIGI proposed=001_JO62
# JO31 is 425 km away, KO85 1595
qso 14085 | RTTY | DL2AA | RcvNrText=1 GridSquareText=JO31 | 131 | 100 |
qso 14085 | RTTY | UA3AA | RcvNrText=2 GridSquareText=KO85 | 135 | 100 |
logmode PSK31
qso 14085 | RTTY | UA3AA | RcvNrText=3 GridSquareText=KO85 |  |  | Not allowed - you just worked this stn on same band/other mode.
qso 14085 | RTTY | UR5AA | RcvNrText=3 GridSquareText=KN45 | 135 | 100 |
qso 14085 | RTTY | UA3AA | RcvNrText=4 GridSquareText=KO85 | 35  | 000 |
total points=436 m1=3 m2=0 m3=0
cabrillo score=436 qsos=4
)");
    EXPECT_TRUE(road.Stop());
}

}  // namespace
