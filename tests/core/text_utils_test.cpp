/*
 * Checks the small helpers for texts, bytes and tables of values, mostly with lists of inputs and
 * expected results. The text part covers cutting at separators, replacing, cleaning, wrapping, and
 * comparing without regard to case. The rest turns database values into text, cuts and dumps
 * bytes, and sorts table rows. Tests whose result depends on the decimal sign fix the locale
 * first.
 */
#include <gtest/gtest.h>

#include "core/byte_utils.h"
#include "core/errors.h"
#include "core/table_sort.h"
#include "core/text_utils.h"
#include "locale_guard.h"

namespace {

using namespace TovoLoggerCommon;
using namespace SharedCode;

TEST(TextCutting, BeforeUpToLastFromLast) {
    struct Case {
        QString text, sep, before, upToLast, fromLast;
    };
    // TextBefore stops at the first separator, the other two work from the last: "a:b:c" gives
    // "a", "a:b:" and ":c". TextFromLast keeps a colon at its front but not a blank, so "AB CD"
    // gives "CD".
    const Case cases[] = {
        {"  AB CD  ", " ", "AB", "AB ", "CD"},
        {"AB:CD", ":", "AB", "AB:", ":CD"},
        {"ABCD", ":", "ABCD", "", "ABCD"},
        {"alpha beta", " ", "alpha", "alpha ", "beta"},
        {"a:b:c", ":", "a", "a:b:", ":c"},
        {":abc", ":", "", "", ":abc"},  // a separator in the first position is not found
        {"alpha", " ", "alpha", "", "alpha"},
        {" x: y ", ":", " x", "x:", ": y"},  // only a blank separator trims TextBefore
        {"", " ", "", "", ""},
        {"a\tb", " ", "a\tb", "", "a\tb"},  // only blanks are trimmed or separate
    };
    for (const auto& c : cases) {
        // Adds the text and separator to the report of any of the three checks that fails.
        SCOPED_TRACE(c.text.toStdString() + " / " + c.sep.toStdString());
        EXPECT_EQ(TextBefore(c.text, c.sep), c.before);
        EXPECT_EQ(TextUpToLast(c.text, c.sep), c.upToLast);
        EXPECT_EQ(TextFromLast(c.text, c.sep), c.fromLast);
    }
}

TEST(TextCleaning, ReplaceAndRemove) {
    QString s = QStringLiteral("cq TEST de K1ABC test");
    // The search ignores case, so "TEST" is hit first. The later "test" stays, as only one place
    // is replaced.
    ReplaceFirst(s, QStringLiteral("test"), QStringLiteral("WW"));
    EXPECT_EQ(s, "cq WW de K1ABC test");
    ReplaceFirst(s, QStringLiteral("xyz"), QStringLiteral("!"));
    EXPECT_EQ(s, "cq WW de K1ABC test");

    // The result is searched again until nothing is left to replace: four blanks become two, then
    // one. A single pass would stop at two.
    EXPECT_EQ(ReplaceAll(QStringLiteral("a    b"), QStringLiteral("  "), QStringLiteral(" ")), "a b");
    EXPECT_EQ(ReplaceAll(QStringLiteral("a   b  c"), QStringLiteral("  "), QStringLiteral(" ")), "a b c");
    EXPECT_EQ(ReplaceAll(QStringLiteral("Abc"), QStringLiteral("a"), QStringLiteral("x")), "Abc");  // case-sensitive
    // A replacement that contains what it replaces would never settle: one pass only.
    EXPECT_EQ(ReplaceAll(QStringLiteral("a-b"), QStringLiteral("-"), QStringLiteral("--")), "a--b");

    struct RemoveCase {
        QString text, ch, first, all;
    };
    // An empty result has two meanings for RemoveFirstChar: the character did not occur ("abc"
    // without "x"), or nothing was left after removing it ("a" without "a"). RemoveChar returns
    // the text unchanged in the first case.
    const RemoveCase cases[] = {
        {"aa", "a", "a", ""},
        {"a-b-c", "-", "ab-c", "abc"},
        {"", "a", "", ""},
        {"abc", "x", "", "abc"},  // RemoveFirstChar gives "" when ch does not occur
        {"a", "a", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RemoveFirstChar(c.text, c.ch), c.first) << c.text.toStdString();
        EXPECT_EQ(RemoveChar(c.text, c.ch), c.all) << c.text.toStdString();
    }
}

TEST(TextCleaning, SafeFileNameAndControlChars) {
    EXPECT_EQ(SafeFileName(QStringLiteral("AB/CD:2014")), "AB~CD~2014");
    // The first eleven characters, among them "+" and "_", each become "~". The hyphen and the
    // point are kept.
    EXPECT_EQ(SafeFileName(QStringLiteral("/\\+_:*?\"<>|ok-.")), "~~~~~~~~~~~ok-.");
    // The literal is split after \x01 because C is a hex digit and would be read as part of the
    // escape. The flag decides only about CR and LF; the tab goes either way.
    const QString raw = QStringLiteral("A\tB\r\n\x01" "C");
    EXPECT_EQ(StripControlChars(raw, true), "AB\r\nC");
    EXPECT_EQ(StripControlChars(raw, false), "ABC");
    EXPECT_EQ(StripControlChars(QStringLiteral("caf\u00e9 \u00a0"), false), "caf\u00e9 \u00a0");
}

TEST(TextCleaning, FirstWrappedLine) {
    const QString noBlanks(100, QLatin1Char('x'));
    EXPECT_EQ(FirstWrappedLine(noBlanks, 71), noBlanks.left(71));
    QString withBlank = noBlanks;
    withBlank[59] = QLatin1Char(' ');  // position 60
    // The blank at position 60 lies within the limit of 71, so the line is cut right after it and
    // keeps the blank.
    EXPECT_EQ(FirstWrappedLine(withBlank, 71), withBlank.left(60));
    EXPECT_EQ(FirstWrappedLine(QStringLiteral("short line"), 71), "short line");
    QString leadingBlank = noBlanks;
    leadingBlank[0] = QLatin1Char(' ');  // position 1 does not count
    // A break at the first position would give a line of a single blank, so the text is cut at the
    // limit instead.
    EXPECT_EQ(FirstWrappedLine(leadingBlank, 71), leadingBlank.left(71));
}

// The key the log's tables compare by is the database's: only ASCII letters lose their case.
TEST(TextCleaning, NoCaseKeyFoldsOnlyAsciiLetters) {
    EXPECT_EQ(NoCaseKey(QStringLiteral("dl1abc/p")), QStringLiteral("DL1ABC/P"));
    // The characters "[", "`" and "{" are direct neighbours of the letter ranges in ASCII, so a
    // range check that is off by one shows up here. The "é" keeps its case.
    EXPECT_EQ(NoCaseKey(QStringLiteral("zé[ß`{")), QStringLiteral("Zé[ß`{"));
    EXPECT_EQ(NoCaseUnit(u'a'), u'A');
    EXPECT_EQ(NoCaseUnit(u'@'), u'@');
}

// The database's NOCASE order: capitals as small letters, so "_" (between the two cases)
// sorts before letters of either case.
TEST(TextCleaning, CompareNoCaseOrdersAsTheDatabase) {
    // "_" has a code between "Z" and "a". Folding to capitals would put it after "KA"; folding to
    // small letters puts it before "ka", as the -1 demands.
    const struct {
        const char* a;
        const char* b;
        int order;
    } cases[] = {
        {"2024-02-01 10:00:00", "2024-02-01 10:00:01", -1}, {"dl1abc", "DL1ABC", 0},  {"K_", "Ka", -1},
        {"K_", "KA", -1},  {"ab", "abc", -1}, {"", "", 0}, {"b", "A", 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CompareNoCase(QString::fromUtf8(c.a), QString::fromUtf8(c.b)), c.order) << c.a << " " << c.b;
        // Swapping the texts must flip the sign. The results are compared exactly, so
        // CompareNoCase has to return -1, 0 or 1 and not just any negative or positive number.
        EXPECT_EQ(CompareNoCase(QString::fromUtf8(c.b), QString::fromUtf8(c.a)), -c.order) << c.b << " " << c.a;
    }
}

TEST(TextCleaning, PlainNumbers) {
    TestSupport::LocaleGuard us(TestSupport::UsEnglish());
    for (const char* yes : {"599", " 12 ", "-3", "14.5"}) EXPECT_TRUE(IsPlainNumber(yes)) << yes;
    // "5E9" and "&H10" are refused although VB::IsNumeric takes such exponent and hex forms, so
    // the two checks are not interchangeable.
    for (const char* no : {"5E9", "&H10", "12A", "", "5NN", "."}) EXPECT_FALSE(IsPlainNumber(no)) << no;
}

TEST(NullTests, DatabaseFieldsAsText) {
    TestSupport::LocaleGuard de(TestSupport::German());
    EXPECT_EQ(NullToEmpty(QVariant()), "");
    // This QVariant has the type QString but a null value, unlike the one without a type above it.
    // Both must read as empty text.
    EXPECT_EQ(NullToEmpty(QVariant(QMetaType::fromType<QString>())), "");
    EXPECT_EQ(NullToEmpty(QVariant(14.5)), "14,5");
    EXPECT_EQ(NullToEmpty(QVariant(true)), "True");
    EXPECT_EQ(NullToEmpty(QVariant(599)), "599");
    EXPECT_EQ(NullToTrimmed(QVariant(QStringLiteral("  K1ABC "))), "K1ABC");
    EXPECT_TRUE(IsNothing(nullptr));
}

TEST(Bytes, MidConcatAndHexDump) {
    const QByteArray b("\x01\x02\x03\x04", 4);
    EXPECT_EQ(MidBytes(b, 1, 2), QByteArray("\x02\x03", 2));
    // A count past the end is cut to what is there: 10 bytes asked from index 2 of 4 give 2. A
    // start right at the end gives nothing, while a negative one throws.
    EXPECT_EQ(MidBytes(b, 2, 10), QByteArray("\x03\x04", 2));
    EXPECT_TRUE(MidBytes(b, 4, 1).isEmpty());
    EXPECT_THROW(MidBytes(b, -1, 1), SubscriptOutOfRangeError);
    EXPECT_EQ(ConcatBytes(QByteArray(), b), b);
    EXPECT_EQ(ConcatBytes(b, QByteArray("\xFE", 1)).size(), 5);

    EXPECT_EQ(HexDump(QStringLiteral("AB")), " 41 42");
    EXPECT_EQ(HexDump(QStringLiteral("\u00e9\u20ac")), " E9 80");  // Windows-1252 codes
    // The length is given because the first byte is NUL; without it the array would be empty.
    EXPECT_EQ(HexDump(QByteArray("\x00\xFF", 2)), " 00 FF");
    // A variant holding a number is neither text nor bytes and dumps as an empty text.
    EXPECT_EQ(HexDump(QVariant(65)), "");
}

TEST(TableSort, SortsRowsByColumnLeavingTheLastColumn) {
    VariantTable table = {
        {"W1AW", 14.0, 3, "r0"},
        {"K1ABC", 7.0, 1, "r1"},
        {"N5XX", 3.5, 2, "r2"},
        {"AA1A", 21.0, 5, "r3"},
        {"ZZ9Z", 1.8, 0, "untouched"},  // beyond rowCount
    };
    // Sorts the first 4 rows by column 1, counted from 0: 3.5, 7, 14, 21. The last column does not
    // move with its row, so "r0" ends up beside N5XX.
    SortRowsByColumn(table, 4, 1);
    QStringList calls, last;
    for (const auto& row : table) {
        calls << row[0].toString();
        last << row[3].toString();
    }
    EXPECT_EQ(calls, QStringList({"N5XX", "K1ABC", "W1AW", "AA1A", "ZZ9Z"}));
    EXPECT_EQ(last, QStringList({"r0", "r1", "r2", "r3", "untouched"}));

    SortRowsByColumn(table, 4, 0);  // texts by character codes
    EXPECT_EQ(table[0][0], "AA1A");
    EXPECT_EQ(table[3][0], "W1AW");
    // The 5 belongs to AA1A, so the columns between the key and the last one do move along.
    EXPECT_EQ(table[0][2], 5);

    // The last column cannot be the sort key, and a row count of 9 goes beyond the 5 rows of the
    // table. Both throw.
    EXPECT_THROW(SortRowsByColumn(table, 4, 3), SubscriptOutOfRangeError);
    EXPECT_THROW(SortRowsByColumn(table, 9, 0), SubscriptOutOfRangeError);
}

}  // namespace
