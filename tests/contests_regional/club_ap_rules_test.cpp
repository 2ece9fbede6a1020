// The naval clubs' contest, CLARA, EQSO, the Asia-Pacific Sprint and the Japanese domestic
// contest beside the log: the region and district tests, the contest periods, the checks
// that shorten a field or look a code up, the corrected exchange box and the space bar.

#include <gtest/gtest.h>

#include <QLineEdit>

#include "logdb/country.h"
#include "contest/contest.h"
#include "contest/contest_instance.h"
#include "contest/i_contest.h"
#include "contests/regional/c_ap_sprint.h"
#include "contests/regional/c_clara.h"
#include "contests/regional/c_eqso.h"
#include "contests/regional/c_ja_domestic.h"
#include "contests/regional/c_naval.h"
#include "core/startup_settings.h"
#include "logdb/call_history.h"
#include "logdb/contact.h"
#include "logdb/country_file.h"
#include "tests/contests_dx/rules_harness.h"

namespace {

// Parses the text and then marks it as UTC. setTimeSpec leaves the clock figures alone, so
// "2026-10-18 20:00" becomes 20:00 UTC and not a converted local time. Without it the expected
// times would be local ones and the comparisons would depend on the time zone of the machine.
QDateTime ClubApAt(const char* text) {
    QDateTime t = QDateTime::fromString(QString::fromLatin1(text), QStringLiteral("yyyy-MM-dd HH:mm"));
    t.setTimeSpec(Qt::UTC);
    return t;
}

// Fixture for the tests that need a log, a station and a contest. The country file is put in place
// before InitCountry, so the station's country is set up with the fixture data. Rows run through
// Run go the whole way of a logged contact, while Worked and Load let a test call one rule
// directly.
class ClubApRulesTest : public DxRulesTest::RulesHarness {
protected:
    void SetUp() override {
        RulesHarness::SetUp();
        UseCountryFixtures({"north_america.dat"});
        station->InitCountry();
    }
    // Loads the contest and hands its rules out as their concrete class, for calls on that class
    // itself. Name and class must belong together, since the cast gives null for any other rules
    // class. The contest keeps ownership; the reference is only borrowed.
    template <class Rules>
    Rules& Load(const QString& name) {
        LoadContest(name);
        auto* rules = dynamic_cast<Rules*>(contest->contestobj().get());
        EXPECT_TRUE(rules);
        return *rules;
    }
    // Time, band and mode are fixed, so a contact differs only by its call and by the fields a
    // test sets on it afterwards.
    std::shared_ptr<Contact> Worked(const QString& call) { return Make(call, QStringLiteral("12:30"), 7025, QStringLiteral("CW")); }
};

// Both checks are static and work on the bare prefix, so no fixture is needed. The comparison is
// case-sensitive: "JA" is a multiplier country, "ja" is not, and an empty prefix is refused.
TEST(ClubApRegionTest, AsiaPacificCountriesAndDistrictZero) {
    const struct {
        const char* prefix;
        bool asiaPacific;
    } countries[] = {{"JA", true}, {"JD/o", true}, {"VK2", true}, {"ZL9", true}, {"3W", true},
                     // as the country file spells Australia, Papua New Guinea, Pratas and Scarborough
                     {"VK", true}, {"P2", true}, {"BV9P", true}, {"BS7", true},
                     // the islands of the region the rules leave out count too
                     {"VK9C", true}, {"VK9X", true}, {"ZL7", true}, {"ZL8", true},
                     {"UA9", false}, {"G", false}, {"K", false}, {"ja", false}, {"", false}};
    for (const auto& c : countries) EXPECT_EQ(CAPSprint::IsAPMult(QString::fromLatin1(c.prefix)), c.asiaPacific) << c.prefix;
    // The zero district needs the right letters and the digit 0. "U0" and "R0" pass without a
    // second letter, "UI0" passes but "UJ0" does not, "UA9" has the wrong digit and "RZ" has none.
    const struct {
        const char* prefix;
        bool district0;
    } districts[] = {{"UA0", true}, {"RZ0", true}, {"RA0", true}, {"U0", true}, {"R0", true}, {"UI0", true},
                     {"ua0", false}, {"UA9", false}, {"RZ9", false}, {"UJ0", false}, {"RZ", false}};
    for (const auto& d : districts) EXPECT_EQ(CAPSprint::IsUA0Prefix(QString::fromLatin1(d.prefix)), d.district0) << d.prefix;
    // The size pins the whole list, so a country added or dropped is noticed even when it is not
    // among the prefixes tried above.
    EXPECT_EQ(RulesKit::AsiaPacificCountries().size(), 55);
}

// Start and end are worked out from the date of the log, not from a stored period. Each row gives
// one such date and the period that must come out of it.
TEST_F(ClubApRulesTest, ContestPeriods) {
    // 2026-10-18 is a Sunday. From 20:00 on that day NAVAL goes back to Saturday 12:00 and EQSO to
    // Saturday 18:00, each for 24 hours. JADOMESTIC goes back to Friday 00:00, but a log dated on
    // Friday the 16th itself gets the Friday a week earlier, the 9th.
    const struct {
        const char* contest;
        const char* date;
        const char* start;
        const char* end;
    } cases[] = {
        {"NAVAL", "2026-10-18 20:00", "2026-10-17 12:00", "2026-10-18 12:00"},
        // a log begun on a Monday starts on the Tuesday six days before it
        {"CLARA", "2026-10-12 15:00", "2026-10-06 00:00", "2026-10-11 00:00"},
        {"CLARA", "2026-10-13 15:00", "2026-10-13 00:00", "2026-10-18 00:00"},
        {"EQSO", "2026-10-18 20:00", "2026-10-17 18:00", "2026-10-18 18:00"},
        {"APSCW", "2026-10-18 20:00", "2026-10-17 00:00", "2026-10-19 00:00"},
        {"JADOMESTIC", "2026-10-18 20:00", "2026-10-16 00:00", "2026-10-18 00:00"},
        {"JADOMESTIC", "2026-10-16 20:00", "2026-10-09 00:00", "2026-10-11 00:00"},
    };
    for (const auto& c : cases) {
        LoadContest(QString::fromLatin1(c.contest));
        IContest& rules = *contest->contestobj();
        // Start and end are both asked with the same log date. The end must therefore find the
        // same weekend by itself and does not take the computed start as its input.
        EXPECT_EQ(rules.StartOfContest(ClubApAt(c.date)), ClubApAt(c.start)) << c.contest << " " << c.date;
        EXPECT_EQ(rules.EndOfContest(ClubApAt(c.date)), ClubApAt(c.end)) << c.contest << " " << c.date;
    }
}

// The received exchange is a district code followed by a power letter: "1101H" is split into 1101
// and H. Only the code is looked up, so "1102H" fails on the code, "1101X" on the letter, and a
// lone "H" leaves an empty code.
TEST_F(ClubApRulesTest, JapanDomesticCodesAndPowerLetters) {
    // Only 1101 and 10 are entered as codes. The refusal of 1102H in the table rests on its having
    // no entry here.
    AddLookup("JA", "1101", "Sapporo");
    AddLookup("JA", "10", "Tokyo");
    Run(R"(
me JA1AA sent=10M
contest JADOMESTIC
qso 12:00 | 7025 | CW | JA2AA | Exchange1=1101H | 1 | 100 |
qso 12:01 | 7025 | CW | JA3AA | Exchange1=1101X |   |     | Letter must be H, M, L or P
qso 12:02 | 7025 | CW | JA3AA | Exchange1=1102H |   |     | Missing/Invalid Section
qso 12:03 | 7025 | CW | JA3AA | Exchange1=H     |   |     | Missing/Invalid Section
qso 12:04 | 7025 | CW | DL1AA | Exchange1=10M   |   |     | Not a JA station
# an empty exchange passes the check and counts nothing
qso 12:05 | 7025 | CW | JA4AA |                 | 1 | 000 |
total points=2 m1=1 score=2
)");
    // A sent exchange without a power letter: the last character is still cut off the code.
    log->SetSentExchange(QStringLiteral("10"));
    // With "10" as the own sent exchange the letter is not checked, so the X that was refused in
    // the table passes here.
    auto c = Worked(QStringLiteral("JA5AA"));
    c->SetExchange1(QStringLiteral("1101X"));
    // The check also stores the shortened code in Sect, so it has to run before Sect is read.
    EXPECT_EQ(contest->contestobj()->QsoErrorString(*c), "");
    EXPECT_EQ(c->Sect(), "1101");
    // Only Japanese stations keep this log.
    SetMe(QStringLiteral("DL1AA"));
    // The same contact that has just passed is now refused because of the own call. IsWorkable
    // looks at the other station instead: JA5AA stays workable from Germany, DL2AA does not.
    EXPECT_EQ(contest->contestobj()->QsoErrorString(*c), "Only for JA stations");
    EXPECT_TRUE(contest->contestobj()->IsWorkable(*c));
    EXPECT_FALSE(contest->contestobj()->IsWorkable(*Worked(QStringLiteral("DL2AA"))));
}

// Order of sources for the space bar: an exchange already in the log comes first, with the option
// on or off. The call history is used only when the log gives nothing and the option is on.
TEST_F(ClubApRulesTest, JapanDomesticSpaceBarKeepsWhatTheLogGave) {
    SetMe(QStringLiteral("JA1AA sent=10M"));
    auto& ja = Load<CJADOMESTIC>(QStringLiteral("JADOMESTIC"));
    // The lookup option is a global, so its value is kept here and put back at the end; otherwise
    // the last row's setting would reach the tests that run later.
    const bool lookup = gCallHistoryLookup;
    auto c = Worked(QStringLiteral("JA2AA"));
    c->CallHist()->SetSect(QStringLiteral("20"));
    // The call history holds 20 for the station throughout. Row two shows the logged 1101H winning
    // over it, row three the 20 filling the gap, and row four the box left empty with the option
    // off.
    const struct {
        bool option;
        const char* logged;
        const char* box;
    } cases[] = {{false, "1101H", "1101H"}, {true, "1101H", "1101H"}, {true, "", "20"}, {false, "", ""}};
    for (const auto& k : cases) {
        gCallHistoryLookup = k.option;
        // Replaces the log query for this pass. Only Exchange1 is answered, and any other column
        // reads as empty.
        logWindow.column = [&](const QString&, const QString& field) {
            return field == QLatin1String("Exchange1") ? QString::fromLatin1(k.logged) : QString();
        };
        // A new box for each pass, because a filled box is handled differently, as the last step
        // shows.
        QLineEdit box;
        ja.SpacePressed(*c, false, &box, nullptr, nullptr, nullptr);
        EXPECT_EQ(box.text(), k.box) << k.option << " " << k.logged;
    }
    // A filled box gives the code without its power letter.
    QLineEdit typed;
    typed.setText(QStringLiteral("1101M"));
    ja.SpacePressed(*c, false, &typed, nullptr, nullptr, nullptr);
    EXPECT_EQ(c->Sect(), "1101");
    gCallHistoryLookup = lookup;
}

// A member sends a designator with a number and pays 10 points, a serial number pays 1. In the
// table 10 + 1 + 10 gives 21, and MF456 on a second band adds points but no second multiplier, so
// the score is 21 x 1.
TEST_F(ClubApRulesTest, NavalMembersAndTheCorrectedBox) {
    Run(R"(
me DL1AA sent=MF123
contest NAVAL
qso 12:00 | 7025 | CW | DL2AA | Exchange1=MF456 | 10 | 100 |
qso 12:01 | 7025 | CW | DL3AA | Exchange1=0012  | 1  | 000 |
# two letters that are no designator, and a designator without a number
qso 12:02 | 7025 | CW | DL4AA | Exchange1=XY12  |    |     | Missing/Invalid Naval Club Designator!
qso 12:03 | 7025 | CW | DL4AA | Exchange1=MF    |    |     | Missing/Invalid Membership Number!
qso 12:04 | 7025 | CW | DL4AA |                 |    |     | Missing/Invalid NR
# once in the contest, whatever the band
qso 12:05 | 14025 | CW | DL2AA | Exchange1=MF456 | 10 | 000 |
total points=21 m1=1 score=21
)");
    auto& naval = Load<CNaval>(QStringLiteral("NAVAL"));
    // A box corrected from a member's exchange to a serial number scores as it stands now.
    auto c = Worked(QStringLiteral("DL5AA"));
    QLineEdit box;
    box.setText(QStringLiteral("MF77"));
    // The first pass reads a member's exchange, so that the second one has something to clear
    // away.
    naval.Exchange1Changed(*c, &box);
    box.setText(QStringLiteral("15"));
    c->SetExchange1(QStringLiteral("15"));
    naval.Exchange1Changed(*c, &box);
    // Sect must be empty again after the correction. "EXIT" is what the rules return in place of
    // an SQL condition when a contact cannot be a multiplier.
    EXPECT_EQ(c->Sect(), "");
    EXPECT_EQ(c->NR(), 15);
    EXPECT_EQ(naval.ComputePoints(*c), 1);
    EXPECT_EQ(naval.MultSqlString(*c), "EXIT");
    // A Cabrillo line read back: a member by its designator, a serial as its number, whatever
    // the own entry.
    const QString head = QStringLiteral("QSO:  7025 CW 2026-10-17 1200 DL1AA         599 0001   ");
    // The own exchange is tried both as a serial and as a membership, since the received side has
    // to be recognised by its own form and not by what this log sends.
    for (const char* sent : {"001", "MF123"}) {
        log->SetSentExchange(QString::fromLatin1(sent));
        // New contacts for each pass, so that nothing read under the first own exchange can
        // satisfy the second.
        Contact member, serial;
        naval.SetRcvdExch(head + QStringLiteral("DL2AA         599 MF456  "), member);
        naval.SetRcvdExch(head + QStringLiteral("DL3AA         599 0012   "), serial);
        EXPECT_EQ(member.CallSign(), "DL2AA") << sent;
        EXPECT_EQ(member.Sect(), "MF456") << sent;
        EXPECT_EQ(serial.Sect(), "") << sent;
        EXPECT_EQ(serial.NR(), 12) << sent;
    }
    // The own number comes back with its trailing blanks, six characters in all.
    EXPECT_EQ(naval.SetSentExch(head + QStringLiteral("DL2AA         599 MF456  ")), "0001  ");
    // A member's log is offered the club and number to fill in, any other the first serial.
    ContestInstance next;
    // The instance passed in decides, not the open log: the log still sends MF123 from the loop,
    // yet "001" in the instance gives "001".
    next.SetSentExchange(QStringLiteral("MF123"));
    EXPECT_EQ(naval.DefaultContestExchange(next), "Club/number");
    next.SetSentExchange(QStringLiteral("001"));
    EXPECT_EQ(naval.DefaultContestExchange(next), "001");
}

// The number in the power field doubles as the contact's points, and checking a contact may alter
// it.
TEST_F(ClubApRulesTest, ClaraShortensOnceAndCountsMembers) {
    SetMe(QStringLiteral("VE3AA sent=ANN_ON_1"));
    auto& clara = Load<CCLARA>(QStringLiteral("CLARA"));
    auto c = Worked(QStringLiteral("VE3BB"));
    c->SetPower(QStringLiteral("10"));
    c->Setname(QStringLiteral("ALEXANDRAJOY"));
    // ONTARIOS has 8 characters and the name 12. Each call reports one field only, name before
    // QTH, and cuts it on the way, so it takes three calls until the contact passes.
    c->SetSect(QStringLiteral("ONTARIOS"));
    // each too-long field refuses once, cut; then the contact passes
    EXPECT_EQ(clara.QsoErrorString(*c), "The Length of Name exceeded 10 characters, was fixed!");
    EXPECT_EQ(c->name(), "ALEXANDRAJ");
    EXPECT_EQ(clara.QsoErrorString(*c), "The Length of QTH exceeded 7 characters, was fixed!");
    EXPECT_EQ(c->Sect(), "ONTARIO");
    EXPECT_EQ(clara.QsoErrorString(*c), "");
    // Points follow the number even where the check refuses the contact: "2" is no valid category
    // but still gives 2, and an empty field gives 0. A missing or purely numeric QTH leaves the
    // points alone.
    const struct {
        const char* power;
        const char* sect;
        const char* error;
        int points;
    } cases[] = {{"", "ON", "Incorrect Exchange, must be 10 for CLARA YL Member, 4 for CLARA Family Member, 5 for YL Non "
                                "Member, 3 for unlicenced YL, 1 for OM.", 0},
                 {"2", "ON", "Incorrect Exchange, must be 10 for CLARA YL Member, 4 for CLARA Family Member, 5 for YL Non "
                                 "Member, 3 for unlicenced YL, 1 for OM.", 2},
                 {"3", "", "Incorrect Exchange, must be Canadian Province or other QTH", 3},
                 {"3", "12", "Incorrect Exchange, must be Canadian Province or other QTH", 3},
                 {"5", "ON", "", 5}};
    for (const auto& k : cases) {
        auto d = Worked(QStringLiteral("VE3CC"));
        d->SetPower(QString::fromLatin1(k.power));
        d->SetSect(QString::fromLatin1(k.sect));
        EXPECT_EQ(clara.QsoErrorString(*d), k.error) << k.power << " " << k.sect;
        EXPECT_EQ(clara.ComputePoints(*d), k.points) << k.power;
    }
    // A province by its prefix is the province; a maritime-mobile station never one.
    AddLookup("13P", "VE3", "ON");
    // VE3 is translated through the lookup entered above, so the SQL condition names ON, the same
    // value as for a station that sends its province directly.
    auto ve = Worked(QStringLiteral("VE3DD"));
    ve->SetSect(QStringLiteral("VE3"));
    EXPECT_EQ(clara.MultSqlString(*ve), "Sect = 'ON'");
    auto mm = Worked(QStringLiteral("VE3DD/MM"));
    mm->SetSect(QStringLiteral("ON"));
    EXPECT_EQ(clara.MultSqlString(*mm), "EXIT");
    // A member abroad counts its country; a non-member or a Canadian does not.
    auto dl = Worked(QStringLiteral("DL2AA"));
    dl->SetPower(QStringLiteral("4"));
    EXPECT_EQ(clara.MultSqlString2(*dl), "CountryPrefix = 'DL' and (Power = '4' or Power = '10') ");
    dl->SetPower(QStringLiteral("5"));
    EXPECT_EQ(clara.MultSqlString2(*dl), "EXIT");
    // Even full membership does not make a Canadian count as a country; provinces are the other
    // multiplier.
    ve->SetPower(QStringLiteral("10"));
    EXPECT_EQ(clara.MultSqlString2(*ve), "EXIT");
    // (3 + 3) x 52 = 312. The SQL text below states the same formula for use in queries, so the
    // two have to change together.
    EXPECT_EQ(clara.ComputeScore(52, 3, 3, 0), 312);
    EXPECT_EQ(clara.ScoreSqlString(), "(m1 + m2) * TotalPoints as TotalScore");
}

// The table has no contact rows; it only sets up station, contest and lookup for the direct calls
// that follow.
TEST_F(ClubApRulesTest, EqsoPointsByPowerCategory) {
    Run(R"(
me W1AW sent=CT
contest EQSO
lookup 50S13P MA=MA NY=NY
)");
    // A member number is worth 5 and a power with W is worth 3, times 1 for HIGH, 7 for LOW and 10
    // for QRP: 5 x 7 = 35, 3 x 10 = 30. Another category gives 0, and so do a bare "5" and a text
    // such as "ABC".
    const struct {
        const char* category;
        const char* sent;
        int points;
    } cases[] = {{"HIGH", "123", 5}, {"HIGH", "100W", 3}, {"LOW", "123", 35}, {"LOW", "100W", 21}, {"QRP", "123", 50},
                 {"QRP", "5W", 30}, {"SINGLE", "123", 0}, {"QRP", "5", 0}, {"QRP", "ABC", 0}};
    IContest& eqso = *contest->contestobj();
    for (const auto& k : cases) {
        log->SetPowerCategory(QString::fromLatin1(k.category));
        auto c = Worked(QStringLiteral("K1AA"));
        QLineEdit box;
        // A valid location goes in first, because without one the points are 0 whatever was sent,
        // as the DX contact below shows.
        box.setText(QStringLiteral("MA"));
        eqso.Exchange1Changed(*c, &box);
        c->SetMiscText(QString::fromLatin1(k.sent));
        EXPECT_EQ(eqso.ComputePoints(*c), k.points) << k.category << " " << k.sent;
    }
    // An exchange neither in the list nor the station's own country prefix is no exchange.
    auto dx = Worked(QStringLiteral("DL2AA"));
    QLineEdit box;
    // G is a country prefix but not this station's, DL is. After both were typed, DL must be what
    // the contact holds.
    for (const char* typed : {"G", "DL"}) {
        box.setText(QString::fromLatin1(typed));
        eqso.Exchange1Changed(*dx, &box);
    }
    EXPECT_EQ(dx->Exchange1(), "DL");
    box.setText(QStringLiteral("XX"));
    // A bad entry empties the accepted DL and does not leave it standing. The number is filled in
    // afterwards, so the empty location is the reason for the refusal.
    eqso.Exchange1Changed(*dx, &box);
    dx->SetMiscText(QStringLiteral("12"));
    EXPECT_EQ(dx->Exchange1(), "");
    EXPECT_EQ(eqso.QsoErrorString(*dx), "Missing or Invalid Exchange");
    EXPECT_EQ(eqso.ComputePoints(*dx), 0);
    EXPECT_EQ(eqso.MultSqlString(*dx), "EXIT");
    EXPECT_EQ(eqso.ComputeScore(13, 3, 0, 0), 39);
}

}  // namespace
