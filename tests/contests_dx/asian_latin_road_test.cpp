// The Asian and Latin-American contests on the real road: the started program on a fresh
// data folder, the operator's keys, the log read back with sqlite3 and the Cabrillo file. The
// expected figures are the contests' rules worked by hand beside each row.

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "tests/support/road_table_runner.h"

namespace {

// Adds nothing to the base fixture beyond a suite name of its own. Each test hands home.path() to
// its own runner, so the program under test works in the data folder the fixture provides.
class AsianLatinRoadTest : public TestSupport::RoadTableTest {};

// The score is the points times the sum of both multiplier counts: 22 * (2 + 2) = 88 from Mexico
// and 12 * (3 + 1) = 48 from the USA. The own country still counts as a multiplier, as W5XYZ shows
// for W1ABC. Refused rows are missing from the Cabrillo count, so seven rows give six contacts.
// Serials are written with four digits: a received 5 becomes 0005.
TEST_F(AsianLatinRoadTest, MexicoRttyFromMexicoAndAbroad) {
    TestSupport::RoadTableRunner road(home.path());
    // The columns are frequency, mode, call, the field typed, points, multiplier flags and the
    // expected refusal. The three flags stand in the order of m1, m2 and m3, and D marks a dupe.
    // Empty points and flags mean that the contact is refused with the text at the end. A new me
    // and contest pair starts the totals afresh, so each total covers just the rows above it in
    // its own half.
    road.Run(R"(
me XE1ABC cq=6 itu=10 section=DX state=-
offered XERTTY
contest XERTTY sent=AGS
# a Mexican station 4 and its state (never a country); the rest of the world 3 and its country
qso 14085 | RTTY | XE2ABC | Exchange1Text=JAL  | 4 | 010 |
qso 14085 | RTTY | XE3ABC | Exchange1Text=JAL  | 4 | 000 |
qso 14085 | RTTY | W1XYZ  | Exchange1Text=1    | 3 | 100 |
qso 14085 | RTTY | JA1ABC | Exchange1Text=12   | 3 | 100 |
# four letters are no state and no serial; a text the list lacks is kept but names no state
qso 14085 | RTTY | XE1XYZ | Exchange1Text=ABCD |   |     | Missing/Invalid Exchange
qso 14085 | RTTY | XE1XYZ | Exchange1Text=ZZ   | 4 | 000 |
# the states count per band
qso 7085  | RTTY | XE2ABC | Exchange1Text=JAL  | 4 | 010 |
# 4 + 4 + 3 + 3 + 4 + 4; countries K and JA; JAL on two bands
total points=22 m1=2 m2=2
cabrillo score=88 qsos=6
cabhead START-OF-LOG: 2.0
cabhead CONTEST: XE-RTTY
cabline XE1ABC        599 AGS    W1XYZ         599 0001

me W1ABC cq=5 itu=8 section=CT state=CT
contest XERTTY sent=001
# another US station 2, a Mexican station 4, elsewhere 3; a serial of four digits is fine
qso 14085 | RTTY | XE1ABC | Exchange1Text=AGS  | 4 | 010 |
qso 14085 | RTTY | W5XYZ  | Exchange1Text=5    | 2 | 100 |
qso 14085 | RTTY | JA1ABC | Exchange1Text=7    | 3 | 100 |
qso 14085 | RTTY | DL1ABC | Exchange1Text=1234 | 3 | 100 |
qso 14085 | RTTY | DL2ABC |                    |   |     | Missing/Invalid Exchange
# 4 + 2 + 3 + 3 times (K JA DL + AGS)
total points=12 m1=3 m2=1
cabrillo score=48 qsos=4
cabline W1ABC         599 0002   W5XYZ         599 0005
)");
}

// A dupe scores nothing but stays in the log: the second CW contact with YV4ABC on 20 m is one of
// the six contacts in the Cabrillo file. Countries count per band, so YV counts on 20 m and again
// on 40 m, which with PY and K makes four. The score is 11 * (4 + 2) = 66.
TEST_F(AsianLatinRoadTest, YvInBothModes) {
    TestSupport::RoadTableRunner road(home.path());
    road.Run(R"(
me YV5ABC cq=9 itu=12 section=DX state=-
offered YV
contest YV
# the own country 1 (and a country like any other), the own continent 3, elsewhere 5; the
# Venezuelan call areas per band
qso 14025 | CW  | YV4ABC | RcvNrText=1 | 1 | 110 |
# CW and SSB on one band: no dupe, the multipliers already counted on the band
qso 14200 | USB | YV4ABC | RcvNrText=2 | 1 | 000 |
qso 14025 | CW  | YV4ABC | RcvNrText=3 | 0 | D   |
qso 14025 | CW  | PY1ABC | RcvNrText=4 | 3 | 100 |
qso 14025 | CW  | W1ABC  | RcvNrText=5 | 5 | 100 |
qso 14025 | CW  | DL1ABC |             |   |     | Invalid received number!
# YY4 is the call area YV4, on another band again
qso 7025  | CW  | YY4XYZ | RcvNrText=6 | 1 | 110 |
# 1 + 1 + 3 + 5 + 1; countries YV PY K and YV; areas YV4 twice; points times all three counts
total points=11 m1=4 m2=2
cabrillo score=66 qsos=6
cabhead CONTEST: YV
cabline YV5ABC        599 001    YV4ABC        599 001
)");
}

// From Japan each new band brings DL back as a country and 14 back as a zone, so 12 * (6 + 6) =
// 144. The zone is checked for digits first and for its range after that: 1A is refused as no
// number, 0 and 41 as no zone, and 40 is the highest one accepted. From abroad there is one
// multiplier, the prefecture, and 5 * 3 = 15. JD1ABC passes there as a Japanese station with
// prefecture 48.
TEST_F(AsianLatinRoadTest, JidxFromJapanAndAbroad) {
    TestSupport::RoadTableRunner road(home.path());
    // Three own stations run in turn: Japan, Ogasawara and Germany. The middle one carries no
    // totals; it shows that JD1 gets the Japanese side of the rules, not the side for stations
    // abroad. In the last one 3500 kHz itself is refused and 3550 kHz is accepted, so the edge
    // belongs to the refused range.
    road.Run(R"(
me JA1ABC cq=25 itu=45 section=DX state=-
offered JIDXCW
offered JIDXSSB
contest JIDXCW sent=10
# the space bar offers W6's zone 3; countries and zones per band; 1 point on 40-15 m,
# 2 on 80 and 10 m, 4 on 160 m
qso 14025 | CW | W6XYZ  |                  | 1 | 110 |
qso 14025 | CW | K6ABC  | Exchange1Text=3  | 1 | 000 |
qso 14025 | CW | DL1ABC | Exchange1Text=14 | 1 | 110 |
qso 14025 | CW | JA2ABC | Exchange1Text=25 |   |     | Only DX stations allowed
qso 7025  | CW | DL1ABC | Exchange1Text=14 | 1 | 110 |
qso 3525  | CW | K1XYZ  | Exchange1Text=5  | 2 | 110 |
qso 1825  | CW | DL2ABC | Exchange1Text=14 | 4 | 110 |
qso 28025 | CW | DL3ABC | Exchange1Text=41 |   |     | Missing/Invalid Zone
qso 28025 | CW | DL3ABC | Exchange1Text=0  |   |     | Missing/Invalid Zone
qso 28025 | CW | DL3ABC | Exchange1Text=1A |   |     | Only Numbers allowed!
qso 28025 | CW | DL3ABC | Exchange1Text=40 | 2 | 110 |
# 1 + 1 + 1 + 1 + 2 + 4 + 2; six countries and six zones
total points=12 m1=6 m2=6
cabrillo score=144 qsos=7
cabhead CONTEST: JIDX-CW
cabline JA1ABC        599 10  DL1ABC        599 14

me JD1ABC cq=27 itu=45 section=DX state=-
contest JIDXCW sent=48
# Ogasawara is Japan: another Japanese station is refused
qso 14025 | CW | JA1XYZ | Exchange1Text=25 |   |     | Only DX stations allowed
qso 14025 | CW | DL1ABC | Exchange1Text=14 | 1 | 110 |

me DL1ABC cq=14 itu=28 section=DX state=-
contest JIDXSSB sent=14
# no phone on 3500 kHz and below; prefectures per band
qso 3500  | LSB | JA1ABC | Exchange1Text=10 |   |     | 160 mtr qsos NOT allowed
qso 3550  | LSB | JA1ABC | Exchange1Text=10 | 2 | 100 |
qso 14200 | USB | JA1ABC | Exchange1Text=10 | 1 | 100 |
qso 14200 | USB | JA2ABC | Exchange1Text=10 | 1 | 000 |
qso 14200 | USB | JA3ABC | Exchange1Text=99 |   |     | Missing/Invalid Prefecture
qso 14200 | USB | F5ABC  | Exchange1Text=10 |   |     | Only JA stations allowed
qso 14200 | USB | JD1ABC | Exchange1Text=48 | 1 | 100 |
# 2 + 1 + 1 + 1 times three prefectures
total points=5 m1=3
cabrillo score=15 qsos=4
cabhead CONTEST: JIDX-SSB
cabline DL1ABC        59  14  JA1ABC        59  10
)");
}

// The side of the contest decides what multiplier 1 is. From Germany it is the prefix: JA3XYZ
// scores but adds nothing after JA3ABC on the same band, and 11 * 6 = 66. From Japan it is the
// country: DL on four bands and BV make five, and 25 * 5 = 125. The contact with JA2ABC brings
// neither points nor a multiplier there, yet it is one of the six contacts in the Cabrillo file.
TEST_F(AsianLatinRoadTest, AllAsianFromEuropeAndJapan) {
    TestSupport::RoadTableRunner road(home.path());
    // Both halves load ALLASIACW, first from Germany and then from Japan. The query after the run
    // reads the contest's row as the later load left it, so turning the two halves round would
    // change the name it finds. An age of 0 is accepted and appears in the Cabrillo line as 00,
    // while an empty age is refused.
    road.Run(R"(
me DL1ABC cq=14 itu=28 section=DX state=-
offered ALLASIACW
offered ALLASIASSB
contest ALLASIACW sent=45
# outside Asia only Asia counts: 3 on 160 m, 2 on 80 and 10 m, 1 elsewhere; the Asian WPX
# prefixes per band
qso 1830  | CW | JA1ABC | Exchange1Text=40 | 3 | 100 |
qso 3790  | CW | JA1ABC | Exchange1Text=40 | 2 | 100 |
qso 7010  | CW | JA1ABC | Exchange1Text=40 | 1 | 100 |
qso 28010 | CW | JA1ABC | Exchange1Text=40 | 2 | 100 |
qso 14010 | CW | F5ABC  | Exchange1Text=30 |   |     | Only Asian stations allowed!
qso 14010 | CW | JA2ABC |                  |   |     | Missing/Invalid Age!
qso 14010 | CW | JA2ABC | Exchange1Text=0  | 1 | 100 |
qso 14010 | CW | JA3ABC | Exchange1Text=33 | 1 | 100 |
qso 14010 | CW | JA3XYZ | Exchange1Text=33 | 1 | 000 |
# 3 + 2 + 1 + 2 + 1 + 1 + 1 times JA1 on four bands, JA2 and JA3
total points=11 m1=6
cabrillo score=66 qsos=7
cabhead CONTEST: AA-CW
cabline 599 00

me JA1ABC cq=25 itu=45 section=DX state=-
contest ALLASIACW sent=40
# in Asia: another continent 9, 6, 3 and 6; another Asian country 1; the own country 0 but
# logged; countries per band
qso 1830  | CW | DL1ABC | Exchange1Text=30 | 9 | 100 |
qso 3510  | CW | DL1ABC | Exchange1Text=30 | 6 | 100 |
qso 14010 | CW | DL1ABC | Exchange1Text=30 | 3 | 100 |
qso 28010 | CW | DL1ABC | Exchange1Text=30 | 6 | 100 |
qso 14010 | CW | JA2ABC | Exchange1Text=30 | 0 | 000 |
qso 14010 | CW | BV1ABC | Exchange1Text=30 | 1 | 100 |
total points=25 m1=5
cabrillo score=125 qsos=6
)");
    // Loaded in Asia, the contest counts countries.
    EXPECT_EQ(road.Sql("select Multiplier1Name from Contest where Name = 'ALLASIACW'").trimmed(), "CountryPrefix");
}

// Multiplier 1 is the Brazilian state and multiplier 2 the country. SP counts on 20 m and on 40 m,
// while PY, K and F count one time each whatever the band, so 25 * (2 + 3) = 125. W1ABC shows it:
// new on 20 m, flags 000 on 40 m. The received text can outweigh the place of the station, as HQ
// from W1ABC brings 5 points and not 1.
TEST_F(AsianLatinRoadTest, CvaDxFromAbroadAndBrazil) {
    TestSupport::RoadTableRunner road(home.path());
    road.Run(R"(
me DL1ABC cq=14 itu=28 section=DX state=-
offered CVADXCW
offered CVADXSSB
contest CVADXCW proposed=DX
# the space bar offers the state of PU2K: SP; a Brazilian station 3, elsewhere 1; QRP 3 and HQ
# 5 wherever; the states per band, the countries once
qso 14025 | CW | PU2KAB |                    | 3 | 110 |
qso 14025 | CW | PU2JAB |                    |   |     | Missing/Invalid Exchange: CVA or PY state !
qso 14025 | CW | PU2JAB | Exchange1Text=SP   | 3 | 000 |
qso 14025 | CW | PY1ABC | Exchange1Text=QRP  | 3 | 000 |
qso 14025 | CW | W1ABC  | Exchange1Text=HQ   | 5 | 010 |
qso 14025 | CW | F5ABC  | Exchange1Text=DX   | 1 | 010 |
qso 14025 | CW | G4ABC  | Exchange1Text=XX   |   |     | Missing/Invalid Exchange: CVA, DX, HQ, MIL, YL, TEEN, RB, FD or QRP !
# YL and TEEN score but name no state
qso 14025 | CW | PY3ABC | Exchange1Text=YL   | 3 | 000 |
qso 14025 | CW | PU5ABC | Exchange1Text=TEEN | 3 | 000 |
qso 7025  | CW | PU2KAB |                    | 3 | 100 |
qso 7025  | CW | W1ABC  | Exchange1Text=DX   | 1 | 000 |
# 3 + 3 + 3 + 5 + 1 + 3 + 3 + 3 + 1 times SP twice and PY K F
total points=25 m1=2 m2=3
cabrillo score=125 qsos=9
cabhead START-OF-LOG: 3.0
cabhead CONTEST: CVA-DX-CW
cabline 599 DX     PU2KAB        599 SP

me PY2ABC cq=11 itu=15 section=DX state=-
contest CVADXSSB sent=SP
# in Brazil: another Brazilian station 2, abroad 3
qso 14200 | USB | PU2KAB |                  | 2 | 110 |
qso 14200 | USB | DL1ABC | Exchange1Text=DX | 3 | 010 |
total points=5 m1=1 m2=2
)");
    // The operator enters the club station the sponsor names in the list the program ships.
    QFile list(home.path() + QStringLiteral("/CVA Club Stations.txt"));
    // The list must already lie in the data folder after the first run. ASSERT ends the test here
    // if it does not, since opening with Append would otherwise create a new file and hide that
    // the program had not supplied one.
    ASSERT_TRUE(list.exists());
    // Append keeps the entries already in the list and adds the new call behind them.
    ASSERT_TRUE(list.open(QIODevice::Append));
    list.write("PY1CVA\r\n");
    // QFile buffers what is written, so the file is closed before the contest is loaded again;
    // otherwise the new call might not be on disk yet.
    list.close();
    // The same runner goes on in the same data folder, and the contest line loads the contest
    // after the list has changed. PY1CVA brings 10 points with CVA and 3 with QRP, so the call
    // alone does not earn the 10. Its country counts on the first contact and not again on 40 m.
    road.Run(R"(
me DL1ABC cq=14 itu=28 section=DX state=-
contest CVADXCW proposed=DX
# the club station 10 and never a state; QRP still 3
qso 14025 | CW | PY1CVA | Exchange1Text=CVA | 10 | 010 |
qso 7025  | CW | PY1CVA | Exchange1Text=QRP | 3  | 000 |
total points=13 m1=0 m2=1
)");
    EXPECT_TRUE(road.Stop());
}

// A contact worth 0 points can still bring multipliers: JT1XYZ opens the log with the flags 110.
// In Mongolia the score is 8 * (4 + 1) = 40, and the dupe is one of the six contacts in the file.
// From abroad it is 12 * (4 + 2) = 72, where JT1XYZ adds itself as a station after JT1ABC has
// already brought the country. F5ABC is refused twice before it is logged, and the refusals leave
// no trace in the totals.
TEST_F(AsianLatinRoadTest, JtDxFromMongoliaAndAbroad) {
    TestSupport::RoadTableRunner road(home.path());
    // Text that is no number is refused as a bad NR, and a number above 40 as a bad zone, so 2A
    // and 41 give different messages. Zones are written with two digits, 5 as 05.
    road.Run(R"(
me JT1ABC cq=23 itu=32 section=DX state=-
offered JTDX
offered JTDXRTTY
contest JTDX proposed=23
# in Mongolia another Mongolian station 0, the own continent 2, elsewhere 3; the countries
# and each Mongolian station per band; the space bar offers Germany's zone 14
qso 14025 | CW  | JT1XYZ | Exchange1Text=23 | 0 | 110 |
qso 14025 | CW  | DL1ABC |                  | 3 | 100 |
qso 14025 | CW  | BV1ABC | Exchange1Text=24 | 2 | 100 |
# the mixed contest: another mode on the band is no dupe, the same mode is
qso 14200 | USB | JT1XYZ | Exchange1Text=23 | 0 | 000 |
qso 14025 | CW  | JT1XYZ | Exchange1Text=23 | 0 | D   |
qso 14025 | CW  | F5ABC  | Exchange1Text=41 |   |     | Missing/Invalid Zone
qso 14025 | CW  | F5ABC  | Exchange1Text=2A |   |     | Missing/Invalid NR
qso 14025 | CW  | F5ABC  |                  | 3 | 100 |
# 0 + 3 + 2 + 0 + 3 times JT DL BV F and JT1XYZ
total points=8 m1=4 m2=1
cabrillo score=40 qsos=6
cabhead CONTEST: JT-DX
cabline JT1ABC        599 23     JT1XYZ        599 23

me DL1ABC cq=14 itu=28 section=DX state=-
contest JTDXRTTY proposed=14
# abroad the own country 1, the own continent 2, elsewhere 3; each Mongolian station counts
qso 14085 | RTTY | DL2ABC | Exchange1Text=14 | 1 | 100 |
qso 14085 | RTTY | F5ABC  | Exchange1Text=14 | 2 | 100 |
qso 14085 | RTTY | JT1ABC | Exchange1Text=23 | 3 | 110 |
qso 14085 | RTTY | JT1XYZ | Exchange1Text=23 | 3 | 010 |
qso 14085 | RTTY | W1ABC  | Exchange1Text=5  | 3 | 100 |
total points=12 m1=4 m2=2
cabrillo score=72 qsos=5
cabhead CONTEST: JT-DX-RTTY
cabline W1ABC         599 05
)");
}

// From Israel the area H03AK counts on 40 m and on 20 m and DL counts as a country, so 5 * (2 + 1)
// = 15. The received text is judged by who sends it: an Israeli station must give a known area, a
// station abroad a serial number. From abroad the area is the one multiplier and the score is 3 *
// 2 = 6.
TEST_F(AsianLatinRoadTest, HolylandFromIsraelAndAbroad) {
    TestSupport::RoadTableRunner road(home.path());
    // The logmode line overrides the mode that is logged while the rows still say CW. That makes
    // DL1ABC new in RTTY after CW, but a dupe in PSK31 after RTTY. The dupe still appears among
    // the five contacts of the Cabrillo file. 14000 kHz itself already belongs to the 1 point
    // range.
    road.Run(R"(
me 4X1ABC cq=20 itu=39 section=DX state=-
offered HOLYLAND
contest HOLYLAND sent=H03AK
# 2 points below 14000 kHz, 1 from there; the areas per band, and abroad the countries
qso 7025  | CW   | 4X6XYZ | Exchange1Text=H03AK | 2 | 100 |
qso 14025 | CW   | 4X6XYZ | Exchange1Text=H03AK | 1 | 100 |
qso 14000 | CW   | DL1ABC | Exchange1Text=5     | 1 | 010 |
qso 14025 | CW   | 4Z5ABC | Exchange1Text=ZZ99  |   |     | Missing/Invalid Section!
qso 14025 | CW   | F5ABC  |                     |   |     | Serial number needed
qso 14025 | CW   | F5ABC  | Exchange1Text=A1    |   |     | Only numbers allowed
# CW and the digital modes count apart; the digital modes are one
logmode RTTY
qso 14080 | CW   | DL1ABC | Exchange1Text=6     | 1 | 000 |
logmode PSK31
qso 14075 | CW   | DL1ABC | Exchange1Text=7     | 0 | D   |
logmode off
# 2 + 1 + 1 + 1 times the area twice and DL
total points=5 m1=2 m2=1
cabrillo score=15 qsos=5
cabhead CONTEST: HOLYLAND-DX

me DL1ABC cq=14 itu=28 section=DX state=-
contest HOLYLAND sent=001
# abroad only Israel; the space bar offers the area the station sent before
qso 7025  | CW | 4X6XYZ | Exchange1Text=H03AK | 2 | 100 |
qso 14025 | CW | F5ABC  | Exchange1Text=1     |   |     | Only 4X stations allowed
qso 14025 | CW | 4X6XYZ |                     | 1 | 100 |
total points=3 m1=2
cabrillo score=6 qsos=2
cabline 599 0002   4X6XYZ        599 H03AK
)");
}

}  // namespace
