/*
 * Keeps a list of timing events and one worker thread that sleeps until the earliest deadline,
 * then calls back what is due. SetEvent adds an event and KillEvent removes one. A single mutex
 * guards the list; the worker gives it up only while waiting, so callers block while callbacks
 * run.
 */
#include "timer-library/timing_thread.h"

#include <pthread.h>

#include <algorithm>

namespace TovoLoggerMTimer {

TimingThread& TimingThread::Instance() {
    static TimingThread instance;
    return instance;
}

TimingThread::~TimingThread() {
    {
        std::lock_guard lock(m_mutex);
        // Set under the lock, so the worker cannot miss it between testing the flag and starting
        // to wait.
        m_stopping = true;
    }
    m_wake.notify_all();
    if (m_thread.joinable()) m_thread.join();
}

std::uint64_t TimingThread::SetEvent(int delayMs, bool periodic, Callback callback, std::uint32_t userData) {
    const auto now = Clock::now();
    std::uint64_t id;
    {
        std::lock_guard lock(m_mutex);
        if (!m_thread.joinable()) {
            // Started on first use; the new thread blocks on the mutex until the event is in the
            // list.
            m_thread = std::thread([this] { Run(); });
            pthread_setname_np(m_thread.native_handle(), "tovo-timer");
        }
        id = m_nextId++;
        const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::milliseconds(delayMs));
        m_events.push_back({id, now + period, period, periodic, callback, userData});
    }
    // The new event may be due before the deadline the worker is sleeping towards.
    m_wake.notify_all();
    return id;
}

void TimingThread::KillEvent(std::uint64_t id) {
    std::lock_guard lock(m_mutex);
    std::erase_if(m_events, [id](const Event& e) { return e.id == id; });
    // No need to wake the thread: at worst it wakes for a deadline that no longer exists.
}

void TimingThread::Run() {
    std::unique_lock lock(m_mutex);
    while (!m_stopping) {
        if (m_events.empty()) {
            m_wake.wait(lock);
            continue;
        }
        const auto next = std::min_element(m_events.begin(), m_events.end(),
                                           [](const Event& a, const Event& b) { return a.deadline < b.deadline; })
                              ->deadline;
        if (Clock::now() < next) {
            m_wake.wait_until(lock, next);
            continue;
        }
        const auto now = Clock::now();
        for (std::size_t i = 0; i < m_events.size();) {
            Event& e = m_events[i];
            if (e.deadline > now) {
                ++i;
                continue;
            }
            e.callback(e.id, e.userData);
            if (e.periodic) {
                // From the deadline, not from now: lateness of one tick never shifts the next.
                e.deadline += e.period;
                // Deadlines still in the past wait for the next pass. With period 10, deadline 100
                // and waking at 125, three passes call for 100, 110 and 120.
                ++i;
            } else {
                m_events.erase(m_events.begin() + static_cast<std::ptrdiff_t>(i));
            }
        }
    }
}

}  // namespace TovoLoggerMTimer
