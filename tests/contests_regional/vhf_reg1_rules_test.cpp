// The IARU Region 1 VHF contests beside the log: who may be worked, the checks before a
// contact is logged (the short locator completed first), the NAC's squares and the Helvetia
// cantons as multipliers, the scores and the contest period. Distances are proj's geod figures.

#include <gtest/gtest.h>

#include <QLineEdit>

#include "logdb/country.h"
#include "contest/contest.h"
#include "contest/contest_instance.h"
#include "contest/i_contest.h"
#include "contests/regional/c_vhf_reg1.h"
#include "logdb/contact.h"
#include "logdb/country_file.h"
#include "platform/msg_box.h"
#include "tests/contests_dx/rules_harness.h"

namespace {

// The contest, its rules object and the recorded message boxes are shared within a test, so a
// table that loads a contest per row still sees the boxes from its earlier rows.
class VhfReg1RulesTest : public DxRulesTest::RulesHarness {
protected:
    void SetUp() override {
        RulesHarness::SetUp();
        // The country fixtures go in before InitCountry, so the station's country is set up
        // against the table the test uses.
        UseCountryFixtures({"vhf_countries.dat"});
        station->InitCountry();
        // The recorder is static and outlives a test. Without this, boxes from an earlier test
        // would be counted in ChecksBeforeLogging.
        Platform::MsgBoxRecorder::Clear();
    }
    // Returns the rules object held by the current contest, not a copy, so take a fresh reference
    // after each load. The cast checks that VHFREG1, VHFNAC, VHFHGOB and VHFHELV26 are all served
    // by the same class.
    CVHFREG1& Load(const QString& name) {
        LoadContest(name);
        auto* rules = dynamic_cast<CVHFREG1*>(contest->contestobj().get());
        EXPECT_TRUE(rules);
        return *rules;
    }
    // Time, frequency and mode are fixed, so the tables vary just the call, serial number, grid
    // and section. Without a section argument Sect is set to a null string.
    std::shared_ptr<Contact> Worked(const QString& call, int nr, const QString& grid, const QString& sect = {}) {
        auto c = Make(call, QStringLiteral("2026-06-06 14:00"), 144300, QStringLiteral("USB"));
        c->SetNR(nr);
        c->SetGridSquare(grid);
        c->SetSect(sect);
        return c;
    }
};

TEST_F(VhfReg1RulesTest, RegionOneWorksEuropeAfricaAndNamedNeighbours) {
    SetMe(QStringLiteral("DL1ABC grid=JN58TD"));
    // The limit belongs to VHFREG1 alone among these names. It takes UN7AA and A61AA although they
    // lie in Asia, but refuses JA1AA and K1AA, while the other three accept a call from Japan or
    // the United States.
    const struct {
        const char* contest;
        const char* call;
        bool workable;
    } cases[] = {{"VHFREG1", "DL2AA", true}, {"VHFREG1", "UN7AA", true}, {"VHFREG1", "A61AA", true},
                 {"VHFREG1", "JA1AA", false}, {"VHFREG1", "K1AA", false}, {"VHFNAC", "JA1AA", true},
                 {"VHFHGOB", "K1AA", true}, {"VHFHELV26", "JA1AA", true}};
    for (const auto& c : cases) {
        CVHFREG1& rules = Load(QLatin1String(c.contest));
        EXPECT_EQ(rules.IsWorkable(*Worked(QLatin1String(c.call), 1, QStringLiteral("JO40HC"))), c.workable)
            << c.contest << " " << c.call;
    }
}

TEST_F(VhfReg1RulesTest, ChecksBeforeLogging) {
    SetMe(QStringLiteral("DL1ABC grid=JN58TD"));
    // ZH is the one canton added here, so the XX row fails on its value and not on being empty.
    AddLookup(QStringLiteral("HELVETIA"), QStringLiteral("ZH"), QStringLiteral("ZH"));
    // The rows also pin the order of the checks. With serial 0 the grid 07AB stays short, so
    // completion comes after the serial check. JN4AAA without a canton reports the canton, so that
    // check comes before the grid's format. JO2AAB has the right length but a letter where the
    // second digit belongs, hence the format message instead of the length one.
    const struct {
        const char* contest;
        const char* call;
        int nr;
        const char* grid;
        const char* sect;
        const char* message;
        const char* gridAfter;
    } cases[] = {
        {"VHFREG1", "HA5AA", 0, "KN07AB", "", "Missing Serial Number!", "KN07AB"},
        // no serial in the NAC; no completion before the serial's check
        {"VHFNAC", "HA5AA", 0, "KN07AB", "", "", "KN07AB"},
        {"VHFREG1", "HA5AA", 0, "07AB", "", "Missing Serial Number!", "07AB"},
        {"VHFREG1", "HA5AA", 3, "07AB", "", "", "KN07AB"},
        {"VHFREG1", "DL2AA", 3, "JO22", "", "6 character grid required!", "JO22"},
        {"VHFREG1", "DL2AA", 3, "JO2AAB", "", "Wrong format grid. Format = AA##AA", "JO2AAB"},
        {"VHFREG1", "DL2AA", 3, "JO22A", "", "6 character grid required!", "JO22A"},
        // Swiss stations send their canton in Helvetia 26, the others none
        {"VHFHELV26", "HB9AA", 3, "JN47AA", "", "Missing/Invalid canton!!", "JN47AA"},
        {"VHFHELV26", "HB9AA", 3, "JN4AAA", "", "Missing/Invalid canton!!", "JN4AAA"},
        {"VHFHELV26", "HB9AA", 3, "JN47AA", "XX", "Missing/Invalid canton!!", "JN47AA"},
        {"VHFHELV26", "HB9AA", 3, "JN47AA", "ZH", "", "JN47AA"},
        {"VHFHELV26", "DL2AA", 3, "JN47AA", "", "", "JN47AA"},
        {"VHFREG1", "HB9AA", 3, "JN47AA", "", "", "JN47AA"},
    };
    int completions = 0;
    for (const auto& c : cases) {
        CVHFREG1& rules = Load(QLatin1String(c.contest));
        auto contact = Worked(QLatin1String(c.call), c.nr, QLatin1String(c.grid), QLatin1String(c.sect));
        // QsoErrorString does more than report: it may rewrite the contact's grid. That is why the
        // grid is compared after this call, and why each row needs a contact of its own.
        EXPECT_EQ(rules.QsoErrorString(*contact).toStdString(), c.message) << c.contest << " " << c.call << " " << c.grid;
        EXPECT_EQ(contact->GridSquare().toStdString(), c.gridAfter) << c.contest << " " << c.call << " " << c.grid;
        if (QLatin1String(c.grid) != QLatin1String(c.gridAfter)) {
            // A completed grid also shows one message box, so this count must match the recorder's
            // at the end. It catches a box shown for a row whose grid stayed as it was.
            ++completions;
            // geod: JN58TD-KN07AB 642.095 km
            EXPECT_EQ(contact->Points(), 643);
        }
    }
    EXPECT_EQ(int(Platform::MsgBoxRecorder::Texts().size()), completions);
    // value(0) yields an empty string on an empty list, so a missing box shows up as a failed
    // comparison rather than an index out of range.
    EXPECT_EQ(Platform::MsgBoxRecorder::Texts().value(0), QStringLiteral("KN added. Grid now: KN07AB"));
}

// The NAC counts each locator square once a band, 500 each; only a new square keeps its four
// characters in Sect. geod from JO40HC: JO31AA 209.003 km, JO31AB 211.231, JN47AA 345.538.
TEST_F(VhfReg1RulesTest, NacSquaresAreMultipliersPerBand) {
    // Points are the whole kilometres plus one: 209.003 km gives 210, and the station's own square
    // at 0 km still gives 1. JO31 counts on 144 MHz and again on 432 MHz, which with JO40 and JN47
    // makes four. The repeated DL2AA is a duplicate, worth no points and no square.
    Run(QStringLiteral(R"(
me DL1ABC grid=JO40HC
contest VHFNAC
qso 14:00 | 144300 | USB | DL2AA | GridSquare=JO31AA | 210 | 100 |
qso 14:01 | 144300 | USB | DL3BB | GridSquare=JO31AB | 212 | 000 |
qso 14:02 | 432200 | USB | DL3BB | GridSquare=JO31AB | 212 | 100 |
qso 14:03 | 144300 | USB | DL4CC | GridSquare=JO40HC | 1 | 100 |
qso 14:04 | 144300 | USB | HB9AA | GridSquare=JN47AA | 346 | 100 |
qso 14:05 | 144300 | USB | DL2AA | GridSquare=JO31AA | 0 | D |
# 210 + 212 + 212 + 1 + 346 = 981; 4 squares: 981 + 4 x 500
total points=981 m1=4 score=2981
)"));
    // coalesce keeps contacts without a square in the list, since joining a null to the call would
    // give null and group_concat skips nulls. The inner query puts the contacts in time order.
    EXPECT_EQ(db->Scalar(QStringLiteral("select group_concat(Call || ':' || coalesce(Sect, ''), ' ') from "
                                        "(select Call, Sect from ZUZOR order by TS)"))
                  .toString(),
              QStringLiteral("DL2AA:JO31 DL3BB: DL3BB:JO31 DL4CC:JO40 HB9AA:JN47 DL2AA:"));
    EXPECT_EQ(contest->contestobj()->ScoreSqlString(), QStringLiteral("m1 * 500 + TotalPoints as TotalScore"));
}

// Helvetia 26: the cantons of Swiss stations, points times cantons. geod from JN47AA:
// JN36AA 189.155 km, JN47AB 4.633 km, JO40HC 345.538 km.
TEST_F(VhfReg1RulesTest, HelvetiaCountsSwissCantons) {
    // DL1AA adds 346 points but no canton, and HB9CC and HB9DD repeat ZH and GE, so the score is
    // 547 x 2 = 1094.
    Run(QStringLiteral(R"(
me HB9ABC grid=JN47AA
contest VHFHELV26
lookup HELVETIA ZH=ZH GE=GE
qso 14:00 | 144300 | USB | HB9AA | NR=1 GridSquare=JN36AA Sect=GE | 190 | 100 |
qso 14:01 | 144300 | USB | HB9BB | NR=2 GridSquare=JN47AB Sect=ZH | 5 | 100 |
qso 14:02 | 144300 | USB | HB9CC | NR=3 GridSquare=JN47AB Sect=ZH | 5 | 000 |
qso 14:03 | 144300 | USB | DL1AA | NR=4 GridSquare=JO40HC | 346 | 000 |
qso 14:04 | 144300 | USB | HB9DD | NR=5 GridSquare=JN47AA Sect=GE | 1 | 000 |
# 190 + 5 + 5 + 346 + 1 = 547, 2 cantons
total points=547 m1=2 score=1094
)"));
    // These two contests have no multipliers: a count of 2 passed to ComputeScore leaves 547
    // unchanged, and even a Swiss contact with a canton gets the word EXIT in place of a query.
    for (const char* name : {"VHFREG1", "VHFHGOB"}) {
        CVHFREG1& rules = Load(QLatin1String(name));
        EXPECT_EQ(rules.Nummults(), 0) << name;
        EXPECT_EQ(rules.ComputeScore(547, 2, 0, 0), 547) << name;
        EXPECT_EQ(rules.MultSqlString(*Worked(QStringLiteral("HB9AA"), 1, QStringLiteral("JN47AA"), QStringLiteral("ZH"))),
                  QStringLiteral("EXIT"));
    }
}

TEST_F(VhfReg1RulesTest, TheWeekendFromFridayNightToSundayAfternoon) {
    CVHFREG1& rules = Load(QStringLiteral("VHFREG1"));
    for (const char* day : {"2026-06-06T10:00:00Z", "2026-06-07T23:00:00Z", "2026-06-05T23:30:00Z"}) {
        const QDateTime d = QDateTime::fromString(QLatin1String(day), Qt::ISODate);
        // Sunday 23:00Z is past the end but still belongs to the weekend just finished. Friday
        // 23:30Z, although later than 22:00Z, still gives the Friday a week before.
        const QDateTime start = rules.StartOfContest(d);
        EXPECT_EQ(start.toUTC().toString(Qt::ISODate).toStdString(),
                  QLatin1String(day).startsWith(QLatin1String("2026-06-05")) ? "2026-05-29T22:00:00Z" : "2026-06-05T22:00:00Z")
            << day;
        // Friday 22:00Z plus 42 hours is Sunday 16:00Z.
        EXPECT_EQ(start.secsTo(rules.EndOfContest(d)), qint64(42 * 3600)) << day;
    }
}

}  // namespace
