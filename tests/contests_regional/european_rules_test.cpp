// The European Sprint and the European HF championship rules beside the log: who may work
// whom, the exchange checks in their order, points and year multipliers, the Cabrillo line.

#include <gtest/gtest.h>

#include <QLineEdit>
#include <string>

#include "contest/contest.h"
#include "contest/contest_instance.h"
#include "contest/contest_plugin_api.h"
#include "contest/i_contest.h"
#include "core/globals.h"
#include "logdb/contact.h"
#include "logdb/contact_fields.h"
#include "tests/contests_dx/rules_harness.h"

namespace {

// The base harness runs the script tables, and the tests below then put direct questions to the
// same loaded contest. In a qso row the columns are time, kHz, mode, call, exchange fields,
// points, multiplier flags and, for a refused contact, the error text.
class EuropeanRulesTest : public DxRulesTest::RulesHarness {
protected:
    // The tests call this once Run or LoadContest has put a contest in place, and ask again for
    // each check instead of keeping the reference.
    IContest& Rules() { return *contest->contestobj(); }
};

// Three rows are accepted, W1AW, F1AA and W1AW again on 7 MHz, so 3 points. The two refused G4CC
// rows leave points and flags empty and use up no serial: the contact at 15:04 still sends 3.
TEST_F(EuropeanRulesTest, TheSprintFromEuropeWorksEverybody) {
    Run(R"(
me DL1ABC
contest EUSCW
me DL1ABC sent=###_FRED
# one point a contact, no multipliers; the score is the points
qso 15:01 | 14030 | CW | W1AW  | NR=1 Name=BOB  SentNR=1 | 1 | 000 |
qso 15:02 | 14030 | CW | F1AA  | NR=7 Name=ANN  SentNR=2 | 1 | 000 |
cab99 "DL1ABC     0002  FRED           F1AA       0007  ANN            "
cab 0002 FRED / 0007 ANN
qso 15:03 | 14030 | CW | G4CC  | NR=0 Name=JIM  SentNR=3 | | | Missing Serial Number!
qso 15:03 | 14030 | CW | G4CC  | NR=3                    | | | Missing Name!
qso 15:04 | 7030  | CW | W1AW  | NR=4 Name=BOB  SentNR=3 | 1 | 000 |
total points=3 m1=0 m2=0 m3=0 score=3
)");
}

// K1AA carries NR=0, which would also fail the serial check. The expected text is the country one,
// and that pins the order of the checks.
TEST_F(EuropeanRulesTest, TheSprintFromOutsideEuropeWorksEuropeansOnly) {
    Run(R"(
me W1ABC
contest EUSSSB
me W1ABC sent=###_JOHN
# a station outside Europe is refused before any serial or name is looked at
qso 15:01 | 14200 | USB | K1AA  | NR=0          | | | Non-European station!
qso 15:02 | 14200 | USB | DL1AA | NR=42 Name=HANS SentNR=42 | 1 | 000 |
cab 0042 JOHN / 0042 HANS
)");
    auto k = Make(QStringLiteral("K1AA"), QStringLiteral("15:05"), 14200, QStringLiteral("USB"));
    auto dl = Make(QStringLiteral("DL1AA"), QStringLiteral("15:05"), 14200, QStringLiteral("USB"));
    EXPECT_FALSE(Rules().IsWorkable(*k));
    EXPECT_TRUE(Rules().IsWorkable(*dl));
    // The Sprint has no multiplier, and its condition text is the word EXIT, not an empty string.
    // The championship answers an empty year with an empty string, so the two must not be mixed
    // up.
    EXPECT_EQ(Rules().MultSqlString(*dl), QStringLiteral("EXIT"));
}

// The call column holds ten characters and a space. DL1ABC/P/QRP has twelve, so it is written
// uncut and pushes the rest of the line two places right.
TEST_F(EuropeanRulesTest, TheSprintWritesALongOwnCallWhole) {
    Run(R"(
me DL1ABC/P/QRP
contest EUSCW
me DL1ABC/P/QRP sent=###_FRED
qso 15:01 | 14030 | CW | F1AA  | NR=7 Name=ANN SentNR=1 | 1 | 000 |
cab99 "DL1ABC/P/QRP 0001  FRED           F1AA       0007  ANN            "
)");
    // Saturday 15:00 for four hours.
    const QDateTime start = Rules().StartOfContest(QDateTime(QDate(2026, 12, 2), QTime(9, 0), Qt::UTC));
    // 2 December 2026 is a Wednesday, so the start is looked for backwards and lands on the
    // Saturday before, in the previous month.
    EXPECT_EQ(start, QDateTime(QDate(2026, 11, 28), QTime(15, 0), Qt::UTC));
    EXPECT_EQ(Rules().EndOfContest(start), QDateTime(QDate(2026, 11, 28), QTime(19, 0), Qt::UTC));
}

}  // namespace

namespace {

// The championship needs Slovenia beside the worldwide test countries.
class EuhfcRulesTest : public DxRulesTest::RulesHarness {
protected:
    // The base SetUp runs first because station and the country fixtures come from it. InitCountry
    // follows the added country file so that it works on the full set of countries.
    void SetUp() override {
        RulesHarness::SetUp();
        UseCountryFixtures({"european.dat"});
        station->InitCountry();
    }
    IContest& Rules() { return *contest->contestobj(); }
};

// The year 85 counts on 20 m and on 40 m, hence 3 points x 2. G4CC on USB adds no multiplier,
// since the mode does not separate the years, and W1AW's 59 adds none although it is new on the
// band.
TEST_F(EuhfcRulesTest, TheChampionshipCountsEuropeanYearsPerBand) {
    Run(R"(
me DL1ABC
contest EUHFC
me DL1ABC sent=59
lookup 0099 85=85 59=59 07=07
# one point between Europeans; each year once per band
qso 10:00 | 14030 | CW  | F1AA  | Sect=85 | 1 | 100 |
cab 59 / 85
qso 10:01 | 14200 | USB | G4CC  | Sect=85 | 1 | 000 |
qso 10:02 | 7030  | CW  | OK1AA | Sect=85 | 1 | 100 |
# outside Europe: logged with a warning only, no point and no multiplier
qso 10:03 | 14030 | CW  | W1AW  | Sect=59 | 0 | 000 |
# the year checks in their order
qso 10:04 | 14030 | CW  | F1AB  |         |   |     | Not a 2 digit year
qso 10:04 | 14030 | CW  | F1AB  | Sect=5X |   |     | Exchange Not numeric
qso 10:04 | 14030 | CW  | F1AB  | Sect=5  |   |     | Not a 2 digit year
total points=3 m1=2 m2=0 m3=0 score=6
)");
    auto w = Make(QStringLiteral("W1AW"), QStringLiteral("10:05"), 14030, QStringLiteral("CW"));
    auto f = Make(QStringLiteral("F1AA"), QStringLiteral("10:05"), 14030, QStringLiteral("CW"));
    // Not workable is not the same as refused: the script above logs W1AW for 0 points, while this
    // answer is false.
    EXPECT_FALSE(Rules().IsWorkable(*w));
    EXPECT_TRUE(Rules().IsWorkable(*f));
    f->SetSect(QStringLiteral("85' or '1'='1"));
    // Each quote in the typed year is doubled, so SQL reads the whole text as one literal.
    EXPECT_EQ(Rules().MultSqlString(*f), QStringLiteral("Sect = '85'' or ''1''=''1'"));
    f->SetSect(QString());
    EXPECT_EQ(Rules().MultSqlString(*f), QString());
}

// Here the mode does separate the years: 70 counts once in CW and once in LSB, so 2 + 2 + 1 points
// x 2 years make 10.
TEST_F(EuhfcRulesTest, KvpScoresSloveniansOn80MetresOnly) {
    Run(R"(
me S51ABC
contest KVP
lookup 0099 70=70 71=71
# 2 in CW, 1 in LSB, 0 in any other mode; years per band and mode
qso 10:00 | 3550 | CW  | S52AA | Sect=70 | 2 | 100 |
qso 10:01 | 3550 | CW  | S53AA | Sect=70 | 2 | 000 |
qso 10:02 | 3700 | LSB | S54AA | Sect=70 | 1 | 100 |
qso 10:03 | 7020 | CW  | S52AB | Sect=71 |   |     | Only 80 m contacts allowed
qso 10:03 | 3550 | CW  | DL1AA | Sect=71 |   |     | Only S5 to S5 contacts allowed
total points=5 m1=2 m2=0 m3=0 score=10
)");
    auto usb = Make(QStringLiteral("S55AA"), QStringLiteral("10:05"), 3700, QStringLiteral("USB"));
    EXPECT_EQ(Rules().ComputePoints(*usb), 0);
    auto dl = Make(QStringLiteral("DL1AA"), QStringLiteral("10:05"), 3550, QStringLiteral("CW"));
    EXPECT_FALSE(Rules().IsWorkable(*dl));
    // IsWorkable does not look at the points: this USB contact is worth 0 and is still workable,
    // while the German call is refused on the right band.
    EXPECT_TRUE(Rules().IsWorkable(*usb));
}

TEST_F(EuhfcRulesTest, TheSpaceBarBringsBackAYearOnlyForADupe) {
    LoadContest(QStringLiteral("EUHFC"));
    // earlier is the year found in the log, typed is what stands in the section box before the
    // key, and box is what must stand there afterwards.
    const struct {
        const char* earlier;
        bool dupe;
        const char* typed;
        const char* box;
    } cases[] = {
        {"85", false, "", ""},      // a year heard before must be heard anew
        {"85", true, "", "85"},     // a dupe keeps it
        {"ABC", false, "", "ABC"},  // an exchange that is no number comes back
        {"85", true, "59", "59"},   // a typed year stays
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.earlier + std::string(k.dupe ? " dupe" : ""));
        const QString earlier = QString::fromLatin1(k.earlier);
        // The stub stands in for the log and answers for F1AA's Sect alone. It holds its own copy
        // of the text because logWindow belongs to the fixture and outlives this pass of the loop.
        logWindow.column = [earlier](const QString& call, const QString& field) {
            return call == QLatin1String("F1AA") && field == QLatin1String("Sect") ? earlier : QString();
        };
        QLineEdit exchange, section, zone, grid;
        section.setText(QString::fromLatin1(k.typed));
        auto c = Make(QStringLiteral("F1AA"), QStringLiteral("10:05"), 14030, QStringLiteral("CW"));
        Rules().SpacePressed(*c, k.dupe, &exchange, &section, &zone, &grid);
        EXPECT_EQ(section.text(), QString::fromLatin1(k.box));
    }
}

}  // namespace
