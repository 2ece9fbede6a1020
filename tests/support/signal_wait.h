#pragma once
// Tests that send a process a signal first wait until the process handles that signal itself:
// sent earlier, the signal would end it the default way and prove nothing.

#include <QtGlobal>

namespace TestSupport {

// Whether the running process pid has a handler of its own for the signal.
bool CatchesSignal(qint64 pid, int signal);
// Waits until it has (true), or timeoutMs passes or the process is gone (false).
bool WaitUntilCatching(qint64 pid, int signal, int timeoutMs = 10000);

}  // namespace TestSupport
