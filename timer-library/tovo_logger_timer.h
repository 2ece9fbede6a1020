#pragma once
// TovoLoggerTimer, "Multimedia TovoLogger Application timer": millisecond timers whose
// expiries come from a timing thread of this library and are raised as the `Timer` signal on
// the thread that started the timer, through that thread's event loop.
//
// A timer started on a thread is only useful if that thread runs an event loop: the owner
// receives `Timer` between its other events, exactly as from an ordinary timer control.

#include <QObject>
#include <QString>
#include <cstdint>
#include <stdexcept>

// A failure raised to the caller, with the number, source and description it is known by.
class TovoLoggerTimerError : public std::runtime_error {
public:
    TovoLoggerTimerError(int number, QString source, QString description);

    int Number() const { return m_number; }
    const QString& Source() const { return m_source; }
    const QString& Description() const { return m_description; }

private:
    int m_number;
    QString m_source;
    QString m_description;
};

// The kinds of timer event.
enum EEventTypes : int {
    etOneShot = 0,   // fires once
    etPeriodic = 1,  // fires every Interval ms
};

// "Multimedia callback timer". Properties take effect as the owner would expect from a timer
// control: writing Enabled starts or stops it, writing Interval on a running periodic timer
// changes its period, while Resolution and EventType are used at the next start.
class TovoLoggerCTimer : public QObject {
    Q_OBJECT
public:
    explicit TovoLoggerCTimer(QObject* parent = nullptr);
    ~TovoLoggerCTimer() override;

    bool Enabled() const { return m_enabled; }
    // Throws TovoLoggerTimerError when the timer cannot be started on the calling thread.
    void SetEnabled(bool value);

    int Interval() const { return m_interval; }
    void SetInterval(int value);

    int Resolution() const { return m_resolution; }
    void SetResolution(int value);

    const QString& Tag() const { return m_tag; }
    void SetTag(const QString& value) { m_tag = value; }

    EEventTypes EventType() const { return m_eventType; }
    void SetEventType(EEventTypes value) { m_eventType = value; }

signals:
    // Raised once per expiry on the thread that started the timer; never re-entered.
    void Timer();

private:
    friend class TovoLoggerTimerAccess;
    // One expiry of the running event `id`, on the owner's thread.
    void Expire(std::uint64_t id);

    bool m_enabled = false;
    int m_interval = 0;
    int m_resolution = 1;
    QString m_tag;
    EEventTypes m_eventType = etPeriodic;

    std::uint64_t m_timerId = 0;  // the running event of the timing thread, 0 = none
    EEventTypes m_runningType = etPeriodic;  // the kind that event was started with
    std::uint32_t m_window = 0;   // handle of the timer's receiver, 0 = not registered
    bool m_inTimerEvent = false;
};

// Library-wide switch. The logger closes the timers while its first entry window unloads so
// that no Timer event reaches windows being torn down, and opens them when it loads.
class TovoTimerGlobal {
public:
    // Timers work again: new starts register and running events post their expiries.
    void OpenTovoTimers();
    // From now on nothing registers, no timer starts and no Timer event is raised by any timer.
    void CloseTovoTimers();
};
