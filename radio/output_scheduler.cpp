/*
 * Queues writes for a port and lets each go once its gap since the last successful write has
 * passed. Send appends an item and runs Pump, which writes from the front until an item is too
 * early, then arms the one-shot timer whose callback runs Pump again. While m_armed is set, Send
 * only appends, as the pending wake-up will reach the new item. Drain empties the same queue by
 * blocking instead, and Clear discards it.
 */
#include "radio/output_scheduler.h"

#include <QTimer>
#include <algorithm>

#include "core/globals.h"
#include "station/station.h"
#include "core/status_trace.h"
#include "radio/cw/cw_timing.h"

namespace {

class QtWakeTimer : public OutputScheduler::WakeTimer {
public:
    QtWakeTimer() {
        m_timer.setSingleShot(true);
        m_timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            if (m_fire) m_fire();
        });
    }
    void Start(qint64 ms, std::function<void()> fire) override {
        m_fire = std::move(fire);
        // QTimer takes an int, so the wait is cut to one hour; a wake-up that comes too early does
        // no harm, because Pump works out the due time afresh and arms again.
        m_timer.start(static_cast<int>(std::clamp<qint64>(ms, 0, 3600000)));
    }
    void Stop() override { m_timer.stop(); }

private:
    QTimer m_timer;
    std::function<void()> m_fire;
};

OutputScheduler::WakeTimerFactory& Factory() {
    static OutputScheduler::WakeTimerFactory factory;
    return factory;
}

qint64 RadioClock() { return gStation ? gStation->Milliseconds() : TovoLoggerCommon::TickCount(); }

}  // namespace

OutputScheduler::OutputScheduler(Clock clock, std::unique_ptr<WakeTimer> timer, QObject* parent)
    : QObject(parent), m_clock(clock ? std::move(clock) : Clock(RadioClock)), m_timer(std::move(timer)) {
    if (!m_timer) m_timer = MakeWakeTimer();
}

OutputScheduler::~OutputScheduler() {
    // The pending callback captures this, so it must not fire once the scheduler is gone.
    if (m_timer) m_timer->Stop();
}

void OutputScheduler::SetWakeTimerFactory(WakeTimerFactory factory) { Factory() = std::move(factory); }

std::unique_ptr<OutputScheduler::WakeTimer> OutputScheduler::MakeWakeTimer() {
    return Factory() ? Factory()() : std::make_unique<QtWakeTimer>();
}

void OutputScheduler::Send(Item item) {
    m_items.push_back(std::move(item));
    if (!m_armed) Pump();
}

void OutputScheduler::Clear() {
    m_items.clear();
    // Left set, this flag would make Send wait for a wake-up that has just been cancelled.
    m_armed = false;
    m_timer->Stop();
}

void OutputScheduler::Drain() {
    m_timer->Stop();
    m_armed = false;
    while (!m_items.empty()) {
        Item item = std::move(m_items.front());
        m_items.pop_front();
        const qint64 wait = m_hasOutput ? m_lastOutput + (item.gap ? item.gap() : 0) - m_clock() : 0;
        // One wait is capped at two seconds, so a long gap or a clock that jumped back cannot hold
        // up closing for longer.
        if (wait > 0) CW::Wait(static_cast<int>(qMin<qint64>(wait, 2000)));
        if (item.write && item.write()) {
            m_lastOutput = m_clock();
            m_hasOutput = true;
        }
    }
}

void OutputScheduler::Pump() {
    // A write may hand in the next command; it joins the line and this loop takes it.
    if (m_pumping) return;
    m_pumping = true;
    while (!m_items.empty()) {
        const qint64 gap = m_items.front().gap ? m_items.front().gap() : 0;
        const qint64 due = m_lastOutput + gap;
        const qint64 now = m_clock();
        // Until something has been written m_lastOutput means nothing, so the first command skips
        // the gap. With a last write at 1000, a gap of 50 and a clock at 1020, the timer gets 30
        // ms.
        if (m_hasOutput && now < due) {
            m_armed = true;
            m_timer->Start(due - now, [this] {
                m_armed = false;
                Pump();
            });
            break;
        }
        // Taken off the queue before the write, since the write may call Send and change the
        // deque.
        Item item = std::move(m_items.front());
        m_items.pop_front();
        if (item.write && item.write()) {
            m_lastOutput = m_clock();
            m_hasOutput = true;
        }
    }
    m_pumping = false;
}
