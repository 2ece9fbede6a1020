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

// A fresh start opens the second entry window beside the first, which keeps the keyboard (the
// second never took it, not even for a moment): the log is opened and the command typed there,
// start after start.
TEST_F(TourCommandRoadTest, TenFreshStartsKeepTheKeysInTheFirstWindow) {
    for (int start = 0; start < 10; ++start) {
        SCOPED_TRACE("start " + std::to_string(start + 1));
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        TestSupport::RoadTableRunner road(folder.path());
        road.Run(QStringLiteral(R"(
clock 2026-07-11 17:30:00
me UA9AA cq=17 itu=30 grid=NO15
focus CallSign#1
property EntryWindow#2 KeyboardTaken
contest ASRUCHAMP
focus CallSign#1
property EntryWindow#2 KeyboardTaken
box Current session began at 16:00:00. Session duration = 180 minutes. | OK
command TOUR
focus CallSign#1
)"));
        EXPECT_TRUE(road.Stop());
    }
}

// A window closed by its title bar leaves the keyboard with the first entry window, where the
// command typed next runs: a tool window, and the second entry window after it had the keys.
TEST_F(TourCommandRoadTest, AClosedWindowLeavesTheKeysInTheFirstWindow) {
    TestSupport::RoadTableRunner road(home.path());
    road.Run(R"(
clock 2026-07-11 17:30:00
me UA9AA cq=17 itu=30 grid=NO15
contest ASRUCHAMP
window mnu_WindowCheck CallsText
close SuperCheckPartial
focus CallSign#1
box Current session began at 16:00:00. Session duration = 180 minutes. | OK
command TOUR
focus CallSign#1
key Ctrl+Right
focus CallSign#2
close EntryWindow#2
focus CallSign#1
box Current session began at 16:00:00. Session duration = 180 minutes. | OK
command TOUR
focus CallSign#1
)");
    EXPECT_TRUE(road.Stop());
}

}  // namespace
