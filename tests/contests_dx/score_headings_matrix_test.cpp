// Every contest the factory knows shows a heading over each multiplier count of its score
// summary, from the stations of both sides; before the first contact too.

#include <gtest/gtest.h>

#include "contest/contest.h"
#include "contest/score.h"
#include "contests/contest_factory.h"
#include "tests/contests_dx/rules_harness.h"

namespace {

class ScoreHeadingsMatrix : public DxRulesTest::RulesHarness {
protected:
    void SetUp() override {
        RulesHarness::SetUp();
        SetupContests::RegisterBuiltInContests();
    }
};

TEST_F(ScoreHeadingsMatrix, EveryCountHasAHeading) {
    QStringList wrong;
    for (const char* me : {"DL1ABC cq=14 itu=28 grid=JO62", "W1AW cq=5 itu=8 state=CT grid=FN31"}) {
        const int loaded = LoadEachBuiltContest([&](const QString& name) {
            SetMe(QString::fromLatin1(me));
            const int kinds = std::clamp(contest->Nummults(), 0, 3);
            const QStringList headings = Score().MultHeadings();
            if (headings.size() != kinds)
                wrong << name + ": " + QString::number(kinds) + " counts under " + headings.join(QLatin1Char(','));
        });
        EXPECT_GT(loaded, 200);
    }
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join(QLatin1Char('\n')).toStdString();
}

}  // namespace
