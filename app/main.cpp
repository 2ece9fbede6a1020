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

namespace {

int gSignalPipe[2] = {-1, -1};
bool gTerminateRequested = false;

void OnTerminate(int) {
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(gSignalPipe[0], &byte, 1);
}

// Ctrl-C or a terminate request ends the run the ordinary way, so the locks are given back.
void QuitOnTerminateSignals(QApplication& app) {
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, gSignalPipe) != 0) return;
    auto* notifier = new QSocketNotifier(gSignalPipe[1], QSocketNotifier::Read, &app);
    QObject::connect(notifier, &QSocketNotifier::activated, &app, [notifier] {
        char byte;
        [[maybe_unused]] const ssize_t read = ::read(gSignalPipe[1], &byte, 1);
        notifier->setEnabled(false);
        gTerminateRequested = true;
        // A dialog open during the start (the station dialog of a new database) runs a loop
        // of its own that quitting does not end: close it, and the start then skips the main loop.
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* dialog = qobject_cast<QDialog*>(widget); dialog && dialog->isVisible()) dialog->reject();
        QCoreApplication::quit();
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
    QuitOnTerminateSignals(app);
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
