// One log, one score: the score query's own TotalScore column gives the number the score
// windows, the Cabrillo export and the score reporter show (the rules' ComputeScore of the same
// totals), for every contest with rules and every power category that scores differently.

#include <gtest/gtest.h>

#include <exception>

#include "contest/contest.h"
#include "contest/contest_instance.h"
#include "contest/score.h"
#include "contest/score_queries.h"
#include "contests/contest_factory.h"
#include "logdb/database.h"
#include "tests/contests_dx/rules_harness.h"

namespace {

// Loads the built contests one after another, fills the log with the same five contacts, and
// compares two ways to the score under three power categories. One way is the TotalScore column of
// the score query, the other the score of the table from BuildScore. Differences are gathered and
// reported together at the end.
class ScoreAgreementTest : public DxRulesTest::RulesHarness {
protected:
    // gScore is global and would outlast the test, so it is emptied before the base class takes
    // its own things down.
    void TearDown() override {
        gScore.reset();
        RulesHarness::TearDown();
    }

    // A small log: points and multipliers of each kind on two bands and two modes.
    void InsertLog() {
        // The log is filled once per contest; rows left from the one before would be summed again.
        db->Execute(QStringLiteral("delete from ZUZOR"));
        struct Row {
            double band;
            const char* mode;
            int points, m1, m2, m3;
        };
        // The sums are 12 points, m1 4, m2 3 and m3 2. They all differ, so a query that takes the
        // wrong kind of multiplier is likely to show.
        const Row rows[] = {{14, "CW", 3, 1, 1, 1}, {14, "CW", 2, 1, 0, 0}, {7, "CW", 2, 1, 1, 0},
                            {14, "USB", 1, 0, 1, 1}, {7, "LSB", 4, 1, 0, 0}};
        int second = 0;
        for (const Row& r : rows) {
            ++second;
            // The counter gives each row its own time and call, from K1AA at 12:00:01 to K5AA at
            // 12:00:05.
            db->Execute(QStringLiteral("insert into ZUZOR (TS, Call, Freq, Band, Mode, Points, IsMultiplier1, "
                                       "IsMultiplier2, IsMultiplier3, ContestNR, Exchange1, Sect) values "
                                       "(datetime('2026-12-05 12:00:00', ? || ' seconds'), ?, ?, ?, ?, ?, ?, ?, ?, "
                                       "1, '', '')"),
                        {QString::number(second), QStringLiteral("K%1AA").arg(second), r.band * 1000, r.band,
                         QString::fromLatin1(r.mode), r.points, r.m1, r.m2, r.m3});
        }
    }
};

TEST_F(ScoreAgreementTest, EveryContestsScoreQueryGivesTheScoreItsWindowsShow) {
    QStringList disagreements;
    const int checked = LoadEachBuiltContest([&](const QString& name) {
        InsertLog();
        for (const char* power : {"HIGH", "LOW", "QRP"}) {
            log->SetPowerCategory(QString::fromLatin1(power));
            try {
                const auto table = ScoreFramework::BuildScore();
                auto total = DBInterface::OpenScoreRecordset(true);
                const double query = total.Field(QStringLiteral("TotalScore")).toDouble();
                const double shown = table->score();
                // Compared exactly, so a difference in rounding is reported too.
                if (query != shown)
                    disagreements << QStringLiteral("%1 %2: the query %3, the windows %4 (%5 kinds, \"%6\")")
                                         .arg(name, QString::fromLatin1(power))
                                         .arg(query)
                                         .arg(shown)
                                         .arg(contest->Nummults())
                                         .arg(contest->ScoreSqlString());
            } catch (const std::exception& e) {
                // An exception counts as a disagreement, and the remaining categories and contests
                // are still checked.
                disagreements << name + QLatin1Char(' ') + QString::fromLatin1(power) + QStringLiteral(": ") +
                                     QString::fromUtf8(e.what());
            }
        }
    });
    // A fatal failure inside a helper leaves only that helper, so the test has to stop here
    // itself.
    if (::testing::Test::HasFatalFailure()) return;
    // Without a least count, an empty run would pass with no disagreements.
    EXPECT_GE(checked, 100);
    EXPECT_TRUE(disagreements.isEmpty()) << disagreements.size() << " disagree:\n"
                                         << disagreements.join(QLatin1Char('\n')).toStdString();
}

}  // namespace
