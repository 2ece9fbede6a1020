// Tallyfeeder: posts the logger's running score to the score web service.
#include <QApplication>
#include <QNetworkProxyFactory>

#include "platform/data_folder.h"
#include "platform/instance_lock.h"
#include "platform/terminate_signals.h"
#include "score-reporter/tovo_scores_form.h"
#include "platform/test_control.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName("Tallyfeeder");
    // Without a proxy of its own the reporter goes out the way the desktop is set up to.
    QNetworkProxyFactory::setUseSystemConfiguration(true);
    Platform::EnsureDataFolder();
    // The logger finds a running score reporter by this lock.
    Platform::InstanceLock running;
    running.TryLock(Platform::DataPath("Tallyfeeder.lock"));
    Platform::QuitOnTerminateSignals();
    // The command line is one text: a settings path with blanks may come in several pieces.
    const QString commandLine = app.arguments().mid(1).join(' ');
    // A test may drive and look at the program as it drives the logger.
    Platform::StartTestControl();
    TovoScoresForm form(commandLine);
    if (Platform::TerminateRequested()) {
        form.close();
        return 0;
    }
    form.show();
    return app.exec();
}
