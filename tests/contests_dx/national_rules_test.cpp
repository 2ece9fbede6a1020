// The Dutch, French, Belgian, Portuguese, Italian and Spanish national contests over small
// tables of contacts and single members, worked by hand from their rules: the cases the road
// tables leave out (mode categories, periods, spots, texts with a trailing blank, the score
// members and the space bar's call history).

#include <gtest/gtest.h>

#include <QLineEdit>

#include "contest/contest.h"
#include "contest/contest_instance.h"
#include "contest/i_contest.h"
#include "core/startup_settings.h"
#include "logdb/call_history.h"
#include "logdb/contact.h"
#include "logdb/packet_spot.h"
#include "tests/contests_dx/rules_harness.h"

namespace DxRulesTest {
namespace {

using NationalRulesTest = RulesHarness;

QDateTime NationalUtc(const char* text) {
    QDateTime t = QDateTime::fromString(QString::fromLatin1(text), QStringLiteral("yyyy-MM-dd HH:mm"));
    t.setTimeSpec(Qt::UTC);
    return t;
}

TEST_F(NationalRulesTest, PaccChecksTheModeCategoryThenTheExchange) {
    Run(R"(
contest PACC
me PA3ABC sent=GR mode=CW
lookup Provincie GR=GR NH=NH
qso 12:01 | 14080 | RTTY | DL1AA | Exchange1=5  |   |     | 3Invalid Mode Category selected
qso 12:02 | 14200 | USB  | DL2AA | Exchange1=5  |   |     | No SSB qso allowed in Mode Category CW
qso 12:03 | 14025 | CW   | DL3AA | Exchange1=5  | 1 | 100 |
# the exchange's refusal comes before the mode's
qso 12:04 | 14080 | RTTY | PA1AA | Exchange1=XX |   |     | Ongeldige provincie!!
qso 12:05 | 14025 | CW   | PA2AA | Exchange1=NH | 1 | 100 |
# a serial number 0 is refused from every station abroad, on 160 m too
qso 12:06 | 1825  | CW   | G4AA  | Exchange1=0  |   |     | Ongeldig volgnummer
qso 12:07 | 1825  | CW   | G4BB  | Exchange1=12 | 1 | 100 |
qso 12:08 | 1825  | CW   | G4CC  | Exchange1=AB1 |  |     | Ongeldig volgnummer!.
me PA3ABC sent=GR mode=SSB
qso 12:09 | 14025 | CW   | DL4AA | Exchange1=6  |   |     | No CW qso allowed in Mode Category SSB
# a mixed log takes an RTTY contact without a question, but the contest runs on CW and
# phone only: it counts nothing
me PA3ABC sent=GR mode=MIXED
qso 12:10 | 14080 | RTTY | DL5AA | Exchange1=7  | 0 | 000 |
)");
    // A province that is found is written back even when the mode check refuses the contact.
    SetMe(QStringLiteral("PA3ABC sent=GR mode=CW"));
    auto contact = Make(QStringLiteral("PA4AA"), QStringLiteral("12:11"), 14080, QStringLiteral("RTTY"));
    contact->SetSect(QStringLiteral("gr"));
    EXPECT_EQ(contest->contestobj()->QsoErrorString(*contact), QStringLiteral("3Invalid Mode Category selected"));
    EXPECT_EQ(contact->Sect(), QStringLiteral("GR"));
}

TEST_F(NationalRulesTest, PaccPeriodPrintLineAndCabrilloOfALongSentExchange) {
    SetMe(QStringLiteral("PA3ABC sent=ZUID_NH"));
    LoadContest(QStringLiteral("PACC"));
    IContest& rules = *contest->contestobj();
    EXPECT_EQ(rules.StartOfContest(NationalUtc("2026-11-28 10:00")), NationalUtc("2026-11-28 12:00"));
    EXPECT_EQ(rules.StartOfContest(NationalUtc("2026-12-04 10:00")), NationalUtc("2026-11-28 12:00"));
    EXPECT_EQ(rules.EndOfContest(NationalUtc("2026-11-28 13:00")), NationalUtc("2026-11-29 12:00"));
    auto contact = Make(QStringLiteral("DL1AA"), QStringLiteral("12:30"), 14025, QStringLiteral("CW"));
    contact->SetSNT(QStringLiteral("599"));
    contact->SetRCV(QStringLiteral("599"));
    contact->SetExchange1(QStringLiteral("5"));
    contact->SetNR(5);
    contact->SetPoints(1);
    EXPECT_TRUE(rules.GenericPrintString(*contact).contains(QStringLiteral("599  ??  DL1AA")))
        << rules.GenericPrintString(*contact).toStdString();
    EXPECT_EQ(rules.CabrilloString(*contact), QStringLiteral("PA3ABC        599 NH     DL1AA         599 005  "));
}

TEST_F(NationalRulesTest, RefRunsSaturdayMorningToSundayEvening) {
    SetMe(QStringLiteral("F5ABC sent=75"));
    LoadContest(QStringLiteral("REFCW"));
    IContest& rules = *contest->contestobj();
    // A contact on the contest Sunday lies inside the period of its own time stamp.
    const QDateTime sunday = NationalUtc("2026-11-29 15:00");
    EXPECT_LE(rules.StartOfContest(sunday), sunday);
    EXPECT_GE(rules.EndOfContest(sunday), sunday);
    EXPECT_EQ(rules.StartOfContest(sunday), NationalUtc("2026-11-28 06:00"));
    EXPECT_EQ(rules.EndOfContest(sunday), NationalUtc("2026-11-29 18:00"));
    // Before 06:00 on Saturday the period has not begun.
    EXPECT_GT(rules.StartOfContest(NationalUtc("2026-11-28 05:00")), NationalUtc("2026-11-28 05:00"));
}

TEST_F(NationalRulesTest, RefSocietyStationSendsDepartmentZeroZero) {
    Run(R"(
contest REFCW
me F5ABC sent=75
lookup REF 00=00 07=07 75=75
lookup REFHQ F8XYZ=F8XYZ
qso 07:00 | 14025 | CW | F8XYZ | Exchange1=75 |   |     | F8XYZ has department 00
qso 07:01 | 14025 | CW | F8XYZ | Exchange1=00 | 6 | 100 |
qso 07:02 | 14025 | CW | F6AA  | Exchange1=7  | 6 | 100 |
qso 07:03 | 14025 | CW | F6BB  | Exchange1=12 |   |     | Missing/Invalid department: 01-95
total points=12 m1=2 m2=0 m3=0 score=24
)");
    // A REF station whose department is unknown is never a multiplier.
    auto contact = Make(QStringLiteral("F6CC"), QStringLiteral("07:04"), 14025, QStringLiteral("CW"));
    contact->SetSect(QString());
    EXPECT_EQ(contest->contestobj()->MultSqlString(*contact), QString());
}

TEST_F(NationalRulesTest, UbaDxRefusalsScoreAndSpots) {
    SetMe(QStringLiteral("DL1ABC sent=001"));
    LoadContest(QStringLiteral("UBACW"));
    AddLookup(QStringLiteral("ON"), QStringLiteral("LG"), QStringLiteral("LG"));
    IContest& rules = *contest->contestobj();
    const struct {
        const char* call;
        int nr;
        const char* exchange;
        const char* error;
    } cases[] = {
        {"ON5AA", 12, "XX", "XX is no Belgian province: AN BR BW HT LB LG LU NM OV VB WV"},
        {"ON5AA", 12, "", "Missing ON province: AN BR BW HT LB LG LU NM OV VB WV"},
        {"ON5AA", 12, "LG", ""},
        {"ON5AA", 0, "LG", "Missing NR"},
        {"F1AA", 5, "AN", "No ON province allowed"},
        {"F1AA", 5, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.call) + " " + c.exchange);
        auto contact = Make(QString::fromLatin1(c.call), QStringLiteral("13:30"), 14025, QStringLiteral("CW"));
        contact->SetNR(c.nr);
        contact->SetExchange1(QString::fromLatin1(c.exchange));
        EXPECT_EQ(rules.QsoErrorString(*contact).toStdString(), c.error);
    }
    // No multiplier: the points alone; else points times both counts.
    EXPECT_EQ(rules.ComputeScore(7, 0, 0, 0), 7.0);
    EXPECT_EQ(rules.ComputeScore(7, 2, 1, 0), 21.0);
    // A Belgian spot can be a needed prefix, never a needed province.
    PacketSpot spot;
    spot.SetCallSign(QStringLiteral("ON5AA"));
    spot.SetCountryPrefix(QStringLiteral("ON"));
    spot.SetWPXPrefix(QStringLiteral("ON5"));
    spot.SetExchange1(QStringLiteral("LG"));
    EXPECT_EQ(rules.MultSqlString(spot), QStringLiteral("EXIT"));
    EXPECT_EQ(rules.MultSqlString2(spot), QStringLiteral("WPXPrefix = 'ON5'"));
    // A Belgian station whose sent exchange ends in its serial number writes "??" as its province.
    SetMe(QStringLiteral("ON4ABC sent=001"));
    auto contact = Make(QStringLiteral("DL2AA"), QStringLiteral("13:31"), 14025, QStringLiteral("CW"));
    contact->SetSNT(QStringLiteral("599"));
    contact->SetRCV(QStringLiteral("599"));
    contact->SetSentNR(1);
    contact->SetNR(3);
    EXPECT_EQ(rules.CabrilloString(*contact), QStringLiteral("ON4ABC        599 0001 ?? DL2AA         599 0003    "));
    EXPECT_EQ(rules.StartOfContest(NationalUtc("2026-11-28 10:00")), NationalUtc("2026-11-28 13:00"));
}

TEST_F(NationalRulesTest, PortugalScoreSpotsAndTheWorkedCallsHistory) {
    SetMe(QStringLiteral("DL1ABC sent=001"));
    LoadContest(QStringLiteral("PORTUGAL"));
    IContest& rules = *contest->contestobj();
    // Each district five times, in the claimed score and in the score query alike.
    EXPECT_EQ(rules.ComputeScore(10, 3, 2, 0), 130.0);
    EXPECT_EQ(rules.ScoreSqlString(), QStringLiteral("(m1 + 5 * m2 + m3) * TotalPoints as TotalScore"));
    PacketSpot spot;
    spot.SetCallSign(QStringLiteral("CT1AA"));
    spot.SetCountryPrefix(QStringLiteral("CT"));
    spot.SetSect(QStringLiteral("AV"));
    EXPECT_EQ(rules.MultSqlString2(spot), QStringLiteral("EXIT"));
    // Exactly 3500 kHz is refused as 160 m.
    log->SetOperatorCategory(QStringLiteral("SINGLE-OP"));
    auto low = Make(QStringLiteral("CT1AA"), QStringLiteral("12:00"), 3500, QStringLiteral("CW"));
    low->SetSect(QStringLiteral("AV"));
    EXPECT_EQ(rules.QsoErrorString(*low), QStringLiteral("160 mtr qsos NOT allowed"));
    // A log of another operator category (one made before File > New offered single operators
    // only) is refused above 3500 kHz.
    log->SetOperatorCategory(QStringLiteral("MULTI-ONE"));
    auto multi = Make(QStringLiteral("CT1AA"), QStringLiteral("12:00"), 14025, QStringLiteral("CW"));
    multi->SetSect(QStringLiteral("AV"));
    EXPECT_EQ(rules.QsoErrorString(*multi), QStringLiteral("Only Single-Op All Band category is allowed"));
    EXPECT_EQ(rules.QsoErrorString(*low), QStringLiteral("160 mtr qsos NOT allowed"));
    log->SetOperatorCategory(QStringLiteral("SINGLE-OP"));

    // The space bar reads the call history of the contact handed in, not the active one.
    const bool lookup = gCallHistoryLookup;
    gCallHistoryLookup = true;
    auto active = Make(QStringLiteral("CT1BB"), QStringLiteral("12:00"), 14025, QStringLiteral("CW"));
    active->CallHist()->SetSect(QStringLiteral("LX"));
    active->CallHist()->SetCallHistoryValid(true);
    station->SetCurrentContact(1, active);
    station->SetCurrentContact(2, active);
    auto worked = Make(QStringLiteral("CT1AA"), QStringLiteral("12:01"), 14025, QStringLiteral("CW"));
    worked->CallHist()->SetSect(QStringLiteral("AV"));
    worked->CallHist()->SetCallHistoryValid(true);
    QLineEdit exchange, section, zone, grid;
    rules.SpacePressed(*worked, false, &exchange, &section, &zone, &grid);
    EXPECT_EQ(exchange.text(), QStringLiteral("AV"));
    EXPECT_EQ(worked->Sect(), QStringLiteral("AV"));
    gCallHistoryLookup = lookup;
}

TEST_F(NationalRulesTest, AriDxEndsAtElevenFiftyNineAndKeepsTheExactMode) {
    SetMe(QStringLiteral("DL1ABC sent=001"));
    LoadContest(QStringLiteral("ARIDX"));
    IContest& rules = *contest->contestobj();
    const QDateTime noonSunday = NationalUtc("2026-11-29 12:00");
    EXPECT_EQ(rules.StartOfContest(noonSunday), NationalUtc("2026-11-28 12:00"));
    EXPECT_EQ(rules.EndOfContest(noonSunday), NationalUtc("2026-11-29 11:59"));
    EXPECT_GT(noonSunday, rules.EndOfContest(noonSunday));
    auto contact = Make(QStringLiteral("I1AA"), QStringLiteral("13:00"), 14200, QStringLiteral("USB"));
    EXPECT_EQ(rules.DupeSqlString(*contact), QStringLiteral(" and Mode = 'USB' "));
    PacketSpot spot;
    spot.SetCallSign(QStringLiteral("I1AA"));
    spot.SetCountryPrefix(QStringLiteral("I"));
    EXPECT_EQ(rules.DupeSqlString(spot), QString());
    // The province's refusal ends in a blank; NR takes the value of Sect before the test.
    contact->SetSect(QStringLiteral("XX"));
    contact->SetNR(7);
    EXPECT_EQ(rules.QsoErrorString(*contact), QStringLiteral("Missing/Invalid ARI Province "));
    EXPECT_EQ(contact->NR(), 0);
    // A station of the own country: no points, its country still counts.
    auto own = Make(QStringLiteral("DL2AA"), QStringLiteral("13:01"), 14200, QStringLiteral("USB"));
    EXPECT_EQ(rules.ComputePoints(*own), 0);
    EXPECT_EQ(rules.MultSqlString(*own), QStringLiteral("CountryPrefix = 'DL'"));
}

TEST_F(NationalRulesTest, KingOfSpainSpotIsNeverACountryMultiplier) {
    SetMe(QStringLiteral("DL1ABC sent=001"));
    LoadContest(QStringLiteral("KINGEACW"));
    IContest& rules = *contest->contestobj();
    PacketSpot spot;
    spot.SetCallSign(QStringLiteral("F1AA"));
    spot.SetCountryPrefix(QStringLiteral("F"));
    EXPECT_EQ(rules.MultSqlString2(spot), QString());
    EXPECT_EQ(rules.MultSqlString(spot), QString());
    PacketSpot spanish;
    spanish.SetCallSign(QStringLiteral("EA1AA"));
    spanish.SetCountryPrefix(QStringLiteral("EA"));
    spanish.SetSect(QStringLiteral("M"));
    EXPECT_EQ(rules.MultSqlString(spanish), QStringLiteral("Sect = 'M'"));
    EXPECT_EQ(rules.MultSqlString2(spanish), QString());
    auto contact = Make(QStringLiteral("F1AA"), QStringLiteral("13:00"), 14025, QStringLiteral("CW"));
    EXPECT_EQ(rules.MultSqlString2(*contact), QStringLiteral(" CountryPrefix = 'F'"));
    // Serial numbers run on each band in multi-two and multi-multi logs only.
    for (const char* category : {"MULTI-TWO", "MULTI-MULTI", "SINGLE-OP"}) {
        log->SetOperatorCategory(QString::fromLatin1(category));
        EXPECT_EQ(rules.IsQsoNumbersByBand(), QLatin1String(category) != QLatin1String("SINGLE-OP")) << category;
    }
}

}  // namespace
}  // namespace DxRulesTest
