// The CIS-region contests inside the program: CIS DX, Ukrainian DX, RRTC, UN DX, Nalvo Cup and
// Nauryz DX. The expected points and multipliers are the contests' rules worked by hand.

#include <gtest/gtest.h>

#include <QLineEdit>

#include "contest/contest.h"
#include "contest/contest_instance.h"
#include "contests/dx/c_nalvo_cup.h"
#include "contests/dx/c_ukrainian.h"
#include "core/startup_settings.h"
#include "logdb/call_history.h"
#include "logdb/contact.h"
#include "logdb/packet_spot.h"
#include "tests/contests_dx/rules_harness.h"

namespace DxRulesTest {
namespace {

// A cluster spot as the multiplier members see it.
class CisRegionSpot : public Contact {
public:
    // Changing the reported kind is enough to be treated as a spot. It remains a Contact, so a
    // test can read back what the multiplier members wrote into it, such as Sect.
    Kind FieldsKind() const override { return Kind::Spot; }
};

// The texts end in Z and are therefore read as UTC; without it Qt would take them as local time
// and the comparisons would depend on the machine.
QDateTime At(const char* text) { return QDateTime::fromString(QString::fromLatin1(text), Qt::ISODate); }

// ---- CIS DX ---------------------------------------------------------------------------------

using CisDxTest = RulesHarness;

// Points are 3+3+1+1 = 8, times 3 multipliers is 24. Number 100 is no multiplier the second time
// on 14 MHz but counts again on 7 MHz, and the Cabrillo line pads it to 0100. The refused rows
// separate two causes: 3778 is in the list but above the limit, so it is invalid, while 4000 is
// not in the list, gets cleared and is then reported as missing.
TEST_F(CisDxTest, FromOutsideTheCis) {
    Run(R"(
contest CISDXCW
me DL1ABC cq=14 itu=28 sent=1932
lookup CISDX 3777=3777 3778=3778 100=100 1=1
# a CIS station scores 3 from outside; each DXDA number once per band
qso 00:01 | 14025 | CW | UA3AA | Exchange1=3777 | 3 | 100 |
qso 00:02 | 14025 | CW | UR5AA | Exchange1=100  | 3 | 100 |
qso 00:03 | 14025 | CW | DL2AA | Exchange1=100  | 1 | 000 |
qso 00:04 | 7025  | CW | DL2AB | Exchange1=100  | 1 | 100 |
cab 1932 / 0100
# a number above 3777 is refused even where a list holds it; one the list lacks is cleared
qso 00:05 | 7025  | CW | UA3AB | Exchange1=3778 |   |     | Invalid DXDA Number!
qso 00:06 | 7025  | CW | UA3AC | Exchange1=4000 |   |     | Missing DXDA Number!
qso 00:07 | 7025  | CW | UA3AD |                |   |     | Missing DXDA Number!
total points=8 m1=3 m2=0 m3=0 score=24
)");
    EXPECT_EQ(contest->contestobj()->DefaultContestExchange(*log), QStringLiteral("DXDA_Nr"));
    // The placeholder is not a number, and SentExch must hand it back as it stands.
    log->SetSentExchange(QStringLiteral("DXDA_Nr"));
    EXPECT_EQ(contest->contestobj()->SentExch(*Make("UA3AA", "00:08", 14025, "CW")), QStringLiteral("DXDA_Nr"));
    EXPECT_EQ(contest->contestobj()->FrameText(*Make("UA3AA", "00:08", 14025, "CW")),
              QStringLiteral("Snt       Rcv    Exchange"));
}

// The own country and the rest of Europe both give 1 here, unlike from outside. Two points times
// two new numbers is 4.
TEST_F(CisDxTest, InsideTheCisEveryContactScoresOne) {
    Run(R"(
contest CISDXSSB
me UA3ABC cq=16 itu=29 sent=1
lookup CISDX 1=1 100=100
qso 00:01 | 14200 | USB | UR5AA | Exchange1=1   | 1 | 100 |
qso 00:02 | 14200 | USB | DL2AA | Exchange1=100 | 1 | 100 |
total points=2 m1=2 m2=0 m3=0 score=4
)");
}

TEST_F(CisDxTest, SpotsAreNeverMultipliersAndTheWeekendStartsSaturdayNoon) {
    Run("contest CISDXRTTY\n");
    PacketSpot spot;
    spot.SetCallSign(QStringLiteral("UA3AA"));
    spot.SetFreq(14080);
    // The spot has a number filled in and still gives no condition.
    spot.SetSect(QStringLiteral("100"));
    EXPECT_EQ(contest->MultSqlString(spot), QString());
    // Without a Sect a logged contact gives an empty condition too, so there is no search for a
    // blank number.
    auto empty = Make(QStringLiteral("UA3AA"), QStringLiteral("00:01"), 14080, QStringLiteral("RTTY"));
    EXPECT_EQ(contest->MultSqlString(*empty), QString());
    // The quote inside the value is doubled, which keeps the SQL literal closed.
    empty->SetSect(QStringLiteral("12'3"));
    EXPECT_EQ(contest->MultSqlString(*empty), QStringLiteral("Sect = '12''3'"));
    // 28 November 2026 is a Saturday. A time before noon, one after it and one on Sunday all lead
    // to the same start, so the result can lie later than the time asked about. The end is 24
    // hours after the start.
    for (const char* t : {"2026-11-28T08:00:00Z", "2026-11-28T23:00:00Z", "2026-11-29T11:00:00Z"})
        EXPECT_EQ(contest->StartOfContest(At(t)), At("2026-11-28T12:00:00Z")) << t;
    EXPECT_EQ(contest->EndOfContest(At("2026-11-29T11:00:00Z")), At("2026-11-29T12:00:00Z"));
}

TEST_F(CisDxTest, ThePrintedLineWritesLongValuesWhole) {
    Run(R"(
contest CISDXCW
lookup CISDX 3777=3777
qso 00:01 | 14025 | CW | UA3AA | Exchange1=3777 SNT=599 RCV=599 | 3 | 100 |
)");
    log->SetSentExchange(QStringLiteral("DXDA_Nr"));
    const QString header = contest->contestobj()->GenericPrintStringHeader();
    EXPECT_EQ(header.size(), 89);
    // The columns count from 1, hence the +1 on indexOf. A title that is not found gives 0 and
    // fails as well.
    for (const auto& [title, column] : {std::pair{"Freq", 16}, {"Mode", 24}, {"MyCall", 29}, {"Mult", 81}, {"Pts", 87}})
        EXPECT_EQ(header.indexOf(QLatin1String(title)) + 1, column) << title;
    auto c = Make(QStringLiteral("UA3AA"), QStringLiteral("00:01"), 14025, QStringLiteral("CW"));
    c->SetSNT(QStringLiteral("599"));
    c->SetRCV(QStringLiteral("599"));
    c->SetExchange1(QStringLiteral("3777"));
    c->SetSect(QStringLiteral("3777"));
    // The flag makes the line print the number a second time, in the Mult column.
    c->SetIsMultiplier1(1);
    c->SetPoints(3);
    // The placeholder "DXDA_Nr" is longer than its field of 4: written whole, then two blanks.
    EXPECT_EQ(contest->contestobj()->GenericPrintString(*c).toStdString(),
              std::string("20261128 0001  14025.0 CW   DL1ABC       599  DXDA_Nr  UA3AA           599  3777 3777   3"));
    // Two characters are padded to the field's 4 and followed by two blanks, so the worked call
    // starts three columns further left than behind the seven-character placeholder.
    log->SetSentExchange(QStringLiteral("12"));
    // With the flag off, the Mult column is blank while the received number stays.
    c->SetIsMultiplier1(0);
    EXPECT_EQ(contest->contestobj()->GenericPrintString(*c).toStdString(),
              std::string("20261128 0001  14025.0 CW   DL1ABC       599  12    UA3AA           599  3777        3"));
}

// ---- Ukrainian DX ---------------------------------------------------------------------------

using UkrainianTest = RulesHarness;

// The letter after the digit gives the oblast, but not alone: UU9JA and UU4JA differ by the digit,
// and UR5UAA and UT5UAA by the prefix. Blanks around the call are ignored. The result is empty for
// a letter without an oblast (UR5OAA), a call that ends at the digit (UR5) and a second digit
// where the letter belongs (UR55AA).
TEST_F(UkrainianTest, TheOblastFromTheCall) {
    const struct {
        const char* call;
        const char* oblast;
    } cases[] = {
        {"UR5AAA", "SU"}, {"UT7BB", "TE"},   {"UU9JA", "SL"}, {"UU4JA", "KR"}, {"UR5OAA", ""}, {"UR5ZZ", "NI"},
        {"US5UAA", "KO"}, {"UR5UAA", "KO"},  {"UT5UAA", "KV"}, {"UR5", ""},   {" UR5WAA ", "LV"}, {"UX0JA", "SL"},
        {"UR55AA", ""},   {"UY5QA", "ZP"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CUkrainian::OblastFromCall(QString::fromLatin1(c.call)), QString::fromLatin1(c.oblast)) << c.call;
}

// Points are 10+1+2+3+10+1 = 27, and 27 * (4+2) is 162. UU9AA brings no new country but a new
// oblast, SL, where UR5AAA gave SU. UR5OAA is refused because its call yields no oblast and none
// was typed. DL3AB on USB is no multiplier although its mode is new, since DL already counted on
// 14 MHz.
TEST_F(UkrainianTest, DxEditionFromGermany) {
    Run(R"(
contest UKRAINDX
me DL1ABC cq=14 itu=28
lookup UKRAINIAN SU=SU SL=SL CH=CH
# a Ukrainian station 10, the space bar puts in the oblast of the call; the own country 1,
# the own continent 2, elsewhere 3; countries and oblasts once per band
qso 00:01 | 14025 | CW  | UR5AAA |                | 10 | 110 |
qso 00:02 | 14025 | CW  | DL2AA  | Exchange1=5    | 1  | 100 |
qso 00:03 | 14025 | CW  | F5AA   | Exchange1=7    | 2  | 100 |
qso 00:04 | 14025 | CW  | K1AA   | Exchange1=9    | 3  | 100 |
qso 00:05 | 14025 | CW  | UU9AA  |                | 10 | 010 |
cab 000 / SL
qso 00:06 | 14025 | CW  | UR5OAA |                |    |     | Missing/Invalid Oblast
qso 00:07 | 14025 | CW  | UR5CAA | Exchange1=XX   |    |     | Missing/Invalid Oblast
qso 00:08 | 14025 | CW  | DL3AA  | Exchange1=ABC  |    |     | Missing/Invalid Number!!
# the DX edition checks no mode
qso 00:09 | 14200 | USB | DL3AB  | Exchange1=12   | 1  | 000 |
total points=27 m1=4 m2=2 m3=0 score=162
)");
    EXPECT_EQ(contest->contestobj()->DefaultContestExchange(*log), QStringLiteral("001"));
    // 1 stands for once per band; the digital edition answers 3, for once per band and mode.
    EXPECT_EQ(contest->IsMultPer(1), 1);
}

// The own country gives 1, the rest of Europe 2 and elsewhere 3, which makes 6 points. The
// Ukrainian side has its own wording for a bad oblast, "Oblasts!!", so the message also shows
// which branch refused the contact.
TEST_F(UkrainianTest, DxEditionFromUkraine) {
    Run(R"(
contest UKRAINDX
me UR5ZZZ cq=16 itu=29
lookup UKRAINIAN SU=SU CH=CH
# no oblast multiplier for a Ukrainian entrant
qso 00:01 | 14025 | CW | UR5AAA |               | 1 | 100 |
qso 00:02 | 14025 | CW | DL2AA  | Exchange1=5   | 2 | 100 |
qso 00:03 | 14025 | CW | K1AA   | Exchange1=6   | 3 | 100 |
qso 00:04 | 14025 | CW | UR5BAA | Exchange1=XX  |   |     | Missing/Invalid Oblasts!!
qso 00:05 | 14025 | CW | DL3AA  | Exchange1=ABC |   |     | Missing/Invalid Number!!
total points=6 m1=3 m2=0 m3=0
)");
    EXPECT_EQ(contest->contestobj()->DefaultContestExchange(*log), QStringLiteral("Your Oblast"));
    EXPECT_EQ(contest->contestobj()->FrameText(*Make("UR5AAA", "00:06", 14025, "CW")), QStringLiteral("Snt     Rcv     Exch"));
}

// Points are 5+10+1+3+6 = 25. K1AB on 3580 is worth the usual 3 for another continent, doubled to
// 6. PSK31 passes the mode check, while the USB contact is refused before it can score.
TEST_F(UkrainianTest, DigitalEditionDoubles80mAndChecksTheMode) {
    Run(R"(
contest UKRAINDIGI
me DL1ABC cq=14 itu=28
lookup UKRAINIAN SU=SU TE=TE
# from Europe a Ukrainian station 5, on 80 m 10; multipliers once per band and mode
qso 00:01 | 14080 | RTTY  | UR5AAA |              | 5  | 110 |
qso 00:02 | 3580  | RTTY  | UR5BAA |              | 10 | 110 |
qso 00:03 | 14080 | USB   | DL2AA  | Exchange1=1  |    |     | Wrong Mode!! Only RTTY/PSK
qso 00:04 | 14080 | RTTY  | DL2AA  | Exchange1=1  | 1  | 100 |
qso 00:05 | 14080 | RTTY  | K1AA   | Exchange1=2  | 3  | 100 |
qso 00:06 | 3580  | PSK31 | K1AB   | Exchange1=3  | 6  | 100 |
total points=25 m1=5 m2=2 m3=0
)");
    EXPECT_EQ(contest->IsMultPer(1), 3);
    EXPECT_EQ(contest->IsMultPer(2), 3);
    // A maritime mobile scores 5, on 80 m 10.
    auto mm = Make(QStringLiteral("DL5AA/MM"), QStringLiteral("00:07"), 14080, QStringLiteral("RTTY"));
    EXPECT_EQ(contest->ComputePoints(*mm), 5);
    // The same contact is moved to another band, and ComputePoints must follow the frequency it
    // finds there.
    mm->SetFreq(3580);
    EXPECT_EQ(contest->ComputePoints(*mm), 10);
    // 3500 and 4000 themselves are not doubled.
    auto edge = Make(QStringLiteral("K1AC"), QStringLiteral("00:08"), 3500, QStringLiteral("RTTY"));
    EXPECT_EQ(contest->ComputePoints(*edge), 3);
}

// From another continent a Ukrainian station is worth 10, and 20 on 80 m. A Ukrainian entrant gets
// no doubling: the own country stays at 1 on both bands and K1AA at 3 on 3580.
TEST_F(UkrainianTest, DigitalEditionFromOtherContinentsAndFromUkraine) {
    Run(R"(
contest UKRAINDIGI
me W1XYZ cq=5 itu=8
lookup UKRAINIAN SU=SU
qso 00:01 | 14080 | RTTY | UR5AAA | | 10 | 110 |
qso 00:02 | 3580  | RTTY | UR5AAB | | 20 | 110 |
)");
    // Changes the own station while the contest stays loaded, so the points below have to follow
    // the new side without another LoadContest.
    SetMe(QStringLiteral("UR5ZZZ cq=16 itu=29"));
    for (const double kHz : {14080.0, 3580.0}) {
        auto ur = Make(QStringLiteral("UR5AAA"), QStringLiteral("00:03"), kHz, QStringLiteral("RTTY"));
        EXPECT_EQ(contest->ComputePoints(*ur), 1) << kHz;
    }
    auto dx = Make(QStringLiteral("K1AA"), QStringLiteral("00:04"), 3580, QStringLiteral("RTTY"));
    EXPECT_EQ(contest->ComputePoints(*dx), 3);
    // A Ukrainian entrant's mode is not checked.
    dx->SetExchange1(QStringLiteral("5"));
    dx->SetMode(QStringLiteral("USB"));
    EXPECT_EQ(contest->contestobj()->QsoErrorString(*dx), QString());
}

// The phone contact is logged without an error but gets 0 points and no multiplier flag.
// Multipliers are per band here, unlike in the digital edition.
TEST_F(UkrainianTest, RttyKeyChecksNoMode) {
    Run(R"(
contest UKRAINRTTY
me DL1ABC cq=14 itu=28
# not refused, but a digital contest counts a phone contact nothing
qso 00:01 | 14200 | USB | DL2AA | Exchange1=1 | 0 | 000 |
)");
    EXPECT_EQ(contest->IsMultPer(1), 1);
}

TEST_F(UkrainianTest, TheSpaceBarOffersTheCallHistoryOfTheContactHandedIn) {
    Run(R"(
contest UKRAINDX
me DL1ABC cq=14 itu=28
)");
    const bool lookup = gCallHistoryLookup;
    gCallHistoryLookup = true;
    // The call is chosen because its letters yield no oblast: CH in the box can then come from the
    // call history alone.
    auto c = Make(QStringLiteral("UR5OAA"), QStringLiteral("00:01"), 14025, QStringLiteral("CW"));
    c->CallHist()->SetSect(QStringLiteral("CH"));
    QLineEdit box;
    // This contest fills the exchange box; the other three may be null here.
    contest->SpacePressed(*c, false, &box, nullptr, nullptr, nullptr);
    gCallHistoryLookup = lookup;
    EXPECT_EQ(box.text(), QStringLiteral("CH"));
}

// ---- RRTC -----------------------------------------------------------------------------------

using RrtcTest = RulesHarness;

// Points are 1+3+5+5+1+3 = 18, times 5 multipliers is 90. A three-letter identifier scores 1
// whatever the station's country, as DL1AA shows beside DL5AA with 3. W2AA's 05 is no new
// multiplier because K1AA's 5 was stored as 05. An empty box is filled from the call, here with
// 28.
TEST_F(RrtcTest, ZonesAndIdentifiersFromZone29) {
    Run(R"(
contest RRTC
me UA3ABC cq=16 itu=29 sent=29
qso 00:01 | 14025 | CW | UA3AA | Sect=29  | 1 | 100 |
qso 00:02 | 14025 | CW | UR5AA | Sect=30  | 3 | 100 |
# 5 is stored as 05; another continent 5
qso 00:03 | 14025 | CW | K1AA  | Sect=5   | 5 | 100 |
qso 00:04 | 14025 | CW | W2AA  | Sect=05  | 5 | 000 |
qso 00:05 | 14025 | CW | DL1AA | Sect=ABC | 1 | 100 |
qso 00:06 | 14025 | CW | DL2AA | Sect=AB  |   |     | Invalid 3 letter ID
qso 00:07 | 14025 | CW | DL3AA | Sect=0   |   |     | Invalid Zone
qso 00:08 | 3525  | CW | DL4AA | Sect=28  |   |     | No contest on this band!
qso 00:09 | 1830  | CW | DL4AB | Sect=28  |   |     | No contest on this band!
# the space bar puts in the zone of the call's country
qso 00:10 | 7025  | CW | DL5AA |          | 3 | 100 |
cab 29 / 28
cab99 "UA3ABC        599 29     DL5AA         599 28        "
total points=18 m1=5 m2=0 m3=0 score=90
)");
    EXPECT_EQ(contest->contestobj()->DefaultContestExchange(*log), QStringLiteral("29"));
    EXPECT_EQ(contest->contestobj()->SpecialInstructions(), QString());
    EXPECT_EQ(contest->MultWindowType(), QStringLiteral("RRTC"));
    // For a spot the zone comes from the call's country. The call also changes the object: Sect
    // receives the bare 8, while the condition uses the padded 08 that logged contacts carry.
    CisRegionSpot spot;
    spot.SetCallSign(QStringLiteral("K1AA"));
    EXPECT_EQ(contest->MultSqlString(spot), QStringLiteral("Sect = '08'"));
    EXPECT_EQ(spot.Sect(), QStringLiteral("8"));
}

// All contacts score 1. The first multiplier is the zone (29 and 30), the second the country:
// UA9AA adds none because Russia has already counted, so UA, DL and UR make 3. An identifier such
// as ABC is no multiplier of the first kind.
TEST_F(RrtcTest, RrtctCountsRussiaOnceAndAsksForAPortableMultiOneEntry) {
    Run(R"(
contest RRTCT
me UA3ABC cq=16 itu=29 sent=AAA
qso 00:01 | 14025 | CW | UA3AA | Sect=29  | 1 | 110 |
qso 00:02 | 14025 | CW | UA9AA | Sect=30  | 1 | 100 |
qso 00:03 | 14025 | CW | DL1AA | Sect=ABC | 1 | 010 |
qso 00:04 | 14025 | CW | UR5AA | Sect=XYZ | 1 | 010 |
total points=4 m1=2 m2=3 m3=0
)");
    EXPECT_EQ(contest->contestobj()->DefaultContestExchange(*log), QStringLiteral("AAA"));
    // File > New asks with the log it prepares, whatever contest is loaded.
    ContestInstance other;
    // The answer depends on the name in the log handed in, not on the loaded contest: AAA for
    // RRTCT, and for RRTC the own ITU zone 29.
    other.SetContestName(QStringLiteral("RRTC"));
    EXPECT_EQ(contest->contestobj()->DefaultContestExchange(other), QStringLiteral("29"));
    EXPECT_EQ(contest->MultWindowType(), QStringLiteral("Section"));
    EXPECT_EQ(contest->Nummults(), 2);
    auto ua9 = Make(QStringLiteral("UA9AA"), QStringLiteral("00:05"), 14025, QStringLiteral("CW"));
    // Russia has two prefixes in the log, so the condition has to look for both; with UA9 alone an
    // earlier UA contact would be missed and the country counted twice.
    ua9->SetCountryPrefix(QStringLiteral("UA9"));
    EXPECT_EQ(contest->MultSqlString2(*ua9), QStringLiteral("(CountryPrefix = 'UA' OR CountryPrefix = 'UA9')"));
    // The whole text is compared, its spelling and line ends included, so any change to the
    // wording must be made here too.
    EXPECT_EQ(contest->contestobj()->SpecialInstructions(),
              QStringLiteral("CATEGORY-Operator: MULTI-Op is requred!\n\r"
                             "CATEGORY-TRANSMITTER: ONE is requred!\n\r"
                             "CATEGORY-Station: PORTABLE is requred!\n\r"));
    // The reminders disappear one by one as the categories are set: two go here, and the third
    // after the station category.
    log->SetOperatorCategory(QStringLiteral("MULTI-OP"));
    log->SetTransmitterCategory(QStringLiteral("ONE"));
    EXPECT_EQ(contest->contestobj()->SpecialInstructions(), QStringLiteral("CATEGORY-Station: PORTABLE is requred!\n\r"));
    log->SetStationCategory(QStringLiteral("PORTABLE"));
    EXPECT_EQ(contest->contestobj()->SpecialInstructions(), QString());
}

// The report is dropped from 599_aaa and the rest written in capitals. The ten-character Sect is
// cut to 8, and transmitter 2 is written as 1 at the end of the line.
TEST_F(RrtcTest, TheCabrilloLineNamesTheTransmitterOfAMultiOneLog) {
    Run(R"(
contest RRTCT
me UA3ABC cq=16 itu=29 sent=599_aaa category=MULTI-OP transmitters=ONE
)");
    auto c = Make(QStringLiteral("UA3AA"), QStringLiteral("00:01"), 14025, QStringLiteral("CW"));
    c->SetSect(QStringLiteral("ABCDEFGHIJ"));
    c->SetRun1Run2(2);
    EXPECT_EQ(contest->contestobj()->CabrilloString(*c), QStringLiteral("UA3ABC        599 AAA    UA3AA         599 ABCDEFGH   1"));
}

// ---- UN DX ----------------------------------------------------------------------------------

using UnDxTest = RulesHarness;

// Points are 10+2+3+5+10 = 30, and 30 * (5+2) is 210. A1 is a second name for A01 in the list, so
// UN7AB is stored with the key and counts as that district on 40 m. A Kazakh station must give a
// listed district and the others a number, with a different message for each.
TEST_F(UnDxTest, FromGermany) {
    Run(R"(
contest UNDX
me DL1ABC cq=14 itu=28
lookup KDAC A01=A01 B01=B01 A1=A01
# a district station 10, another continent 5, the own country 2, the own continent 3
qso 00:01 | 14025 | CW | UN7AA  | Exchange1=A01 | 10 | 110 |
qso 00:02 | 14025 | CW | DL2AA  | Exchange1=1   | 2  | 100 |
qso 00:03 | 14025 | CW | F5AA   | Exchange1=2   | 3  | 100 |
qso 00:04 | 14025 | CW | K1AA   | Exchange1=3   | 5  | 100 |
# the country and the district count again on 40 m; a known district is replaced by its key
qso 00:05 | 7025  | CW | UN7AB  | Exchange1=A1  | 10 | 110 |
cab 000 / A01
qso 00:06 | 7025  | CW | UN7AC  | Exchange1=X99 |    |     | Missing/Invalid Section!
qso 00:07 | 7025  | CW | DL3AA  | Exchange1=ABC |    |     | Missing/Invalid NR
qso 00:08 | 7025  | CW | DL3AB  |               |    |     | Missing/Invalid NR
total points=30 m1=5 m2=2 m3=0 score=210
)");
    EXPECT_EQ(contest->contestobj()->DefaultContestExchange(*log), QStringLiteral("001"));
    auto c = Make(QStringLiteral("UN7AA"), QStringLiteral("00:09"), 7025, QStringLiteral("CW"));
    c->SetSect(QStringLiteral("A01"));
    // The multiplier counts per band, so the band is part of the condition. It is written with two
    // decimals: 7025 kHz gives 7.00 and 1830 kHz gives 1.80.
    EXPECT_EQ(contest->MultSqlString(*c), QStringLiteral("CountryPrefix = 'UN' and band = 7.00"));
    EXPECT_EQ(contest->MultSqlString2(*c), QStringLiteral("Sect = 'A01' and band = 7.00"));
    auto dl = Make(QStringLiteral("DL2AA"), QStringLiteral("00:09"), 1830, QStringLiteral("CW"));
    EXPECT_EQ(contest->MultSqlString(*dl), QStringLiteral("CountryPrefix = 'DL' and band = 1.80"));
    // EXIT is the answer for a contact that cannot be this multiplier at all; here the station has
    // no district.
    EXPECT_EQ(contest->MultSqlString2(*dl), QStringLiteral("EXIT"));
}

// From Kazakhstan the own country gives 2, UA9 in the same continent 3 and Germany 5, so 10
// points. Kazakhstan itself counts as a country and B01 as a district.
TEST_F(UnDxTest, FromKazakhstan) {
    Run(R"(
contest UNDX
me UN7ZZ cq=17 itu=30 sent=A01
lookup KDAC A01=A01 B01=B01
qso 00:01 | 14025 | CW | UN7AA | Exchange1=B01 | 2 | 110 |
qso 00:02 | 14025 | CW | UA9AA | Exchange1=1   | 3 | 100 |
qso 00:03 | 14025 | CW | DL1AA | Exchange1=2   | 5 | 100 |
cab A01 / 002
total points=10 m1=3 m2=1 m3=0
)");
    EXPECT_EQ(contest->contestobj()->DefaultContestExchange(*log), QStringLiteral("District"));
    EXPECT_EQ(contest->contestobj()->FrameText(*Make("UN7AA", "00:04", 14025, "CW")), QStringLiteral(" Snt         Rcv      Exch "));
}

TEST_F(UnDxTest, APortableDistrictStationGetsNoCallHistoryDistrict) {
    Run(R"(
contest UNDX
me DL1ABC cq=14 itu=28
)");
    const bool lookup = gCallHistoryLookup;
    gCallHistoryLookup = true;
    // One box for each call, so the text from the first cannot be mistaken for a result of the
    // second.
    QLineEdit home, portable;
    auto c = Make(QStringLiteral("UN7AA"), QStringLiteral("00:01"), 14025, QStringLiteral("CW"));
    c->CallHist()->SetSect(QStringLiteral("A01"));
    contest->SpacePressed(*c, false, &home, nullptr, nullptr, nullptr);
    auto p = Make(QStringLiteral("UN7AA/P"), QStringLiteral("00:01"), 14025, QStringLiteral("CW"));
    p->CallHist()->SetSect(QStringLiteral("A01"));
    contest->SpacePressed(*p, false, &portable, nullptr, nullptr, nullptr);
    gCallHistoryLookup = lookup;
    // The home call proves that the lookup works; without this check an empty box for the portable
    // call would say nothing.
    EXPECT_EQ(home.text(), QStringLiteral("A01"));
    EXPECT_EQ(portable.text(), QString());
}

// The members read fixed columns: the sent exchange is six characters from offset 48, the received
// one starts at 73. The spacing of the sample line is therefore part of the test.
TEST_F(UnDxTest, CabrilloImportTakesTheExchangeByItsShape) {
    Run("contest UNDX\n");
    const QString line = QStringLiteral("QSO: 14025 CW 2026-11-28 1200 DL1ABC        599 001    UN7AA         599 A01   ");
    EXPECT_EQ(contest->contestobj()->SetSentExch(line), QStringLiteral("001   "));
    // Cut right before the sent exchange, the line gives an empty string.
    EXPECT_EQ(contest->contestobj()->SetSentExch(line.left(48)), QString());
    Contact c;
    contest->contestobj()->SetRcvdExch(line, c);
    EXPECT_EQ(c.CallSign(), QStringLiteral("UN7AA"));
    EXPECT_EQ(c.Exchange1(), QStringLiteral("A01"));
    EXPECT_EQ(c.Sect(), QStringLiteral("A01"));
    Contact n;
    // The same line with a number in place of the district. The shape decides where it goes: A01
    // fills Exchange1 and Sect, 017 becomes NR 17.
    contest->contestobj()->SetRcvdExch(line.left(73) + QStringLiteral("017"), n);
    EXPECT_EQ(n.NR(), 17);
}

// ---- Nalvo Cup ------------------------------------------------------------------------------

class NalvoCupTest : public RulesHarness {
protected:
    void SetUp() override {
        RulesHarness::SetUp();
        // Written after the base SetUp. Lines starting with an apostrophe are comments, the others
        // a key and its calls separated by blanks; a blank after the equals sign does no harm, and
        // a key may have no calls.
        WriteDataFile(CNALVOCUP::kNalvoSpecialCallsFile, "' special calls\r\nRA= RN3NAL\r\nRA9=\r\nUN=UP30N DL0NAL\r\n");
    }
};

// The band factor works on the base points: 2*3 = 6 on 3525, 3*2 = 6 on 7025, 4*3 = 12 on 1830,
// while 144 MHz gives 100 whatever the distance. In all 141 points, and 141 * (8+2) is 1410.
// DL0NAL is listed under UN but is a German call, so it gets no special multiplier.
TEST_F(NalvoCupTest, BandFactorsZonesAndSpecialStations) {
    Run(R"(
contest NALVOCUP
me DL1ABC cq=14 itu=28 sent=28
# the own country 2, the own continent 3, elsewhere 4; below 4000 kHz x3, below 8000 kHz x2
qso 00:01 | 3525   | CW | DL2AA  | Sect=28 | 6   | 100 |
qso 00:02 | 7025   | CW | F5AA   | Sect=27 | 6   | 100 |
# 8 is stored as 08 and matches a later 08 on the band
qso 00:03 | 14025  | CW | K1AA   | Sect=8  | 4   | 100 |
qso 00:04 | 14025  | CW | W2AA   | Sect=08 | 4   | 000 |
qso 00:05 | 1830   | CW | K1AB   | Sect=08 | 12  | 100 |
qso 00:06 | 144100 | CW | G3AA   | Sect=27 | 100 | 100 |
# the special stations count once per band under their own country
qso 00:07 | 14025  | CW | RN3NAL | Sect=29 | 3   | 110 |
qso 00:08 | 14025  | CW | UP30N  | Sect=30 | 4   | 110 |
qso 00:09 | 14025  | CW | DL0NAL | Sect=28 | 2   | 100 |
total points=141 m1=8 m2=2 m3=0 score=1410
)");
    auto mm = Make(QStringLiteral("RN3NAL/MM"), QStringLiteral("00:10"), 14025, QStringLiteral("CW"));
    // The prefix is set by hand so that the missing multiplier is due to the /MM and not to an
    // unknown country.
    mm->SetCountryPrefix(QStringLiteral("UA"));
    EXPECT_EQ(contest->MultSqlString2(*mm), QStringLiteral("EXIT"));
    auto ra = Make(QStringLiteral("RN3NAL"), QStringLiteral("00:10"), 7025, QStringLiteral("CW"));
    EXPECT_EQ(contest->MultSqlString2(*ra), QStringLiteral("MiscText = 'RN3NAL'"));
    // The query has a side effect: it stores the special call in MiscText, the field its condition
    // searches.
    EXPECT_EQ(ra->MiscText(), QStringLiteral("RN3NAL"));
    auto un = Make(QStringLiteral("UP30N"), QStringLiteral("00:10"), 7025, QStringLiteral("CW"));
    // This branch writes no blank before the equals sign, unlike the one for RA; the comparison is
    // exact.
    EXPECT_EQ(contest->MultSqlString2(*un), QStringLiteral("MiscText= 'UP30N'"));
    auto none = Make(QStringLiteral("XX9XX"), QStringLiteral("00:11"), 14025, QStringLiteral("CW"));
    EXPECT_EQ(contest->contestobj()->QsoErrorString(*none), QStringLiteral("ITU zone is missing"));
    none->SetSect(QStringLiteral("5"));
    EXPECT_EQ(contest->contestobj()->QsoErrorString(*none), QString());
    // The check itself rewrites the zone with two digits, so it has to run before MultSqlString
    // for the condition to match stored zones.
    EXPECT_EQ(none->Sect(), QStringLiteral("05"));
    EXPECT_EQ(contest->MultSqlString(*none), QStringLiteral("Sect = '05'"));
}

TEST_F(NalvoCupTest, TheClaimedScoreAndTheScoreQueryAddTheSpecialStations) {
    Run("contest NALVOCUP\nme DL1ABC cq=14 itu=28 sent=28\n");
    // Both multipliers are added before the product: 100 * (10+2) = 1200. The SQL text must use
    // the same formula, or the score query and the claimed score would disagree.
    EXPECT_EQ(contest->ComputeScore(100, 10, 2, 0), 1200);
    EXPECT_EQ(contest->ScoreSqlString(), QStringLiteral("(m1 + m2) * TotalPoints as TotalScore"));
    EXPECT_EQ(contest->StartOfContest(At("2026-11-29T10:00:00Z")), At("2026-11-28T21:00:00Z"));
    EXPECT_EQ(contest->EndOfContest(At("2026-11-29T10:00:00Z")), At("2026-11-29T21:00:00Z"));
}

TEST_F(NalvoCupTest, AnEditedListIsReadAgainAndAnEmptyOneCountsNone) {
    Run("contest NALVOCUP\nme DL1ABC cq=14 itu=28 sent=28\n");
    auto ra = Make(QStringLiteral("RN3NAL"), QStringLiteral("00:10"), 7025, QStringLiteral("CW"));
    EXPECT_EQ(contest->MultSqlString2(*ra), QStringLiteral("MiscText = 'RN3NAL'"));
    // The file is replaced while the contest stays loaded, and the next query must already follow
    // it. The contact still holds RN3NAL in MiscText from the query above, so EXIT shows that the
    // list decides and not the stored text.
    WriteDataFile(CNALVOCUP::kNalvoSpecialCallsFile, "' the shipped form\r\nRA=\r\nRA9=\r\nUN=\r\nER=\r\nYO=\r\n");
    EXPECT_EQ(contest->MultSqlString2(*ra), QStringLiteral("EXIT"));
    // A missing file counts like an empty list.
    QFile::remove(DataFile(CNALVOCUP::kNalvoSpecialCallsFile));
    EXPECT_EQ(contest->MultSqlString2(*ra), QStringLiteral("EXIT"));
}

TEST_F(NalvoCupTest, ThePrintedLineWritesLongValuesWhole) {
    Run("contest NALVOCUP\nme DL1ABC cq=14 itu=28 sent=28\n");
    // A frequency above 100 MHz needs eight characters and takes up the blank that usually stands
    // before it.
    auto c = Make(QStringLiteral("G3AA"), QStringLiteral("00:01"), 144100, QStringLiteral("CW"));
    c->SetSNT(QStringLiteral("599"));
    c->SetRCV(QStringLiteral("599"));
    c->SetSect(QStringLiteral("27"));
    c->SetIsMultiplier1(1);
    c->SetPoints(100);
    EXPECT_EQ(contest->contestobj()->GenericPrintString(*c).toStdString(),
              std::string("20261128 0001 144100.0 CW   DL1ABC       599 28    G3AA            599 27   27   100"));
    c->SetIsMultiplier1(0);
    c->SetPoints(6);
    // The print line keeps this six-character text whole and puts two blanks behind it, while the
    // Cabrillo line, which has its own report field, drops the 599 and writes 28.
    log->SetSentExchange(QStringLiteral("599 28"));
    EXPECT_EQ(contest->contestobj()->GenericPrintString(*c).toStdString(),
              std::string("20261128 0001 144100.0 CW   DL1ABC       599 599 28  G3AA            599 27         6"));
    EXPECT_EQ(contest->contestobj()->CabrilloString(*c), QStringLiteral("DL1ABC        599 28     G3AA          599 27        "));
}

// ---- Nauryz DX ------------------------------------------------------------------------------

using NauryzTest = RulesHarness;

// Points are 1+10+10+3+5+3 = 32, and 32 * (4+2) is 192. AB counts again on 7 MHz. UN7AD gets 3
// although it is in the own country, because the points go by the zone sent; its 7 is stored as
// 07. Zone 0 and a section the list lacks are refused with different messages.
TEST_F(NauryzTest, ZonesAndListStations) {
    Run(R"(
contest NAURYZDX
me UN7ZZ cq=17 itu=30 sent=30
lookup NAUR AB=AB KZ=KZ
# the own zone 1, another zone of the own continent 3, elsewhere 5, a list station 10
qso 00:01 | 14025 | CW  | UN7AA | Sect=30 | 1  | 100 |
qso 00:02 | 14025 | CW  | UN7AB | Sect=AB | 10 | 010 |
qso 00:03 | 7025  | CW  | UN7AC | Sect=AB | 10 | 010 |
qso 00:04 | 14025 | CW  | UA9AA | Sect=31 | 3  | 100 |
qso 00:05 | 14025 | CW  | DL1AA | Sect=28 | 5  | 100 |
qso 00:06 | 14025 | CW  | UN7AD | Sect=7  | 3  | 100 |
cab99 "UN7ZZ         599 30     UN7AD         599 07        "
qso 00:07 | 14025 | CW  | UN7AE | Sect=0  |    |     | Invalid Zone
qso 00:08 | 14025 | CW  | UN7AF | Sect=XY |    |     | Missing/Invalid Section
total points=32 m1=4 m2=2 m3=0 score=192
)");
    EXPECT_EQ(contest->MultWindowType(), QStringLiteral("NAUR"));
    EXPECT_EQ(contest->ScoreSummaryMultNames(), QStringLiteral("ITU,HQ"));
    auto empty = Make(QStringLiteral("UN7AG"), QStringLiteral("00:09"), 14025, QStringLiteral("CW"));
    EXPECT_EQ(contest->contestobj()->QsoErrorString(*empty), QStringLiteral("Section"));
    // The spot has no section, so the 30 comes from the country of its call.
    CisRegionSpot spot;
    spot.SetCallSign(QStringLiteral("UN7AA"));
    EXPECT_EQ(contest->MultSqlString(spot), QStringLiteral("Sect = '30'"));
}

}  // namespace
}  // namespace DxRulesTest
