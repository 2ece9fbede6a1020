#pragma once
// A terminate request from outside (SIGTERM, or SIGINT from Ctrl-C) handed to the event
// loop, so a program asked to end ends through its ordinary exit and gives its locks back.

#include <functional>

class QObject;

namespace Platform {

// Runs onTerminate on the thread of `context` each time SIGTERM or SIGINT arrives, for as
// long as `context` lives. One handler per process: a later call replaces the earlier one.
void OnTerminateSignals(QObject* context, std::function<void()> onTerminate);

}  // namespace Platform
