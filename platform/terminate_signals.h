#pragma once
// Ctrl-C (SIGINT), a terminate request (SIGTERM) and the loss of the terminal (SIGHUP) end a run
// the ordinary way, so that what a program does at its normal end (locks and shared blocks given
// back, settings saved) happens then as well.

#include <functional>

class QObject;

namespace Platform {

// Runs onTerminate on the thread of `context` each time SIGTERM, SIGINT or SIGHUP arrives, for as long
// as `context` lives. One handler per process: a later call replaces the earlier one.
void OnTerminateSignals(QObject* context, std::function<void()> onTerminate);

// The usual handling, installed once after the application object exists. Each signal is taken
// on the GUI thread: open dialogs are cancelled, and so is every dialog shown later in the run,
// so that a start-up still asking questions runs through to its end; the visible main windows
// are closed (their close handling runs) and the event loop is told to end. A signal that came
// before the event loop started is seen by TerminateRequested(): main() then closes its window
// and returns without entering the loop.
void QuitOnTerminateSignals();
bool TerminateRequested();

}  // namespace Platform
