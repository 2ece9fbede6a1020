/*
 * Drives a Scheduler tick by tick through TimerPop and checks what it asks of its windows. One
 * RecordingWindows serves as both the scheduler's window services and the first entry window, so
 * its log keeps the calls of both interfaces in a single order. The tests set request flags
 * directly or through the group setters, tick, then read the log and the flags that remain.
 */
#include <gtest/gtest.h>

#include <QStringList>

#include "core/globals.h"
#include "station/scheduler.h"
#include "station/station.h"
#include "entry/globals.h"
#include "logdb/contact.h"
#include "tests/support/program_state_fixture.h"

namespace {

struct RecordingWindows : SchedulerWindowServices, EntryWindowServices {
    QStringList log;
    // The names IsWindowOpen reports as open; a test closes every window by clearing the list.
    QStringList open{"Log", "SuperCheckPartial", "AvailableMultsAndQs", "ScoreSummary", "MultsByBand"};
    bool IsWindowOpen(const QString& n) const override { return open.contains(n); }
    void LogRefreshDupeTable(const QString& c) override { log << "dupetable " + c; }
    void LogRefreshLogTable() override { log << "logtable"; }
    void SuperCheckRefreshCalls(const QString& c) override { log << "scp " + c; }
    void ShowNeededMultsForContest() override { log << "available"; }
    void RefreshScoreSummary() override { log << "score"; }
    void ShowMults(const std::shared_ptr<Contact>&, bool) override { log << "multsbyband"; }
    void SetStatusBarText(const QString&, const QString&) override {}
    QString CallOrSpot() const override { return {}; }
    void SetDupeColor() override { log << "dupecolor"; }
    void SetMultColor() override { log << "multcolor"; }
};

class SchedulerTest : public TestSupport::ProgramStateTest {
protected:
    void SetUp() override {
        ProgramStateTest::SetUp();
        st.SetLeftContact(std::make_shared<Contact>());
        st.SetRightContact(std::make_shared<Contact>());
        gStation = &st;
        gEntryWindow1 = &win;
        sched.SetWindows(&win);
    }
    // The globals point at members of this fixture, so they are cleared before those members are
    // destroyed.
    void TearDown() override {
        gStation = nullptr;
        gEntryWindow1 = nullptr;
        ProgramStateTest::TearDown();
    }
    Station st;
    RecordingWindows win;
    Scheduler sched;
};

TEST_F(SchedulerTest, OneTaskPerTickInPriorityOrder) {
    st.LeftContact()->SetCallSign("QA1BC");
    sched.IsFullLogRefreshScheduled = true;
    sched.IsMultsWindowScheduled = true;
    sched.IsRefreshScoreSummaryScheduled = true;
    sched.IsSuperCheckScheduled = true;
    sched.IsLogRefreshScheduled = true;
    sched.IsDupeCheckScheduled = true;
    // Seven flags are left set after this call, so the nine ticks below include two spare ones,
    // which would show a task that ran twice.
    sched.SetCallChangeGroup();  // clears the dupe check, sets mult-1 and available mults
    for (int i = 0; i < 9; ++i) sched.TimerPop();
    EXPECT_EQ(win.log, QStringList({"dupetable QA1BC", "scp QA1BC", "multcolor", "available", "score",
                                    "multsbyband", "logtable"}));
}

TEST_F(SchedulerTest, LogContactGroupOnlyForMultipliers) {
    sched.SetLogContactGroup(false);
    sched.TimerPop();
    EXPECT_TRUE(win.log.isEmpty());
    sched.SetLogContactGroup(true);
    EXPECT_TRUE(sched.IsMultsWindowScheduled);
}

TEST_F(SchedulerTest, AvailableMultsHeldFiftyTicksAfterLogging) {
    sched.SetCallChangeGroup();
    // Otherwise the multiplier check would put "multcolor" in the log, which has to stay empty
    // during the hold.
    sched.IsMult1Scheduled = false;
    sched.RecentlyLoggedQSO = true;
    // These 49 ticks only raise HoldCount; the 50th, below, refreshes, clears RecentlyLoggedQSO
    // and puts the count back to 0.
    for (int i = 1; i < 50; ++i) sched.TimerPop();
    EXPECT_TRUE(win.log.isEmpty());
    EXPECT_EQ(sched.HoldCount, 49);
    sched.TimerPop();
    EXPECT_EQ(win.log, QStringList({"available"}));
    EXPECT_FALSE(sched.RecentlyLoggedQSO);
    EXPECT_EQ(sched.HoldCount, 0);
}

TEST_F(SchedulerTest, ClosedWindowsDropRequestsAndRestartTheHold) {
    win.open.clear();
    sched.IsAvailableMultsScheduled = true;
    sched.RecentlyLoggedQSO = true;
    sched.IsFullLogRefreshScheduled = true;
    sched.TimerPop();
    EXPECT_FALSE(sched.IsAvailableMultsScheduled);
    // The request is dropped, yet the hold counts this tick.
    EXPECT_EQ(sched.HoldCount, 1);
    sched.TimerPop();
    EXPECT_FALSE(sched.IsFullLogRefreshScheduled);
    EXPECT_TRUE(win.log.isEmpty());
}

TEST_F(SchedulerTest, OneCharacterCallSkipsTheAvailableRefresh) {
    // The hold test gets its refresh with the blank call of a new Contact; a single character gets
    // none.
    st.LeftContact()->SetCallSign("Q");
    sched.IsAvailableMultsScheduled = true;
    sched.TimerPop();
    EXPECT_FALSE(sched.IsAvailableMultsScheduled);
    EXPECT_TRUE(win.log.isEmpty());
}

}  // namespace
