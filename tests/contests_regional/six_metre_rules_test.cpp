// The UKSMG and DDFM 6 m contests and the Dutch regional VHF contest beside the log: points,
// checks, the two UKSMG score formulas, the French stations and departments, the Cabrillo
// tails and the periods. Distances are proj's geod figures from IO91VL: IO92AA 134.688 km,
// the square IO92 125.794 km.

#include <gtest/gtest.h>

#include <QLineEdit>

#include "logdb/country.h"
#include "contest/contest.h"
#include "contest/contest_instance.h"
#include "contest/i_contest.h"
#include "contests/regional/c_ddfm50.h"
#include "contests/regional/c_regio_vhf.h"
#include "contests/regional/c_uksmg.h"
#include "core/startup_settings.h"
#include "logdb/call_history.h"
#include "logdb/contact.h"
#include "logdb/country_file.h"
#include "tests/contests_dx/rules_harness.h"

namespace {

class SixMetreRulesTest : public DxRulesTest::RulesHarness {
protected:
    void SetUp() override {
        RulesHarness::SetUp();
        UseCountryFixtures({"vhf_countries.dat"});
        station->InitCountry();
    }
    template <class Rules>
    Rules& Load(const QString& name) {
        LoadContest(name);
        auto* rules = dynamic_cast<Rules*>(contest->contestobj().get());
        EXPECT_TRUE(rules);
        return *rules;
    }
    std::shared_ptr<Contact> Worked(const QString& call, int nr, const QString& grid, const QString& sect = {}) {
        auto c = Make(call, QStringLiteral("2026-06-20 14:00"), 50150, QStringLiteral("USB"));
        c->SetNR(nr);
        c->SetSentNR(7);
        c->SetGridSquare(grid);
        c->SetSect(sect);
        return c;
    }
};

TEST_F(SixMetreRulesTest, UksmgPointsChecksAndItsTwoScores) {
    SetMe(QStringLiteral("G4ABC grid=IO91VL"));
    auto& rules = Load<CUKSMG>(QStringLiteral("UKSMG"));
    const struct {
        const char* grid;
        int nr;
        int points;
        const char* message;
    } cases[] = {{"IO92AA", 1, 135, ""},
                 {"IO91VL", 1, 1, ""},
                 {"IO92A", 1, 0, "Grid length should be 6 digits"},
                 // a square alone scores from its centre but is refused the same way
                 {"IO92", 1, 126, "Grid length should be 6 digits"},
                 {"IO9AAA", 1, 0, "Wrong format grid. Format = AA##AA"},
                 {"IO92AA", 0, 135, "Missing Serial Number"}};
    for (const auto& c : cases) {
        auto contact = Worked(QStringLiteral("G3XX"), c.nr, QLatin1String(c.grid));
        if (QLatin1String(c.grid) != QLatin1String("IO9AAA")) {
            EXPECT_EQ(rules.ComputePoints(*contact), c.points) << c.grid;
        }
        EXPECT_EQ(rules.QsoErrorString(*contact).toStdString(), c.message) << c.grid;
    }
    // 100 points and 2, 3 and 4 multipliers, 500 each: the claimed score and the score query alike
    EXPECT_EQ(rules.ComputeScore(100, 2, 3, 4), 4600);
    EXPECT_EQ(rules.ScoreSqlString(), QStringLiteral("TotalPoints + 500 * (m1 + m2 + m3) as TotalScore"));
    EXPECT_EQ(db->Scalar(QStringLiteral("select ") + rules.ScoreSqlString() +
                         QStringLiteral(" from (select 100 as TotalPoints, 2 as m1, 3 as m2, 4 as m3)"))
                  .toInt(),
              4600);
    EXPECT_EQ(rules.DefaultContestExchange(*log), QStringLiteral("IO91VL"));
    // a log started on the Saturday: Friday 22:00 to Sunday 16:00
    const QDateTime saturday(QDate(2026, 6, 20), QTime(9, 0), Qt::UTC);
    EXPECT_EQ(rules.StartOfContest(saturday), QDateTime(QDate(2026, 6, 19), QTime(22, 0), Qt::UTC));
    EXPECT_EQ(rules.EndOfContest(saturday), QDateTime(QDate(2026, 6, 21), QTime(16, 0), Qt::UTC));
}

TEST_F(SixMetreRulesTest, UksmgCabrilloTail) {
    SetMe(QStringLiteral("G4ABC grid=IO91VL"));
    auto& rules = Load<CUKSMG>(QStringLiteral("UKSMG"));
    auto contact = Worked(QStringLiteral("G3XX"), 12, QStringLiteral("IO92AA"));
    const struct {
        const char* sent;
        const char* comment;
        const char* tail;
    } cases[] = {
        // each field padded, followed by its blank and, after the calls and reports, one more;
        // one word: the member number 0 is added
        {"IO91VL", "", "G4ABC          59   0007 IO91VL 0    G3XX           59   0012 IO92AA 0"},
        {"IO91VL", "1234", "G4ABC          59   0007 IO91VL 0    G3XX           59   0012 IO92AA 1234"},
        // three words taken as they are, cut to 11
        {"001 IO91VL 4567", "1234", "G4ABC          59   0007 001 IO91VL  G3XX           59   0012 IO92AA 1234"},
    };
    for (const auto& c : cases) {
        log->SetSentExchange(QLatin1String(c.sent));
        contact->SetComment(QLatin1String(c.comment));
        EXPECT_EQ(rules.CabrilloString(*contact).toStdString(), c.tail) << c.sent;
    }
}

TEST_F(SixMetreRulesTest, DdfmDepartmentsOfFrenchStations) {
    SetMe(QStringLiteral("F6ABC grid=JN18AB"));
    for (const char* d : {"75", "AB", "97"}) AddLookup(QStringLiteral("REF"), QLatin1String(d), QLatin1String(d));
    auto& rules = Load<CDDFM50>(QStringLiteral("DDFM50"));
    const struct {
        const char* call;
        int nr;
        const char* grid;
        const char* sect;
        const char* message;
    } cases[] = {
        {"F5AA", 1, "JN18", "75", ""},
        {"F5AA", 1, "JN18", "AB", "Invalid department, must be a 2-digit nr"},
        {"F5AA", 1, "JN18", "XY", "Missing/Invalid department"},
        {"F5AA", 1, "JN18", "", "Missing/Invalid department"},
        // overseas France sends no number
        {"FG5AA", 1, "FK96", "97", "Invalid department"},
        {"FG5AA", 1, "FK96", "AB", ""},
        {"DL1AA", 1, "JO40", "75", "Department not allowed"},
        {"DL1AA", 1, "JO40", "", ""},
        {"F5AA", 1, "JN18AB", "75", "Grid range is: AA00 - RR99"},
        {"F5AA", 0, "JN18", "75", "Missing/Invalid Serial Number"},
        // an F call in Antarctica is French, another call there is not
        {"FT5YJ", 1, "JN18", "", "Missing/Invalid department"},
        {"KC4AAA", 1, "JN18", "", ""},
    };
    for (const auto& c : cases) {
        auto contact = Worked(QLatin1String(c.call), c.nr, QLatin1String(c.grid), QLatin1String(c.sect));
        EXPECT_EQ(rules.QsoErrorString(*contact).toStdString(), c.message) << c.call << " " << c.grid << " " << c.sect;
    }
    EXPECT_TRUE(rules.IsMeREF());
    EXPECT_EQ(rules.DefaultContestExchange(*log), QStringLiteral("001 JN18"));
    EXPECT_EQ(rules.ComputeScore(10, 3, 2, 0), 50);
    // serials past 999 are written whole
    log->SetSentExchange(QStringLiteral("001 JN18"));
    auto contact = Worked(QStringLiteral("F5AA"), 1234, QStringLiteral("JN18"), QStringLiteral("75"));
    contact->SetSentNR(1000);
    EXPECT_EQ(rules.CabrilloString(*contact).toStdString(), "F6ABC          59   1000  JN18 F5AA           59   1234  JN18 75");
    contact->SetSentNR(7);
    contact->SetNR(12);
    EXPECT_EQ(rules.CabrilloString(*contact).toStdString(), "F6ABC          59   7    JN18 F5AA           59   12   JN18 75");
}

TEST_F(SixMetreRulesTest, RegioVhfDutchStationsAndMultipliers) {
    SetMe(QStringLiteral("PA3ABC grid=JO22AB"));
    auto& rules = Load<CREGIOVHF>(QStringLiteral("REGIOVHF"));
    const struct {
        const char* call;
        const char* grid;
        int points;
        const char* square;  // the first multiplier's condition
        const char* message;
    } cases[] = {
        {"PA1AA", "JO22CD", 1, "GridSquare = 'JO22CD'", ""},
        {"PA1AA/MM", "JO22CD", 3, "GridSquare = 'JO22CD'", ""},
        {"PA1AA/AM", "JO22CD", 3, "GridSquare = 'JO22CD'", ""},
        {"PA1AA", "JO22C", 1, "", "6 character grid required!"},
        {"DL1AA", "JO31AA", 3, "EXIT", ""},
        {"DL1AA", "JO3AAA", 3, "EXIT", "Wrong format grid. Format = AA##AA"},
    };
    for (const auto& c : cases) {
        auto contact = Worked(QLatin1String(c.call), 5, QLatin1String(c.grid));
        EXPECT_EQ(rules.ComputePoints(*contact), c.points) << c.call;
        EXPECT_EQ(rules.MultSqlString(*contact).toStdString(), c.square) << c.call << " " << c.grid;
        EXPECT_EQ(rules.QsoErrorString(*contact).toStdString(), c.message) << c.call << " " << c.grid;
    }
    EXPECT_EQ(rules.QsoErrorString(*Worked(QStringLiteral("PA1AA"), 0, QStringLiteral("JO22CD"))),
              QStringLiteral("Missing Serial Number!"));
    // serials run over the bands only in an assisted log
    const struct {
        const char* category;
        bool byBand;
    } numbering[] = {{"SINGLE-OP", true}, {"SINGLE-OP-ASSISTED", false}, {"MULTI-ONE", true}};
    for (const auto& n : numbering) {
        log->SetOperatorCategory(QLatin1String(n.category));
        EXPECT_EQ(rules.IsQsoNumbersByBand(), n.byBand) << n.category;
    }
    // a multi-multi log's line ends in the computer's number; serials past 999 are whole
    auto contact = Worked(QStringLiteral("PA1AA"), 1234, QStringLiteral("JO22CD"));
    contact->SetContactNetworkedCompNr(2);
    log->SetOperatorCategory(QStringLiteral("MULTI-MULTI"));
    EXPECT_EQ(rules.CabrilloString(*contact).toStdString(), "PA3ABC         59   007  PA1AA          59   1234  JO22CD 2");
    log->SetOperatorCategory(QStringLiteral("SINGLE-OP"));
    EXPECT_EQ(rules.CabrilloString(*contact).toStdString(), "PA3ABC         59   007  PA1AA          59   1234  JO22CD ");
    // Tuesday evening: from 00:00 of the Tuesday on or before the log's date, three hours
    const QDateTime thursday(QDate(2026, 6, 11), QTime(19, 0), Qt::UTC);
    EXPECT_EQ(rules.StartOfContest(thursday), QDateTime(QDate(2026, 6, 9), QTime(0, 0), Qt::UTC));
    EXPECT_EQ(rules.EndOfContest(thursday), QDateTime(QDate(2026, 6, 9), QTime(3, 0), Qt::UTC));
}

// Space takes a Dutch station's locator from the call history, upper-cased, into an empty box.
TEST_F(SixMetreRulesTest, RegioVhfSpaceTakesTheRememberedLocatorOfDutchStations) {
    SetMe(QStringLiteral("PA3ABC grid=JO22AB"));
    auto& rules = Load<CREGIOVHF>(QStringLiteral("REGIOVHF"));
    const bool lookup = gCallHistoryLookup;
    gCallHistoryLookup = true;
    const struct {
        const char* call;
        const char* typed;
        const char* box;
    } cases[] = {{"PA1AA", "", "JO22CD"}, {"PA1AA", "JO21", "JO21"}, {"DL1AA", "", ""}};
    for (const auto& c : cases) {
        auto contact = Worked(QLatin1String(c.call), 1, QString());
        contact->CallHist()->SetLocator1(QStringLiteral("jo22cd"));
        QLineEdit grid(QLatin1String(c.typed));
        rules.SpacePressed(*contact, false, nullptr, nullptr, nullptr, &grid);
        EXPECT_EQ(grid.text().toStdString(), c.box) << c.call << " " << c.typed;
    }
    gCallHistoryLookup = lookup;
}

}  // namespace
