#pragma once
// Long work on the user-interface thread (an import, a rescore, writing a big file) that keeps
// the program alive: every few hundredths of a second the windows get their events, so they
// paint, the clocks and links go on and the work can be stopped; once the work has run about a
// second a progress bar shows what it has done, with Cancel when stopping leaves nothing
// half-done (work in one transaction, a file written under a temporary name).
//
// While work runs, only modal windows (the bar, a box the work asks) take the operator's keys,
// clicks and closes: another window would start a second piece of work in the middle of the
// first, log a contact into an import that may yet be rolled back, or close a window the work
// is using. Work inside other work shows no bar of its own.

#include <QString>
#include <exception>
#include <functional>
#include <memory>

namespace TovoLoggerCommon {

// Thrown by LongWork::Check once the operator has cancelled: the work unwinds through its
// transaction or temporary file, which keep nothing.
struct WorkCancelled : std::exception {
    const char* what() const noexcept override { return "cancelled by the operator"; }
};

class LongWork {
public:
    // title: the bar's window title; label: its text, "%1" standing for the count handed to
    // Step (e.g. "Importing contact # %1"); cancellable: the bar has a Cancel button (without
    // one the work is never cancelled).
    LongWork(const QString& title, const QString& label, bool cancellable);
    ~LongWork();
    LongWork(const LongWork&) = delete;
    LongWork& operator=(const LongWork&) = delete;

    // The size of the work in the units of Step's done (0: unknown).
    void SetTotal(qint64 total) { m_total = total; }
    // Called as the work goes on (cheap enough for every row): done of the total, count for the
    // label. False once the operator has cancelled.
    bool Step(qint64 done, qint64 count) {
        m_lastDone = done;
        m_lastCount = count;
        if (Due()) Breathe(done, count);
        return !m_cancelled;
    }
    // Step, throwing WorkCancelled once the operator has cancelled.
    void Check(qint64 done, qint64 count) {
        if (!Step(done, count)) throw WorkCancelled();
    }
    bool Cancelled() const { return m_cancelled; }
    // Lets the windows have their events when due, the bar standing as the last Step left it;
    // false once the operator has cancelled. For waits on work that runs elsewhere.
    bool Breath() { return Step(m_lastDone, m_lastCount); }

    // The innermost work running now; nullptr when none runs.
    static LongWork* Current();

    // Runs job on a thread of its own while this work breathes, and returns when it has ended,
    // rethrowing what it threw: for one step that cannot be cut into breaths (a statement, a
    // big file's decoding). job touches nothing the windows' thread uses meanwhile. On the
    // operator's Cancel, interrupt is called (from this thread) to end job early, and
    // WorkCancelled is thrown once job has ended.
    void Aside(const std::function<void()>& job, const std::function<void()>& interrupt = {});

    // True while any work runs.
    static bool Running();
    // For what arrives from outside while work runs and writes the log (a peer's contact, a
    // spot, a timer's clean-up): written into the work's transaction it would be lost with a
    // Cancel. Runs action now when no work runs and nothing waits; otherwise it waits, after
    // the others in the order they came, until the outermost work has ended (its transaction
    // committed or rolled back) and the event loop has control again.
    static void WhenIdle(std::function<void()> action);
    // Actions waiting for the work's end.
    static int WaitingCount();

    // How long work runs before its bar shows, and how often the windows get their events
    // (tests show the bar at once and breathe at every step, whatever the machine's speed).
    static inline int showDelayMs = 1000;
    static inline int breathMs = 40;

private:
    bool Due() const;
    void Breathe(qint64 done, qint64 count);

    struct Bar;
    QString m_title, m_label;
    bool m_cancellable;
    bool m_outermost;
    bool m_cancelled = false;
    qint64 m_total = 0;
    qint64 m_lastDone = 0, m_lastCount = 0;
    LongWork* m_enclosing = nullptr;
    qint64 m_startMs;
    qint64 m_lastBreathMs;
    std::unique_ptr<Bar> m_bar;
};

}  // namespace TovoLoggerCommon
