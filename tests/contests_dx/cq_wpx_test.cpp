/*
 * Plays CQ WPX logs through the harness's script tables, row after row, so that a contact's points
 * and multiplier flag are judged against those logged above it.
 */
#include <gtest/gtest.h>

#include "contest/contest.h"
#include "contest/contest_instance.h"
#include "tests/contests_dx/rules_harness.h"

namespace DxRulesTest {
namespace {

using CqWpxTest = RulesHarness;

// The refused serial 0 and the dupe add nothing: 1+1+3+6+2+6 = 19 points, times the five prefixes
// DL2, DL3, K1, W2 and I1, gives 95.
TEST_F(CqWpxTest, CwPointsByBandAndPrefixesOncePerContest) {
    Run(R"(
contest CQWPXCW
me DL1ABC cq=14 itu=28 sent=001
qso 00:01 | 21025   | CW | DL2XX | NR=1 | 1 | 100 |
qso 00:02 | 7025    | CW | DL3XX | NR=2 | 1 | 100 |
# the band boundary: 14000.0 kHz is high, 13999.9 low
qso 00:03 | 14000.0 | CW | K1XX  | NR=3 | 3 | 100 |
qso 00:04 | 13999.9 | CW | W2YY  | NR=4 | 6 | 100 |
qso 00:05 | 3525    | CW | I1AA  | NR=5 | 2 | 100 |
# the same prefix on another band is no new multiplier
qso 00:06 | 7025    | CW | K1XX  | NR=6 SentNR=12 | 6 | 000 |
cab 0012 / 0006
qso 00:07 | 14025   | CW | PY1AA | NR=0 |   |     | Missing/Invalid Serial Number
qso 00:08 | 14025   | CW | K1XX  | NR=7 | 0 | D   |
total points=19 m1=5 m2=0 m3=0 score=95
)");
}

// The own country pays 2 on 40 m but 1 on 15 m, another European country 4 on 80 m but 2 on 20 m:
// 9 points times 4 prefixes is 36.
TEST_F(CqWpxTest, RttyHasItsOwnSameCountryAndContinentPoints) {
    Run(R"(
contest CQWPXRTTY
me DL1ABC cq=14 itu=28 sent=001 mode=RTTY
qso 00:01 | 7080  | RTTY | DL2XX | NR=1 | 2 | 100 |
qso 00:02 | 21080 | RTTY | DL3XX | NR=1 | 1 | 100 |
qso 00:03 | 3580  | RTTY | I1AA  | NR=1 | 4 | 100 |
qso 00:04 | 14080 | RTTY | G4AA  | NR=1 | 2 | 100 |
total points=9 m1=4 m2=0 m3=0 score=36
)");
}

TEST_F(CqWpxTest, NorthAmericaWithinItsContinent) {
    Run(R"(
contest CQWPXSSB
me K1ABC cq=5 itu=8 sent=001
qso 00:01 | 7150  | LSB | VE3AB | NR=1 | 4 | 100 |
qso 00:02 | 14200 | USB | VE3AB | NR=2 | 2 | 000 |
)");
}

// The categories are read at each call: going back to ONE turns numbering by band off again
// without another Run.
TEST_F(CqWpxTest, SerialNumbersByBandOnlyForMultiTransmitterLogs) {
    Run("contest CQWPXCW\n");
    EXPECT_FALSE(contest->IsQsoNumbersByBand());
    log->SetOperatorCategory(QStringLiteral("MULTI-OP"));
    log->SetTransmitterCategory(QStringLiteral("TWO"));
    EXPECT_TRUE(contest->IsQsoNumbersByBand());
    log->SetTransmitterCategory(QStringLiteral("ONE"));
    EXPECT_FALSE(contest->IsQsoNumbersByBand());
}

}  // namespace
}  // namespace DxRulesTest
