// The OBRU contest beside the log: the points of the coordinates, the markers of bad received
// and bad own coordinates and the checks that turn them into refusals, the contest's Sunday
// morning, and the Cabrillo and printed lines.

#include <gtest/gtest.h>

#include "contest/contest.h"
#include "contest/contest_instance.h"
#include "contest/i_contest.h"
#include "contests/regional/c_obru.h"
#include "core/globals.h"
#include "logdb/contact.h"
#include "tests/contests_dx/rules_harness.h"

namespace {

// Rules() asks the loaded contest for its rules object at each call, so it follows the latest
// LoadContest. A contest has to be loaded before the first call, either by LoadContest or by the
// contest line of a table.
class ObruRulesTest : public DxRulesTest::RulesHarness {
protected:
    IContest& Rules() { return *contest->contestobj(); }
};

TEST_F(ObruRulesTest, PointsFromTheCoordinatesOfBothStations) {
    // The five scored rows add up to the total: 164 + 279 + 464 + 230 + 93 = 1230. The refused
    // rows leave the points and multiplier columns empty and add nothing. They use a longitude
    // above 180, a latitude above 90, an X for the hemisphere and an E where east is written O,
    // then serials just outside 1 to 9999.
    Run(QStringLiteral(R"(
me DL1ABC sent=001_12N34W
contest OBRU
# 34 W and 37 O lie 71 apart, 55 N is 43 north of 12 N: 71 + 43 + 50
qso 09:01 | 14025 | CW | UA3AA | Exchange1=55N37O NR=1 | 164 | 000 |
# north of 66: 71 + 58 + 150
qso 09:02 | 14025 | CW | UA9AA | Exchange1=70N37O NR=2 | 279 | 000 |
# the contest's own station adds 300
qso 09:03 | 14025 | CW | OBRU  | Exchange1=55N37O NR=3 | 464 | 000 |
# 34 W and 170 O: 204 the short way round is 156; south and north add up: 156 + 24 + 50
qso 09:04 | 14025 | CW | ZL1AA | Exchange1=12S170O NR=4 | 230 | 000 |
# the same side: 0 + 43 + 50
qso 09:05 | 14025 | CW | W1AA  | Exchange1=55N34W NR=5 | 93 | 000 |
# bad received coordinates, then the serial
qso 09:06 | 14025 | CW | UA3BB | Exchange1=55N190O NR=6 |  |  | Invalid Received Coordinates
qso 09:06 | 14025 | CW | UA3BB | Exchange1=95N37O NR=6  |  |  | Invalid Received Coordinates
qso 09:06 | 14025 | CW | UA3BB | Exchange1=55X37O NR=6  |  |  | Invalid Received Coordinates
qso 09:06 | 14025 | CW | UA3BB | Exchange1=55N37E NR=6  |  |  | Invalid Received Coordinates
qso 09:06 | 14025 | CW | UA3BB | Exchange1=55N37O NR=0  |  |  | Missing/Invalid Serial Number
qso 09:06 | 14025 | CW | UA3BB | Exchange1=55N37O NR=10000 |  |  | Missing/Invalid Serial Number
total points=1230 m1=0 m2=0 m3=0 score=1230
)"));
}

TEST_F(ObruRulesTest, BadOwnCoordinatesRefuseEveryContact) {
    // One fault per value: a wrong hemisphere letter, a latitude above 90, a longitude above 180,
    // E in place of O, and a latitude of four digits.
    for (const char* own : {"001_12X34W", "001_95N34W", "001_12N190W", "001_12N34E", "001_1234N34W"}) {
        SetMe(QStringLiteral("DL1ABC sent=") + QLatin1String(own));
        LoadContest(QStringLiteral("OBRU"));
        auto c = Make(QStringLiteral("UA3AA"), QStringLiteral("2026-11-29 09:00"), 14025, QStringLiteral("CW"));
        c->SetExchange1(QStringLiteral("55N37O"));
        c->SetNR(1);
        // The result is a mark, not a number of points. It goes into the contact's points by hand
        // below, and QsoErrorString then has to give the text and set the points back to 0, so
        // that the mark is not added to a score.
        EXPECT_EQ(Rules().ComputePoints(*c), COBRU::kBadSentCoordinates) << own;
        c->SetPoints(COBRU::kBadSentCoordinates);
        EXPECT_EQ(Rules().QsoErrorString(*c), QStringLiteral("Invalid Sent Coordinates used")) << own;
        EXPECT_EQ(c->Points(), 0) << own;
    }
    // A received mark set by the points is taken back to 0 as well.
    SetMe(QStringLiteral("DL1ABC sent=001_5N34W"));
    // The contest is not loaded again after the own exchange changed. The 171 points below show
    // that the rules take the own coordinates at the time of computing.
    auto c = Make(QStringLiteral("UA3AA"), QStringLiteral("2026-11-29 09:00"), 14025, QStringLiteral("CW"));
    c->SetExchange1(QStringLiteral("55N190O"));
    c->SetPoints(COBRU::kBadReceivedCoordinates);
    EXPECT_EQ(Rules().QsoErrorString(*c), QStringLiteral("Invalid Received Coordinates"));
    EXPECT_EQ(c->Points(), 0);
    // An own latitude of one digit: 34 W to 37 O 71, 55 - 5 = 50, plus 50.
    c->SetExchange1(QStringLiteral("55N37O"));
    EXPECT_EQ(Rules().ComputePoints(*c), 171);
    // Too short to read: no points and no refusal for the coordinates.
    c->SetExchange1(QStringLiteral("55N"));
    // The result is a plain 0 here, not kBadReceivedCoordinates.
    EXPECT_EQ(Rules().ComputePoints(*c), 0);
}

TEST_F(ObruRulesTest, SundayMorningAndTheLogLines) {
    SetMe(QStringLiteral("DL1ABC sent=001_12n34w category=MULTI-TWO"));
    LoadContest(QStringLiteral("OBRU"));
    const QDateTime saturday(QDate(2026, 11, 28), QTime(20, 0), Qt::UTC);
    // The start is the Sunday on or before the given day: Saturday the 28th goes back six days to
    // the 22nd, Sunday the 29th stays on its own day.
    EXPECT_EQ(Rules().StartOfContest(saturday), QDateTime(QDate(2026, 11, 22), QTime(0, 0), Qt::UTC));
    const QDateTime sunday(QDate(2026, 11, 29), QTime(10, 0), Qt::UTC);
    EXPECT_EQ(Rules().StartOfContest(sunday), QDateTime(QDate(2026, 11, 29), QTime(0, 0), Qt::UTC));
    EXPECT_EQ(Rules().EndOfContest(sunday), QDateTime(QDate(2026, 11, 29), QTime(12, 0), Qt::UTC));
    auto c = Make(QStringLiteral("UA3AA"), QStringLiteral("2026-11-29 10:15"), 14025, QStringLiteral("CW"));
    c->SetBand(14);
    c->SetSentNR(7);
    c->SetNR(12);
    c->SetExchange1(QStringLiteral("55N37O"));
    c->SetPoints(164);
    c->SetRun1Run2(2);
    // The own coordinates in capitals; a multi-two log ends with the run.
    EXPECT_EQ(Rules().CabrilloString(*c), QStringLiteral("DL1ABC        007   12N34W   UA3AA         012   55N37O   2"));
    EXPECT_EQ(Rules().GenericPrintStringHeader(),
              QStringLiteral("Date     Time Band Mode  MyCall        Exchange       Call             Exchange        Pts"));
    // The printed line ends with the points, 164, and leaves out the run number that closes the
    // Cabrillo line.
    EXPECT_EQ(Rules().GenericPrintString(*c),
              QStringLiteral("20261129 1015   14 CW    DL1ABC        007 12N34W     UA3AA            012   55N37O    164"));
}

}  // namespace
