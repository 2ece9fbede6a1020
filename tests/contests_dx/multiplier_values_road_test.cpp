// What a multiplier counts when the operator types its value, on the real road: the started
// program on a fresh data folder, the operator's keys, the log read back with sqlite3. Each
// table runs one rule through every contest that shares it: a number counts once however it
// was typed, a state or province counts only for a station of its own country, a maritime or
// aeronautical mobile station never counts or blocks a country, and a location the contest
// does not count is no multiplier.

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "tests/support/road_table_runner.h"

namespace {

class MultiplierValuesRoadTest : public TestSupport::RoadTableTest {};

// A zone or prefecture typed with more or fewer leading zeros is the same value: the second
// station of each pair brings no new multiplier on the band.
TEST_F(MultiplierValuesRoadTest, ANumberCountsOnceHoweverItWasTyped) {
    TestSupport::RoadTableRunner road(home.path());
    road.Run(R"(
me K1ZZI cq=5 itu=8 section=CT state=CT
contest IARU sent=8
qso 28025 | CW | W2ABC | SectionText=008 | 1 | 100 |
row Sect=08
qso 28025 | CW | N2XYZ | SectionText=08  | 1 | 000 |
qso 28025 | CW | W4XYZ | SectionText=8   | 1 | 000 |
contest NAURYZDX sent=8
qso 28025 | CW | W2ABC | SectionText=008 | - | 100 |
qso 28025 | CW | N2XYZ | SectionText=8   | - | 000 |
contest RRTC sent=8
qso 28025 | CW | W2ABC | SectionText=008 | - | 100 |
qso 28025 | CW | N2XYZ | SectionText=08  | - | 000 |
contest TRCDX sent=8
qso 28025 | CW | W2ABC | SectionText=008 | - | 100 |
qso 28025 | CW | N2XYZ | SectionText=08  | - | 000 |
contest NALVOCUP sent=8
qso 28025 | CW | W2ABC | SectionText=008 | - | 1-- |
qso 28025 | CW | N2XYZ | SectionText=08  | - | 0-- |
contest BSCI sent=8
qso 28025 | CW | W2ABC | SectionText=008 | - | -1- |
qso 28025 | CW | N2XYZ | SectionText=08  | - | -0- |

me DL1ABC cq=14 itu=28 section=DX state=-
contest JIDXCW sent=14
qso 14025 | CW | JA1AAA | Exchange1Text=3  | 1 | 100 |
row Sect=03
qso 14025 | CW | JA1AAB | Exchange1Text=03 | 1 | 000 |
)");
    EXPECT_TRUE(road.Stop());
}

// With the zone box never touched, Enter straight from the call box logs the zone the info line
// shows, as the Section column's text.
TEST_F(MultiplierValuesRoadTest, EnterFromTheCallBoxLogsTheFilledInZone) {
    TestSupport::RoadTableRunner road(home.path());
    road.Run(R"(
me K1ZZI cq=5 itu=8 section=CT state=CT
contest IARU sent=8
type w3abc
key Return
row Call=W3ABC Sect=08 IsMultiplier1=1
)");
    EXPECT_TRUE(road.Stop());
}

// A US station that sends a province, or a Canadian one that sends a state, counts nothing
// and blocks nothing; a Mexican station's BC is Mexico's. The later Canadian BC is new.
TEST_F(MultiplierValuesRoadTest, AStateOrProvinceCountsOnlyForItsOwnCountry) {
    TestSupport::RoadTableRunner road(home.path());
    road.Run(R"(
me W1AW cq=5 itu=8 section=CT state=CT
contest NAQPCW sent=HIRAM_CT
qso 7025 | CW | XE2ABC | NameText=JUAN SectionText=BC | 1 | 010 |
qso 7025 | CW | K2ABC  | NameText=AL SectionText=BC   | 1 | 000 |
qso 7025 | CW | VE7ABC | NameText=BOB SectionText=BC  | 1 | 100 |
qso 7025 | CW | VE3ABC | NameText=SUE SectionText=NY  | 1 | 000 |
qso 7025 | CW | K2ABD  | NameText=JIM SectionText=NY  | 1 | 100 |
contest SPRINTCW sent=001_HIRAM_CT
qso 14025 | CW | K2ABC  | RcvNrText=1 NameText=AL SectionText=BC  | - | 000 |
qso 14025 | CW | VE7ABC | RcvNrText=2 NameText=BOB SectionText=BC | - | 100 |

me DL1ABC cq=14 itu=28 section=DX state=-
contest ARRLDXCW sent=100
qso 14025 | CW | K2ABC  | SectionText=BC | 3 | 000 |
qso 14025 | CW | VE7ABC | SectionText=BC | 3 | 100 |
contest CQWWRTTY sent=14
qso 14080 | RTTY | K2ABC  | CQZoneText=5 SectionText=BC | - | --0 |
qso 14080 | RTTY | VE7ABC | CQZoneText=3 SectionText=BC | - | --1 |
contest ARRLRTTY sent=001
qso 14080 | RTTY | K2ABC  | Exchange1Text=BC | - | 0-- |
qso 14080 | RTTY | VE7ABC | Exchange1Text=BC | - | 1-- |
contest TARARTTY sent=001
qso 14080 | RTTY | K2ABC  | Exchange1Text=BC | - | 0-- |
qso 14080 | RTTY | VE7ABC | Exchange1Text=BC | - | 1-- |
contest CQ160CW sent=14
qso 1830 | CW | K2ABC  | Exchange1Text=BC | - | 0-- |
qso 1830 | CW | VE7ABC | Exchange1Text=BC | - | 1-- |
contest ARRL10M sent=001
qso 28025 | CW | K2ABC  | Exchange1Text=BC | - | 0-- |
qso 28025 | CW | VE7ABC | Exchange1Text=BC | - | 1-- |

me W1AW cq=5 itu=8 section=CT state=CT
contest LOTWCW sent=CT
qso 14025 | CW | K2ABC  | Exchange1Text=BC | - | 0-- |
qso 14025 | CW | VE7ABC | Exchange1Text=BC | - | 1-- |
contest ARCI PowerCategory=QRP sent=CT_5W
qso 14025 | CW | K2ABC  | Exchange1Text=BC PowerText=5W | - | -0- |
qso 14025 | CW | VE7ABC | Exchange1Text=BC PowerText=5W | - | -1- |
)");
    EXPECT_TRUE(road.Stop());
}

// "DX" typed as the location of a station in the USA is no section of the Sprint.
TEST_F(MultiplierValuesRoadTest, ALocationTheSprintDoesNotCountIsNoMultiplier) {
    TestSupport::RoadTableRunner road(home.path());
    road.Run(R"(
me W1AW cq=5 itu=8 section=CT state=CT
contest SPRINTCW sent=001_HIRAM_CT
qso 14025 | CW | K2ABC | RcvNrText=1 NameText=AL SectionText=DX | - | 000 |
qso 14025 | CW | K2ABD | RcvNrText=2 NameText=JO SectionText=DX | - | 000 |
qso 14025 | CW | K2ABE | RcvNrText=3 NameText=ED SectionText=NY | - | 100 |
)");
    EXPECT_TRUE(road.Stop());
}

// A maritime mobile counts its zone where the contest counts zones, never the country of its
// call, and a later station of that country is still a new country.
TEST_F(MultiplierValuesRoadTest, AMaritimeMobileNeverCountsOrBlocksACountry) {
    TestSupport::RoadTableRunner road(home.path());
    road.Run(R"(
me DL1ABC cq=14 itu=28 section=DX state=-
contest CQWWCW sent=14
qso 7025 | CW | G4ABC/MM | CQZoneText=8  | - | 100 |
qso 7025 | CW | G3XYZ    | CQZoneText=14 | - | 110 |
contest CQWWRTTY sent=14
qso 7080 | RTTY | G4ABC/MM | CQZoneText=8  | - | 100 |
qso 7080 | RTTY | G3XYZ    | CQZoneText=14 | - | 11- |

contest CQWWSSB sent=14
qso 7150 | LSB | G4ABC/MM | CQZoneText=8  | - | 100 |
qso 7150 | LSB | G3XYZ    | CQZoneText=14 | - | 110 |
contest GACW sent=14
qso 7025 | CW | G4ABC/MM | CQZoneText=8  | - | 100 |
qso 7025 | CW | G3XYZ    | CQZoneText=14 | - | 110 |
contest WWIH sent=14
qso 7025 | CW | G4ABC/MM | CQZoneText=8  | - | 0-- |
qso 7025 | CW | G3XYZ    | CQZoneText=14 | - | 1-- |
contest JTDX sent=14
qso 7025 | CW | G4ABC/MM | Exchange1Text=8  | - | 0-- |
qso 7025 | CW | G3XYZ    | Exchange1Text=14 | - | 1-- |
contest RUSSIANDX sent=001
qso 7025 | CW | G4ABC/MM | Exchange1Text=1 | - | 0-- |
qso 7025 | CW | G3XYZ    | Exchange1Text=2 | - | 1-- |
contest DRUZHBA sent=001
qso 7150 | LSB | G4ABC/MM | Exchange1Text=1 | - | 0-- |
qso 7150 | LSB | G3XYZ    | Exchange1Text=2 | - | 1-- |
contest CQSASSB sent=001
qso 14200 | USB | PY1ABC/MM | RcvNrText=1 | - | 0-- |
qso 14200 | USB | PY2XYZ    | RcvNrText=2 | - | 1-- |
contest SYLRA sent=88
qso 14050 | CW | G4ABC/MM | Exchange1Text=73 | - | 0-- |
qso 14050 | CW | G3XYZ    | Exchange1Text=73 | - | 1-- |

me W1AW cq=5 itu=8 section=CT state=CT
contest CQ160CW sent=CT
qso 1830 | CW | G4ABC/MM | Exchange1Text=14 | - | -0- |
qso 1830 | CW | G3XYZ    | Exchange1Text=14 | - | -1- |
contest ARRL160 sent=CT
qso 1830 | CW | G4ABC/MM | Exchange1Text=R1 | - | 0-- |
qso 1830 | CW | G3XYZ    |                  | - | 1-- |

me JA1ZZZ cq=25 itu=45 section=DX state=-
contest JIDXCW sent=25
qso 14025 | CW | DL1ABC/MM | Exchange1Text=14 | - | 01- |
qso 14025 | CW | DL1ABC    | Exchange1Text=14 | - | 10- |
)");
    EXPECT_TRUE(road.Stop());
}

}  // namespace
