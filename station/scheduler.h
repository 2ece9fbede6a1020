#pragma once
// Deferred window refreshes: code that changes something only raises a flag; the entry
// window's 60 ms schedule tick serves at most one flag per tick, the most urgent first, and
// drops requests for windows that are not open. Keeps typing responsive.

#include <memory>

class SchedulerWindowServices;

class Scheduler {
public:
    static constexpr int kAvailableMultsHoldTicks = 50;

    explicit Scheduler(SchedulerWindowServices* windows = nullptr) : m_windows(windows) {}
    void SetWindows(SchedulerWindowServices* windows) { m_windows = windows; }

    bool IsDupeCheckScheduled = false;
    bool IsMult1Scheduled = false;
    bool IsLogRefreshScheduled = false;
    bool IsFullLogRefreshScheduled = false;
    bool IsSuperCheckScheduled = false;
    bool IsAvailableMultsScheduled = false;
    bool IsRefreshScoreSummaryScheduled = false;
    bool IsMultsWindowScheduled = false;
    bool RecentlyLoggedQSO = false;
    // Ticks the available-multipliers refresh has been held since a contact was logged.
    int HoldCount = 0;

    // An entry field changed.
    void SetCallChangeGroup();
    // A contact was logged; isMult when it was a multiplier of any kind.
    void SetLogContactGroup(bool isMult);
    void SetRefreshScoreSummary();
    // One tick: performs at most one task.
    void TimerPop();

private:
    SchedulerWindowServices* m_windows;
};
