// The frame of the regional contests' rules classes and the kit all contests share: what a
// class answers for a member it does not state, the contest periods counted from a weekday,
// time conditions, the session set-up, and the field days' own-country rules that need no log.

#include <QFileInfo>
#include <QSet>
#include <gtest/gtest.h>

#include "core/globals.h"
#include "contest/log_items.h"
#include "contest/rules_kit.h"
#include "contests/dx/c_cq_ww.h"
#include "contests/regional/c_fd_reg1.h"
#include "contests/regional/regional_rules_base.h"
#include "core/cty_lines.h"
#include "logdb/contact.h"
#include "logdb/country.h"
#include "logdb/country_file.h"
#include "tests/support/peer_skip.h"

namespace {

using namespace RulesKit;

// Tries the format with milliseconds first and falls back to whole seconds, so either spelling
// works. setTimeSpec only relabels the parsed clock digits as UTC and does not shift them, which
// keeps expected values independent of the machine's time zone. Text that fits neither format
// stays an invalid time.
QDateTime At(const char* text) {
    QDateTime t = QDateTime::fromString(QString::fromLatin1(text), QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
    if (!t.isValid()) t = QDateTime::fromString(QString::fromLatin1(text), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    t.setTimeSpec(Qt::UTC);
    return t;
}

// A class that states nothing of its own.
class Probe : public RegionalRulesBase {};

TEST(RegionalFrameTest, AMemberAClassDoesNotStateAnswersItsTypesDefault) {
    Probe probe;
    Contact contact;
    Country country;
    // The country gets a real prefix so that the empty multiplier strings below come from the
    // class and not from an empty country.
    country.SetCountryPrefix(QStringLiteral("DL"));
    LogItems items;
    EXPECT_EQ(probe.ComputePoints(contact), 0);
    EXPECT_EQ(probe.ZoneType(), QString());
    // The argument is not empty, so an implementation that merely echoed its input would fail
    // here.
    EXPECT_EQ(probe.SetSentExch(QStringLiteral("001 599")), QString());
    EXPECT_EQ(probe.MultSqlString(country), QString());
    EXPECT_EQ(probe.MultSqlString2(country), QString());
    EXPECT_EQ(probe.MultSqlString3(country), QString());
    EXPECT_FALSE(probe.IsWorkable(country));
    EXPECT_FALSE(probe.IsShowMyCountryStations());
    EXPECT_FALSE(probe.IsShowWARCBands());
    EXPECT_FALSE(probe.UsesWAECountries());
    EXPECT_FALSE(probe.IsQsoNumbersByBand());
    // The default of a QDateTime is an invalid time, so callers must test isValid() before using a
    // period from a class that states none.
    EXPECT_FALSE(probe.StartOfContest(At("2026-09-05 12:00:00")).isValid());
    EXPECT_FALSE(probe.EndOfContest(At("2026-09-05 12:00:00")).isValid());
    EXPECT_EQ(probe.IsMultPer(1), 0);
    EXPECT_EQ(probe.Nummults(), 0);
    EXPECT_EQ(probe.MinimumOffTime(), 0);
    EXPECT_EQ(probe.ComputeScore(10, 2, 3, 4), 0);
    EXPECT_EQ(probe.ScoreSqlString(), QString());
    EXPECT_EQ(probe.MultiplierBands(), 0);
    EXPECT_EQ(probe.CabrilloFormat(), 0);
    EXPECT_EQ(probe.SentExch(contact), QString());
    EXPECT_EQ(probe.QsoErrorString(contact), QString());
    EXPECT_EQ(probe.SpecialInstructions(), QString());
    // Both calls may append to the same list, so the single count afterwards covers the two of
    // them.
    probe.LogInfo(items);
    probe.EntryWindowInfo(items);
    EXPECT_EQ(items.Count(), 0);
    // Every class answers the program's version alike, whatever its family.
    EXPECT_FALSE(probe.Version().isEmpty());
    EXPECT_EQ(CFdReg1().Version(), probe.Version());
    EXPECT_EQ(CCqWw().Version(), probe.Version());
}

// The helper drops the time of day, steps back zero to six days to the weekday, then adds the
// offset to that midnight.
TEST(RulesKitTest, ContestPeriodsCountFromAWeekdayOnOrBeforeTheDate) {
    const struct {
        const char* date;
        Qt::DayOfWeek weekday;
        // Counted in days from midnight of the weekday found: 0.375 is 09:00, and 0.5 + 59/1440 is
        // 12:59.
        double offset;
        const char* start;
    } cases[] = {
        // A Saturday keeps its day; a Friday goes back six days.
        {"2026-09-05 15:00:00", Qt::Saturday, 0, "2026-09-05 00:00:00"},
        {"2026-09-04 23:59:59", Qt::Saturday, 0, "2026-08-29 00:00:00"},
        {"2026-09-06 01:00:00", Qt::Sunday, 0, "2026-09-06 00:00:00"},
        {"2026-09-05 01:00:00", Qt::Sunday, 0, "2026-08-30 00:00:00"},
        {"2026-09-09 10:00:00", Qt::Monday, 0.5 + 59.0 / 1440, "2026-09-07 12:59:00"},
        {"2026-09-08 00:00:00", Qt::Tuesday, 0, "2026-09-08 00:00:00"},
        {"2026-09-05 00:00:00", Qt::Wednesday, 0.375, "2026-09-02 09:00:00"},
        // A fraction of a day that binary cannot hold lands on its whole second.
        {"2026-09-05 00:00:00", Qt::Saturday, 0.7916666666666666, "2026-09-05 19:00:00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WeekdayOnOrBefore(At(c.date), c.weekday, c.offset), At(c.start)) << c.date << " " << c.weekday;
    // The date is a Sunday, so the weekend began on Saturday the 5th; 1.25 days after that
    // midnight is Sunday 06:00.
    EXPECT_EQ(WeekendStart(At("2026-09-06 20:00:00"), 1.25), At("2026-09-06 06:00:00"));
    // The Friday before the weekend's Saturday, for a log begun on that Saturday.
    EXPECT_EQ(FridayBefore(At("2026-09-05 10:00:00"), 0.7916666666666666), At("2026-09-04 19:00:00"));
    // A date that is itself a Friday does not answer its own day: the Saturday on or before 4
    // September is 29 August, and the Friday before that is the 28th. 22/24 of a day gives 22:00.
    EXPECT_EQ(FridayBefore(At("2026-09-04 10:00:00"), 22.0 / 24), At("2026-08-28 22:00:00"));
}

TEST(RulesKitTest, TimeConditionsAndTheClockHour) {
    const QDateTime at = At("2026-09-05 13:42:17");
    EXPECT_EQ(ClockHourStart(at), At("2026-09-05 13:00:00"));
    // The end is the last whole second of the hour, because the condition built from it compares
    // with <=. An end of 14:00:00 would let a contact count in two hours.
    EXPECT_EQ(ClockHourEnd(at), At("2026-09-05 13:59:59"));
    EXPECT_EQ(TsWithin(ClockHourStart(at), ClockHourEnd(at)),
              QStringLiteral("TS >= '2026-09-05 13:00:00' and TS <= '2026-09-05 13:59:59'"));
    // A typed value keeps the fragment's shape: its apostrophe is doubled inside one literal.
    EXPECT_EQ(Equals(QStringLiteral("CountryPrefix"), QStringLiteral("O'X")), QStringLiteral("CountryPrefix = 'O''X'"));
}

TEST(RulesKitTest, ModeBandAndContinentClauses) {
    // The clauses begin with " and " because they are appended to a condition that already stands.
    // Either sideband selects both, so phone contacts match whichever one was logged.
    EXPECT_EQ(ModeClause(QStringLiteral("USB")), QStringLiteral(" and (Mode = 'USB' or Mode = 'LSB')"));
    EXPECT_EQ(ModeClause(QStringLiteral("LSB")), ModeClause(QStringLiteral("USB")));
    EXPECT_EQ(ModeClause(QStringLiteral("CW")), QStringLiteral(" and Mode = 'CW'"));
    EXPECT_EQ(ModeClause(QStringLiteral("FM")), QStringLiteral(" and Mode = 'FM'"));
    // A mode outside the digital group falls back to a plain comparison with itself.
    EXPECT_EQ(DigitalGroupClause(QStringLiteral("CW")), QStringLiteral(" and Mode = 'CW'"));
    EXPECT_EQ(DigitalGroupClause(QStringLiteral("PSK63")), DigitalGroupClause(QStringLiteral("RTTY")));
    EXPECT_EQ(DigitalGroupClause(QStringLiteral("RTTY")),
              QStringLiteral(" and (Mode = 'RTTY' or Mode = 'PSK31' or Mode = 'PSK63' or Mode = 'PSK125')"));
    // The clause names the band's lower edge in MHz with two decimals, not the frequency: 7025 kHz
    // gives 7.00, and 1830 kHz gives 1.80 rather than 1.83.
    EXPECT_EQ(BandClause(7025), QStringLiteral(" and band = 7.00"));
    EXPECT_EQ(BandClause(1830), QStringLiteral(" and band = 1.80"));
    // A station without a continent takes its country's first.
    Country country;
    country.SetContinent(QStringLiteral("AF"));
    EXPECT_EQ(ContinentCondition(country), QStringLiteral("Continent = 'AF'"));
    // The second argument only adds a leading space; the condition itself is unchanged.
    EXPECT_EQ(ContinentCondition(country, true), QStringLiteral(" Continent = 'AF'"));
}

TEST(RulesKitTest, SessionsAreSetUpOnceOnTheFirstEntryWindow) {
    // Stands in for the session window: it hands out a reset time the test can change and records
    // the plan text and the number of resets.
    struct RecordingSessionWindow : SessionWindowServices {
        double resetTime = 2.0;
        QString plan;
        int resets = 0;
        double ResetDupesTime() const override { return resetTime; }
        void SetSNTText(const QString& text) override { plan = text; }
        void ResetDupes() override { ++resets; }
    } window;
    double& resetTime = window.resetTime;
    const QString& plan = window.plan;
    const int& resets = window.resets;
    gSessionWindow = &window;
    // Cleared first, so the true expected below can only come from the set-up call.
    gMultsEverySession = false;
    EXPECT_TRUE(SetUpSessions(QStringLiteral("0000"), Hhmm{200}));
    // Start and length are joined by a slash, and the length is written without padding: 200, not
    // 0200.
    EXPECT_EQ(plan, QStringLiteral("0000/200"));
    EXPECT_EQ(resets, 1);
    EXPECT_TRUE(gMultsEverySession);
    // A window whose sessions already run is left as it is.
    resetTime = 46000.5;
    // Both arguments differ from the first call, so an overwritten plan would show.
    EXPECT_FALSE(SetUpSessions(QStringLiteral("1200"), Hhmm{30}));
    EXPECT_EQ(plan, QStringLiteral("0000/200"));
    EXPECT_EQ(resets, 1);
    // The global points at a local object, so it must be cleared before the test ends. It also
    // sets up the last case: with no window the call returns false.
    gSessionWindow = nullptr;
    EXPECT_FALSE(SetUpSessions(QStringLiteral("0000"), Hhmm{60}));
}

// /P and /M satisfy both tests, while /MM and /AM satisfy only the first. The match is
// case-sensitive, so /p counts for neither.
TEST(FieldDayTest, PortableAndMobileEndings) {
    const struct {
        const char* call;
        bool portable1, portable2;
    } cases[] = {
        {"DL1ABC/P", true, true}, {"DL1ABC/M", true, true},   {"DL1ABC/MM", true, false},
        {"DL1ABC/AM", true, false}, {"DL1ABC", false, false}, {"DL1ABC/A", false, false},
        {"DL1ABC/p", false, false},
    };
    for (const auto& c : cases) {
        Contact contact;
        contact.SetCallSign(QString::fromLatin1(c.call));
        EXPECT_EQ(CFdReg1::IsPortable1(contact), c.portable1) << c.call;
        EXPECT_EQ(CFdReg1::IsPortable2(contact), c.portable2) << c.call;
    }
}

// Europe and Africa are inside whatever their zone, as EU 75 and AF 53 show. Elsewhere the zone
// alone decides, with 17 and 39 included, so even OC 39 is inside.
TEST(FieldDayTest, RegionOneIsEuropeAfricaAndTheZonesSeventeenToThirtyNine) {
    const struct {
        const char* continent;
        int zone;
        bool inside;
    } cases[] = {
        {"AS", 16, false}, {"AS", 17, true}, {"AS", 39, true}, {"AS", 40, false}, {"EU", 75, true},
        {"AF", 53, true},  {"NA", 8, false}, {"OC", 39, true},
    };
    for (const auto& c : cases) {
        Country country;
        country.SetContinent(QString::fromLatin1(c.continent));
        country.SetIARUZone(c.zone);
        EXPECT_EQ(CFdReg1::IsIARUreg1(country), c.inside) << c.continent << " " << c.zone;
    }
}

// The own countries the field-day rules name must be master prefixes of the country file the
// program ships, or no station would ever match them.
TEST(FieldDayTest, EveryRuledOwnCountryIsAMasterPrefixOfTheInstalledCountryFile) {
    const QString path = QStringLiteral("/usr/share/hamradio-files/cty.dat");
    if (!QFileInfo::exists(path)) TOVO_SKIP_WITHOUT_PEER() << "no " << path.toStdString() << " (package hamradio-files)";
    CtyRowList rows;
    CountryFile::LoadCountryLines(CountryFile::ReadLines(path), rows);
    QSet<QString> masters;
    for (const CountryRecord& c : rows.countries) masters.insert(c.masterPrefix);
    // Stops the test when the file yields too few countries, since the prefix checks below would
    // then fail for the wrong reason.
    ASSERT_GT(masters.size(), 300);
    for (const QString& prefix : CFdReg1::RuledCountries()) EXPECT_TRUE(masters.contains(prefix)) << prefix.toStdString();
    // This loop does not use the country file: it checks that the WAE list is contained in the
    // multiplier list.
    for (const QString& prefix : CFdReg1::WAECountries()) EXPECT_TRUE(CFdReg1::MultiplierCountries().contains(prefix));
}

}  // namespace
