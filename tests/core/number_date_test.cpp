/*
 * Checks the conversions between values and text: decimal numbers, dates and times, hexadecimal
 * words and the colon-separated entries for recent contests. Where the locale could change a
 * result, a LocaleGuard sets it for the enclosing block, and the expected text is then either the
 * same under different locales or follows the one in force. Bad input is covered too: some
 * functions throw a typed error, others fall back to day zero, 1899-12-30, or to a digit value of
 * zero. The tests share no state of their own and can run in any order.
 */
#include <gtest/gtest.h>

#include "core/date_utils.h"
#include "core/day_number.h"
#include "core/errors.h"
#include "core/number_utils.h"
#include "core/recent_contests.h"
#include "locale_guard.h"

namespace {

using namespace TovoLoggerCommon;
using namespace SharedCode;

TEST(DecimalMark, DotDecimalAndLocaleValUnderEitherMark) {
    for (const QLocale& locale : {TestSupport::UsEnglish(), TestSupport::German()}) {
        TestSupport::LocaleGuard guard(locale);
        SCOPED_TRACE(locale.name().toStdString());
        EXPECT_EQ(DotDecimal(14), "14.00");
        EXPECT_EQ(DotDecimal(1.8f), "1.80");
        EXPECT_EQ(DotDecimal(144), "144.00");
        EXPECT_EQ(DotDecimal(14025.456), "14025.46");
        EXPECT_DOUBLE_EQ(LocaleVal(QStringLiteral("14.5")), 14.5);
        EXPECT_DOUBLE_EQ(LocaleVal(QStringLiteral("14,5")), 14.5);
        EXPECT_DOUBLE_EQ(LocaleVal(QStringLiteral("-0,25")), -0.25);
        // A text holding both marks is refused under either locale. The point is not taken for
        // grouping, so this text cannot turn into 1000.5.
        EXPECT_THROW(LocaleVal(QStringLiteral("1.000,5")), TypeMismatchError);
        EXPECT_THROW(LocaleVal(QStringLiteral("abc")), TypeMismatchError);
    }
    {
        // The inner block ends this guard before the German one is made, so the two do not
        // overlap.
        TestSupport::LocaleGuard us(TestSupport::UsEnglish());
        EXPECT_EQ(DecimalSeparator(), ".");
    }
    TestSupport::LocaleGuard de(TestSupport::German());
    EXPECT_EQ(DecimalSeparator(), ",");
}

TEST(DecimalMark, ParseDotDecimalReadsPointNumbersWhateverTheLocale) {
    TestSupport::LocaleGuard de(TestSupport::German());
    const std::pair<const char*, double> cases[] = {
        {"14.05", 14.05}, {"14.5", 14.5}, {"14.50", 14.5}, {"-14.05", -14.05}, {"-0.50", -0.5},
        {"7040.25", 7040.25}, {" 3.50 ", 3.5}, {"0.00", 0}};
    for (auto [text, value] : cases) EXPECT_DOUBLE_EQ(ParseDotDecimal(QString::fromLatin1(text)), value) << text;
    // The point is required: "14" fails although it is a whole number, while DotDecimal's own
    // "14.00" passes. Surrounding blanks are accepted, trailing letters are not.
    for (const char* bad : {"14", "", "14,05", "1.2.3", "a.b", "14.05x"})
        EXPECT_THROW(ParseDotDecimal(QString::fromLatin1(bad)), TypeMismatchError) << bad;
    // What DotDecimal writes reads back unchanged.
    for (double v : {1.8, 14.0, 28.5, 14025.37, -3.25})
        EXPECT_DOUBLE_EQ(ParseDotDecimal(DotDecimal(v)), v);
}

TEST(DecimalMark, LocaleDecimalRewritesInTheUserForm) {
    struct Case {
        const char* in;
        const char* us;
        const char* de;
    };
    const Case cases[] = {
        {"14.50", "14.50", "14,50"},
        {"14,50", "14.50", "14,50"},
        {"14025.5", "14025.50", "14025,50"},  // one decimal is not taken for grouping
        {"7", "7.00", "7,00"},
        {"n/a", "n/a", "n/a"},
    };
    for (const auto& c : cases) {
        {
            TestSupport::LocaleGuard us(TestSupport::UsEnglish());
            QString text = QString::fromLatin1(c.in);
            EXPECT_EQ(LocaleDecimal(text), c.us) << c.in;
            // LocaleDecimal rewrites its argument in place as well as returning the text, so both
            // results are held to the same value.
            EXPECT_EQ(text, c.us);
        }
        {
            TestSupport::LocaleGuard de(TestSupport::German());
            QString text = QString::fromLatin1(c.in);
            EXPECT_EQ(LocaleDecimal(text), c.de) << c.in;
        }
    }
}

TEST(DateTexts, FixedPatternsWhateverTheLocale) {
    // Finnish writes times with "." between the parts; SQL literals and files must not.
    TestSupport::LocaleGuard fi(QLocale(QLocale::Finnish, QLocale::Finland));
    const QDateTime t(QDate(2014, 9, 1), QTime(13, 5, 9), Qt::UTC);
    EXPECT_EQ(FormatDateTime(t), "2014-09-01 13:05:09");
    // Day numbers count from 1899-12-30, so 0.25 is a quarter of a day later, 06:00. An invalid
    // QDateTime gives that same day at midnight.
    EXPECT_EQ(FormatDateTime(DayNumber::ToDateTime(0.25)), "1899-12-30 06:00:00");
    EXPECT_EQ(FormatDateTime(QDateTime()), "1899-12-30 00:00:00");
    // Milliseconds are cut, not rounded. Rounding 23:59:59.999 up would move the text into the
    // next year.
    EXPECT_EQ(FormatDateTime(QDateTime(QDate(2026, 12, 31), QTime(23, 59, 59, 999), Qt::UTC)), "2026-12-31 23:59:59");
    EXPECT_EQ(FormatDateTime(QDateTime(QDate(987, 1, 2), QTime(3, 4, 5), Qt::UTC)), "0987-01-02 03:04:05");
    EXPECT_EQ(FormatDate(t), "2014-09-01");
    EXPECT_EQ(TimeStampForFileName(t), "13 05 09 - 09-01-14");
    EXPECT_EQ(WeekdayName(t), "Mon");
    EXPECT_EQ(WeekdayName(t.addDays(6)), "Sun");
    // 3725 seconds are 3600 + 120 + 5, which gives 01:02:05 on day zero.
    EXPECT_EQ(FormatDateTime(SecondsAsTime(3725)), "1899-12-30 01:02:05");
    EXPECT_FALSE(ShortDateFormat().isEmpty());
}

TEST(DateTexts, SameHourAndClock) {
    const QDate d(2014, 9, 1);
    auto at = [&](int h, int m, int s, int addDays = 0) { return QDateTime(d.addDays(addDays), QTime(h, m, s), Qt::UTC); };
    EXPECT_FALSE(IsSameHour(at(13, 59, 59), at(14, 0, 0)));
    EXPECT_TRUE(IsSameHour(at(13, 0, 0), at(13, 59, 59)));
    // The clock hour matches but the day differs, so the date is part of the comparison.
    EXPECT_FALSE(IsSameHour(at(13, 10, 0), at(13, 10, 0, 1)));

    // UtcHours is read before the clock, so the later reading can be smaller only if the day
    // changed in between. The tolerance is two seconds expressed in hours.
    const double before = UtcHours();
    const QTime now = QDateTime::currentDateTimeUtc().time();
    const double hours = now.hour() + now.minute() / 60.0 + now.second() / 3600.0;
    if (hours >= before) {  // unless midnight passed
        EXPECT_NEAR(before, hours, 2.0 / 3600.0);
    }
    EXPECT_EQ(UtcTimeOfDay().date(), QDate(1899, 12, 30));
    EXPECT_EQ(UtcTimeOfDay().time().msec(), 0);
}

// A character that is no hex digit counts as zero but keeps its place: "1G" is 1 * 16 + 0 = 16,
// while "G1" is 0 * 16 + 1 = 1.
TEST(HexText, DigitsByPlaceOtherCharactersWorthZeroAndOverflowPastThirtyTwoBits) {
    const struct {
        const char* text;
        qint32 value;
    } cases[] = {{"", 0},        {"0", 0},          {"E800", 0xE800},          {"e800", 0xE800},
                 {"7fff", 32767}, {"1G", 16},       {"G1", 1},                 {"7FFFFFFF", 2147483647},
                 {"0010", 16},   {"ABCDEF", 0xABCDEF}};
    for (const auto& c : cases) EXPECT_EQ(SharedCode::HexToLong(c.text), c.value) << c.text;
    // 0x80000000 is one more than the largest qint32, 2147483647. It has to throw and not wrap to
    // a negative number.
    EXPECT_THROW(SharedCode::HexToLong("80000000"), OverflowError);
    EXPECT_THROW(SharedCode::HexToLong("FFFFFFFFFFFFFFFFFFFF"), OverflowError);
    EXPECT_EQ(SharedCode::HexDigitValue(QChar('9')), 9);
    EXPECT_EQ(SharedCode::HexDigitValue(QChar('f')), 15);
    EXPECT_EQ(SharedCode::HexDigitValue(QChar('x')), 0);
}

TEST(RecentContests, EntriesWithAndWithoutNumberAndColonsInPaths) {
    struct Case {
        const char* entry;
        const char* name;
        QDate date;
        const char* database;
        const char* nr;
    };
    const QDate oct25(2014, 10, 25);
    // The number is the text after the last colon, and the path between date and number may hold
    // colons itself. In the entry without a number, the last colon is the one after the drive
    // letter, so RecentContestNr returns the rest of the path while RecentContestDatabase still
    // returns the whole path.
    const Case cases[] = {
        {"TEST:10/25/2014:C:\\Logs\\ham.mdb:12", "TEST", oct25, "C:\\Logs\\ham.mdb", "12"},
        {"TEST:10/25/2014:ham.mdb:12", "TEST", oct25, "ham.mdb", "12"},
        {"TEST:10/25/2014:C:\\ham.mdb", "TEST", oct25, "C:\\ham.mdb", "\\ham.mdb"},
        {"CQWW:2014-10-25:/home/op/logs/ham.db:3", "CQWW", oct25, "/home/op/logs/ham.db", "3"},
        {"CQWW:2014-10-25:/home/op/a:b/c:d.db:3", "CQWW", oct25, "/home/op/a:b/c:d.db", "3"},
        {"ARRLDX:not a date:ham.db:7", "ARRLDX", QDate(1899, 12, 30), "ham.db", "7"},
    };
    TestSupport::LocaleGuard us(TestSupport::UsEnglish());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        const QString e = QString::fromLatin1(c.entry);
        EXPECT_EQ(RecentContestName(e), c.name);
        // A date that cannot be read becomes day zero and does not stop the other parts from being
        // read.
        EXPECT_EQ(RecentContestDate(e).date(), c.date);
        EXPECT_EQ(RecentContestDatabase(e), c.database);
        EXPECT_EQ(RecentContestNr(e), c.nr);
    }
    // With just a name and a date there is no third part to return, which is an error and not an
    // empty path.
    EXPECT_THROW(RecentContestDatabase(QStringLiteral("TEST:10/25/2014")), SubscriptOutOfRangeError);
}

}  // namespace
