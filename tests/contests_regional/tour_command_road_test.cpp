// The call-field command TOUR tells the session plan the log set up, from every start of the
// program on a session log and from either entry window.

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "tests/support/road_table_runner.h"

namespace {

class TourCommandRoadTest : public TestSupport::RoadTableTest {};

TEST_F(TourCommandRoadTest, TellsTheSessionFromEveryStartAndEitherWindow) {
    TestSupport::RoadTableRunner road(home.path());
    QString table = QStringLiteral(R"(
clock 2026-07-11 17:30:00
me UA9AA cq=17 itu=30 grid=NO15
# a log without sessions first, as an operator who changes contest
contest RUCUPRTTY
contest ASRUCHAMP
# sessions of three hours from 13:00: at 17:30 the one from 16:00
box Current session began at 16:00:00. Session duration = 180 minutes. | OK
command TOUR
)");
    // The program ended and started again on the log: the plan is set up again each time.
    for (int start = 0; start < 10; ++start)
        table += QStringLiteral("restart\n"
                                "box Current session began at 16:00:00. Session duration = 180 minutes. | OK\n"
                                "command TOUR\n");
    // Typed in the second window, the command tells the same session.
    table += QStringLiteral(R"(
stationmode SO2V
key Ctrl+Right
box Current session began at 16:00:00. Session duration = 180 minutes. | OK
command TOUR
key Ctrl+Left
)");
    road.Run(table);
    EXPECT_TRUE(road.Stop());
}

}  // namespace
