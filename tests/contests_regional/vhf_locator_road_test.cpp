// The locator contests on the real road: the started program on an empty data folder, an
// operator's keys, the log read back with sqlite3, the refused Cabrillo export, the EDI files
// by band and the printed log. Every distance is proj's geod figure between the squares'
// centres on the sphere of radius 20016/pi km (km + 0.5, halves to even), stated beside its row.

#include <gtest/gtest.h>

#include "tests/support/road_table_runner.h"

namespace {

class VhfLocatorRoadTest : public TestSupport::RoadTableTest {};

TEST_F(VhfLocatorRoadTest, RegionOneVhfContests) {
    TestSupport::RoadTableRunner road(home.path());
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
    EXPECT_TRUE(road.Stop());
}

}  // namespace
