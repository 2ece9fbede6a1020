// The worldwide contests on the real road: the started program, an operator's keys, the log
// read back with sqlite3 and the Cabrillo file. The expected figures are the contests' rules
// worked by hand, stated beside each row.

#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>

#include "tests/support/road_table_runner.h"

namespace {

// Plays whole contests contact by contact against hand-worked figures. Each test opens a runner on
// the fixture's home folder, passes it one script and checks Stop last. In a script the own
// station is set before the contest, and rows build on those above them: a multiplier digit is 1
// when the contact is the first to bring that country, zone or prefix, so moving a row changes the
// digits of later ones. The three digits add up to m1, m2 and m3 of the total line, which start
// afresh with the next contest.
class RoadTablesTest : public TestSupport::RoadTableTest {};

// The same contest is entered twice because the points turn on the own station: a PY call is worth
// 10 from Germany, but 1 from Brazil as the own country. The second half would fail if the side
// were kept from the first.
TEST_F(RoadTablesTest, CqSaFromBothContinents) {
    TestSupport::RoadTableRunner road(home.path());
    // From Germany the points are 10 + 1 + 2 + 3 + 10 + 10 = 36; m1 is PY and LU, m2 is South
    // America, Europe and North America. G3AA shows 000 because DL2XX has already brought Europe.
    // LU2AA with serial 0 is refused, so it adds neither points nor one of the 6 contacts in the
    // Cabrillo file.
    road.Run(R"(
me DL1ABC cq=14 itu=28
contest CQSASSB
# DL works PY: SA from outside, 10; PY and SA are new
qso 14200 | USB | PY1AA | RcvNrText=1 | 10 | 110 |
# own country 1; EU is a continent multiplier, never a country one
qso 14200 | USB | DL2XX | RcvNrText=2 | 1  | 010 |
# own continent 2
qso 14200 | USB | G3AA  | RcvNrText=3 | 2  | 000 |
# another continent 3
qso 14200 | USB | K1AA  | RcvNrText=4 | 3  | 010 |
# PY and SA count once in the contest, not again on 15 m
qso 21200 | USB | PY2BB | RcvNrText=5 | 10 | 000 |
qso 21200 | USB | LU1AA | RcvNrText=6 | 10 | 100 |
qso 21200 | USB | LU2AA | RcvNrText=0 |    |     | Missing/Invalid Serial Number
total points=36 m1=2 m2=3 m3=0
# (36) x (2 + 3)
cabrillo score=180 qsos=6

me PY1ZZ cq=11 itu=15
contest CQSASSB
# a South American operator scores South America as country (1) or continent (2)
qso 14200 | USB | PY2AA | RcvNrText=1 | 1 | 110 |
qso 14200 | USB | LU1AA | RcvNrText=2 | 2 | 100 |
qso 14200 | USB | DL1AA | RcvNrText=3 | 3 | 010 |
total points=6 m1=2 m2=2 m3=0
)");
    // EXPECT rather than ASSERT: a bad stop is reported beside any row failures instead of hiding
    // them.
    EXPECT_TRUE(road.Stop());
}

// Two contests whose single exchange box takes several forms. The value is brought to one form
// before it is compared, so HB12 and HB0012 are the same designator, while a plain number such as
// 7 is read as a serial.
TEST_F(RoadTablesTest, HbcAndCqMmDx) {
    TestSupport::RoadTableRunner road(home.path());
    // HBC: 3 + 15 + 1 + 3 + 3 = 25, with HB0012 on 20 m, HQ5 on 20 m and HB0012 on 40 m as the 3
    // multipliers. CQMMDX: contacts on 40 m score double those on 20 m, 6 against 3 for South
    // America and 4 against 2 for another European country. The 160 m contact is logged with 0
    // points and is one of the 11 contacts. OH2AA can be typed twice without becoming a dupe
    // because both entries are refused.
    road.Run(R"(
me HB9ABC cq=14 itu=28
contest HBC sent=001
# HB12 is stored as HB0012: 3 points, a designator new on 20 m
qso 14025 | CW | HB9AA | SectionText=HB12   | 3  | 100 |
qso 14025 | CW | HB9BB | SectionText=HQ5    | 15 | 100 |
# a serial number: 1 point, no multiplier
qso 14025 | CW | DL1AA | SectionText=7      | 1  | 000 |
# the designator again on 40 m counts, on 20 m it does not
qso 7025  | CW | HB9CC | SectionText=HB0012 | 3  | 100 |
qso 14030 | CW | HB9DD | SectionText=HB12   | 3  | 000 |
qso 3525  | CW | HB9EE | SectionText=HB1    |    |     | No contest on this band!
qso 14030 | CW | HB9FF | SectionText=HQ     |    |     | Invalid HB/HQ #
qso 14030 | CW | HB9GG | SectionText=0      |    |     | Invalid Serial #
total points=25 m1=3 m2=0 m3=0
# 25 x 3
cabrillo score=75 qsos=5
# a serial-number station sends its own serial, 0003 for the third contact
cabline HB9ABC        599 0003     DL1AA         599 007

me DL1ABC cq=14 itu=28
contest CQMMDX sent=EU
# 160 m is no band of the contest: nothing, not even a new country
qso 1830  | CW | OH1AA   | SectionText=EU  | 0  | 000 |
# South America: its WPX prefix per band, its country once
qso 7025  | CW | PY1AA   | SectionText=SA  | 6  | 110 |
qso 7030  | CW | PY1AB   | SectionText=SA  | 6  | 000 |
qso 14025 | CW | PY1AC   | SectionText=SA  | 3  | 100 |
# North America: only its country
qso 14025 | CW | K1AA    | SectionText=NA  | 3  | 010 |
qso 7025  | CW | DL2AA   | SectionText=EU  | 1  | 010 |
qso 7025  | CW | G3AA    | SectionText=EU  | 4  | 010 |
qso 14025 | CW | G4BB    | SectionText=EU  | 2  | 000 |
# the category letter M scores 10; a portable call counts no multiplier
qso 14025 | CW | I1AA    | SectionText=EUM | 10 | 010 |
qso 14025 | CW | DL3AA/P | SectionText=EUG | 1  | 000 |
qso 14025 | CW | OH2AA   | SectionText=EUX |    |     | 3-d letter: M, Y, Q, G or Empty
qso 14025 | CW | OH2AA   | SectionText=XX  |    |     | Exchange (Continent) is wrong
# the space bar puts in the continent of the call's country
qso 14025 | CW | JA1AA   |                 | 3  | 010 |
total points=39 m1=2 m2=6 m3=0
cabrillo qsos=11
cabline DL1ABC        599 EU     JA1AA         599 AS     0
)");
    EXPECT_TRUE(road.Stop());
}

// Three contests scored by band, with frequencies placed on the band edges: 2000 still scores as
// 160 m, 29690 as 10 m, and 14000 exactly already takes the high-band points of 9ACW. A comparison
// that is off by one at an edge shows up here.
TEST_F(RoadTablesTest, OceaniaAndNineA) {
    TestSupport::RoadTableRunner road(home.path());
    // Oceania CW: 20 + 20 + 10 + 5 + 1 + 2 + 3 + 3 = 64, times 8 prefixes = 512. Its 9 contacts
    // include the dupe, which stays in the file with 0 points. In the SSB part K1AA scores 0 and
    // brings no prefix, yet counts among the 4 contacts. 9ACW follows without a new station line,
    // so DL1ABC still operates: 10 + 6 + 2 + 1 + 6 + 3 + 1 = 29, and 29 x 7 = 203.
    road.Run(R"(
me VK2ABC cq=30 itu=59
contest OCEANIACW
# an Oceania station scores every contact by the band table
qso 1850  | CW | DL1AA | RcvNrText=1 | 20 | 100 |
qso 2000  | CW | DL2AA | RcvNrText=2 | 20 | 100 |
qso 3790  | CW | K1AA  | RcvNrText=3 | 10 | 100 |
qso 7150  | CW | JA1AA | RcvNrText=4 | 5  | 100 |
qso 14200 | CW | G3AA  | RcvNrText=5 | 1  | 100 |
qso 21300 | CW | ZL1AA | RcvNrText=6 | 2  | 100 |
# the WPX prefix counts again on another band
qso 28500 | CW | DL1AB | RcvNrText=7 | 3  | 100 |
qso 29690 | CW | K1AB  | RcvNrText=8 | 3  | 100 |
qso 1850  | CW | DL1AA | RcvNrText=9 | 0  | D   |
qso 1850  | CW | DL3AA | RcvNrText=0 |    |     | Missing/Invalid Serial Number
total points=64 m1=8 m2=0 m3=0
cabrillo score=512 qsos=9

me DL1ABC cq=14 itu=28
contest OCEANIASSB
# outside Oceania only contacts with Oceania count
qso 14200 | USB | VK2AA | RcvNrText=1 | 1 | 100 |
qso 14200 | USB | K1AA  | RcvNrText=2 | 0 | 000 |
qso 7150  | LSB | ZL1AA | RcvNrText=3 | 5 | 100 |
qso 7150  | LSB | VK2AB | RcvNrText=4 | 5 | 100 |
total points=11 m1=3 m2=0 m3=0
cabrillo score=33 qsos=4

contest 9ACW
# from abroad a 9A station scores 10 below 14000 kHz and 6 from there up
qso 3525  | CW | 9A1AA | RcvNrText=1 | 10 | 100 |
qso 14000 | CW | 9A1AB | RcvNrText=2 | 6  | 100 |
qso 7025  | CW | G3AA  | RcvNrText=3 | 2  | 100 |
qso 21025 | CW | G3AB  | RcvNrText=4 | 1  | 100 |
qso 7025  | CW | K1AA  | RcvNrText=5 | 6  | 100 |
qso 14025 | CW | K1AB  | RcvNrText=6 | 3  | 100 |
# the own country is a multiplier like any other
qso 14025 | CW | DL2AA | RcvNrText=7 | 1  | 100 |
total points=29 m1=7 m2=0 m3=0
cabrillo score=203 qsos=7
)");
    EXPECT_TRUE(road.Stop());
}

// The Croatian side of 9ACW, where a 9A contact scores like any other of the own continent instead
// of the 10 or 6 it brings from abroad, and a contest that counts its multipliers per mode instead
// of per band.
TEST_F(RoadTablesTest, NineAFromCroatiaAndIronHam) {
    TestSupport::RoadTableRunner road(home.path());
    // In WWIH the first digit is the country and the second the zone. DL2AA has no zone typed; the
    // space bar supplies 14, and that is why G3AA with zone 14 shows 100 and not 110. G3AB then
    // brings the new zone 40 but no new country, 010. Zone 40 is the last one accepted, 41 is
    // refused. Countries are K in CW, K in SSB, DL and G; zones are 5 in CW, 5 in SSB, 14 and 40.
    road.Run(R"(
me 9A1ABC cq=15 itu=28
contest 9ACW
# from Croatia: own continent 4 low, 2 high; other continents 10 low, 6 high
qso 7025  | CW | 9A2AA | RcvNrText=1 | 4  | 100 |
qso 14025 | CW | 9A2AB | RcvNrText=2 | 2  | 100 |
qso 3525  | CW | DL1AA | RcvNrText=3 | 4  | 100 |
qso 3525  | CW | K1AA  | RcvNrText=4 | 10 | 100 |
qso 21025 | CW | JA1AA | RcvNrText=5 | 6  | 100 |
total points=26 m1=5 m2=0 m3=0
cabrillo score=130 qsos=5

me DL1ABC cq=14 itu=28
contest WWIH sent=14
qso 1830  | CW  | K1AA  | CQZoneText=5  |   |     | No contest on this band!
qso 14025 | CW  | K1AA  | CQZoneText=5  | 3 | 110 |
# country and zone once per mode: not again on 40 m in CW, again in SSB
qso 7025  | CW  | K1AB  | CQZoneText=5  | 3 | 000 |
qso 14200 | USB | K1AC  | CQZoneText=5  | 3 | 110 |
# the space bar puts in the zone of the call's country
qso 14025 | CW  | DL2AA |               | 1 | 110 |
qso 14025 | CW  | G3AA  | CQZoneText=14 | 2 | 100 |
qso 14025 | CW  | JA1AA | CQZoneText=41 |   |     | Missing/Invalid Zone
qso 14025 | CW  | G3AB  | CQZoneText=40 | 2 | 010 |
total points=14 m1=4 m2=4 m3=0
# 14 x (4 + 4)
cabrillo score=112 qsos=6
)");
    EXPECT_TRUE(road.Stop());
}

// Three contests that differ in how long a multiplier lasts: zones and countries per band in CQWW,
// a prefix once in the whole contest in WPX, zones per band whatever the mode in IARU. The
// repeated K1XX and DL2XX rows tell these rules apart.
TEST_F(RoadTablesTest, ZoneAndPrefixContests) {
    TestSupport::RoadTableRunner road(home.path());
    // CQWW: the own country scores 0 but still brings its zone and country, 110. 0 + 1 + 3 + 3 + 3
    // + 0 + 3 = 13, and the 7 contacts include the dupe. WPX: K1XX on 40 m earns 6 points but no
    // prefix, as K1 was taken on 20 m. IARU: 8 and 08 must be stored alike, otherwise W2YY would
    // show 100. DARC goes to m2 and not to the zones, so 16 x (3 + 1) = 64.
    road.Run(R"(
me DL1ABC cq=14 itu=28
contest CQWWCW sent=14
# own country 0, own continent 1, elsewhere 3; zones and countries per band
qso 14025 | CW | DL2XX | CQZoneText=14 | 0 | 110 |
qso 14025 | CW | I1AA  | CQZoneText=15 | 1 | 110 |
qso 14025 | CW | K1XX  | CQZoneText=5  | 3 | 110 |
qso 14025 | CW | W2YY  | CQZoneText=5  | 3 | 000 |
qso 7025  | CW | K1XX  | CQZoneText=5  | 3 | 110 |
qso 14025 | CW | K1XX  | CQZoneText=5  | 0 | D   |
qso 14025 | CW | PY1AA | CQZoneText=41 |   |     | Missing/Invalid Zone
qso 21025 | CW | ZS6AA | CQZoneText=38 | 3 | 110 |
total points=13 m1=5 m2=5 m3=0
# 13 x (5 + 5)
cabrillo score=130 qsos=7

contest CQWPXCW
# own country 1; another continent 3 from 14000 kHz up, 6 below; own continent 2 below
qso 21025 | CW | DL2XX | RcvNrText=1 | 1 | 100 |
qso 7025  | CW | DL3XX | RcvNrText=2 | 1 | 100 |
qso 14000 | CW | K1XX  | RcvNrText=3 | 3 | 100 |
qso 3525  | CW | I1AA  | RcvNrText=5 | 2 | 100 |
# a prefix counts once in the contest
qso 7025  | CW | K1XX  | RcvNrText=6 | 6 | 000 |
qso 7025  | CW | PY1AA | RcvNrText=0 |   |     | Missing/Invalid Serial Number
qso 14000 | CW | K1XX  | RcvNrText=7 | 0 | D   |
total points=13 m1=4 m2=0 m3=0
cabrillo score=52 qsos=6

contest IARU sent=28
# own zone 1, own continent 3, elsewhere 5; a society 1 point and a multiplier of its own
qso 14025 | CW  | DL2XX | SectionText=28   | 1 | 100 |
qso 14025 | CW  | UA3AA | SectionText=29   | 3 | 100 |
# a one-digit zone is stored with two and matches later entries
qso 14025 | CW  | K1XX  | SectionText=8    | 5 | 100 |
qso 14025 | CW  | W2YY  | SectionText=08   | 5 | 000 |
qso 14025 | CW  | DA0HQ | SectionText=DARC | 1 | 010 |
qso 14025 | CW  | PY1AA | SectionText=0    |   |     | Invalid Zone
# another mode is another contact, its zone no new multiplier on the band
qso 14200 | USB | DL2XX | SectionText=28   | 1 | 000 |
total points=16 m1=3 m2=1 m3=0
cabrillo score=64 qsos=6
cabline DL1ABC        599 28     DA0HQ         599 DARC
)");
    EXPECT_TRUE(road.Stop());
}

// The first contests of the worldwide family, once checked only inside the program, now as an
// operator types them: the boxes are typed after the space bar, as received.
TEST_F(RoadTablesTest, ZoneStateAndHeadquartersContests) {
    // The exchange typed by the operator overrides what the call suggests, as with zone 8 for
    // K1XX, while a box left out of the row keeps what the space bar put in.
    TestSupport::RoadTableRunner road(home.path());
    // I2AB/MM has an Italian prefix worth 1 point, but zone 10 decides and gives 5. In WRTC a
    // headquarters station is counted in m2 alone, so DL2XX on 40 m still brings Germany after
    // DA0HQ. In CQWWRTTY DL1XX is accepted with no section, whereas I1AA is refused: an empty
    // section is fine for a European station, a wrong one is not. The 4 countries are K, VE, DL
    // and ZS, the 3 sections those of K2AB, W6XX and VE3AB.
    road.Run(R"(
me DL1ABC cq=14 itu=28
contest GACW sent=14
# South America 5 from outside; another continent 3, the own continent 1
qso 14025 | CW | PY1AA   | CQZoneText=11 | 5 | 110 |
qso 14025 | CW | K1XX    | CQZoneText=8  | 3 | 110 |
qso 14025 | CW | I1AA    | CQZoneText=15 | 1 | 110 |
# a maritime mobile in a South American zone: 5, its zone new, never a country
qso 14025 | CW | I2AB/MM | CQZoneText=10 | 5 | 100 |
total points=14 m1=4 m2=3
# 14 x (4 + 3)
cabrillo score=98 qsos=4

contest WRTC sent=28
# own country 2, another continent 5, own continent 3; headquarters count 2 and as their own
qso 14025 | CW | DL2XX | SectionText=28   | 2 | 100 |
qso 14025 | CW | DA0HQ | SectionText=DARC | 2 | 010 |
qso 7025  | CW | DA0HQ | SectionText=DARC | 2 | 010 |
# an earlier headquarters contact of the same country does not take the country
qso 7025  | CW | DL2XX | SectionText=28   | 2 | 100 |
qso 14025 | CW | UA3AA | SectionText=29   | 3 | 100 |
qso 14025 | CW | K1XX  |                  | 5 | 100 |
total points=16 m1=4 m2=2
# 16 x (4 + 2)
cabrillo score=96 qsos=6

me W1AW cq=5 itu=8 section=CT state=CT
contest CQWWRTTY sent=05_CT
# the own country 1, the own continent 2, elsewhere 3; zones, countries and US states or
# Canadian provinces count per band
qso 14080 | RTTY | K2AB    | SectionText=MA                | 1 | 111 |
qso 14080 | RTTY | W6XX    | SectionText=CA CQZoneText=3   | 1 | 101 |
# a Canadian's province comes from the call
qso 14080 | RTTY | VE3AB   |                               | 2 | 111 |
qso 14080 | RTTY | DL1XX   | CQZoneText=14                 | 3 | 110 |
qso 14080 | RTTY | I1AA    | CQZoneText=15 SectionText=XX  |   |     | Missing/Invalid Section
qso 14080 | RTTY | K2ZZ    | SectionText=ZZ                |   |     | Missing/Invalid Section
qso 14080 | RTTY | ZS6AA   | CQZoneText=38                 | 3 | 110 |
total points=10 m1=5 m2=4 m3=3
# 10 x (5 + 4 + 3)
cabrillo score=120 qsos=5
)");
    EXPECT_TRUE(road.Stop());
}

// Both sides of the ARRL DX contest from a new database: File > New offers it at once, the
// states and provinces are there, and the side follows the own station.
TEST_F(RoadTablesTest, ArrlDxFromBothSides) {
    // The exchange changes with the side: from Germany a state or province is received and power
    // is sent, from Connecticut it is the reverse. Both halves need their own station line before
    // the contest line, since the side follows from it.
    TestSupport::RoadTableRunner road(home.path());
    // VE3AA and VA3AB share one province, so the second shows 000. DL2AA is refused for its
    // country even though MA is a valid section. The multipliers are MA on 20 m, MA on 40 m, DC
    // and the province: 18 x 4 = 72. N5AA comes after the total and the export, so the 18 points
    // and 6 contacts leave it out. From the W/VE side DL1AA counts again on 15 m: DL and G on 20
    // m, DL on 15 m, 12 x 3 = 36.
    road.Run(R"(
me DL1ABC cq=14 itu=28
contest ARRLDXCW proposed=Power sent=KW
# the DX side works the USA and Canada for 3 points; states and provinces count per band
qso 14025 | CW | K1AA  | SectionText=MA | 3 | 100 |
qso 14025 | CW | W1AB  | SectionText=MA | 3 | 000 |
qso 7025  | CW | W1AC  | SectionText=MA | 3 | 100 |
qso 14025 | CW | K3AA  | SectionText=DC | 3 | 100 |
# the space bar puts in the province of a Canadian call area
qso 14025 | CW | VE3AA |                | 3 | 100 |
qso 14025 | CW | VA3AB |                | 3 | 000 |
qso 14025 | CW | DL2AA | SectionText=MA |   |     | Missing/Invalid Country
qso 14025 | CW | K2AA  | SectionText=XX |   |     | Missing/Invalid Section
# Hawaii and Alaska are countries of their own, no states of this contest
qso 14025 | CW | KH6AA | SectionText=HI |   |     | Missing/Invalid Section
total points=18 m1=4
# 18 x 4
cabrillo score=72 qsos=6
# a contact after the export reaches the log at once
qso 21025 | CW | N5AA  | SectionText=TX | 3 | 100 |

me W1AW cq=5 itu=8 section=CT state=CT
contest ARRLDXSSB proposed=CT
# the W/VE side: countries per band, the received power
qso 14200 | USB | DL1AA | PowerText=100 | 3 | 100 |
qso 14200 | USB | DL2BB | PowerText=KW  | 3 | 000 |
qso 14200 | USB | G3AA  | PowerText=1K  | 3 | 100 |
qso 21200 | USB | DL1AA | PowerText=100 | 3 | 100 |
qso 21200 | USB | JA1AA |               |   |     | Missing/Invalid Power
total points=12 m1=3
cabrillo score=36 qsos=4
)");
    EXPECT_TRUE(road.Stop());
}

// What an operator does besides logging, on the road: a log type offered on a fresh data
// folder, a box read after a key, a command that answers with a box, a note typed into an input
// box, a refused contact entered once more, the Cabrillo header and a forced log mode.
TEST_F(RoadTablesTest, BoxesKeysCommandsAndTheForcedLogMode) {
    // The order within the script matters here: a box or an answer is announced before the key,
    // command or contact that brings it up. The three contests share one log, which is read back
    // at the end.
    TestSupport::RoadTableRunner road(home.path());
    // A field line without a value expects an empty box, which is how Ctrl+W is checked. After No
    // the log holds K1XX alone, so 3 x (1 + 1) = 6 with 1 contact. After Yes PY1AA counts in full
    // in spite of serial 0: 6 + 6 = 12 points with the prefixes PY1 and K1. W6XX shows 101 because
    // its zone and state are new, while K2AB has already brought the USA in the forced mode.
    road.Run(R"(
me DL1ABC cq=14 itu=28
offered CQWWCW
offered CQWPXCW
contest CQWWCW sent=14
# the space bar puts in the zone of a USA call's district; Ctrl+W wipes the entry boxes
type k1xx
key Space
field CQZoneText 5
key Ctrl+W
field CallSign
field CQZoneText
# the sent report is no session plan
box Sessions parameters are not set !!!
command TOUR
rows 1
qso 14025 | CW | K1XX  | CQZoneText=5  | 3 | 110 |
# a note on the last contact, typed into the box Ctrl+N opens
answer GOOD SIGNAL
key Ctrl+N
# a refused contact entered once more asks; No leaves it out of the log
box Do you want to log this invalid QSO anyway? | No
qso 14025 | CW | PY1AA | CQZoneText=41 |   |     | Missing/Invalid Zone
total points=3 m1=1 m2=1
cabrillo score=6 qsos=1
cabhead CONTEST: CQ-WW-CW
cabhead CALLSIGN: DL1ABC

contest CQWPXCW
# Yes logs it, the error noted on the contact: another continent below 14000 kHz 6, PY1 new
box Do you want to log this invalid QSO anyway? | Yes
qso 7025  | CW | PY1AA | RcvNrText=0 | 6 | 100 | Missing/Invalid Serial Number
qso 7025  | CW | K1XX  | RcvNrText=1 | 6 | 100 |
total points=12 m1=2

contest CQWWRTTY sent=14
# every contact in PSK63 whatever the radio's mode, until the contest's mode again
logmode PSK63
qso 14080 | RTTY | K2AB | SectionText=MA | 3 | 111 |
logmode off
qso 14080 | RTTY | W6XX | SectionText=CA | 3 | 101 |
)");
    // Reads the contacts of the three contests in the order they were logged. The coalesce is
    // needed because in SQLite joining a null comment would make the whole line null. PY1AA
    // appears once: the CQWW entry answered with No is absent, the WPX entry answered with Yes
    // carries its error as the comment. K2AB must be stored as PSK63 although the row was typed
    // with RTTY. Lines without a comment end in a blank, except the last, since the text comes
    // back without blanks at its end.
    EXPECT_EQ(road.Sql(QStringLiteral("select Call || ' ' || Mode || ' ' || coalesce(Comment, '') from ZUZOR order by rowid"))
                  .toStdString(),
              std::string("K1XX CW GOOD SIGNAL\n"
                             "PY1AA CW Missing/Invalid Serial Number\n"
                             "K1XX CW \n"
                             "K2AB PSK63 \n"
                             "W6XX RTTY"));
    // Comes after the query, which is thus made before the program is told to stop.
    EXPECT_TRUE(road.Stop());
}

}  // namespace
