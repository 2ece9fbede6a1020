/*
 * Checks the call-sign string helpers against tables of input and expected output. ExpectAll runs
 * a helper that maps one call to one string over its rows; checks that need several arguments,
 * several results or a bool have their own loops or single expectations. Most helpers are called
 * with nothing but the text, so their rows can stand in any order. The last two tests also depend
 * on gOperator, gStation and gSendPartialCalls, which their fixture puts back after each test.
 */
#include <gtest/gtest.h>

#include "core/call_sign.h"
#include "core/globals.h"
#include "station/station.h"
#include "qstring_print.h"
#include "tests/support/program_state_fixture.h"

using namespace TovoLoggerCommon;

namespace {

struct Case {
    const char* in;
    const char* out;
};

// Uses EXPECT so that a wrong row does not hide the rows after it, and prints the input because
// all rows fail at this same source line. The helper is given a temporary, so it must accept its
// call by value or const reference.
template <typename F>
void ExpectAll(F f, std::initializer_list<Case> cases) {
    for (const Case& c : cases) EXPECT_EQ(f(QString::fromLatin1(c.in)), QString::fromLatin1(c.out)) << "input " << c.in;
}

// Each kind of ending is taken once, operating ending first. QA1BC/3/P loses /P, then /3.
// QA1BC/P/3 does not end in an operating ending, so only /3 goes and /P stays. Endings match in
// upper case only, and a leading slash goes only when no ending was taken.
TEST(CallSign, StripCallSuffixesTakesOneOperatingEndingThenAnAreaEnding) {
    ExpectAll(StripCallSuffixes, {
        {"QA1BC/QRP", "QA1BC"}, {"QA1BC/7", "QA1BC"},   {"/QA1BC", "QA1BC"},
        {"/QA1BC/P", "/QA1BC"}, {"QA1BC/P/3", "QA1BC/P"}, {"QA1BC/3/P", "QA1BC"},
        {"QA1BC/p", "QA1BC/p"}, {"QA1BC/", "QA1BC"},    {"QA1BC/MM", "QA1BC"},
        {"QA1BC/AM", "QA1BC"},  {"QA1BC/BCN", "QA1BC"}, {"QA1BC/M", "QA1BC"},
        {"", ""},
        // one letter that no country has as its prefix is a designator; F, G, I, K, R, U, W are prefixes
        {"QA1BC/C", "QA1BC"},   {"QA1BC/Z", "QA1BC"},   {"QA1BC/F", "QA1BC/F"}, {"QA1BC/W", "QA1BC/W"},
        {"QA1BC/C/3", "QA1BC/C"},
    });
    // An area ending is a slash with exactly one digit: /77 stays, a bare 7 has no slash, and /7
    // alone leaves an empty string.
    ExpectAll(StripAreaSuffix, {{"QA1BC/7", "QA1BC"}, {"QA1BC/77", "QA1BC/77"}, {"/7", ""}, {"7", "7"}});
}

TEST(CallSign, SwapAndOrderCallParts) {
    // The cut is at the first slash, so AB/CD/EF gives AB and CD/EF, not three parts turned round.
    ExpectAll(SwapCallParts, {{"AB/CD/EF", "CD/EF/AB"}, {"QA1BC", "QA1BC"}, {"/X", "X/"}});
    ExpectAll(OrderCallParts, {
        {"QA1BC/VE3", "VE3/QA1BC"}, {"QA1BC/DL", "DL/QA1BC"},  // short part moves in front
        {"QA1BC/ABC", "QA1BC/ABC"},                            // 3 letters, no digit
        {"VE3/QA1BC", "VE3/QA1BC"}, {"QA1BC/", "QA1BC/"},      {"QA1BC", "QA1BC"},
    });
}

// The same station written with its country prefix on the other side; an operating ending
// ("/MM" at sea, "MM/" Scotland) or an area digit has no other order.
TEST(CallSign, OtherWrittenOrderSwapsOnlyACountryPrefix) {
    // An empty result means that there is no second way to write the call, so callers must not
    // take it as a call. Swapping works in both directions: each form of DU/JA1ZZZ yields the
    // other. A second slash, or a slash at either end, also gives an empty result.
    ExpectAll(OtherWrittenOrder, {
        {"DU/JA1ZZZ", "JA1ZZZ/DU"}, {"JA1ZZZ/DU", "DU/JA1ZZZ"}, {"KH6/K1ABC", "K1ABC/KH6"},
        {"DL1ABC/F", "F/DL1ABC"},   {"JA1ZZZ", ""},             {"DL1ABC/MM", ""},
        {"MM/DL1ABC", ""},          {"DL1ABC/P", ""},           {"JA1ZZZ/1", ""},
        {"DL1ABC/QRP", ""},         {"DU/JA1ZZZ/P", ""},        {"/JA1ZZZ", ""},
        {"JA1ZZZ/", ""},            {"DL1ABC/ABC", ""},
    });
}

TEST(CallSign, NormalizedCallGivesTheLookUpForm) {
    // Both written orders of a call must meet in one form, or a look-up would miss half of them:
    // QB2CDE/QA1BC and QA1BC/QB2CDE both give the latter, shorter part first. Position matters for
    // MM: behind the call it is dropped, in front it is kept. QA1BC/P/3 loses only /3, and the P
    // that is left then moves to the front.
    ExpectAll(NormalizedCall, {
        {"QA/P", "QA/P"},           {"A/B/", "A/B/"},            // 4 characters or fewer
        {"QA1BC", "QA1BC"},
        {"VE3/QA1BC", "VE3/QA1BC"}, {"QA1BC/VE3", "VE3/QA1BC"},  // both written orders
        {"QA1BC/DL", "DL/QA1BC"},   {"DL/QA1BC", "DL/QA1BC"},
        {"P/QA1BC", "QA1BC"},       {"QA1BC/MM", "QA1BC"},       {"MM/QA1BC", "MM/QA1BC"},
        {"M/QA1BC", "M/QA1BC"},     {"QA1BC/QB2CDE", "QA1BC/QB2CDE"},
        {"QB2CDE/QA1BC", "QA1BC/QB2CDE"},
        {"QA1BC/P/3", "P/QA1BC"},   {"DL/QA1BC/P", "DL/QA1BC"},  {"QA1BC/DL/P", "DL/QA1BC"},
        {"QA1BC/C", "QA1BC"},       {"C/QA1BC", "QA1BC"},        {"QA1BC/F", "F/QA1BC"},
        {"F/QA1BC", "F/QA1BC"},
    });
}

TEST(CallSign, PortablePartAndBaseCall) {
    // The shorter part counts as the portable one, and at equal length the second does, as in
    // AB1/CD2. An empty part beside a slash gives an empty answer.
    ExpectAll(PortablePart, {
        {"QA1BC/P", "P"}, {"P/QA1BC", "P"}, {"AB1/CD2", "CD2"}, {"/QA1BC", ""},
        {"QA1BC/", ""},   {"QA1BC", ""},    {"DL/QA1BC/P", "DL"}, {"", ""},
    });
    // The counterpart of PortablePart: for DL/QA1BC/P that one gives DL and this one everything
    // behind the first slash, QA1BC/P, with the operating ending still on it.
    ExpectAll(BaseCall, {
        {"VE3/QA1BC", "QA1BC"}, {"QA1BC/P", "QA1BC"}, {"QA1BC/", "QA1BC"}, {"/QA1BC", "QA1BC"},
        {"QA1BC", "QA1BC"},     {"DL/QA1BC/P", "QA1BC/P"}, {"", ""},
    });
}

TEST(CallSign, PrefixSuffixAndAreaDigit) {
    struct Row {
        const char* call;
        const char* prefix;
        const char* suffix;
        const char* area;
    };
    // The split comes after the last digit of the base call, so 3D2AB gives 3D2 and AB. Without a
    // digit the whole call is prefix and the area falls back to 1, even for an empty call. A digit
    // that only leads, as in 1QA, gives an area but no prefix.
    const Row rows[] = {
        {"QA1BC", "QA1", "BC", "1"},   {"1QA", "", "QA", "1"},     {"QAB", "QAB", "", "1"},
        {"QA12", "QA12", "", "2"},     {"QA1BC/P", "QA1", "BC", "1"}, {"VE3/QA7BC", "QA7", "BC", "7"},
        {"3D2AB", "3D2", "AB", "2"},   {"", "", "", "1"},
    };
    for (const Row& r : rows) {
        const QString call = QString::fromLatin1(r.call);
        EXPECT_EQ(CallPrefix(call), QString::fromLatin1(r.prefix)) << r.call;
        EXPECT_EQ(CallSuffix(call), QString::fromLatin1(r.suffix)) << r.call;
        EXPECT_EQ(CallAreaDigit(call), QString::fromLatin1(r.area)) << r.call;
    }
}

TEST(CallSign, WPXPrefix) {
    // A prefix without a digit gets a 0 after at most two letters: QAB gives QA0 and F gives F0. A
    // single letter as the whole call gives nothing. A two-digit ending such as /12 is ignored,
    // not read as an area.
    ExpectAll(WPXPrefix, {
        {"QA1BC", "QA1"},     {"QA12BC", "QA12"},    {"QAB", "QA0"},        {"QA", "QA0"},
        {"QA1BC/VE3", "VE3"}, {"VE3/QA1BC", "VE3"},  {"QA1BC/3", "QA3"},    {"Q", ""},
        {"", ""},             {"qa1bc", "QA1"},      {"QA1BC/P", "QA1"},    {"3D2AB", "3D2"},
        {"QAB/P", "QA0"},     {"QA1BC/12", "QA1"},   {"K1AB", "K1"},        {"/Q", ""},
        {"QA1BC/C", "QA1"},   {"QA1BC/F", "F0"},     {"F/QA1BC", "F0"},     {"C/QA1BC", "QA1"},
    });
}

// A one-digit portable designator is the area the station signs from: it takes the place of
// the prefix's own area digit, wherever that digit stands; a two-part call keeps its prefix part.
TEST(CallSign, WPXPrefixTakesTheAreaOfAOneDigitDesignator) {
    // Only the last digit of the prefix is replaced, so S51 with /3 becomes S53 and 9A1 with /2
    // keeps its leading 9. In DL/QA1BC/8 the part in front decides, and the 8 has no effect.
    ExpectAll(WPXPrefix, {
        {"K1ABC/8", "K8"},     {"LA1AB/9", "LA9"},    {"KH6AB/7", "KH7"},    {"QAB/3", "QA3"},
        {"S51AB/3", "S53"},    {"9A1AB/2", "9A2"},    {"QA1BC/8/P", "QA8"},
        {"DL/QA1BC/8", "DL0"}, {"k1abc/8", "K8"},
    });
}

TEST(CallSign, WPXCallAreaAndCanadianPrefix) {
    // The digit comes from the second argument and the letters from the first; with no second
    // argument the first comes back unchanged.
    EXPECT_EQ(WPXCallArea("VE", "VA3"), "VE3");
    EXPECT_EQ(WPXCallArea("K", ""), "K");
    // The letters are mapped and the digits carried over whole, so VB12 becomes VE12. Anything
    // that is not in the mapping gives an empty string.
    ExpectAll(CanadianPrefix, {
        {"VA3", "VE3"}, {"XK1", "VY1"}, {"CY9", "VO9"}, {"VB12", "VE12"}, {"K1", ""}, {"V", ""}, {"", ""},
    });
}

// The sixth character still counts and the seventh no longer does.
TEST(CallSign, HasDigitInFirstSix) {
    EXPECT_TRUE(HasDigitInFirstSix("QA1"));
    EXPECT_TRUE(HasDigitInFirstSix("ABCDE6"));
    EXPECT_FALSE(HasDigitInFirstSix("ABCDEF7"));
    EXPECT_FALSE(HasDigitInFirstSix(""));
}

// The own call is read through the installed station view, as in the program.
class OperatorAndCorrection : public TestSupport::ProgramStateTest {
protected:
    // The globals outlive the test. gStation points at a Station local to the test body, which is
    // already destroyed here, so the pointer must be cleared before anything else can follow it.
    void TearDown() override {
        gOperator.clear();
        gSendPartialCalls = true;
        gStation = nullptr;
        ProgramStateTest::TearDown();
    }
};

TEST_F(OperatorAndCorrection, OperatorCallPrefersTheOperatorThenTheLongerPartOfTheOwnCall) {
    EXPECT_EQ(OperatorCall(), "");  // no station yet
    Station station;
    gStation = &station;
    // With two parts the longer one wins. Equal parts, or more than two, are joined without their
    // slashes: A/QA1BC/P gives AQA1BCP.
    const Case rows[] = {
        {"DL/QA1BC", "QA1BC"}, {"QA1BC/P", "QA1BC"}, {"QA1/QB2", "QA1QB2"},
        {"A/QA1BC/P", "AQA1BCP"}, {"QA1BC", "QA1BC"}, {"", ""},
    };
    for (const Case& r : rows) {
        station.SetMyCall(r.in);
        EXPECT_EQ(OperatorCall(), QString::fromLatin1(r.out)) << r.in;
    }
    // The last row left the own call empty, so this answer can come only from gOperator.
    gOperator = "QB9XYZ";
    EXPECT_EQ(OperatorCall(), "QB9XYZ");
}

TEST_F(OperatorAndCorrection, CorrectedCallPartSendsOnlyWhatChanged) {
    struct Row {
        const char* sent;
        const char* call;
        const char* again;
    };
    // A change in one part sends that part alone: QA1BC to QA2BC sends QA2. Changes in both parts,
    // or a question mark in what was sent, send the whole call. An added or changed portable part
    // goes out with its slash.
    const Row rows[] = {
        {"QA1BC", "QA1BC", ""},       {"QA1BC", "QA1BD", "BD"},         {"QA1BC", "QA2BC", "QA2"},
        {"QA1BC", "QA1BC/P", "/P"},   {"QA1BC", "P/QA1BC", "P/"},       {"QA1BC", "QB2BD", "QB2BD"},
        {"QA?BC", "QA1BC", "QA1BC"},  {"QA1BC/P", "QA1BC/M", "/M"},
    };
    for (const Row& r : rows)
        EXPECT_EQ(CorrectedCallPart(r.sent, r.call), QString::fromLatin1(r.again)) << r.sent << " -> " << r.call;

    // With partial sending off a changed call goes out whole, but an unchanged call still sends
    // nothing.
    gSendPartialCalls = false;
    EXPECT_EQ(CorrectedCallPart("QA1BC", "QA1BD"), "QA1BD");
    EXPECT_EQ(CorrectedCallPart("QA1BC", "QA1BC"), "");
}

}  // namespace
