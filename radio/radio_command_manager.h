#pragma once
// The command queue of a CI-V radio. The radio shares a half-duplex bus with its answers and
// acknowledges every set command, so nothing is written directly: reads and sets are queued
// with a command type and the poll tick writes at most one per tick. A set command drops the
// reads still waiting, so the change reaches the radio before the next poll.
//
// An error report (negative acknowledgement, collision) is charged to the command last
// written, which stays "in flight" until the next write or its answer, and that command goes
// back to the head of the queue while it has retries left. Charging whatever happens to be
// first in the queue would retry an innocent read and never the set that failed.

#include <QByteArray>
#include <QString>
#include <deque>
#include <memory>

namespace Platform {
class CommPort;
}

class RadioCommand {
public:
    int CommandType = 0;
    // The CI-V frame, one character per byte.
    QByteArray CommandString;
    // Writes still allowed after an error report: 3 for set frequency and set mode, else 1.
    int RetryCount = 1;
    // The radio reported an error for this command.
    bool IsErrorOccurred = false;
    QString Key;
};

class RadioCommandManager {
public:
    using CommandPtr = std::shared_ptr<RadioCommand>;

    // Command types that change the radio; the others read it.
    static bool IsSetType(int commandType);

    // Appends a command (under the key when not empty); a set command drops the queued reads.
    CommandPtr Add(int CommandType, const QByteArray& CommandString, const QString& sKey = {},
                   bool RemoveFreqCmds = false);
    // Appends like Add unless a command of the same type waits already.
    void AddNoDupe(int CommandType, const QByteArray& CommandString);
    // Removes the first command when it has that type (type 0: when it is a frequency read).
    void RemoveCmd(int CommandType);
    // Removes every queued command of that type.
    void RemoveAll(int CommandType);
    // Writes at most one command on the serial line; true when one was written.
    bool TimerPop(Platform::CommPort* port);
    // The radio refused or garbled the command last written: it is sent again while it has
    // retries left. Nothing when no command is in flight.
    void GotBadResponse();
    // The radio answered the command last written.
    void GotGoodResponse() { m_inFlight.reset(); }
    bool IsIcomSetCmdOnStack() const;

    int count() const { return static_cast<int>(m_commands.size()); }
    // By position (1-based, as the collection counts) or by key; nullptr when absent.
    CommandPtr item(int index) const;
    CommandPtr item(const QString& key) const;
    CommandPtr InFlight() const { return m_inFlight; }
    auto begin() const { return m_commands.begin(); }
    auto end() const { return m_commands.end(); }

private:
    std::deque<CommandPtr> m_commands;
    CommandPtr m_inFlight;
};
