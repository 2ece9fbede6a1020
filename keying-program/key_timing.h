#pragma once
// The clock and the waits that time keyed elements, behind an interface so tests run in
// virtual time. Deadlines are absolute points on the monotonic clock: the real waiter sleeps
// until shortly before a deadline and spins the rest, so edges do not drift.

#include <QtGlobal>

namespace Keylink {

class KeyClock {
public:
    virtual ~KeyClock() = default;
    // Nanoseconds of a monotonic clock.
    virtual qint64 Now() = 0;
    // Gives the processor away until about the deadline (never past it by design, though the
    // system may wake us late).
    virtual void SleepUntil(qint64 deadline) = 0;
    // Returns at the deadline, to the clock's resolution.
    virtual void SpinUntil(qint64 deadline) = 0;
};

class RealKeyClock : public KeyClock {
public:
    qint64 Now() override;
    void SleepUntil(qint64 deadline) override;
    void SpinUntil(qint64 deadline) override;
    // How long before a deadline sleeping stops and spinning starts.
    static constexpr qint64 kSpinMarginNs = 1'500'000;
};

// Time moves only when the code under test waits.
class VirtualKeyClock : public KeyClock {
public:
    qint64 Now() override { return m_now; }
    void SleepUntil(qint64 deadline) override { if (deadline > m_now) m_now = deadline; }
    void SpinUntil(qint64 deadline) override { if (deadline > m_now) m_now = deadline; }
    void Advance(qint64 ns) { m_now += ns; }

private:
    qint64 m_now = 1'000'000'000;
};

}  // namespace Keylink
