// The small text helpers of the macro language: stripping, the hex form, trimming and the
// baud value.

#include <gtest/gtest.h>

#include "messages/macro_expander.h"

namespace {

TEST(MacroTextHelpersTest, StrippingAndTheHexForm) {
    using TovoLoggerCommon::RemoveAllMacros;
    EXPECT_EQ(RemoveAllMacros(""), "");
    EXPECT_EQ(RemoveAllMacros("TU {CALL} {call} {EXCH}"), "TU   ");
    // A group runs from the first "{" to the first "}" after it; a "{" with no "}" after it
    // ends the stripping.
    EXPECT_EQ(RemoveAllMacros("A { B {CALL} C"), "A  C");
    EXPECT_EQ(RemoveAllMacros("{CALL} A { {EXCH"), " A { {EXCH");
    // A "{" beyond the first 1023 characters ends the stripping.
    const QString late = QString(1023, QLatin1Char('x')) + "{CALL}";
    EXPECT_EQ(RemoveAllMacros(late), late);

    using TovoLoggerCommon::HexCharsMacro;
    EXPECT_EQ(HexCharsMacro("A{H0D0A}B{H0D0A}"), "A\r\nB\r\n");
    EXPECT_EQ(HexCharsMacro("{H414G}{H4142}"), "{H414G}{H4142}");  // the first form decides the pass
    EXPECT_EQ(HexCharsMacro("{H41"), "{H41");
}

TEST(MacroTextHelpersTest, TrimmingTheBaudValueAndDecimalPoints) {
    struct Row {
        const char* in;
        const char* out;
    };
    for (const Row& row : {Row{"CQ TEST,\r\n", "CQ TEST, "}, Row{"TU  \t \r\n  ", "TU"}, Row{"5NN", "5NN"},
                           Row{"", ""}, Row{"A,  ", "A, "}})
        EXPECT_EQ(TovoLoggerCommon::TrimMessageEnd(row.in), row.out) << row.in;
    EXPECT_EQ(TovoLoggerCommon::BaudMacroValue("RYRY {baud:75} CQ"), "75");
    EXPECT_EQ(TovoLoggerCommon::BaudMacroValue("CQ"), "");
    EXPECT_EQ(TovoLoggerCommon::TextBetween("a[b]c", "[", "]"), "b");
    EXPECT_EQ(TovoLoggerCommon::TextBetween("a[bc", "[", "]"), "bc");
    EXPECT_EQ(TovoLoggerCommon::DecimalPointToR("3.5"), "3R5");
    EXPECT_EQ(TovoLoggerCommon::DecimalPointToR("14025,5"), "14025R5");
}

}  // namespace
