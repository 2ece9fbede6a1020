#pragma once
// Virtual milliseconds for the radios: the station's clock reads them, and the output
// schedulers made while this lives wake from timers that fire only when the test advances
// the time. Tests of pacing run in no real time.

#include <QtGlobal>
#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "station/station.h"
#include "radio/output_scheduler.h"

namespace TestSupport {

class VirtualTime {
public:
    explicit VirtualTime(Station& station, qint64 start = 1000) : now(start), m_station(station) {
        m_station.SetMillisecondClock([this] { return now; });
        OutputScheduler::SetWakeTimerFactory([this] { return std::make_unique<Timer>(*this); });
    }
    ~VirtualTime() {
        OutputScheduler::SetWakeTimerFactory({});
        for (Timer* t : m_timers) t->owner = nullptr;
    }

    // Runs every timer due up to now + ms, in time order, each at its own instant.
    void Advance(qint64 ms) {
        const qint64 target = now + ms;
        for (;;) {
            Timer* next = nullptr;
            for (Timer* t : m_timers)
                if (t->due >= 0 && t->due <= target && (!next || t->due < next->due)) next = t;
            if (!next) break;
            now = std::max(now, next->due);
            next->due = -1;
            auto fire = next->fire;
            if (fire) fire();
        }
        now = target;
    }

    qint64 now;

private:
    struct Timer : OutputScheduler::WakeTimer {
        explicit Timer(VirtualTime& vt) : owner(&vt) { vt.m_timers.push_back(this); }
        ~Timer() override {
            if (owner) std::erase(owner->m_timers, this);
        }
        void Start(qint64 ms, std::function<void()> f) override {
            due = (owner ? owner->now : 0) + ms;
            fire = std::move(f);
        }
        void Stop() override { due = -1; }
        VirtualTime* owner;
        qint64 due = -1;
        std::function<void()> fire;
    };
    Station& m_station;
    std::vector<Timer*> m_timers;
};

}  // namespace TestSupport
