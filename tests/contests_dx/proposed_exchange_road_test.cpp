// The sent exchange File > New proposes to a station abroad, on the real road: what that side of
// the contest sends, or a placeholder no list takes for a real value; where the side sends a
// report only, nothing, and the log dialog takes the empty exchange when the log is made and
// each time it is opened again.

#include <gtest/gtest.h>

#include "tests/support/road_table_runner.h"

namespace {

class ProposedExchangeRoadTest : public TestSupport::RoadTableTest {};

TEST_F(ProposedExchangeRoadTest, AStationAbroadIsProposedWhatItSends) {
    TestSupport::RoadTableRunner road(home.path());
    road.Run(R"(
clock 2026-12-04 22:30:00
me DL1ABC cq=14 itu=28 section=DX state=-
contest CQWWCW proposed=14
# the ARRL 160 m contest from abroad: the own country, which the Cabrillo line names in the
# exchange column
contest ARRL160 proposed=DL
qso 1830 | CW | K1AA | Exchange1Text=EMA | 2 | 100 |
cabrillo score=2 qsos=1
cabline DL1ABC        599 DL     K1AA          599 EMA
# the log opened again as it stands
opendb
qso 1830 | CW | W1AB | Exchange1Text=EMA | 2 | 000 |
# the own power, year first licensed, region, coordinates and member number are the operator's
# to give
proposes ARRLDXCW SentExchange=Power
proposes ARRLDXSSB SentExchange=Power
proposes QCWAQSO SentExchange=Year_TABLES_DL
proposes BFRRCHCW SentExchange=001_District
proposes RSGBLP SentExchange=001_Power
proposes OBRU SentExchange=001_LatNLonO
proposes FOCCW SentExchange=MemberNr
proposes DIGCW SentExchange=MemberNr
# abroad the Ukrainian open championship takes the own country, the QSO parties "DX" or the
# country prefix
proposes UKRRTTYOPN SentExchange=DL_001
proposes QSOPARTY SectionCombo=NY SentExchange=DX
proposes QSOPARTY SectionCombo=AZ SentExchange=001_DL
proposes QSOPARTY SectionCombo=CO SentExchange=MYNAME_DL
proposes QSOPARTY SectionCombo=MD SentExchange=STD_DL

# the home sides: the own section or state, the same placeholders where only the operator
# knows the value
me W1AW cq=5 itu=8 section=CT state=CT
proposes ARRL160 SentExchange=CT
proposes ARRLDXCW SentExchange=CT
proposes QCWAQSO SentExchange=Year_TABLES_CT
proposes SSCW SentExchange=A_CK_CT
proposes RRCW SentExchange=TABLES_CK_CT
proposes FD SentExchange=Class_CT
me UR5EAA cq=16 itu=29 section=DX state=-
proposes UKRCHCW SentExchange=Oblast_001
)");
    EXPECT_TRUE(road.Stop());
}

}  // namespace
