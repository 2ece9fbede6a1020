// One log, one score: the score query's own TotalScore column gives the number the score
// windows, the Cabrillo export and the score reporter show (the rules' ComputeScore of the same
// totals), for every registered contest and every power category that scores differently.

#include <gtest/gtest.h>

#include <exception>

#include "contests/contest_factory.h"
#include "tests/contest/score_fixture.h"

namespace {

// Loads the contests named in table Contest one after another, writes the same five contacts for
// each and compares two ways to the total: the table from BuildScore and the TotalScore column of
// the score query. The comparison runs for three power categories over an unchanged log.
// Disagreements and exceptions are gathered in one list, so a contest that fails does not hide the
// ones after it.
class ScoreAgreementTest : public ContestTest::ContestStateTest {
protected:
    void SetUp() override {
        ContestStateTest::SetUp();
        SetupContests::InstallHooks();
        SetupContests::RegisterBuiltInContests();
        gScore.reset();
    }
    void TearDown() override {
        // gScore is a global that outlives the test. The steps undo SetUp in reverse order, the
        // base fixture last.
        gScore.reset();
        SetupContests::RemoveHooks();
        ContestStateTest::TearDown();
    }

    // A small log: points and multipliers of each kind on two bands and two modes.
    void InsertLog() {
        // Called once per contest within a single test: without the delete the rows would pile up
        // from contest to contest.
        db->Execute(QStringLiteral("delete from ZUZOR"));
        struct Row {
            double band;
            const char* mode;
            int points, m1, m2, m3;
        };
        // Sums to 12 points and to 4, 3 and 2 multipliers of the first, second and third kind.
        const Row rows[] = {{14, "CW", 3, 1, 1, 1}, {14, "CW", 2, 1, 0, 0}, {7, "CW", 2, 1, 1, 0},
                            {14, "USB", 1, 0, 1, 1}, {7, "LSB", 4, 1, 0, 0}};
        int second = 0;
        // A braced list is evaluated left to right, so ++second runs before second is used for the
        // call: the first row gets 12:00:01 and K1AA.
        for (const Row& r : rows)
            db->Execute(QStringLiteral("insert into ZUZOR (TS, Call, Freq, Band, Mode, Points, IsMultiplier1, "
                                       "IsMultiplier2, IsMultiplier3, ContestNR, Exchange1, Sect) values "
                                       "(datetime('2026-12-05 12:00:00', ? || ' seconds'), ?, ?, ?, ?, ?, ?, ?, ?, 1, "
                                       "'', '')"),
                        {QString::number(++second), QStringLiteral("K%1AA").arg(second), r.band * 1000, r.band,
                         QString::fromLatin1(r.mode), r.points, r.m1, r.m2, r.m3});
    }
};

TEST_F(ScoreAgreementTest, EveryContestsScoreQueryGivesTheScoreItsWindowsShow) {
    QStringList names;
    for (auto rs = db->OpenRecordset(QStringLiteral("select Name from Contest order by Name")); !rs.Eof(); rs.MoveNext())
        names << rs.Field(0).toString();
    // With an empty list the loop below would pass without comparing anything.
    ASSERT_GE(names.size(), 100);
    QStringList disagreements;
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        LoadContest(name);
        log->SetContestNR(1);
        log->SetContestName(name);
        // A QSO party scores by its party: one that multiplies by power.
        log->SetSubType(name == QLatin1String("QSOPARTY") ? QStringLiteral("DE") : QString());
        // Held constant, so that within a contest only the power category changes between
        // comparisons.
        log->SetOperatorCategory(QStringLiteral("SINGLE-OP"));
        log->SetTransmitterCategory(QStringLiteral("ONE"));
        log->SetModeCategory(QStringLiteral("MIXED"));
        TovoLoggerCommon::SetContestModeSettings(contest.get());
        InsertLog();
        for (const char* power : {"HIGH", "LOW", "QRP"}) {
            log->SetPowerCategory(QString::fromLatin1(power));
            try {
                const auto table = ScoreFramework::BuildScore();
                auto total = DBInterface::OpenScoreRecordset(true);
                const double query = total.Field(QStringLiteral("TotalScore")).toDouble();
                const double shown = table->score();
                // Compared without tolerance: a difference in the last fraction counts as a
                // disagreement.
                if (query != shown)
                    disagreements << QStringLiteral("%1 %2: the query %3, the windows %4")
                                         .arg(name, QString::fromLatin1(power))
                                         .arg(query)
                                         .arg(shown);
            } catch (const std::exception& e) {
                disagreements << name + QStringLiteral(" ") + QString::fromLatin1(power) + QStringLiteral(": ") +
                                     QString::fromUtf8(e.what());
            }
        }
        // Withdraws the raw pointer taken from contest.get() before the next pass loads another
        // contest; TearDown does not do it.
        TovoLoggerCommon::SetContestModeSettings(nullptr);
    }
    EXPECT_TRUE(disagreements.isEmpty()) << disagreements.join(QLatin1Char('\n')).toStdString();
}

}  // namespace
