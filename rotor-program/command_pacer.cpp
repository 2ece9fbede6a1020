/*
 * Sends queued commands in order, with one single-shot timer holding the gaps inside them. Submit
 * thins out the waiting commands, appends the new one and calls Run only if nothing was on its
 * way. Otherwise the pending timeout calls Run, which goes on from m_next in the front command and
 * then through those behind it.
 */
#include "rotor-program/command_pacer.h"

#include <algorithm>

CommandPacer::CommandPacer(Writer write, QObject* parent) : QObject(parent), m_write(std::move(write)) {
    m_timer.setSingleShot(true);
    // A gap may be longer than asked, never shorter.
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &CommandPacer::OnTimer);
}

void CommandPacer::Submit(Kind kind, Steps steps, const QString& tag) {
    if (steps.empty()) return;
    // Only the commands behind the front one are still waiting.
    const auto waiting = m_queue.empty() ? m_queue.end() : m_queue.begin() + 1;
    auto replaced = [kind](const Command& c) {
        switch (kind) {
            case Kind::Turn: return c.kind == Kind::Turn;
            case Kind::Stop: return c.kind == Kind::Turn || c.kind == Kind::Stop;
            default: return false;
        }
    };
    if (kind == Kind::Poll && std::any_of(waiting, m_queue.end(), [](const Command& c) { return c.kind == Kind::Poll; }))
        return;
    m_queue.erase(std::remove_if(waiting, m_queue.end(), replaced), m_queue.end());
    m_queue.push_back({kind, std::move(steps), tag});
    if (m_queue.size() == 1) {
        m_next = 0;
        Run();
    }
}

void CommandPacer::Clear() {
    m_timer.stop();
    m_queue.clear();
    m_next = 0;
}

void CommandPacer::Run() {
    while (!m_queue.empty()) {
        Command& command = m_queue.front();
        while (m_next < command.steps.size()) {
            // Moves past the part before acting on it, so a timeout resumes behind the gap: with
            // bytes, 200 ms, bytes, the timer starts with m_next at 2.
            const Step& step = command.steps[m_next++];
            if (step.waitMs > 0) {
                m_timer.start(step.waitMs);
                return;
            }
            if (step.bytes.isEmpty()) continue;
            m_writing = command.tag;
            try {
                m_write(step.bytes);
            } catch (...) {
                // The port is gone or closed: what waits behind would fail the same way.
                Clear();
                throw;
            }
        }
        m_queue.pop_front();
        m_next = 0;
    }
}

void CommandPacer::OnTimer() {
    try {
        Run();
    } catch (const std::exception& e) {
        // Run has already emptied the queue here, so the tag comes from the copy in m_writing. The
        // exception ends here because it must not pass into Qt's event loop.
        if (m_onFailure) m_onFailure(m_writing, e);
    }
}
