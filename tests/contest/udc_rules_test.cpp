// The rules a user-defined contest file drives: points, multipliers, score, exchange checks,
// dupe conditions, contest times and the Cabrillo and printed lines.

#include <gtest/gtest.h>

#include <QFile>
#include <QLineEdit>

#include "core/grid_square.h"
#include "core/vb_compat.h"
#include "tests/contest/udc_fixture.h"
#include "tests/support/lookup_rows.h"
#include "contest/log_items.h"
#include "messages/globals.h"
#include "radio/cw/cw_timing.h"

namespace {

using UdcTesting::UdcTest;
using UserDefContest::UdcSettings;

// Each test loads a contest first and then changes the shared UdcSettings directly. The rules
// object reads them at each call, so a changed rule works without another load. A setting stays in
// force until the same test changes it, so later checks in a test can depend on earlier ones.
class UdcRulesTest : public UdcTest {
protected:
    // The file gives nothing but a name, so the other settings are at their defaults, among them
    // one point per contact. The reference belongs to the loaded contest; do not rely on it after
    // another load.
    CUserChoice& Plain() {
        WriteUdc("plain.udc", "[Contest]\r\nName=PLAIN\r\n");
        return Use("PLAIN");
    }
    // Occurrences are counted over the whole log, so an entry written for each contact would show
    // as more than 1. A log that cannot be opened counts as 0.
    int ErrorLogCount(const QString& text) {
        QFile f(DataFile("ErrorLog.txt"));
        if (!f.open(QIODevice::ReadOnly)) return 0;
        return int(QString::fromLatin1(f.readAll()).count(text));
    }
};

TEST_F(UdcRulesTest, PointRulesTakeTheFirstWordThatApplies) {
    CUserChoice& rules = Plain();
    struct Case {
        const char* rule;
        const char* call;
        const char* prefix;
        const char* continent;
        const char* mode;
        double kHz;
        const char* exchange;
        int points;
    };
    // When two words of "20M, 2, CW, 3" fit, the later pair decides: CW on 14025 gets 3, USB on
    // 14200 gets 2, and USB on 7100 fits neither and gets 1. A German station is also in the own
    // continent, yet MYCOUNTRY gives it 1. The lone 3 at the end of a list is no fallback, as K1AA
    // gets 1. The star takes the points from the exchange: 15 gives 15, and NH, being no number,
    // gives 1.
    const Case cases[] = {
        {"1", "K1AA", "K", "NA", "CW", 14025, "", 1},
        {"2 points", "K1AA", "K", "NA", "CW", 14025, "", 2},
        {"abc", "K1AA", "K", "NA", "CW", 14025, "", 0},
        {"MYCOUNTRY, 1, SAMECONTINENT, 2, 3", "DL2AA", "DL", "EU", "CW", 14025, "", 1},
        {"MYCOUNTRY, 1, SAMECONTINENT, 2, 3", "F5AA", "F", "EU", "CW", 14025, "", 2},
        {"MYCOUNTRY, 1, SAMECONTINENT, 2, 3", "K1AA", "K", "NA", "CW", 14025, "", 1},
        {"20M, 2, CW, 3", "K1AA", "K", "NA", "CW", 14025, "", 3},
        {"20M, 2, CW, 3", "K1AA", "K", "NA", "USB", 14200, "", 2},
        {"20M, 2, CW, 3", "K1AA", "K", "NA", "USB", 7100, "", 1},
        {"EXCHANGE, *", "K1AA", "K", "NA", "CW", 14025, "15", 15},
        {"EXCHANGE, *", "K1AA", "K", "NA", "CW", 14025, "NH", 1},
        {"k, 4, 2", "K1AA", "K", "NA", "CW", 14025, "", 4},
        {"DIGI, 5", "K1AA", "K", "NA", "RTTY", 14085, "", 5},
        {"DIGI, 5", "K1AA", "K", "NA", "CW", 14025, "", 1},
        {"1", "K1", "K", "NA", "CW", 14025, "", 0},  // a two-character call scores nothing
    };
    for (const Case& c : cases) {
        // The rule is changed under the loaded contest, and the next ComputePoints call works with
        // it.
        UdcSettings.PointsPerContact = c.rule;
        auto q = Qso(c.call, c.prefix, c.continent);
        // Qso makes a CW contact on 14025, so mode and frequency have to be set again for the
        // cases on other modes and bands.
        q->SetMode(c.mode);
        q->SetFreq(c.kHz);
        q->SetExchange1(c.exchange);
        EXPECT_EQ(rules.ComputePoints(*q), c.points) << c.rule << " / " << c.call << " " << c.mode;
    }
}

TEST_F(UdcRulesTest, BonusCallsAndTheBonusFileCountWholeCallsOnly) {
    CUserChoice& rules = Plain();
    UdcSettings.BonusPoints = "/P, 3, /QRP, 5";
    // The bonus takes the place of the normal single point and is not added to it: the result is
    // 3, not 4.
    EXPECT_EQ(rules.ComputePoints(*Qso("DL2AA/P", "DL", "EU")), 3);
    EXPECT_EQ(rules.ComputePoints(*Qso("K1AA/QRP")), 5);
    // A slash alone earns nothing; /ABCD is not in the list, so the normal point remains.
    EXPECT_EQ(rules.ComputePoints(*Qso("K1AA/ABCD")), 1);

    // The list of call endings is emptied so that from here on a bonus can only come from the
    // file.
    UdcSettings.BonusPoints.clear();
    // The comma closes an entry. The last call has none, so W1ZZ does not count as listed, while
    // DL1XYZ is found although nothing stands before it.
    WriteDataFile("bonus.txt", "DL1XYZ,\nK1AA,\nW1ZZ");
    UdcSettings.BonusPoints2 = "10, bonus.txt";
    EXPECT_EQ(rules.ComputePoints(*Qso("K1AA")), 10);
    EXPECT_EQ(rules.ComputePoints(*Qso("DL1XYZ", "DL", "EU")), 10);
    EXPECT_EQ(rules.ComputePoints(*Qso("W1ZZ")), 1);   // no comma after it
    EXPECT_EQ(rules.ComputePoints(*Qso("L1XYZ", "DL", "EU")), 1);  // only the tail of a listed call

    // A missing file is written to the error log once, not for every contact.
    UdcSettings.BonusPoints2 = "10, gone.txt";
    // The contact still gets its normal point when the list cannot be read, and three scorings
    // leave a single entry in the log.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(rules.ComputePoints(*Qso("K1AA")), 1);
    EXPECT_EQ(ErrorLogCount("BonusPoints2 error!"), 1);
    // A name that leads out of the data folder is not read.
    WriteDataFile("sub/list.txt", "K1AA,");
    UdcSettings.BonusPoints2 = "10, sub/../sub/list.txt";
    EXPECT_EQ(rules.ComputePoints(*Qso("K1AA")), 1);
}

TEST_F(UdcRulesTest, VhfContestsScoreTheDistanceTimesTheBandFactor) {
    WriteUdc("vhf.udc", "[Contest]\r\nName=MYVHF\r\nPointsPerContact=2M, 1, 70CM, 2\r\n");
    CUserChoice& rules = Use("MYVHF");
    auto same = Qso("DL2AA", "DL", "EU");
    same->SetGridSquare("JO62QM");
    // Both stations are in JO62QM. A distance of zero still scores 1, and MiscText gets a dash in
    // place of a bearing.
    EXPECT_EQ(rules.ComputePoints(*same), 1);
    EXPECT_EQ(same->MiscText(), "-");

    auto far = Qso("OK1AA", "OK", "EU");
    far->SetGridSquare("JO70");
    const double km = far->KMDistance("JO62QM");
    // Adding a half before rounding lifts a fraction to the next whole kilometre: 280.3 becomes
    // 280.8 and then 281. The expected value repeats this sum instead of naming a fixed distance.
    const int distance = int(VB::Round(km + 0.5));
    far->SetFreq(144300);
    EXPECT_EQ(rules.ComputePoints(*far), distance);
    EXPECT_TRUE(far->MiscText().isEmpty());  // a four-character grid has no bearing
    far->SetFreq(432200);
    // The band factor is applied after the rounding. For 280.3 km that is 2 * 281 = 562, while
    // rounding the doubled distance the same way would give 561.
    EXPECT_EQ(rules.ComputePoints(*far), 2 * distance);

    auto six = Qso("OK1AA", "OK", "EU");
    six->SetGridSquare("JO70FC");
    six->SetFreq(144300);
    // The points are not looked at here; the call is made because scoring also writes the bearing
    // into MiscText.
    rules.ComputePoints(*six);
    // The bearing is filled with zeros to three digits, so 95 degrees would read 095.
    EXPECT_EQ(six->MiscText(), VB::FormatZeros(VB::Round(TovoLoggerCommon::GridBearing("JO62QM", "JO70FC")), 3));
}

TEST_F(UdcRulesTest, MultiplierConditionsQuoteTheContactsValues) {
    CUserChoice& rules = Plain();
    // The section cases need a list to look in. NH is put into it and VT is left out, so both
    // outcomes can be seen.
    TestSupport::AddLookupRows("XSEC", {{"NH", "NH"}});
    struct Case {
        const char* rule;
        const char* windowType;
        const char* call;
        const char* prefix;
        const char* sect;
        const char* grid;
        const char* exchange;
        const char* condition;
    };
    // EXIT means that the contact brings no multiplier. SGRID keeps the first four characters and
    // adds a percent sign, so FN42AB becomes FN42%. A quote inside a value is doubled, as in O''X,
    // because the value is written into the SQL text. SECTION needs a window type with a list that
    // holds the section: with OFF even NH gives EXIT.
    const Case cases[] = {
        {"N/A", "OFF", "K1AA", "K", "", "", "", "EXIT"},
        {"COUNTRY", "OFF", "K1AA", "K", "", "", "", "CountryPrefix = 'K'"},
        {"country band", "OFF", "K1AA", "K", "", "", "", "CountryPrefix = 'K' and band = 14.00"},
        {"COUNTRY", "OFF", "EI1AA", "O'X", "", "", "", "CountryPrefix = 'O''X'"},
        {"SGRID", "OFF", "K1AA", "K", "", "FN42AB", "", "GridSquare like 'FN42%'"},
        {"SECTION", "OFF", "K1AA", "K", "NH", "", "", "EXIT"},
        {"SECTION", "XSEC", "K1AA", "K", "NH", "", "", "Sect = 'NH'"},
        {"SECTION", "XSEC", "K1AA", "K", "VT", "", "", "EXIT"},
        {"EXCHANGE", "OFF", "K1AA", "K", "", "", "A'B", "Exchange1 = 'A''B'"},
    };
    for (const Case& c : cases) {
        UdcSettings.MultSqlString[0] = c.rule;
        UdcSettings.MultWindowType = c.windowType;
        auto q = Qso(c.call, c.prefix);
        q->SetSect(c.sect);
        q->SetGridSquare(c.grid);
        q->SetExchange1(c.exchange);
        const QString condition = rules.MultSqlString(*q);
        EXPECT_EQ(condition, c.condition) << c.rule;
        // The condition is also run against the contact table, which shows that its column names
        // and quoting are valid SQL. EXIT is a marker and not SQL, so it is left out.
        if (condition != "EXIT") EXPECT_NO_THROW(db->Scalar("select count(*) from ZUZOR where " + condition)) << c.rule;
    }

    // Argentine provinces by call area: another province than the own one counts at once, with
    // no band added.
    TestSupport::AddLookupRows("LU-PROVIN", {{"1A", "BA"}, {"7D", "CO"}});
    UdcSettings.MultSqlString[0] = "SECTION BAND";
    UdcSettings.MultWindowType = "LU-PROVIN";
    auto sameProvince = Qso("LU1AA", "LU", "SA");
    sameProvince->SetSect("BA");
    EXPECT_EQ(rules.MultSqlString(*sameProvince), "EXIT");
    auto otherProvince = Qso("LU7DX", "LU", "SA");
    otherProvince->SetSect("CO");
    EXPECT_EQ(rules.MultSqlString(*otherProvince), "Sect = 'CO'");

    // The own country counts no more, the others still do.
    UdcSettings.MultSqlString[1] = "COUNTRY";
    UdcSettings.DoNotCountMeAsMult[1] = true;
    EXPECT_EQ(rules.MultSqlString2(*Qso("DL2AA", "DL", "EU")), "EXIT");
    EXPECT_EQ(rules.MultSqlString2(*Qso("K1AA")), "CountryPrefix = 'K'");

    // Only listed countries count, and the condition is limited to them.
    UdcSettings.MultSqlString[2] = "COUNTRY";
    // DL counts again here although it is the own country, because the switch above was set for
    // entry 1 alone. The texts are compared exactly, with the double blanks and the blank at the
    // end.
    UdcSettings.CountMultOnlyFor[2] = "DL, OE";
    EXPECT_EQ(rules.MultSqlString3(*Qso("DL2AA", "DL", "EU")),
              "CountryPrefix = 'DL' and (CountryPrefix  = 'DL' or CountryPrefix  = 'OE') ");
    EXPECT_EQ(rules.MultSqlString3(*Qso("K1AA")), "EXIT");
}

TEST_F(UdcRulesTest, MultipliersThatRestartEachSessionLookAtTheContactsSession) {
    CUserChoice& rules = Plain();
    UdcSettings.MultSqlString[0] = "COUNTRY";
    gMultsEverySession = true;
    const QDateTime start(QDate(2026, 6, 6), QTime(12, 0), Qt::UTC);
    int minutes = 60;
    // Both sources hold references to local variables, so a case can change the length in place.
    // They must not be called after this test ends; TearDown of the base fixture removes them.
    DBInterface::gResetDupesTimeSource = [&] { return start; };
    DBInterface::gTourDurationMinSource = [&] { return minutes; };
    struct Case {
        QTime at;
        int minutes;
        const char* tail;
    };
    // A contact after the 12:00 start gets only a lower bound. An earlier one is placed by going
    // back in steps of the session length: for 10:30 and 60 minutes the steps are 11:00 and 10:00,
    // so its session runs from 10:00 to 11:00. A length of zero or less could not reach an earlier
    // time by such steps, so no time limit is added.
    const Case cases[] = {
        {QTime(12, 30), 60, " and TS > '2026-06-06 12:00:00'"},
        {QTime(10, 30), 60, " and TS > '2026-06-06 10:00:00' and TS < '2026-06-06 11:00:00'"},
        {QTime(12, 0), 60, " and TS > '2026-06-06 12:00:00' and TS < '2026-06-06 12:00:00'"},
        {QTime(10, 30), 0, ""},   // sessions without a length: no earlier session to find
        {QTime(10, 30), -5, ""},
    };
    for (const Case& c : cases) {
        minutes = c.minutes;
        auto q = Qso("K1AA");
        q->SetTimestamp(QDateTime(QDate(2026, 6, 6), c.at, Qt::UTC));
        EXPECT_EQ(rules.MultSqlString(*q), QString("CountryPrefix = 'K'") + c.tail) << c.at.toString().toStdString();
    }
    // The time sources are still in place, so it is the flag alone that takes the time limit away.
    gMultsEverySession = false;
    auto q = Qso("K1AA");
    q->SetTimestamp(QDateTime(QDate(2026, 6, 6), QTime(12, 30), Qt::UTC));
    EXPECT_EQ(rules.MultSqlString(*q), "CountryPrefix = 'K'");
}

TEST_F(UdcRulesTest, ScoreWeighsTheMultipliersIn64Bits) {
    CUserChoice& rules = Plain();
    struct Case {
        int points, m1, m2, m3, scope, w1, w2, w3;
        double score;
    };
    // The score is the points times the weighted sum of the multipliers: 100 * (5 + 2) = 700, and
    // with the weights 2, 0, 0 it is 100 * 10 = 1000. A sum of zero leaves the points as they are
    // instead of wiping out the score. The last case, 2000000 * 30000 * 30000 = 1.8e15, is far
    // beyond 32 bits but still exact in a double.
    const Case cases[] = {
        {100, 5, 2, 0, 1, 1, 1, 1, 700},  {100, 5, 2, 0, 1, 2, 0, 0, 1000}, {100, 5, 2, 0, 1, 0, 0, 0, 100},
        {100, 5, 2, 0, 0, 0, 0, 0, 100},  {100, 0, 0, 0, 1, 1, 1, 1, 100},
        {2000000, 30000, 0, 0, 1, 30000, 0, 0, 1.8e15},
    };
    for (const Case& c : cases) {
        UdcSettings.IsMultPer = c.scope;
        UdcSettings.MultMult = {c.w1, c.w2, c.w3};
        EXPECT_EQ(rules.ComputeScore(c.points, c.m1, c.m2, c.m3), c.score) << c.w1 << c.w2 << c.w3;
    }
    UdcSettings.IsMultPer = 3;
    // A value other than zero for a single multiplier goes before the common one: the first gets
    // 2, the second falls back to 3.
    UdcSettings.IsMultNPer = {2, 0, 0};
    EXPECT_EQ(rules.IsMultPer(1), 2);
    EXPECT_EQ(rules.IsMultPer(2), 3);
    // A common value out of range is answered with 0 and not passed on.
    UdcSettings.IsMultPer = 7;
    EXPECT_EQ(rules.IsMultPer(2), 0);
}

TEST_F(UdcRulesTest, ExchangeGoesToNumberOrSectionAndIsChecked) {
    CUserChoice& rules = Plain();
    QLineEdit box;
    struct Typed {
        const char* defaultExchange;
        const char* text;
        int nr;
        const char* sect;
    };
    // The default exchange decides where the text goes. With the numeric 001, 57 becomes the
    // number and 57A the section; with 001A even 57 is kept as a section and the number stays 0.
    for (const Typed& t : {Typed{"001", "57", 57, ""}, Typed{"001", "57A", 0, "57A"}, Typed{"001A", "57", 0, "57"}}) {
        UdcSettings.DefaultContestExchange = t.defaultExchange;
        auto q = Qso("K1AA");
        box.setText(t.text);
        rules.Exchange1Changed(*q, &box);
        EXPECT_EQ(q->NR(), t.nr) << t.text;
        EXPECT_EQ(q->Sect(), t.sect) << t.text;
    }

    struct Check {
        const char* rule;
        const char* exchange;
        const char* grid;
        const char* error;
    };
    // An empty text means that the contact is accepted. The rule words match in either case. ANY
    // allows twelve characters and refuses the thirteenth. GRID picks the message by length: the
    // three characters of JO6 bring the four-character range, and ZZ62QM the six-character one.
    const Check checks[] = {
        {"numeric", "", "", ""},
        {"Numeric", "12A", "", "Only numeric value must be entered !"},
        {"NUMERIC_NOT_EMPTY", "", "", "Numeric value is required !"},
        {"ANY", "123456789012", "", ""},
        {"ANY", "1234567890123", "", "12 characters max !"},
        {"ANY_NOT_EMPTY", "", "", "Invalid Exchange !"},
        {"GRID", "", "", "Grid required"},
        {"GRID", "", "JO6", "Grid range is: AA00 - RR99"},
        {"GRID", "", "JO62QM", ""},
        {"GRID", "", "ZZ62QM", "Grid range is: AA00AA - RR99XX"},
    };
    for (const Check& c : checks) {
        UdcSettings.QsoErrorString = c.rule;
        auto q = Qso("K1AA");
        q->SetExchange1(c.exchange);
        q->SetGridSquare(c.grid);
        EXPECT_EQ(rules.QsoErrorString(*q), c.error) << c.rule << " " << c.exchange << c.grid;
    }

    // Russian oblasts: the list maps call area and letter to the oblast.
    TestSupport::AddLookupRows("OBLAST", {{"3A", "MA"}, {"MA", "MA"}});
    UdcSettings.MultWindowType = "OBLAST";
    UdcSettings.QsoErrorString = "SECTION_OR_EMPTY";
    auto other = Qso("K1AA");
    // K1AA has no section yet, which this rule accepts; once something is entered, it has to be in
    // the list.
    EXPECT_EQ(rules.QsoErrorString(*other), "");
    other->SetSect("XX");
    EXPECT_EQ(rules.QsoErrorString(*other), "Invalid Section!");
    UdcSettings.QsoErrorString = "SECTION";
    auto oblast = Qso("UA3AAA", "UA", "EU");
    oblast->SetSect("MA");
    EXPECT_EQ(rules.QsoErrorString(*oblast), "");
    // The check leaves an accepted section as it was entered.
    EXPECT_EQ(oblast->Sect(), "MA");
    // MO is neither in the list nor the oblast that 3A leads to, so the strict rule refuses it.
    oblast->SetSect("MO");
    EXPECT_EQ(rules.QsoErrorString(*oblast), "Missing/Invalid Section!");

    // The lower-case list still matches the upper-case prefixes of the contacts.
    UdcSettings.IsWorkable = "dl, oe";
    EXPECT_TRUE(rules.IsWorkable(*Qso("DL2AA", "DL", "EU")));
    EXPECT_TRUE(rules.IsWorkable(*Qso("OE2AA", "OE", "EU")));
    EXPECT_FALSE(rules.IsWorkable(*Qso("K1AA")));
    UdcSettings.IsWorkable = "MYCOUNTRYONLY";
    EXPECT_TRUE(rules.IsWorkable(*Qso("DL2AA", "DL", "EU")));
    EXPECT_FALSE(rules.IsWorkable(*Qso("K1AA")));
    // A contact without a country prefix does not pass as one from the own country.
    EXPECT_FALSE(rules.IsWorkable(*Qso("K1AA", "")));
}

TEST_F(UdcRulesTest, DupeAndDigitalConditions) {
    CUserChoice& rules = Plain();
    auto q = Qso("K1AA");
    q->SetExchange1("A'B");
    UdcSettings.DupeSqlString = 2;
    // The text begins with " and " because it is meant to be joined to a condition that is already
    // there; without a rule to apply it has to be empty.
    EXPECT_EQ(rules.DupeSqlString(*q), " and exchange1 = 'A''B' ");
    ContestTest::FakeFields spot("K1AA");
    // Setting 2 is still in force, but fields made from a call alone add no exchange condition.
    EXPECT_EQ(rules.DupeSqlString(spot), "");
    UdcSettings.DupeSqlString = 1;
    q->SetSect("NH");
    EXPECT_EQ(rules.DupeSqlString(*q), " and sect = 'NH'");

    auto rtty = Qso("K1AA");
    rtty->SetMode("RTTY");
    EXPECT_EQ(rules.DigitalModeSqlString(*rtty), "");
    // With the switch on, digital modes are treated as one group, so an earlier PSK31 contact also
    // counts against an RTTY one. The CW contact is still compared with its own mode only.
    UdcSettings.DigitalModeSqlString = true;
    EXPECT_EQ(rules.DigitalModeSqlString(*rtty),
              " and (Mode = 'RTTY' or Mode = 'PSK31' or Mode = 'PSK63' or Mode = 'PSK125')");
    EXPECT_EQ(rules.DigitalModeSqlString(*q), " and Mode = 'CW'");
}

TEST_F(UdcRulesTest, ContestTimesCountFromTheGivenWeekday) {
    CUserChoice& rules = Plain();
    const QDate saturday(2026, 6, 6);
    // Weekdays count from Sunday as 1, so 7 is Saturday. The hours count from the midnight that
    // opens the day before: Friday 00:00 plus 36 hours is Saturday 12:00.
    UdcSettings.StartOfContest = "7, 36";
    // The weekday is searched backwards with the day itself included, so the seven days from
    // Saturday to Friday lead to the same start.
    for (int d = 0; d < 7; ++d)
        EXPECT_EQ(rules.StartOfContest(QDateTime(saturday.addDays(d), QTime(15, 0), Qt::UTC)),
                  QDateTime(saturday, QTime(12, 0), Qt::UTC))
            << d;
    UdcSettings.StartOfContest = "6, 0";
    // Day 6 is Friday 5 June and its hours count from Thursday, so 0 hours gives Thursday 4 June,
    // 00:00.
    EXPECT_EQ(rules.StartOfContest(QDateTime(saturday, QTime(9, 0), Qt::UTC)), QDateTime(saturday.addDays(-2), QTime(0, 0), Qt::UTC));
    EXPECT_EQ(rules.EndOfContest(QDateTime(saturday, QTime(9, 0), Qt::UTC)), QDateTime(saturday.addDays(-1), QTime(0, 0), Qt::UTC));
    // A single number, three numbers and a weekday above 7 are refused as a whole. The defaults
    // then run from Saturday 00:00 to Monday 00:00.
    for (const char* odd : {"1", "7, 0, 3", "9, 0"}) {
        UdcSettings.StartOfContest = odd;
        UdcSettings.EndOfContest = "x";
        const QDateTime tuesday(saturday.addDays(3), QTime(9, 0), Qt::UTC);
        EXPECT_EQ(rules.StartOfContest(tuesday), QDateTime(saturday, QTime(0, 0), Qt::UTC)) << odd;
        EXPECT_EQ(rules.EndOfContest(tuesday), QDateTime(saturday.addDays(2), QTime(0, 0), Qt::UTC)) << odd;
    }
}

TEST_F(UdcRulesTest, CabrilloAndPrintedLinesFollowTheirLayouts) {
    CUserChoice& rules = Plain();
    auto q = Qso("K1AA");
    q->SetTimestamp(QDateTime(QDate(2026, 6, 6), QTime(12, 30), Qt::UTC));
    q->SetSNT("599");
    q->SetRCV("599");
    q->SetSentNR(5);
    q->SetNR(12);
    q->SetComment("hi");
    // The blanks at the end belong to the line, as the comment column is filled up and not
    // trimmed.
    const QString cabrillo = "DL1ABC        599  005  K1AA          599  012  hi" + QString(39, ' ');
    EXPECT_EQ(rules.CabrilloString(*q), cabrillo);
    // Only the two-transmitter category adds the number of the transmitter at the end. The
    // category is set back afterwards so that the later lines come out without it.
    log->SetOperatorCategory("MULTI-TWO");
    q->SetRun1Run2(2);
    EXPECT_EQ(rules.CabrilloString(*q), cabrillo + "2");
    log->SetOperatorCategory("SINGLE-OP");
    // A call longer than its column is written whole and moves the rest right.
    q->SetCallSign("VK9X/DL1ABC/QRP");
    EXPECT_EQ(rules.CabrilloString(*q), "DL1ABC        599  005  VK9X/DL1ABC/QRP 599  012  hi" + QString(39, ' '));
    q->SetCallSign("K1AA");

    // The sent exchange is "599 001", so its second part is 001. The own call comes first although
    // the layout does not name it, and the unknown Bogus adds nothing, not even its five blanks.
    UdcSettings.CabrilloString = "SentExchPart2, 4, Space, 2, Exchange1, 3, Bogus, 5";
    q->SetExchange1("NH");
    EXPECT_EQ(rules.CabrilloString(*q), "DL1ABC        001    NH  ");

    EXPECT_EQ(rules.GenericPrintString(*q), "20260606 1230  14025.0 CW   DL1ABC       599  005  K1AA" + QString(11, ' ') +
                                                " 599  012 hi" + QString(10, ' '));
    // A width fills up but does not cut: the call has 14 characters in a column of 4 and is
    // printed whole. Points are set to the right, and a multiplier prints Yes or blanks.
    UdcSettings.GenericPrintString = "CallSign, 4, Points, 4, Multiplier1, 5, Multiplier2, 5";
    q->SetCallSign("DL1ABCDEFGHIJK");
    q->SetPoints(3);
    q->SetIsMultiplier1(1);
    // The first 40 characters are taken up by date, time, frequency, mode and own call, which the
    // layout does not change, so they are skipped.
    EXPECT_EQ(rules.GenericPrintString(*q).mid(40), "  DL1ABCDEFGHIJK    3  Yes     ");
}

}  // namespace

namespace {

// This stands in for the session window. It records the session plan it is handed and counts the
// resets. A reset also moves the start time, so the rules see on their next call that a session is
// set and leave it alone.
class UdcSessionWindow : public RulesKit::SessionWindowServices {
public:
    double ResetDupesTime() const override { return start; }
    void SetSNTText(const QString& text) override { plan = text; }
    void ResetDupes() override {
        ++resets;
        start = 46000;
    }
    // With this value the rules take it that no session is set yet and ask for a reset.
    double start = 2.0;
    QString plan;
    int resets = 0;
};

// Name and width go into one text for each column, so a single list comparison covers order, names
// and widths.
QStringList UdcColumnNames(const LogItems& items) {
    QStringList names;
    for (int i = 0; i < items.Count(); ++i) names << items.Item(i).Name() + ' ' + QString::number(items.Item(i).Width());
    return names;
}

TEST_F(UdcRulesTest, ColumnsFieldsSessionsAndSentTime) {
    CUserChoice& rules = Plain();
    struct Case {
        const char* setting;
        QStringList columns;
    };
    const QStringList fixed = {"TS 1500", "Callsign 1200", "Freq 900", "Mode 500"};
    // A single pair is not accepted as a column list, so only the four fixed columns remain. In
    // the last case the stray 2 and the unknown Bogus with its width are passed over, and reading
    // goes on with NR. The word opname gives the column called Name.
    for (const Case& c : {Case{"Points, 300", fixed}, Case{"Points, 300, Comment, 900", fixed + QStringList{"Points 300", "Comment 900"}},
                          Case{"opname, 1, 2, Bogus, 5, NR, 400", fixed + QStringList{"Name 1", "NR 400"}}}) {
        UdcSettings.LogInfo = c.setting;
        LogItems items;
        rules.LogInfo(items);
        EXPECT_EQ(UdcColumnNames(items), c.columns) << c.setting;
    }

    // The default entry fields name no entry box; a file's own do.
    UdcSessionWindow window;
    // The global pointer refers to a local object and has to be cleared before that goes out of
    // scope. The checks up to there are EXPECT and not ASSERT, so a failure cannot leave the test
    // early with the pointer still set.
    RulesKit::gSessionWindow = &window;
    LogItems none;
    rules.EntryWindowInfo(none);
    EXPECT_EQ(none.Count(), 0);
    // Without a session plan in the settings the session window is not asked to reset.
    EXPECT_EQ(window.resets, 0);

    // The session plan is set together with the fields, because EntryWindowInfo handles both in
    // one call.
    UdcSettings.EntryWindowInfo = "SNTText, 500, Exchange1Text, 800";
    UdcSettings.MultipleSessions = "1200/60";
    LogItems fields;
    rules.EntryWindowInfo(fields);
    EXPECT_EQ(UdcColumnNames(fields), (QStringList{"SNTText 500", "Exchange1Text 800"}));
    EXPECT_EQ(window.plan, "1200/60");
    EXPECT_EQ(window.resets, 1);
    rules.EntryWindowInfo(fields);  // a session is set: it stays
    EXPECT_EQ(window.resets, 1);
    RulesKit::gSessionWindow = nullptr;

    auto q = Qso("K1AA");
    EXPECT_EQ(rules.SetSentTimeForContact(*q), "");
    UdcSettings.SetSentTimeForContact = true;
    // The clock is fixed at 09:05 so that the leading zero can be checked. The empty function set
    // afterwards takes this clock away again.
    CW::SetUtcNowSource([] { return QDateTime(QDate(2026, 6, 6), QTime(9, 5), Qt::UTC); });
    EXPECT_EQ(rules.SetSentTimeForContact(*q), "0905");
    CW::SetUtcNowSource({});
    // The time is also stored as a number for the window in focus, where 0905 becomes 905.
    EXPECT_EQ(gSentTimeHHMM[station->FocusWindowNr()], 905);
}

}  // namespace
