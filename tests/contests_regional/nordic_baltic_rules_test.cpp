// The Baltic, SYLRA, NRAU-Baltic and Makrothen RTTY rules beside the log: points by side and
// continent, the exchange checks in their order, distances weighted by band, the hourly big
// squares of the 10 m contest and the Cabrillo and printed lines. Distances are those geod
// gives on the program's sphere (JO59 to JO50: 1000.8 km; JO59JW to JP40IT: 150.26 km).

#include <gtest/gtest.h>

#include <QLineEdit>

#include "contest/contest.h"
#include "contest/contest_instance.h"
#include "contest/contest_plugin_api.h"
#include "contest/i_contest.h"
#include "contest/rules_kit.h"
#include "contests/regional/c_baltic.h"
#include "contests/regional/c_makro_rtty.h"
#include "contests/regional/c_nrau.h"
#include "contests/regional/c_sylra.h"
#include "contests/regional/c_vhf_cfo.h"
#include "core/globals.h"
#include "logdb/contact.h"
#include "logdb/country.h"
#include "logdb/country_file.h"
#include "platform/msg_box.h"
#include "tests/contests_dx/rules_harness.h"

namespace {

// The first entry window as the rules see it: a session start, or 2 while none is set.
class NordicSessionWindow : public RulesKit::SessionWindowServices {
public:
    double resetDupesTime = 2.0;
    QString snt;
    int resets = 0;
    double ResetDupesTime() const override { return resetDupesTime; }
    void SetSNTText(const QString& text) override { snt = text; }
    void ResetDupes() override {
        ++resets;
        // A value other than 2 marks the plan as set, which the next EntryWindowInfo call must
        // find and leave alone.
        resetDupesTime = 46000.0;
    }
};

// The worldwide test countries and the Nordic and Baltic ones.
class NordicBalticRulesTest : public DxRulesTest::RulesHarness {
protected:
    void SetUp() override {
        RulesHarness::SetUp();
        // The base class has already prepared the station, so its country has to be looked up
        // again with InitCountry once these countries are loaded; in the other order it would rest
        // on the earlier list.
        UseCountryFixtures({"nordic_baltic.dat"});
        station->InitCountry();
        m_savedWindow = RulesKit::gSessionWindow;
        m_savedMults = gMultsEverySession;
    }
    void TearDown() override {
        // A test may have pointed this at a window on its own stack, which is gone by now; left in
        // place, the pointer would dangle in the next test.
        RulesKit::gSessionWindow = m_savedWindow;
        gMultsEverySession = m_savedMults;
        RulesHarness::TearDown();
    }
    // Asks the contest for its rules on each call, since a test may load a second contest and a
    // kept reference could then belong to the first. A contest has to be loaded before the first
    // call.
    IContest& Rules() { return *contest->contestobj(); }
    std::shared_ptr<Contact> Worked(const QString& call, double kHz, const QString& grid = {}) {
        auto c = Make(call, QStringLiteral("2026-11-28 10:15"), kHz, QStringLiteral("CW"));
        c->SetGridSquare(grid);
        return c;
    }

private:
    RulesKit::SessionWindowServices* m_savedWindow = nullptr;
    bool m_savedMults = true;
};

// Seven contacts are accepted and five of them score: 2 + 1 + 1 + 1 + 1 = 6. The multipliers are
// the calls YL2AA, LY2AA and YL2AB, so two stations of one country count twice. ES2AA would be a
// fourth, but on 40 m a contact gets neither points nor a multiplier.
TEST_F(NordicBalticRulesTest, TheBalticContestFromInsideTheBalticStates) {
    Run(R"(
me ES1AA
contest BALTIC
# another continent 2, the own continent 1, Baltic or not
qso 21:10 | 3550 | CW | W1AW   | NR=1    | 2 | 000 |
qso 21:11 | 3550 | CW | DL1AA  | NR=2    | 1 | 000 |
qso 21:12 | 3550 | CW | YL2AA  | NR=3    | 1 | 100 |
# a serial of at most three digits and not 0
qso 21:13 | 3550 | CW | LY2AA  | NR=0    |   |     | Missing/Invalid Serial Number
qso 21:13 | 3550 | CW | LY2AA  | NR=1000 |   |     | Missing/Invalid Serial Number
qso 21:14 | 3550 | CW | LY2AA  | NR=999  | 1 | 100 |
# each Baltic call once; 40 m is no band of the contest (it runs on 80 m only)
qso 21:15 | 3550 | CW | YL2AB  | NR=4    | 1 | 100 |
qso 21:16 | 7050 | CW | YL2AA  | NR=5    | 0 | 000 |
qso 21:17 | 7050 | CW | ES2AA  | NR=6    | 0 | 000 |
cab 000 / 006
# the score is the points alone
total points=6 m1=3 score=6
)");
}

// The value of a Baltic station follows the own continent: 10 from Germany, 20 from Japan, while
// the other stations bring 1 even across continents. The me line in the middle changes the station
// without loading the contest again, so the rules have to read the own station when they score.
TEST_F(NordicBalticRulesTest, TheBalticContestFromOutsideScoresTheBalticStationsByTheOwnContinent) {
    Run(R"(
me DL1ABC
contest BALTIC
qso 21:10 | 3550 | CW | YL2AA | NR=1 | 10 | 100 |
qso 21:11 | 3550 | CW | OH1AA | NR=2 | 1  | 000 |
qso 21:12 | 3550 | CW | W1AW  | NR=3 | 1  | 000 |
me JA1ABC
qso 21:13 | 3550 | CW | LY2AA | NR=4 | 20 | 100 |
qso 21:14 | 3550 | CW | JA2AA | NR=5 | 1  | 000 |
)");
    SetMe(QStringLiteral("DL1ABC"));
    auto country = Worked(QStringLiteral("W1AW"), 3550);
    // EXIT takes the place of a query when a contact cannot be a multiplier, here because W1AW is
    // not a Baltic station.
    EXPECT_EQ(Rules().MultSqlString(*country), QStringLiteral("EXIT"));
    Contact imported;
    const QString line = QStringLiteral("QSO:  3550 CW 2026-11-28 2110 DL1ABC        599 001    ES1XYZ        599 042");
    // The sample ends at the received serial, so it is padded to 80 characters to hand the reader
    // a full-width line. The serial 042 comes back as the number 42.
    Rules().SetRcvdExch(line.leftJustified(80), imported);
    EXPECT_EQ(imported.CallSign(), QStringLiteral("ES1XYZ"));
    EXPECT_EQ(imported.NR(), 42);
}

// Points and multiplier are judged apart: DL2AA/MM gets 10 points for its 88, yet its multiplier
// query is EXIT. The exchange sets the points, 10 for 88 and 2 for 73, and the refused 77 is worth
// 0.
TEST_F(NordicBalticRulesTest, SylraScoresTheExchangeAndCountsNoMaritimeMobile) {
    SetMe(QStringLiteral("DL1ABC sent=88"));
    LoadContest(QStringLiteral("SYLRA"));
    const struct {
        const char* call;
        const char* exchange;
        int points;
        const char* error;
    } cases[] = {
        {"YL2AA", "88", 10, ""},
        {"LY2AA", "73", 2, ""},
        {"DL2AA/MM", "88", 10, ""},
        {"DL2AB", "77", 0, "Incorrect Exchange, must be 88 for YL's or 73 for OM's"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.call);
        auto c = Worked(QString::fromLatin1(k.call), 14050);
        c->SetExchange1(QString::fromLatin1(k.exchange));
        EXPECT_EQ(Rules().QsoErrorString(*c), QString::fromLatin1(k.error));
        EXPECT_EQ(Rules().ComputePoints(*c), k.points);
    }
    auto mm = Worked(QStringLiteral("DL2AA/MM"), 14050);
    EXPECT_EQ(Rules().MultSqlString(*mm), QStringLiteral("EXIT"));
    auto yl = Worked(QStringLiteral("YL2AA"), 14050);
    // The condition on MobileOffLand keeps earlier maritime mobiles out of the search, so a
    // contact with one does not use up the country for a later station on land.
    EXPECT_EQ(Rules().MultSqlString(*yl), QStringLiteral("CountryPrefix = 'YL' and MobileOffLand(Call) = 0"));
    EXPECT_EQ(Rules().SentExch(*yl), QStringLiteral("88"));
    SetMe(QStringLiteral("DL1ABC sent=YL"));
    yl->SetExchange1(QStringLiteral("88"));
    // The received 88 is valid, so the message comes from the own setting YL: the station's own
    // exchange is checked as well as the one received.
    EXPECT_EQ(Rules().QsoErrorString(*yl), QStringLiteral("Check your SentExch Field in Setup, must be 73 for OM or 88 for YL"));
}

TEST_F(NordicBalticRulesTest, SylraSpaceTakesTheLastExchangeOfTheCallOrEmptiesTheBox) {
    SetMe(QStringLiteral("DL1ABC sent=73"));
    LoadContest(QStringLiteral("SYLRA"));
    logWindow.column = [](const QString& call, const QString& field) {
        return call == QLatin1String("YL2AA") && field == QLatin1String("Exchange1") ? QStringLiteral("88") : QString();
    };
    QLineEdit exchange, section, zone, grid;
    auto worked = Worked(QStringLiteral("YL2AA"), 14050);
    contest->SpacePressed(*worked, false, &exchange, &section, &zone, &grid);
    EXPECT_EQ(exchange.text(), QStringLiteral("88"));
    // The box is filled first, so the check below proves that a call without an earlier exchange
    // clears it and does not keep what was there.
    exchange.setText(QStringLiteral("73"));
    auto fresh = Worked(QStringLiteral("LY2AA"), 14050);
    contest->SpacePressed(*fresh, false, &exchange, &section, &zone, &grid);
    EXPECT_EQ(exchange.text(), QString());
}

// The distance is a whole number before the band weight, and the result goes up to an even number.
// On 40 m JO69 gives 113 x 1.5 = 169.5 and so 170, JO57 gives 222 x 1.5 = 333 and so 334; on 15 m
// 222 is even already and stays, and on 10 m 113 becomes 114. The band outweighs the own square,
// since JO59 on 160 m scores 0 and not 100. JO69ZZ is not cut to its square as JO69AA is, because
// subsquare letters end at X.
TEST_F(NordicBalticRulesTest, MakrothenWeighsTheDistanceByBand) {
    // JO50 lies 1000.8 km from JO59 (1001), JO69 112.9 km (113), JO57 222.4 km (222).
    Run(R"(
me LA1AB grid=JO59JW sent=JO59
contest MAKRORTTY
qso 00:10 | 3580  | RTTY | LA2AA | GridSquare=JO50 | 2002 | 000 |
qso 00:11 | 7040  | RTTY | LA2AA | GridSquare=JO50 | 1502 | 000 |
qso 00:12 | 14080 | RTTY | LA2AA | GridSquare=JO50 | 1002 | 000 |
qso 00:13 | 10120 | RTTY | LA2AA | GridSquare=JO50 | 0    | 000 |
qso 00:14 | 1840  | RTTY | LA2AA | GridSquare=JO50 | 0    | 000 |
# the own square scores 100 on any band of the contest; 160 m is none of them
qso 00:15 | 1840  | RTTY | LA3AA | GridSquare=JO59 | 0    | 000 |
qso 00:16 | 7040  | RTTY | LA4AA | GridSquare=JO69 | 170  | 000 |
qso 00:17 | 7040  | RTTY | LA5AA | GridSquare=JO57 | 334  | 000 |
qso 00:18 | 21080 | RTTY | LA5AA | GridSquare=JO57 | 222  | 000 |
# a six-character locator is cut to its square on the space bar; any other is refused
qso 00:19 | 28080 | RTTY | LA6AA | GridSquare=JO69AA | 114 | 000 |
qso 00:20 | 28080 | RTTY | LA7AA | GridSquare=JO6     |     |     | Four-character grid needed (AA00 - RR99), e.g. JO62
qso 00:20 | 28080 | RTTY | LA7AA | GridSquare=JO69ZZ  |     |     | Four-character grid needed (AA00 - RR99), e.g. JO62
cab JO59 / JO69
total points=5346 m1=0 score=5346
)");
    // With no own locator there is nothing to propose, so the default exchange is a hint on what
    // to enter.
    SetMe(QStringLiteral("LA1AB grid="));
    EXPECT_EQ(Rules().DefaultContestExchange(*log), QStringLiteral("4 digit Grid"));
}

// The factor works on the rounded distance: 151 stays on 144 MHz, becomes 302 on 2320 MHz and 5 x
// 151 = 755 on 10368 MHz. The own locator gives 1 on 432 and on 10368 MHz alike, so no factor
// applies to it. Squares count per band, which makes JP40 three and JO59 two of the five, and 1210
// + 5 x 500 = 3710.
TEST_F(NordicBalticRulesTest, NrauVhfScoresTheDistanceTimesTheBandFactor) {
    Run(R"(
me LA1AB grid=JO59JW
contest NRAUVHF
qso 10:10 | 144100   | CW | LA2AA | GridSquare=JP40IT | 151 | 100 |
qso 10:11 | 2320100  | CW | LA2AA | GridSquare=JP40IT | 302 | 100 |
qso 10:12 | 10368100 | CW | LA2AA | GridSquare=JP40IT | 755 | 100 |
qso 10:13 | 432100   | CW | LA3AA | GridSquare=JO59JW | 1   | 100 |
qso 10:14 | 10368100 | CW | LA3AA | GridSquare=JO59JW | 1   | 100 |
qso 10:15 | 144100   | CW | LA2AA | GridSquare=JP40IT | 0   | D   |
qso 10:15 | 144100   | CW | LA5AA | GridSquare=JP40I  |     |     | 6 char grid required.
qso 10:16 | 144100   | CW | LA5AA | GridSquare=JP40   |     |     | 6 char grid required.
# points plus 500 a big square
total points=1210 m1=5 score=3710
)");
    // The points of a grid of another length, which the check refuses: 2.
    auto five = Worked(QStringLiteral("LA5AA"), 144100, QStringLiteral("JP40I"));
    // ComputePoints gives a value even for a locator that QsoErrorString refuses, so points alone
    // do not show that a contact may be logged.
    EXPECT_EQ(Rules().ComputePoints(*five), 2);
}

TEST_F(NordicBalticRulesTest, NrauTenMetresChecksTheBandFirst) {
    SetMe(QStringLiteral("LA1AB grid=JO59JW"));
    LoadContest(QStringLiteral("NRAU10M"));
    const struct {
        double kHz;
        const char* grid;
        const char* error;
    } cases[] = {
        {28000.0, "JO59AA", "QSO on wrong band!"},
        {28000.1, "JO59", "6 char grid required."},
        {28000.1, "JO59AA", ""},
        {28000.1, "ZZ59AA", "First two chars must be A-R"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.kHz);
        auto c = Worked(QStringLiteral("DL1AA"), k.kHz, QString::fromLatin1(k.grid));
        EXPECT_EQ(Rules().QsoErrorString(*c), QString::fromLatin1(k.error));
        // All four frequencies are at least 28000, so the contact is expected to be workable in
        // each row, even where the check above refuses it for the band edge or the locator.
        EXPECT_EQ(Rules().IsWorkable(*c), k.kHz >= 28000);
    }
}

TEST_F(NordicBalticRulesTest, NrauTenMetresCountsABigSquareAnewEachClockHourOnlyWhileTheHoursRun) {
    SetMe(QStringLiteral("LA1AB grid=JO59JW"));
    LoadContest(QStringLiteral("NRAU10M"));
    auto c = Worked(QStringLiteral("SM5AA"), 28050, QStringLiteral("JO59AA"));
    // With the last second of an hour, an upper bound set one second short would leave the contact
    // out of its own window.
    c->SetTimestamp(QDateTime(QDate(2026, 11, 28), QTime(10, 59, 59), Qt::UTC));
    // No hourly sessions yet: the big square counts once in the contest.
    EXPECT_EQ(Rules().MultSqlString(*c), QStringLiteral("GridSquare like 'JO59%' escape '\\'"));
    NordicSessionWindow window;
    RulesKit::gSessionWindow = &window;
    gMultsEverySession = false;
    LogItems items;
    // Called for its side effects and not for the columns: with no session start set it writes the
    // hourly plan into the sent-report box, resets the dupes and turns session multipliers on.
    Rules().EntryWindowInfo(items);
    EXPECT_EQ(window.snt, QStringLiteral("0000/60"));
    EXPECT_EQ(window.resets, 1);
    EXPECT_TRUE(gMultsEverySession);
    // The last second of the hour is in it.
    EXPECT_EQ(Rules().MultSqlString(*c), QStringLiteral("GridSquare like 'JO59%' escape '\\' and TS >= '2026-11-28 10:00:00' "
                                                        "and TS <= '2026-11-28 10:59:59'"));
    // Set up once: the next log of the contest keeps the plan the operator may have changed.
    Rules().EntryWindowInfo(items);
    EXPECT_EQ(window.resets, 1);
    // The window still has a session start, so this shows that clearing the flag by itself takes
    // the hour out of the query.
    gMultsEverySession = false;
    EXPECT_EQ(Rules().MultSqlString(*c), QStringLiteral("GridSquare like 'JO59%' escape '\\'"));
}

// The district counts once a band whatever the country: AB from SM5AA is used up for OH0AA, while
// OS from JW5AA is new. With HA on 40 m that makes 3 multipliers, and 4 contacts of 2 points give
// 8 x 3 = 24. The DL1AA row with serial 0 breaks two rules and must report the serial, which pins
// the order of the checks.
TEST_F(NordicBalticRulesTest, NrauCwWorksOnlyTheMemberCountriesWithTheirDistricts) {
    Run(R"(
me LA1AB sent=001_OS
contest NRAUCW
lookup NRAU OS=OS AB=AB HA=HA
qso 10:10 | 3550 | CW | SM5AA  | NR=1 Sect=AB |  2 | 100 |
qso 10:11 | 3550 | CW | JW5AA  | NR=2 Sect=OS |  2 | 100 |
qso 10:12 | 3550 | CW | OH0AA  | NR=3 Sect=AB |  2 | 000 |
# the serial first, then the country, then the district
qso 10:13 | 3550 | CW | DL1AA  | NR=0 Sect=AB |    |     | Missing/Invalid Serial Number
qso 10:13 | 3550 | CW | DL1AA  | NR=4 Sect=AB |    |     | Only NRAU-Baltic stations workable!!
qso 10:13 | 3550 | CW | OZ1AA  | NR=4 Sect=ZZ |    |     | Missing/Invalid Section!!
qso 10:14 | 7050 | CW | OZ1AA  | NR=4 SentNR=5 Sect=HA |  2 | 100 |
cab 001005 / HA004
total points=8 m1=3 score=24
)");
    auto dl = Worked(QStringLiteral("DL1AA"), 3550);
    EXPECT_FALSE(Rules().IsWorkable(*dl));
    auto jw = Worked(QStringLiteral("JW5AA"), 3550);
    EXPECT_TRUE(Rules().IsWorkable(*jw));
    // A member country is not enough for a multiplier: without a district there is nothing to
    // search for.
    jw->SetSect(QString());
    EXPECT_EQ(Rules().MultSqlString(*jw), QStringLiteral("EXIT"));
}

TEST_F(NordicBalticRulesTest, NrauCabrilloAndPrintedLines) {
    SetMe(QStringLiteral("LA1AB sent=001_OS category=MULTI-TWO"));
    LoadContest(QStringLiteral("NRAUCW"));
    auto c = Make(QStringLiteral("SM5AA"), QStringLiteral("2026-11-28 10:10"), 3550.5, QStringLiteral("CW"));
    c->SetSNT(QStringLiteral("599"));
    c->SetRCV(QStringLiteral("579"));
    c->SetSentNR(7);
    c->SetNR(1234);
    c->SetSect(QStringLiteral("AB"));
    // The same contact is used again further down with a single-operator station, where the run is
    // still set but no longer appears in the Cabrillo line.
    c->SetRun1Run2(2);
    c->SetPoints(2);
    c->SetIsMultiplier1(1);
    // A multi-two line ends with the run right after the district's blank.
    EXPECT_EQ(Rules().CabrilloString(*c), QStringLiteral("LA1AB         599 007  OS   SM5AA         579 1234 AB     2"));
    EXPECT_EQ(Rules().GenericPrintString(*c),
              QStringLiteral("20261128 1010   3550.5 CW   LA1AB        599  007 OS  SM5AA           579 1234 AB  AB         2"));
    // With 0 points and no multiplier the line is marked DUPE and the multiplier column stays
    // blank.
    c->SetPoints(0);
    c->SetIsMultiplier1(0);
    EXPECT_TRUE(Rules().GenericPrintString(*c).endsWith(QStringLiteral(" AB             0 DUPE")));

    SetMe(QStringLiteral("LA1AB sent=JO59JW category=SINGLE-OP"));
    LoadContest(QStringLiteral("NRAU10M"));
    c->SetGridSquare(QStringLiteral("JO59AA"));
    c->SetFreq(28050);
    c->SetPoints(57);
    c->SetIsMultiplier1(1);
    EXPECT_EQ(Rules().CabrilloString(*c), QStringLiteral("LA1AB         599 JO59JW  SM5AA         579 JO59AA  "));
    EXPECT_EQ(Rules().GenericPrintString(*c),
              QStringLiteral("20261128 1010  28050.0 CW   LA1AB        599  JO59JW  SM5AA           579 JO59AA  JO59        57"));
}

// KO85TS to KN07AB 1549.57 km, KO85UT 6.97, KO85AA 130.20.
TEST_F(NordicBalticRulesTest, VhfCfoScoresTheDistanceAndWantsSixCharacters) {
    // Five contacts score 1550 + 7 + 131 + 131 + 1 = 1820, and the squares are KN07 and KO85 on
    // 144 MHz and KO85 again on 432 MHz, so 1820 x 3 = 5460. KN07 alone is refused where 07AB is
    // accepted: what gets completed is a locator without its leading letters.
    Run(R"(
me UA3AA grid=KO85TS
contest VHFCFO
# a square and subsquare typed alone take the country's field on the space bar
qso 10:00 | 144300 | CW | HA5AA | NR=1 GridSquare=07AB   | 1550 | 100 |
qso 10:01 | 144300 | CW | UA3AB | NR=2 GridSquare=KO85UT | 7    | 100 |
qso 10:02 | 144300 | CW | UA3AC | NR=3 GridSquare=KO85AA | 131  | 000 |
qso 10:03 | 432100 | CW | UA3AC | NR=1 GridSquare=KO85AA | 131  | 100 |
qso 10:04 | 144300 | CW | UA3AD | NR=4 GridSquare=KO85TS | 1    | 000 |
# the serial first, whatever the grid
qso 10:05 | 144300 | CW | UA3AE | NR=0 GridSquare=KO85   |      |     | Missing Serial Number!
qso 10:05 | 144300 | CW | UA3AE | NR=5 GridSquare=KN07   |      |     | 6 character grid required!
qso 10:05 | 144300 | CW | UA3AE | NR=5 GridSquare=KO85A  |      |     | 6 character grid required!
qso 10:05 | 144300 | CW | UA3AE | NR=5 GridSquare=KO85ZZ |      |     | Wrong format grid. Format = AA##AA
total points=1820 m1=3 score=5460
)");
    // Typed after the space bar, a short locator is completed before the checks, with one box.
    Platform::MsgBoxRecorder::Clear();
    auto late = Worked(QStringLiteral("HA5AB"), 144300, QStringLiteral("07AB"));
    late->SetNR(6);
    // Points are asked for while the contact is created with the short locator, and the check
    // follows. After both calls the contact must hold the full locator, its 1550 points and its
    // bearing together.
    late->SetPoints(Rules().ComputePoints(*late));
    EXPECT_EQ(Rules().QsoErrorString(*late), QString());
    EXPECT_EQ(late->GridSquare(), QStringLiteral("KN07AB"));
    EXPECT_EQ(late->Points(), 1550);
    // The bearing follows the completed grid, not the one typed (geod: 238.7 degrees).
    EXPECT_EQ(late->MiscText(), QStringLiteral("239"));
    // This has to be an ASSERT: front() on an empty list is undefined, so the test must stop here
    // if no box came.
    ASSERT_EQ(Platform::MsgBoxRecorder::Boxes().size(), 1u);
    EXPECT_EQ(Platform::MsgBoxRecorder::Boxes().front().text, QStringLiteral("KN added. Grid now: KN07AB"));
    EXPECT_EQ(Platform::MsgBoxRecorder::Boxes().front().title, QStringLiteral("Warning!"));
    // The big square of a four-character locator comes from Sect alone.
    auto four = Worked(QStringLiteral("UA3AF"), 144300, QStringLiteral("KO85"));
    EXPECT_EQ(Rules().MultSqlString(*four), QStringLiteral("EXIT"));
    auto six = Worked(QStringLiteral("UA3AF"), 144300, QStringLiteral("KO85AB"));
    EXPECT_EQ(Rules().MultSqlString(*six), QStringLiteral("Sect = 'KO85'"));
    // MultSqlString also writes the square into Sect as it builds the query, so it changes the
    // contact it is given.
    EXPECT_EQ(six->Sect(), QStringLiteral("KO85"));
    // Friday 22:00 to Sunday 16:00 for a log dated on the contest Saturday; no Cabrillo file.
    const QDateTime saturday(QDate(2026, 6, 6), QTime(9, 0), Qt::UTC);
    EXPECT_EQ(Rules().StartOfContest(saturday), QDateTime(QDate(2026, 6, 5), QTime(22, 0), Qt::UTC));
    EXPECT_EQ(Rules().EndOfContest(saturday), QDateTime(QDate(2026, 6, 7), QTime(16, 0), Qt::UTC));
    EXPECT_EQ(Rules().CabrilloFormat(), 0);
    EXPECT_TRUE(Rules().IsQsoNumbersByBand());
}

}  // namespace
