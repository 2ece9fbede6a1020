#pragma once
// Library-wide state of the timers: the closed flag, the registry of timer receivers and the
// path of an expiry from the timing thread to the owner's thread.
//
// Each started timer has a receiver (its "window"): a small object living in the thread that
// started the timer. The timing thread posts each expiry to the receiver by handle, and the
// receiver hands it to its timer on that thread.

#include <cstdint>

#include "timer-library/tovo_logger_timer.h"

namespace TovoLoggerMTimer {

bool IsClosed();
void SetClosed(bool closed);

// Creates and registers a receiver for `timer` in the calling thread; returns its handle, or 0
// while closed. Throws error 51 when the calling thread cannot receive posted events.
std::uint32_t fRegister(TovoLoggerCTimer* timer);
// Removes a receiver; expiries still on their way to it are dropped.
void Unregister(std::uint32_t window);

// Starts the timing event of a registered receiver; returns its identifier, 0 when closed.
std::uint64_t StartTimer(int interval, int resolution, EEventTypes type, std::uint32_t window);
void StopTimer(std::uint64_t id);

}  // namespace TovoLoggerMTimer
