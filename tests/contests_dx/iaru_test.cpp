/*
 * Scores IARU and WRTC logs from script tables and checks the conditions by which a new multiplier
 * is looked up. The first multiplier is the zone in IARU and the country in WRTC; the second is
 * the headquarters station in both. Direct calls after Run use the contest, log and database it
 * prepared, with either a made contact or a spot.
 */
#include <gtest/gtest.h>

#include "contest/contest.h"
#include "contest/contest_instance.h"
#include "logdb/contact.h"
#include "tests/contests_dx/rules_harness.h"

namespace DxRulesTest {
namespace {

// A cluster spot as the multiplier members see it.
class TestSpot : public Contact {
public:
    // This is the only difference from a logged contact, and it lets the rules tell that an
    // exchange may not have been received yet.
    Kind FieldsKind() const override { return Kind::Spot; }
};

using IaruTest = RulesHarness;

// DL2XX on phone is no dupe of the CW contact on the same band, but zone 28 is not new there. 21
// points times (zones 28, 29, 08 and 06 + DARC) is 105.
TEST_F(IaruTest, ZonesAndHeadquarters) {
    Run(R"(
contest IARU
me DL1ABC cq=14 itu=28 sent=28
qso 00:01 | 14025 | CW  | DL2XX | Sect=28   | 1 | 100 |
qso 00:02 | 14025 | CW  | UA3AA | Sect=29   | 3 | 100 |
# the space bar puts in the zone of the call's prefix row
qso 00:03 | 14025 | CW  | K1XX  |           | 5 | 100 |
# a one-digit zone is stored with two and matches the earlier 08
qso 00:04 | 14025 | CW  | W2YY  | Sect=8    | 5 | 000 |
qso 00:05 | 14025 | CW  | DA0HQ | Sect=DARC | 1 | 010 |
qso 00:06 | 14025 | CW  | PY1AA | Sect=0    |   |     | Invalid Zone
qso 00:07 | 14025 | CW  | PY2AA | Sect=00   |   |     | Invalid Zone
qso 00:08 | 14200 | USB | DL2XX | Sect=28   | 1 | 000 |
# a USA call without a zone of its own: the zone of its call district
qso 00:09 | 7025  | CW  | W6ABC |           | 5 | 100 |
cab99 "DL1ABC        599 28     W6ABC         599 06        "
total points=21 m1=4 m2=1 m3=0 score=105
)");
}

TEST_F(IaruTest, ExchangeChecksAndTexts) {
    Run(R"(
contest IARU
me DL1ABC cq=14 itu=28 sent=599_DARC
)");
    // The new contact has no section yet, hence the refusal. In the Cabrillo line the 599 typed
    // into the sent exchange is not repeated after the report, and the received text is cut to
    // eight characters.
    auto c = Make(QStringLiteral("DA0HQ"), QStringLiteral("12:00"), 14025, QStringLiteral("CW"));
    EXPECT_EQ(contest->contestobj()->QsoErrorString(*c), QStringLiteral("Section"));
    c->SetSect(QStringLiteral("ABCDEFGHIJ"));
    EXPECT_EQ(contest->contestobj()->CabrilloString(*c), QStringLiteral("DL1ABC        599 DARC   DA0HQ         599 ABCDEFGH  "));
    EXPECT_EQ(contest->contestobj()->SentExch(*c), QStringLiteral("599 DARC"));
    // A one-digit zone is sent with two digits. The proposed exchange ignores what the log holds
    // and comes from the station's ITU zone.
    log->SetSentExchange(QStringLiteral("8"));
    EXPECT_EQ(contest->contestobj()->SentExch(*c), QStringLiteral("08"));
    EXPECT_EQ(contest->contestobj()->DefaultContestExchange(*log), QStringLiteral("28"));
    // A call of letters only is its own zone key.
    auto letters = Make(QStringLiteral("IARU"), QStringLiteral("12:01"), 14025, QStringLiteral("CW"));
    letters->SetSect(QStringLiteral("28"));
    EXPECT_EQ(contest->MultSqlString(*letters), QStringLiteral("Sect = 'IARU'"));
    // Typed text reaches the condition only as a quoted literal.
    auto quote = Make(QStringLiteral("DA0HQ"), QStringLiteral("12:02"), 14025, QStringLiteral("CW"));
    // The quote in the typed text is doubled, so it stays inside the literal instead of ending it.
    quote->SetSect(QStringLiteral("X' or 1=1 --"));
    EXPECT_EQ(contest->MultSqlString2(*quote), QStringLiteral("Sect = 'X'' or 1=1 --'"));
}

TEST_F(IaruTest, SpotsWithoutExchangeAreJudgedOnTheirCallsZone) {
    Run("contest IARU\n");
    // The zone found from the call is also written into the spot. Each spot fits just one of the
    // two multipliers, and the other member answers EXIT: W6ABC counts as zone 06, DA0HQ as DARC.
    TestSpot spot;
    spot.SetCallSign(QStringLiteral("W6ABC"));
    EXPECT_EQ(contest->MultSqlString(spot), QStringLiteral("Sect = '06'"));
    EXPECT_EQ(spot.Sect(), QStringLiteral("06"));
    EXPECT_EQ(contest->MultSqlString2(spot), QStringLiteral("EXIT"));
    TestSpot hq;
    hq.SetCallSign(QStringLiteral("DA0HQ"));
    hq.SetSect(QStringLiteral("DARC"));
    EXPECT_EQ(contest->MultSqlString(hq), QStringLiteral("EXIT"));
    EXPECT_EQ(contest->MultSqlString2(hq), QStringLiteral("Sect = 'DARC'"));
}

TEST_F(IaruTest, ContestRunsFromSaturdayNoon) {
    Run("contest IARU\n");
    auto at = [](const char* text) { return QDateTime::fromString(QString::fromLatin1(text), Qt::ISODate); };
    // The contest lasts 24 hours, noon to noon. Saturday 08:00, four hours before the start,
    // already gives that day's noon and not the week before.
    EXPECT_EQ(contest->StartOfContest(at("2026-07-12T08:00:00Z")), at("2026-07-11T12:00:00Z"));
    EXPECT_EQ(contest->StartOfContest(at("2026-07-11T08:00:00Z")), at("2026-07-11T12:00:00Z"));
    EXPECT_EQ(contest->EndOfContest(at("2026-07-11T08:00:00Z")), at("2026-07-12T12:00:00Z"));
}

using WrtcTest = RulesHarness;

// Both multipliers count per band: Germany and DARC each come twice, on 20 m and 40 m. The country
// is taken by DL2XX although DA0HQ was logged before it on 40 m. 16 x (4 + 2) = 96.
TEST_F(WrtcTest, CountriesFromZoneSendersAndHeadquarters) {
    Run(R"(
contest WRTC
me DL1ABC cq=14 itu=28 sent=28
qso 00:01 | 14025 | CW | DL2XX | Sect=28   | 2 | 100 |
qso 00:02 | 14025 | CW | DA0HQ | Sect=DARC | 2 | 010 |
qso 00:03 | 7025  | CW | DA0HQ | Sect=DARC | 2 | 010 |
# an earlier headquarters contact of the same country does not take the country
qso 00:04 | 7025  | CW | DL2XX | Sect=28   | 2 | 100 |
qso 00:05 | 14025 | CW | UA3AA | Sect=29   | 3 | 100 |
qso 00:06 | 14025 | CW | K1XX  |           | 5 | 100 |
total points=16 m1=4 m2=2 m3=0 score=96
)");
    // The contest's own database row keeps WRTC as its name but IARU-HF as its Cabrillo name; both
    // columns are joined so that one scalar checks them.
    EXPECT_EQ(db->Scalar(QStringLiteral("select CabrilloName || '|' || Multiplier1Name from Contest where Name = 'WRTC'"))
                  .toString(),
              QStringLiteral("IARU-HF|Cty"));
    TestSpot hq;
    hq.SetCallSign(QStringLiteral("DA0HQ"));
    hq.SetSect(QStringLiteral("DARC"));
    // The same spot gives a condition on DARC under the IARU rules, but an empty text here, which
    // is not the same answer as EXIT.
    EXPECT_EQ(contest->MultSqlString2(hq), QString());
    EXPECT_EQ(contest->ScoreSummaryMultNames(), QStringLiteral("Cty,HQ"));
}

}  // namespace
}  // namespace DxRulesTest
