#include <sys/socket.h>
#include <unistd.h>

#include <QApplication>
#include <QDialog>
#include <QSocketNotifier>
#include <csignal>

#include "core/globals.h"
#include "core/program_startup.h"
#include "core/station_dialog.h"
#include "entry/entry_window.h"
#include "entry/entry_wiring.h"
#include "platform/test_control.h"

namespace {

int gSignalPipe[2] = {-1, -1};
bool gTerminateRequested = false;

void OnTerminate(int) {
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(gSignalPipe[0], &byte, 1);
}

// Ends the run as File > Exit does, but without a question: nothing is logged, and the
// windows are unloaded (settings and positions saved) and the locks given back at the end of
// main. Every event loop is left, those of the start-up dialogs and message boxes included,
// and any loop entered afterwards returns at once, so a later dialog cannot hold the program.
void EndRunOnTerminate() {
    gTerminateRequested = true;
    QCoreApplication::exit(0);
    while (QWidget* popup = QApplication::activePopupWidget()) {
        if (!popup->close()) break;
    }
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* dialog = qobject_cast<QDialog*>(widget); dialog && dialog->isVisible()) dialog->reject();
}

// Ctrl-C and terminate requests, each time one arrives.
void EndRunOnTerminateSignals(QApplication& app) {
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, gSignalPipe) != 0) return;
    auto* notifier = new QSocketNotifier(gSignalPipe[1], QSocketNotifier::Read, &app);
    QObject::connect(notifier, &QSocketNotifier::activated, &app, [] {
        char bytes[16];
        [[maybe_unused]] const ssize_t read = ::read(gSignalPipe[1], bytes, sizeof bytes);
        EndRunOnTerminate();
    });
    struct sigaction action = {};
    action.sa_handler = OnTerminate;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(CommonWithVemb::kProgramTitle);
    EndRunOnTerminateSignals(app);
    Platform::StartTestControl();
    EntryWindowStart::Install();
    EntryWiring::Install();
    // The placeholder own call of a new database opens the station dialog at start.
    DialogCommands::InstallStationDialogHook();
    if (!SharedCode::Main()) {
        SharedCode::EndProgram();
        return 1;
    }
    const int result = gTerminateRequested ? 0 : app.exec();
    SharedCode::EndProgram();
    return result;
}
