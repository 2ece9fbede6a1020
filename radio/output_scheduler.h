#pragma once
// Paces the CAT commands of one station port. A radio needs a least gap between two commands;
// a command handed in before its gap has passed is held and written from a timer, so neither
// a poll nor a set operation nor a queue tick ever sleeps on the user-interface thread.
// Commands leave in the order they came, each gap measured from the previous write on the
// port, and a command that comes late goes out at once.

#include <QObject>
#include <QtGlobal>
#include <deque>
#include <functional>
#include <memory>

class OutputScheduler : public QObject {
    Q_OBJECT
public:
    // A one-shot wake-up after a number of milliseconds; tests put virtual time behind it.
    class WakeTimer {
    public:
        virtual ~WakeTimer() = default;
        virtual void Start(qint64 ms, std::function<void()> fire) = 0;
        virtual void Stop() = 0;
    };
    using Clock = std::function<qint64()>;
    using WakeTimerFactory = std::function<std::unique_ptr<WakeTimer>()>;

    // Without a clock the radios' millisecond clock is used; without a timer a Qt timer.
    explicit OutputScheduler(Clock clock = {}, std::unique_ptr<WakeTimer> timer = {}, QObject* parent = nullptr);
    ~OutputScheduler() override;

    struct Item {
        // The least gap (ms) after the previous write, asked when this item is next to leave.
        std::function<qint64()> gap;
        // Writes the command; false when nothing went on the line (the gap then does not restart).
        std::function<bool()> write;
    };
    void Send(Item item);

    // Clock time of the last write; 0 before the first.
    qint64 LastOutputTime() const { return m_lastOutput; }
    // Commands held for their gap.
    int Pending() const { return static_cast<int>(m_items.size()); }
    // Drops every held command.
    void Clear();
    // Writes every held command now, sleeping out each gap: only for the last commands before
    // a port closes, when nothing is left to keep responsive.
    void Drain();

    // The timers of schedulers made from now on (tests); an empty factory restores Qt timers.
    static void SetWakeTimerFactory(WakeTimerFactory factory);
    // A wake-up of the kind schedulers get now, for other waits of the radio that must not block.
    static std::unique_ptr<WakeTimer> MakeWakeTimer();

private:
    void Pump();

    Clock m_clock;
    std::unique_ptr<WakeTimer> m_timer;
    std::deque<Item> m_items;
    qint64 m_lastOutput = 0;
    bool m_hasOutput = false;
    bool m_pumping = false;
    bool m_armed = false;
};
