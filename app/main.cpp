#include <QApplication>
#include <QDialog>
#include <QSaveFile>
#include <QTimer>

#include "audio-control/fake_audio.h"
#include "app/program_services.h"
#include "app/program_startup.h"
#include "core/globals.h"
#include "platform/terminate_signals.h"
#include "platform/test_control.h"
#include "radio/cw/cw_timing.h"
#include "core/window_persistence.h"

namespace {

bool gTerminateRequested = false;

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

// A test-driven run (TOVO_TESTING or TOVO_TEST_CONTROL) with TOVO_TEST_AUDIO plays voice messages on an in-memory
// sound card instead of the real one; what it has played is kept in that file.
void UseTestAudio(QObject* owner) {
    const QString path = qEnvironmentVariable("TOVO_TEST_AUDIO");
    if (path.isEmpty() || (qEnvironmentVariableIsEmpty("TOVO_TESTING") && qEnvironmentVariableIsEmpty("TOVO_TEST_CONTROL")))
        return;
    auto card = std::make_shared<TovoV5WAVELib::FakeAudioBackend>();
    TovoV5WAVELib::SetDefaultAudioSystem(card, std::make_shared<TovoV5WAVELib::FakeAudioMixer>());
    auto* timer = new QTimer(owner);
    QObject::connect(timer, &QTimer::timeout, owner, [card, path, written = qsizetype(-1)]() mutable {
        const QByteArray played = card->Played(card->LastDevice(false));
        if (played.size() == written) return;
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly)) return;
        file.write(played);
        if (file.commit()) written = played.size();
    });
    timer->start(50);
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(CommonWithVemb::kProgramTitle);
    // Ctrl-C and terminate requests, each time one arrives.
    Platform::OnTerminateSignals(&app, EndRunOnTerminate);
    Platform::SetServicesQuery(ProgramServicesDocument);
    Platform::StartTestControl();
    UseTestAudio(&app);
    // A test-driven run may start its clock at a chosen instant; it runs on from there, and the
    // test moves it on instead of waiting.
    if (Platform::TestClockStart().isValid()) CW::SetUtcNowSource(Platform::TestClockNow);
    InstallProgramServices();
    SharedCode::InstallWindowPlacement();
    if (!SharedCode::Main()) {
        SharedCode::EndProgram();
        return 1;
    }
    const int result = gTerminateRequested ? 0 : app.exec();
    SharedCode::EndProgram();
    return result;
}
