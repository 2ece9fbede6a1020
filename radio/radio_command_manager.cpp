/*
 * Holds CI-V commands in a queue and moves them one at a time to the serial port. Add appends, and
 * TimerPop takes the front command, remembers it as in flight and writes it. A good answer clears
 * that memory, while a bad one puts the command back at the front until its retries are used up.
 * The in-flight command is no longer in the queue, so searches and counts do not see it.
 */
#include "radio/radio_command_manager.h"

#include <algorithm>

#include "core/error_handler.h"
#include "platform/comm_port.h"

bool RadioCommandManager::IsSetType(int t) { return t == 5 || t == 6 || t == 7 || t == 13 || t == 15 || t == 16; }

namespace {
// Types outside both this list and IsSetType, such as 14, are neither dropped by a set command nor
// cause reads to be dropped.
bool IsReadType(int t) { return t == 3 || t == 4 || (t >= 8 && t <= 12); }
}  // namespace

RadioCommandManager::CommandPtr RadioCommandManager::Add(int CommandType, const QByteArray& CommandString,
                                                         const QString& sKey, bool) {
    auto command = std::make_shared<RadioCommand>();
    command->CommandType = CommandType;
    command->CommandString = CommandString;
    // The count covers repeats after the first write, so a command of type 5 or 6 can go out four
    // times in all and any other twice.
    command->RetryCount = (CommandType == 5 || CommandType == 6) ? 3 : 1;
    command->Key = sKey;
    m_commands.push_back(command);
    if (IsSetType(CommandType)) {
        std::erase_if(m_commands, [](const CommandPtr& c) { return IsReadType(c->CommandType); });
        // A read refused now must not come back in front of the change.
        if (m_inFlight && IsReadType(m_inFlight->CommandType)) m_inFlight.reset();
    }
    return command;
}

// Compares only the type and only waiting commands: a second frame with different bytes is
// discarded, but one whose twin is already in flight is queued.
void RadioCommandManager::AddNoDupe(int CommandType, const QByteArray& CommandString) {
    const bool waiting = std::any_of(m_commands.begin(), m_commands.end(),
                                     [&](const CommandPtr& c) { return c->CommandType == CommandType; });
    if (!waiting) Add(CommandType, CommandString);
}

// Looks at the front alone; a matching command further back stays.
void RadioCommandManager::RemoveCmd(int CommandType) {
    if (m_commands.empty()) return;
    const int first = m_commands.front()->CommandType;
    if (first == CommandType || (CommandType == 0 && first == 3)) m_commands.pop_front();
}

void RadioCommandManager::RemoveAll(int CommandType) {
    std::erase_if(m_commands, [&](const CommandPtr& c) { return c->CommandType == CommandType; });
    // Forgotten as well, or an error report would put a command of the removed type back in the
    // queue.
    if (m_inFlight && m_inFlight->CommandType == CommandType) m_inFlight.reset();
}

bool RadioCommandManager::TimerPop(Platform::CommPort* port) {
    return CommonWithVemb::GuardValue(QStringLiteral("RadioCommandManager"), "RadioCommandManager_TimerPop", false,
                                      [&] {
                                          // Returning here leaves the in-flight command alone, so
                                          // an error report that arrives after an idle tick is
                                          // still charged to it.
                                          if (m_commands.empty() || !port) return false;
                                          CommandPtr command = m_commands.front();
                                          m_commands.pop_front();
                                          command->IsErrorOccurred = false;
                                          // Replaces a command that was never answered, which from
                                          // here on can no longer be retried.
                                          m_inFlight = command;
                                          port->Output(command->CommandString);
                                          return true;
                                      });
}

void RadioCommandManager::GotBadResponse() {
    if (!m_inFlight) return;
    CommandPtr command = std::move(m_inFlight);
    m_inFlight.reset();
    command->IsErrorOccurred = true;
    // With a count of 1, the first error lowers it to 0 and requeues the command; the second makes
    // it -1 and the command is dropped.
    if (--command->RetryCount < 0) return;
    // Pushed directly rather than through Add, which would create a new command with a full retry
    // count at the back of the queue.
    m_commands.push_front(command);
}

bool RadioCommandManager::IsIcomSetCmdOnStack() const {
    return std::any_of(m_commands.begin(), m_commands.end(),
                       [](const CommandPtr& c) { return IsSetType(c->CommandType); });
}

RadioCommandManager::CommandPtr RadioCommandManager::item(int index) const {
    if (index < 1 || index > count()) return nullptr;
    return m_commands[static_cast<size_t>(index - 1)];
}

// Add does not check for duplicate keys, so the command nearest the front wins; an empty key
// matches nothing.
RadioCommandManager::CommandPtr RadioCommandManager::item(const QString& key) const {
    for (const CommandPtr& c : m_commands)
        if (!key.isEmpty() && c->Key == key) return c;
    return nullptr;
}
