/*
 * Drives a CommPort over a pseudo-terminal, whose other end the test reads and writes, and with
 * modem line states set by hand. The fixture opens the terminal pair and points the port at its
 * slave end, but leaves the port closed, so that a test can choose thresholds and lines first.
 * Events arrive through the OnComm signal: tests that expect one run the event loop for a while,
 * and reads of the input buffer can also work without it.
 */
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QThread>

#include "platform/comm_port.h"
#include "tests/support/program_state_fixture.h"
#include "tests/support/pty_pair.h"

using namespace Platform;

namespace {

// A port whose modem status lines the test drives (a pseudo-terminal has none).
class LinePort : public CommPort {
public:
    int lines = 0;
    std::vector<std::pair<int, bool>> writes;
    // Runs the protected line check at once, so a test gets the change events without waiting for
    // the poll timer.
    void Poll() { PollLines(); }

protected:
    int ReadLines() const override { return lines; }
    // Kept in call order, so a test can check which line was switched first.
    void WriteLine(ModemLine line, bool on) override { writes.emplace_back(line, on); }
};

class CommPortTest : public TestSupport::ProgramStateTest {
protected:
    void SetUp() override {
        ProgramStateTest::SetUp();
        ASSERT_TRUE(pty.IsOpen());
        port.SetDeviceName(pty.SlaveName());
        port.SetSettings("4800,N,8,2");
    }

    // Event codes raised by the port, recorded as they come.
    void RecordEvents(CommPort& p) {
        events.clear();
        // The code is read inside the slot, so several events raised by one poll are recorded
        // separately. Each call adds another connection, so a second call on the same port would
        // record every event twice.
        QObject::connect(&p, &CommPort::OnComm, &p, [this, &p] { events.push_back(p.CommEvent()); });
    }
    static void RunEvents(int ms) {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }

    // Declared before the port, so it is destroyed after it and the terminal outlives its user.
    TestSupport::PtyPair pty;
    LinePort port;
    std::vector<int> events;
};

TEST_F(CommPortTest, BytesCrossBothWaysAndInputLenLimitsEachRead) {
    port.SetRThreshold(1);
    port.SetPortOpen(true);
    ASSERT_TRUE(port.PortOpen());
    QSignalSpy spy(&port, &CommPort::OnComm);

    port.Output(QByteArray("FA;"));
    EXPECT_EQ(pty.Read(3), QByteArray("FA;"));

    // The length is given because the data holds a zero byte: 14 characters of text, then 0x00 and
    // 0xff, make 16.
    pty.Write(QByteArray("FA00014025000;\x00\xff", 16));
    ASSERT_TRUE(spy.wait(1000));
    EXPECT_EQ(port.CommEvent(), comEvReceive);
    // With a threshold of 1 the event may come before all 16 bytes have, so the rest get time to
    // arrive.
    RunEvents(30);
    EXPECT_EQ(port.InBufferCount(), 16);
    port.SetInputLen(14);
    EXPECT_EQ(port.Input(), QByteArray("FA00014025000;"));
    // Zero lifts the limit: after the first 14 bytes, this read takes the remaining 2.
    port.SetInputLen(0);
    EXPECT_EQ(port.Input(), QByteArray("\x00\xff", 2));
    EXPECT_EQ(port.InBufferCount(), 0);
}

TEST_F(CommPortTest, ReceiveEventWaitsForTheThresholdAndZeroMeansNone) {
    RecordEvents(port);
    port.SetRThreshold(5);
    port.SetPortOpen(true);
    pty.Write("abc");
    RunEvents(100);
    EXPECT_TRUE(events.empty());
    // Three bytes stay below the threshold of 5; these two reach it, and one event covers all
    // five.
    pty.Write("de");
    RunEvents(100);
    ASSERT_EQ(events, std::vector<int>{comEvReceive});
    EXPECT_EQ(port.Input(), QByteArray("abcde"));

    port.SetRThreshold(0);
    pty.Write("xyz");
    RunEvents(100);
    EXPECT_EQ(events.size(), 1u);
    EXPECT_EQ(port.InBufferCount(), 3);
    port.SetInBufferCount(0);
    EXPECT_EQ(port.InBufferCount(), 0);
}

TEST_F(CommPortTest, BytesAreSeenDuringABlockingWaitWithoutTheEventLoop) {
    port.SetPortOpen(true);
    pty.Write("IF;");
    QThread::msleep(50);  // a caller pacing CAT traffic never returns to the event loop
    // The sleep kept the event loop from running, so the count itself has to fetch what the device
    // holds.
    EXPECT_EQ(port.InBufferCount(), 3);
    EXPECT_EQ(port.Input(), QByteArray("IF;"));
}

TEST_F(CommPortTest, ModemLinesAreWrittenOnOpenAndTheirChangesRaiseEvents) {
    port.SetRTSEnable(true);
    port.SetPortOpen(true);
    using W = std::pair<int, bool>;
    // DTR is on without being asked for, while RTS is written as on because it was enabled before
    // opening.
    EXPECT_EQ(port.writes, (std::vector<W>{{LineDTR, true}, {LineRTS, true}}));
    port.SetDTREnable(false);
    EXPECT_EQ(port.writes.back(), W(LineDTR, false));

    RecordEvents(port);
    port.lines = LineCTS | LineDSR;
    port.Poll();
    EXPECT_TRUE(port.DSRHolding());
    EXPECT_TRUE(port.CTSHolding());
    EXPECT_FALSE(port.CDHolding());
    port.lines = LineDSR | LineCD | LineRI;
    RunEvents(3 * CommPort::kLinePollMs);  // the poll timer notices by itself
    // The first poll goes from no lines to CTS and DSR. In the second CTS drops while CD and RI
    // rise, and DSR, unchanged, raises nothing.
    EXPECT_EQ(events, (std::vector<int>{comEvCTS, comEvDSR, comEvCTS, comEvCD, comEvRing}));

    port.SetPortOpen(false);
    // The simulated lines still include DSR, so it is closing that clears the state.
    EXPECT_FALSE(port.DSRHolding());
}

TEST_F(CommPortTest, ErrorsCarryTheControlsNumbers) {
    auto number = [](auto&& f) {
        try {
            f();
        } catch (const CommPortError& e) {
            return e.Number();
        }
        return 0;
    };
    // Each string breaks one part: missing stop bits, speed, parity, data bits, stop bits.
    for (const char* bad : {"9600,N,8", "fast,N,8,1", "9600,X,8,1", "9600,N,9,1", "9600,N,8,3"})
        EXPECT_EQ(number([&] { port.SetSettings(bad); }), comInvalidPropertyValue) << bad;
    for (const char* good : {"1200,N,8,1", "38400,e,7,2", "9600,O,8,1.5"})
        EXPECT_EQ(number([&] { port.SetSettings(good); }), 0) << good;

    EXPECT_EQ(number([&] { port.Input(); }), comPortNotOpen);
    EXPECT_EQ(number([&] { port.Output(QByteArray("x")); }), comPortNotOpen);
    port.SetPortOpen(true);
    EXPECT_EQ(number([&] { port.SetCommPort(2); }), comPortAlreadyOpen);
    EXPECT_EQ(number([&] { port.SetPortOpen(true); }), comPortAlreadyOpen);

    CommPort missing;
    missing.SetDeviceName(DataFile("no-such-tty"));
    EXPECT_EQ(number([&] { missing.SetPortOpen(true); }), comInvalidPortNumber);
    EXPECT_FALSE(missing.PortOpen());
}

TEST_F(CommPortTest, ComNumbersMapToDevices) {
    // The map is shared by all ports in the process, so it is emptied before and after the test.
    CommPort::ClearDeviceMap();
    EXPECT_EQ(CommPort::DeviceFor(1), "/dev/ttyS0");
    qputenv("TOVO_COM3", "/dev/ttyUSB0");
    EXPECT_EQ(CommPort::DeviceFor(3), "/dev/ttyUSB0");
    qunsetenv("TOVO_COM3");
    CommPort::SetDeviceFor(4, pty.SlaveName());
    CommPort byNumber;
    byNumber.SetCommPort(4);
    byNumber.SetPortOpen(true);
    byNumber.Output(QByteArray("ok"));
    EXPECT_EQ(pty.Read(2), QByteArray("ok"));
    CommPort::ClearDeviceMap();
}

}  // namespace
