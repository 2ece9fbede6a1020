/*
 * Checks the ARRL DX rules from both ends of the contest by feeding small text tables to the
 * shared harness. Each table sets the own station, loads a contest, logs contacts row by row with
 * the expected points, multiplier flags or error text, and closes with totals. The checks after
 * Run read the state the table left behind: the contest row in the database and the loaded
 * contest.
 */
#include <gtest/gtest.h>

#include "contest/contest.h"
#include "contest/contest_instance.h"
#include "tests/contests_dx/rules_harness.h"

namespace DxRulesTest {
namespace {

using ArrlDxTest = RulesHarness;

// Four accepted contacts at 3 points make 12. The multipliers are MA on 20 m, ON on 20 m and MA
// again on 40 m, so 12 * 3 = 36. W2YY adds none because the lookup turns MASS into MA, which
// already counted on that band.
TEST_F(ArrlDxTest, FromTheDxSide) {
    Run(R"(
contest ARRLDXCW
me DL1ABC cq=14 itu=28 sent=KW
lookup 48SDC14P MA=MA MASS=MA ON=ON VE3=ON
qso 00:01 | 14025 | CW | K1XX  | Sect=MA   | 3 | 100 |
qso 00:02 | 14025 | CW | W2YY  | Sect=MASS | 3 | 000 |
qso 00:03 | 7025  | CW | K1XX  | Sect=MA   | 3 | 100 |
qso 00:04 | 14025 | CW | I1AA  |           |   |     | Missing/Invalid Section
qso 00:05 | 14025 | CW | I1AA  | Sect=MA   |   |     | Missing/Invalid Country
# the space bar finds a Canadian's province from the call's prefix
qso 00:06 | 14025 | CW | VE3AB |           | 3 | 100 |
cab KW / ON
qso 00:07 | 14025 | CW | VE9ZZ |           |   |     | Missing/Invalid Section
total points=12 m1=3 m2=0 m3=0 score=36
)");
    EXPECT_EQ(db->Scalar(QStringLiteral("select Multiplier1Name from Contest where Name = 'ARRLDXCW'")).toString(),
              QStringLiteral("Sect"));
    EXPECT_TRUE(contest->IsShowMyCountryStations());
    EXPECT_EQ(contest->ScoreSummaryMultNames(), QStringLiteral("Sec"));
    EXPECT_EQ(contest->contestobj()->DefaultContestExchange(*log), QStringLiteral("Power"));
}

TEST_F(ArrlDxTest, FromTheUsaSide) {
    Run(R"(
me K1ABC cq=5 itu=8 sent=MA state=MA
contest ARRLDXSSB
qso 00:01 | 14200 | USB | DL2XX | Power=100 | 3 | 100 |
qso 00:02 | 14200 | USB | I1AA  | Power=KW  | 3 | 100 |
# within the own side: no points and no multiplier
qso 00:03 | 14200 | USB | VE3AB | Power=100 | 0 | 000 |
qso 00:04 | 14200 | USB | DL3YY |           |   |     | Missing/Invalid Power
qso 00:05 | 7150  | LSB | DL3YY | Power=5   | 3 | 100 |
cab MA / 5
total points=9 m1=3 m2=0 m3=0 score=27
)");
    EXPECT_EQ(db->Scalar(QStringLiteral("select Multiplier1Name from Contest where Name = 'ARRLDXSSB'")).toString(),
              QStringLiteral("CountryPrefix"));
    EXPECT_FALSE(contest->IsShowMyCountryStations());
    EXPECT_EQ(contest->ScoreSummaryMultNames(), QStringLiteral("Cty"));
    EXPECT_EQ(contest->contestobj()->DefaultContestExchange(*log), QStringLiteral("MA"));
}

}  // namespace
}  // namespace DxRulesTest
