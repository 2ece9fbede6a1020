/*
 * Reads the monotonic clock and waits on it, sleeping through the long part of a wait and polling
 * the clock for the rest.
 */
#include "keying-program/key_timing.h"

#include <errno.h>
#include <time.h>

namespace Keylink {

qint64 RealKeyClock::Now() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<qint64>(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
}

void RealKeyClock::SleepUntil(qint64 deadline) {
    const qint64 wake = deadline - kSpinMarginNs;
    if (wake <= Now()) return;
    timespec ts{static_cast<time_t>(wake / 1'000'000'000), static_cast<long>(wake % 1'000'000'000)};
    // The wake time is absolute, so a sleep interrupted by a signal is simply repeated without
    // lengthening the wait.
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &ts, nullptr) == EINTR) {
    }
}

void RealKeyClock::SpinUntil(qint64 deadline) {
    while (Now() < deadline) {
    }
}

}  // namespace Keylink
