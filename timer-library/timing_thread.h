#pragma once
// The library's one timing thread: millisecond events on absolute deadlines of the monotonic
// clock. A periodic event's next deadline is its previous deadline plus the period, so it never
// drifts; when the thread wakes late it calls back once for every deadline passed.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

namespace TovoLoggerMTimer {

class TimingThread {
public:
    // Called on the timing thread with the event's identifier and user data. The thread's lock
    // is held, so the callback must only hand the expiry on (it must not call back in here).
    using Callback = void (*)(std::uint64_t id, std::uint32_t userData);

    static TimingThread& Instance();
    ~TimingThread();

    // Starts an event whose first deadline is `delayMs` from now; returns its identifier (never 0).
    std::uint64_t SetEvent(int delayMs, bool periodic, Callback callback, std::uint32_t userData);
    // Ends an event. Once this returns, its callback is not called again.
    void KillEvent(std::uint64_t id);

private:
    using Clock = std::chrono::steady_clock;
    struct Event {
        std::uint64_t id;
        Clock::time_point deadline;
        Clock::duration period;
        bool periodic;
        Callback callback;
        std::uint32_t userData;
    };

    TimingThread() = default;
    void Run();

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::vector<Event> m_events;
    std::uint64_t m_nextId = 1;
    bool m_stopping = false;
    std::thread m_thread;
};

}  // namespace TovoLoggerMTimer
