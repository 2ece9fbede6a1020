#include <gtest/gtest.h>

#include <QFile>

#include "core/cty_lines.h"
#include "core/errors.h"
#include "tests/support/program_state_fixture.h"

namespace {

using namespace TovoLoggerCommon;

QString ErrorLogText() {
    QFile f(QStringLiteral("ErrorLog.txt"));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

class CountryLines : public TestSupport::ProgramStateTest {};

TEST_F(CountryLines, HeaderLineGivesOneCountryRowAndReturnsThePrefixAsRead) {
    struct Case {
        const char* line;
        const char* returned;
        CountryRecord row;
    };
    const Case cases[] = {
        {"Sicily:                   15:  28:  EU:   37.50:   -14.00:    -1.0:  *IT9:", "*IT9",
         {"IT9", "Sicily", 15, 28, "EU", 37.5, -14.0, -1.0, 1}},
        {"India: 22: 41: AS: 22.50: -77.58: -5.5: VU:", "VU", {"VU", "India", 22, 41, "AS", 22.5, -77.58, -5.5, 0}},
        // Fields that do not begin with a number read as 0; the last ":" may be missing.
        {"Nowhere: x: 7b: OC: : 12abc: +2: ZZ", "ZZ", {"ZZ", "Nowhere", 0, 7, "OC", 0, 12, 2, 0}},
    };
    for (const Case& c : cases) {
        CtyRowList rows;
        EXPECT_EQ(AddCtyCountry(QString::fromUtf8(c.line), rows), QString::fromUtf8(c.returned)) << c.line;
        ASSERT_EQ(rows.countries.size(), 1u) << c.line;
        const CountryRecord& r = rows.countries[0];
        EXPECT_EQ(r.masterPrefix, c.row.masterPrefix);
        EXPECT_EQ(r.name, c.row.name);
        EXPECT_EQ(r.cqZone, c.row.cqZone);
        EXPECT_EQ(r.iaruZone, c.row.iaruZone);
        EXPECT_EQ(r.continent, c.row.continent);
        EXPECT_DOUBLE_EQ(r.latitude, c.row.latitude);
        EXPECT_DOUBLE_EQ(r.longitude, c.row.longitude);
        EXPECT_DOUBLE_EQ(r.gmtCorrection, c.row.gmtCorrection);
        EXPECT_EQ(r.isStarred, c.row.isStarred);
    }
    EXPECT_TRUE(ErrorLogText().isEmpty());
}

TEST_F(CountryLines, CountryThatCannotBeStoredIsReportedAndSkipped) {
    CtyRowList rows;
    AddCtyCountry(QStringLiteral("United States: 05: 08: NA: 37.53: 91.67: 5.0: K:"), rows);
    // The same master prefix again: reported, not stored, but the following prefix lines
    // still belong to it.
    EXPECT_EQ(AddCtyCountry(QStringLiteral("Other States: 04: 07: NA: 0: 0: 5.0: k:"), rows), QStringLiteral("k"));
    // Too few fields: nothing could be read, so no master prefix either.
    EXPECT_EQ(AddCtyCountry(QStringLiteral("Broken: 05:"), rows), QString());
    EXPECT_EQ(rows.countries.size(), 1u);
    const QString log = ErrorLogText();
    EXPECT_TRUE(log.contains(QStringLiteral(" - Err loading country: k - skipping.\r\n"))) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral(" - Err loading country:  - skipping.\r\n"))) << log.toStdString();
}

TEST_F(CountryLines, PrefixEntriesWithCallsAndZones) {
    struct Case {
        const char* entry;
        const char* prefix;
        bool isCall;
        std::optional<int> cq;
        std::optional<int> iaru;
    };
    const Case cases[] = {
        {"VE", "VE", false, {}, {}},
        {" 3H0(23)[42] ", "3H0", false, 23, 42},
        {"=K1ABC(5)[8]", "K1ABC", true, 5, 8},
        // The square bracket is read first: a CQ zone written after it is lost.
        {"=K1ABC[8](5)", "K1ABC", true, {}, 8},
        {"=KL7AA(1)", "KL7AA", true, 1, {}},
        // Whole calls are stored normalised, as a look-up normalises a logged call.
        {"=W1AW/P", "W1AW", true, {}, {}},
        {"=LA6VM/9M6", "9M6/LA6VM", true, {}, {}},
        // Short entries are kept as written.
        {"3A/4", "3A/4", false, {}, {}},
    };
    for (const Case& c : cases) {
        const CtyPrefixEntry e = ParseCtyPrefixEntry(QString::fromUtf8(c.entry));
        EXPECT_EQ(e.prefix, QString::fromUtf8(c.prefix)) << c.entry;
        EXPECT_EQ(e.isCall, c.isCall) << c.entry;
        EXPECT_EQ(e.cqZone, c.cq) << c.entry;
        EXPECT_EQ(e.iaruZone, c.iaru) << c.entry;
    }
    for (const char* bad : {"=K1ABC(5", "K1[8", "=K1ABC(5)[8"})
        EXPECT_THROW(ParseCtyPrefixEntry(QString::fromUtf8(bad)), InvalidCallError) << bad;
}

TEST_F(CountryLines, PrefixLineRowsCarryTheCountryAndDropRepeatedPrefixes) {
    CtyRowList rows;
    AddCtyPrefixes(QStringLiteral("IT9,=IT9ABC(15)[28],"), QStringLiteral("*IT9"), rows);
    AddCtyPrefixes(QStringLiteral("I,IT9,it9abc;"), QStringLiteral("I"), rows);  // both already stored
    AddCtyPrefixes(QStringLiteral("4U1V"), QStringLiteral("*4U1V"), rows);       // one entry, no separator
    ASSERT_EQ(rows.prefixes.size(), 4u);
    const PrefixRecord& first = rows.prefixes[0];
    EXPECT_EQ(first.prefix, QStringLiteral("IT9"));
    EXPECT_EQ(first.masterPrefix, QStringLiteral("IT9"));
    EXPECT_EQ(first.isStarred, 1);
    EXPECT_FALSE(first.isCall);
    EXPECT_EQ(first.cqZone, std::nullopt);
    EXPECT_EQ(rows.prefixes[1].prefix, QStringLiteral("IT9ABC"));
    EXPECT_TRUE(rows.prefixes[1].isCall);
    EXPECT_EQ(rows.prefixes[1].cqZone, 15);
    EXPECT_EQ(rows.prefixes[2].prefix, QStringLiteral("I"));
    EXPECT_EQ(rows.prefixes[2].isStarred, 0);
    EXPECT_EQ(rows.prefixes[3].prefix, QStringLiteral("4U1V"));
    EXPECT_EQ(rows.prefixes[3].isStarred, 1);
    EXPECT_TRUE(ErrorLogText().isEmpty()) << "repeated prefixes are dropped without a word";

    // An empty entry would match every call: it is reported and bypassed.
    AddCtyPrefixes(QStringLiteral("VK,,VH;"), QStringLiteral("VK"), rows);
    EXPECT_EQ(rows.prefixes.size(), 6u);
    EXPECT_TRUE(ErrorLogText().contains(QStringLiteral(" - Error loading prefix:  - bypassed.")));

    // A bracket error ends the import.
    EXPECT_THROW(AddCtyPrefixes(QStringLiteral("ZS,=ZS1X(38;"), QStringLiteral("ZS"), rows), InvalidCallError);
}

}  // namespace
