// The state QSO parties' points, multipliers, bonus stations and Cabrillo lines on the real
// road: the started program on an empty data folder, the operator's keys and commands, the
// log read back with sqlite3 and the Cabrillo file. The expected figures are the parties'
// rules worked by hand beside each row.

#include <gtest/gtest.h>

#include "tests/support/road_table_runner.h"

namespace {

// Plays whole operating sessions from text tables and holds each logged row, total and Cabrillo
// line against the figures written in the same table. The fixture adds nothing to its base and
// only gives the suite its name. Each test makes one runner on home.path(), passes it a single
// script through Run and ends by requiring Stop to succeed. Row order matters: multiplier flags
// and dupes depend on the contacts above them since the last contest line, while box and answer
// lines stand before the step that needs them. Station and clock settings are stated once and
// serve several parties.
class QsoPartyScoreRoadTest : public TestSupport::RoadTableTest {};

// An operator in Connecticut works the Ontario (as a multi-two station), Maine, New Jersey
// and Delaware parties, then a Tennessee rover drives across county lines.
TEST_F(QsoPartyScoreRoadTest, OutOfStatePartiesAndATennesseeRover) {
    // One runner carries five parties, and each contest line starts the counting afresh. In a qso
    // row the last figures are the points and the multiplier flags, first digit m1, second m2; D
    // marks a dupe. In Ontario the flags add up to m1=3: ALG on 14 MHz, ALG on 7 MHz and BRA on 7
    // MHz, while ALG on 7200 LSB adds none because phone shares the band's count with CW. The dupe
    // scores 0 yet is among the 5 Cabrillo contacts; the refused QC row is not. The clock and me
    // lines must precede the Tennessee contest, which is answered as in-state.
    TestSupport::RoadTableRunner road(home.path());
    road.Run(R"(
clock 2026-10-03 18:30:00
me W1AW cq=5 itu=8 section=CT state=CT

# Ontario from outside as a multi-two station: its counties per band, 1 point phone, 2 CW;
# run 1 writes 0 after the line, run 2 writes 1
box as an OUT-OF-STATE participant | OK
box MULTI-TWO transmitter number | OK
box Choose whether this Multi-Two station is Run 1 or Run 2 | OK
contest QSOPARTY SectionCombo=ON OperatorCategory=MULTI-TWO
qso 14025 | CW  | VE3AA | Exchange1Text=ALG | 2 | 100 |
qso 7025  | CW  | VE3AA | Exchange1Text=ALG | 2 | 100 |
qso 7200  | LSB | VE3AA | Exchange1Text=ALG | 1 | 000 |
qso 7025  | CW  | VE3AA | Exchange1Text=ALG | 0 | D   |
# a province is no county
qso 7025  | CW  | VE3CC | Exchange1Text=QC  |   |     | Missing/Invalid Exchange
key Ctrl+Alt+M
qso 7025  | CW  | VE3BB | Exchange1Text=BRA | 2 | 100 |
total points=7 m1=3
# 3 x 7
cabrillo score=21 qsos=5
cabline W1AW          599 CT     VE3AA         599 ALG        0
cabline W1AW          599 CT     VE3BB         599 BRA        1

# Maine: every entry counts as in-state; counties per band and mode score 2, others 1; the
# first county of Maine on each band and mode is Maine once more
box You are entering this QSO Party | OK
contest QSOPARTY SectionCombo=ME
qso 14025 | CW  | W1BB | Exchange1Text=AND | 2 | 110 |
qso 14200 | USB | W1BB | Exchange1Text=AND | 2 | 110 |
qso 14025 | CW  | W1CC | Exchange1Text=ARO | 2 | 100 |
qso 14025 | CW  | W1DD | Exchange1Text=NH  | 1 | 100 |
total points=7 m1=4 m2=2
# (4 + 2) x 7
cabrillo score=42 qsos=4
cabline W1AW          599 CT     W1DD          599 NH

# New Jersey from outside: its counties once, 1 point
box as an OUT-OF-STATE participant | OK
contest QSOPARTY SectionCombo=NJ
qso 14025 | CW | W2BB | Exchange1Text=ATL | 1 | 100 |
qso 7025  | CW | W2BB | Exchange1Text=ATL | 1 | 000 |
qso 14025 | CW | W2CC | Exchange1Text=BER | 1 | 100 |
total points=3 m1=2
cabrillo score=6 qsos=3
cabline W1AW          599 CT     W2BB          599 ATL

# Delaware at low power: counties per band and mode, the score doubled
box as an OUT-OF-STATE participant | OK
contest QSOPARTY SectionCombo=DE PowerCategory=LOW
qso 14025 | CW  | W3BB | Exchange1Text=KEN | 2 | 100 |
qso 14025 | CW  | W3CC | Exchange1Text=NDC | 2 | 100 |
qso 14200 | USB | W3BB | Exchange1Text=KEN | 1 | 100 |
total points=5 m1=3
# 3 x 5 x 2
cabrillo score=30 qsos=3

# A Tennessee rover on the line of Davidson and Williamson, then in Sumner
clock 2026-10-04 18:30:00
me W4AA cq=4 itu=8 section=TN state=TN
box as an IN-STATE participant | OK
contest QSOPARTY SectionCombo=TN OperatorCategory=ROVER
answer DAVI,WILL
command COUNTYLINE
# one call and Enter log a contact from each own county; per band, 3 points CW, 2 phone
rows 2
qso 14025 | CW | K4XX | Exchange1Text=SHEL | 3 3 | 100 000 |
row RoverLocation=WILL Exchange1=SHEL
answer SUMN
command ROVERQTH
# from another county the same station is no dupe
qso 14025 | CW | K4XX | Exchange1Text=SHEL | 3 | 000 |
row RoverLocation=SUMN
qso 7025  | CW | K4YY | Exchange1Text=KNOX | 3 | 100 |
qso 7025  | CW | K1ZZ | Exchange1Text=CT   | 3 | 100 |
row Sect=CT
# a DX station sends its country prefix
qso 14025 | CW | DL1AA |                   | 3 | 100 |
row Exchange1=DL
qso 14025 | CW | K4XX | Exchange1Text=SHEL | 0 | D   |
# the bonus station: 100 for each contact; the list shows once, at the next score
answer K4BON
command BONUS
answer
command BONUS
box The current bonus station callsigns are: K4BON | OK
qso 14200 | USB | K4BON | Exchange1Text=DAVI | 2 | 100 |
qso 21200 | USB | K4BON | Exchange1Text=DAVI | 2 | 100 |
total points=22 m1=6
# 6 x 22 + 2 x 100
cabrillo score=332 qsos=9
cabline W4AA          599 DAVI   K4XX          599 SHEL
cabline W4AA          599 WILL   K4XX          599 SHEL
cabline W4AA          599 SUMN   K4XX          599 SHEL
cabline W4AA          59  SUMN   K4BON         59  DAVI
# File > Open Database: the contest change empties the list; set again, it shows again
opendb
answer K4BON
command BONUS
box The current bonus station callsigns are: K4BON | OK
qso 14025 | CW | K4ZZ | Exchange1Text=KNOX | 3 | 100 |
)");
    // The steps after opendb have no total or cabrillo line of their own, so only the second bonus
    // box and the K4ZZ row check them. The score of 332 covers just the nine Tennessee contacts
    // before it. Contacts added above that total change its points, multipliers and contact count.
    EXPECT_TRUE(road.Stop());
}

// North Carolina from outside, the issue's log: the county bonus pays with the codes of the
// shipped county list, and every place that shows the score shows the same one.
TEST_F(QsoPartyScoreRoadTest, NorthCarolinaFromOutsideWithTheShippedCountyCodes) {
    // The eight qso rows log nine contacts, because DURH/ORAN is written as two, each with its own
    // points and multiplier. Seven CW contacts with new counties give 21 points; WAKE again on
    // phone and on 7 MHz adds 2 and 3 but no multiplier, as a county counts once in the contest.
    // That makes 26 x 7 = 182 before the bonus. The total tells which county code failed to match:
    // 332 needs both TRAN and HYDE, one alone would pay 50 and give 232, and neither would leave
    // 182.
    TestSupport::RoadTableRunner road(home.path());
    road.Run(R"(
clock 2026-10-03 18:30:00
# North Carolina from outside, with the county codes of the shipped list: its counties once,
# CW 3 and phone 2; Transylvania (TRAN) and Hyde (HYDE) both worked add 150; no bonus station
# is listed, so none is worked
me W1ZZC cq=5 itu=8 section=CT state=CT
box as an OUT-OF-STATE participant | OK
contest QSOPARTY SectionCombo=NC
qso 14025 | CW  | W4AA | Exchange1Text=WAKE | 3 | 100 |
qso 14025 | CW  | W4BB | Exchange1Text=MECK | 3 | 100 |
qso 14025 | CW  | W4CC | Exchange1Text=TRAN | 3 | 100 |
qso 14025 | CW  | W4DD | Exchange1Text=GUIL | 3 | 100 |
rows 2
qso 14025 | CW  | W4EE | Exchange1Text=DURH/ORAN | 3 3 | 100 100 |
qso 14025 | CW  | W4FF | Exchange1Text=HYDE | 3 | 100 |
qso 14200 | USB | W4AA | Exchange1Text=WAKE | 2 | 000 |
qso 7025  | CW  | W4AA | Exchange1Text=WAKE | 3 | 000 |
total points=26 m1=7
# 26 x 7 + 150, wherever the program shows the score
score 332
cabrillo score=332 qsos=9
)");
    // Stop comes after both score checks, since the score line asks the running program and must
    // agree with the Cabrillo figure of 332.
    EXPECT_TRUE(road.Stop());
}

// In-state logs of California, the seventh call area, Pennsylvania, the Mid-Atlantic party,
// New Jersey and Illinois.
TEST_F(QsoPartyScoreRoadTest, InStateParties) {
    // Six parties share one runner, and the same calls return without becoming dupes: DL1AA on
    // 14025 CW is new in four of them, because each contest line begins a new count. The own
    // station must change before the contest line wherever the home state changes; Pennsylvania
    // and the Mid-Atlantic party share W3AA. The FUL/HUN contact stands after Pennsylvania's
    // cabrillo line on purpose of the sums: placed earlier, its two rows would raise 8 points and
    // m1=4 to 12 and 6, and the score from 48 to 96. Its second flags are 0 because EPA and WPA
    // were both counted already.
    TestSupport::RoadTableRunner road(home.path());
    road.Run(R"(
clock 2026-10-03 16:30:00
me W6AA cq=3 itu=6 section=SCV state=CA
# California: its own state once, through the first county; other states F2 until then; the
# operator puts the own county for the placeholder
box as an IN-STATE participant | OK
contest QSOPARTY SectionCombo=CA proposed=001_COUNTY sent=001_SCLA
qso 14025 | CW | K8AA | RcvNrText=1 Exchange1Text=OH   | 3 | 100 |
qso 14025 | CW | K6AA | RcvNrText=2 Exchange1Text=ALAM | 3 | 100 |
qso 14025 | CW | K6BB | RcvNrText=3 Exchange1Text=SDIE | 3 | 000 |
qso 14025 | CW | K8BB | RcvNrText=4 Exchange1Text=OH   | 3 | 000 |
qso 14025 | CW | K6AA | RcvNrText=5 Exchange1Text=ALAM | 0 | D   |
qso 14025 | CW | K2AA | Exchange1Text=NY               |   |     | Missing/Invalid Serial Number
total points=12 m1=2
cabrillo score=24 qsos=5
cabline W6AA          0001 SCLA  K8AA          0001 OH
cabline W6AA          0002 SCLA  K6AA          0002 ALAM

# The seventh call area: the first county of each state
me W7AA cq=3 itu=6 section=OR state=OR
box as an IN-STATE participant | OK
box Counties logged from the IN and NEWE QSO parties | OK
contest QSOPARTY SectionCombo=7QP proposed=COUNTY sent=ORMUL
qso 14025 | CW | W7BB  | Exchange1Text=ORBAK | 3 | 100 |
row Sect=OR MiscText=ORBAK
qso 14025 | CW | W7CC  | Exchange1Text=ORBEN | 3 | 000 |
qso 14025 | CW | W7DD  | Exchange1Text=WAKIN | 3 | 100 |
qso 14025 | CW | DL1AA |                     | 3 | 100 |
row Exchange1=DX
total points=12 m1=3
cabrillo score=36 qsos=4
cabline W7AA          599 ORMUL  W7BB          599 ORBAK

# Pennsylvania: counties once, DX once, its two ARRL sections as the second multiplier
me W3AA cq=5 itu=8 section=EPA state=PA
box as an IN-STATE participant | OK
contest QSOPARTY SectionCombo=PA proposed=001_COUNTY sent=001_BUC
qso 14025 | CW | W3BB  | RcvNrText=1 Exchange1Text=ADA | 2 | 110 |
row Sect=EPA
qso 14025 | CW | W3CC  | RcvNrText=2 Exchange1Text=ALL | 2 | 110 |
row Sect=WPA
qso 14025 | CW | W3DD  | RcvNrText=3 Exchange1Text=BED | 2 | 100 |
qso 14025 | CW | DL1AA | RcvNrText=4                   | 2 | 100 |
total points=8 m1=4 m2=2
# (4 + 2) x 8
cabrillo score=48 qsos=4
cabline W3AA          0001 BUC   W3BB          0001 ADA
# a station on the line of Fulton (EPA) and Huntingdon (WPA): each contact carries the section
# of its own county
rows 2
qso 14025 | CW | W3EE  | RcvNrText=5 Exchange1Text=FUL/HUN | 2 2 | 100 100 |
row Exchange1=HUN Sect=WPA

# The Mid-Atlantic party: DX countries apart from the states, the counties again
box as an IN-STATE participant | OK
contest QSOPARTY SectionCombo=MAQP proposed=001_COUNTY sent=001_BUCPA
qso 14025 | CW | DL1AA  | RcvNrText=1                     | 2 | 100 |
row Sect=DL Exchange1=DX
qso 14025 | CW | W3BB   | RcvNrText=2 Exchange1Text=KENDE | 2 | 110 |
qso 14025 | CW | W3CC/M | RcvNrText=3 Exchange1Text=SUSDE | 3 | 010 |
qso 14025 | CW | W1AA   | RcvNrText=4 Exchange1Text=CT    | 2 | 100 |
total points=9 m1=3 m2=2
cabrillo score=45 qsos=4
cabline W3AA          0002 BUCPA W3BB          0002 KENDE

# New Jersey: another state once, sent as a state or as one of its counties
me W2AA cq=5 itu=8 section=SNJ state=NJ
box as an IN-STATE participant | OK
contest QSOPARTY SectionCombo=NJ sent=ATL
qso 14025 | CW | W2BB  | Exchange1Text=ATL   | 1 | 100 |
qso 14025 | CW | W3BB  | Exchange1Text=PA    | 1 | 100 |
qso 14025 | CW | W3CC  | Exchange1Text=PAADA | 1 | 000 |
row Sect=PA
qso 14025 | CW | DL1AA |                     | 1 | 100 |
qso 7025  | CW | W2DD  | Exchange1Text=ATL   | 1 | 000 |
total points=5 m1=3
cabrillo score=15 qsos=5

# Illinois on Sunday evening: the state again through its first county
clock 2026-10-04 17:30:00
me W9AA cq=4 itu=8 section=IL state=IL
box as an IN-STATE participant | OK
contest QSOPARTY SectionCombo=IL sent=COOK
qso 14025 | CW  | W9BB  | Exchange1Text=COOK | 2 | 110 |
qso 14025 | CW  | W9CC  | Exchange1Text=ADAM | 2 | 100 |
qso 14025 | CW  | JA1AA |                    | 2 | 100 |
row Exchange1=JA
qso 14200 | USB | K1AA  | Exchange1Text=CT   | 1 | 100 |
qso 14025 | CW  | W9CC  | Exchange1Text=ADAM | 0 | D   |
total points=7 m1=4 m2=1
# (4 + 1) x 7
cabrillo score=35 qsos=5
)");
    // The last two parties show what the totals rest on. New Jersey has five one-point contacts
    // but only three multipliers, ATL, PA and DX, since PAADA falls under PA and ATL on 7 MHz is a
    // repeat, so 5 x 3 = 15. In Illinois COOK, ADAM, JA and CT make m1=4 and COOK alone sets m2;
    // the W9CC dupe adds no points but is one of the 5 Cabrillo contacts.
    EXPECT_TRUE(road.Stop());
}

}  // namespace
