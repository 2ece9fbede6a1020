// The locator contests on the real road: the started program on an empty data folder, an
// operator's keys, the log read back with sqlite3, the refused Cabrillo export, the EDI files
// by band and the printed log. Every distance is proj's geod figure between the squares'
// centres on the sphere of radius 20016/pi km (km + 0.5, halves to even), stated beside its row.

#include <gtest/gtest.h>

#include "tests/support/road_table_runner.h"

namespace {

// Plays whole contests from text tables, one table per test, and compares the points, multipliers,
// exported files and printed lines with figures worked out beforehand. The base fixture supplies
// the data folder and a runner local to the test carries out the table from top to bottom. A
// contest line opens the log that the rows below fill, and the total, edi, cabrillo and print
// lines then check that log. The own locator on the me line enters every distance, so changing it
// means working out the kilometre points again.
class VhfLocatorRoadTest : public TestSupport::RoadTableTest {};

// The points sum up as 643 + 281 + 1 = 925 for the first contest, 281 + 281 = 562 for the second
// and 297 + 295 + 309 = 901 for the last. In the NAC the log's total, 281 + 283 + 283 + 181 =
// 1028, knows neither the 500 for a square nor the microwave factor; those appear only in the EDI
// claim, 564 + 500 = 1064 on 144 MHz and 181 x 3 + 500 = 1043 on 2.3 GHz. The cabrillo none lines
// expect these contests to refuse that export.
TEST_F(VhfLocatorRoadTest, RegionOneVhfContests) {
    // The runner belongs to this test alone and starts from the fixture's folder, so the logs here
    // cannot influence the serials or dupes of the other test.
    TestSupport::RoadTableRunner road(home.path());
    // Distances become points by adding 0.5 and rounding to the nearest whole number, which nearly
    // always rounds up: 642.095 becomes 642.595 and so 643. A value just below a whole number is
    // not pushed further, as 280.945 becomes 281.445 and so 281. A dupe is logged with 0 points
    // and keeps its EDI record without counting as a contact, hence records=4 beside CQSOs=3;1.
    // The box line comes before the contact that raises it, because the runner must know which
    // warning to expect.
    road.Run(R"(
clock 2026-06-06 14:00:00
me DL1ABC cq=14 itu=28 grid=JN58TD
offered VHFREG1 VHFHGOB VHFNAC VHFHELV26
contest VHFREG1 proposed=001
# Space on a Hungarian call puts its field into the grid box; Ctrl+W wipes the boxes
type ha5aa
key Space
field GridSquareText KN
key Ctrl+W
field CallSign
field GridSquareText
# the square and subsquare typed alone: completed when logged, with one warning;
# JN58TD-KN07AB 642.095 km: 643, bearing 97.68
box KN added. Grid now: KN07AB | OK
qso 144300 | USB | HA5AA | RcvNrText=1 GridSquareText=07AB | 643 | 000 |
row GridSquare=KN07AB MiscText=098
# JN58TD-JN49AA 280.945 km: 281
qso 144300 | USB | DL2AA | RcvNrText=2 GridSquareText=JN49AA | 281 | 000 |
# the own square: 1 point and "-"
qso 144300 | USB | DL3CC | RcvNrText=3 GridSquareText=JN58TD | 1 | 000 |
row MiscText=-
qso 144300 | USB | OK1AA | GridSquareText=JN79AA | | | Missing Serial Number!
qso 144300 | USB | OK1AA | RcvNrText=4 GridSquareText=JO22 | | | 6 character grid required!
qso 144300 | USB | HA5AA | RcvNrText=5 GridSquareText=KN07AB | 0 | D |
total points=925
cabrillo none
edi 144 records=4 CQSOs=3;1 CQSOP=925 CToSc=925 CWWLs=3;0;1 CWWLB=0 PWWLo=JN58TD TName=VHF_Region_1
print
printline    144300.00  USB DL1ABC         59 001 JN58TD  HA5AA             59 001 KN07AB   643
printline Date     Time    Freq     Mode MyCall        Snt Exchange    Call             Rcvd Exchange   Pts Comment

# VHF HB OB: once a band and mode
clock 2026-06-06 15:00:00
contest VHFHGOB
qso 144300 | USB | DL2AA | RcvNrText=1 GridSquareText=JN49AA | 281 | 000 |
qso 144050 | CW  | DL2AA | RcvNrText=2 GridSquareText=JN49AA | 281 | 000 |
qso 144050 | CW  | DL2AA | RcvNrText=3 GridSquareText=JN49AA | 0   | D   |
total points=562
cabrillo none
edi 144 records=3 CQSOs=2;1 CQSOP=562 CToSc=562
print
printline    144050.00   CW DL1ABC        599 002 JN58TD  DL2AA            599 002 JN49AA   281

# the NAC: no serials, a square is worth 500 on each band, on the microwave bands the points
# count several times in the EDI file (2.3 GHz three times); JN58TD-JN49AB 282.481 km: 283,
# JN78AA 180.055 km: 181
clock 2026-06-06 16:00:00
contest VHFNAC
qso 144300  | USB | DL2AA | GridSquareText=JN49AA | 281 | 100 |
row Sect=JN49
# not a new square: the points stay, Sect is left empty
qso 144300  | USB | DL3BB | GridSquareText=JN49AB | 283 | 000 |
row Sect=
qso 432200  | USB | DL3BB | GridSquareText=JN49AB | 283 | 100 |
qso 2320100 | USB | OE1AA | GridSquareText=JN78AA | 181 | 100 |
total points=1028 m1=3
cabrillo none
# 281 + 283 + 500
edi 144 records=2 CQSOs=2;1 CQSOP=564 CWWLs=1;500;1 CWWLB=500 CToSc=1064 record2=260606;1600;DL3BB;1;59;;59;;;JN49AB;283;;;;
# 181 x 3 + 500
edi 2300 records=1 CQSOP=181 CWWLs=1;500;1 CWWLB=500 CToSc=1043 PBand=2,3_GHz
print
printline Date     Time    Freq     Mode MyCall        Exch        Call             Exch        Mult  Pts Comment
printline    144300.00  USB DL1ABC         59 JN58TD  DL2AA             59 JN49AA  JN49  281
printline    144300.00  USB DL1ABC         59 JN58TD  DL3BB             59 JN49AB        283

# VHF Helvetia 26: Swiss stations send their canton, which counts per band;
# JN58TD-JN47AA 296.418 km: 297, JN47AB 294.396 km: 295, JO40HC 308.304 km: 309
clock 2026-06-06 17:00:00
contest VHFHELV26
qso 144300 | USB | HB9AA | RcvNrText=1 GridSquareText=JN47AA SectionText=ZH | 297 | 100 |
qso 144300 | USB | HB9BB | RcvNrText=2 GridSquareText=JN47AB | | | Missing/Invalid canton!!
qso 144300 | USB | HB9BB | RcvNrText=2 GridSquareText=JN47AB SectionText=ZH | 295 | 000 |
qso 144300 | USB | DL4DD | RcvNrText=3 GridSquareText=JO40HC | 309 | 000 |
total points=901 m1=1
cabrillo none
edi 144 records=3 CQSOP=901 CToSc=901
print
printline    144300.00  USB DL1ABC         59 001 JN58TD  HB9AA             59 001 JN47AA    ZH  297
)");
    // Stops the program while the runner and its folder still exist and makes the result part of
    // the test, so a bad end is reported even when every row above has matched.
    EXPECT_TRUE(road.Stop());
}

// The 6 m contests and the Dutch regional contest, each with its Cabrillo file: the first 30
// characters of a QSO: line are the program's, the rest the contest's own.
TEST_F(VhfLocatorRoadTest, SixMetreAndDutchRegionalContests) {
    // A second runner on a folder of its own: the contests here are numbered and scored without
    // anything from the test above.
    TestSupport::RoadTableRunner road(home.path());
    // The regional contest scores 8 points times 2 locators plus 3 countries, with Germany
    // counting on 144 and again on 432 MHz, so 8 x 5 = 40. UKSMG adds its multipliers instead: 135
    // + 413 + 137 + 0 + 1 = 686, plus 500 for each of 2 + 3 + 2, gives 4186. DDFM has four
    // contacts at 1 point and 4 x (4 + 3) = 28. Serials move on with a dupe but not with a refused
    // contact, so in UKSMG the dupe takes 4 and G6AA gets 5.
    road.Run(R"(
clock 2026-06-09 01:00:00
me PA3ABC cq=14 itu=27 grid=JO22AB
offered REGIOVHF UKSMG DDFM50
contest REGIOVHF proposed=001
# Dutch stations 1 and their locators, every country per band; serials per band
qso 144300 | USB | PA1AA | RcvNrText=1 GridSquareText=JO22CD | 1 | 110 |
qso 144300 | USB | PA2BB | RcvNrText=2 GridSquareText=JO21EF | 1 | 100 |
qso 144300 | USB | DL1AA | RcvNrText=3 GridSquareText=JO31AA | 3 | 010 |
qso 144300 | USB | PA3CC | RcvNrText=4 GridSquareText=JO22C  |   |     | 6 character grid required!
qso 432200 | USB | DL1AA | RcvNrText=5 GridSquareText=JO31AA | 3 | 010 |
total points=8 m1=2 m2=3
# 8 x (2 + 3)
cabrillo score=40 qsos=4 note=yes
cabline PA3ABC         59   001  PA1AA          59   001  JO22CD
# the received number and locator on 432 MHz
cabline DL1AA          59   005  JO31AA
print
printline   144  PA1AA            59 001 JO22AB  59 001  JO22CD  JO22CD   PA   1

# a new log is a single operator's, who numbers per band: the radio worked by hand tuned to
# 432 MHz sends 001 again, and back on 144 MHz the band's own count goes on
proposes REGIOVHF OperatorCategory=SINGLE-OP
contest REGIOVHF
qso 144300 | USB | PA1AA | RcvNrText=1 GridSquareText=JO22CD | 1 | 110 |
row SentNR=1
qso 144300 | USB | PA2BB | RcvNrText=2 GridSquareText=JO21EF | 1 | 100 |
row SentNR=2
qso 432200 | USB | DL1AA | RcvNrText=5 GridSquareText=JO31AA | 3 | 010 |
row SentNR=1
qso 432200 | USB | DL2AA | RcvNrText=6 GridSquareText=JO31AB | 3 | 000 |
row SentNR=2
qso 144300 | USB | DL3AA | RcvNrText=3 GridSquareText=JO31AC | 3 | 010 |
row SentNR=3
cabrillo qsos=5
cabline PA3ABC         59   001  DL1AA          59   005
# an assisted entry numbers over all bands, as the contest's note offers
contest REGIOVHF OperatorCategory=SINGLE-OP-ASSISTED
qso 144300 | USB | PA1AA | RcvNrText=1 GridSquareText=JO22CD | 1 | 110 |
qso 432200 | USB | DL1AA | RcvNrText=5 GridSquareText=JO31AA | 3 | 010 |
row SentNR=2

# UKSMG from IO91VL: km points; countries, squares and member numbers 500 each, once;
# geod: IO92AA 134.688 km, JN18AB 412.815 km, IO92AB 136.773 km
clock 2026-06-20 14:00:00
me G4ABC cq=14 itu=27 grid=IO91VL
contest UKSMG proposed=IO91VL
qso 50150 | USB | G3XX | RcvNrText=1 GridSquareText=IO92AA CommentText=1234 | 135 | 111 |
qso 50150 | USB | F5AA | RcvNrText=2 GridSquareText=JN18AB CommentText=567  | 413 | 111 |
qso 50150 | USB | G4YY | RcvNrText=3 GridSquareText=IO92AB CommentText=1234 | 137 | 000 |
qso 50150 | USB | G3XX | RcvNrText=4 GridSquareText=IO92AA                  | 0   | D   |
qso 50150 | USB | G5ZZ | RcvNrText=5 GridSquareText=IO92                    |     |     | Grid length should be 6 digits
# the own locator: 1 point, its square new
qso 50150 | USB | G6AA | RcvNrText=6 GridSquareText=IO91VL                  | 1   | 010 |
row Sect=IO91
total points=686 m1=2 m2=3 m3=2
# the window's formula: 686 + 500 x (2 + 3 + 2); the summary's would be 686 + 2 x 3 x 2 x 500
cabrillo score=4186 qsos=5 note=yes
cabline G4ABC          59   0001 IO91VL 0    G3XX           59   0001 IO92AA 1234
# a refused contact takes no serial; no member number is written 0
cabline G4ABC          59   0005 IO91VL 0    G6AA           59   0006 IO91VL 0
print
printline  50150.00  USB G4ABC          59 002 IO91VL  F5AA              59 002 JN18AB    F JN18  567  413
printline  50150.00  USB G4ABC          59 004 IO91VL  G3XX              59 004 IO92AA                DUPE

# DDFM 50 MHz: 1 a contact; locators and departments once; French stations send their
# department, overseas ones their prefix, the others none
me F6ABC cq=14 itu=27 grid=JN18AB
contest DDFM50 proposed=001_JN18
qso 50150 | USB | F5AA  | RcvNrText=1 GridSquareText=JN18 SectionText=75 | 1 | 110 |
qso 50150 | USB | F5BB  | RcvNrText=2 GridSquareText=JN19 SectionText=2A |   |     | Invalid department, must be a 2-digit nr
qso 50150 | USB | DL1AA | RcvNrText=3 GridSquareText=JO40 SectionText=75 |   |     | Department not allowed
qso 50150 | USB | DL1AA | RcvNrText=3 GridSquareText=JO40                | 1 | 100 |
qso 50150 | USB | F5BB  | RcvNrText=4 GridSquareText=JN18AB SectionText=75 | |   | Grid range is: AA00 - RR99
qso 50150 | USB | FG5AA | RcvNrText=5 GridSquareText=FK96 SectionText=FG | 1 | 110 |
qso 50150 | USB | TK5AA | RcvNrText=6 GridSquareText=JN42 SectionText=2A | 1 | 110 |
total points=4 m1=4 m2=3
# 4 x (4 + 3)
cabrillo score=28 qsos=4 note=yes
cabline F6ABC          59   1    JN18 F5AA           59   1    JN18 75
cabline F6ABC          59   4    JN18 TK5AA          59   6    JN42 2A
)");
    // As in the other test, the end of the program is checked by itself; an EXPECT is enough,
    // since nothing follows that depends on it.
    EXPECT_TRUE(road.Stop());
}

}  // namespace
