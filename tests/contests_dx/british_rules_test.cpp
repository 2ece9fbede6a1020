// The British contests' rules beside the log: the UK side tests, points and multipliers from each
// side, the exchange as a serial number or an area, and the print lines.

#include <gtest/gtest.h>

#include <QLineEdit>

#include "contest/contest.h"
#include "contest/contest_instance.h"
#include "contest/i_contest.h"
#include "contests/dx/c_iota.h"
#include "contests/dx/uk_side.h"
#include "core/startup_settings.h"
#include "logdb/call_history.h"
#include "logdb/contact.h"
#include "logdb/packet_spot.h"
#include "tests/contests_dx/rules_harness.h"

namespace DxRulesTest {
namespace {

using BritishRulesTest = RulesHarness;

// Spliced in at the %1 of both UKDX tables. The list holds BS, LN and SK and leaves out ZZ, which
// is why the G4DD row of the first table is refused.
constexpr const char* kUkdxAreas = R"(
lookup UKDX BS=BS LN=LN SK=SK
)";

// The three digits after the points are the flags for the first, second and third multiplier; rows
// with blank points are refused and add nothing. The points add up to 1+2+2+2+3+3 = 13, and 13 *
// (5+3) gives 104. GU3CC is a new country but repeats area BS, hence 100; the maritime mobile
// scores without being a multiplier. The cab line checks the last logged contact, whose 4 is
// written as 004.
TEST_F(BritishRulesTest, UkDxFromScotland) {
    Run(QStringLiteral(R"(
me GM3ABC cq=14 itu=27 sent=LN
contest UKDXCW
%1
# the own country 1, another UK country 2 (Shetland too), Europe 2, elsewhere 3
qso 12:01 | 14025 | CW | GM4AA    | Exchange1=LN  | 1 | 110 |
qso 12:02 | 14025 | CW | G4BB     | Exchange1=BS  | 2 | 110 |
qso 12:03 | 14025 | CW | GM0SHE   | Exchange1=SK  | 2 | 110 |
qso 12:04 | 14025 | CW | GU3CC    | Exchange1=BS  | 2 | 100 |
qso 12:05 | 14025 | CW | K1XX     | Exchange1=5   | 3 | 100 |
qso 12:06 | 14025 | CW | DL3AA/MM | Exchange1=4   | 3 | 000 |
qso 12:07 | 14025 | CW | G4DD     | Exchange1=ZZ  |   |     | Missing/Invalid Area code!
qso 12:08 | 14025 | CW | DL4AA    | Exchange1=X   |   |     | Missing/Invalid qsonr!!
cab LN / 004
total points=13 m1=5 m2=3 m3=0 score=104
)")
            .arg(QLatin1String(kUkdxAreas)));
}

// Points are 5+2+5+1 = 13 and multipliers 4+2, so the score is 78. This side sends a serial, so
// SentNR=4 on the last row appears as 004 in the cab line, beside the received 7 as 007.
TEST_F(BritishRulesTest, UkDxFromGermany) {
    Run(QStringLiteral(R"(
me DL1ABC cq=14 itu=28 sent=001
contest UKDXSSB
%1
# a UK station 5 except Shetland, which scores by distance; an area number stays three digits
qso 12:01 | 14200 | USB | G4BB    | Exchange1=BS | 5 | 110 |
qso 12:02 | 14200 | USB | GM0SHE  | Exchange1=SK | 2 | 110 |
qso 12:03 | 14200 | USB | GU3CC   | Exchange1=BS | 5 | 100 |
qso 12:04 | 14200 | USB | DL2AA   | Exchange1=7 SentNR=4 | 1 | 100 |
cab 004 / 007
total points=13 m1=4 m2=2 m3=0 score=78
)")
            .arg(QLatin1String(kUkdxAreas)));
}

// The exchange box: a number is the serial and empties the area, an area code fills both with the
// list's key, an unknown code leaves nothing.
TEST_F(BritishRulesTest, UkDxExchangeIsASerialOrAnArea) {
    SetMe(QStringLiteral("DL1ABC cq=14 itu=28"));
    // BS is the one area added to the list here, so "bs" finds its key and "ZZ" finds none.
    AddLookup("UKDX", "BS", "BS");
    LoadContest(QStringLiteral("UKDXCW"));
    // The columns are the typed text, then the NR, Sect and Exchange1 expected afterwards. The
    // lower-case "bs" has to come back as the key BS in both text fields.
    const struct {
        const char* typed;
        int nr;
        const char* sect;
        const char* exchange1;
    } cases[] = {{"123", 123, "", "123"}, {"bs", 0, "BS", "BS"}, {"ZZ", 0, "", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        auto contact = Make(QStringLiteral("G4BB"), QStringLiteral("12:00"), 14025, QStringLiteral("CW"));
        // Stale values from an earlier entry: "123" must clear the LN, "bs" must reset the 9 to 0,
        // and "ZZ" must clear both. Without them, a handler that fills one field and forgets the
        // other would still pass.
        contact->SetNR(9);
        contact->SetSect(QStringLiteral("LN"));
        QLineEdit box(QString::fromLatin1(c.typed));
        // The typed text goes into the contact as well as the box before the handler runs, because
        // the handler is given both. The expectations then read the contact.
        contact->SetExchange1(box.text());
        contest->contestobj()->Exchange1Changed(*contact, &box);
        EXPECT_EQ(contact->NR(), c.nr);
        EXPECT_EQ(contact->Sect().toStdString(), c.sect);
        EXPECT_EQ(contact->Exchange1().toStdString(), c.exchange1);
    }
}

// A spot never stands for a UK area; the country it does.
TEST_F(BritishRulesTest, UkDxAreaIsNoMultiplierOfASpot) {
    SetMe(QStringLiteral("DL1ABC cq=14 itu=28"));
    LoadContest(QStringLiteral("UKDXCW"));
    PacketSpot spot;
    spot.SetCallSign(QStringLiteral("G4BB"));
    spot.SetCountryPrefix(QStringLiteral("G"));
    // The spot carries an area on purpose: the second condition has to stay empty although Sect is
    // filled.
    spot.SetSect(QStringLiteral("BS"));
    EXPECT_EQ(contest->contestobj()->MultSqlString(spot).toStdString(), "CountryPrefix = 'G'");
    EXPECT_EQ(contest->contestobj()->MultSqlString2(spot).toStdString(), "");
    // The counterpart with the same call and area as a contact, which does give a condition. The
    // difference therefore comes from the kind of object and not from its data.
    auto contact = Make(QStringLiteral("G4BB"), QStringLiteral("12:00"), 14025, QStringLiteral("CW"));
    contact->SetSect(QStringLiteral("BS"));
    EXPECT_EQ(contest->contestobj()->MultSqlString2(*contact).toStdString(), "Sect = 'BS'");
}

TEST_F(BritishRulesTest, UkDxPrintLineFromEachSide) {
    // Both sides run through one body because just two parts of the line depend on the side: the
    // own call and the sent exchange.
    for (const bool uk : {true, false}) {
        SCOPED_TRACE(uk ? "from the UK" : "from abroad");
        SetMe(uk ? QStringLiteral("G3ABC cq=14 itu=27 sent=KT") : QStringLiteral("DL1ABC cq=14 itu=28 sent=001"));
        LoadContest(QStringLiteral("UKDXCW"));
        auto contact = Make(QStringLiteral("G4BB"), QStringLiteral("2026-09-05 13:05"), 14025, QStringLiteral("CW"));
        contact->SetSNT(QStringLiteral("599"));
        contact->SetRCV(QStringLiteral("599"));
        // From the UK this 7 must not show, since the area KT is sent instead. From abroad, 1234
        // checks that a four-digit serial is printed whole.
        contact->SetSentNR(uk ? 7 : 1234);
        // Printed as 005. The test sets no NR itself, so the number has to be found from this
        // text.
        contact->SetExchange1(QStringLiteral("5"));
        contact->SetCountryPrefix(QStringLiteral("G"));
        contact->SetIsMultiplier1(1);
        contact->SetPoints(1);
        // The area field takes six characters and the serial five, so the worked call stands one
        // column further left in the line from abroad.
        const QString sent = uk ? QStringLiteral("  KT  ") : QStringLiteral(" 1234");
        const QString myCall = uk ? QStringLiteral("G3ABC       ") : QStringLiteral("DL1ABC      ");
        EXPECT_EQ(contest->contestobj()->GenericPrintString(*contact).toStdString(),
                  (QStringLiteral("20260905 1305  14025.0 CW   ") + myCall + QStringLiteral(" 599") + sent +
                   QStringLiteral("  G4BB            599   005   G             1"))
                      .toStdString());
    }
}

}  // namespace
}  // namespace DxRulesTest

namespace DxRulesTest {
namespace {

// Only the space bar of the entry window offers a continent; these tables type every box.
class IotaRulesTest : public RulesHarness {
protected:
    // gEnterMode is a global, so its value is saved before it is set to true. With it on, the
    // space bar offers no continent, and a row without Sect stays without one.
    void SetUp() override {
        RulesHarness::SetUp();
        enterMode = gEnterMode;
        gEnterMode = true;
    }
    // Puts the saved value back; otherwise tests that run later in the same process would inherit
    // enter mode.
    void TearDown() override {
        gEnterMode = enterMode;
        RulesHarness::TearDown();
    }
    // Value of gEnterMode before the test, held from SetUp to TearDown.
    bool enterMode = false;
};

// Points are 15+2+15+15+15 = 62, times 3 multipliers is 186. EU005 counts again in another mode
// and on another band, while GM4AA repeats it on 14 MHz CW because EU5 was stored as EU005. A
// missing reference is allowed, but a wrong one is refused. I1AE has neither a serial nor a valid
// reference and gets the continent message, so the reference is checked first. The lower-case eu5
// is refused too.
TEST_F(IotaRulesTest, FromTheMainland) {
    Run(QStringLiteral(R"(
me DL1ABC cq=14 itu=28 sent=001
contest IOTA
qso 12:01 | 14025 | CW  | G4AA  | NR=1 Sect=EU5   | 15 | 100 |
qso 12:02 | 14025 | CW  | F1AA  | NR=2            | 2  | 000 |
qso 12:03 | 14025 | CW  | GM4AA | NR=3 Sect=EU005 | 15 | 000 |
qso 12:04 | 14200 | USB | G4BB  | NR=4 Sect=EU005 | 15 | 100 |
# a reference written with its dash is kept as it was typed
qso 12:05 | 7025  | CW  | G4CC  | NR=5 Sect=EU-005 SNT=599 RCV=599 SentNR=5 | 15 | 100 |
cab 001 / EU-005
cab99 "DL1ABC        599 0005 ------ G4CC          599 0005 EU-005"
qso 12:06 | 14025 | CW  | I1AA  | NR=6 Sect=eu5   |    |     | Invalid Continent in IOTA Nr
qso 12:07 | 14025 | CW  | I1AB  | NR=7 Sect=EUX   |    |     | Invalid Island ### in IOTA Nr
qso 12:08 | 14025 | CW  | I1AC  | NR=8 Sect=EU    |    |     | Invalid Island ### in IOTA Nr
qso 12:09 | 14025 | CW  | I1AD  |                 |    |     | Missing/Invalid Serial Number
qso 12:10 | 14025 | CW  | I1AE  | Sect=XX5        |    |     | Invalid Continent in IOTA Nr
total points=62 m1=3 m2=0 m3=0 score=186
)"));
}

// The sent exchange joins serial and own reference with an underscore. The own island and a
// station without a reference give 5 each, another island 15: 25 points times 2 multipliers is 50.
// The Cabrillo line writes both references with a dash, so EU64 becomes EU-064.
TEST_F(IotaRulesTest, FromAnIsland) {
    Run(QStringLiteral(R"(
me G3ABC cq=14 itu=27 sent=001_EU005
contest IOTA
qso 12:01 | 14025 | CW | G4AA  | NR=1 Sect=EU5  | 5  | 100 |
qso 12:02 | 14025 | CW | DL2AA | NR=2           | 5  | 000 |
qso 12:03 | 14025 | CW | F1AA  | NR=3 Sect=EU64 SNT=599 RCV=599 SentNR=3 | 15 | 100 |
cab99 "G3ABC         599 0003 EU-005 F1AA          599 0003 EU-064"
total points=25 m1=2 m2=0 m3=0 score=50
)"));
}

TEST_F(IotaRulesTest, ReferencesAreKeptWithThreeDigits) {
    // EU5 is filled up to EU005. Text that is not a continent with a short number comes back
    // unchanged, the empty string and the four-digit OC1234 included; refusing such text is left
    // to the contact check, as the EUX row of the mainland table shows.
    const struct {
        const char* typed;
        const char* kept;
    } cases[] = {{"EU5", "EU005"}, {"EU005", "EU005"}, {"NA211", "NA211"}, {"EU-005", "EU-005"},
                 {"EUX", "EUX"},   {"EU", "EU"},       {"", ""},           {"OC1234", "OC1234"}};
    for (const auto& c : cases)
        EXPECT_EQ(CIOTA::NormalisedReference(QString::fromLatin1(c.typed)).toStdString(), c.kept) << c.typed;
}

// The space bar reads the call history of the worked call (the contact handed in), then offers
// the continent of its country once a serial number is in and the operator does not send with Enter.
TEST_F(IotaRulesTest, TheSpaceBarOffersTheWorkedCallsIslandOrItsContinent) {
    SetMe(QStringLiteral("DL1ABC cq=14 itu=28 sent=001"));
    LoadContest(QStringLiteral("IOTA"));
    const bool lookup = gCallHistoryLookup;
    gCallHistoryLookup = true;
    // A decoy with a valid history of its own, made the current contact under both 1 and 2. Code
    // that read the current contact instead of the one handed in would put AS007 into the box.
    auto other = Make(QStringLiteral("JA1AA"), QStringLiteral("12:00"), 14025, QStringLiteral("CW"));
    other->CallHist()->SetSect(QStringLiteral("AS007"));
    other->CallHist()->SetCallHistoryValid(true);
    station->SetCurrentContact(1, other);
    station->SetCurrentContact(2, other);
    // The history wins even without a serial and in enter mode. With no history, the continent
    // needs a serial and enter mode off; the last two rows each break one of these conditions.
    const struct {
        const char* history;
        int nr;
        bool enter;
        const char* box;
    } cases[] = {
        {"EU005", 0, true, "EU005"},
        {"", 5, false, "EU"},
        {"", 5, true, ""},
        {"", 0, false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.history) + " " + std::to_string(c.nr));
        // Overrides the value from SetUp for this case; TearDown restores the global.
        gEnterMode = c.enter;
        auto contact = Make(QStringLiteral("G4AA"), QStringLiteral("12:01"), 14025, QStringLiteral("CW"));
        contact->SetNR(c.nr);
        contact->CallHist()->SetSect(QString::fromLatin1(c.history));
        // Marked valid in the blank cases too, so these test a history without a section and not
        // one that was never loaded.
        contact->CallHist()->SetCallHistoryValid(true);
        QLineEdit exchange, section, zone, grid;
        contest->SpacePressed(*contact, false, &exchange, &section, &zone, &grid);
        EXPECT_EQ(section.text().toStdString(), c.box);
    }
    // The checks above are EXPECTs, which do not leave the test when they fail, so this restore is
    // still reached.
    gCallHistoryLookup = lookup;
}

}  // namespace
}  // namespace DxRulesTest

namespace DxRulesTest {
namespace {

using Rsgb2128RulesTest = RulesHarness;

// VK2AA and VK3AA are both multipliers but VK2AB is not, so Australian stations count by call area
// and not as one country. Three contacts of 3 points times 2 multipliers give 18.
TEST_F(Rsgb2128RulesTest, GuernseyAndShetlandAreUkOnBothSides) {
    Run(QStringLiteral(R"(
me GU3ABC cq=14 itu=27 sent=001_KT
contest RSGB2128
lookup RSGB PE=PE KT=KT
qso 12:01 | 21025 | CW | GM0SHE | Exchange1=PE NR=1 |   |     | Only non-UK stations allowed!!
qso 12:02 | 21025 | CW | G4BB   | Exchange1=PE NR=1 |   |     | Only non-UK stations allowed!!
qso 12:03 | 21025 | CW | VK2AA  | Exchange1=4       | 3 | 100 |
qso 12:04 | 21025 | CW | VK3AA  | Exchange1=5       | 3 | 100 |
qso 12:05 | 21025 | CW | VK2AB  | Exchange1=6       | 3 | 000 |
total points=9 m1=2 m2=0 m3=0 score=18
)"));
    // The same rule from the other side: Shetland and Guernsey are now the stations wanted and
    // France is refused. This table uses PE and KT without a lookup line of its own; they stand in
    // the list of the first table, so keep the two runs in this order.
    Run(QStringLiteral(R"(
me DL1ABC cq=14 itu=28 sent=001
contest RSGB2128
qso 12:11 | 21025 | CW | GM0SHE | Exchange1=PE NR=2 | 3 | 100 |
qso 12:12 | 21025 | CW | GU3AA  | Exchange1=KT NR=3 | 3 | 100 |
qso 12:13 | 21025 | CW | F1AA   | Exchange1=4       |   |     | Only UK stations allowed!!
)"));
}

// A UK station whose sent exchange gives no district: the Cabrillo field and the print line say so.
TEST_F(Rsgb2128RulesTest, LinesWithAndWithoutTheOwnDistrict) {
    const struct {
        const char* me;
        const char* cabDistrict;
        const char* printDistrict;
    } cases[] = {
        {"G3ABC cq=14 itu=27 sent=001_KT", "KT     ", "  KT"},
        {"G3ABC cq=14 itu=27 sent=001", "??     ", "  ??"},
        {"G3ABC cq=14 itu=27 sent=001_KTX", "KTX    ", "  ??"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.me);
        SetMe(QString::fromLatin1(c.me));
        LoadContest(QStringLiteral("RSGB2128"));
        auto contact = Make(QStringLiteral("DL1AA"), QStringLiteral("2026-09-05 13:05"), 21025, QStringLiteral("CW"));
        contact->SetSNT(QStringLiteral("599"));
        contact->SetRCV(QStringLiteral("599"));
        // Four digits fill the sent number completely, while the received 5 is padded to 005.
        contact->SetSentNR(1000);
        contact->SetNR(5);
        contact->SetExchange1(QStringLiteral("5"));
        contact->SetCountryPrefix(QStringLiteral("DL"));
        contact->SetIsMultiplier1(1);
        contact->SetPoints(3);
        // The worked station is outside the UK and has no district, so the received side ends in
        // two dashes.
        EXPECT_EQ(contest->contestobj()->CabrilloString(*contact).toStdString(),
                  (QStringLiteral("G3ABC         599 1000 ") + QLatin1String(c.cabDistrict) +
                   QStringLiteral("DL1AA         599 005  --"))
                      .toStdString());
        EXPECT_EQ(contest->contestobj()->GenericPrintString(*contact).toStdString(),
                  (QStringLiteral("20260905 1305  21025.0 CW   G3ABC        599 1000") + QLatin1String(c.printDistrict) +
                   QStringLiteral("    DL1AA           599  005   005    DL     3"))
                      .toStdString());
    }
}

}  // namespace
}  // namespace DxRulesTest
