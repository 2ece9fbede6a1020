#include <gtest/gtest.h>

#include "score-reporter/common.h"
#include "score-reporter/score_posting.h"
#include "tests/support/program_state_fixture.h"

using namespace ScorePosting;

namespace {

class SettingsPathTest : public TestSupport::ProgramStateTest {};

TEST_F(SettingsPathTest, CommandLineNamesTheSettingsFile) {
    struct Case { QString commandLine; QString expected; };
    const Case cases[] = {
        {"", DataFile("Tallyfeeder.ini")},
        {"settings.ini", DataFile("settings.ini")},
        {"/opt/logger data/Tallyfeed.ini", "/opt/logger data/Tallyfeed.ini"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Common::ResolveIniPath(c.commandLine), c.expected) << c.commandLine.toStdString();
        EXPECT_EQ(Common::gIniFilePath, c.expected);
    }
}

TEST(UrlEncode, KeepsOnlyAsciiLettersAndDigits) {
    struct Case { QString text; QString expected; };
    const Case cases[] = {
        {"a b&c", "a%20b%26c"},
        {QString::fromUtf8("é"), "%E9"},
        {"AZaz09", "AZaz09"},
        {"<x a=\"1\"/>\r\n\t", "%3Cx%20a%3D%221%22%2F%3E%0D%0A%09"},
        {"-_.~+%", "%2D%5F%2E%7E%2B%25"},
        {QString::fromUtf8("€"), "%E2%82%AC"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(UrlEncode(c.text), c.expected) << c.text.toStdString();
}

// The document as the logger builds it: declaration, document type, then the score.
const QString kLoggerDocument =
    "<?xml version=\"1.0\"?>\r\n"
    "<!DOCTYPE dynamicresults SYSTEM \"http://scores.tovologger.example/dynamicresults.dtd\">\r\n"
    "<dynamicresults>\r\n\t<contest>CQ-WW-CW</contest>\r\n\t<call>N0CALL</call>\r\n"
    "\t<class power=\"HIGH\" transmitter=\"ONE\" ops=\"SINGLE-OP\" bands=\"ALL\" mode=\"CW\" overlay=\"\"></class>\r\n"
    "\t<breakdown>\r\n\t\t<qso band=\"7\" mode=\"CW\">12</qso>\r\n\t</breakdown>\r\n"
    "\t<score>1234</score>\r\n</dynamicresults>\r\n";

TEST(ScoreDocument, AcceptsOnlyWellFormedDocumentsRootedAtDynamicresults) {
    struct Case { const char* what; QString text; bool expected; };
    const Case cases[] = {
        {"logger document", kLoggerDocument, true},
        {"bare root", "<dynamicresults><score>1</score></dynamicresults>", true},
        {"latin-1 text", QString::fromLatin1("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>"
                                             "<dynamicresults><ops>Jos\xe9</ops></dynamicresults>"), true},
        {"contact broadcast", "<contactinfo><call>N0CALL</call></contactinfo>", false},
        {"root of another kind", "<score><dynamicresults/></score>", false},
        {"cut short", "<dynamicresults><score>1</score>", false},
        {"unescaped ampersand", "<dynamicresults><club>A&B</club></dynamicresults>", false},
        {"text mentioning the name", "dynamicresults", false},
        {"trailing garbage", "<dynamicresults></dynamicresults><x/>", false},
    };
    for (const auto& c : cases) EXPECT_EQ(IsScoreDocument(c.text), c.expected) << c.what;
}

TEST(ScoreDocument, PostBodyStartsAtTheRootElement) {
    EXPECT_EQ(ScoreBody(kLoggerDocument), kLoggerDocument.mid(kLoggerDocument.indexOf("<dynamicresults>")));
    EXPECT_EQ(ScoreBody("<other/>"), "<other/>");
    EXPECT_EQ(PostBodyFor("<?xml?><dynamicresults>a b</dynamicresults>"),
              "xml=%3Cdynamicresults%3Ea%20b%3C%2Fdynamicresults%3E");
}

TEST(ScoreDocument, OnlyWebAddressesAreOpened) {
    struct Case { const char* url; bool expected; };
    const Case cases[] = {
        {"http://scores.tovologger.example/", true}, {"HTTPS://scores.tovologger.example/x?y=1", true},
        {"file:///etc/passwd", false}, {"/usr/bin/xterm", false}, {"javascript:alert(1)", false},
        {"http://", false}, {"", false}, {"ftp://example.org/", false},
    };
    for (const auto& c : cases) EXPECT_EQ(IsWebUrl(c.url), c.expected) << c.url;
}

}  // namespace
