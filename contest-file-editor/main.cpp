// Rulesmith: the editor of user-defined contest files.
#include <QApplication>
#include <QDir>

#include "contest-file-editor/rulesmith_window.h"
#include "platform/data_folder.h"
#include "platform/terminate_signals.h"
#include "platform/test_control.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName("Rulesmith");
    Platform::EnsureDataFolder();
    Platform::QuitOnTerminateSignals();
    // The optional file path may arrive in pieces when it holds blanks and was not quoted.
    const QString commandLine = app.arguments().mid(1).join(' ');
    // A test may drive and look at the program as it drives the logger.
    Platform::StartTestControl();
    Rulesmith window(commandLine);
    if (Platform::TerminateRequested()) {
        window.close();
        return 0;
    }
    window.show();
    return app.exec();
}
