#include <QPointer>

#include "timer-library/timer_module.h"
#include "timer-library/tovo_logger_timer.h"

TovoLoggerTimerError::TovoLoggerTimerError(int number, QString source, QString description)
    : std::runtime_error(description.toStdString()),
      m_number(number),
      m_source(std::move(source)),
      m_description(std::move(description)) {}

TovoLoggerCTimer::TovoLoggerCTimer(QObject* parent) : QObject(parent) {}

TovoLoggerCTimer::~TovoLoggerCTimer() {
    TovoLoggerMTimer::StopTimer(m_timerId);
    m_timerId = 0;
    if (m_window != 0) TovoLoggerMTimer::Unregister(m_window);
    m_window = 0;
}

void TovoLoggerCTimer::SetEnabled(bool value) {
    if (value == m_enabled) return;
    // A timer without an interval cannot run.
    if (m_interval <= 0) value = false;
    if (m_resolution < 0)
        throw TovoLoggerTimerError(380, "TovoLoggerTimer::Enabled", "Resolution property must be non-negative");
    if (value) {
        // Registering can fail; the timer then stays stopped rather than reading as running.
        if (m_window == 0) m_window = TovoLoggerMTimer::fRegister(this);
        m_enabled = true;
        m_runningType = m_eventType;
        m_timerId = TovoLoggerMTimer::StartTimer(m_interval, m_resolution, m_eventType, m_window);
    } else {
        m_enabled = false;
        TovoLoggerMTimer::StopTimer(m_timerId);
        m_timerId = 0;
    }
}

void TovoLoggerCTimer::SetInterval(int value) {
    if (value <= 0) {
        // Stops the timer but keeps the interval it had, so a later start uses that.
        m_enabled = false;
        TovoLoggerMTimer::StopTimer(m_timerId);
        m_timerId = 0;
        return;
    }
    const bool was = m_enabled;
    if (was) {
        TovoLoggerMTimer::StopTimer(m_timerId);
        m_timerId = 0;
        m_enabled = false;
    }
    m_interval = value;
    // A running periodic timer goes on with the new period; a running one-shot stays stopped.
    if (was && m_eventType == etPeriodic) SetEnabled(true);
}

void TovoLoggerCTimer::SetResolution(int value) { m_resolution = value < 0 ? 1 : value; }

void TovoLoggerCTimer::Expire(std::uint64_t id) {
    // An expiry of an event that was stopped or replaced since it was posted.
    if (id == 0 || id != m_timerId) return;
    // A one-shot event has ended by itself; its identifier is kept until the next start. The
    // kind it was started with counts: EventType written since then applies to the next start.
    if (m_runningType == etOneShot) m_enabled = false;
    QPointer<TovoLoggerCTimer> self(this);
    m_inTimerEvent = true;
    struct Reset {
        QPointer<TovoLoggerCTimer>& self;
        ~Reset() {
            if (self) self->m_inTimerEvent = false;
        }
    } reset{self};
    emit Timer();
}
