/*
 * Checks the tests that decide whether typed text can be a call sign, from single characters up to
 * IsValidCall. IsValidCall turns down numbers, wrong lengths and locators itself, then lets an
 * open master database accept the call, and last asks a pattern checker. The database, the checker
 * and the current band and mode are functions in the shared CallChecks() object, which the
 * ValidCall fixture fills with scripted ones and empties again after each test.
 */
#include <gtest/gtest.h>

#include <QStringList>

#include "core/call_checks.h"
#include "qstring_print.h"

using namespace TovoLoggerCommon;

namespace {

TEST(CallChecks, IsCallCharacters) {
    // This looks at characters and is no test for a call: an empty text and plain digits pass,
    // while lower case fails.
    for (const char* yes : {"QA1BC", "QA1BC/P", "A1B", "12", "", "1/2", "1234"})
        EXPECT_TRUE(IsCallCharacters(yes)) << yes;
    for (const char* no : {"qa1bc", "QA1-BC", "1A2", "A12", "QA 1", "QA1BC?"})
        EXPECT_FALSE(IsCallCharacters(no)) << no;
}

TEST(CallChecks, IsCallFormat) {
    // The length runs from 3 to 10 characters: QA1 and ABCDE1ABCD pass, QA and the 11 characters
    // of QA1BCDEFGHI do not.
    for (const char* yes : {"QA1", "QA1BC/QRP", "ABCDE1ABCD"}) EXPECT_TRUE(IsCallFormat(yes)) << yes;
    for (const char* no : {"QA", "QA1BCDEFGHI", "ABCDEF1", "qa1bc", "1A2"})
        EXPECT_FALSE(IsCallFormat(no)) << no;
}

// Records what the pattern checker was asked and answers as scripted.
class ValidCall : public ::testing::Test {
protected:
    void SetUp() override {
        CallChecks().checkcallsign = [this](const QString& call, const QString& band, const QString& mode) {
            asked << call + "|" + band + "|" + mode;
            return answer;
        };
        CallChecks().activeContactBand = [] { return 3.5; };
        CallChecks().focusContactMode = [] { return QStringLiteral("CW"); };
    }
    // The scripted checker captures this fixture, so it must be gone from the shared object before
    // the fixture is destroyed.
    void TearDown() override { CallChecks() = CallCheckServices{}; }

    // IsValidCall takes its text by reference and may change it, so the tests hand it a copy here.
    bool Valid(const QString& text) {
        QString t = text;
        return IsValidCall(t);
    }

    QString answer = QStringLiteral("OK");
    QStringList asked;
};

TEST_F(ValidCall, RefusesNumbersLengthsAndLocatorsBeforeAskingTheChecker) {
    // 12E34 reads as a number in exponent form. The empty list of questions afterwards shows that
    // these were all refused before the checker's turn.
    for (const char* no : {"59", "599", "12E34", "QA", "QA1BCDEFGHI", "FN42", "fn42", "JO62QA", "QABC", "QA1-BC"})
        EXPECT_FALSE(Valid(no)) << no;
    EXPECT_TRUE(asked.isEmpty()) << asked.join(',').toStdString();
}

TEST_F(ValidCall, LocatorTestUpperCasesTheCallersText) {
    QString grid = "fn42";
    EXPECT_FALSE(IsValidCall(grid));
    EXPECT_EQ(grid, "FN42");
    QString call = "qa1bc";
    EXPECT_TRUE(IsValidCall(call));  // lower case passes on its upper-case form
    EXPECT_EQ(call, "qa1bc");
}

TEST_F(ValidCall, AsksTheCheckerWithTheLongerPartBandAndMode) {
    // A call with a slash is cut to its longer part, so the first three ask about the same QA1BC.
    EXPECT_TRUE(Valid("QA1BC"));
    EXPECT_TRUE(Valid("DL/QA1BC"));
    EXPECT_TRUE(Valid("QA1BC/P"));
    EXPECT_TRUE(Valid("AB1/CD2"));  // equal parts: the second
    EXPECT_EQ(asked, QStringList({"QA1BC|3.5|CW", "QA1BC|3.5|CW", "QA1BC|3.5|CW", "CD2|3.5|CW"}));
}

TEST_F(ValidCall, RejectsExactlyTheNineComplaints) {
    const char* rejecting[] = {
        "Error - Call too short!",
        "Warning - Call too short?",
        "Warning - Call too long?",
        "Error - Starts with 3 characters!",
        "Error - Starts with 2 numbers!",
        "Error - Starts with number then 3 characters!",
        "Error - Ends in a number!",
        "Warning - More than 3 characters in suffix?",
        "Error - Maybe missing portable, or parts of 2 calls?",
    };
    for (const char* r : rejecting) {
        answer = r;
        EXPECT_FALSE(Valid("QA1BC")) << r;
    }
    // The complaints are matched as exact text, including case. An unknown or empty answer lets
    // the call pass.
    for (const char* other : {"OK", "", "Warning - Unusual prefix?", "error - call too short!"}) {
        answer = other;
        EXPECT_TRUE(Valid("QA1BC")) << other;
    }
}

TEST_F(ValidCall, MasterDatabaseAcceptsBeforeThePatternChecker) {
    answer = "Error - Ends in a number!";
    bool open = false;
    // The flag is captured by reference, so changing it below opens the database without setting
    // the service again.
    CallChecks().isMasterCallDatabaseOpen = [&open] { return open; };
    CallChecks().checkCall = [](const QString& call) { return call == "QA1BC1"; };
    EXPECT_FALSE(Valid("QA1BC1"));  // database closed: the checker decides
    open = true;
    asked.clear();
    EXPECT_TRUE(Valid("QA1BC1"));
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_FALSE(Valid("QA1BC2"));  // not in the database: the checker decides
}

TEST_F(ValidCall, WithoutACheckerEveryWellFormedCallPasses) {
    // With no checker set there is nobody to object, but the format test still applies: QABCD has
    // no digit.
    CallChecks() = CallCheckServices{};
    EXPECT_TRUE(Valid("QA1BC"));
    EXPECT_FALSE(Valid("QABCD"));
}

TEST(CallChecks, Punctuation) {
    for (const char* yes : {"!", "@", "#", "(", "-", "+", "=", "\"", "'", ",", ".", "<", ">", ";", ":", "`", "~", ""})
        EXPECT_TRUE(IsPunctuation(yes)) << yes;
    for (const char* no : {"*", "/", "?", "\\", "|", "A", "1", " "}) EXPECT_FALSE(IsPunctuation(no)) << no;
    EXPECT_FALSE(IsPunctuationNotSign("+"));
    EXPECT_FALSE(IsPunctuationNotSign("-"));
    EXPECT_TRUE(IsPunctuationNotSign("#"));
    EXPECT_FALSE(IsPunctuationNotSign("/"));
}

TEST(CallChecks, Letters) {
    EXPECT_TRUE(IsLetter("A"));
    EXPECT_TRUE(IsLetter("Z"));
    // AB sorts between A and Z and passes, while ZA sorts after Z and fails, so a single character
    // has to be passed for a true letter test.
    EXPECT_TRUE(IsLetter("AB"));  // whole-text comparison
    EXPECT_FALSE(IsLetter("a"));
    EXPECT_FALSE(IsLetter("ZA"));
    EXPECT_FALSE(IsLetter("5"));
    EXPECT_EQ(FirstLetter("59a"), "a");
    EXPECT_EQ(FirstLetter("5N9"), "N");
    EXPECT_EQ(FirstLetter("599"), "");
    EXPECT_TRUE(IsAllLetters("abcXYZ"));
    EXPECT_TRUE(IsAllLetters(""));
    EXPECT_FALSE(IsAllLetters("AB1"));
}

}  // namespace
