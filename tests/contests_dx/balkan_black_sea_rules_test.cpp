// The Bulgarian, Black Sea, Turkish, Hungarian, Serbian and Romanian contests' rules beside the
// log: what the road tables leave out - spots judged by the zone of their call, the contest
// periods, the call history of the contact handed in and the print lines' edges.

#include <gtest/gtest.h>

#include <QLineEdit>

#include "contest/contest.h"
#include "contest/contest_instance.h"
#include "contest/i_contest.h"
#include "core/startup_settings.h"
#include "logdb/call_history.h"
#include "logdb/contact.h"
#include "logdb/country.h"
#include "logdb/packet_spot.h"
#include "network/packet.h"
#include "tests/contests_dx/rules_harness.h"

namespace DxRulesTest {
namespace {

using BalkanBlackSeaRulesTest = RulesHarness;

// A spot as the cluster announces it, with what the spot road derives from the call before the
// rules see it.
std::unique_ptr<PacketSpot> BalkanSpotFromCluster(const QString& call, const QString& kHz) {
    const QString line =
        (QStringLiteral("DX de LZ1ABC:    ") + kHz + QStringLiteral("  ") + call).leftJustified(70) + QStringLiteral("2201Z");
    QString comment, spotter, frequency, parsedCall;
    TovoLoggerCommon::ParseDxDeLine(line, comment, spotter, frequency, parsedCall);
    auto spot = std::make_unique<PacketSpot>();
    spot->SetCallSign(parsedCall);
    spot->SetWPXPrefix();
    spot->SetCountryPrefix(spot->Country().CountryPrefix());
    spot->SetFreq(frequency.toDouble());
    spot->SetMode(QStringLiteral("CW"));
    return spot;
}

TEST_F(BalkanBlackSeaRulesTest, AUsaSpotOfDistrictSixIsZoneSix) {
    SetMe(QStringLiteral("DL1ABC cq=14 itu=28 sent=28"));
    const struct {
        const char* contest;
        bool secondKind;  // BSCI judges zones as its second multiplier
    } cases[] = {{"BSCI", true}, {"TRCDX", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.contest);
        LoadContest(QString::fromLatin1(c.contest));
        auto spot = BalkanSpotFromCluster(QStringLiteral("W6ABC"), QStringLiteral("14025.0"));
        ASSERT_EQ(spot->CallSign(), QStringLiteral("W6ABC"));
        const QString condition = c.secondKind ? contest->MultSqlString2(*spot) : contest->MultSqlString(*spot);
        EXPECT_EQ(condition, QStringLiteral("Sect = '06'"));
        // The spot keeps the zone as a number.
        EXPECT_EQ(spot->Sect(), QStringLiteral("6"));
    }
    // A spot of a BSCI member country is a country multiplier; any other is none.
    LoadContest(QStringLiteral("BSCI"));
    EXPECT_EQ(contest->MultSqlString(*BalkanSpotFromCluster(QStringLiteral("DL2ABC"), QStringLiteral("14025.0"))),
              QStringLiteral("CountryPrefix = 'DL'"));
    EXPECT_EQ(contest->MultSqlString(*BalkanSpotFromCluster(QStringLiteral("W6ABC"), QStringLiteral("14025.0"))),
              QStringLiteral("EXIT"));
}

TEST_F(BalkanBlackSeaRulesTest, LzDxZonesFromTheCall) {
    Run(R"(
contest LZDX
me DL1ABC cq=14 itu=28 sent=28
# an empty section box gets the zone of the call's district
qso 00:01 | 14025 | CW | W6ABC |        | 3 | 100 |
cab 28 / 06
# a zone copied as 8 is stored 08; the multiplier is the call's zone 06, worked already
qso 00:02 | 14025 | CW | W6XYZ | Sect=8 | 3 | 000 |
cab 28 / 08
total points=6 m1=1 m2=0 m3=0 score=6
)");
    // A station outside Bulgaria without a zone is refused.
    auto c = Make(QStringLiteral("DL2ABC"), QStringLiteral("00:03"), 14025, QStringLiteral("CW"));
    EXPECT_EQ(contest->contestobj()->QsoErrorString(*c), QStringLiteral("Section"));
    EXPECT_EQ(contest->contestobj()->GenericPrintStringHeader().size(), 83);
}

// The space bar reads the call history of the contact handed in, not of the active window's.
TEST_F(BalkanBlackSeaRulesTest, BsciOffersTheCallHistoryOfTheContactHandedIn) {
    SetMe(QStringLiteral("DL1ABC cq=14 itu=28 sent=28"));
    LoadContest(QStringLiteral("BSCI"));
    const bool lookup = gCallHistoryLookup;
    gCallHistoryLookup = true;
    auto other = Make(QStringLiteral("JA1AA"), QStringLiteral("12:00"), 14025, QStringLiteral("CW"));
    other->CallHist()->SetSect(QStringLiteral("45"));
    other->CallHist()->SetCallHistoryValid(true);
    station->SetCurrentContact(1, other);
    const struct {
        const char* call;
        const char* history;
        const char* box;
    } cases[] = {
        {"F5ABC", "BSHQ5", "BSHQ5"},
        // no history: the zone of the call
        {"W6ABC", "", "06"},
        // a portable call takes no history
        {"F5ABC/P", "BSHQ5", "27"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.call);
        auto contact = Make(QString::fromLatin1(c.call), QStringLiteral("12:01"), 14025, QStringLiteral("CW"));
        contact->CallHist()->SetSect(QString::fromLatin1(c.history));
        contact->CallHist()->SetCallHistoryValid(true);
        QLineEdit exchange, section, zone, grid;
        contest->SpacePressed(*contact, false, &exchange, &section, &zone, &grid);
        EXPECT_EQ(section.text().toStdString(), c.box);
    }
    gCallHistoryLookup = lookup;
    // The sent zone is written with two digits, a designation upper-cased.
    auto c = Make(QStringLiteral("W1XYZ"), QStringLiteral("12:02"), 14025, QStringLiteral("CW"));
    c->SetSect(QStringLiteral("05"));
    log->SetSentExchange(QStringLiteral("3"));
    EXPECT_EQ(contest->contestobj()->CabrilloString(*c), QStringLiteral("DL1ABC        599 03     W1XYZ         599 05        "));
    log->SetSentExchange(QStringLiteral("599 bshq5"));
    EXPECT_TRUE(contest->contestobj()->CabrilloString(*c).startsWith(QStringLiteral("DL1ABC        599 BSHQ5  W1XYZ")));
}

TEST_F(BalkanBlackSeaRulesTest, ContestPeriods) {
    auto at = [](const char* text) { return QDateTime::fromString(QString::fromLatin1(text), Qt::ISODate); };
    const struct {
        const char* contest;
        const char* start;
        const char* end;
    } cases[] = {
        {"LZDX", "2026-11-21T12:00:00Z", "2026-11-22T12:00:00Z"},
        {"BSCI", "2026-11-21T12:00:00Z", "2026-11-22T12:00:00Z"},
        {"HADX", "2026-11-21T12:00:00Z", "2026-11-22T12:00:00Z"},
        // Saturday 21:00 for 17 hours: Sunday 14:00
        {"YUDX", "2026-11-21T21:00:00Z", "2026-11-22T14:00:00Z"},
        {"TRCDX", "2026-11-21T12:00:00Z", "2026-11-22T12:00:00Z"},
        {"YOHFDX", "2026-11-21T12:00:00Z", "2026-11-22T12:00:00Z"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.contest);
        LoadContest(QString::fromLatin1(c.contest));
        EXPECT_EQ(contest->StartOfContest(at("2026-11-22T08:00:00Z")), at(c.start));
        EXPECT_EQ(contest->EndOfContest(at("2026-11-22T08:00:00Z")), at(c.end));
    }
    LoadContest(QStringLiteral("YOHFDX"));
    EXPECT_EQ(contest->contestobj()->MinimumOffTime(), 10);
}

TEST_F(BalkanBlackSeaRulesTest, HaDxNumbersByBandOnlyInAMultiMultiLog) {
    const struct {
        const char* category;
        bool byBand;
    } cases[] = {{"SINGLE-OP", false}, {"MULTI-ONE", false}, {"MULTI-MULTI", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.category);
        SetMe(QStringLiteral("DL1ABC cq=14 itu=28 sent=001 category=") + QString::fromLatin1(c.category));
        LoadContest(QStringLiteral("HADX"));
        EXPECT_EQ(contest->contestobj()->IsQsoNumbersByBand(), c.byBand);
    }
}

// A sent exchange longer than its four places is written whole, and the line goes on after it.
TEST_F(BalkanBlackSeaRulesTest, YuDxPrintsALongSentExchangeWhole) {
    SetMe(QStringLiteral("DL1ABC cq=14 itu=28 sent=599_001"));
    LoadContest(QStringLiteral("YUDX"));
    auto c = Make(QStringLiteral("YU1ABC"), QStringLiteral("21:30"), 14025, QStringLiteral("CW"));
    c->SetSNT(QStringLiteral("599"));
    c->SetRCV(QStringLiteral("599"));
    c->SetNR(12);
    c->SetPoints(2);
    const QString line = contest->contestobj()->GenericPrintString(*c);
    EXPECT_TRUE(line.endsWith(QStringLiteral(" 599 599 001  YU1ABC          599 0012         2"))) << line.toStdString();
    log->SetSentExchange(QStringLiteral("5"));
    EXPECT_TRUE(contest->contestobj()->GenericPrintString(*c).contains(QStringLiteral(" 599 05     YU1ABC")));
}

// The exchange box of a contact outside Romania shows its serial number as stored.
TEST_F(BalkanBlackSeaRulesTest, YoShowsTheStoredSerialNumber) {
    SetMe(QStringLiteral("DL1ABC cq=14 itu=28 sent=001"));
    LoadContest(QStringLiteral("YOHFDX"));
    auto c = Make(QStringLiteral("F5ABC"), QStringLiteral("12:30"), 14025, QStringLiteral("CW"));
    QLineEdit box;
    box.setText(QStringLiteral("7"));
    c->SetExchange1(QStringLiteral("7"));
    contest->contestobj()->Exchange1Changed(*c, &box);
    EXPECT_EQ(c->Exchange1(), QStringLiteral("007"));
    QLineEdit shown;
    contest->contestobj()->UpdateContactInfoFromContact(*c, &shown);
    EXPECT_EQ(shown.text(), QStringLiteral("007"));
    c->SetSentNR(1000);
    c->SetSNT(QStringLiteral("599"));
    c->SetRCV(QStringLiteral("599"));
    c->SetPoints(2);
    EXPECT_TRUE(contest->contestobj()->GenericPrintString(*c).contains(QStringLiteral(" 599 1000  F5ABC           599   007")));
}

}  // namespace
}  // namespace DxRulesTest
