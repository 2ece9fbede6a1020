#pragma once
// The longest time the event loop went without running a short repeating timer: how long a key
// typed meanwhile would have waited for an answer. Measured by the program's monotonic clock.

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <algorithm>

namespace TestSupport {

class EventLoopGaps : public QObject {
public:
    EventLoopGaps() {
        m_timer.setInterval(5);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            m_longest = std::max(m_longest, m_clock.restart());
        });
        m_clock.start();
        m_timer.start();
    }
    // Starts a new measurement.
    void Restart() {
        m_longest = 0;
        m_clock.restart();
    }
    // The longest gap so far, the one running now included, in ms.
    qint64 LongestMs() const { return std::max(m_longest, m_clock.elapsed()); }

private:
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_longest = 0;
};

}  // namespace TestSupport
