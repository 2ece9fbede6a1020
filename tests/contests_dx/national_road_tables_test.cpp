// The Dutch, French, Belgian, Portuguese, Italian and Spanish national contests on the real
// road: the started program on a fresh data folder, the operator's keys, the log read back with
// sqlite3 and the Cabrillo file. The expected figures are the contests' rules worked by hand
// beside each row.

#include <gtest/gtest.h>

#include "tests/support/road_table_runner.h"

namespace {

class NationalRoadTest : public TestSupport::RoadTableTest {};

TEST_F(NationalRoadTest, PaccFromTheNetherlandsAndFromAbroad) {
    TestSupport::RoadTableRunner road(home.path());
    road.Run(R"(
me PA3ABC cq=14 itu=27 section=DX state=-
offered PACC
contest PACC proposed=ProvincieAfkorting sent=GR
# a Dutch station works everybody, 1 point each; countries once per band, the USA by call area
qso 14025 | CW | K1AA  | Exchange1Text=5     | 1 | 100 |
qso 14025 | CW | K2AA  | Exchange1Text=7     | 1 | 100 |
qso 14025 | CW | W1AB  | Exchange1Text=9     | 1 | 000 |
qso 14025 | CW | PA1AA | Exchange1Text=GR    | 1 | 100 |
qso 14025 | CW | PA2BB | Exchange1Text=XX    |   |     | Ongeldige provincie!!
qso 14025 | CW | DL1AA | Exchange1Text=12    | 1 | 100 |
qso 14025 | CW | DL2AA | Exchange1Text=0     |   |     | Ongeldig volgnummer!!
# a British station on 160 m may send two letters after its serial number; not on 80 m
qso 1825  | CW | G4AA  | Exchange1Text=123AB | 1 | 100 |
qso 3525  | CW | G4BB  | Exchange1Text=123AB |   |     | Ongeldig volgnummer!!
qso 1825  | CW | G4CC  | Exchange1Text=1A    |   |     | Ongeldig volgnummer!
# a dupe: the space bar offers the serial number again
qso 14025 | CW | K1AA  |                     | 0 | D   |
# K1 K2 PA DL on 20 m, G on 160 m
total points=6 m1=5 m2=0 m3=0
cabrillo score=30 qsos=7
cabhead START-OF-LOG: 3.0
cabhead CONTEST: PACC
cabline PA3ABC        599 GR     G4AA          599 123
cabline PA3ABC        599 GR     PA1AA         599 GR

me DL1ABC cq=14 itu=28
contest PACC proposed=001
# abroad: only Dutch stations, 1 point; provinces once per band
qso 14025 | CW | PA1AA | SectionText=GR | 1 | 100 |
qso 14025 | CW | PA3CC | SectionText=NH | 1 | 100 |
qso 14025 | CW | PA2BB | SectionText=GR | 1 | 000 |
qso 14025 | CW | PA4DD | SectionText=XX |   |     | Missing/Invalid Province!
qso 14025 | CW | F1AA  | SectionText=GR |   |     | Missing/Invalid Only PA stations!!
qso 7025  | CW | PA1AA | SectionText=GR | 1 | 100 |
total points=4 m1=3 m2=0 m3=0
cabrillo score=12 qsos=4
cabline DL1ABC        599 001    PA1AA         599 GR
)");
    EXPECT_EQ(road.Sql(QStringLiteral("select Call, NR, Sect from ZUZOR where Call in ('K1AA', 'W1AB', 'G4AA', 'DL1AA') "
                                      "and Points > 0 order by rowid")).trimmed(),
              QStringLiteral("K1AA|5|K1\nW1AB|9|K1\nDL1AA|12|\nG4AA|123|"));
    EXPECT_TRUE(road.Stop());
}

}  // namespace
