// The continent, designator and band-table contests run over tables of contacts worked by
// hand from their rules: CQ SA SSB, HBC, CQ MM DX, Oceania DX, 9A CW and WW Iron Ham.

#include <gtest/gtest.h>

#include "contest/contest.h"
#include "contest/contest_instance.h"
#include "contests/dx/c_hbc.h"
#include "logdb/contact.h"
#include "tests/contests_dx/rules_harness.h"

namespace DxRulesTest {
namespace {

using ContinentContestsTest = RulesHarness;

// The contest is seen from Germany, where the own country is no country multiplier but still
// brings its continent, so DL2XX counts in the second flag only. LU1AA is a new country on a
// continent that PY1AA has already brought, hence 100. The valid rows add up to 10+1+2+3+10+10 =
// 36 points, and 36 * (2+3) = 180.
TEST_F(ContinentContestsTest, CqSaFromEuropeAndFromSouthAmerica) {
    // The columns after the exchange are the expected points and one flag each for m1, m2 and m3.
    // Row order matters, because a flag says whether the multiplier is new after the rows above
    // it. A row that ends in an error text adds nothing to the totals.
    Run(R"(
contest CQSASSB
me DL1ABC cq=14
# DL works PY: SA from outside, 10; PY and SA are new
qso 00:01 | 14200 | USB | PY1AA | NR=1 | 10 | 110 |
# own country 1; EU is a continent, never a country multiplier
qso 00:02 | 14200 | USB | DL2XX | NR=2 | 1  | 010 |
# own continent 2
qso 00:03 | 14200 | USB | G3AA  | NR=3 | 2  | 000 |
qso 00:04 | 14200 | USB | K1AA  | NR=4 | 3  | 010 |
# PY and SA count once in the whole contest, not per band
qso 00:05 | 21200 | USB | PY2BB | NR=5 | 10 | 000 |
qso 00:06 | 21200 | USB | LU1AA | NR=6 | 10 | 100 |
qso 00:07 | 21200 | USB | LU2AA | NR=0 |    |     | Missing/Invalid Serial Number
cab 000 / 006
total points=36 m1=2 m2=3 m3=0 score=180
)");
    // An empty result means that the exchange was accepted. QString compares null and empty as
    // equal, so these lines check only that no message comes back.
    EXPECT_EQ(contest->contestobj()->SetSentExch(QStringLiteral("599 001")), QString());
    EXPECT_EQ(contest->contestobj()->SetSentExch(QString()), QString());
}

// From South America the own country does count as a multiplier: PY2AA brings both PY and SA. The
// score is (1+2+3) * (2+2) = 24.
TEST_F(ContinentContestsTest, CqSaFromBrazil) {
    Run(R"(
contest CQSASSB
me PY1ZZ cq=11
# a South American operator scores South America as country (1) or continent (2)
qso 00:01 | 14200 | USB | PY2AA | NR=1 | 1 | 110 |
qso 00:02 | 14200 | USB | LU1AA | NR=2 | 2 | 100 |
qso 00:03 | 14200 | USB | DL1AA | NR=3 | 3 | 010 |
total points=6 m1=2 m2=2 m3=0 score=24
)");
}

// A plain serial earns 1 point and no multiplier, while HB and HQ designators count once per band.
// HB0012 counts on 20 m and again on 40 m, and HQ0005 on 20 m, so m1 is 3 and 25 * 3 = 75. The
// HB12 on 14030 is the HB0012 of the first row, so it is not new.
TEST_F(ContinentContestsTest, HbcSerialStation) {
    Run(R"(
contest HBC
me HB9ABC sent=001
# HB12 becomes HB0012: 3 points, a designator new on 20 m
qso 00:01 | 14025 | CW | HB9AA | Sect=HB12 SNT=599 RCV=599   | 3  | 100 |
qso 00:02 | 14025 | CW | HB9BB | Sect=HQ5 SNT=599 RCV=599    | 15 | 100 |
qso 00:03 | 14025 | CW | DL1AA | Sect=7 SNT=599 RCV=599 SentNR=3 | 1  | 000 |
cab99 "HB9ABC        599 0003     DL1AA         599 007       "
# the same designator counts again on another band, not again on the same
qso 00:04 | 7025  | CW | HB9CC | Sect=HB0012 | 3 | 100 |
qso 00:05 | 14030 | CW | HB9DD | Sect=HB12   | 3 | 000 |
qso 00:06 | 3525  | CW | HB9EE | Sect=HB1    |   |     | No contest on this band!
qso 00:07 | 1825  | CW | HB9EE | Sect=HB1    |   |     | No contest on this band!
qso 00:08 | 14025 | CW | HB9FF | Sect=HQ     |   |     | Invalid HB/HQ #
qso 00:09 | 14025 | CW | HB9FF | Sect=XY12   |   |     | Invalid HB/HQ #
qso 00:10 | 14025 | CW | HB9GG | Sect=0      |   |     | Invalid Serial #
qso 00:11 | 14025 | CW | HB9GG |             |   |     | Missing Serial or HB/HQ #
total points=25 m1=3 m2=0 m3=0 score=75
)");
}

// With a designator in the sent exchange, the Cabrillo line shows HB0012 in the sent column, even
// though the contact has SentNR=3. A station that sends a serial gets 0003 there.
TEST_F(ContinentContestsTest, HbcMemberStationAndTypedQuotes) {
    Run(R"(
contest HBC
me HB9ABC sent=599_HB0012
qso 00:01 | 14025 | CW | DL1AA | Sect=7 SNT=599 RCV=599 SentNR=3 | 1 | 000 |
cab99 "HB9ABC        599 HB0012   DL1AA         599 007       "
)");
    // Typed text reaches the multiplier condition only as a quoted literal.
    auto c = Make(QStringLiteral("HB9AA"), QStringLiteral("00:02"), 14025, QStringLiteral("CW"));
    // The apostrophe would end the SQL literal early, so it has to come out doubled. This text is
    // also no designator with digits only, so it is not padded to four places.
    c->SetSect(QStringLiteral("HB'1"));
    EXPECT_EQ(contest->MultSqlString(*c), QStringLiteral("Sect = 'HB''1'"));
    const struct {
        const char* typed;
        // HB or HQ followed by digits is padded to four digits and a bare number to three. A
        // longer number, a prefix without digits and other text stay as typed.
        const char* stored;
    } cases[] = {{"HB12", "HB0012"}, {"HQ5", "HQ0005"}, {"7", "007"}, {"1234", "1234"}, {"HQ", "HQ"}, {"ABC", "ABC"}};
    for (const auto& k : cases) EXPECT_EQ(CHBC::NormalisedDesignator(QString::fromLatin1(k.typed)), QString::fromLatin1(k.stored)) << k.typed;
}

TEST_F(ContinentContestsTest, CqMmDx) {
    Run(R"(
contest CQMMDX
me DL1ABC sent=EU
# 160 m scores nothing, even a maritime mobile; suffixed calls count no multiplier
qso 00:01 | 1830  | CW | ZS6AA/MM  | Sect=AF  | 0  | 000 |
# South America: its WPX prefix per band, its country once
qso 00:02 | 7025  | CW | PY1AA     | Sect=SA  | 6  | 110 |
qso 00:03 | 7030  | CW | PY1AB     | Sect=SA  | 6  | 000 |
qso 00:04 | 14025 | CW | PY1AC     | Sect=SA  | 3  | 100 |
# North America: only its country
qso 00:05 | 14025 | CW | K1AA      | Sect=NA  | 3  | 010 |
qso 00:06 | 7025  | CW | DL2AA     | Sect=EU  | 1  | 010 |
qso 00:07 | 7025  | CW | G3AA      | Sect=EU  | 4  | 010 |
qso 00:08 | 14025 | CW | G4BB      | Sect=EU  | 2  | 000 |
# a member category letter scores 10, the multi-op G scores as usual
qso 00:09 | 14025 | CW | I1AA      | Sect=EUM | 10 | 010 |
qso 00:10 | 14025 | CW | DL3AA/P   | Sect=EUG | 1  | 000 |
qso 00:11 | 21025 | CW | PY2AA/QRP | Sect=SA  | 3  | 000 |
qso 00:12 | 14025 | CW | OH1AA     | Sect=EUX |    |     | 3-d letter: M, Y, Q, G or Empty
qso 00:12 | 14025 | CW | OH1AA     | Sect=XX  |    |     | Exchange (Continent) is wrong
qso 00:12 | 14025 | CW | OH1AA     | Sect=E   |    |     | Exchange is too short
qso 00:12 | 14025 | CW | OH1AA     | Sect=EUMM |   |     | Exchange is too long
# the space bar puts in the continent of the call's country
qso 00:13 | 14025 | CW | JA1AA     | SNT=599 RCV=599 | 3 | 010 |
cab99 "DL1ABC        599 EU     JA1AA         599 AS     0"
total points=42 m1=2 m2=6 m3=0 score=336
)");
    // The category is set after the table has run, so the rows above are scored without it. The
    // default exchange then becomes the continent EU plus the letter G.
    log->SetOperatorCategory(QStringLiteral("MULTI-OP"));
    EXPECT_EQ(contest->contestobj()->DefaultContestExchange(*log), QStringLiteral("EUG"));
    // The query's score weighs prefixes and countries, as the claimed score does.
    EXPECT_EQ(contest->ScoreSqlString(), QStringLiteral("(m1 + m2) * TotalPoints as TotalScore"));
    // 200 * (10+30) = 8000; the prefixes alone would give only 2000.
    EXPECT_EQ(contest->ComputeScore(200, 10, 30, 0), 8000);
}

// Points depend on the band alone here, so DL1AA on 160 m earns 20 and DL1AB on 10 m earns 3. The
// repeated DL1AA on 1850 is a duplicate with 0 points and no multiplier. The eight other contacts
// give 64 * 8 = 512.
TEST_F(ContinentContestsTest, OceaniaFromAustraliaAndFromGermany) {
    Run(R"(
contest OCEANIACW
me VK2ABC
# an Oceania station scores every contact by the band table, bounds included
qso 00:01 | 1850  | CW | DL1AA | NR=1 | 20 | 100 |
qso 00:02 | 2000  | CW | DL2AA | NR=2 | 20 | 100 |
qso 00:03 | 3790  | CW | K1AA  | NR=3 | 10 | 100 |
qso 00:04 | 7150  | CW | JA1AA | NR=4 | 5  | 100 |
qso 00:05 | 14200 | CW | G3AA  | NR=5 | 1  | 100 |
qso 00:06 | 21300 | CW | ZL1AA | NR=6 | 2  | 100 |
# the same prefix counts again on another band
qso 00:07 | 28500 | CW | DL1AB | NR=7 | 3  | 100 |
qso 00:08 | 29999 | CW | K1AB  | NR=8 | 3  | 100 |
qso 00:09 | 1850  | CW | DL1AA | NR=9 | 0  | D   |
qso 00:10 | 1850  | CW | DL3AA | NR=0 |    |     | Missing/Invalid Serial Number
cab 000 / 009
total points=64 m1=8 m2=0 m3=0 score=512
)");
    // DL5AA is not in the table above, so a zero comes from the frequency and not from a
    // duplicate.
    auto c = Make(QStringLiteral("DL5AA"), QStringLiteral("01:00"), 30000, QStringLiteral("CW"));
    // 30000 lies just past the 29999 that still scored 3 points above. The others fall on bands
    // outside the table or between bands.
    for (double kHz : {30000.0, 10110.0, 18100.0, 7600.0}) {
        c->SetFreq(kHz);
        EXPECT_EQ(contest->ComputePoints(*c), 0) << kHz;
    }
}

// Outside Oceania, a contact with K1AA earns neither points nor its prefix. VK2 counts on 20 m and
// again on 40 m, so with ZL1 there are three multipliers and 11 * 3 = 33.
TEST_F(ContinentContestsTest, OceaniaOutsideOceaniaCountsOnlyOceania) {
    Run(R"(
contest OCEANIASSB
me DL1ABC
qso 00:01 | 14200 | USB | VK2AA | NR=1 | 1 | 100 |
qso 00:02 | 14200 | USB | K1AA  | NR=2 | 0 | 000 |
qso 00:03 | 7150  | LSB | ZL1AA | NR=3 | 5 | 100 |
qso 00:04 | 7150  | LSB | VK2AB | NR=4 | 5 | 100 |
total points=11 m1=3 m2=0 m3=0 score=33
)");
    // This must be asked before the category changes below, since both answers come from the same
    // contest object.
    EXPECT_FALSE(contest->contestobj()->IsQsoNumbersByBand());
    // A version 2.0 log names its transmitters in the operator category.
    log->SetOperatorCategory(QStringLiteral("MULTI-TWO"));
    // The new category takes effect without another Run.
    EXPECT_TRUE(contest->contestobj()->IsQsoNumbersByBand());
}

// Each country counts once per band, so 9A, G and K count twice each and DL once: 29 * 7 = 203. G
// and K earn half as much on the high bands as on the low ones, 2 against 1 and 6 against 3.
TEST_F(ContinentContestsTest, NineACwFromAbroad) {
    Run(R"(
contest 9ACW
me DL1ABC
# a 9A station: 10 below 14 MHz, 6 from 14000 kHz up, whatever the continent
qso 00:01 | 3525  | CW | 9A1AA | NR=1 | 10 | 100 |
qso 00:02 | 14000 | CW | 9A1AB | NR=2 | 6  | 100 |
qso 00:03 | 7025  | CW | G3AA  | NR=3 | 2  | 100 |
qso 00:04 | 21025 | CW | G3AB  | NR=4 | 1  | 100 |
qso 00:05 | 7025  | CW | K1AA  | NR=5 | 6  | 100 |
qso 00:06 | 14025 | CW | K1AB  | NR=6 | 3  | 100 |
# the own country is a multiplier like any other
qso 00:07 | 14025 | CW | DL2AA | NR=7 | 1  | 100 |
total points=29 m1=7 m2=0 m3=0 score=203
)");
}

// For a Croatian station, other 9A stations earn 4 and 2 points, not the 10 and 6 they are worth
// from abroad. 9A is still a multiplier on each band, and 26 * 5 = 130.
TEST_F(ContinentContestsTest, NineACwFromCroatia) {
    Run(R"(
contest 9ACW
me 9A1ABC
qso 00:01 | 7025  | CW | 9A2AA | NR=1 | 4  | 100 |
qso 00:02 | 14025 | CW | 9A2AB | NR=2 | 2  | 100 |
qso 00:03 | 3525  | CW | DL1AA | NR=3 | 4  | 100 |
qso 00:04 | 3525  | CW | K1AA  | NR=4 | 10 | 100 |
qso 00:05 | 21025 | CW | JA1AA | NR=5 | 6  | 100 |
total points=26 m1=5 m2=0 m3=0 score=130
)");
}

// DL2AA has no zone typed, and its filled-in zone 14 is why G3AA brings a new country but no new
// zone. Zones 0 and 41 are refused, while 40 is still valid. Countries K (CW), K (SSB), DL and G
// and zones 5 (CW), 5 (SSB), 14, 30 and 40 give 17 * (4+5) = 153.
TEST_F(ContinentContestsTest, WwIronHam) {
    Run(R"(
contest WWIH
me DL1ABC cq=14 sent=14
qso 00:01 | 1830  | CW  | K1AA     | ZN=5  |   |     | No contest on this band!
qso 00:02 | 14025 | CW  | K1AA     | ZN=5  | 3 | 110 |
# country and zone once per mode: not again on another band in CW, again in SSB
qso 00:03 | 7025  | CW  | K1AB     | ZN=5  | 3 | 000 |
qso 00:04 | 14200 | USB | K1AC     | ZN=5  | 3 | 110 |
# the space bar puts in the zone of the call's country
qso 00:05 | 14025 | CW  | DL2AA    |       | 1 | 110 |
qso 00:06 | 14025 | CW  | G3AA     | ZN=14 | 2 | 100 |
qso 00:07 | 14025 | CW  | JA1AA    | ZN=41 |   |     | Missing/Invalid Zone
qso 00:07 | 14025 | CW  | JA1AA    | ZN=0  |   |     | Missing/Invalid Zone
# a maritime mobile: 3 points, never a country, but its zone counts
qso 00:08 | 14025 | CW  | VK2AA/MM | ZN=30 | 3 | 010 |
qso 00:09 | 14025 | CW  | G3AB     | ZN=40 | 2 | 010 |
cab 14 / 40
total points=17 m1=4 m2=5 m3=0 score=153
)");
}

TEST_F(ContinentContestsTest, ContestPeriods) {
    // The trailing Z makes Qt read the text as UTC, so the results do not depend on the time zone
    // of the machine.
    auto at = [](const char* text) { return QDateTime::fromString(QString::fromLatin1(text), Qt::ISODate); };
    const struct {
        const char* contest;
        // Any moment near the contest, even one after its end: Thursday 13 August leads back to
        // Saturday 8 August. For HBC, Saturday 12 December leads forward to Sunday the 13th and
        // Friday the 18th leads back to it.
        const char* given;
        const char* start;
        const char* end;
    } cases[] = {
        {"CQSASSB", "2026-08-13T15:00:00Z", "2026-08-08T00:00:00Z", "2026-08-10T00:00:00Z"},
        // HBC: Sunday 06:00 to 10:00 whatever day is given
        {"HBC", "2026-12-12T20:00:00Z", "2026-12-13T06:00:00Z", "2026-12-13T10:00:00Z"},
        {"HBC", "2026-12-13T20:00:00Z", "2026-12-13T06:00:00Z", "2026-12-13T10:00:00Z"},
        {"HBC", "2026-12-18T20:00:00Z", "2026-12-13T06:00:00Z", "2026-12-13T10:00:00Z"},
        {"CQMMDX", "2026-04-19T08:00:00Z", "2026-04-18T12:00:00Z", "2026-04-20T00:00:00Z"},
        {"OCEANIACW", "2026-10-11T08:00:00Z", "2026-10-10T00:00:00Z", "2026-10-12T00:00:00Z"},
        {"WWIH", "2026-12-13T08:00:00Z", "2026-12-12T12:00:00Z", "2026-12-13T12:00:00Z"},
    };
    for (const auto& k : cases) {
        // Names the contest in every failure of this round, including those raised inside Run.
        SCOPED_TRACE(k.contest);
        Run(QStringLiteral("contest %1\n").arg(QString::fromLatin1(k.contest)));
        EXPECT_EQ(contest->StartOfContest(at(k.given)), at(k.start));
        // The end is asked for with the same given moment, not with the start just found, so both
        // methods must settle on the same weekend by themselves.
        EXPECT_EQ(contest->EndOfContest(at(k.given)), at(k.end));
    }
    // 9A CW starts 0.58333 days into the Saturday: 0.288 s before 14:00.
    Run("contest 9ACW\n");
    const QDateTime start = contest->StartOfContest(at("2026-01-25T10:00:00Z"));
    // 0.58333 * 86400 s = 50399.712 s, against 50400 s for 14:00. msecsTo is signed, so a start
    // before 14:00 gives a negative number.
    EXPECT_EQ(at("2026-01-24T14:00:00Z").msecsTo(start), -288);
    // The length is exactly 24 hours from that start, so the end falls 0.288 s before 14:00 as
    // well.
    EXPECT_EQ(start.msecsTo(contest->EndOfContest(at("2026-01-25T10:00:00Z"))), 86400000);
}

}  // namespace
}  // namespace DxRulesTest
