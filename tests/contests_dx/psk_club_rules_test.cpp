// The PSK and club-member contests' rules beside the log: the WWPMC sent exchange checked once
// as its log opens (never while spots and contacts are judged), the points by who works whom,
// the EU PSK special case and the contest periods.

#include <gtest/gtest.h>

#include "contest/contest.h"
#include "contest/contest_instance.h"
#include "contest/i_contest.h"
#include "contest/score_queries.h"
#include "contests/dx/c_eu_psk_dx.h"
#include "contests/dx/c_wwpmc.h"
#include "core/text_utils.h"
#include "logdb/contact.h"
#include "logdb/country.h"
#include "logdb/dupe_mult_queries.h"
#include "logdb/packet_spot.h"
#include "network/packet.h"
#include "platform/msg_box.h"
#include "tests/contests_dx/rules_harness.h"

namespace DxRulesTest {
namespace {

using PskClubRulesTest = RulesHarness;
using Platform::MsgBoxRecorder;

// A spot as the cluster announces it: a "DX de" line cut at its columns.
std::unique_ptr<PacketSpot> PskClubSpotFromClusterLine(const QString& call, const QString& kHz, const QString& comment) {
    // The padding puts each part at a fixed column: with a frequency of seven characters such as
    // 14025.0 the call starts at column 26, the comment at 39 and the time at 70, counted from 0.
    // leftJustified does not shorten, so a call over 13 characters or a comment over 31 would push
    // the later parts out of place.
    const QString line = (QStringLiteral("DX de W3LPL:     ") + kHz + QStringLiteral("  ") + call).leftJustified(39) +
                         comment.leftJustified(31) + QStringLiteral("2201Z");
    QString parsedComment, spotter, frequency, parsedCall;
    // The four results are all plain strings, so a swapped order would still compile; the comment
    // comes first and the call last.
    TovoLoggerCommon::ParseDxDeLine(line, parsedComment, spotter, frequency, parsedCall);
    auto spot = std::make_unique<PacketSpot>();
    spot->SetCallSign(parsedCall);
    // Takes no argument and so depends on what the spot already holds; keep it and the country
    // lookup below after SetCallSign.
    spot->SetWPXPrefix();
    spot->SetCountryPrefix(spot->Country().CountryPrefix());
    spot->SetFreq(frequency.toDouble());
    // The mode is fixed and not worked out from the frequency, so the helper suits CW spots only.
    spot->SetMode(QStringLiteral("CW"));
    spot->SetComment(parsedComment + QStringLiteral(" "));
    spot->Setspotter(spotter);
    return spot;
}

// Goes through two phases on one log. First LogOpened may correct the sent exchange and show a
// message; then spots, contacts and a score rebuild must leave the log's fields alone and show
// none.
TEST_F(PskClubRulesTest, WwpmcChecksTheSentExchangeOnceAsTheLogOpens) {
    AddLookup("WWPMC", "BEN", "BEN");
    AddLookup("WWPMC", "SBW", "SBW");
    // The underscores stand for spaces, so the log starts with the offered text and not with a
    // usable value.
    SetMe(QStringLiteral("DL1ABC cq=14 itu=28 sent=PMC_abbr._or_CQ"));
    LoadContest(QStringLiteral("WWPMC"));
    // Emptied after loading, so that the single box counted below can only come from LogOpened.
    MsgBoxRecorder::Clear();
    contest->contestobj()->LogOpened(*log);
    ASSERT_EQ(MsgBoxRecorder::Boxes().size(), 1u) << MsgBoxRecorder::Texts().join('\n').toStdString();
    EXPECT_TRUE(MsgBoxRecorder::Texts().join('\n').contains("replaced by CQ zone 01"));
    // The replacement is zone 01 although the station is set up with cq=14.
    EXPECT_EQ(log->SentExchange(), "01");
    EXPECT_EQ(log->SubType(), "PMC");
    // Opened again it is valid: no second message; a zone typed as one digit gets its two.
    MsgBoxRecorder::Clear();
    contest->contestobj()->LogOpened(*log);
    log->SetSentExchange(QStringLiteral("7"));
    contest->contestobj()->LogOpened(*log);
    EXPECT_EQ(log->SentExchange(), "07");
    EXPECT_TRUE(MsgBoxRecorder::Boxes().empty());

    // Judging spots and contacts and rebuilding the score write nothing into the log and ask
    // nothing, whatever the sent exchange holds.
    log->SetSentExchange(QStringLiteral("BEN"));
    // Emptied on purpose: opening the log had filled it with PMC, so a write during judging would
    // show up in the last check.
    log->SetSubType(QString());
    for (const auto& [call, comment] : {std::pair{"DL2AA", "SBW"}, std::pair{"K1AA", "5"}, std::pair{"DL3AA", "BEN"}}) {
        auto spot = PskClubSpotFromClusterLine(QString::fromLatin1(call), QStringLiteral("14025.0"), QString::fromLatin1(comment));
        // The result is dropped because only side effects matter here. The three spots cover
        // another member, a zone and the own abbreviation.
        DBInterface::IsMultiplier(*spot);
    }
    // The points are 10+5+5 = 20, and the two abbreviations SBW and BEN are the multipliers, which
    // gives 40. The zone and the two refused contacts add no multiplier.
    Run(QStringLiteral("qso 00:01 | 14025 | CW | DL2AA | Exchange1=SBW | 10 | 100 |\n"
                       "qso 00:02 | 14025 | CW | K1AA  | Exchange1=7   | 5  | 000 |\n"
                       "cab99 \"DL1ABC        599 BEN K1AA          599 007\"\n"
                       "qso 00:03 | 14025 | CW | DL3AA | Exchange1=BEN | 5  | 100 |\n"
                       "qso 00:04 | 14025 | CW | K1AB  | Exchange1=41  |    |     | Invalid PMC or CQ zone\n"
                       "qso 00:05 | 14025 | CW | K1AC  |               |    |     | Empty exchange\n"
                       "total points=20 m1=2 m2=0 m3=0 score=40\n"));
    contest->contestobj()->Nummults();
    // The hook is called only if one is set; without it the checks below cover the spots, the
    // contacts and the multiplier count.
    if (ContactHooks::RebuildScore) ContactHooks::RebuildScore();
    EXPECT_TRUE(MsgBoxRecorder::Boxes().empty()) << MsgBoxRecorder::Texts().join('\n').toStdString();
    EXPECT_EQ(log->SentExchange(), "BEN");
    EXPECT_EQ(log->SubType(), "");
}

// PointsFor gets both exchanges as arguments, so no contest is loaded, but the abbreviations must
// be in the lookup first. ABC has the same form as SBW yet gives 0 because it was not added, and
// 41 lies above the highest CQ zone, 40. An empty own exchange or the offered text also gives 0,
// even against a member.
TEST_F(PskClubRulesTest, WwpmcPointsByWhoWorksWhom) {
    AddLookup("WWPMC", "BEN", "BEN");
    AddLookup("WWPMC", "SBW", "SBW");
    const struct {
        const char* received;
        const char* own;
        int points;
    } cases[] = {
        {"SBW", "BEN", 10}, {"BEN", "BEN", 5}, {"07", "BEN", 5}, {"SBW", "05", 25}, {"5", "05", 5},
        {"41", "BEN", 0},   {"ABCD", "BEN", 0}, {"ABC", "BEN", 0}, {"SBW", "", 0},  {"SBW", "PMC abbr. or CQ", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.received) + " from " + c.own);
        EXPECT_EQ(CWWPMC::PointsFor(QString::fromLatin1(c.received), QString::fromLatin1(c.own)), c.points);
    }
}

// Prefix, call and exchange must all fit together. UA9SAA passes with ERCHIS but not with EKXX,
// UA9CAA fails on the letter after its digit, and UN7 has no such letter at all. DL1SAA shows that
// a matching letter and exchange do not help under another prefix.
TEST_F(PskClubRulesTest, EuPskSpecialCase) {
    const struct {
        const char* prefix;
        const char* call;
        const char* exchange;
        bool special;
    } cases[] = {
        {"UA9", "UA9SAA", "ERCHIS", true}, {"UA9", "RA9WAA", "ER", true},   {"UA9", "UA9SAA", "EKXX", false},
        {"UA9", "UA9CAA", "ERCHIS", false}, {"UN", "UN7MAA", "EKXX", true}, {"UN", "UN7MAA", "ERCHIS", false},
        {"UN", "UN7", "EKXX", false},       {"DL", "DL1SAA", "ERCHIS", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.call);
        EXPECT_EQ(CEUPSKDX::IsSpecialCase(c.prefix, c.call, c.exchange), c.special);
    }
}

// The score query gives the claimed score: the points times all multipliers.
TEST_F(PskClubRulesTest, TaraScoreQueryGivesTheClaimedScore) {
    // W4ABC counts again on 7070 for both multipliers, which makes five countries and four
    // locations; DL1AA adds a country only, and the contact without a name adds nothing.
    Run(R"(
contest TARAPSK
me DL1ABC cq=14 itu=28 sent=TOM_DL
# the space bar offers K4, VO1, JA1 and DL as the locations
qso 00:01 | 14070 | PSK31 | W4ABC  | Name=BOB  | 1 | 110 |
qso 00:02 | 14070 | PSK31 | VO1ABC | Name=AL   | 1 | 110 |
qso 00:03 | 14070 | PSK31 | JA1AA  | Name=TARO | 1 | 110 |
qso 00:04 | 14070 | PSK31 | DL1AA  | Name=HANS | 1 | 100 |
qso 00:05 | 7070  | PSK31 | W4ABC  | Name=BOB  | 1 | 110 |
qso 00:06 | 7070  | PSK31 | K1AA   |           |   |     | Missing/Invalid Name
# 5 x (5 + 4)
total points=5 m1=5 m2=4 m3=0 score=45
)");
    auto total = DBInterface::OpenScoreRecordset(true);
    // Stops the test here if there is no row, since the field below is read from that record.
    ASSERT_EQ(total.RecordCount(), 1);
    // 5 x (5 + 4), the claimed score
    EXPECT_EQ(total.Field("TotalScore").toDouble(), 45);
}

// Each row asks with one date and expects the same 24-hour period from both calls. The date may
// lie before the start, as with EUPSKDX, asked at 10:00 for a start at 12:00, or on the second
// day, as with SCCRTTY, where Sunday must lead back to Saturday noon.
TEST_F(PskClubRulesTest, ContestPeriods) {
    const struct {
        const char* name;
        const char* date;
        const char* start;
        const char* end;
    } cases[] = {
        // EPC WW DX runs from Friday noon, also asked from its Saturday
        {"EPCWWDX", "2026-02-07T10:00:00Z", "2026-02-06T12:00:00Z", "2026-02-07T12:00:00Z"},
        {"EUPSKDX", "2026-02-21T10:00:00Z", "2026-02-21T12:00:00Z", "2026-02-22T12:00:00Z"},
        {"TARAPSK", "2026-06-13T10:00:00Z", "2026-06-13T00:00:00Z", "2026-06-14T00:00:00Z"},
        {"SCCRTTY", "2026-08-30T10:00:00Z", "2026-08-29T12:00:00Z", "2026-08-30T12:00:00Z"},
        {"WWPMC", "2026-07-04T10:00:00Z", "2026-07-04T12:00:00Z", "2026-07-05T12:00:00Z"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Must come first in each pass, as the two checks below ask whichever contest is loaded.
        LoadContest(QString::fromLatin1(c.name));
        const QDateTime date = QDateTime::fromString(QString::fromLatin1(c.date), Qt::ISODate);
        EXPECT_EQ(contest->contestobj()->StartOfContest(date), QDateTime::fromString(QString::fromLatin1(c.start), Qt::ISODate));
        // The end is asked with the row's date too, not with the start just found, so both must
        // settle on the same period independently.
        EXPECT_EQ(contest->contestobj()->EndOfContest(date), QDateTime::fromString(QString::fromLatin1(c.end), Qt::ISODate));
    }
}

}  // namespace
}  // namespace DxRulesTest
