// The worldwide contests on the real road: the started program, an operator's keys, the log
// read back with sqlite3 and the Cabrillo file. The expected figures are the contests' rules
// worked by hand, stated beside each row.

#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>

#include "tests/support/road_table_runner.h"

namespace {

class RoadTablesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(home.isValid());
        ASSERT_EQ(QProcess::execute(QStringLiteral("sqlite3"), {QStringLiteral("-version")}), 0)
            << "the sqlite3 tool is missing (scripts/install-deps installs it)";
    }
    QTemporaryDir home;
};

TEST_F(RoadTablesTest, ContinentAndBandTableContests) {
    TestSupport::RoadTableRunner road(home.path());
    road.Run(R"(
me DL1ABC cq=14 itu=28
contest CQSASSB
# DL works PY: SA from outside, 10; PY and SA are new
qso 14200 | USB | PY1AA | RcvNrText=1 | 10 | 110 |
# own country 1; EU is a continent multiplier, never a country one
qso 14200 | USB | DL2XX | RcvNrText=2 | 1  | 010 |
# own continent 2
qso 14200 | USB | G3AA  | RcvNrText=3 | 2  | 000 |
# another continent 3
qso 14200 | USB | K1AA  | RcvNrText=4 | 3  | 010 |
# PY and SA count once in the contest, not again on 15 m
qso 21200 | USB | PY2BB | RcvNrText=5 | 10 | 000 |
qso 21200 | USB | LU1AA | RcvNrText=6 | 10 | 100 |
qso 21200 | USB | LU2AA | RcvNrText=0 |    |     | Missing/Invalid Serial Number
total points=36 m1=2 m2=3 m3=0
# (36) x (2 + 3)
cabrillo score=180 qsos=6
)");
    EXPECT_TRUE(road.Stop());
}

}  // namespace
