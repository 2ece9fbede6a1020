// The RTTY contests scored on zones, frequencies and continents inside the program: what the
// road tables cannot reach (contest periods, a multi-transmitter log's line, the score before a
// continent). The expected figures are the contests' rules worked by hand.

#include <gtest/gtest.h>

#include "contest/contest.h"
#include "contest/contest_instance.h"
#include "logdb/contact.h"
#include "tests/contests_dx/rules_harness.h"

namespace DxRulesTest {
namespace {

QDateTime RttyZoneTimeAt(const char* text) { return QDateTime::fromString(QString::fromLatin1(text), Qt::ISODate); }

class RttyZoneTimeTest : public RulesHarness {};

TEST_F(RttyZoneTimeTest, BartgSprintPeriodsAndTheScoreBeforeAContinent) {
    LoadContest(QStringLiteral("BAR75RTTYS"));
    // Continents multiply; before the first one the claimed score is not 0.
    EXPECT_EQ(contest->ComputeScore(5, 2, 1, 0), 15);
    EXPECT_EQ(contest->ComputeScore(5, 2, 1, 2), 30);
    struct Case {
        const char* name;
        const char* at;
        const char* start;
        const char* end;
    };
    const Case cases[] = {
        {"BAR75RTTYS", "2026-12-20T18:30:00Z", "2026-12-20T17:00:00Z", "2026-12-20T21:00:00Z"},
        // a Saturday belongs to the Sunday six days before
        {"BAR75RTTYS", "2026-12-19T10:00:00Z", "2026-12-13T17:00:00Z", "2026-12-13T21:00:00Z"},
        {"BARTGRTTYS", "2026-12-20T11:00:00Z", "2026-12-19T12:00:00Z", "2026-12-20T12:00:00Z"},
        {"DMCRTTY", "2026-12-19T12:00:00Z", "2026-12-19T12:00:00Z", "2026-12-20T12:00:00Z"},
    };
    for (const Case& c : cases) {
        LoadContest(QString::fromLatin1(c.name));
        EXPECT_EQ(contest->StartOfContest(RttyZoneTimeAt(c.at)), RttyZoneTimeAt(c.start)) << c.name << " " << c.at;
        EXPECT_EQ(contest->EndOfContest(RttyZoneTimeAt(c.at)), RttyZoneTimeAt(c.end)) << c.name << " " << c.at;
    }
}

TEST_F(RttyZoneTimeTest, BartgSprintLinesEndWithTheRunInAMultiTwoLog) {
    LoadContest(QStringLiteral("BARTGRTTYS"));
    Run(R"(
me DL1ABC
lookup BARTG K1=K1 W1=K1
qso 00:01 | 14080 | RTTY | K1AA | NR=7 | 1 | 111 |
qso 00:02 | 14080 | RTTY | G3AA | NR=0 |   |     | Missing/Invalid Serial Number
)");
    auto contact = Make(QStringLiteral("W1AB"), QStringLiteral("00:03"), 14080, QStringLiteral("RTTY"));
    contact->SetSentNR(7);
    contact->SetNR(7);
    contact->SetRun1Run2(2);
    EXPECT_TRUE(contest->contestobj()->CabrilloString(*contact).endsWith(QStringLiteral("W1AB        0007  ")));
    log->SetOperatorCategory(QStringLiteral("MULTI-TWO"));
    EXPECT_TRUE(contest->contestobj()->CabrilloString(*contact).endsWith(QStringLiteral("W1AB        0007  2")))
        << contest->contestobj()->CabrilloString(*contact).toStdString();
    // A call of two characters scores but gets no area and no continent from the points.
    auto shortCall = Make(QStringLiteral("K1"), QStringLiteral("00:04"), 14080, QStringLiteral("RTTY"));
    EXPECT_EQ(contest->ComputePoints(*shortCall), 1);
    EXPECT_TRUE(shortCall->Sect().isEmpty());
    EXPECT_TRUE(shortCall->Continent().isEmpty());
}

TEST_F(RttyZoneTimeTest, OkDxRttyScoreLeavesTheThirdCountOut) {
    LoadContest(QStringLiteral("OKDXRTTY"));
    EXPECT_EQ(contest->ComputeScore(10, 3, 2, 7), 50);
    EXPECT_EQ(contest->StartOfContest(RttyZoneTimeAt("2026-12-20T11:00:00Z")), RttyZoneTimeAt("2026-12-19T00:00:00Z"));
}

}  // namespace
}  // namespace DxRulesTest
