/*
 * Checks what a contest rules class inherits when it overrides nothing, so a changed default shows
 * up here. An empty subclass is asked for its answers one after another, sharing one contact and
 * one item list, which lets a later check prove that earlier calls left them alone. Two further
 * tests cover the weekend dates worked out from a time stamp and the order of work inside
 * Initialize.
 */
#include <gtest/gtest.h>

#include "contest/contest_rules_base.h"
#include "contest/log_items.h"
#include "core/version.h"
#include "tests/contest/contest_fixture.h"

using namespace ContestTest;

namespace {

// A rules class that states nothing of its own.
class ProbeRules : public ContestRulesBase {};

}  // namespace

TEST(ContestRulesBase, EveryMemberAnswersItsDefault) {
    ProbeRules r;
    Contact c;
    c.SetCallSign(QStringLiteral("K1ABC"));
    FakeFields f(QStringLiteral("K1ABC"));
    ContestInstance log;
    LogItems items;

    EXPECT_EQ(r.LoggerAPI(), nullptr);
    auto api = std::make_shared<ContestPlugInAPI>();
    r.Initialize(api);
    EXPECT_EQ(r.LoggerAPI(), api);

    EXPECT_EQ(r.MultWindowType(), QString());
    EXPECT_TRUE(r.IsShowMyCountryStations());
    EXPECT_FALSE(r.IsShowWARCBands());
    EXPECT_EQ(r.ComputePoints(c), 1);
    EXPECT_EQ(r.ZoneType(), "CQ");
    EXPECT_EQ(r.SetSentExch(QStringLiteral("599 14")), "599 14");
    // Nothing is returned here, so the call sign is read back to show that the default left the
    // contact alone.
    r.SetRcvdExch(QStringLiteral("599 05"), c);
    EXPECT_EQ(c.CallSign(), "K1ABC");
    EXPECT_EQ(r.MultSqlString(f), "EXIT");
    EXPECT_EQ(r.DupeSqlString(f), QString());
    EXPECT_EQ(r.Nummults(), 0);
    EXPECT_EQ(r.SentExch(c), QString());
    EXPECT_EQ(r.RcvdExch(c), QString());
    EXPECT_EQ(r.SectionADIFName(), QString());
    EXPECT_FALSE(r.IsCQZoneMultContest());
    EXPECT_EQ(r.QsoErrorString(c), QString());
    EXPECT_EQ(r.CreateKeysSQLString(c), QString());
    r.LogInfo(items);
    r.EntryWindowInfo(items);
    r.GenericLogInfo(items);
    // One count after three calls is enough: an item added by any of them would make it nonzero.
    EXPECT_EQ(items.Count(), 0);
    EXPECT_EQ(r.FrameText(c), QString());
    // These hooks have no result to compare; the test needs the defaults to accept null arguments.
    r.Exchange1Changed(c, nullptr);
    r.NameChanged(c, nullptr);
    r.SpacePressed(c, false, nullptr, nullptr, nullptr, nullptr);
    r.UpdateContactInfoFromContact(c, nullptr);
    const int v = CommonWithVemb::VersionNumber();
    // The version is packed into one integer: 1002003 splits into 1, then 1002 % 1000 = 2, then 3,
    // giving 1.2.3 without padding.
    EXPECT_EQ(r.Version(), QStringLiteral("%1.%2.%3").arg(v / 1000000).arg(v / 1000 % 1000).arg(v % 1000));
    EXPECT_TRUE(CommonWithVemb::VersionString().endsWith(QLatin1Char('V') + r.Version()));
    EXPECT_EQ(r.SpotInfo(c), QString());
    EXPECT_EQ(r.CabrilloFormat(), 0);
    EXPECT_EQ(r.DefaultContestExchange(log), QString());
    EXPECT_TRUE(r.IsWorkable(f));
    EXPECT_EQ(r.SpecialInstructions(), QString());
    EXPECT_EQ(r.MinimumOffTime(), 30);
    EXPECT_FALSE(r.UsesWAECountries());
    for (int m = 1; m <= 3; ++m) EXPECT_EQ(r.IsMultPer(m), 1);
    EXPECT_EQ(r.MultSqlString2(f), "EXIT");
    EXPECT_EQ(r.MultSqlString3(f), "EXIT");
    EXPECT_EQ(r.SetSentTimeForContact(c), QString());
    // Points times the sum of the multipliers: 100 * (3 + 2 + 1) = 600, the formula the SQL text
    // below spells out.
    EXPECT_EQ(r.ComputeScore(100, 3, 2, 1), 600.0);
    EXPECT_EQ(r.ScoreSqlString(), "TotalPoints * (m1 + m2 + m3) as TotalScore");
    EXPECT_EQ(r.ScoreSummaryMultNames(), QString());
    EXPECT_EQ(r.CabrilloString(c), QString());
    EXPECT_EQ(r.GenericPrintString(c), QString());
    EXPECT_FALSE(r.IsQsoNumbersByBand());
    EXPECT_EQ(r.GenericPrintStringHeader(), QString());
    EXPECT_EQ(r.MultiplierBands(), 1000);
    r.CallsignChanged(c);
    EXPECT_EQ(c.CallSign(), "K1ABC");
    EXPECT_EQ(r.DigitalModeSqlString(f), QString());
}

TEST(ContestRulesBase, ContestWeekendStartsOnTheSaturdayAndEndsOneDayLater) {
    ProbeRules r;
    struct Case {
        const char* stamp;
        const char* saturday;
    } cases[] = {
        {"2024-11-23T00:00:00Z", "2024-11-23T00:00:00Z"},  // Saturday: that same day
        {"2024-11-23T23:59:59Z", "2024-11-23T00:00:00Z"},
        {"2024-11-24T12:00:00Z", "2024-11-23T00:00:00Z"},  // Sunday
        {"2024-11-22T18:00:00Z", "2024-11-16T00:00:00Z"},  // Friday: six days earlier
        {"2024-11-18T01:00:00Z", "2024-11-16T00:00:00Z"},  // Monday
    };
    for (const Case& k : cases) {
        // The trailing Z makes Qt read the stamp as UTC, so the cases do not depend on the
        // machine's time zone.
        const QDateTime d = QDateTime::fromString(QLatin1String(k.stamp), Qt::ISODate);
        const QDateTime sat = QDateTime::fromString(QLatin1String(k.saturday), Qt::ISODate);
        EXPECT_EQ(r.StartOfContest(d), sat) << k.stamp;
        EXPECT_EQ(r.EndOfContest(d), sat.addSecs(24 * 3600)) << k.stamp;
    }
}

TEST(ContestRulesBase, InitializeKeepsTheApiBeforeRegistering) {
    struct Registering : ContestRulesBase {
        bool apiKept = false;
        // Runs inside Initialize. The addresses are compared, so the test passes only if that same
        // object was already stored when registration began.
        void RegisterContests(ContestPlugInAPI& api) override { apiKept = LoggerAPI().get() == &api; }
    } r;
    r.Initialize(std::make_shared<ContestPlugInAPI>());
    EXPECT_TRUE(r.apiKept);
}
