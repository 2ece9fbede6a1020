/*
 * Serves the refreshes that other code asks for by raising flags, at most one per timer tick. The
 * Set methods only raise or drop flags; TimerPop looks at them in a fixed order and returns after
 * the first it finds, so a flag further down waits until those above it are down. Each tick reads
 * the focus contact and window anew, so a delayed refresh works with the call as it stands then.
 */
#include "station/scheduler.h"

#include "core/globals.h"
#include "station/station.h"
#include "core/station_services.h"
#include "logdb/contact.h"

void Scheduler::SetCallChangeGroup() {
    IsMult1Scheduled = true;
    IsAvailableMultsScheduled = true;
    // A dupe check still pending from before this change is withdrawn; it runs only if its flag is
    // raised again afterwards.
    IsDupeCheckScheduled = false;
}

void Scheduler::SetLogContactGroup(bool isMult) {
    if (isMult) IsMultsWindowScheduled = true;
}

void Scheduler::SetRefreshScoreSummary() { IsRefreshScoreSummaryScheduled = true; }

void Scheduler::TimerPop() {
    const std::shared_ptr<Contact> focus = gStation ? gStation->FocusContact() : nullptr;
    const QString call = focus ? focus->CallSign() : QString();
    EntryWindowServices* focusWindow = gStation ? gStation->FocusWindow() : nullptr;
    auto open = [this](const char* name) { return m_windows && m_windows->IsWindowOpen(QString::fromLatin1(name)); };

    if (IsDupeCheckScheduled) {
        if (focusWindow) focusWindow->SetDupeColor();
        IsDupeCheckScheduled = false;
        return;
    }
    if (IsLogRefreshScheduled) {
        IsLogRefreshScheduled = false;
        if (open("Log")) m_windows->LogRefreshDupeTable(call);
        return;
    }
    if (IsSuperCheckScheduled) {
        IsSuperCheckScheduled = false;
        if (open("SuperCheckPartial")) m_windows->SuperCheckRefreshCalls(call);
        return;
    }
    if (IsMult1Scheduled) {
        if (focusWindow) focusWindow->SetMultColor();
        IsMult1Scheduled = false;
        return;
    }
    if (IsAvailableMultsScheduled) {
        if (!open("AvailableMultsAndQs")) {
            IsAvailableMultsScheduled = false;
            RecentlyLoggedQSO = false;
            HoldCount = 1;
            return;
        }
        if (RecentlyLoggedQSO) {
            ++HoldCount;
            // Returning with the flag still up also holds back the score summary, multiplier
            // window and full log refreshes below; at 60 ms a tick, 50 ticks are about 3 seconds.
            if (HoldCount < kAvailableMultsHoldTicks) return;
            IsAvailableMultsScheduled = false;
            RecentlyLoggedQSO = false;
            HoldCount = 0;
        } else {
            IsAvailableMultsScheduled = false;
        }
        // A single typed character is skipped, but an empty call still refreshes.
        if (call.size() != 1) m_windows->ShowNeededMultsForContest();
        return;
    }
    if (IsRefreshScoreSummaryScheduled) {
        IsRefreshScoreSummaryScheduled = false;
        if (open("ScoreSummary")) m_windows->RefreshScoreSummary();
        return;
    }
    if (IsMultsWindowScheduled) {
        IsMultsWindowScheduled = false;
        if (open("MultsByBand")) m_windows->ShowMults(std::make_shared<Contact>(), true);
        return;
    }
    if (IsFullLogRefreshScheduled) {
        IsFullLogRefreshScheduled = false;
        if (open("Log")) m_windows->LogRefreshLogTable();
    }
}
