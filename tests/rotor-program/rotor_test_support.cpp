/*
 * Gives each test a rotor program in a known state and takes it down afterwards. SetUp fixes the
 * module's globals and makes the fixture's own counter the tick source; TearDown deletes the form
 * and manager before the terminals go. Pty creates terminals on demand and maps ports to them, and
 * both ReadPort and Load go through it.
 */
#include "tests/rotor-program/rotor_test_support.h"

#include "platform/comm_port.h"
#include "rotor-program/rotor_form.h"
#include "rotor-program/rotor_manager.h"

namespace RotorTest {

QByteArray Bytes(std::initializer_list<int> values) {
    QByteArray out;
    for (int v : values) out.append(static_cast<char>(v));
    return out;
}

void RotorStateTest::SetUp() {
    ProgramStateTest::SetUp();
    using namespace RotorModule;
    gIniFilePath = IniPath();
    RotationLimit = 0;
    ProsistelCDelay = 0.01;
    ProsistelCStop = "S";
    ReportingHosts = {"127.0.0.1"};
    AllowedSenders.clear();
    IsDragging = false;
    gCommandPortOverride = 0;  // any free port
    gReportPortOverride = -1;
    SetTickSource([this] { return now; });
    ShowStatus(QString());
}

void RotorStateTest::TearDown() {
    using namespace RotorModule;
    delete gRotorForm;
    gRotorForm = nullptr;
    delete gRotorManager;
    gRotorManager = nullptr;
    // The source installed by SetUp captures this fixture and must not outlive it.
    SetTickSource(nullptr);
    Platform::CommPort::ClearDeviceMap();
    gCommandPortOverride = gReportPortOverride = -1;
    m_ptys.clear();
    ProgramStateTest::TearDown();
}

TestSupport::PtyPair& RotorStateTest::Pty(int port) {
    auto& p = m_ptys[port];
    if (!p) {
        p = std::make_unique<TestSupport::PtyPair>();
        Platform::CommPort::SetDeviceFor(port, p->SlaveName());
    }
    return *p;
}

QByteArray RotorStateTest::ReadPort(int port, int bytes, int timeoutMs) {
    QByteArray out;
    QElapsedTimer t;
    t.start();
    while (out.size() < bytes && t.elapsed() < timeoutMs) {
        // Delayed sends need the event loop, so it runs between short reads.
        QCoreApplication::processEvents();
        out += Pty(port).Read(bytes - static_cast<int>(out.size()), 20);
    }
    return out;
}

}  // namespace RotorTest

namespace RotorTest {

RotorForm* RotorFormTest::Load(const QByteArray& ini) {
    if (!ini.isEmpty()) WriteDataFile("TovoRotor.ini", ini);
    // Maps the ports before Form_Load, which may open those named in the settings.
    for (int port = 1; port <= 16; ++port) Pty(port);
    form = new RotorForm;
    form->Form_Load();
    form->RotorTimer->stop();
    form->show();
    return form;
}

}  // namespace RotorTest
