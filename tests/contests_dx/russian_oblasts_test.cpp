// The Russian oblast contests: Russian DX and its editions, CQ-M, RDA, Druzhba, Vesk Cup and
// EPC RU DX. The expected figures are the contests' rules worked by hand.

#include <gtest/gtest.h>

#include <QLineEdit>

#include "contest/contest.h"
#include "contest/contest_instance.h"
#include "contest/contest_plugin_api.h"
#include "contest/log_items.h"
#include "contests/dx/c_cqm.h"
#include "contests/dx/c_vesk_cup.h"
#include "contests/dx/russian_oblasts.h"
#include "logdb/contact.h"
#include "tests/contests_dx/rules_harness.h"

namespace DxRulesTest {
namespace {

using RussianOblastsTest = RulesHarness;

// The head the framework writes before a contest's own Cabrillo fields: 30 characters.
const QString kQsoHead = QStringLiteral("QSO: 14025 CW 2026-11-28 1208 ");

// The rows are keyed by the call's digit and the letter after it: UA3AA reads as 3A and gives MA,
// RA3DX as 3D and gives MO. Calls whose pair is not listed, such as UA4ZZ, have no oblast in these
// tests.
const char* kOblasts = "lookup OBLAST 1A=SP 1C=LO 3A=MA 3D=MO 9A=CB 9O=NS 6H=ST\n";

TEST_F(RussianOblastsTest, OblastOfACallUnderEachContestsRules) {
    Run(kOblasts);
    using namespace RussianOblasts;
    // Two rule sets over the same countries and the same series. What the cases below tell apart
    // is mainly how a slash in the call is treated.
    const Rules rusDx{{"UA", "UA2", "UA9", "R1MV", "R1FJ"}, {"R1AN", "RI1AN"}, USeriesAndR(), {"R1AN"}, true,
                      SlashRule::PortableHasNone, 0};
    const Rules vesk{{"UA", "UA2", "UA9", "R1MV", "R1FJ"}, {"R1AN", "RI1AN"}, USeriesAndR(), {"R1AN", "RI1AN"}, false,
                     SlashRule::OnlyPortableKeepsIt, 3};
    // The country is handed in next to the call, so OblastFor is tested without a contact and
    // without a country lookup; the last two fields are the oblasts expected under each rule set.
    struct Case {
        const char* country;
        const char* call;
        const char* rusDx;
        const char* vesk;
    };
    const Case cases[] = {
        {"UA", "UA3AA", "MA", "MA"},
        {"UA", "RA3DX", "MO", "MO"},
        {"UA9", "UA9AA", "CB", "CB"},
        {"UA2", "UA2FA", "KA", "KA"},
        {"R1FJ", "RI1FJ", "FJ", "FJ"},
        // Antarctic bases: no Lookup row needed
        {"UA", "R1ANA", "AN", "AN"},
        {"UA", "UA3AA/ANT", "AN", ""},
        // portable: none in one family, kept in the other
        {"UA", "UA3AA/P", "", "MA"},
        // a slash and three characters: none in either
        {"UA", "UA3AA/QRP", "", ""},
        // a slash and a digit: read by the first digit in one family, none in the other
        {"UA", "UA3AA/1", "MA", ""},
        // a call area the list does not hold
        {"UA", "UA4ZZ", "", ""},
        // too short to have a slash three characters from the end, and no digit at all
        {"UA", "A/P", "", ""},
        {"UA", "U/P", "", ""},
        {"UA", "UAAA", "", ""},
        {"UA", "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        EXPECT_EQ(OblastFor(rusDx, c.country, c.call), QString::fromLatin1(c.rusDx));
        EXPECT_EQ(OblastFor(vesk, c.country, c.call), QString::fromLatin1(c.vesk));
    }
    // The country given here is DL, yet the call decides: a Russian call signing /ANT and one
    // beginning with RI1AN count as Russian. The ending alone is not enough, as DL1AA/ANT shows.
    EXPECT_TRUE(IsRussian(rusDx, "DL", "UA3AA/ANT"));
    EXPECT_TRUE(IsRussian(rusDx, "DL", "RI1ANB"));
    EXPECT_FALSE(IsRussian(rusDx, "DL", "DL1AA/ANT"));
    EXPECT_FALSE(IsRussian(rusDx, "UR", "UT1AA"));
    // A field that lies beyond the end of a short line reads as empty, so a truncated Cabrillo
    // line does not fail.
    EXPECT_EQ(Column("QSO:", 49, 6), QString());
}

TEST_F(RussianOblastsTest, RussianDxFromGermany) {
    // Points are 10 + 2 + 3 + 5 + 5 + 10 + 10 + 10 = 55, and 55 x (6 + 3) = 495. The maritime
    // mobile station brings points but no country. The three refused contacts are not logged, so
    // the "cab" lines describe the contact of 12:08. Its sent number 8 appears as 0008 in the
    // exchange but as 008 in the Cabrillo tail.
    Run(QStringLiteral(R"(
contest RUSSIANDX
%1
# a Russian station 10, the own country 2, the own continent 3, elsewhere 5, maritime mobile 5
qso 12:01 | 14025 | CW | UA9AA    | Exchange1=CB  | 10 | 110 |
qso 12:02 | 14025 | CW | DL2XX    | Exchange1=1   | 2  | 100 |
qso 12:03 | 14025 | CW | I1AA     | Exchange1=2   | 3  | 100 |
qso 12:04 | 14025 | CW | K1XX     | Exchange1=3   | 5  | 100 |
qso 12:05 | 14025 | CW | DL3AA/MM | Exchange1=4   | 5  | 000 |
# the space bar puts in the oblast of the call
qso 12:06 | 14025 | CW | UA3AA    |               | 10 | 110 |
qso 12:07 | 14025 | CW | UA3AB    | Exchange1=MA  | 10 | 000 |
# countries and oblasts once per band
qso 12:08 | 7025  | CW | UA3AB    | Exchange1=MA SNT=599 RCV=599 SentNR=8 | 10 | 110 |
qso 12:09 | 14025 | CW | UA3AC    | Exchange1=5   |    |     | Missing/Invalid Oblast
qso 12:10 | 14025 | CW | UA3AC    | Exchange1=MOS |    |     | Missing/Invalid Oblast
qso 12:11 | 14025 | CW | DL4AA    | Exchange1=X   |    |     | Missing/Invalid NR
cab 0008 / MA
cab99 "DL1ABC        599 008    UA3AB         599 MA    "
total points=55 m1=6 m2=3 m3=0 score=495
)")
            .arg(QLatin1String(kOblasts)));
}

TEST_F(RussianOblastsTest, RussianDxFromRussia) {
    // The "me" line stands before "contest" because the registration depends on the own station.
    // Points are 2 + 3 + 5 + 5 = 15; UA and UA9 count as two countries, which with DL and K makes
    // four, and two oblasts are added: 15 x 6 = 90.
    Run(QStringLiteral(R"(
me UA3AA sent=MA
contest RUSSIANDX
%1
# Russian own station: a Russian station of the own continent 2, the own country 2, the own
# continent 3, another continent 5 (a Russian station of Asia too)
qso 12:01 | 14025 | CW | UA3DA | Exchange1=MO | 2 | 110 |
qso 12:02 | 14025 | CW | DL1AA | Exchange1=1  | 3 | 100 |
qso 12:03 | 14025 | CW | UA9AA | Exchange1=CB | 5 | 110 |
qso 12:04 | 14025 | CW | K1AA  | Exchange1=2  | 5 | 100 |
cab MA / 0002
total points=15 m1=4 m2=2 m3=0 score=90
)")
            .arg(QLatin1String(kOblasts)));
    auto c = Make("UA9AA", "12:05", 14025, "CW");
    // A Russian entrant has an oblast to send, so the default is a placeholder to be replaced,
    // where a foreign entrant gets the first serial number.
    EXPECT_EQ(contest->contestobj()->DefaultContestExchange(*log), QStringLiteral("OBL"));
    // Both directions of the own Cabrillo line read back.
    log->SetSentExchange(QStringLiteral("599 MA"));
    c->SetSNT("599");
    c->SetRCV("599");
    c->SetExchange1("CB");
    // CabrilloString writes only the contest's own fields, while the two reading functions count
    // columns from the start of the whole line. Without the 30-character head they would read the
    // wrong places.
    const QString line = kQsoHead + contest->contestobj()->CabrilloString(*c);
    EXPECT_EQ(line, kQsoHead + "UA3AA         599 MA     UA9AA         599 CB    ");
    EXPECT_EQ(contest->contestobj()->SetSentExch(line), QStringLiteral("MA"));
    Contact back;
    // Read into an empty contact, so each value found afterwards comes from the line. A received
    // oblast lands in both Exchange1 and Sect.
    contest->contestobj()->SetRcvdExch(line, back);
    EXPECT_EQ(back.CallSign(), QStringLiteral("UA9AA"));
    EXPECT_EQ(back.Exchange1(), QStringLiteral("CB"));
    EXPECT_EQ(back.Sect(), QStringLiteral("CB"));
}

TEST_F(RussianOblastsTest, RussianDxDefaultExchangeAndCabrilloFromAbroad) {
    Run("contest RUSSIANDX\n");
    EXPECT_EQ(contest->contestobj()->DefaultContestExchange(*log), QStringLiteral("001"));
    auto c = Make("UA3AA", "12:05", 14025, "CW");
    c->SetSNT("599");
    c->SetRCV("599");
    c->SetSentNR(12);
    c->SetExchange1("7");
    const QString line = kQsoHead + contest->contestobj()->CabrilloString(*c);
    // The sent number 12 is written with three digits, and it is that padded text that is read
    // back, not the number.
    EXPECT_EQ(contest->contestobj()->SetSentExch(line), QStringLiteral("012"));
    Contact back;
    contest->contestobj()->SetRcvdExch(line, back);
    EXPECT_EQ(back.CallSign(), QStringLiteral("UA3AA"));
    // Digits from the other station are taken as a serial number, so here NR is filled, where an
    // oblast would go to Sect.
    EXPECT_EQ(back.NR(), 7);
    // The head takes 30 characters, the own call 14 and the report with its blank 4, so a cut
    // after 48 removes exactly the sent exchange. The reader then answers with an empty text.
    EXPECT_EQ(contest->contestobj()->SetSentExch(line.left(48)), QString());
    // RTTY: a zone of 5 is written 05.
    Run("contest RUSDXRTTY\n");
    // The contact is the one made under the previous contest; what has changed is the rules object
    // that writes it.
    c->SetExchange1("5");
    EXPECT_TRUE(contest->contestobj()->CabrilloString(*c).endsWith(QStringLiteral("599 05    ")));
}

TEST_F(RussianOblastsTest, RussianDxRttyAndPsk) {
    // Here the exchange of a station outside Russia is its CQ zone, and 0 and 41 are refused as
    // lying outside 1 to 40. K6AB is logged with the zone of its call and brings 10 points, but
    // the country K is already counted on this band. Points 5 + 10 + 10 = 25, times two countries,
    // give 50.
    Run(QStringLiteral(R"(
me DL1ABC cq=14
contest RUSDXRTTY
%1
qso 12:01 | 14085 | RTTY | I1AA  | Exchange1=15 | 5  | 100 |
qso 12:02 | 14085 | RTTY | K1AA  | Exchange1=5  | 10 | 100 |
# (the zone box, hidden in this contest, holds a zone: the space bar leaves the exchange box alone)
qso 12:03 | 14085 | RTTY | K1AB  | Exchange1=41 ZN=41 |    |     | Missing/Invalid Zone
qso 12:04 | 14085 | RTTY | K1AB  | Exchange1=0 ZN=1   |    |     | Missing/Invalid Zone
# a station outside Russia gets the zone of its call from the space bar
qso 12:05 | 14085 | RTTY | K6AB  |              | 10 | 000 |
total points=25 m1=2 m2=0 m3=0 score=50
)")
            .arg(QLatin1String(kOblasts)));
    // The own zone from the "me" line becomes the exchange to send.
    EXPECT_EQ(contest->contestobj()->DefaultContestExchange(*log), QStringLiteral("14"));
}

TEST_F(RussianOblastsTest, RussianDxPskAndItsTenMinutes) {
    // The doubling shows in 1 x 2 = 2 on 3580 and 5 x 2 = 10 on 7040. I1AA is logged at 13:03, so
    // 13:10 is seven minutes later and refused, while 13:13 is exactly ten and allowed. The second
    // mode earns points but no new multiplier. The contact of 13:14 repeats PSK31 and is a dupe,
    // scored 0.
    Run(QStringLiteral(R"(
me DL1ABC cq=14
contest RUSDXPSK
# own country 1, own continent 3, elsewhere 5; doubled on 160, 80 and 40 m
qso 13:01 | 3580  | PSK63 | DL2AA | Exchange1=1 | 2  | 100 |
qso 13:02 | 7040  | PSK63 | K1AA  | Exchange1=2 | 10 | 100 |
qso 13:03 | 14080 | PSK63 | I1AA  | Exchange1=3 | 3  | 100 |
# the same station on the same band in another mode: not before ten minutes have passed
qso 13:10 | 14080 | PSK31 | I1AA  | Exchange1=4 |    |     | You cannot work this station yet (10 minutes rule).
qso 13:13 | 14080 | PSK31 | I1AA  | Exchange1=4 | 3  | 000 |
# in the same mode it is a dupe, which the minutes rule leaves to the dupe check
qso 13:14 | 14080 | PSK31 | I1AA  | Exchange1=5 | 0  | D   |
)"));
    // The dupe condition names the mode, which is what lets the same station count again on one
    // band in another mode.
    auto c = Make("I1AA", "13:20", 14080, "PSK63");
    EXPECT_EQ(contest->DupeSqlString(*c), QStringLiteral(" and Mode = 'PSK63' "));
}

TEST_F(RussianOblastsTest, KulikovoPolye) {
    // Band and mode are both checked: 7025 CW fails on the band, 14200 USB on the mode. The
    // exchange must be a number or the letters KP, so X1 is refused. Points are 30 + 3 + 3 + 1 + 2
    // = 39. The one multiplier is counted in m2 but does not enter the score.
    Run(QStringLiteral(R"(
me UA3AA
contest KPC
%1
qso 12:01 | 7025  | CW  | DL1AA  | Exchange1=1  |    |     | QSO on 20 meters CW only for this contest!
qso 12:02 | 14200 | USB | DL1AA  | Exchange1=1  |    |     | QSO on 20 meters CW only for this contest!
qso 12:03 | 7025  | CW  | DL1AA  |              |    |     | Missing serial # or KP.
qso 12:04 | 14025 | CW  | DL1AA  | Exchange1=X1 |    |     | Invalid Exchange, enter serial # or KP.
qso 12:05 | 14025 | CW  | RK3KP  | Exchange1=KP | 30 | 000 |
qso 12:06 | 14025 | CW  | LY1AA  | Exchange1=2  | 3  | 000 |
# a distinguished oblast (MO) 3 and its multiplier; another Russian station of the continent 1
qso 12:07 | 14025 | CW  | UA3DA  | Exchange1=3  | 3  | 010 |
qso 12:08 | 14025 | CW  | UA1AA  | Exchange1=4  | 1  | 000 |
qso 12:09 | 14025 | CW  | DL1AA  | Exchange1=5  | 2  | 000 |
# the score is the points alone
total points=39 m1=0 m2=1 m3=0 score=39
)")
            .arg(QLatin1String(kOblasts)));
    EXPECT_EQ(contest->contestobj()->DefaultContestExchange(*log), QStringLiteral("001"));
    // As the multipliers do not enter the score, the summary has blank names for them.
    EXPECT_EQ(contest->contestobj()->ScoreSummaryMultNames(), QStringLiteral(" , "));
}

TEST_F(RussianOblastsTest, CqmBothSides) {
    // Two entrants in one table: the second "me" and "contest" lines start again with a station
    // outside Russia. In the first part the points are 1 + 2 + 2 + 2 + 3 + 3 = 13 and the
    // countries UA, DL and K, so 13 x 3 = 39. UA9AA adds no country after UA3DA, and the maritime
    // mobile station adds points only.
    Run(QStringLiteral(R"(
me UA3AA
contest CQM
%1
# Russian to Russian: the same federal district 1 (MA and MO), another 2; RA and RA9 one country
qso 12:01 | 14025 | CW | UA3DA    | NR=1 | 1 | 100 |
qso 12:02 | 14025 | CW | UA1AA    | NR=2 | 2 | 000 |
qso 12:03 | 14025 | CW | UA9AA    | NR=3 | 2 | 000 |
qso 12:04 | 14025 | CW | DL1AA    | NR=4 | 2 | 100 |
qso 12:05 | 14025 | CW | K1AA     | NR=5 | 3 | 100 |
qso 12:06 | 14025 | CW | DL2AA/MM | NR=6 | 3 | 000 |
qso 12:07 | 14025 | CW | DL3AA    | NR=0 |   |     | Missing number
total points=13 m1=3 m2=0 m3=0 score=39

me DL1ABC
contest CQM
qso 12:11 | 7025  | CW | UA3AA | NR=1 | 2 | 100 |
qso 12:12 | 7025  | CW | DL2AA | NR=2 | 1 | 100 |
qso 12:13 | 7025  | CW | I1AA  | NR=3 | 2 | 100 |
qso 12:14 | 7025  | CW | K1AA  | NR=4 | 3 | 100 |
)")
            .arg(QLatin1String(kOblasts)));
    auto c = Make("UA9AB", "12:20", 7025, "CW");
    c->SetCountryPrefix("UA9");
    // Compared as text, so the double blanks are part of the expectation. The condition searches
    // for either Russian prefix whichever one the contact has, and leaves out /MM calls, so a
    // maritime mobile contact logged earlier does not use up its country.
    EXPECT_EQ(contest->MultSqlString(*c),
              QStringLiteral("(CountryPrefix = 'UA' OR CountryPrefix = 'UA9') and  Right(Call, 3)  <> '/MM' "));
    EXPECT_EQ(CCQM::FedDistForObl("--"), 6);
    EXPECT_EQ(CCQM::FedDistForObl("KB"), 8);
    // An oblast the table does not know gives district 0 instead of an error.
    EXPECT_EQ(CCQM::FedDistForObl("XX"), 0);
}

TEST_F(RussianOblastsTest, CqmTwoPortableRussiansShareTheirEmptyOblast) {
    // Portable calls have no oblast under these rules, so both sides have an empty one and are
    // scored as the same district: 1 point. Without /P the same pair gets 2 in the test above.
    Run(QStringLiteral("me UA3AA/P\ncontest CQM\n%1qso 12:01 | 14025 | CW | UA9AA/P | NR=1 | 1 | 100 |\n")
            .arg(QLatin1String(kOblasts)));
}

TEST_F(RussianOblastsTest, RdaFromAbroad) {
    // Two lists are at work: OBLAST is read by the call, RDAC by the typed district, and XX99 is
    // refused because it is not in the latter. A contact with a non-Russian station is logged but
    // worth 0. MO12 on 7025 earns its points again but no second multiplier, so the score is 20 x
    // 1.
    Run(QStringLiteral(R"(
contest RDAC
%1
lookup RDAC MO12=MO12 NS01=NS01
# from abroad: a Russian station 10 and its district once in the contest; no countries
qso 12:01 | 14025 | CW | UA3AA | Exchange1=MO12 | 10 | 010 |
qso 12:02 | 14025 | CW | DL2AA | Exchange1=1    | 0  | 000 |
qso 12:03 | 14025 | CW | UA3AB | Exchange1=XX99 |    |     | Missing/Invalid Section!
qso 12:04 | 7025  | CW | UA3AC | Exchange1=MO12 | 10 | 000 |
total points=20 m1=0 m2=1 m3=0 score=20
)")
            .arg(QLatin1String(kOblasts)));
}

TEST_F(RussianOblastsTest, RdaFromRussia) {
    // Points are 3 + 5 + 2 + 10 + 1 + 3 = 24. Countries are DL, K, UA9 and UA on 20 metres and DL
    // again on 40, districts NS01 and MO12, so 24 x (5 + 2) = 168. The portable station is worth
    // 10, where UA3AC of the same district is worth 1.
    Run(QStringLiteral(R"(
me UA3AA sent=MO12
contest RDAC
%1
lookup RDAC MO12=MO12 NS01=NS01
# a Russian station counts countries once per band and districts once in the contest
qso 12:11 | 14025 | CW | DL1AA   | Exchange1=5    | 3  | 100 |
qso 12:12 | 14025 | CW | K1AA    | Exchange1=6    | 5  | 100 |
qso 12:13 | 14025 | CW | UA9AA   | Exchange1=NS01 | 2  | 110 |
qso 12:14 | 14025 | CW | UA3AB/P | Exchange1=MO12 | 10 | 110 |
qso 12:15 | 14025 | CW | UA3AC   | Exchange1=MO12 | 1  | 000 |
qso 12:16 | 7025  | CW | DL1AA   | Exchange1=7    | 3  | 100 |
qso 12:17 | 14025 | CW | DL2AA   | Exchange1=X    |    |     | Missing/Invalid NR
total points=24 m1=5 m2=2 m3=0 score=168
)")
            .arg(QLatin1String(kOblasts)));
    // The space bar: a district again, a serial number not, Kaliningrad's letters without history.
    logWindow.column = [](const QString& call, const QString& field) -> QString {
        // Stands in for the log's earlier values: a district for UA3AA, a serial number for UA3AB
        // and nothing for other calls. Any other column is answered with nothing.
        if (field != QLatin1String("Exchange1")) return {};
        return call == QLatin1String("UA3AA") ? "MO12" : call == QLatin1String("UA3AB") ? "12" : "";
    };
    QLineEdit box;
    // UA3AA gets its earlier district back. For UA3AB the log holds a number, which is not
    // offered, and neither is the oblast MA of its call. UA2FA and UA3DZ have no earlier value and
    // get the oblast of the call, UA3DZ through the row 3D.
    for (auto [call, expected] : {std::pair{"UA3AA", "MO12"}, {"UA3AB", ""}, {"UA2FA", "KA"}, {"UA3DZ", "MO"}}) {
        SCOPED_TRACE(call);
        box.clear();
        auto c = Make(call, "12:20", 14025, "CW");
        contest->SpacePressed(*c, false, &box, nullptr, nullptr, nullptr);
        EXPECT_EQ(box.text(), QString::fromLatin1(expected));
    }
    // The own line read back.
    auto c = Make("UA9AA", "12:20", 14025, "CW");
    c->SetSNT("59");
    c->SetRCV("59");
    c->SetExchange1("NS01");
    c->SetSect("NS01");
    // The framework writes the line of this contest (its format 1).
    const QString line = c->CabrilloString(false);
    // This line comes from the contact itself and already has its head, so the first 30 characters
    // are skipped here instead of being put in front.
    EXPECT_TRUE(line.mid(30).startsWith(QStringLiteral("UA3AA         59  MO12   UA9AA         59  NS01")))
        << line.toStdString();
    EXPECT_EQ(contest->contestobj()->SetSentExch(line), QStringLiteral("MO12"));
    Contact back;
    contest->contestobj()->SetRcvdExch(line, back);
    EXPECT_EQ(back.CallSign(), QStringLiteral("UA9AA"));
    EXPECT_EQ(back.Sect(), QStringLiteral("NS01"));
}

TEST_F(RussianOblastsTest, Druzhba) {
    // UA3AA sends a plain number, so its oblast comes from the call. DL counts once for the whole
    // contest and not again on 7050, and UR5AA earns its point but no multiplier. Four points
    // times (1 + 1) give 8. The contacts on 3650 and 21200 are refused for their band before
    // anything is logged.
    Run(QStringLiteral(R"(
contest DRUZHBA
%1
# one point each; Russian oblasts and the countries outside the former Soviet group, once
qso 08:01 | 14200 | USB | UA3AA | Exchange1=5 | 1 | 010 |
qso 08:02 | 14200 | USB | DL2AA | Exchange1=7 | 1 | 100 |
qso 08:03 | 7050  | LSB | DL2AB | Exchange1=8 | 1 | 000 |
qso 08:04 | 7050  | LSB | UR5AA | Exchange1=9 | 1 | 000 |
qso 08:05 | 3650  | LSB | DL3AA | Exchange1=1 |   |     | No contest on this band!
qso 08:06 | 21200 | USB | DL3AA | Exchange1=1 |   |     | No contest on this band!
qso 08:07 | 14200 | USB | DL3AA | Exchange1=X |   |     | Missing/Invalid NR
total points=4 m1=1 m2=1 m3=0 score=8
)")
            .arg(QLatin1String(kOblasts)));
    EXPECT_EQ(contest->contestobj()->DefaultContestExchange(*log), QStringLiteral("001"));
    // The own line read back, from abroad and from Russia.
    for (const char* me : {"DL1ABC", "UA3AA"}) {
        SCOPED_TRACE(me);
        // Only the own station changes here; the contest stays loaded, so the rules must look at
        // the station when they write and read a line, not just once at loading.
        SetMe(QString::fromLatin1(me));
        log->SetSentExchange(QStringLiteral("19 005"));
        auto c = Make("UA9AA", "08:20", 14200, "USB");
        c->SetSNT("59");
        c->SetSentNR(5);
        c->SetExchange1("12");
        const QString line = kQsoHead + contest->contestobj()->CabrilloString(*c);
        // The sent text is the same in both rounds, but a Russian entrant's line yields both parts
        // and a foreign entrant's only the serial number. The first letter of the call picks the
        // expectation.
        EXPECT_EQ(contest->contestobj()->SetSentExch(line), QString::fromLatin1(me[0] == 'U' ? "19 005" : "005"));
        Contact back;
        contest->contestobj()->SetRcvdExch(line, back);
        EXPECT_EQ(back.CallSign(), QStringLiteral("UA9AA"));
        // The received 12 is written with three digits, and the text read back keeps the zero.
        EXPECT_EQ(back.Exchange1(), QStringLiteral("012"));
    }
}

TEST_F(RussianOblastsTest, VeskCupOtherEntrant) {
    // Points are 82 + 32 + 5 + 82 = 201. For this side each district adds 300 to the points
    // instead of multiplying them. The grid is checked in two steps, first its length (JO6) and
    // then its range, where letters beyond R fail (ZZ99). LO99 has the right form but comes from a
    // home-oblast station and is not in the district list.
    Run(QStringLiteral(R"(
me DL1ABC grid=JO62
contest VESKCUP
%1
lookup RDACSPLO SP01=SP01 LO16=LO16
# a home-oblast station: 50 and the distance from KO59 (about 1360 km: 31.3, 31, 32)
qso 14:01 | 14025 | CW  | UA1AA | Exchange1=SP01 | 82 | 010 |
# any other station by its square (KO85, about 1600 km: 32.0, 32)
qso 14:02 | 14025 | CW  | UA3AA | Exchange1=KO85 | 32 | 000 |
# the own square 5
qso 14:03 | 14025 | CW  | DL2AA | Exchange1=JO62 | 5  | 000 |
qso 14:04 | 14025 | CW  | DL3AA | Exchange1=JO6  |    |     | 4 character grid required!
qso 14:05 | 14025 | CW  | DL3AA | Exchange1=ZZ99 |    |     | Grid range is: AA00 - RR99
qso 14:06 | 14025 | CW  | UA1CA | Exchange1=LO99 |    |     | Missing/Invalid Section!
qso 14:07 | 1830  | CW  | DL3AA | Exchange1=JO62 |    |     | No contest on this band!
# districts once in the contest
qso 14:08 | 7025  | CW  | UA1AB | Exchange1=SP01 | 82 | 000 |
# 201 points and one district: 201 + 300
total points=201 m1=0 m2=1 m3=0 score=501
)")
            .arg(QLatin1String(kOblasts)));
    EXPECT_EQ(contest->contestobj()->DefaultContestExchange(*log), QStringLiteral("JO62"));
    // The same sum with larger figures: 400 + 12 x 300 = 4000.
    EXPECT_EQ(contest->ComputeScore(400, 0, 12, 0), 4000);
    // The namesake station passes with an empty district and is worth 150 (home) or 100.
    AddLookup("VESKCUPCALL", "UA1AN", "UA1AN");
    auto c = Make("UA1AN", "14:30", 14025, "CW");
    c->SetCountryPrefix("UA");
    c->SetExchange1("XXXX");
    // "XXXX" is no district and would be refused from another home-oblast station, as LO99 was
    // above. The row in VESKCUPCALL is what lets this call pass.
    EXPECT_EQ(contest->contestobj()->QsoErrorString(*c), QString());
    // 150 and the distance from KO59, as for any home-oblast station: 182
    EXPECT_EQ(contest->ComputePoints(*c), 182);
    // The own line read back.
    c->SetSNT("599");
    c->SetRCV("599");
    // A real district replaces the dummy, so that the written line has something to read back.
    c->SetExchange1("SP01");
    log->SetSentExchange(QStringLiteral("JO62"));
    const QString line = kQsoHead + contest->contestobj()->CabrilloString(*c);
    EXPECT_EQ(line, kQsoHead + "DL1ABC        599 JO62   UA1AN         599 SP01 ");
    EXPECT_EQ(contest->contestobj()->SetSentExch(line), QStringLiteral("JO62"));
    Contact back;
    contest->contestobj()->SetRcvdExch(line, back);
    EXPECT_EQ(back.CallSign(), QStringLiteral("UA1AN"));
    EXPECT_EQ(back.Exchange1(), QStringLiteral("SP01"));
}

TEST_F(RussianOblastsTest, VeskCupHomeEntrant) {
    // For a home entrant the multipliers do multiply. Points are 5 + 0 + 28 + 32 + 5 = 70, the
    // countries UA and DL, the oblasts those of UA1CA and UA3AA. The portable contact is logged
    // with 0 points. DL2AA gives the entrant's own square, which is worth a fixed 5 because there
    // is no distance to take a logarithm of.
    Run(QStringLiteral(R"(
me UA1AA grid=KO59
contest VESKCUP
%1
# a home-oblast station 5, signing /P 0; countries and oblasts per band
qso 14:01 | 14025 | CW | UA1CA   | Exchange1=LO16 | 5  | 110 |
qso 14:02 | 14025 | CW | UA1CB/P | Exchange1=LO16 | 0  | 000 |
# KO85 from KO59, about 570 km: 27.6, 28
qso 14:03 | 14025 | CW | UA3AA   | Exchange1=KO85 | 28 | 010 |
qso 14:04 | 14025 | CW | DL1AA   | Exchange1=JO62 | 32 | 100 |
qso 14:05 | 14025 | CW | DL2AA   | Exchange1=KO59 | 5  | 000 |
# 70 x (2 + 2)
total points=70 m1=2 m2=2 m3=0 score=280
)")
            .arg(QLatin1String(kOblasts)));
    EXPECT_EQ(contest->contestobj()->DefaultContestExchange(*log), QStringLiteral("District"));
    // Both multipliers are added first: 400 x (20 + 30) = 20000, where the other side would add
    // its districts to the points.
    EXPECT_EQ(contest->ComputeScore(400, 20, 30, 0), 20000);
    auto c = Make("UA1CA", "14:30", 14025, "CW");
    c->SetExchange1("LO16");
    const QString line = kQsoHead + contest->contestobj()->CabrilloString(*c);
    Contact back;
    contest->contestobj()->SetRcvdExch(line, back);
    // The received district is read into Sect.
    EXPECT_EQ(back.Sect(), QStringLiteral("LO16"));
}

TEST_F(RussianOblastsTest, VeskCupAForeignCallIsNeverAHomeEntrant) {
    // DL1A... reads as 1A, a St. Petersburg row: only a Russian own station is a home entrant.
    Run(QStringLiteral("me DL1ABC grid=JO62\ncontest VESKCUP\n%1").arg(QLatin1String(kOblasts)));
    // The multiplier list shows which side was chosen: RDACSPLO holds the districts that entrants
    // from outside the home oblasts count.
    EXPECT_EQ(contest->contestobj()->MultWindowType(), QStringLiteral("RDACSPLO"));
}

// The order of steps matters. For 1300 km ten times the logarithm is 31.1, rounded to 31 and then
// raised to the next even number, 32; 650 km gives 28.1, and 28 is even already. Zero and negative
// distances return -1, which the callers must test for before adding it to a score.
TEST(VeskCupDistanceTest, TenTimesTheLogarithmRoundedAndMadeEven) {
    const std::pair<double, int> cases[] = {{1000, 30}, {1300, 32}, {2000, 34}, {650, 28}, {10, 10}, {1, 0},
                                            // no logarithm of nothing: scored as the own square by the callers
                                            {0, -1}, {-5, -1}};
    for (auto [km, score] : cases) EXPECT_EQ(CVESKCUP::DistanceScore(km), score) << km;
}

TEST_F(RussianOblastsTest, EpcRuDx) {
    // The exchange is a three-digit serial number or a four-digit EPC number, followed by the
    // square. "0131234" has no square at its end and "013" nothing after the number, so both are
    // refused. Multipliers count per band: UA3AB on 160 metres and UA3AC on 20 share the oblast
    // MA, and both are flagged. Points are 2 + 1 + 2 + 4 + 8 + 3 = 20, times 15 give 300.
    Run(QStringLiteral(R"(
me UA3AA grid=KO85
contest EPCRUDX
%1
# two Russian stations: 1 on the own continent, 2 across; doubled on 160 m
qso 04:01 | 1838  | PSK63 | UA3AB | Exchange1=005KO85  | 2 | 111 |
qso 04:02 | 14080 | PSK63 | UA3AC | Exchange1=006KO86  | 1 | 111 |
qso 04:03 | 14080 | PSK63 | UA9AA | Exchange1=007MO06  | 2 | 111 |
# an EPC number 4, 8 on 160 m; the own country without it 1 on every band
qso 04:04 | 14080 | PSK63 | DL1AA | Exchange1=1234JO62 | 4 | 110 |
qso 04:05 | 1838  | PSK63 | DL2AA | Exchange1=2345JO61 | 8 | 110 |
qso 04:06 | 14080 | PSK63 | K1AA  | Exchange1=012FN42  | 3 | 110 |
qso 04:07 | 14080 | RTTY  | K1AB  | Exchange1=013FN42  |   |     | Wrong Mode! BPSK63 only.
qso 04:08 | 14080 | PSK31 | K1AB  | Exchange1=013FN42  |   |     | Wrong Mode! BPSK63 only.
qso 04:09 | 14080 | PSK63 | K1AB  | Exchange1=0131234  |   |     | Wrong EPC Number (4 digits needed)
qso 04:10 | 14080 | PSK63 | K1AB  | Exchange1=013      |   |     | Grid length should be 4 digits
# 20 x (6 + 6 + 3)
total points=20 m1=6 m2=6 m3=3 score=300
)")
            .arg(QLatin1String(kOblasts)));
    // Typed as one word: the square goes to its box, the number stays.
    QLineEdit box;
    auto c = Make("DL1AA", "04:20", 14080, "PSK63");
    // "005KO85" is split after the third digit: 5 goes to NR, KO85 to the square, and the box
    // keeps 005 with its zeros.
    box.setText("005KO85");
    contest->Exchange1Changed(*c, &box);
    EXPECT_EQ(c->NR(), 5);
    EXPECT_EQ(c->GridSquare(), QStringLiteral("KO85"));
    EXPECT_EQ(box.text(), QStringLiteral("005"));
    box.setText("1234KO85");
    contest->Exchange1Changed(*c, &box);
    // The same contact is used again, so NR has to fall from 5 back to 0. A four-digit number is
    // kept as text in Exchange1, and a leftover serial number would contradict it.
    EXPECT_EQ(c->NR(), 0);
    EXPECT_EQ(c->Exchange1(), QStringLiteral("1234"));
    EXPECT_EQ(box.text(), QStringLiteral("1234"));
    // Neither a number and a square (0051234), nor the first seven keys of 1234KO85 (a serial
    // 123 and a square 4KO8, which is none): no field changes.
    for (const char* typed : {"0051234", "1234KO8"}) {
        SCOPED_TRACE(typed);
        // A fresh contact for each text, so that empty fields afterwards prove that nothing was
        // written, not that something was cleared.
        auto d = Make("DL1AA", "04:21", 14080, "PSK63");
        box.setText(typed);
        contest->Exchange1Changed(*d, &box);
        EXPECT_EQ(d->NR(), 0);
        EXPECT_EQ(d->Exchange1(), QString());
        EXPECT_EQ(d->GridSquare(), QString());
        EXPECT_EQ(box.text(), QString::fromLatin1(typed));
    }
    EXPECT_EQ(contest->contestobj()->DefaultContestExchange(*log), QStringLiteral("001 KO85"));
    // A Russian maritime mobile station counts no oblast; another station never does.
    auto mm = Make("UA3AD/MM", "04:22", 14080, "PSK63");
    // The country is set by hand to a Russian one, so that the /MM ending is the reason for the
    // result. "EXIT" is returned in place of an SQL condition and means that no multiplier is to
    // be looked for.
    mm->SetCountryPrefix("UA");
    EXPECT_EQ(contest->MultSqlString3(*mm), QStringLiteral("EXIT"));
}

// Every column list names columns the log knows, for each contest and each side.
TEST_F(RussianOblastsTest, WindowsListKnownColumns) {
    struct Case {
        const char* me;
        const char* key;
        int logColumns;
        int entryFields;
    };
    // The same contest can have different windows for each side: RUSSIANDX has 11 log columns and
    // 4 entry fields from abroad, but 10 and 3 from Russia. A column added to a rules class needs
    // its count changed here.
    const Case cases[] = {
        {"DL1ABC", "RUSSIANDX", 11, 4}, {"UA3AA", "RUSSIANDX", 10, 3}, {"DL1ABC", "RUSDXRTTY", 9, 3},
        {"DL1ABC", "RUSDXPSK", 11, 4},  {"UA3AA", "KPC", 9, 4},        {"DL1ABC", "CQM", 11, 4},
        {"DL1ABC", "RDAC", 11, 4},      {"UA3AA", "RDAC", 10, 3},      {"DL1ABC", "DRUZHBA", 6, 2},
        {"DL1ABC", "VESKCUP", 8, 3},    {"UA1AA", "VESKCUP", 9, 3},    {"DL1ABC", "EPCRUDX", 14, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.me) + " " + c.key);
        // The own station comes before the contest, so that the contest is registered for the
        // right side.
        Run(QStringLiteral("me %1\ncontest %2\n%3").arg(QLatin1String(c.me), QLatin1String(c.key), QLatin1String(kOblasts)));
        LogItems columns, fields;
        contest->contestobj()->LogInfo(columns);
        contest->contestobj()->EntryWindowInfo(fields);
        EXPECT_EQ(columns.Count(), c.logColumns);
        EXPECT_EQ(fields.Count(), c.entryFields);
    }
}

TEST_F(RussianOblastsTest, ContestPeriods) {
    // The Z at the end of each text makes the time UTC, so the result does not depend on the time
    // zone of the machine.
    auto at = [](const char* text) { return QDateTime::fromString(QString::fromLatin1(text), Qt::ISODate); };
    struct Case {
        const char* key;
        const char* start;
        const char* end;
    };
    // Each contest is asked at 10:00 on Sunday 22 March 2026 and must answer with the weekend that
    // began on the Saturday. DRUZHBA lasts four hours and is long over by then, yet it still names
    // that Saturday and not the next one.
    const Case cases[] = {
        {"RUSSIANDX", "2026-03-21T12:00:00Z", "2026-03-22T12:00:00Z"},
        {"RUSDXPSK", "2026-03-21T21:00:00Z", "2026-03-22T21:00:00Z"},
        {"RUSDXRTTY", "2026-03-21T00:00:00Z", "2026-03-22T00:00:00Z"},
        {"KPC", "2026-03-21T00:00:00Z", "2026-03-22T00:00:00Z"},
        {"CQM", "2026-03-21T12:00:00Z", "2026-03-22T12:00:00Z"},
        {"RDAC", "2026-03-21T12:00:00Z", "2026-03-22T12:00:00Z"},
        {"DRUZHBA", "2026-03-21T08:00:00Z", "2026-03-21T12:00:00Z"},
        {"VESKCUP", "2026-03-21T14:00:00Z", "2026-03-22T14:00:00Z"},
        {"EPCRUDX", "2026-03-21T04:00:00Z", "2026-03-22T04:00:00Z"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        Run(QStringLiteral("contest %1\n").arg(QLatin1String(c.key)));
        EXPECT_EQ(contest->StartOfContest(at("2026-03-22T10:00:00Z")), at(c.start));
        EXPECT_EQ(contest->EndOfContest(at("2026-03-22T10:00:00Z")), at(c.end));
    }
}

}  // namespace
}  // namespace DxRulesTest
