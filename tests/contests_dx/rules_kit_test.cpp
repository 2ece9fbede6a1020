/*
 * Pins down the helper functions that contest rules are built from: prefix spelling, zones,
 * provinces, exchange parsing, box pre-fills, column lists and SQL conditions, then the factory
 * and the rows that registration writes. Most tests build a bare contact with Call, pass it to one
 * helper and compare the result with a table of cases. Where a helper needs Lookup rows or a
 * loaded contest, Run of the harness has to come first, because it fills the tables the helper
 * reads. The plain TEST cases do without the harness. Two tests change global settings, which
 * outlive a single test.
 */
#include <QFileInfo>
#include <QHash>
#include <QLineEdit>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <gtest/gtest.h>

#include "contest/contest.h"
#include "contests/contest_factory.h"
#include "contest/contest_plugin_api.h"
#include "contest/globals.h"
#include "contest/log_items.h"
#include "contests/dx/c_arrl_dx.h"
#include "contests/dx/c_cq_wpx.h"
#include "contests/dx/c_cq_ww.h"
#include "contests/dx/c_iaru.h"
#include "contests/dx/c_wrtc2010.h"
#include "contests/dx/rules_kit.h"
#include "core/cty_lines.h"
#include "core/startup_settings.h"
#include "station/station.h"
#include "logdb/call_history.h"
#include "logdb/contact.h"
#include "logdb/country_file.h"
#include "tests/contests_dx/rules_harness.h"
#include "tests/support/fake_log_window.h"
#include "tests/support/peer_skip.h"

namespace DxRulesTest {
namespace {

using namespace DxRules;
using RulesKitTest = RulesHarness;

// Makes a contact that belongs to no log: band, mode and time are not set here, so a helper under
// test has the call, and whatever a test adds, to work from. Tests that need a contact of the
// current log use Make instead.
std::shared_ptr<Contact> Call(const char* call) {
    auto c = std::make_shared<Contact>();
    c->SetCallSign(QString::fromLatin1(call));
    return c;
}

// The prefixes the rules compare with by name must be master prefixes of the country file
// the program ships, spelled as that file spells them, or a deleted entity named as such.
TEST(FixedPrefixesTest, EveryFixedPrefixIsAMasterPrefixOfTheInstalledCountryFile) {
    // The file comes from a system package, so on a machine without it the test is skipped instead
    // of failing.
    const QString path = QStringLiteral("/usr/share/hamradio-files/cty.dat");
    if (!QFileInfo::exists(path)) TOVO_SKIP_WITHOUT_PEER() << "no " << path.toStdString() << " (package hamradio-files)";
    CtyRowList rows;
    CountryFile::LoadCountryLines(CountryFile::ReadLines(path), rows);
    QSet<QString> masters;
    for (const CountryRecord& c : rows.countries) masters.insert(c.masterPrefix);
    // Guards the loop below: if the file were read wrongly and gave few or no prefixes, the test
    // would stop here instead of reporting every fixed prefix as missing.
    ASSERT_GT(masters.size(), 300);
    for (const FixedPrefixList& list : FixedCountryPrefixLists()) {
        for (const QString& prefix : list.prefixes) {
            // The rules' own spelling is translated before the file is asked, while the list of
            // deleted entities is asked with the untranslated prefix. A new alias therefore
            // belongs in CountryFileSpelling, a vanished entity in DeletedEntityPrefixes.
            const QString spelled = CountryFileSpelling(prefix);
            EXPECT_TRUE(masters.contains(spelled) || DeletedEntityPrefixes().contains(prefix))
                << list.owner.toStdString() << ": " << prefix.toStdString() << " (" << spelled.toStdString() << ")";
        }
    }
    // The aliases lead to prefixes the file holds.
    for (const char* alias : {"RA", "RA9", "R2F", "FR/g", "FR/j", "FR/t"})
        EXPECT_TRUE(masters.contains(CountryFileSpelling(QString::fromLatin1(alias)))) << alias;
    // The counter-example: this prefix is not in the file, so a rule that names it under this
    // spelling gets through the loop above by way of DeletedEntityPrefixes.
    EXPECT_FALSE(masters.contains(QStringLiteral("R1MV")));
}

// Both ends of a range score: 1600 and 2000 give 20, while 1599.9 and 2000.1 give 0. A frequency
// between two ranges, such as 10110, gives 0 and does not fall to a neighbouring row.
TEST(BandTableTest, BoundsAreIncluded) {
    const struct {
        double kHz;
        int points;
    } cases[] = {{1599.9, 0}, {1600, 20}, {2000, 20}, {2000.1, 0}, {29999, 3}, {30000, 0}, {10110, 0}};
    for (const auto& k : cases)
        EXPECT_EQ(PointsFromBandTable(k.kHz, {{1600, 2000, 20}, {28000, 29999, 3}}), k.points) << k.kHz;
}

// The whole text after the slash has to be P, M or A in capitals. Looking at the last letter alone
// would wrongly accept /MM and /AM, and ignoring case would accept /p.
TEST_F(RulesKitTest, PortableCalls) {
    for (const char* call : {"DL1ABC/P", "DL1ABC/M", "DL1ABC/A"}) EXPECT_TRUE(IsPortable1(*Call(call))) << call;
    for (const char* call : {"DL1ABC/MM", "DL1ABC/AM", "DL1ABC/QRP", "DL1ABC/p", "DL1ABC"})
        EXPECT_FALSE(IsPortable1(*Call(call))) << call;
}

// W6ABC and K6AB both end at zone 6 but by different routes, the district digit and the prefix
// row, so a change to one route can leave the other right. Keep cases for both.
TEST_F(RulesKitTest, ItuZoneOfUsaCallsFromTheirDistrict) {
    const struct {
        const char* call;
        int zone;
    } cases[] = {{"W6ABC", 6}, {"K0ABC", 7}, {"N4ABC", 8}, {"W9XYZ", 8}, {"K5AB", 7},
                 // the prefix row's own zone, and other countries' zones
                 {"K6AB", 6}, {"K1ZZ", 7}, {"DL1ABC", 28}, {"VE3AB", 4}};
    for (const auto& c : cases) EXPECT_EQ(ConvertZone(*Call(c.call)), c.zone) << c.call;
}

// KG4 with a two-letter suffix is Guantanamo Bay and not the USA, so a test on the first letter K
// would be wrong here. GetVeZoneFromCall takes the text of the call alone; a call area without a
// single zone (VE9) and a call from elsewhere both give an empty text, not an error.
TEST_F(RulesKitTest, CallAreaCountriesAndCanadianZones) {
    EXPECT_TRUE(IsBARTG(*Call("W1AW")));
    EXPECT_TRUE(IsBARTG(*Call("JA1XYZ")));
    EXPECT_TRUE(IsBARTG(*Call("VK2AB")));
    EXPECT_FALSE(IsBARTG(*Call("KG4AB")));
    EXPECT_EQ(GetVeZoneFromCall("VA3XYZ"), "4");
    EXPECT_EQ(GetVeZoneFromCall("VE2XYZ"), "5");
    EXPECT_EQ(GetVeZoneFromCall("VY1AB"), "1");
    EXPECT_EQ(GetVeZoneFromCall("VO2AB"), "2");
    EXPECT_EQ(GetVeZoneFromCall("VE7AB"), "3");
    EXPECT_EQ(GetVeZoneFromCall("VE9XYZ"), "");
    EXPECT_EQ(GetVeZoneFromCall("DL1ABC"), "");
}

// The same order of sources as for the ITU zone: the prefix row's own zone first, then the
// district. K1ZZ thus gets 4 from its row. An empty call gives an empty zone.
TEST_F(RulesKitTest, CqZoneOfferedForACall) {
    const struct {
        const char* call;
        const char* zone;
    } cases[] = {// USA by call district, unless the prefix row names a zone of its own
                 {"N4ABC", "5"}, {"K0ABC", "4"}, {"W9XYZ", "4"}, {"W6ABC", "3"}, {"K1ZZ", "4"},
                 // Canada by call area, none for VE9
                 {"VA3XYZ", "4"}, {"VE9XYZ", ""},
                 // other countries: the country's zone
                 {"DL1ABC", "14"}, {"I1AA", "15"}, {"KG4AB", "8"}, {"", ""}};
    for (const auto& c : cases) EXPECT_EQ(CqZoneFromCall(*Call(c.call)), c.zone) << c.call;
}

TEST_F(RulesKitTest, ExchangePiecesZonesProvincesNumbersAndSections) {
    // Padding goes by length and not by content: any single character gets a leading zero, so even
    // "A" becomes "0A", while an empty text stays empty and two or more characters are left as
    // they are.
    for (const auto& [in, out] : std::initializer_list<std::pair<const char*, const char*>>{
             {"8", "08"}, {"0", "00"}, {"A", "0A"}, {"28", "28"}, {"DARC", "DARC"}, {"", ""}})
        EXPECT_EQ(PaddedZone(QString::fromLatin1(in)), out) << in;
    EXPECT_EQ(PaddedZone(5), "05");
    EXPECT_EQ(PaddedZone(40), "40");

    Run("contest CQWWCW\n"
        "lookup 48SDC14P VE3=ON VE7=BC MA=MA MASS=MA\n");
    // VA3XYZ finds the row VE3, so the other Canadian prefix letters are brought to VE before the
    // lookup. VE9AB has no row and DL1ABC is not Canadian; both give an empty province.
    EXPECT_EQ(ProvinceFromCall(*Call("VA3XYZ"), "48SDC14P"), "ON");
    EXPECT_EQ(ProvinceFromCall(*Call("VE7AB"), "48SDC14P"), "BC");
    EXPECT_EQ(ProvinceFromCall(*Call("VE9AB"), "48SDC14P"), "");
    EXPECT_EQ(ProvinceFromCall(*Call("DL1ABC"), "48SDC14P"), "");

    // One received text fills either the number or the section. "mass" is matched without regard
    // to case and stored as the row's key MA; "XX" matches nothing and leaves both fields empty.
    // "O'B" checks that a quote in typed text does not break the query.
    const struct {
        const char* text;
        int nr;
        const char* sect;
    } received[] = {{"123", 123, ""}, {" 7 ", 7, ""}, {"mass", 0, "MA"}, {"MA", 0, "MA"}, {"XX", 0, ""}, {"O'B", 0, ""}};
    for (const auto& r : received) {
        auto c = Call("W1AW");
        // Both fields start with values that no case expects, so a helper that sets one field but
        // forgets to clear the other is caught.
        c->SetNR(99);
        c->SetSect(QStringLiteral("NH"));
        NumberOrSection(*c, QString::fromLatin1(r.text), QStringLiteral("48SDC14P"));
        EXPECT_EQ(c->NR(), r.nr) << r.text;
        EXPECT_EQ(c->Sect(), r.sect) << r.text;
    }
}

// A zone or an identifier in one box: the society names of IARU are any length, the identifiers
// of a three-letter list are checked for their length.
TEST_F(RulesKitTest, ZoneOrIdentifierAndCallAreas) {
    // A length of 0 accepts an identifier of any length, 3 demands exactly three characters.
    // Padding comes before the judgement: "0" is refused as zone "00", and "A" with length 3 is
    // refused as an identifier after it has become "0A".
    const struct {
        const char* sect;
        int length;
        const char* error;
        const char* stored;
    } cases[] = {{"", 0, "Section", ""},           {"5", 3, "", "05"},      {"0", 0, "Invalid Zone", "00"},
                 {"00", 3, "Invalid Zone", "00"},  {"29", 3, "", "29"},     {"DARC", 0, "", "DARC"},
                 {"AB", 3, "Invalid 3 letter ID", "AB"}, {"A", 3, "Invalid 3 letter ID", "0A"},
                 {"ABC", 3, "", "ABC"}};
    for (const auto& k : cases) {
        auto c = Call("UA3AA");
        c->SetSect(QString::fromLatin1(k.sect));
        // The check also writes the padded value back into Sect, even when it reports an error, so
        // the stored text is compared as well as the message.
        EXPECT_EQ(ZoneOrIdentifierError(*c, k.length), k.error) << k.sect << " " << k.length;
        EXPECT_EQ(c->Sect(), k.stored) << k.sect;
    }

    Run("contest CQWWCW\n"
        "lookup BARTG W1=1 K6=6 JA1=1 VE3=3\n");
    // The area is the key of the row found for the call's prefix. It is not simply the digit in
    // the call, as N7AA below shows: it has a digit but no row, and gets nothing.
    EXPECT_EQ(CallAreaFromLookup(*Call("W1AW"), "BARTG"), "1");
    EXPECT_EQ(CallAreaFromLookup(*Call("K6XX"), "BARTG"), "6");
    EXPECT_EQ(CallAreaFromLookup(*Call("VE3AB"), "BARTG"), "3");
    // a prefix the list does not name, and a station without a prefix
    EXPECT_EQ(CallAreaFromLookup(*Call("N7AA"), "BARTG"), "");
    EXPECT_EQ(CallAreaFromLookup(*Call(""), "BARTG"), "");
}

TEST_F(RulesKitTest, LogPrefillOffersASectionAgainButNoSerialNumber) {
    Run("contest CQWWCW\n");
    QHash<QString, QString> lastExchange{{"SP1AA", "K"}, {"SP2BB", "123"}};
    // This local window hides the harness member of the same name, so the column function set
    // below belongs to this one.
    TestSupport::FakeLogWindow logWindow;
    logWindow.column = [&](const QString& call, const QString& column) {
        return column == QLatin1String("Exchange1") ? lastExchange.value(call) : QString();
    };
    ContestPlugInAPI api;
    // A letter exchange is offered again, but a serial number changes from contact to contact, so
    // "123" comes back only for a dupe, where the earlier contact is the one repeated. Text
    // already in the box ("L") is kept.
    const struct {
        const char* call;
        bool dupe;
        const char* before;
        const char* after;
    } cases[] = {{"SP1AA", false, "", "K"},     {"SP2BB", false, "", ""}, {"SP2BB", true, "", "123"},
                 {"SP1AA", false, "L", "L"},    {"SP9ZZ", true, "", ""}};
    for (const auto& k : cases) {
        QLineEdit box(QString::fromLatin1(k.before));
        PrefillFromLog(api, *Call(k.call), &box, k.dupe, QStringLiteral("Exchange1"));
        EXPECT_EQ(box.text(), k.after) << k.call << (k.dupe ? " dupe" : "");
    }
    EXPECT_FALSE(PrefillFromLog(api, *Call("SP1AA"), nullptr, false, QStringLiteral("Exchange1")));
}

TEST(ScoreTest, ContinentsMultiplyTheScore) {
    // Points times the sum of both multipliers times the continents: 10 x (3 + 2) x 4 = 200. With
    // no continent the score is 0.
    EXPECT_EQ(ScoreTimesContinents(10, 3, 2, 4), 200.0);
    EXPECT_EQ(ScoreTimesContinents(10, 3, 2, 0), 0.0);
    // Large logs stay exact beyond the 32-bit range.
    EXPECT_EQ(ScoreTimesContinents(100000, 30000, 20000, 6), 30000000000.0);
}

TEST_F(RulesKitTest, NumbersTextsAndPrintFields) {
    // The text form pads a number but leaves words and an empty text alone, so an exchange that
    // was not received does not turn into "00".
    EXPECT_EQ(ZerosText("8", 2), "08");
    EXPECT_EQ(ZerosText("28", 2), "28");
    EXPECT_EQ(ZerosText("DARC", 2), "DARC");
    EXPECT_EQ(ZerosText("", 2), "");
    EXPECT_EQ(Zeros(123, 2), "123");
    EXPECT_EQ(WholeVal("05 MA"), 5);
    // Too many digits give the largest 32-bit value instead of wrapping round to a wrong or
    // negative number.
    EXPECT_EQ(WholeVal("99999999999999999999999"), 2147483647);
    EXPECT_EQ(WholeVal("X"), 0);
    // A value longer than its field is written whole.
    EXPECT_EQ(RightIn("VP8/s", 4), "VP8/s");
    EXPECT_EQ(LeftIn("LONGMODE", 4), "LONGMODE");
    EXPECT_EQ(RightIn("K", 4), "   K");
    // Text is quoted and an inner quote doubled, which keeps the condition valid SQL; numbers are
    // written bare.
    EXPECT_EQ(Equals("Sect", "O'Neil"), "Sect = 'O''Neil'");
    EXPECT_EQ(Equals("ZN", 5), "ZN = 5");
    // Written as a subtraction because 2147483648 does not fit an int, so a plain literal would
    // have a wider type.
    EXPECT_EQ(Equals("NR", -2147483647 - 1), "NR = -2147483648");
    LogItems items;
    // Items are separated by commas, with or without a blank after them, and each is a column name
    // and a width. An unknown name throws, which brings a misspelt column to light at once.
    AddColumns(items, "TS 1500, IsMultiplier3 350,Points 500");
    ASSERT_EQ(items.Count(), 3);
    EXPECT_EQ(items.Item(1).Name(), "IsMultiplier3");
    EXPECT_EQ(items.Item(2).Width(), 500);
    EXPECT_THROW(AddColumns(items, "Nonsense 10"), std::exception);
    QLineEdit box;
    // The return value tells whether the box was written: "14" goes in, "15" is refused because
    // the box is now filled, and a null box is refused too.
    EXPECT_TRUE(FillIfEmpty(&box, "14"));
    EXPECT_FALSE(FillIfEmpty(&box, "15"));
    EXPECT_EQ(box.text(), "14");
    EXPECT_FALSE(FillIfEmpty(nullptr, "1"));
}

TEST_F(RulesKitTest, FactoryCreatesEachKey) {
    const struct {
        const char* key;
        std::function<bool(IContest*)> is;
    } cases[] = {
        {"CQWWCW", [](IContest* r) { return dynamic_cast<CCqWw*>(r) != nullptr; }},
        {"CQWWSSB", [](IContest* r) { return dynamic_cast<CCqWw*>(r) != nullptr; }},
        {"CQWWRTTY", [](IContest* r) { return dynamic_cast<CCqWw*>(r) != nullptr; }},
        {"GACW", [](IContest* r) { return dynamic_cast<CCqWw*>(r) != nullptr; }},
        {"CQWPXCW", [](IContest* r) { return dynamic_cast<CCqWpx*>(r) != nullptr; }},
        {"CQWPXSSB", [](IContest* r) { return dynamic_cast<CCqWpx*>(r) != nullptr; }},
        {"CQWPXRTTY", [](IContest* r) { return dynamic_cast<CCqWpx*>(r) != nullptr; }},
        {"ARRLDXCW", [](IContest* r) { return dynamic_cast<CArrlDx*>(r) != nullptr; }},
        {"ARRLDXSSB", [](IContest* r) { return dynamic_cast<CArrlDx*>(r) != nullptr; }},
        {"IARU", [](IContest* r) { return dynamic_cast<CIaru*>(r) && !dynamic_cast<CWRTC2010*>(r); }},
        {"WRTC", [](IContest* r) { return dynamic_cast<CWRTC2010*>(r) != nullptr; }},
    };
    // A cast of a null pointer is null again, so a key for which the factory returned no object
    // fails its expectation instead of crashing. The IARU case also rules out CWRTC2010, so the
    // two keys cannot be swapped unnoticed.
    for (const auto& c : cases) {
        auto rules = SetupContests::CreateContestObject(QString::fromLatin1(c.key));
        EXPECT_TRUE(c.is(rules.get())) << c.key;
    }
}

TEST_F(RulesKitTest, RegistrationRows) {
    for (const char* name : {"CQWWCW", "IARU", "WRTC", "CQWPXCW", "ARRLDXCW"}) {
        auto rules = SetupContests::CreateContestObject(QString::fromLatin1(name));
        // Twice, as at start-up and at the load: one row each.
        SetupContests::InitializeContestPlugIn(*rules);
        SetupContests::InitializeContestPlugIn(*rules);
    }
    // In SQL a null in any part makes the whole joined text null, so a column left unset fails the
    // comparison. CabrilloVersion alone may be null, hence its coalesce.
    auto row = [&](const char* name) {
        return db->Scalar(QStringLiteral("select Name || '|' || DisplayName || '|' || CabrilloName || '|' || Mode || '|' || "
                                         "DupeType || '|' || Multiplier1Name || '|' || Multiplier2Name || '|' || "
                                         "Multiplier3Name || '|' || Period || '|' || PointsPerContact || '|' || "
                                         "coalesce(CabrilloVersion, '') from Contest where Name = ?"),
                          {QString::fromLatin1(name)})
            .toString();
    };
    EXPECT_EQ(row("CQWWCW"), "CQWWCW|CQ WW CW|CQ-WW-CW|CW|2|ZN|CountryPrefix|N/A|2|3|3.0");
    EXPECT_EQ(row("CQWWSSB"), "CQWWSSB|CQ WW SSB|CQ-WW-SSB|SSB|2|ZN|CountryPrefix|N/A|2|3|3.0");
    EXPECT_EQ(row("CQWWRTTY"), "CQWWRTTY|CQ WW RTTY|CQ-WW-RTTY|RTTY|2|ZN|CountryPrefix|Sect|2|3|3.0");
    EXPECT_EQ(row("GACW"), "GACW|GACW|GACW|CW|2|ZN|CountryPrefix|N/A|2|3|2.0");
    EXPECT_EQ(row("CQWPXRTTY"), "CQWPXRTTY|WPX RTTY|CQ-WPX-RTTY|RTTY|2|WPXPrefix|N/A|N/A|2|2|3.0");
    EXPECT_EQ(row("CQWPXCW"), "CQWPXCW|WPX  CW|CQ-WPX-CW|CW|2|WPXPrefix|N/A|N/A|2|2|3.0");
    EXPECT_EQ(row("CQWPXSSB"), "CQWPXSSB|WPX SSB|CQ-WPX-SSB|SSB|2|WPXPrefix|N/A|N/A|2|2|3.0");
    EXPECT_EQ(row("ARRLDXCW"), "ARRLDXCW|ARRL DX CW|ARRL-DX-CW|CW|2|Sect|N/A|N/A|2|3|3.0");
    EXPECT_EQ(row("ARRLDXSSB"), "ARRLDXSSB|ARRL DX SSB|ARRL-DX-SSB|SSB|2|Sect|N/A|N/A|2|3|3.0");
    EXPECT_EQ(row("IARU"), "IARU|IARU|IARU-HF|Both|3|Sect|HQ|N/A|2|1|3.0");
    // Compared up to PointsPerContact; the Cabrillo version is left out for this contest.
    EXPECT_EQ(row("WRTC").section('|', 0, 9), "WRTC|WRTC|IARU-HF|Both|3|Cty|HQ|N/A|2|1");
    EXPECT_EQ(db->Scalar("select count(*) from Contest where Name = 'IARU'").toInt(), 1);
}

// In SO2R the station's active contact is the other window's: the pre-fill reads the record of
// the contact handed in, and only into an empty box with the lookup on.
TEST_F(RulesKitTest, CallHistoryPrefillReadsTheContactHandedIn) {
    Run("contest CQWWCW\n");
    // The setting is global, so its value is kept here and put back at the end for the tests that
    // follow.
    const bool lookup = gCallHistoryLookup;
    auto other = Make(QStringLiteral("W5AA"), QStringLiteral("00:01"), 7025, QStringLiteral("CW"));
    other->CallHist()->SetSect(QStringLiteral("TX"));
    // Both windows of the station hold the other contact with TX. A pre-fill that asked the
    // station for its current contact would offer TX instead of CT.
    station->SetCurrentContact(1, other);
    station->SetCurrentContact(2, other);
    auto c = Make(QStringLiteral("K1XX"), QStringLiteral("00:01"), 14025, QStringLiteral("CW"));
    c->CallHist()->SetSect(QStringLiteral("CT"));
    const auto sect = [](const CallHistory& h) { return h.Sect(); };
    QLineEdit box;
    gCallHistoryLookup = false;
    EXPECT_FALSE(PrefillFromCallHistory(*c, &box, sect));
    gCallHistoryLookup = true;
    EXPECT_TRUE(PrefillFromCallHistory(*c, &box, sect));
    EXPECT_EQ(box.text(), "CT");
    box.setText("NH");
    EXPECT_FALSE(PrefillFromCallHistory(*c, &box, sect));
    EXPECT_EQ(box.text(), "NH");
    // An empty value leaves the box empty.
    box.clear();
    c->CallHist()->SetSect(QString());
    EXPECT_FALSE(PrefillFromCallHistory(*c, &box, sect));
    gCallHistoryLookup = lookup;
}

TEST_F(RulesKitTest, TimeInExchangeFollowsTheLoadedContest) {
    // Set to the opposite of what this contest needs, so the test proves that loading resets the
    // flag and does not merely find it false.
    gIsSentTimeExchange = true;
    Run("contest CQWWCW\n");
    EXPECT_FALSE(gIsSentTimeExchange);
}

// A grid typed or spotted with "%" or "_" finds only itself: SQLite is asked for real.
TEST(RulesKitConditionsTest, StartsWithMatchesTheValueLiterallyInSqlite) {
    const QString name = QStringLiteral("starts_with_check");
    {
        // The database and query objects live in this inner block because Qt wants them gone
        // before removeDatabase drops the connection.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(QStringLiteral(":memory:"));
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec(QStringLiteral("create table Q (Grid text)")));
        // Chosen so that wildcards would show: read as a pattern, "FN_1" would also find FN31pr
        // and FNX1, and "FN%" every grid that begins with FN.
        for (const char* grid : {"FN31pr", "FN42aa", "FNX1", "FN_1ab", "FN%2", "O'N1"})
            ASSERT_TRUE(q.exec(QStringLiteral("insert into Q values ('%1')").arg(QString::fromLatin1(grid).replace("'", "''"))));
        const auto found = [&](const QString& value) {
            QSqlQuery f(db);
            EXPECT_TRUE(f.exec(QStringLiteral("select Grid from Q where ") + StartsWith(QStringLiteral("Grid"), value) +
                               QStringLiteral(" order by Grid")))
                << f.lastError().text().toStdString();
            QStringList rows;
            while (f.next()) rows << f.value(0).toString();
            return rows.join(QLatin1Char(' '));
        };
        EXPECT_EQ(found("FN31"), "FN31pr");
        EXPECT_EQ(found("fn31"), "FN31pr");
        EXPECT_EQ(found("FN_1"), "FN_1ab");
        EXPECT_EQ(found("FN%"), "FN%2");
        EXPECT_EQ(found("O'N"), "O'N1");
        // The order is SQLite's plain byte order: % before the digits, then X, then the
        // underscore.
        EXPECT_EQ(found("FN"), "FN%2 FN31pr FN42aa FNX1 FN_1ab");
    }
    QSqlDatabase::removeDatabase(name);
}

}  // namespace
}  // namespace DxRulesTest
