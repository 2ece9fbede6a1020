/*
 * Checks how a contact's section, state, province or oblast is worked out from its call, its
 * comment or the call history. The fixture fills small lookup lists, and most checks run through
 * tables of input and expected answer. UseContest chooses the contest and its multiplier list,
 * which the look-ups read from shared state, so it has to run before FindSect or
 * UpdateFromCallHistory. Those two read an Item and write their findings back into it, whereas the
 * simpler functions take a text and return one.
 */
#include <gtest/gtest.h>

#include "logdb/call_history.h"
#include "logdb/contact_fields.h"
#include "logdb/exchange_lookups.h"
#include "tests/logdb/call_history_fixture.h"

namespace {

using namespace TovoLoggerCommon;
using TestSupport::AddLookupRows;

// A spot-like object: the look-ups work on anything that offers these fields.
class Item : public ContactFields {
public:
    QString call, sect, prefix, comment, grid, nm, exchange, misc;
    QString CallSign() const override { return call; }
    QString Sect() const override { return sect; }
    // Setter and getter share one member, so a second look-up on the same item sees what the first
    // one filled in.
    void SetSect(const QString& v) override { sect = v; }
    QString CountryPrefix() const override { return prefix; }
    QString Comment() const override { return comment; }
    QString GridSquare() const override { return grid; }
    void SetGridSquare(const QString& v) override { grid = v; }
    QString name() const override { return nm; }
    void Setname(const QString& v) override { nm = v; }
    QString Exchange1() const override { return exchange; }
    void SetExchange1(const QString& v) override { exchange = v; }
    QString MiscText() const override { return misc; }
    void SetMiscText(const QString& v) override { misc = v; }
    Kind FieldsKind() const override { return Kind::Spot; }
};

class ExchangeLookups : public CallHistoryTest::Fixture {
protected:
    void SetUp() override {
        Fixture::SetUp();
        // Each pair is the text searched for and the answer given. They differ where a prefix
        // stands for a section, as KP4 for PR.
        AddLookupRows("50SDC14P", {{"NY", "NY"}, {"CT", "CT"}, {"ON", "ON"}});
        AddLookupRows("SECTION", {{"EMA", "EMA"}, {"CT", "CT"}, {"KP4", "PR"}, {"KP2", "VI"}});
        AddLookupRows("48S14P", {{"VE3", "ON"}, {"VE7", "BC"}});
        AddLookupRows("9P", {{"VE3", "ON"}, {"VE7", "BC"}});
        // The abbreviation is the call's digit and the letter after it: RA3AB is looked up as "3A"
        // and gives MA, UA9XYZ as "9X" and gives KO.
        AddLookupRows("OBLAST", {{"3A", "MA"}, {"9X", "KO"}});
    }
};

TEST_F(ExchangeLookups, CommentsNameStatesAndSections) {
    // Case is ignored, and position matters: "UP NY" and "NY" give nothing, while NY with a word
    // after it is found.
    const std::pair<const char*, const char*> states[] = {
        {"CQ NY 1234Z", "NY"},        {"UP NY", ""},       {"NY", ""},      {"CT GL FB UP CW CQ 59 x", "CT"},
        {"TNX 599 ct TU", "CT"},      {"ZZ ON QQ", "ON"},  {"A", ""},       {"", ""},
        {"XX YY ZZ", ""},
    };
    for (const auto& [comment, state] : states) EXPECT_EQ(StateFromComment(comment), state) << comment;

    // Quotes around the word are dropped and case is ignored. A leading or double blank gives
    // nothing, although CT follows it.
    const std::pair<const char*, const char*> sections[] = {
        {"QRV from 'EMA' today", "EMA"}, {"op \"ct\"", "CT"},  {"nothing here", ""},
        {"first  then CT", ""},          {" CT", ""},          {"", ""},
    };
    for (const auto& [comment, section] : sections) EXPECT_EQ(SectionFromComment(comment), section) << comment;
}

TEST_F(ExchangeLookups, ProvincesAndOblastsFromTheCall) {
    // The lists have rows for VE3 but none for VA3, so a VA call is looked up under VE.
    EXPECT_EQ(ProvinceFromCall("VA3XYZ"), "ON");
    EXPECT_EQ(ProvinceFromCall9P("VA3XYZ"), "");  // Ontario is no province in this list
    EXPECT_EQ(ProvinceFromCall9P("VE7AB"), "BC");
    EXPECT_EQ(ProvinceFromCall("VE"), "");
    // GTA is matched without its blanks; a text that is no Ontario section comes back unchanged,
    // blanks included.
    EXPECT_EQ(OntarioSectionToProvince(" GTA "), "ON");
    EXPECT_EQ(OntarioSectionToProvince(" BC "), " BC ");

    // "/QRP" does not disturb the look-up, but "/P" and a prefix before the slash give nothing,
    // even though "3A" and "9X" have rows. UA0ZZZ has the right form and no row.
    const std::pair<const char*, const char*> oblasts[] = {
        {"RA3AB", "MA"}, {"UA9XYZ", "KO"}, {"UA0ZZZ", ""}, {"UA", ""},   {"UA3ABC/P", ""},
        {"RA3AB/QRP", "MA"}, {"UA3", ""},  {"R3/UA9XYZ", ""},
    };
    for (const auto& [call, oblast] : oblasts) EXPECT_EQ(OblastFromCall(call), oblast) << call;

    // Each remembers its last call and answer.
    DBInterface::gLogDatabase->ExecuteStrict("update Lookup set Key = 'XX' where Type = 'OBLAST' and Abbreviation = '3A'");
    // This was the last call asked above. Asking twice covers a remembered empty answer, and
    // RA3AB, no longer remembered, then reads the changed row.
    EXPECT_EQ(OblastFromCall("R3/UA9XYZ"), "");
    EXPECT_EQ(OblastFromCall("R3/UA9XYZ"), "");
    EXPECT_EQ(OblastFromCall("RA3AB"), "XX");
    EXPECT_EQ(OblastFromCall("RA3AB"), "XX");
    // Asked once to be remembered. After the update the same call still gives ON from memory, and
    // a different call reads YY from the table.
    EXPECT_EQ(ProvinceFromCall("VA3XYZ"), "ON");
    DBInterface::gLogDatabase->ExecuteStrict("update Lookup set Key = 'YY' where Type = '48S14P'");
    EXPECT_EQ(ProvinceFromCall("VA3XYZ"), "ON");
    EXPECT_EQ(ProvinceFromCall("VE7AB"), "YY");
}

TEST_F(ExchangeLookups, FindSectFillsAnEmptySectionAsTheContestAsks) {
    struct Case {
        const char *contest, *mwt, *call, *prefix, *comment, *expected;
    };
    // The second value names the list and decides the answer. KH6 is PAC as a section, HI among 50
    // states and nothing among 48. VA3AB gives ON for 13P but nothing for Section, where VE7AB
    // still gives BC. With no list, even a comment naming NY fills nothing.
    const Case cases[] = {
        {"ARRL10M", "Section", "KH6AB", "KH6", "", "PAC"},
        {"ARRL10M", "SEC+50S", "KH6AB", "KH6", "", "PAC"},
        {"NAQPCW", "50S", "KH6AB", "KH6", "", "HI"},
        {"NAQPCW", "48S", "KH6AB", "KH6", "", ""},
        {"NAQPCW", "49S", "KL7AB", "KL", "", "AK"},
        {"SSCW", "Section", "K1ABC", "K", "CQ EMA", "EMA"},
        {"NAQPCW", "50S", "K1ABC", "K", "CQ NY 1234Z", "NY"},
        {"WAECW", "WAE", "K1ABC", "K", "", "K1"},
        {"WAECW", "WAE", "JA7ABC", "JA", "", "JA7"},
        {"WAECW", "WAE", "PY2AA", "PY", "", "PY2"},
        {"ANATOL", "ANATOL", "TA1AA", "TA", "", "TA1"},
        {"DRESK", "DRESK", "ZL2AA", "ZL", "", "ZL2"},
        {"WAECW", "WAE", "ZS6AA", "ZS", "", "ZS6"},
        {"BARTG", "BARTG", "VK4AA", "VK", "", "VK4"},
        {"BARTG", "BARTG", "VE7AB", "VE", "", "VE7"},
        {"ARRL10M", "Section", "VE7AB", "VE", "", "BC"},
        {"ARRLDX", "13P", "VA3AB", "VE", "", "ON"},
        {"SSCW", "Section", "VA3AB", "VE", "", ""},
        {"SSCW", "Section", "VE7AB", "VE", "", "BC"},
        {"ARRL10M", "Section", "KP4AB", "KP4", "", "PR"},
        {"ARRL10M", "Section", "KH2AB", "KH2", "", "PAC"},
        {"RDXC", "OBLAST", "RA3AB", "UA", "", "MA"},
        {"CQWWCW", "", "W1AW", "K", "CQ NY 1234Z", ""},
        {"CQWWCW", "", "DL1AA", "DL", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.contest) + " " + c.call);
        UseContest(c.contest, c.mwt);
        Item item;
        item.call = c.call;
        item.prefix = c.prefix;
        item.comment = c.comment;
        FindSect(item);
        EXPECT_EQ(item.sect, c.expected);
        // Run for every case, including those that found nothing, to show that a section already
        // present is left alone.
        item.sect = "KEEP";
        FindSect(item);
        EXPECT_EQ(item.sect, "KEEP");
    }
}

TEST_F(ExchangeLookups, UpdateFromCallHistoryFillsOnlyEmptyFields) {
    // UA3AB has different values in Sect and Exchange1, so the cases can tell which column was
    // used. The VP8 row is stored under a country prefix instead of a full call.
    db->ExecuteStrict("insert into CallHist (Call, Locator1, Name, Sect, State, Exchange1, MiscText) values "
                      "('K1ABC', 'FN31PR', 'JOE', 'CT', 'CT', '1234', 'M'), "
                      "('UA3AB', 'KO85', 'IVAN', 'MA', '', 'MA12', ''), ('VP8', '', '', 'AN-007', '', '', '')");
    struct Case {
        const char *contest, *mwt, *call, *prefix, *grid, *sect, *expectSect, *expectGrid;
    };
    // RDXC takes MA from Sect, RDAC takes MA12 from Exchange1. SCCRTTY gets a section without a
    // list, so the contest name counts too. VP8XYZ has no row of its own and falls back to the VP8
    // row for IOTA, but not for CQZONE.
    const Case cases[] = {
        {"ARRL10M", "Section", "K1ABC", "K", "FN", "", "CT", "FN31PR"},     // a 2-character grid is filled
        {"NAQPCW", "50S", "K1ABC", "K", "FN42", "", "CT", "FN42"},          // a 4-character grid is kept
        {"RDXC", "OBLAST", "UA3AB", "UA", "", "", "MA", "KO85"},
        {"RDAC", "RDAC", "UA3AB", "UA", "", "", "MA12", "KO85"},
        {"CQWWCW", "", "K1ABC", "K", "", "", "", "FN31PR"},                 // no list: no section
        {"SCCRTTY", "", "K1ABC", "K", "", "", "CT", "FN31PR"},
        {"CQWWCW", "CQZONE", "K1ABC", "K", "", "NY", "NY", "FN31PR"},
        {"IOTA", "IOTA", "VP8XYZ", "VP8", "", "", "AN-007", ""},            // no row: the country's row
        {"CQWWCW", "CQZONE", "VP8XYZ", "VP8", "", "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.contest) + " " + c.call);
        UseContest(c.contest, c.mwt);
        Item item;
        item.call = c.call;
        item.prefix = c.prefix;
        item.grid = c.grid;
        item.sect = c.sect;
        // The history holds 1234 for K1ABC, so an overwritten exchange would show.
        item.exchange = "TYPED";
        UpdateFromCallHistory(item);
        EXPECT_EQ(item.sect, c.expectSect);
        EXPECT_EQ(item.grid, c.expectGrid);
        EXPECT_EQ(item.exchange, "TYPED");
    }
    // Here the fields start empty, so name, exchange and text are filled as well. The contest is
    // still the one set by the last case.
    Item found;
    found.call = "K1ABC";
    CallHistory own;
    UpdateFromCallHistory(found, &own);
    EXPECT_EQ(found.nm, "JOE");
    EXPECT_EQ(found.exchange, "1234");
    EXPECT_EQ(found.misc, "M");
    EXPECT_EQ(own.CallSign(), "K1ABC");  // the record given is the one looked up
}

}  // namespace
