// The RTTY contests scored on zone pairs and sent times inside the program: what the road
// tables cannot reach (ANARTS, which File > New does not offer; the intercontinental count;
// the own call area outside the USA; the contest periods; the sent time). The expected figures
// are the contests' rules worked by hand.

#include <gtest/gtest.h>

#include "contest/contest.h"
#include "contest/contest_instance.h"
#include "contest/globals.h"
#include "contests/contest_factory.h"
#include "contests/dx/c_anarts.h"
#include "contests/dx/c_dresk_rtty.h"
#include "core/globals.h"
#include "logdb/contact.h"
#include "logdb/database.h"
#include "platform/msg_box.h"
#include "radio/cw/cw_timing.h"
#include "tests/contests_dx/rules_harness.h"

namespace DxRulesTest {
namespace {

// The trailing Z in the text makes the parsed time UTC. Without it Qt would read local time, and
// the period checks would depend on the machine's time zone.
QDateTime ZonePairAt(const char* text) { return QDateTime::fromString(QString::fromLatin1(text), Qt::ISODate); }

class RttyZonePairTest : public RulesHarness {
protected:
    void TearDown() override {
        // The clock source is set through a static call, so it is not bound to the fixture.
        // Passing an empty function here keeps the fixed 09:30 of the sent time test from reaching
        // the tests that follow.
        CW::SetUtcNowSource({});
        RulesHarness::TearDown();
    }
};

// The ExchPoint key is the own zone followed by the received one, two digits each: 14 and 05 give
// 1405, worth 4 points. Refused rows are not logged, so the total is 4+4+2+0+5 = 15. PY1AA shows
// that a contact worth 0 points still brings its country and continent.
TEST_F(RttyZonePairTest, AnartsCleansTheReceivedTimeAndCountsContinentsOnce) {
    Run(R"(
me DL1ABC cq=14 itu=28 sent=14
contest ANARTSRTTY
lookup ExchPoint 1405=4 1425=5 1415=2
lookup BARTG W1=K1 W6=K6 JA1=JA1
# countries but K, VE, JA, VK per band; call areas per band; continents once in the contest
qso 00:01 | 14080 | RTTY | W1AA  | ZN=5 Exchange1=12:30Z  | 4 | 011 |
qso 00:02 | 14080 | RTTY | W1AB  | ZN=5 Exchange1=2500    |   |     | Invalid Time
# cut to 1234 and still refused: the number typed was above 2400
qso 00:03 | 14080 | RTTY | W1AC  | ZN=5 Exchange1=123456  |   |     | Invalid Time
qso 00:04 | 7080  | RTTY | W1AD  | ZN=5 Exchange1=1240    | 4 | 010 |
qso 00:05 | 7080  | RTTY | OK1AA | ZN=15 Exchange1=1241   | 2 | 101 |
# no row for the zone pair: 0 points
qso 00:06 | 7080  | RTTY | PY1AA | ZN=11 Exchange1=1242   | 0 | 101 |
qso 00:07 | 21080 | RTTY | JA1AA | ZN=25 Exchange1=1243   | 5 | 011 |
# 15 x (2 + 3) x 4
total points=15 m1=2 m2=3 m3=4 score=300
)");
    // The continents multiply from one before the first is counted.
    EXPECT_EQ(contest->ComputeScore(10, 2, 1, 0), 30);
    // 10 x (2 + 1) x 3.
    EXPECT_EQ(contest->ComputeScore(10, 2, 1, 3), 90);
    // The received time typed as 12:30Z is kept cleaned.
    auto contact = Make(QStringLiteral("W1AA"), QStringLiteral("00:08"), 14080, QStringLiteral("RTTY"));
    // QsoErrorString does more than judge: it rewrites Exchange1 on the contact it is given. The
    // check therefore has to run before the cleaned value is read.
    contact->SetExchange1(QStringLiteral("12:30Z"));
    EXPECT_EQ(contest->contestobj()->QsoErrorString(*contact), QString());
    EXPECT_EQ(contact->Exchange1(), QStringLiteral("1230"));
    contact->SetRCV(QStringLiteral("599"));
    contact->SetSNT(QStringLiteral("599"));
    contact->SetZN(5);
    // The sent time is taken from MiscText and padded to four digits, so 930 appears as 0930 in
    // the line, just as zone 5 appears as 05.
    contact->SetMiscText(QStringLiteral("930"));
    contact->SetExchange1(QStringLiteral("1230"));
    EXPECT_EQ(contest->contestobj()->CabrilloString(*contact),
              QStringLiteral("DL1ABC       599 14 0930 W1AA         599 05 1230  "));
    // The weekend from Saturday 00:00 UTC, two days.
    EXPECT_EQ(contest->StartOfContest(ZonePairAt("2026-11-29T10:00:00Z")), ZonePairAt("2026-11-28T00:00:00Z"));
    EXPECT_EQ(contest->EndOfContest(ZonePairAt("2026-11-29T10:00:00Z")), ZonePairAt("2026-11-30T00:00:00Z"));
}

// W1ABC and W1AA both map to K1 in the BARTG list, so the first row brings no area, while W6AA
// brings K6. The second row has no received time and the first has six digits, and both are
// accepted. Zones 05 and 14 give 4 in the table, yet the 3500 kHz row expects 12, three times
// that.
TEST_F(RttyZonePairTest, TheOwnCallAreaIsNoMultiplierAndDrcgTakesAnyTime) {
    Run(R"(
me W1ABC cq=5 itu=8 sent=5
contest DRCGWWRTTY
lookup ExchPoint 0505=1 0514=4
lookup BARTG W1=K1 W6=K6
qso 00:01 | 14080 | RTTY | W1AA  | ZN=5 Exchange1=123456 | 1 | 000 |
qso 00:02 | 14080 | RTTY | W6AA  | ZN=5                  | 1 | 010 |
qso 00:03 | 3500  | RTTY | DL1AA | ZN=14                 | 12 | 100 |
# 14 x (1 + 1), no continents
total points=14 m1=1 m2=1 m3=0 score=28
)");
}

TEST_F(RttyZonePairTest, AnartsSendsTheProgramsTimeAndTheNextContestTurnsTheFlagOff) {
    LoadContest(QStringLiteral("ANARTSRTTY"));
    EXPECT_TRUE(gIsSentTimeExchange);
    CW::SetUtcNowSource([] { return ZonePairAt("2026-11-28T09:30:00Z"); });
    auto contact = Make(QStringLiteral("W1AA"), QStringLiteral("09:30"), 14080, QStringLiteral("RTTY"));
    // The slot is a global that outlives a test. Clearing it first proves that the 930 read below
    // was put there by SetSentTimeForContact, which returns the padded text but stores a plain
    // number.
    gSentTimeHHMM[station->FocusWindowNr()] = 0;
    EXPECT_EQ(contest->SetSentTimeForContact(*contact), QStringLiteral("0930"));
    EXPECT_EQ(gSentTimeHHMM[station->FocusWindowNr()], 930);
    LoadContest(QStringLiteral("BARTGSRTTY"));
    EXPECT_TRUE(gIsSentTimeExchange);
    // The flag is global as well, so loading a contest without a sent time has to clear it
    // actively. DRESKRTTY is loaded straight after a contest that left it on, otherwise the check
    // would prove nothing.
    LoadContest(QStringLiteral("DRESKRTTY"));
    EXPECT_FALSE(gIsSentTimeExchange);
}

TEST_F(RttyZonePairTest, DldcIsListedButScoredByTheGeneralClass) {
    LoadContest(QStringLiteral("ANARTSRTTY"));  // registers the three rows
    // The recorder is static, so boxes left from earlier would spoil the count of exactly one.
    Platform::MsgBoxRecorder::Clear();
    const auto rules = SetupContests::CreateContestObject(QStringLiteral("DLDCRTTY"));
    ASSERT_TRUE(rules);
    // An object does come back for the listed name, but it is not a CAnarts; the message box is
    // the other sign that the general class took over.
    EXPECT_EQ(dynamic_cast<CAnarts*>(rules.get()), nullptr);
    // This has to be an ASSERT, because front() on an empty list is undefined.
    ASSERT_EQ(Platform::MsgBoxRecorder::Boxes().size(), 1u);
    EXPECT_EQ(Platform::MsgBoxRecorder::Boxes().front().text,
              "This contest can not be configured. Perhaps User Defined Contest file for DLDCRTTY contest is missing.");
    Platform::MsgBoxRecorder::Clear();
}

// VE3 and VA3 both map to VE3, the own area, so both calls are refused. The last row breaks two
// rules at once and expects the zone message, which fixes the order: zone before serial number.
TEST_F(RttyZonePairTest, DreskOutsideTheUsaRefusesTheOwnAreaButNoUnknownOne) {
    Run(R"(
me VE3ABC cq=4 itu=4
contest DRESKRTTY
lookup ExchPoint 0404=1 0405=2
lookup Dresk VE3=VE3 VA3=VE3 VE2=VE2 W1=K1
qso 00:01 | 14080 | RTTY | VE3AA | ZN=4 NR=1 |   |     | Can't work your own call area
qso 00:02 | 14080 | RTTY | VA3AA | ZN=4 NR=2 |   |     | Can't work your own call area
qso 00:03 | 14080 | RTTY | VE2AA | ZN=5 NR=3 | 2 | 010 |
# a prefix the area list does not hold is nobody's own area and no area multiplier
qso 00:04 | 14080 | RTTY | VE7AA | ZN=4 NR=4 | 1 | 000 |
qso 00:05 | 14080 | RTTY | W1AA  | ZN=5 NR=0 |   |     | Missing/Invalid Serial Number
qso 00:06 | 14080 | RTTY | W1AA  | ZN=0 NR=0 |   |     | Missing/Invalid Zone
)");
}

TEST_F(RttyZonePairTest, DreskCountsEveryIntercontinentalCountryPastOneTheCountryListLacks) {
    LoadContest(QStringLiteral("DRESKRTTY"));
    db->Execute("delete from CTYDAT where MasterPrefix in ('PY', 'JA', 'ZZ')");
    db->Execute("insert into CTYDAT (MasterPrefix, Continent) values ('PY', 'SA'), ('JA', 'AS')");
    // Number 1 is the contest number the harness gives its log, and the contacts below carry it
    // too.
    db->Execute("insert into ContestInstance (ContestNR, ContestName) values (1, 'DRESKRTTY')");
    // ZZ, unknown to the country list, sorts between JA and PY; JA on three bands only.
    const struct {
        const char* prefix;
        double band;
        // Empty text is stored as NULL, an ordinary contact; D and N are the two kinds left out of
        // the valid count.
        const char* type;
    } rows[] = {{"JA", 7, ""}, {"JA", 14, ""}, {"JA", 21, ""}, {"ZZ", 3.5, ""}, {"ZZ", 7, ""}, {"ZZ", 14, ""},
                {"ZZ", 21, ""}, {"PY", 3.5, ""}, {"PY", 7, "D"}, {"PY", 14, "N"}, {"PY", 28, ""}};
    int minute = 0;
    // The minute runs from 1 to 11 and also forms the call, X1 to X11, so no two rows share a time
    // or a call.
    for (const auto& r : rows)
        db->Execute("insert into ZUZOR (TS, Call, Band, CountryPrefix, ContestNR, ContactType) values (?, ?, ?, ?, 1, ?)",
                    {QStringLiteral("2026-11-28 12:%1:00").arg(++minute, 2, 10, QLatin1Char('0')),
                     QStringLiteral("X%1").arg(minute), r.band, QString::fromLatin1(r.prefix),
                     *r.type ? QVariant(QString::fromLatin1(r.type)) : QVariant()});
    // PY on four bands, its dupe and its contact that does not count included: 1; 9 valid contacts.
    EXPECT_EQ(contest->ComputeScore(10, 2, 1, 0), 10 * (2 + 1 + 1) * 9);
    // contestobj() is held by its general type, and the count is only reachable through
    // CDreskRTTY. The ASSERT guards the call on the pointer.
    auto* dresk = dynamic_cast<CDreskRTTY*>(contest->contestobj().get());
    ASSERT_TRUE(dresk);
    // PY is the only one counted: JA stops at three bands, and ZZ has four but no continent in
    // CTYDAT.
    EXPECT_EQ(dresk->IntercontinentalCount(), 1);
    // No valid contact: 0, and nothing is counted.
    db->Execute("update ZUZOR set ContactType = 'D'");
    // All eleven rows are now dupes, so the factor for valid contacts is 0 and wipes out the
    // points passed in.
    EXPECT_EQ(contest->ComputeScore(10, 2, 1, 0), 0);
}

TEST_F(RttyZonePairTest, ContestPeriods) {
    const struct {
        const char* name;
        const char* at;
        const char* start;
        const char* end;
    } cases[] = {
        {"DRESKRTTY", "2026-11-29T11:00:00Z", "2026-11-28T12:00:00Z", "2026-11-29T12:00:00Z"},
        {"BARTGSRTTY", "2026-11-30T01:30:00Z", "2026-11-28T02:00:00Z", "2026-11-30T02:00:00Z"},
        // the start follows the date alone: Saturday 01:30 belongs to that Saturday's 02:00
        {"BARTGSRTTY", "2026-11-28T01:30:00Z", "2026-11-28T02:00:00Z", "2026-11-30T02:00:00Z"},
    };
    for (const auto& c : cases) {
        LoadContest(QString::fromLatin1(c.name));
        EXPECT_EQ(contest->StartOfContest(ZonePairAt(c.at)), ZonePairAt(c.start)) << c.name << " " << c.at;
        EXPECT_EQ(contest->EndOfContest(ZonePairAt(c.at)), ZonePairAt(c.end)) << c.name << " " << c.at;
    }
    // The loop leaves its last contest loaded, so this asks BARTGSRTTY. Adding a case for another
    // contest at the end of the table changes which contest is tested here.
    EXPECT_EQ(contest->MinimumOffTime(), 180);
}

}  // namespace
}  // namespace DxRulesTest
