// What the REF, UBA DX and Makrothen contests tell the operator and show him: refusals that
// say what the station sends, cut numbers read as digits, score columns headed by what they count.

#include <gtest/gtest.h>

#include "contest/contest.h"
#include "contest/i_contest.h"
#include "contests/contest_factory.h"
#include "tests/contests_dx/rules_harness.h"

namespace {

class ExchangeGuidanceTest : public DxRulesTest::RulesHarness {
protected:
    void SetUp() override {
        RulesHarness::SetUp();
        SetupContests::RegisterBuiltInContests();
    }
};

// REF from France: each fault of a department says what the station sends, an overseas one its
// prefix; a serial keyed in cut numbers is its digits (a department is left as typed), and "5"
// is department 05.
TEST_F(ExchangeGuidanceTest, RefSaysWhatADepartmentIsAndReadsCutNumbers) {
    Run(R"(
contest REFCW
me F5ABC sent=75
lookup REF 05=05 07=07 75=75 FY=FY FM=FM
qso 07:00 | 14025 | CW | F6AA  | Exchange1=AB  |   |     | A station in France sends its department number (01-95)
qso 07:01 | 14025 | CW | FY5AA | Exchange1=97  |   |     | Overseas stations send their prefix as department (FY), not a number
qso 07:02 | 14025 | CW | FY5AB | Exchange1=XX  |   |     | Missing/Invalid department: overseas stations send their prefix (FY)
qso 07:03 | 14025 | CW | F6BB  | Exchange1=12  |   |     | Missing/Invalid department: 01-95
qso 07:04 | 14025 | CW | F6CC  | Exchange1=5   | 6 | 100 |
qso 07:05 | 14025 | CW | DL1AA | Exchange1=1TT | 1 | 010 |
)");
    auto c = Make(QStringLiteral("DL2AA"), QStringLiteral("07:07"), 14025, QStringLiteral("CW"));
    c->SetExchange1(QStringLiteral("ANT"));
    contest->Exchange1Changed(*c, nullptr);
    EXPECT_EQ(c->Exchange1(), "190");
    // In phone, letters are letters.
    auto phone = Make(QStringLiteral("DL3AA"), QStringLiteral("07:08"), 14200, QStringLiteral("USB"));
    phone->SetExchange1(QStringLiteral("1TT"));
    contest->Exchange1Changed(*phone, nullptr);
    EXPECT_EQ(phone->Exchange1(), "1TT");
}

// UBA DX: a misspelt province is named as none, with the provinces as they are written; the
// score columns are headed by what they count, and a Belgian log shows no second column.
TEST_F(ExchangeGuidanceTest, UbaDxNamesTheProvincesAndHeadsItsColumns) {
    Run(R"(
contest UBACW
me DL1ABC sent=001
lookup ON AN=AN LG=LG
qso 07:00 | 14025 | CW | ON5AA | NR=3 Exchange1=NA |   |     | NA is no Belgian province: AN BR BW HT LB LG LU NM OV VB WV
qso 07:01 | 14025 | CW | ON5AB | NR=4              |   |     | Missing ON province: AN BR BW HT LB LG LU NM OV VB WV
qso 07:02 | 14025 | CW | ON5AC | NR=5 Exchange1=AN | 10 | 110 |
)");
    EXPECT_EQ(contest->contestobj()->ScoreSummaryMultNames(), "Pro,PFX");
    EXPECT_EQ(contest->contestobj()->Nummults(), 2);
    SetMe(QStringLiteral("ON4ABC"));
    EXPECT_EQ(contest->contestobj()->ScoreSummaryMultNames(), "DXC");
    EXPECT_EQ(contest->contestobj()->Nummults(), 1);
}

// Makrothen: a six-character locator counts as its square; the refusal of any other asks for
// a four-character grid.
TEST_F(ExchangeGuidanceTest, MakrothenTakesTheSquareOfALocator) {
    Run(R"(
contest MAKRORTTY
me LA1AB grid=JO59 sent=JO59
qso 00:11 | 14080 | RTTY | DL1AB | GridSquare=JO5    |      |     | Four-character grid needed (AA00 - RR99), e.g. JO62
qso 00:12 | 14080 | RTTY | DL1AC | GridSquare=       |      |     | Four-character grid needed (AA00 - RR99), e.g. JO62
)");
    // Typed after the space bar, the locator reaches the check whole.
    auto c = Make(QStringLiteral("DL1AA"), QStringLiteral("00:13"), 14080, QStringLiteral("RTTY"));
    c->SetGridSquare(QStringLiteral("JO50AB"));
    EXPECT_EQ(contest->contestobj()->QsoErrorString(*c), "");
    EXPECT_EQ(c->GridSquare(), "JO50");
    EXPECT_EQ(contest->ComputePoints(*c), 1002);
}

}  // namespace
