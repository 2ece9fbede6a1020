// The state and province exchange contests' rules beside the log: a cluster spot's state read
// from its comment, the multiplier a call's country stands for, and the contest periods.

#include <gtest/gtest.h>

#include <QLineEdit>

#include "contest/contest.h"
#include "contest/contest_instance.h"
#include "contest/i_contest.h"
#include "contests/dx/c_arrl10m.h"
#include "contests/dx/c_arrl160.h"
#include "contests/dx/c_arrl_rtty.h"
#include "contests/dx/c_cq160.h"
#include "contests/dx/c_rac.h"
#include "logdb/country.h"
#include "contests/dx/c_tara_rtty.h"
#include "core/startup_settings.h"
#include "logdb/call_history.h"
#include "logdb/contact.h"
#include "logdb/country.h"
#include "logdb/dupe_mult_queries.h"
#include "logdb/packet_spot.h"
#include "network/packet.h"
#include "tests/contests_dx/rules_harness.h"

namespace DxRulesTest {
namespace {

using StateProvinceRulesTest = RulesHarness;

// A spot as the cluster announces it: a "DX de" line cut at its columns.
std::unique_ptr<PacketSpot> SpotFromClusterLine(const QString& call, const QString& kHz, const QString& comment) {
    const QString line = (QStringLiteral("DX de W3LPL:     ") + kHz + QStringLiteral("  ") + call).leftJustified(39) +
                         comment.leftJustified(31) + QStringLiteral("2201Z");
    QString parsedComment, spotter, frequency, parsedCall;
    TovoLoggerCommon::ParseDxDeLine(line, parsedComment, spotter, frequency, parsedCall);
    // What the spot road derives from the call before the rules see the spot.
    auto spot = std::make_unique<PacketSpot>();
    spot->SetCallSign(parsedCall);
    spot->SetWPXPrefix();
    spot->SetCountryPrefix(spot->Country().CountryPrefix());
    spot->SetFreq(frequency.toDouble());
    spot->SetMode(QStringLiteral("CW"));
    spot->SetComment(parsedComment + QStringLiteral(" "));
    spot->Setspotter(spotter);
    return spot;
}

TEST_F(StateProvinceRulesTest, ASpotsCommentNamesItsStateUntilTheStateIsWorked) {
    for (const char* name : {"CQ160CW", "LOTWCW"}) {
        SCOPED_TRACE(name);
        db->Execute(QStringLiteral("delete from ZUZOR"));
        db->Execute(QStringLiteral("delete from Lookup"));
        AddLookup("48SDC14P", "MA", "MA");
        AddLookup("48SDC14P", "NY", "NY");
        SetMe(QStringLiteral("DL1ABC cq=14 itu=28 sent=14"));
        LoadContest(QString::fromLatin1(name));
        DBInterface::ResetMultiplierDiagnostics();

        auto spot = SpotFromClusterLine(QStringLiteral("K1AR"), QStringLiteral("1822.0"), QStringLiteral("MA 599"));
        ASSERT_EQ(spot->CountryPrefix(), "K");
        ASSERT_EQ(spot->Comment(), "MA 599 ");
        EXPECT_TRUE(DBInterface::IsMultiplier(*spot));
        EXPECT_EQ(spot->Exchange1(), "MA");
        // A comment that names no state gives no candidate; a country it never is.
        auto other = SpotFromClusterLine(QStringLiteral("K1ZZ"), QStringLiteral("1822.0"), QStringLiteral("CQ TEST"));
        EXPECT_FALSE(DBInterface::IsMultiplier(*other));
        EXPECT_FALSE(DBInterface::IsMultiplierTwo(*spot));
        // An apostrophe becomes a blank, in the spot too, and never reaches the query as one.
        auto quoted = SpotFromClusterLine(QStringLiteral("W1AW"), QStringLiteral("1825.0"), QStringLiteral("ma'599 o'k"));
        EXPECT_TRUE(DBInterface::IsMultiplier(*quoted));
        EXPECT_EQ(quoted->Comment(), "ma 599 o k ");
        EXPECT_EQ(quoted->Exchange1(), "MA");

        // Once MA is in the log it is no candidate any more; NY still is.
        Run(QStringLiteral("qso 00:01 | 1830 | CW | W1XX | Exchange1=MA | 10 | 100 |\n"));
        auto again = SpotFromClusterLine(QStringLiteral("K1AR"), QStringLiteral("1822.0"), QStringLiteral("MA 599"));
        EXPECT_FALSE(DBInterface::IsMultiplier(*again));
        auto ny = SpotFromClusterLine(QStringLiteral("K2XX"), QStringLiteral("1822.0"), QStringLiteral("NY"));
        EXPECT_TRUE(DBInterface::IsMultiplier(*ny));
    }
}

TEST_F(StateProvinceRulesTest, TheArrlTenMetreMultiplierOfACallsCountry) {
    LoadContest(QStringLiteral("ARRL10M"));
    AddLookup("50SDC14PX", "VA3", "ON");
    // The contest's list as the program's file has these rows: NFL is Newfoundland there.
    AddLookup("50SDC14PX", "FL", "FL");
    AddLookup("50SDC14PX", "NL", "NL");
    AddLookup("50SDC14PX", "NFL", "NL");
    const struct {
        const char* call;
        const char* country;
        const char* sect;
        const char* mode;
        const char* condition;
        // The exchange as typed, read by the contest itself, rather than a section set as is.
        bool typed = false;
    } cases[] = {
        // Hawaii and Alaska without a section count as HI and AK; Canada by its call area; a
        // state or province only for its own country (the USA with Alaska and Hawaii)
        {"KH6AA", "KH6", "", "CW",
         "Sect = 'HI' and (CountryPrefix = 'K' or CountryPrefix = 'KL' or CountryPrefix = 'KH6') and Mode = 'CW'"},
        {"KL7AA", "KL", "", "LSB",
         "Sect = 'AK' and (CountryPrefix = 'K' or CountryPrefix = 'KL' or CountryPrefix = 'KH6') and (Mode = 'USB' or "
         "Mode = 'LSB')"},
        {"VA3AA", "VE", "", "CW", "Sect = 'ON' and CountryPrefix = 'VE' and Mode = 'CW'"},
        {"K1AA", "K", "", "CW", "EXIT"},
        {"K1AA", "K", "MA", "USB",
         "Sect = 'MA' and (CountryPrefix = 'K' or CountryPrefix = 'KL' or CountryPrefix = 'KH6') and (Mode = 'USB' or "
         "Mode = 'LSB')"},
        {"K1AA", "K", "ON", "CW", "EXIT"},
        // The contest counts states and provinces: NFL, typed, is Newfoundland, never a
        // Florida section, and a US station that sends it counts nothing
        {"K4AA", "K", "FL", "CW",
         "Sect = 'FL' and (CountryPrefix = 'K' or CountryPrefix = 'KL' or CountryPrefix = 'KH6') and Mode = 'CW'", true},
        {"VO1AA", "VE", "NFL", "CW", "Sect = 'NL' and CountryPrefix = 'VE' and Mode = 'CW'", true},
        {"VO1AA", "VE", "NL", "CW", "Sect = 'NL' and CountryPrefix = 'VE' and Mode = 'CW'", true},
        {"K4AA", "K", "NFL", "CW", "EXIT", true},
        {"DL1AA", "DL", "", "CW", "CountryPrefix = 'DL' and Mode = 'CW'"},
        {"DL1AA/MM", "DL", "R1", "CW", "Sect = 'R1' and Mode = 'CW'"},
        {"DL1AA/MM", "DL", "", "CW", "EXIT"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.call) + " " + c.sect);
        Contact contact;
        contact.SetCallSign(QString::fromLatin1(c.call));
        ASSERT_EQ(contact.CountryPrefix(), QString::fromLatin1(c.country));
        contact.SetWPXPrefix(QString::fromLatin1(c.call).left(3));
        if (c.typed) {
            QLineEdit box(QString::fromLatin1(c.sect));
            contest->contestobj()->Exchange1Changed(contact, &box);
        } else {
            contact.SetSect(QString::fromLatin1(c.sect));
        }
        contact.SetMode(QString::fromLatin1(c.mode));
        contact.SetFreq(28025);
        EXPECT_EQ(contest->contestobj()->MultSqlString(contact).toStdString(), c.condition);
        // Off 10 m the contact is logged but counts no multiplier.
        contact.SetFreq(21025);
        EXPECT_EQ(contest->contestobj()->MultSqlString(contact).toStdString(), "EXIT");
    }
}

// The space bar reads the call history of the contact being entered, not the station's active
// contact of the other window; ARRL 160 m passes over ON, which names no section of its own.
TEST_F(StateProvinceRulesTest, TheSpaceBarReadsTheCallHistoryOfTheContactHandedIn) {
    SetMe(QStringLiteral("W1AW cq=5 itu=8 state=CT sent=CT"));
    AddLookup("48SDC14P", "CT", "CT");
    AddLookup("50SDC14PX", "CT", "CT");
    AddLookup("13P", "ON", "ON");
    AddLookup("13P", "QC", "QC");
    AddLookup("Section", "ONE", "ONE");
    AddLookup("ARRL8VE", "VE2", "QC");
    const struct {
        const char* contest;
        const char* call;
        const char* state;
        const char* section;
        const char* box;
    } cases[] = {
        {"CQ160CW", "K1XX", "CT", "", "CT"},
        {"LOTWCW", "K1XX", "CT", "", "CT"},
        {"ARRL10M", "K1XX", "CT", "", "CT"},
        {"ARRLRTTY", "K1XX", "CT", "", "CT"},
        {"RAC", "VE3XX", "ON", "", "ON"},
        {"ARRL160", "VE3XX", "", "ONE", "ONE"},
        // ON from the history gives way to the section of the call area, where the area has one
        {"ARRL160", "VE2XX", "", "ON", "QC"},
        {"ARRL160", "VE3XX", "", "ON", ""},
    };
    const bool lookup = gCallHistoryLookup;
    gCallHistoryLookup = true;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.contest) + " " + c.call);
        LoadContest(QString::fromLatin1(c.contest));
        auto other = Make(QStringLiteral("W5AA"), QStringLiteral("00:01"), 1830, QStringLiteral("CW"));
        other->CallHist()->SetState(QStringLiteral("TX"));
        other->CallHist()->SetSect(QStringLiteral("STX"));
        other->CallHist()->SetCallHistoryValid(true);
        station->SetCurrentContact(1, other);
        station->SetCurrentContact(2, other);
        auto contact = Make(QString::fromLatin1(c.call), QStringLiteral("00:02"), 28025, QStringLiteral("CW"));
        contact->CallHist()->SetState(QString::fromLatin1(c.state));
        contact->CallHist()->SetSect(QString::fromLatin1(c.section));
        contact->CallHist()->SetCallHistoryValid(true);
        QLineEdit exchange, section, zone, grid;
        contest->SpacePressed(*contact, false, &exchange, &section, &zone, &grid);
        EXPECT_EQ(exchange.text().toStdString(), c.box);
    }
    gCallHistoryLookup = lookup;
}

TEST_F(StateProvinceRulesTest, ContestPeriods) {
    const auto at = [](const char* text) {
        QDateTime t = QDateTime::fromString(QString::fromLatin1(text), QStringLiteral("yyyy-MM-dd HH:mm"));
        t.setTimeSpec(Qt::UTC);
        return t;
    };
    CCQ160 cq160;
    CArrl160 arrl160;
    CArrl10m arrl10;
    CArrlRtty rtty;
    CTaraRtty tara;
    CRAC rac;
    CLotW lotw;
    const struct {
        IContest* rules;
        const char* date;
        const char* start;
        const char* end;
    } cases[] = {
        // CQ 160: the Friday on or before, 22:00, for two days
        {&cq160, "2026-01-23 10:00", "2026-01-23 22:00", "2026-01-25 22:00"},
        {&cq160, "2026-01-22 23:00", "2026-01-16 22:00", "2026-01-18 22:00"},
        // ARRL 160: a Saturday gives the Friday before, 42 hours
        {&arrl160, "2026-12-05 12:00", "2026-12-04 22:00", "2026-12-06 16:00"},
        // ARRL 10 m: the Saturday on or before, two days
        {&arrl10, "2026-12-13 09:00", "2026-12-12 00:00", "2026-12-14 00:00"},
        // RTTY Roundup: Saturday 18:00 to Monday 00:00
        {&rtty, "2026-01-03 02:00", "2026-01-03 18:00", "2026-01-05 00:00"},
        {&tara, "2026-06-14 12:00", "2026-06-13 00:00", "2026-06-14 00:00"},
        {&lotw, "2026-06-13 12:00", "2026-06-13 00:00", "2026-06-14 00:00"},
        // RAC: 1 July of the year
        {&rac, "2026-03-09 12:00", "2026-07-01 00:00", "2026-07-02 00:00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.date);
        EXPECT_EQ(c.rules->StartOfContest(at(c.date)), at(c.start));
        EXPECT_EQ(c.rules->EndOfContest(at(c.date)), at(c.end));
    }
}

}  // namespace
}  // namespace DxRulesTest
