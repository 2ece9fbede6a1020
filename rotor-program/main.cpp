// tovorotor: turns antenna rotators on command from the logger and reports their headings.
#include <QApplication>
#include <QDir>

#include "platform/data_folder.h"
#include "platform/instance_lock.h"
#include "platform/terminate_signals.h"
#include "rotor-program/rotor_form.h"
#include "platform/test_control.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName("Tovo Rotor");
    Platform::EnsureDataFolder();
    QDir::setCurrent(Platform::DataFolder());
    // The logger finds a running rotor program by this lock.
    Platform::InstanceLock running;
    running.TryLock(Platform::DataPath("TovoRotor.lock"));
    // A test may drive and look at the program as it drives the logger.
    Platform::StartTestControl();
    RotorForm form;
    // Asked to end from outside, the program ends as File > Exit ends it: the ports are
    // closed, the window position kept and the lock given back.
    Platform::OnTerminateSignals(&form, [&form] { form.close(); });
    form.Form_Load();
    form.show();
    return app.exec();
}
