// The macro language read as pieces, and the problems the message editor shows.

#include <gtest/gtest.h>

#include "messages/macro_parser.h"

namespace {

using Macros::MacroProblem;
using Macros::MacroToken;

// Checks Macros::Tokenize and Macros::CheckMacros against tables of messages. Tokenize cuts a
// message into plain text, single marks and brace groups, and its pieces are compared field by
// field. CheckMacros takes a whole message and must return either one problem at the expected
// place or none. Positions count characters from 0 at the start of the message. The last test also
// passes a MacroSet, because a macro known in one set can be unknown in another.
TEST(MacroParserTest, PiecesCarryKindNameArgumentAndPlace) {
    const QString message = QStringLiteral("CQ * {cat1asc FA;/MD3;} #{H0D0A}{xyz}!{VARYMSG1&A {MYCALL}&B&2&}");
    const QList<MacroToken> tokens = Macros::Tokenize(message);
    QString joined;
    for (const MacroToken& t : tokens) joined += t.text;
    EXPECT_EQ(joined, message);

    struct Row {
        MacroToken::Kind kind;
        const char* text;
        const char* name;
        const char* argument;
        qsizetype position;
        bool known;
    };
    // A macro's name comes back in upper case, while its argument keeps its case and the separator
    // before it. "{cat1asc FA;/MD3;}" starts at 5 and is 18 characters long, so the next piece
    // starts at 23. Braces inside a macro do not end it: the last row stays one piece around
    // {MYCALL}.
    const Row rows[] = {
        {MacroToken::Text, "CQ ", "", "", 0, true},
        {MacroToken::Mark, "*", "", "", 3, true},
        {MacroToken::Text, " ", "", "", 4, true},
        {MacroToken::Macro, "{cat1asc FA;/MD3;}", "CAT1ASC", " FA;/MD3;", 5, true},
        {MacroToken::Text, " ", "", "", 23, true},
        {MacroToken::Mark, "#", "", "", 24, true},
        {MacroToken::Macro, "{H0D0A}", "H", "0D0A", 25, true},
        {MacroToken::Macro, "{xyz}", "XYZ", "", 32, false},
        {MacroToken::Mark, "!", "", "", 37, true},
        {MacroToken::Macro, "{VARYMSG1&A {MYCALL}&B&2&}", "VARYMSG1", "&A {MYCALL}&B&2&", 38, true},
    };
    // A wrong count has to end the test here, because the loop below indexes tokens by row number.
    ASSERT_EQ(tokens.size(), qsizetype(std::size(rows)));
    for (size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(rows[i].text);
        const MacroToken& t = tokens[qsizetype(i)];
        EXPECT_EQ(t.kind, rows[i].kind);
        EXPECT_EQ(t.text, QString::fromUtf8(rows[i].text));
        EXPECT_EQ(t.name, QString::fromUtf8(rows[i].name));
        EXPECT_EQ(t.argument, QString::fromUtf8(rows[i].argument));
        EXPECT_EQ(t.position, rows[i].position);
        EXPECT_EQ(t.known, rows[i].known);
    }
    // "{h0d0a}" (lower case h) is no hex form.
    EXPECT_FALSE(Macros::Tokenize(QStringLiteral("{h0d0a}")).first().known);
}

TEST(MacroParserTest, ProblemsComeWithTheirPlaceAndASentence) {
    struct Row {
        const char* message;
        qsizetype position;
        const char* says;  // a part of the sentence
    };
    // The position is that of the macro's opening brace, not of the wrong character: the "G" row
    // reports 2. Cut at "&", "VARYMSG1&A&B&" gives four fields, the empty last one included;
    // "VARYMSG2&A&B&7&" gives the needed five and so fails on its 7 instead.
    const Row rows[] = {
        {"CQ {CAT1ASC FA;", 3, "has no \"}\""},
        {"TU {NAMEX} 5NN", 3, "\"{NAMEX}\" is not a macro"},
        {"{CAT1HEX FEF}", 0, "even number of hexadecimal digits"},
        {"AB{CAT2HEX FE FG}", 2, "\"G\", which is not a hexadecimal digit"},
        {"{CATDELAY x}", 0, "number of 50 ms steps"},
        {"x{PGDELAY }", 1, "number of 50 ms steps"},
        {"{CTRLF}", 0, "one or two digits"},
        {"{CTRLF123}", 0, "one or two digits"},
        {"{VARYMSG1&A&B&}", 0, "five fields"},
        {"{VARYMSG2&A&B&7&}", 0, "from 0 to 5"},
        {"{VARYMSG1&A&B&x&}", 0, "from 0 to 5"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.message);
        const QList<MacroProblem> problems = Macros::CheckMacros(QString::fromUtf8(row.message));
        ASSERT_EQ(problems.size(), 1);
        EXPECT_EQ(problems.first().position, row.position);
        EXPECT_TRUE(problems.first().message.contains(QString::fromUtf8(row.says))) << problems.first().message.toStdString();
    }
    // Spaces between hex pairs do not count as digits, and a macro may stand inside a VARYMSG1
    // field.
    for (const char* good : {"CQ {MYCALL} {mycall} TEST", "{CAT1HEX FE FE 5E E0 03 FD}", "{CATDELAY 10}{CTRLF3}{CTRLF11}",
                             "{VARYMSG1&CQ {MYCALL}&TEST&2&}", "{PASS 2}{PASSMSG 14000}{BACKUP 5000}{Baud:75}{F12}{DI24}",
                             "{CTRL-A}{ENTERLF}{ANTRX4TOGGLE}{S&P}"})
        EXPECT_TRUE(Macros::CheckMacros(QString::fromUtf8(good)).isEmpty()) << good;
}

// The macros the digital windows act on are macros in a digital message, and only there; the
// grab-list deletions and the file macro count only as the windows read them.
TEST(MacroParserTest, DigitalWindowMacrosAreKnownInDigitalMessagesOnly) {
    using Macros::MacroSet;
    // Both ends of the PROFILE range, 0 and 8, are accepted, and {rx} and {Profile3} show that
    // case is free for these two.
    for (const char* good : {"{TX}{ENTERLF}! 599 {EXCH} {RX}", "{PROFILE0}{PROFILE8}{DELALL}{DELTOP}{DELSEL}",
                             "{FILE:exch.txt}{file:cq.txt}", "{rx}{Profile3}{QTC}"})
        EXPECT_TRUE(Macros::CheckMacros(QString::fromUtf8(good), MacroSet::DigitalWindow).isEmpty()) << good;
    // Case matters for the other forms: {DELTOP} is known but {deltop} is not, and FILE may be all
    // upper or all lower case but not "File". An empty file name and PROFILE9, one past the range,
    // are unknown too.
    const struct {
        const char* message;
        MacroSet set;
        qsizetype position;
    } rows[] = {
        {"TU {RX}", MacroSet::Language, 3},        {"{deltop} TU", MacroSet::DigitalWindow, 0},
        {"CQ {File:cq.txt}", MacroSet::DigitalWindow, 3}, {"{FILE:}", MacroSet::DigitalWindow, 0},
        {"{PROFILE9}", MacroSet::DigitalWindow, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.message);
        const QList<Macros::MacroProblem> problems = Macros::CheckMacros(QString::fromUtf8(row.message), row.set);
        ASSERT_EQ(problems.size(), 1);
        EXPECT_EQ(problems.first().position, row.position);
        EXPECT_TRUE(problems.first().message.contains("is not a macro")) << problems.first().message.toStdString();
    }
}

}  // namespace
