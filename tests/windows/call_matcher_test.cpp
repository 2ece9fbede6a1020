#include <gtest/gtest.h>

#include "core/startup_settings.h"
#include "tests/core/qstring_print.h"
#include "logdb/call_matcher.h"

namespace {

struct MatchCase {
    const char* partial;
    const char* candidate;
    bool nPlus1On;
    bool match;
    int mismatchPosition;
    int mismatchLength;
};

class CallMatcherTest : public ::testing::Test {
protected:
    void TearDown() override { gIsNPlus1 = true; }
};

TEST_F(CallMatcherTest, IsMatchTable) {
    const MatchCase cases[] = {
        {"K1A", "K1ABC", true, true, 0, 0},      // contains
        {"1AB", "K1ABC", false, true, 0, 0},     // contains, N+1 off
        {"K1?", "K1?X", true, true, 0, 0},       // "?" is a plain character for contains
        {"K?ABC", "K1ABC", true, true, 0, 0},    // "?" same length
        {"K?ABC", "K1ABC", false, true, 0, 0},   // whatever the N+1 option
        {"K?ABC", "K1ABD", true, true, 5, 1},    // same length with N+1: one more difference allowed
        {"K?ABC", "K1ABD", false, false, 0, 0},  // without N+1 it must fit
        {"K?ABC", "1AB", true, true, 0, 0},      // shorter candidate inside the wildcard partial
        {"K?ABC", "ZZB", true, false, 0, 0},
        {"K?AB", "K1ABC", true, false, 0, 0},    // never a longer one
        {"K1ABC", "K1ABD", true, true, 5, 1},    // N+1
        {"K1ABC", "K2ABC", true, true, 2, 1},
        {"K1ABC", "K1ABD", false, false, 0, 0},  // N+1 off
        {"K1ABC", "K2ABD", true, false, 2, 2},   // two differences
        {"K1ABC", "K1AB", true, false, 0, 0},    // other length without "?"
        {"k1abc", "K1ABC", true, false, 1, 2},   // letter case counts
    };
    for (const MatchCase& c : cases) {
        gIsNPlus1 = c.nPlus1On;
        CallMatcher m;
        m.SetCopiedCall(c.partial);
        m.SetMismatchPosition(9);
        const QString candidate = QString::fromLatin1(c.candidate);
        EXPECT_EQ(m.IsMatch(candidate), c.match) << c.partial << " / " << c.candidate;
        EXPECT_EQ(m.MismatchPosition(), c.mismatchPosition) << c.partial << " / " << c.candidate;
        EXPECT_EQ(m.MismatchLength(), c.mismatchLength) << c.partial << " / " << c.candidate;
        // The 8-bit form used on the partial-call file answers the same.
        const QByteArray bytes(c.candidate);
        EXPECT_EQ(m.IsMatch(QLatin1String(bytes.constData(), bytes.size())), c.match) << c.candidate;
    }
}

TEST_F(CallMatcherTest, NPlus1MatchWantsExactlyOneDifference) {
    CallMatcher m;
    m.SetCopiedCall("K1ABC");
    EXPECT_TRUE(m.IsWildCardString() == false);
    EXPECT_FALSE(m.IsNPlus1Match(u"K1ABC"));  // identical
    EXPECT_EQ(m.MismatchLength(), 0);
    EXPECT_TRUE(m.IsNPlus1Match(u"K1ABD"));
    EXPECT_EQ(m.MismatchPosition(), 5);
    EXPECT_FALSE(m.IsNPlus1Match(u"K2ABD"));
    EXPECT_EQ(m.MismatchLength(), 2);
    EXPECT_FALSE(m.IsNPlus1Match(u"K1AB"));
    EXPECT_EQ(m.MismatchLength(), 0);
    m.SetCopiedCall("K?ABC");
    EXPECT_TRUE(m.IsWildCardString());
    EXPECT_FALSE(m.IsNPlus1Match(u"K9ABC"));  // a "?" position never differs
    EXPECT_TRUE(m.IsNPlus1Match(u"K9ABX"));
}

TEST(WildcardHelpers, AtAndInside) {
    using DBInterface::IsWildcardMatchAt;
    using DBInterface::IsWildcardMatchInside;
    EXPECT_TRUE(IsWildcardMatchAt(u"W?AB", u"W1A"));
    EXPECT_FALSE(IsWildcardMatchAt(u"W?AB", u"W1B"));
    EXPECT_FALSE(IsWildcardMatchAt(u"W?", u"W1A"));  // the candidate runs past the pattern
    EXPECT_TRUE(IsWildcardMatchInside(u"XW?AB", u"W1AB"));
    EXPECT_TRUE(IsWildcardMatchInside(u"W?AB", u"1AB"));
    EXPECT_FALSE(IsWildcardMatchInside(u"W?AB", u"W1ABC"));
    EXPECT_FALSE(IsWildcardMatchInside(u"W?AB", u"AW"));
}

}  // namespace
