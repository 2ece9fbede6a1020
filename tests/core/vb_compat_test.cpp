/*
 * Checks functions that behave like Visual Basic's: reading numbers from text, converting with
 * range checks, rounding, formatting, and handling dates as day numbers. Several of them depend on
 * the user's locale, so those tests run under a US or German guard, and some compare both. The
 * functions differ on purpose in how they treat bad input and halves: some saturate and others
 * throw, some round to even and others away from zero. The expected values in the lists pin down
 * these differences.
 */
#include <gtest/gtest.h>

#include <cfloat>

#include "core/day_number.h"
#include "core/errors.h"
#include "core/vb_compat.h"
#include "locale_guard.h"

namespace {

TEST(Val, ReadsTheLeadingNumberAndNeverFails) {
    TestSupport::LocaleGuard de(TestSupport::German());  // Val ignores the user's settings
    struct Case {
        const char* text;
        double value;
    };
    // Blanks inside a number are skipped, so "599 05" gives 59905. Reading ends at the first
    // character that does not fit: "14,5" gives 14 even under German settings, and "1e" gives 1
    // because no exponent digits follow. Hex values of four digits are signed 16-bit numbers, so
    // &hFFFF is -1, while &H10000 no longer fits 16 bits and is 65536.
    const Case cases[] = {
        {"", 0},        {"12A", 12},       {"A12", 0},        {" 1 2 3", 123},   {"14.025", 14.025},
        {"14,5", 14},   {"-3.5e2", -350},  {"1D3", 1000},     {"1e", 1},         {".5", 0.5},
        {"+7", 7},      {"- 4", -4},       {"--4", 0},        {"&HFF", 255},     {"&hFFFF", -1},
        {"&H10000", 65536}, {"&O17", 15},  {"5NN", 5},        {"599 05", 59905}, {"\t\n42", 42},
        {"00012", 12},
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(VB::Val(QString::fromLatin1(c.text)), c.value) << c.text;

    // Long digit strings and huge exponents saturate instead of overflowing.
    const QString digits(400, QLatin1Char('9'));
    EXPECT_EQ(VB::Val(digits), DBL_MAX);
    EXPECT_EQ(VB::Val(QStringLiteral("-") + digits), -DBL_MAX);
    EXPECT_DOUBLE_EQ(VB::Val(QString(30, QLatin1Char('1'))), 1.1111111111111111e29);
    EXPECT_EQ(VB::Val(QStringLiteral("1e99999999999999999999")), DBL_MAX);
    EXPECT_EQ(VB::Val(QStringLiteral("1e-99999")), 0.0);
    // Nine hex digits exceed 32 bits. Unlike long decimal numbers, this form does not saturate but
    // gives 0.
    EXPECT_EQ(VB::Val(QStringLiteral("&H123456789")), 0.0);
}

TEST(Val, IntegerFormsSaturateAtTheirRange) {
    // ValInt ends at the 16-bit limits and ValLong at the 32-bit ones. CInt and CLng throw for
    // values out of range instead.
    EXPECT_EQ(VB::ValInt(QStringLiteral("123456789012345678901234567890")), 32767);
    EXPECT_EQ(VB::ValInt(QStringLiteral("-99999")), -32768);
    EXPECT_EQ(VB::ValInt(QStringLiteral("2.5")), 2);  // half to even
    EXPECT_EQ(VB::ValInt(QStringLiteral("3.5")), 4);
    EXPECT_EQ(VB::ValLong(QStringLiteral("99999999999")), 2147483647);
    // Written as a subtraction because 2147483648 does not fit an int, so the literal with a minus
    // sign would have a wider type.
    EXPECT_EQ(VB::ValLong(QStringLiteral("-99999999999")), -2147483647 - 1);
    EXPECT_EQ(VB::ValLong(QStringLiteral("40000")), 40000);
}

TEST(Conversions, IsNumericAndCDblFollowTheUserSettings) {
    struct Case {
        const char* text;
        bool usNumeric;
        double usValue;
        bool deNumeric;
        double deValue;
    };
    // With German settings "." is a grouping mark and is dropped, so "1.5.5" reads as 155. In the
    // US form it has two decimal points and is refused.
    const Case cases[] = {
        {"14.50", true, 14.5, true, 1450},  // "." groups digits where the user writes ","
        {"14,50", true, 1450, true, 14.5},
        {" -3 ", true, -3, true, -3},
        {"1.5.5", false, 0, true, 155},
        {"12A", false, 0, false, 0},
        {"", false, 0, false, 0},
        {"+", false, 0, false, 0},
        {"2E3", true, 2000, true, 2000},
        {"2E", false, 0, false, 0},
        {"&H1F", true, 31, true, 31},
    };
    for (const auto& c : cases) {
        {
            // Each guard sits in a block of its own, so the US settings end before the German ones
            // begin.
            TestSupport::LocaleGuard us(TestSupport::UsEnglish());
            EXPECT_EQ(VB::IsNumeric(QString::fromLatin1(c.text)), c.usNumeric) << "US " << c.text;
            if (c.usNumeric) {
                EXPECT_DOUBLE_EQ(VB::CDbl(QString::fromLatin1(c.text)), c.usValue) << c.text;
            } else {
                // Where IsNumeric says no, CDbl must throw, so a caller can use the first to guard
                // the second.
                EXPECT_THROW(VB::CDbl(QString::fromLatin1(c.text)), TypeMismatchError) << c.text;
            }
        }
        {
            TestSupport::LocaleGuard de(TestSupport::German());
            EXPECT_EQ(VB::IsNumeric(QString::fromLatin1(c.text)), c.deNumeric) << "DE " << c.text;
            if (c.deNumeric) {
                EXPECT_DOUBLE_EQ(VB::CDbl(QString::fromLatin1(c.text)), c.deValue) << c.text;
            }
        }
    }
    // True converts to -1, not 1, and an empty variant to 0.
    EXPECT_DOUBLE_EQ(VB::CDbl(QVariant(true)), -1.0);
    EXPECT_DOUBLE_EQ(VB::CDbl(QVariant()), 0.0);
}

TEST(Rounding, HalfToEvenAndRangeChecks) {
    // A half goes to the even neighbour: 2.5 gives 2 but 3.5 gives 4, and -2.5 gives -2.
    const std::pair<double, double> cases[] = {{2.5, 2}, {3.5, 4}, {-2.5, -2}, {0.5, 0}, {1.5, 2}, {2.4999, 2}};
    for (auto [in, out] : cases) EXPECT_EQ(VB::Round(in), out) << in;
    EXPECT_DOUBLE_EQ(VB::Round(1.235, 2), 1.24);
    // Rounding comes before the range check. 32767.4 becomes 32767 and fits, and -32768.5 goes to
    // the even -32768 and fits too. 32767.5 becomes 32768 and throws.
    EXPECT_EQ(VB::CInt(32767.4), 32767);
    EXPECT_EQ(VB::CInt(-32768.5), -32768);
    EXPECT_THROW(VB::CInt(32767.5), OverflowError);
    EXPECT_THROW(VB::CLng(3e9), OverflowError);
    EXPECT_EQ(VB::CLng(-2147483648.0), -2147483647 - 1);
    // ClampInt16 returns the limit for a value at which CInt would throw.
    EXPECT_EQ(VB::ClampInt16(1e12), 32767);
}

TEST(Formatting, FixedDecimalsAndZeroPadding) {
    struct Case {
        double value;
        int decimals;
        const char* text;
    };
    // Halves go away from zero here, so 0.5 without decimals gives "1" where VB::Round gives 0.
    // The double nearest to 1.005 lies slightly below it; cutting to 15 significant digits first
    // restores the half and gives "1.01". A result of zero loses its minus sign, and a negative
    // count of decimals acts like 0.
    const Case cases[] = {
        {14, 2, "14.00"},       {1.8, 2, "1.80"},          {1.8f, 2, "1.80"},  // single-precision band
        {0.125, 2, "0.13"},     {1.005, 2, "1.01"},        {-0.001, 2, "0.00"},
        {-14.255, 2, "-14.26"}, {14025.5, 2, "14025.50"},  {0.5, 0, "1"},
        {9.999, 2, "10.00"},    {123456789012.345, 2, "123456789012.35"},
        {0.0004, 3, "0.000"},   {0.0005, 3, "0.001"},      {7, 0, "7"},
        // halves on the way up, carries through nines, signs that vanish, sizes past 15 digits
        {-9.995, 2, "-10.00"},  {99.995, 2, "100.00"},     {-2.675, 2, "-2.68"},
        {-0.5, 0, "-1"},        {0.95, 1, "1.0"},          {-0.0, 2, "0.00"},
        {0, 0, "0"},            {5e-324, 2, "0.00"},       {1234567.891, -1, "1234568"},
        {1e20, 2, "100000000000000000000.00"},
        // 15 significant digits first (the tie goes to even), then the decimals
        {1000000000000005.0, 0, "1000000000000000"},       {1000000000000015.0, 0, "1000000000000020"},
    };
    for (const auto& c : cases) EXPECT_EQ(VB::FormatFixed(c.value, c.decimals), c.text) << c.value;
    // The decimal sign is an argument, with a point as default.
    EXPECT_EQ(VB::FormatFixed(3.5, 2, QLatin1Char(',')), "3,50");

    EXPECT_EQ(VB::FormatZeros(5, 3), "005");
    // The width counts digits only, so the sign comes on top: -5 at width 3 has four characters. A
    // longer number is not cut.
    EXPECT_EQ(VB::FormatZeros(-5, 3), "-005");
    EXPECT_EQ(VB::FormatZeros(1234, 3), "1234");
    // The half goes up to 3; rounding to even would give "002".
    EXPECT_EQ(VB::FormatZeros(2.5, 3), "003");
    EXPECT_EQ(VB::FormatZeros(0, 4), "0000");
}

TEST(Formatting, NumberTextAndCStr) {
    TestSupport::LocaleGuard us(TestSupport::UsEnglish());
    // Numbers are written with up to 15 significant digits, which turns 0.1 + 0.2 into "0.3". 1e15
    // would need 16 digits and switches to the exponent form, and so does 0.00001 at the small
    // end.
    const std::pair<double, const char*> cases[] = {
        {14.5, "14.5"}, {-3, "-3"}, {0.1 + 0.2, "0.3"}, {1e15, "1E+15"}, {123456789012345.0, "123456789012345"},
        {0.0001, "0.0001"}, {0.00001, "1E-05"}, {0, "0"}};
    for (auto [v, t] : cases) EXPECT_EQ(VB::NumberText(v), t) << v;
    EXPECT_EQ(VB::CStr(QVariant(false)), "False");
    EXPECT_EQ(VB::CStr(QVariant(QStringLiteral("x"))), "x");
}

TEST(Dates, WeekdayWithAnyFirstDay) {
    const QDate saturday(2014, 10, 25);
    // Without a second argument the week starts on Sunday, which makes Saturday day 7. With
    // another first day the same date counts from there, so Saturday is 1 in a week that starts on
    // it.
    EXPECT_EQ(VB::Weekday(saturday), 7);
    EXPECT_EQ(VB::Weekday(saturday, VB::vbSaturday), 1);
    EXPECT_EQ(VB::Weekday(saturday.addDays(-1), VB::vbSaturday), 7);  // Friday
    EXPECT_EQ(VB::Weekday(saturday.addDays(1), VB::vbSaturday), 2);   // Sunday
    EXPECT_EQ(VB::Weekday(saturday, VB::vbFriday), 2);
    EXPECT_EQ(VB::Weekday(saturday.addDays(-5), VB::vbMonday), 1);  // Monday
    EXPECT_EQ(VB::Weekday(saturday.addDays(1), VB::vbMonday), 7);   // Sunday
    // First days run up to 7; 8 throws instead of wrapping around.
    EXPECT_THROW(VB::Weekday(saturday, 8), InvalidCallError);
}

TEST(Dates, DayNumbersRoundTrip) {
    struct Case {
        double days;
        QDateTime dt;
    };
    // Day 0 is 30 December 1899. In a negative number only the whole part counts backwards, while
    // the fraction is still the time after midnight: -1.25 is the 29th at 06:00, not the 28th at
    // 18:00.
    const Case cases[] = {
        {0, QDateTime(QDate(1899, 12, 30), QTime(0, 0), Qt::UTC)},
        {0.5, QDateTime(QDate(1899, 12, 30), QTime(12, 0), Qt::UTC)},
        {-1.25, QDateTime(QDate(1899, 12, 29), QTime(6, 0), Qt::UTC)},
        {41883.5451388889, QDateTime(QDate(2014, 9, 1), QTime(13, 5), Qt::UTC)},
        {2, QDateTime(QDate(1900, 1, 1), QTime(0, 0), Qt::UTC)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DayNumber::ToDateTime(c.days), c.dt) << c.days;
        // The tolerance of 1e-9 days is below a tenth of a millisecond.
        EXPECT_NEAR(DayNumber::FromDateTime(c.dt), c.days, 1e-9) << c.days;
    }
    // A whole second close below midnight does not round into an invalid time.
    EXPECT_EQ(DayNumber::ToDateTime(0.9999999999).time(), QTime(0, 0));
    // The value is about 9 microseconds short of midnight. Rounding to the second must carry into
    // the date, giving the 31st at 00:00.
    EXPECT_EQ(DayNumber::ToDateTime(0.9999999999).date(), QDate(1899, 12, 31));
    // An invalid date gives 0, the same number as 30 December 1899, so the caller cannot tell the
    // two apart afterwards.
    EXPECT_EQ(DayNumber::FromDateTime(QDateTime()), 0.0);
}

TEST(Dates, CDateReadsTheUserFormAndIso) {
    struct Case {
        const char* text;
        QDateTime us;
        QDateTime de;
    };
    const QDateTime oct25(QDate(2014, 10, 25), QTime(0, 0), Qt::UTC);
    const QDateTime oct25t(QDate(2014, 10, 25), QTime(13, 5, 9), Qt::UTC);
    const QDateTime mar4(QDate(2014, 3, 4), QTime(0, 0), Qt::UTC);
    const QDateTime apr3(QDate(2014, 4, 3), QTime(0, 0), Qt::UTC);
    // "3/4/14" is the case where the order matters: 4 March in the US, 3 April in Germany. The ISO
    // form reads the same under both.
    const Case cases[] = {
        {"10/25/2014", oct25, oct25},  // a month above 12 is taken as the day
        {"3/4/14", mar4, apr3},
        {"2014-10-25", oct25, oct25},
        {"2014-10-25 13:05:09", oct25t, oct25t},
        {"10/25/2014 1:05:09 PM", oct25t, oct25t},
        {"25.10.2014 13:05:09", oct25t, oct25t},
    };
    for (const auto& c : cases) {
        {
            TestSupport::LocaleGuard us(TestSupport::UsEnglish());
            EXPECT_EQ(VB::CDate(QString::fromLatin1(c.text)), c.us) << "US " << c.text;
        }
        {
            TestSupport::LocaleGuard de(TestSupport::German());
            EXPECT_EQ(VB::CDate(QString::fromLatin1(c.text)), c.de) << "DE " << c.text;
        }
    }
    // A time without a date falls on day 0, 30 December 1899.
    EXPECT_EQ(VB::CDate(QStringLiteral("13:05")), QDateTime(QDate(1899, 12, 30), QTime(13, 5), Qt::UTC));
    // Two-digit years up to 29 belong to the 2000s, and from 30 on to the 1900s. Day and month are
    // both 1, so the result does not depend on the locale's order.
    EXPECT_EQ(VB::CDate(QStringLiteral("1/1/29")).date().year(), 2029);
    EXPECT_EQ(VB::CDate(QStringLiteral("1/1/30")).date().year(), 1930);
    // A well-formed text is not enough: 30 February and hour 25 are refused. So is "12", a number
    // that is neither a date nor a time.
    for (const char* bad : {"", "hello", "2/30/2014", "10/25/2014 25:00", "12"})
        EXPECT_THROW(VB::CDate(QString::fromLatin1(bad)), TypeMismatchError) << bad;
}

TEST(Dates, GeneralFormat) {
    TestSupport::LocaleGuard us(TestSupport::UsEnglish());
    EXPECT_EQ(VB::FormatGeneralDate(QDateTime(QDate(2014, 9, 1), QTime(13, 5, 9), Qt::UTC)), "9/1/14 1:05:09 PM");
    // Midnight is left out, so only the date remains. On day 0 it is the other way round: 0.75
    // shows just the time.
    EXPECT_EQ(VB::FormatGeneralDate(QDateTime(QDate(2014, 9, 1), QTime(0, 0), Qt::UTC)), "9/1/14");
    EXPECT_EQ(VB::FormatGeneralDate(DayNumber::ToDateTime(0.75)), "6:00:00 PM");
    // This guard starts while the US one is still in force and replaces it for the last check. The
    // two are destroyed in reverse order.
    TestSupport::LocaleGuard de(TestSupport::German());
    EXPECT_EQ(VB::FormatGeneralDate(QDateTime(QDate(2014, 9, 1), QTime(13, 5, 9), Qt::UTC)), "01.09.14 13:05:09");
}

}  // namespace
