/*
 * Carries SIGINT and SIGTERM into the Qt event loop through a socket pair. The handler writes a
 * byte to one end; a notifier on the other runs the callback outside the handler.
 */
#include "platform/terminate_signal.h"

#include <sys/socket.h>
#include <unistd.h>

#include <QObject>
#include <QPointer>
#include <QSocketNotifier>
#include <csignal>

namespace Platform {

namespace {

// Written by the signal handler, read by the notifier: the only safe way out of a handler.
int gPipe[2] = {-1, -1};

void OnSignal(int) {
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(gPipe[0], &byte, 1);
}

}  // namespace

void OnTerminateSignals(QObject* context, std::function<void()> onTerminate) {
    if (gPipe[0] < 0 && ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, gPipe) != 0) {
        gPipe[0] = gPipe[1] = -1;
        return;
    }
    static QPointer<QSocketNotifier> notifier;
    // Null when an earlier context has already deleted its notifier, so the delete then does
    // nothing.
    delete notifier.data();
    notifier = new QSocketNotifier(gPipe[1], QSocketNotifier::Read, context);
    QObject::connect(notifier.data(), &QSocketNotifier::activated, context, [onTerminate = std::move(onTerminate)] {
        char bytes[16];
        // Takes up to 16 waiting bytes at once, so signals in a quick burst can share one
        // callback.
        [[maybe_unused]] const ssize_t read = ::read(gPipe[1], bytes, sizeof bytes);
        onTerminate();
    });
    struct sigaction action = {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

}  // namespace Platform
