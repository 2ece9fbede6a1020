/*
 * Scores CQ WW and GACW logs from script tables, then asks the same rules directly about proposed
 * exchanges, multiplier conditions, workable stations, the print line and the contest dates. Run
 * comes first in each test, because it sets up the contest, log and station that the later direct
 * calls share. Contacts built with Make are handed to the rules by hand, so a test sets the fields
 * it needs on them. In the tables the three flags stand for zone, country and, in RTTY, state or
 * province.
 */
#include <QLineEdit>
#include <gtest/gtest.h>

#include "contest/contest.h"
#include "contest/contest_instance.h"
#include "contests/dx/c_cq_ww.h"
#include "core/startup_settings.h"
#include "station/station.h"
#include "logdb/call_history.h"
#include "logdb/contact.h"
#include "tests/contests_dx/rules_harness.h"

namespace DxRulesTest {
namespace {

using CqWwTest = RulesHarness;

// Zones and countries count once per band: K1XX is 110 again on 40 m, while W2YY on 20 m brings
// neither. An own-country contact scores 0 but still gives both multipliers. 17 points times (7
// zones + 6 countries) is 221.
TEST_F(CqWwTest, CwFromEurope) {
    Run(R"(
contest CQWWCW
me DL1ABC cq=14 itu=28 sent=14
# time | kHz  | mode | call      | exchange | pts | flags | error
qso 00:01 | 14025 | CW | DL2XX    | ZN=14 | 0 | 110 |
qso 00:02 | 14025 | CW | I1AA     | ZN=15 | 1 | 110 |
# the space bar fills the zone from the call's prefix row
qso 00:03 | 14025 | CW | K1XX     |       | 3 | 110 |
qso 00:04 | 14025 | CW | W2YY     | ZN=5  | 3 | 000 |
qso 00:05 | 14025 | CW | VE3AB    |       | 3 | 110 |
qso 00:06 | 7025  | CW | K1XX     |       | 3 | 110 |
qso 00:07 | 14025 | CW | K1XX     |       | 0 | D   |
qso 00:08 | 14025 | CW | PY1AA    | ZN=0  |   |     | Missing/Invalid Zone
qso 00:09 | 14025 | CW | PY1AA    | ZN=41 |   |     | Missing/Invalid Zone
# maritime mobile: scored by its zone, never a country multiplier
qso 00:10 | 14025 | CW | I2AB/MM  | ZN=20 | 1 | 100 |
qso 00:11 | 14025 | CW | I3AB/MM  | ZN=0  |   |     | Missing/Invalid Zone
qso 00:12 | 21025 | CW | ZS6AA    | ZN=38 | 3 | 110 |
cab 14 / 38
total points=17 m1=7 m2=6 m3=0 score=221
)");
}

// Another North American country pays 2 here, not the 1 a European gets within Europe. The
// maritime mobiles show the zone deciding the points: zone 20 pays 3 like Germany, zone 40 pays 2
// like Canada. 10 x (5 + 3) = 80.
TEST_F(CqWwTest, CwFromNorthAmerica) {
    Run(R"(
contest CQWWSSB
me K1ABC cq=5 itu=8 sent=5
qso 00:01 | 14200 | USB | W2YY  | ZN=5  | 0 | 110 |
qso 00:02 | 14200 | USB | VE3AB | ZN=4  | 2 | 110 |
qso 00:03 | 14200 | USB | DL2XX | ZN=14 | 3 | 110 |
qso 00:04 | 14200 | USB | I2AB/MM | ZN=20 | 3 | 100 |
qso 00:05 | 14200 | USB | I3AB/MM | ZN=40 | 2 | 100 |
total points=10 m1=5 m2=3 m3=0 score=80
)");
}

// The maritime mobile in zone 10 earns the same 5 points as Brazil, though its call is Italian,
// and adds a zone but no country: 14 x (4 + 3) = 98.
TEST_F(CqWwTest, GacwRewardsSouthAmerica) {
    Run(R"(
contest GACW
me DL1ABC cq=14 itu=28 sent=14
qso 00:01 | 14025 | CW | PY1AA | ZN=11 | 5 | 110 |
qso 00:02 | 14025 | CW | K1XX  | ZN=8  | 3 | 110 |
qso 00:03 | 14025 | CW | I1AA  | ZN=15 | 1 | 110 |
qso 00:04 | 14025 | CW | I2AB/MM | ZN=10 | 5 | 100 |
total points=14 m1=4 m2=3 m3=0 score=98
)");
}

// The lookup line is the table of valid sections, with aliases: MASS is stored as MA, while XX and
// ZZ are not in it and are refused. W6XX is 101 because its zone and state are new but the USA is
// not. 11 x (5 + 4 + 3) = 132.
TEST_F(CqWwTest, RttyFromNorthAmerica) {
    Run(R"(
contest CQWWRTTY
me W1AW cq=5 itu=8 state=MA sent=05_MA mode=RTTY
lookup 48S14P MA=MA MASS=MA CA=CA ON=ON VE3=ON HI=HI
# the section is normalised and the zone follows the state
qso 00:01 | 14080 | RTTY | K2AB    | Sect=MASS | 1 | 111 |
qso 00:02 | 14080 | RTTY | W6XX    | Sect=CA   | 1 | 101 |
# a Canadian's province comes from the call
qso 00:03 | 14080 | RTTY | VE3AB   |           | 2 | 111 |
qso 00:04 | 14080 | RTTY | DL1XX   | ZN=14     | 3 | 110 |
qso 00:05 | 14080 | RTTY | I1AA    | ZN=15 Sect=XX | |  | Missing/Invalid Section
# an unknown state empties the box, and its zone with it
qso 00:06 | 14080 | RTTY | K2ZZ    | Sect=ZZ   |   |     | Missing/Invalid Zone
# maritime mobile in the zone of the sent exchange: in no country, so no country multiplier
qso 00:07 | 14080 | RTTY | I2AB/MM | ZN=5      | 1 | 000 |
qso 00:08 | 14080 | RTTY | ZS6AA   | ZN=38     | 3 | 110 |
cab 05 MA / 38 DX
total points=11 m1=5 m2=4 m3=3 score=132
)");
}

TEST_F(CqWwTest, RttyExchangeTextsFromOutsideNorthAmerica) {
    Run(R"(
contest CQWWRTTY
me DL1ABC cq=14 itu=28 sent=14 mode=RTTY
lookup 48S14P MA=MA
qso 00:01 | 14080 | RTTY | K1XX | Sect=MA | 3 | 111 |
cab 14 DX / 05 MA
qso 00:02 | 14080 | RTTY | DL2XX | ZN=14 | 1 | 110 |
qso 00:03 | 3580 | RTTY | I1AA | ZN=15 | 2 | 110 |
)");
    // A station outside the USA and Canada is offered its zone, which is its whole exchange.
    EXPECT_EQ(contest->contestobj()->DefaultContestExchange(*log), QStringLiteral("14"));
    // The call stays DL1ABC; only state and zone change. HI is offered the bare zone, MA the
    // two-digit zone with the state.
    station->SetState(QStringLiteral("HI"));
    station->SetCQZone(31);
    EXPECT_EQ(contest->contestobj()->DefaultContestExchange(*log), QStringLiteral("31"));
    station->SetState(QStringLiteral("MA"));
    station->SetCQZone(5);
    EXPECT_EQ(contest->contestobj()->DefaultContestExchange(*log), QStringLiteral("05 MA"));
    // The form of the proposal follows the log's contest name: the CW contest offers the zone
    // alone, without a leading zero.
    log->SetContestName(QStringLiteral("CQWWCW"));
    EXPECT_EQ(contest->contestobj()->DefaultContestExchange(*log), QStringLiteral("5"));
}

// Asking for the multiplier condition also changes the contact: the empty zone is filled with 15
// and stays there. XZ1ZZ, for which no zone is found, gets the word EXIT instead of a condition,
// so the result can't be taken for SQL unchecked.
TEST_F(CqWwTest, ZoneMultiplierFillsAnEmptyZoneFromTheCountry) {
    Run("contest CQWWCW\n");
    auto c = Make(QStringLiteral("I1AA"), QStringLiteral("00:01"), 14025, QStringLiteral("CW"));
    EXPECT_EQ(contest->MultSqlString(*c), QStringLiteral("ZN = 15"));
    EXPECT_EQ(c->ZN(), 15);
    auto unknown = Make(QStringLiteral("XZ1ZZ"), QStringLiteral("00:02"), 14025, QStringLiteral("CW"));
    EXPECT_EQ(contest->MultSqlString(*unknown), QStringLiteral("EXIT"));
}

TEST_F(CqWwTest, OwnCountryIsWorkableOnlyAsANewMultiplier) {
    Run(R"(
contest CQWWCW
qso 00:01 | 14025 | CW | DL2XX | ZN=14 | 0 | 110 |
)");
    // An own-country contact is worth 0 points, so it is worth making only for a multiplier. On 20
    // m DL2XX has already given zone 14 and Germany; on 40 m both are still new.
    auto again = Make(QStringLiteral("DL3YY"), QStringLiteral("00:02"), 14025, QStringLiteral("CW"));
    again->SetZN(14);
    EXPECT_FALSE(contest->contestobj()->IsWorkable(*again));
    auto onOtherBand = Make(QStringLiteral("DL3YY"), QStringLiteral("00:03"), 7025, QStringLiteral("CW"));
    onOtherBand->SetZN(14);
    EXPECT_TRUE(contest->contestobj()->IsWorkable(*onOtherBand));
    // Zone 14 is already in the log on this band, yet the contact is workable: Italy pays points
    // and is a new country.
    auto foreign = Make(QStringLiteral("I1AA"), QStringLiteral("00:04"), 14025, QStringLiteral("CW"));
    foreign->SetZN(14);
    EXPECT_TRUE(contest->contestobj()->IsWorkable(*foreign));
}

TEST_F(CqWwTest, RttyPrintLine) {
    Run(R"(
contest CQWWRTTY
me DL1ABC cq=14 itu=28 sent=14 mode=RTTY
qso 00:01 | 14080.5 | RTTY | I1AA | ZN=15 | 2 | 110 |
)");
    // The fields are set by hand to show the layout: serial 7 prints as 007, the frequency with
    // two decimals, and the comment without its outer blanks.
    auto c = Make(QStringLiteral("I1AA"), QStringLiteral("00:01"), 14080.5, QStringLiteral("RTTY"));
    c->SetSentNR(7);
    c->SetPoints(2);
    c->SetIsMultiplier1(1);
    c->SetComment(QStringLiteral(" hello "));
    const QString header = contest->contestobj()->GenericPrintStringHeader();
    EXPECT_EQ(header.size(), 109);
    EXPECT_EQ(contest->contestobj()->GenericPrintString(*c),
              QStringLiteral("20261128 0001    14080.50 RTTY DL1ABC        599 007 14  I1AA             599 15        I         2 hello"));
    // With both the log and the contest renamed to the CW contest, the same contact gives an empty
    // line.
    log->SetContestName(QStringLiteral("CQWWCW"));
    contest->Setname(QStringLiteral("CQWWCW"));
    EXPECT_EQ(contest->contestobj()->GenericPrintString(*c), QString());
}

// In SO2R the other window's contact is the station's active one: the state comes from the
// call history of the contact being entered.
TEST_F(CqWwTest, RttyStateFromTheCallHistoryOfTheContactHandedIn) {
    Run(R"(
contest CQWWRTTY
me DL1ABC cq=14 itu=28 sent=14 mode=RTTY
lookup 48S14P CT=CT TX=TX
)");
    // The lookup switch is global, so its old value is kept and put back for the tests that
    // follow.
    const bool lookup = gCallHistoryLookup;
    gCallHistoryLookup = true;
    auto other = Make(QStringLiteral("W5AA"), QStringLiteral("00:01"), 7080, QStringLiteral("RTTY"));
    other->CallHist()->SetState(QStringLiteral("TX"));
    // Both windows hold the Texas contact, so reading either of them instead of the contact handed
    // in would give TX.
    station->SetCurrentContact(1, other);
    station->SetCurrentContact(2, other);
    auto c = Make(QStringLiteral("K1XX"), QStringLiteral("00:01"), 14080, QStringLiteral("RTTY"));
    c->CallHist()->SetState(QStringLiteral("CT"));
    QLineEdit exchange, section, zone, grid;
    contest->SpacePressed(*c, false, &exchange, &section, &zone, &grid);
    gCallHistoryLookup = lookup;
    EXPECT_EQ(section.text(), QStringLiteral("CT"));
    EXPECT_EQ(zone.text(), QStringLiteral("5"));
}

TEST_F(CqWwTest, ContestWeekend) {
    Run("contest CQWWCW\n");
    // The Z at the end makes Qt read each text as UTC, whatever the machine's time zone.
    auto at = [](const char* text) { return QDateTime::fromString(QString::fromLatin1(text), Qt::ISODate); };
    const QDateTime saturday = at("2026-11-28T00:00:00Z");
    EXPECT_EQ(contest->StartOfContest(at("2026-11-28T13:45:00Z")), saturday);
    EXPECT_EQ(contest->StartOfContest(at("2026-11-29T23:59:00Z")), saturday);
    // A Friday belongs to the Saturday before it, not to the contest that starts the next day. The
    // end is 48 hours after the start, at 00:00 on Monday.
    EXPECT_EQ(contest->StartOfContest(at("2026-11-27T10:00:00Z")), at("2026-11-21T00:00:00Z"));
    EXPECT_EQ(contest->EndOfContest(at("2026-11-28T13:45:00Z")), at("2026-11-30T00:00:00Z"));
}

}  // namespace
}  // namespace DxRulesTest
