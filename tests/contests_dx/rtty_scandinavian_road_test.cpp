// The RTTY contests whose call areas count apart and the Scandinavian contests on the real
// road: the started program on a fresh data folder, the operator's keys, the log read back
// with sqlite3 and the Cabrillo file. The expected figures are the contests' rules worked by
// hand beside each row.

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "tests/support/road_table_runner.h"

namespace {

// Enters RTTY and Scandinavian contests contact by contact and compares points, multipliers,
// totals and Cabrillo lines with hand-worked figures. Each test gives one script to a runner on
// the fixture's home folder. The same contest is often repeated from another country, because own
// district, own continent and own country decide the points. Rows depend on the rows before them
// in the same contest, both for new multipliers and for dupes, and a forced log mode holds until
// it is switched off.
class RttyScandinavianRoadTest : public TestSupport::RoadTableTest {};

// The SARTG family, where contacts score 5, 10 or 15 by distance and where call areas of some
// countries count beside the countries. SARTG and DLDX are run from several stations, so that each
// step of the scale is met from more than one side.
TEST_F(RttyScandinavianRoadTest, TheFiveTenFifteenContests) {
    TestSupport::RoadTableRunner road(home.path());
    // W5XYZ shows 010: the USA was taken by W1XYZ on the band, the area K5 is new. The dupe is
    // written out with 0 points, so 60 x (5 + 5) = 600 goes with 7 contacts. In DLDX a German
    // station gets a bonus on top of the distance: 5 + 3 = 8 from Germany, 10 + 3 = 13 from
    // France, 15 + 5 = 20 from the USA. OK1ABC is first logged in PSK63, which makes the later
    // RTTY contact a dupe; 8 + 10 + 15 + 10 = 43, times 4 + 1 = 215.
    road.Run(R"(
me W1ABC cq=5 itu=8 section=CT state=CT
offered SARTGRTTY
offered ANATOLRTTY
offered DLDXRTTY
contest SARTGRTTY
# the own district 5, another district of the USA 10, the own continent 10, elsewhere 15;
# countries and the call areas of K, VE, JA and VK once per band
qso 14085 | RTTY | W1XYZ  | RcvNrText=1 | 5  | 110 |
qso 14085 | RTTY | W5XYZ  | RcvNrText=2 | 10 | 010 |
qso 14085 | RTTY | VE3ABC | RcvNrText=3 | 10 | 110 |
qso 14085 | RTTY | DL1ABC | RcvNrText=4 | 15 | 100 |
qso 14085 | RTTY | JA1ABC | RcvNrText=5 | 15 | 110 |
qso 14085 | RTTY | W1XYZ  | RcvNrText=1 | 0  | D   |
qso 7045  | RTTY | W1XYZ  | RcvNrText=6 | 5  | 110 |
qso 7045  | RTTY | DL2ABC |             |    |     | Missing/Invalid Serial Number
# 5 + 10 + 10 + 15 + 15 + 5; countries K VE DL JA and K; areas K1 K5 VE3 JA1 and K1
total points=60 m1=5 m2=5
cabrillo score=600 qsos=7
cabhead CONTEST: SARTG-RTTY
cabhead START-OF-LOG: 2.0
# the report and the serial as one exchange: its report takes the report column
cabline W1ABC         599   0001 W1XYZ         599   0001

me DL1ABC cq=14 itu=28 section=DX state=-
contest SARTGRTTY
# a German station working another 5, the own continent 10
qso 14085 | RTTY | DL2ABC | RcvNrText=1 | 5  | 100 |
qso 14085 | RTTY | F5ABC  | RcvNrText=2 | 10 | 100 |
qso 14085 | RTTY | W1XYZ  | RcvNrText=3 | 15 | 110 |
total points=30 m1=3 m2=1

me TA1ABC cq=20 itu=39 section=DX state=-
contest ANATOLRTTY
# Turkey's call areas count too: another Turkish station 5 and its area; the country file
# puts Turkey in Asia, so Israel is the own continent (10) and Germany another (15)
qso 14085 | RTTY | TA2XYZ | RcvNrText=1 | 5  | 110 |
qso 14085 | RTTY | DL1ABC | RcvNrText=2 | 15 | 100 |
qso 14085 | RTTY | W1XYZ  | RcvNrText=3 | 15 | 110 |
qso 14085 | RTTY | 4X1AB  | RcvNrText=4 | 10 | 100 |
# 45 x (4 + 2)
total points=45 m1=4 m2=2
cabrillo score=270 qsos=4
cabhead CONTEST: ANATOL-RTTY
cabline TA1ABC        599 0001   TA2XYZ        599 0001

me DL1ABC cq=14 itu=28 section=DX state=-
contest DLDXRTTY
# a German station 5 and the bonus 3, the own continent 10, elsewhere 15
qso 14085 | RTTY | DL2ABC | RcvNrText=1 | 8  | 100 |
qso 14085 | RTTY | F5ABC  | RcvNrText=2 | 10 | 100 |
qso 14085 | RTTY | W1XYZ  | RcvNrText=3 | 15 | 110 |
# PSK63 and RTTY are one mode: the later RTTY contact on the band is a dupe
logmode PSK63
qso 14080 | RTTY | OK1ABC | RcvNrText=4 | 10 | 100 |
logmode off
qso 14085 | RTTY | OK1ABC | RcvNrText=5 | 0  | D   |
total points=43 m1=4 m2=1
cabrillo score=215 qsos=5
cabnote DL-DX RTTY contest: test version, bug reports to support@tovologger.example
cabhead CONTEST: DL-DX-RTTY
cabline DL1ABC        599 001    DL2ABC        599 001
# the PSK63 contact is written as RTTY, the one mode of the contest
cabline 14080 RY
cabline DL1ABC        599 004    OK1ABC        599 004

me F5ABC cq=14 itu=27 section=DX state=-
contest DLDXRTTY
# elsewhere in Europe a German station is 10 and 3
qso 14085 | RTTY | DL2ABC | RcvNrText=1 | 13 | 100 |

me W1ABC cq=5 itu=8 section=CT state=CT
contest DLDXRTTY
# outside Europe 15 and 5; another US station 5 and its call area
qso 14085 | RTTY | DL2ABC | RcvNrText=1 | 20 | 100 |
qso 14085 | RTTY | W5XYZ  | RcvNrText=2 | 5  | 110 |
)");
}

// Contests that treat a region specially: Japan counts by call area in JARTS, Scandinavia by
// prefix in SARTGNYRTY, and in SACCW the stations worked and the points depend on which side of
// Scandinavia the operator is.
TEST_F(RttyScandinavianRoadTest, JartsAndTheScandinavianContests) {
    TestSupport::RoadTableRunner road(home.path());
    // JARTS writes age 5 as 05 in the Cabrillo line and refuses OM, which is no number. In SACCW
    // from Sweden OH1ABC is logged with 0 points and no multiplier, so 5 x 2 = 10 goes with 3
    // contacts. From Germany F5XYZ is refused outright instead, and SM5, SM6 and OH0 are 3 areas:
    // 3 x 3 = 9. From Japan 14000 kHz exactly already scores 1, and SM5XYZ on 20 m is no dupe of
    // 40 m and brings its area again: 3 + 1 + 1 = 5.
    road.Run(R"(
me DL1ABC cq=14 itu=28 section=DX state=-
offered JARTSWWRTY
offered SARTGNYRTY
offered SACCW
offered SACSSB
contest JARTSWWRTY sent=35
# 2 on the own continent (the own country too), 3 elsewhere; Japan counts its call areas,
# not the country
qso 14085 | RTTY | JA1ABC | Exchange1Text=5  | 3 | 010 |
qso 14085 | RTTY | F5ABC  | Exchange1Text=40 | 2 | 100 |
qso 14085 | RTTY | DL2ABC | Exchange1Text=30 | 2 | 100 |
qso 14085 | RTTY | G4ABC  | Exchange1Text=OM |   |     | Missing/Invalid Age
total points=7 m1=2 m2=1
cabrillo qsos=3
cabhead CONTEST: JARTS-WW-RTTY
cabhead START-OF-LOG: 2.0
cabline DL1ABC       599 35     JA1ABC       599 05

me SM5ABC cq=14 itu=18 section=DX state=-
contest SARTGNYRTY sent=001_HANS/HNY
# 1 point each; Scandinavian WPX prefixes (OH0 and OJ0 are Scandinavian), other countries
qso 7045  | RTTY | OH0ABC | RcvNrText=5 MiscText=PETER/HNY | 1 | 010 |
qso 7045  | RTTY | OJ0ABC | RcvNrText=6 MiscText=ERKKI     | 1 | 010 |
qso 7045  | RTTY | DL1XYZ | RcvNrText=7 MiscText=KARL      | 1 | 100 |
qso 7045  | RTTY | DL2XYZ | RcvNrText=8                    |   |     | Missing/Invalid Exch
total points=3 m1=1 m2=2
cabrillo qsos=3
cabhead START-OF-LOG: 3.0
cabhead CONTEST: SARTG-NY-RTTY
cabline SM5ABC        599 0001 HANS        OH0ABC        599   0005 PETER
# the printed log cuts the names at "/" too
print
printline OH0ABC           599 001       HANS  599 005      PETER       OH0     1
printline DL1XYZ           599 003       HANS  599 007       KARL   DL          1

contest SACCW
# a Scandinavian station works the rest: 2 in Europe, 3 elsewhere, nothing within Scandinavia
qso 14025 | CW | DL1ABC | RcvNrText=1 | 2 | 100 |
qso 14025 | CW | JA1ABC | RcvNrText=2 | 3 | 100 |
qso 14025 | CW | OH1ABC | RcvNrText=3 | 0 | 000 |
total points=5 m1=2
cabrillo score=10 qsos=3
cabhead CONTEST: SAC-CW
cabline SM5ABC        599 0001   DL1ABC        599 0001

me DL1ABC cq=14 itu=28 section=DX state=-
contest SACCW
# the rest works Scandinavia: 1 point from Europe; the call areas count
qso 14025 | CW | SM5XYZ | RcvNrText=1 | 1 | 100 |
qso 14025 | CW | SM6XYZ | RcvNrText=2 | 1 | 100 |
qso 14025 | CW | OH0XYZ | RcvNrText=3 | 1 | 100 |
qso 14025 | CW | F5XYZ  | RcvNrText=4 |   |     | Not a SAC Station
qso 14025 | CW | SM7XYZ |             |   |     | Invalid NR
total points=3 m1=3
cabrillo score=9 qsos=3

me JA1ABC cq=25 itu=45 section=DX state=-
contest SACCW
# outside Europe 3 below 14000 kHz, 1 from 14000 kHz on
qso 7025  | CW | SM5XYZ | RcvNrText=1 | 3 | 100 |
qso 14000 | CW | SM5XYZ | RcvNrText=2 | 1 | 100 |
qso 21025 | CW | SM6XYZ | RcvNrText=3 | 1 | 100 |
total points=5 m1=3

# a JARTS multi-two log, last: outside networked mode the program warns that the transmitter
# number needs it, and again whenever the log is loaded anew; the station takes the run it
# used last (run 1 on a fresh start), and the line ends with the run as stored, not reduced
# by one
me DL1ABC cq=14 itu=28 section=DX state=-
box To have MULTI-TWO transmitter number recorded correctly | OK
box Choose whether this Multi-Two station is Run 1 or Run 2
contest JARTSWWRTY sent=35 OperatorCategory=MULTI-TWO
qso 14085 | RTTY | JA1ABC | Exchange1Text=5 | 3 | 010 |
cabrillo qsos=1
cabline DL1ABC       599 35     JA1ABC       599 05 1
)");
}

// One exchange box holds either a province or a serial number, and the sent side varies in the
// same way: TF from a Spanish station, a number from abroad. Both directions are therefore checked
// in the Cabrillo lines.
TEST_F(RttyScandinavianRoadTest, EaRttyAndEaPsk) {
    TestSupport::RoadTableRunner road(home.path());
    // EA6ABC and EA1ABC both show 101: the Balearics are a country apart from the mainland, and IB
    // and HQ are two provinces. With DL and the USA that makes 4 countries, plus one call area and
    // 2 provinces: 6 x 7 = 42. From Germany 6 x (2 + 2) = 24. In the two-window part #1 and #2
    // name the window. The last two field lines belong together: an exchange put into the wrong
    // window leaves #2 empty and #1 filled.
    road.Run(R"(
me EA8ABC cq=33 itu=36 section=DX state=-
offered EARTTY
offered EAPSK
contest EARTTY sent=TF
# between Spanish stations 2, any other contact 1; countries, call areas and provinces
qso 14085 | RTTY | EA6ABC | Exchange1Text=IB | 2 | 101 |
qso 14085 | RTTY | DL1ABC | Exchange1Text=5  | 1 | 100 |
qso 14085 | RTTY | W1XYZ  | Exchange1Text=3  | 1 | 110 |
qso 14085 | RTTY | EA1ABC | Exchange1Text=HQ | 2 | 101 |
qso 14085 | RTTY | EA3ABC | Exchange1Text=XX |   |     | Invalid EA Province
# 6 x (4 + 1 + 2)
total points=6 m1=4 m2=1 m3=2
cabrillo score=42 qsos=4
cabhead CONTEST: EA-RTTY
cabhead START-OF-LOG: 2.0
# a Spanish station sends its province; a province is received as typed, a serial with four
# digits
cabline EA8ABC        599 TF     EA6ABC        599 IB
cabline EA8ABC        599 TF     DL1ABC        599 0005

me DL1ABC cq=14 itu=28 section=DX state=-
contest EARTTY
# a Spanish station from abroad 3
qso 14085 | RTTY | EA9ABC | Exchange1Text=CE | 3 | 101 |
qso 14085 | RTTY | EA1ABC | Exchange1Text=M  | 3 | 101 |
total points=6 m1=2 m3=2
# from abroad the own serial with four digits
cabrillo score=24 qsos=2
cabline DL1ABC        599 0001   EA9ABC        599 CE

contest EAPSK
logmode PSK31
qso 14070 | RTTY | EA3ABC | Exchange1Text=B | 3 | 101 |
logmode off
cabrillo qsos=1
cabhead CONTEST: EA-PSK
cabline 14070 PS
cabline DL1ABC        599 0001   EA3ABC        599 B

# two entry windows: EA1ABC logged with M in window 1, then its call typed into window 2 brings
# M into window 2's exchange box, the window being typed in; window 1's stays empty
stationmode SO2V
qso 7045 | RTTY | EA1ABC | Exchange1Text=M | 3 | 101 |
field Exchange1Text#1
key Ctrl+Right
type ea1abc
key Space
field CallSign#2 EA1ABC
field Exchange1Text#2 M
field Exchange1Text#1
)");
}

}  // namespace
