// The worldwide contests as a whole on the real road: on one fresh data folder, File > New
// offers every one of their log types (save those it keeps out), and the database the program
// made holds every contest row as the rules give it.

#include <gtest/gtest.h>

#include <QStringList>
#include <QTemporaryDir>

#include "tests/support/dx_contest_rows.h"
#include "tests/support/road_table_runner.h"

namespace {

class DxSweepRoadTest : public TestSupport::RoadTableTest {};

TEST_F(DxSweepRoadTest, FileNewOffersEveryWorldwideContestAndTheDatabaseHoldsItsRow) {
    QStringList keys;
    QStringList expected;
    QStringList names;
    for (const auto& row : TestSupport::DxContestRows()) {
        const QString key = QString::fromLatin1(row.key);
        names << QStringLiteral("'") + key + QStringLiteral("'");
        if (TestSupport::DxClassesStillBeingWritten().contains(QString::fromLatin1(row.className))) continue;
        expected << QString::fromLatin1(row.row);
        if (!TestSupport::DxKeysNotOffered().contains(key)) keys << key;
    }
    // In the list's order, as an operator reads down it.
    keys.sort();
    TestSupport::RoadTableRunner road(home.path());
    road.Run(QStringLiteral("me DL1ABC cq=14 itu=28 section=DX state=-\noffered ") + keys.join(QLatin1Char(' ')) +
             QStringLiteral("\nnotoffered ") + TestSupport::DxKeysNotOffered().join(QLatin1Char(' ')) +
             QStringLiteral("\n"));
    // The rows as sqlite3 finds them, All Asian, ARRL 10 m and ARRL DX from the template.
    const QStringList found =
        road.Sql(QStringLiteral("select Name, DisplayName, CabrilloName, Mode, DupeType, Multiplier1Name, "
                                "Multiplier2Name, Multiplier3Name, Period, PointsPerContact, CabrilloVersion from "
                                "Contest where Name in (") +
                 names.join(QStringLiteral(", ")) + QStringLiteral(") order by Name"))
            .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString& row : expected)
        EXPECT_TRUE(found.contains(row)) << "missing or different: " << row.toStdString();
    EXPECT_TRUE(road.Stop());
}

}  // namespace
