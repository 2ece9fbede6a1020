#pragma once
// The bytes of one controller, paced. A controller needs gaps between the parts of some
// commands (a DCU-1 takes its heading, then 200 ms later the order to move). Those gaps are
// kept by a timer instead of sleeping, so the program goes on reading datagrams, keys and
// replies while a command is on its way, and a stop never waits behind a backlog.

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTimer>
#include <deque>
#include <exception>
#include <functional>
#include <vector>

class CommandPacer : public QObject {
    Q_OBJECT
public:
    // What a command is decides what it replaces among the commands still waiting:
    // a turn replaces waiting turns (only the newest heading matters), a stop replaces
    // waiting turns and stops, a poll is dropped while another waits. A command already
    // begun is always finished, so the controller never sees half a command.
    enum class Kind { Turn, Stop, Poll, Other };

    // One part of a command: bytes to write, or a gap before the next part.
    struct Step {
        QByteArray bytes;
        int waitMs = 0;
    };
    using Steps = std::vector<Step>;
    static Step Bytes(const QByteArray& bytes) { return {bytes, 0}; }
    static Step Wait(int ms) { return {{}, ms}; }

    using Writer = std::function<void(const QByteArray&)>;
    // A write that failed after its command was submitted, with the command's tag.
    using FailureHandler = std::function<void(const QString& tag, const std::exception& error)>;

    explicit CommandPacer(Writer write, QObject* parent = nullptr);

    void SetFailureHandler(FailureHandler handler) { m_onFailure = std::move(handler); }

    // Queues a command. With nothing on its way, its parts up to the first gap are written
    // before this returns, and a failure of that write is thrown to the caller.
    void Submit(Kind kind, Steps steps, const QString& tag);
    // Forgets every command not yet written (the port closes).
    void Clear();
    bool IsIdle() const { return m_queue.empty(); }

private:
    struct Command {
        Kind kind;
        Steps steps;
        QString tag;
    };
    // Writes parts of the front command, and of those after it, until a gap or the end.
    void Run();
    void OnTimer();

    Writer m_write;
    FailureHandler m_onFailure;
    std::deque<Command> m_queue;  // the front one is on its way
    size_t m_next = 0;            // its next part
    QString m_writing;            // tag of the command last written to
    QTimer m_timer;
};
