// The Region 1 and NRRL field days on the real road: the started program, an operator's keys,
// the log read back with sqlite3, the Cabrillo file and the printed log. The expected figures
// are the field days' rules worked by hand, stated beside each row.

#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>

#include "tests/support/road_table_runner.h"

namespace {

// Drives a running program with text tables and checks what it logs, totals and exports. Each test
// builds a RoadTableRunner on the fixture's home folder, hands Run one table whose lines take
// effect from top to bottom, and ends with the shared Saturday check, which also stops the
// program. In a qso row the last cells are the expected points, the multiplier flags (100 is a
// first multiplier, D a dupe) and the message if the contact is refused. A contest line starts the
// totals afresh for the station that the latest me line set.
class FieldDayRoadTest : public TestSupport::RoadTableTest {};

// The contacts were logged at the program's clock, on the field day's Saturday.
void ExpectSaturdayAndStop(TestSupport::RoadTableRunner& road) {
    // The pattern fixes the date and the first digit of the hour, so 10:00 to 19:59 passes: room
    // for the 13:00 start, a later jump and the time a test takes. Counting the rows that do not
    // match gives the same answer, 0, however many contacts a test logs.
    EXPECT_EQ(road.Sql(QStringLiteral("select count(*) from ZUZOR where TS not like '2026-09-05 1%'")), QStringLiteral("0"));
    EXPECT_TRUE(road.Stop());
}

// Each group runs on its own data folder, so that the suite can run them side by side.
TEST_F(FieldDayRoadTest, GermanPortableAndFixedStations) {
    TestSupport::RoadTableRunner road(home.path());
    // Points are 4 + 2 + 3 + 2 + 4 + 0 = 15; the multipliers are F, K and DL on 14 MHz and F again
    // on 7 MHz. OK1AA is refused and not logged, but the dupe on 14030 is, which makes qsos=6, and
    // the heading makes the printed log 7 lines. For the fixed station F2XX is accepted at 0
    // points, which is not the same as a dupe.
    road.Run(R"(
clock 2026-09-05 13:00:00
me DL1ABC/P cq=14 itu=28
contest FDREG1 proposed=001 ModeCategory=CW
# a portable German station: portable 4 in Europe, fixed 2 in Europe, 3 elsewhere;
# worked countries are multipliers per band
qso 14025 | CW | F1ABC/P | RcvNrText=1 | 4 | 100 |
qso 14025 | CW | F2XX    | RcvNrText=2 | 2 | 000 |
qso 14025 | CW | K1AA    | RcvNrText=3 | 3 | 100 |
# a German station may be logged without a serial, any other may not
qso 14025 | CW | DL2AA   |             | 2 | 100 |
qso 14025 | CW | OK1AA   |             |   |     | Missing/Invalid Serial Number
qso 7025  | CW | F1ABC/P | RcvNrText=4 | 4 | 100 |
qso 14030 | CW | F1ABC/P | RcvNrText=5 | 0 | D   |
total points=15 m1=4
# 15 x 4
cabrillo score=60 qsos=6 note=yes
print lines=7 note=yes
printline Date     Time     Freq     Md   MyCall         Exch     Call              Exch     Mult    Pts
printline     14025.00   CW  DL1ABC/P      599  003  K1AA             599  003  K        3

# a fixed German station scores only portable stations
me DL1ABC cq=14 itu=28
contest FDREG1 ModeCategory=CW
qso 14025 | CW | F1ABC/P | RcvNrText=1 | 4 | 100 |
qso 14025 | CW | F2XX    | RcvNrText=2 | 0 | 000 |
total points=4 m1=1
)");
    ExpectSaturdayAndStop(road);
}

TEST_F(FieldDayRoadTest, BritishAndIrishStations) {
    TestSupport::RoadTableRunner road(home.path());
    // Without multipliers the points are the score: 2 + 4 + 4 + 6 = 16. The SSB contest has no me
    // line of its own, so it still belongs to G4ABC; DL2AA adds no multiplier because DL1AA/P
    // already brought the country on 14 MHz. That leaves K, DL, 4X and JA, and 15 x 4 = 60.
    road.Run(R"(
clock 2026-09-05 13:00:00
me G4ABC cq=14 itu=27
contest FDREG1 ModeCategory=CW
# a British CW log has no multipliers; 2 fixed in Europe, doubled from 28000 and up to 2000 kHz
qso 14025 | CW | DL1AA   | RcvNrText=1 | 2 | 000 |
qso 28500 | CW | DL1AA   | RcvNrText=2 | 4 | 000 |
qso 1850  | CW | DL1AA   | RcvNrText=3 | 4 | 000 |
qso 3525  | CW | PY1AA/P | RcvNrText=4 | 6 | 000 |
total points=16
cabrillo score=16 qsos=4 note=yes

contest FDREG1 ModeCategory=SSB
# a British SSB log: 3 outside Region 1, inside 5 portable and 2 fixed; countries count
qso 14200 | USB | K1AA    | RcvNrText=1 | 3 | 100 |
qso 14200 | USB | DL1AA/P | RcvNrText=2 | 5 | 100 |
qso 14200 | USB | DL2AA   | RcvNrText=3 | 2 | 000 |
# Israel lies in Asia but in zone 39: inside Region 1
qso 14200 | USB | 4X1AA   | RcvNrText=4 | 2 | 100 |
qso 14200 | USB | JA1AA   | RcvNrText=5 | 3 | 100 |
total points=15 m1=4
cabrillo score=60 qsos=5

me EI5ABC cq=14 itu=27
contest FDREG1 ModeCategory=CW
# from Ireland /M is portable, /MM is not
qso 14025 | CW | DL1AA/M  | RcvNrText=1 | 4 | 000 |
qso 14025 | CW | DL2AA/MM | RcvNrText=2 | 2 | 000 |
qso 14025 | CW | K1AA     | RcvNrText=3 | 3 | 000 |
total points=9
cabrillo score=9 qsos=3
)");
    ExpectSaturdayAndStop(road);
}

TEST_F(FieldDayRoadTest, BelgianSwissAndUnnamedCountries) {
    TestSupport::RoadTableRunner road(home.path());
    // HB9BB/P is refused without a serial and then accepted with one: the refusal leaves nothing
    // in the log, so the second try is no dupe and qsos stays 3. For K1ABC there are no
    // multipliers, and the printed heading has no Mult column, unlike the German one.
    road.Run(R"(
clock 2026-09-05 13:00:00
me ON4ABC cq=14 itu=27
contest FDREG1 ModeCategory=CW
# Belgian stations 10 portable and 1 fixed, any other 4 and 2
qso 14025 | CW | ON5AA/P | RcvNrText=1 | 10 | 100 |
qso 14025 | CW | ON6AA   | RcvNrText=2 | 1  | 000 |
qso 14025 | CW | DL1AA/P | RcvNrText=3 | 4  | 100 |
qso 14025 | CW | DL2AA   | RcvNrText=4 | 2  | 000 |
total points=17 m1=2
cabrillo score=34 qsos=4

me HB9ABC cq=14 itu=28
contest FDREG1 ModeCategory=CW
# a fixed Swiss station may be logged without a serial, a portable one may not
qso 14025 | CW | HB9AA   |             | 1 | 000 |
qso 14025 | CW | HB9BB/P |             |   |     | Missing/Invalid Serial Number
qso 14025 | CW | HB9BB/P | RcvNrText=1 | 5 | 000 |
qso 14025 | CW | K1AA    | RcvNrText=2 | 2 | 000 |
total points=8
cabrillo score=8 qsos=3

me K1ABC cq=5 itu=8 section=CT state=CT
contest FDREG1 ModeCategory=CW
# an own country the rules do not name: 1 a contact, no multipliers
qso 14025 | CW | DL1AA/P | RcvNrText=1 | 1 | 000 |
qso 14025 | CW | K2AA    | RcvNrText=2 | 1 | 000 |
total points=2
cabrillo score=2 qsos=2 note=yes
print lines=3
printline Date     Time     Freq     Md   MyCall         Exch     Call              Exch     Pts
printline     14025.00   CW  K1ABC         599  001  DL1AA/P          599  001   1
)");
    ExpectSaturdayAndStop(road);
}

TEST_F(FieldDayRoadTest, TheNorwegianFieldDay) {
    TestSupport::RoadTableRunner road(home.path());
    // SM1AA brings a new multiplier three times, because 14 MHz CW, 14 MHz USB and 7 MHz CW are
    // separate pairs of band and mode; K1AA/P on 7 MHz is the fourth. 7030 CW falls on the pair
    // already used at 7025, so it is a dupe.
    road.Run(R"(
clock 2026-09-05 13:00:00
me LA1ABC cq=14 itu=18 section=DX state=-
contest NRRLNFD proposed=001
# from Norway: 1 fixed and 3 portable in Europe, 2 and 4 elsewhere; dupes and countries per
# band and mode
qso 14025 | CW  | SM1AA   | RcvNrText=1 | 1 | 100 |
qso 14025 | CW  | SM2AA/P | RcvNrText=2 | 3 | 000 |
qso 14200 | USB | SM1AA   | RcvNrText=3 | 1 | 100 |
qso 7025  | CW  | SM1AA   | RcvNrText=4 | 1 | 100 |
qso 7025  | CW  | K1AA/P  | RcvNrText=5 | 4 | 100 |
qso 7030  | CW  | SM1AA   | RcvNrText=6 | 0 | D   |
total points=10 m1=4
# 10 x 4; the NRRL field day has no special instructions
cabrillo score=40 qsos=6 note=no
)");
    // Both field days are in table Contest as their class registers them.
    EXPECT_EQ(road.Sql(QStringLiteral("select Name, DisplayName, CabrilloName, Mode, DupeType, Multiplier1Name, "
                                      "Multiplier2Name, Multiplier3Name, Period, PointsPerContact, CabrilloVersion "
                                      "from Contest where Name in ('FDREG1','NRRLNFD') order by Name desc")),
              QStringLiteral("NRRLNFD|NRRL Fieldday|NRRL-FIELDDAY|Both|3|CountryPrefix|N/A|N/A|1|1|2.0\n"
                             "FDREG1|IARU Reg. 1 Fieldday|FIELDDAY-REGION-1|Both|2|CountryPrefix|N/A|N/A|1|1|2.0"));
    ExpectSaturdayAndStop(road);
}

// The program's clock as the table moves it, without waiting: a jump to the afternoon and an
// hour on, in the log's time stamps and the printed log.
TEST_F(FieldDayRoadTest, TheClockJumpsAndWaitsAnHour) {
    TestSupport::RoadTableRunner road(home.path());
    road.Run(R"(
clock 2026-09-05 13:00:00
me DL1ABC/P cq=14 itu=28
contest FDREG1 ModeCategory=CW
clock 2026-09-05 15:00:00
qso 14025 | CW | F1ABC/P | RcvNrText=1 | 4 | 100 |
wait 1h
qso 14025 | CW | F2XX    | RcvNrText=2 | 2 | 000 |
print lines=3
printline 20260905 1500    14025.00   CW  DL1ABC/P      599  001  F1ABC/P
printline 20260905 1600    14025.00   CW  DL1ABC/P      599  002  F2XX
)");
    // Sixteen characters reach as far as the minutes, so the seconds that pass while the keys are
    // typed cannot change the result. No contact is logged before the jump, so 13:00 must not
    // appear.
    EXPECT_EQ(road.Sql(QStringLiteral("select substr(TS, 1, 16) from ZUZOR order by rowid")),
              QStringLiteral("2026-09-05 15:00\n2026-09-05 16:00"));
    ExpectSaturdayAndStop(road);
}

}  // namespace
