#pragma once
// Shared pieces of the rotor-program tests: a clean program state, serial ports routed to
// pseudo-terminals, an in-memory port, and a controllable clock.

#include <QByteArray>
#include <QSignalSpy>
#include <QTest>
#include <map>
#include <memory>

#include "rotor-program/rotor.h"
#include "rotor-program/rotor_module.h"
#include "rotor-program/rotor_port.h"
#include "tests/support/program_state_fixture.h"
#include "tests/support/pty_pair.h"

namespace RotorTest {

// A port whose bytes stay in memory: what the rotor sent, and replies fed in.
class FakePort : public RotorPort {
public:
    int CommPort() const override { return m_number; }
    void SetCommPort(int n) override { m_number = n; }
    void SetSettings(const QString& s) override { settings = s; }
    void SetDTREnable(bool on) override { dtr = on; }
    void SetRTSEnable(bool on) override { rts = on; }
    bool PortOpen() const override { return open; }
    void SetPortOpen(bool o) override { open = o; }
    int InBufferCount() override { return static_cast<int>(input.size()); }
    QByteArray Input() override {
        const QByteArray c = input.left(1);
        input.remove(0, 1);
        return c;
    }
    void Output(const QByteArray& bytes) override {
        if (!open) throw RotorError(kErrPortNotOpen, "closed");
        sent += bytes;
    }
    // A reply from the controller arrives.
    void Feed(const QByteArray& bytes) {
        input += bytes;
        emit OnComm(comEvReceive);
    }
    QByteArray TakeSent() {
        const QByteArray s = sent;
        sent.clear();
        return s;
    }

    QByteArray sent, input;
    QString settings;
    bool open = true, dtr = false, rts = false;
    int m_number = 1;
};

class RotorStateTest : public TestSupport::ProgramStateTest {
protected:
    void SetUp() override;
    void TearDown() override;

    QString IniPath() const { return DataFile("TovoRotor.ini"); }
    // The pseudo-terminal behind COM<port>, made on first use; ports without one must
    // not be opened, or a real serial device would be.
    TestSupport::PtyPair& Pty(int port);
    // Reads what the program sent to COM<port> within the time given.
    QByteArray ReadPort(int port, int bytes, int timeoutMs = 1500);
    // Serial input reaches the program through its event loop.
    static void Settle(int ms = 50) { QTest::qWait(ms); }

    qint64 now = 100000;  // the clock the rotors see

private:
    std::map<int, std::unique_ptr<TestSupport::PtyPair>> m_ptys;
};

QByteArray Bytes(std::initializer_list<int> values);

}  // namespace RotorTest

class RotorForm;

namespace RotorTest {

// A window started as the program starts it, with every port on a pseudo-terminal and the
// poll timer stopped so that tests see only the bytes they cause.
class RotorFormTest : public RotorStateTest {
protected:
    RotorForm* Load(const QByteArray& ini = {});
    RotorForm* form = nullptr;
};

}  // namespace RotorTest
