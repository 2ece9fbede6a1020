// The CIS-region contests on the real road: the started program on an empty data folder, the
// operator's keys, the log read back with sqlite3 and the Cabrillo file. The expected figures
// are the contests' rules worked by hand, stated beside the rows.

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "tests/support/road_table_runner.h"

namespace {

// Plays scripted contacts for contests of the CIS region and checks points, multipliers and
// exports against hand-worked figures. Each test makes one runner on the fixture's data folder,
// passes it a single script through Run and finishes with Stop. Rows depend on those above them:
// "me" sets the station, "contest" begins a fresh tally, and the "qso" rows build what "total" and
// "cabrillo" then expect. A qso row gives frequency, mode, call and received exchange, then the
// expected points and flags, or the refusal text. Moving a row can therefore change the flags,
// totals and scores after it.
class CisRoadTablesTest : public TestSupport::RoadTableTest {};

// Two families with different multipliers share this script: the CIS DX contests count one kind,
// the received number, while the Ukrainian ones count countries and, for entrants from elsewhere,
// oblasts as well. The station changes between DL, UA and UR calls because the points depend on
// where the entrant is, so a "me" row must stay above the contests that rely on it.
TEST_F(CisRoadTablesTest, CisDxAndUkrainianDx) {
    TestSupport::RoadTableRunner road(home.path());
    // The first flag digit marks a new m1 multiplier and the second a new m2; D marks a duplicate.
    // In the first contest the points are 3+3+1+1+0=8 and three rows carry 100, so m1=3 and the
    // score is 24. The duplicate earns nothing but stays in the log, which makes five contacts,
    // while the two refused rows leave no contact. A logmode row holds until "logmode off", so the
    // phone rows must follow that line. On 80 m the K1 contact in UKRAINDIGI shows the doubling: 3
    // for elsewhere becomes 6.
    road.Run(R"(
me DL1ABC cq=14 itu=28
offered CISDXCW
offered CISDXSSB
offered CISDXRTTY
offered CISDXQPSK
offered UKRAINDX
offered UKRAINDIGI
offered UKRAINRTTY
contest CISDXCW sent=1932
# outside the CIS a CIS station scores 3, any other 1; each DXDA number once per band
qso 14025 | CW | UA3AA | Exchange1Text=3777 | 3 | 100 |
qso 14025 | CW | UR5AA | Exchange1Text=100  | 3 | 100 |
qso 14025 | CW | DL2AA | Exchange1Text=100  | 1 | 000 |
qso 7025  | CW | DL2AB | Exchange1Text=100  | 1 | 100 |
# a number the list does not hold is cleared as typed and refused as missing
qso 7025  | CW | UA3AB | Exchange1Text=3778 |   |     | Missing DXDA Number!
qso 7025  | CW | UA3AC |                    |   |     | Missing DXDA Number!
qso 14025 | CW | UA3AA | Exchange1Text=3777 | 0 | D   |
total points=8 m1=3
# 8 x 3
cabrillo score=24 qsos=5
cabhead START-OF-LOG: 2.0
cabhead CONTEST: CISDX-CW
cabline DL1ABC        599 1932   UA3AA         599 3777

me UA3ABC cq=16 itu=29
contest CISDXCW sent=1932
# inside the CIS every contact scores 1
qso 14025 | CW | UR5AA | Exchange1Text=1   | 1 | 100 |
qso 14025 | CW | DL2AA | Exchange1Text=100 | 1 | 100 |
qso 14025 | CW | K1AA  | Exchange1Text=1   | 1 | 000 |
total points=3 m1=2
cabrillo score=6 qsos=3

contest CISDXQPSK sent=1932
# every contact logged in the forced log mode, whatever the radio's
# (Mode Control's list holds no QPSK mode; a QPSK63 contact takes its mode from the digital
# window's modem: EnginesFldigiWindowTest.TheLoggedModeIsTheModemFldigiRuns, and in the running
# program CisQpskWalk.TheContactIsLoggedAndExportedInTheModemFldigiRuns)
logmode PSK63
qso 14080 | RTTY | UR5AA | Exchange1Text=2500 | 1 | 100 |
logmode off
cabrillo qsos=1
cabhead CONTEST: CIS-QPSK63-DX
cabline 14080 PK

me DL1ABC cq=14 itu=28
contest UKRAINDX proposed=001
# a Ukrainian station 10, its oblast from the call; the own country 1, the own continent 2,
# elsewhere 3; countries and oblasts once per band
qso 14025 | CW | UR5AAA |                  | 10 | 110 |
qso 14025 | CW | DL2AA  | Exchange1Text=5  | 1  | 100 |
qso 14025 | CW | F5AA   | Exchange1Text=7  | 2  | 100 |
qso 14025 | CW | K1AA   | Exchange1Text=9  | 3  | 100 |
# UU9 is Sevastopol before any rule of the fourth letter
qso 14025 | CW | UU9AA  |                  | 10 | 010 |
# a fourth letter O names no oblast
qso 14025 | CW | UR5OAA |                  |    |     | Missing/Invalid Oblast
qso 14025 | CW | DL3AA  | Exchange1Text=AB |    |     | Missing/Invalid Number!!
total points=26 m1=4 m2=2
# 26 x (4 + 2)
cabrillo score=156 qsos=5
cabhead CONTEST: UKRAINIAN-DX

me UR5ZZZ cq=16 itu=29
contest UKRAINDX sent=CH
# a Ukrainian entrant counts no oblasts
qso 14025 | CW | UR5AAA |                  | 1 | 100 |
qso 14025 | CW | DL2AA  | Exchange1Text=5  | 2 | 100 |
qso 14025 | CW | K1AA   | Exchange1Text=6  | 3 | 100 |
qso 14025 | CW | UR5BAA | Exchange1Text=XX |   |     | Missing/Invalid Oblasts!!
total points=6 m1=3
cabrillo score=18 qsos=3

me DL1ABC cq=14 itu=28
contest UKRAINDIGI
# the radio has no digital window here: the contacts are logged in RTTY by the log mode
logmode RTTY
# from Europe a Ukrainian station 5, on 80 m doubled
qso 14080 | RTTY | UR5AAA |                 | 5  | 110 |
qso 3580  | RTTY | UR5BAA |                 | 10 | 110 |
qso 14080 | RTTY | DL2AA  | Exchange1Text=1 | 1  | 100 |
qso 3580  | RTTY | K1AA   | Exchange1Text=2 | 6  | 100 |
# a phone contact is refused
logmode off
qso 14200 | USB  | DL3AA  | Exchange1Text=1 |    |     | Wrong Mode!! Only RTTY/PSK
total points=22 m1=4 m2=2
cabrillo score=132 qsos=4
cabhead CONTEST: UKRAINIAN-DIGI

contest UKRAINRTTY
# the same rules without the mode check: a phone contact is logged, but a digital contest
# counts it nothing
qso 14200 | USB  | DL2AA  | Exchange1Text=1 | 0  | 000 |
status USB not in this contest: 0 points
logmode RTTY
qso 14080 | RTTY | UR5AAA |                 | 5  | 110 |
logmode off
total points=5 m1=1 m2=1
)");
    // Stop comes after the whole script has been played. EXPECT rather than ASSERT records a false
    // result as a failure without leaving the test early.
    EXPECT_TRUE(road.Stop());
}

// Covers exchanges that mix kinds of value in one field: a zone or a three-letter identifier in
// RRTC, a serial number or a district in UNDX. The row's points and flags show which kind the
// program recognised.
TEST_F(CisRoadTablesTest, RrtcAndUnDx) {
    TestSupport::RoadTableRunner road(home.path());
    // In RRTC the points are 1+3+5+5+1+3=18 with five new multipliers, zone 28 on 40 m among them,
    // giving 90. RRTCT splits its flags into zone or identifier rows and countries: the second
    // Russian station brings a new zone but no new country, hence 100, and the German identifier
    // brings only a country, hence 010. That makes 3 x (2+2)=12. Categories left out of a contest
    // row keep their proposed values, which is why the last RRTCT entry gets one note and not
    // three.
    road.Run(R"(
me UA3ABC cq=16 itu=29
offered RRTC
offered RRTCT
offered UNDX
contest RRTC proposed=29
# own zone 1; another zone of the own continent 3, of another continent 5; an identifier 1
qso 14025 | CW | UA3AA | SectionText=29  | 1 | 100 |
qso 14025 | CW | UR5AA | SectionText=30  | 3 | 100 |
# 5 is stored as 05 and matches a later 05
qso 14025 | CW | K1AA  | SectionText=5   | 5 | 100 |
qso 14025 | CW | W2AA  | SectionText=05  | 5 | 000 |
qso 14025 | CW | DL1AA | SectionText=ABC | 1 | 100 |
qso 14025 | CW | DL2AA | SectionText=AB  |   |     | Invalid 3 letter ID
qso 14025 | CW | DL3AA | SectionText=0   |   |     | Invalid Zone
qso 3525  | CW | DL4AA | SectionText=28  |   |     | No contest on this band!
# the space bar puts in the zone of the call's country
qso 7025  | CW | DL5AA |                 | 3 | 100 |
total points=18 m1=5
# 18 x 5
cabrillo score=90 qsos=6 note=no
cabhead START-OF-LOG: 3.0
cabhead CONTEST: RRTC
cabline UA3ABC        599 29     K1AA          599 05

# RRTCT is for teams of several operators with one transmitter at a portable station: a new
# log is such an entry and its export asks nothing
proposes RRTCT OperatorCategory=MULTI-OP TransmitterCategory=ONE StationCategory=PORTABLE
contest RRTCT proposed=AAA
# a point a contact; European and Asiatic Russia are one country
qso 14025 | CW | UA3AA | SectionText=29  | 1 | 110 |
qso 14025 | CW | UA9AA | SectionText=30  | 1 | 100 |
qso 14025 | CW | DL1AA | SectionText=ABC | 1 | 010 |
total points=3 m1=2 m2=2
cabrillo score=12 qsos=3 note=no
cabhead CATEGORY-OPERATOR: MULTI-OP
cabhead CATEGORY-STATION: PORTABLE
cabhead CONTEST: RRTC
cabline UA3ABC        599 AAA    DL1AA         599 ABC
# a single operator with two transmitters at home is told each requirement the entry misses,
# as the sponsor spells them
contest RRTCT OperatorCategory=SINGLE-OP TransmitterCategory=TWO StationCategory=FIXED
qso 14025 | CW | UA3AA | SectionText=29  | 1 | 110 |
cabrillo score=2 qsos=1 note=yes
cabnote CATEGORY-Operator: MULTI-Op is requred!
cabnote CATEGORY-TRANSMITTER: ONE is requred!
cabnote CATEGORY-Station: PORTABLE is requred!
# a team at home misses only the portable station
contest RRTCT StationCategory=FIXED
qso 14025 | CW | UA3AA | SectionText=29  | 1 | 110 |
cabrillo score=2 qsos=1 note=yes
cabnote CATEGORY-Station: PORTABLE is requred!

me DL1ABC cq=14 itu=28
contest UNDX proposed=001
# a district station 10, another continent 5, the own country 2, the own continent 3
qso 14025 | CW | UN7AA | Exchange1Text=A01 | 10 | 110 |
qso 14025 | CW | DL2AA | Exchange1Text=1   | 2  | 100 |
qso 14025 | CW | F5AA  | Exchange1Text=2   | 3  | 100 |
qso 14025 | CW | K1AA  | Exchange1Text=3   | 5  | 100 |
# the country and the district count again on 40 m
qso 7025  | CW | UN7AB | Exchange1Text=A01 | 10 | 110 |
qso 7025  | CW | UN7AC | Exchange1Text=X99 |    |     | Missing/Invalid Section!
qso 7025  | CW | DL3AA | Exchange1Text=AB  |    |     | Missing/Invalid NR
total points=30 m1=5 m2=2
# 30 x (5 + 2)
cabrillo score=210 qsos=5
cabhead START-OF-LOG: 2.0
cabhead CONTEST: UN DX Contest

me UN7ZZ cq=17 itu=30
contest UNDX sent=A01
# a district station 2, the own continent 3, another continent 5
qso 14025 | CW | UN7AA | Exchange1Text=B01 | 2 | 110 |
qso 14025 | CW | UA9AA | Exchange1Text=1   | 3 | 100 |
qso 14025 | CW | DL1AA | Exchange1Text=2   | 5 | 100 |
total points=10 m1=3 m2=1
cabrillo score=40 qsos=3
)");
    EXPECT_TRUE(road.Stop());
}

// Both contests here add a second multiplier from a list, special calls in one and list stations
// in the other, on top of the zones.
TEST_F(CisRoadTablesTest, NalvoCupAndNauryzDx) {
    // The operator has entered the sponsor's special calls in the shipped list.
    QFile calls(home.filePath(QStringLiteral("Nalvo Special Calls.txt")));
    // ASSERT ends the test at once if the file can't be opened, since the special-call rows depend
    // on its content.
    ASSERT_TRUE(calls.open(QIODevice::WriteOnly));
    // The list has one key=call entry a line with CRLF endings, below a heading line that starts
    // with an apostrophe. Two keys hold calls, and those two calls give the m2=2 expected below;
    // the other keys are left empty.
    calls.write("' the special calls of this year\r\nRA=RN3NAL\r\nRA9=\r\nUN=UP30N\r\nER=\r\nYO=\r\n");
    calls.close();
    // The runner is made only after the list is written and closed, so the program finds the
    // finished file in its data folder.
    TestSupport::RoadTableRunner road(home.path());
    // The special stations send zones already worked on their bands, so 010 shows the second
    // multiplier alone. K2AA sends 08 where 8 was logged on 80 m, and 000 proves they are the same
    // zone; its points are 4 x 3=12. In NAURYZDX the received zone, not the call, decides the
    // own-zone point: a UN7 station sending 30 scores 1, while one sending 7 scores 3. List code
    // AB counts once on 20 m and again on 40 m, so m2=2.
    road.Run(R"(
me DL1ABC cq=14 itu=28
offered NALVOCUP
offered NAURYZDX
contest NALVOCUP proposed=28
# the own country 2, the own continent 3, elsewhere 4; below 4000 kHz x3, below 8000 kHz x2;
# the zones once per band
qso 3525  | CW | DL2AA  | SectionText=28 | 6  | 100 |
qso 3525  | CW | F5AA   | SectionText=27 | 9  | 100 |
qso 3525  | CW | K1AA   | SectionText=8  | 12 | 100 |
qso 7025  | CW | DL3AA  | SectionText=28 | 4  | 100 |
qso 7025  | CW | F6AA   | SectionText=27 | 6  | 100 |
qso 7025  | CW | JA1AA  | SectionText=45 | 8  | 100 |
qso 14025 | CW | UA3AA  | SectionText=29 | 3  | 100 |
qso 14025 | CW | PY1AA  | SectionText=15 | 4  | 100 |
qso 21025 | CW | UN7AA  | SectionText=30 | 4  | 100 |
qso 1830  | CW | G3AA   | SectionText=27 | 9  | 100 |
# the special stations: a second multiplier once per band
qso 14025 | CW | RN3NAL | SectionText=29 | 3  | 010 |
qso 21025 | CW | UP30N  | SectionText=30 | 4  | 010 |
qso 1830  | CW | F8AA   | SectionText=27 | 9  | 000 |
qso 3525  | CW | K2AA   | SectionText=08 | 12 | 000 |
qso 7025  | CW | DL5AA  | SectionText=28 | 4  | 000 |
qso 14025 | CW | UA3BB  | SectionText=29 | 3  | 000 |
total points=100 m1=10 m2=2
# 100 x (10 + 2)
cabrillo score=1200 qsos=16
cabhead START-OF-LOG: 3.0
cabhead CONTEST: GC
cabline DL1ABC        599 28     RN3NAL        599 29

contest NALVOCUP
# above 144000 kHz 100 points whatever the country
qso 144100 | CW | G4AA | SectionText=27 | 100 | 100 |
total points=100 m1=1

me UN7ZZ cq=17 itu=30
contest NAURYZDX proposed=30
# the own zone 1, the own continent 3, elsewhere 5; a list station 10 and a multiplier of its own
qso 14025 | CW | UN7AA | SectionText=30 | 1  | 100 |
qso 14025 | CW | UN7AB | SectionText=AB | 10 | 010 |
qso 7025  | CW | UN7AC | SectionText=AB | 10 | 010 |
qso 14025 | CW | UA9AA | SectionText=31 | 3  | 100 |
qso 14025 | CW | DL1AA | SectionText=28 | 5  | 100 |
qso 14025 | CW | UN7AD | SectionText=7  | 3  | 100 |
qso 14025 | CW | UN7AE | SectionText=0  |    |     | Invalid Zone
qso 14025 | CW | UN7AF | SectionText=XY |    |     | Missing/Invalid Section
total points=32 m1=4 m2=2
# 32 x (4 + 2)
cabrillo score=192 qsos=6
cabhead START-OF-LOG: 3.0
cabhead CONTEST: NAURYZDX
cabline UN7ZZ         599 30     UN7AB         599 AB
)");
    EXPECT_TRUE(road.Stop());
}

}  // namespace
