#include "platform/terminate_signals.h"

#include <sys/socket.h>
#include <unistd.h>

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QPointer>
#include <QSocketNotifier>
#include <QWidget>
#include <csignal>

namespace Platform {

namespace {

// Written by the signal handler, read by the notifier: the only safe way out of a handler.
int gSignalPipe[2] = {-1, -1};
bool gTerminateRequested = false;

void OnTerminate(int) {
    // Only what is safe inside a signal handler: one byte to the GUI thread.
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(gSignalPipe[0], &byte, 1);
}

void CancelLater(QDialog* dialog) { QMetaObject::invokeMethod(dialog, &QDialog::reject, Qt::QueuedConnection); }

// Once the run is ending, a dialog that appears is answered with Cancel as soon as its loop runs.
class DialogCanceller : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show)
            if (auto* dialog = qobject_cast<QDialog*>(watched)) CancelLater(dialog);
        return false;
    }
};

void EndRun() {
    if (!gTerminateRequested) {
        gTerminateRequested = true;
        qApp->installEventFilter(new DialogCanceller(qApp));
    }
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (!widget->isVisible()) continue;
        if (auto* dialog = qobject_cast<QDialog*>(widget))
            dialog->reject();
        else
            widget->close();
    }
    QCoreApplication::quit();
}

}  // namespace

void OnTerminateSignals(QObject* context, std::function<void()> onTerminate) {
    if (gSignalPipe[0] < 0 && ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, gSignalPipe) != 0) {
        gSignalPipe[0] = gSignalPipe[1] = -1;
        return;
    }
    static QPointer<QSocketNotifier> notifier;
    delete notifier.data();
    notifier = new QSocketNotifier(gSignalPipe[1], QSocketNotifier::Read, context);
    QObject::connect(notifier.data(), &QSocketNotifier::activated, context, [onTerminate = std::move(onTerminate)] {
        char bytes[16];
        [[maybe_unused]] const ssize_t read = ::read(gSignalPipe[1], bytes, sizeof bytes);
        onTerminate();
    });
    struct sigaction action = {};
    action.sa_handler = OnTerminate;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signalNumber : {SIGINT, SIGTERM, SIGHUP}) sigaction(signalNumber, &action, nullptr);
}

void QuitOnTerminateSignals() { OnTerminateSignals(qApp, EndRun); }

bool TerminateRequested() { return gTerminateRequested; }

}  // namespace Platform
