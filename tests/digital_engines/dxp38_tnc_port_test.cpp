// The window-free side of a TNC or DXP-38 on a digital port: the text of a port event, the DTR
// reset on the clock, the modem's menu commands and a TNC that answers "cmd:".

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <vector>

#include "digital/engines/dxp38_tnc.h"
#include "digital/engines/tnc_port.h"
#include "platform/comm_port.h"
#include "tests/digital_engines/dxp38_support.h"
#include "tests/digital_engines/dxp38_tnc_peer.h"
#include "tests/support/program_state_fixture.h"
#include "tests/support/pty_pair.h"

namespace Dxp38Test {
namespace {

// A port whose modem lines the test sees and drives (a pseudo-terminal has none).
class TncLinePort : public Platform::CommPort {
public:
    explicit TncLinePort(ManualClock* clock = nullptr) : m_clock(clock) {}
    int lines = 0;
    QStringList writes;
    void Poll() { PollLines(); }

protected:
    int ReadLines() const override { return lines; }
    void WriteLine(Platform::ModemLine line, bool on) override {
        if (line == Platform::LineDTR)
            writes << QStringLiteral("%1 DTR %2").arg(m_clock ? m_clock->Now() : 0).arg(on ? "on" : "off");
    }

private:
    ManualClock* m_clock;
};

class Dxp38TncPortTest : public TestSupport::ProgramStateTest {
protected:
    void SetUp() override {
        ProgramStateTest::SetUp();
        ASSERT_TRUE(pty.IsOpen());
    }

    void Open(Platform::CommPort& port) {
        port.SetDeviceName(pty.SlaveName());
        port.SetRThreshold(1);
        port.SetPortOpen(true);
    }

    template <typename Test>
    bool Until(Test test) {
        QElapsedTimer t;
        t.start();
        while (!test() && t.elapsed() < 5000) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        return test();
    }

    TestSupport::PtyPair pty;
    ManualClock clock;
};

}  // namespace

// Receive events carry the waiting text, through the parser when a modem drives the port; any
// other event leaves the text waiting.
TEST_F(Dxp38TncPortTest, ReceivedTextOfAPortEvent) {
    TncLinePort port;
    Open(port);
    Dxp38Test::BareHost host(clock);
    Dxp38TNC modem;
    modem.InitHostForm(&host);
    bool useModem = false;
    std::vector<std::optional<QString>> texts;
    QObject::connect(&port, &Platform::CommPort::OnComm, &port,
                     [&] { texts.push_back(TncReceivedText(port, useModem ? &modem : nullptr)); });

    // A modem-line change first: no text, and nothing taken from the port.
    port.lines = Platform::LineCTS;
    port.Poll();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_FALSE(texts[0].has_value());

    pty.Write("CQ DE K1ABC K1ABC");
    ASSERT_TRUE(Until([&] { return texts.size() == 2; }));
    EXPECT_EQ(texts[1].value_or("<none>"), "CQ DE K1ABC K1ABC");

    useModem = true;
    pty.Write("\x80");
    ASSERT_TRUE(Until([&] { return texts.size() == 3; }));
    pty.Write("\xE8");
    ASSERT_TRUE(Until([&] { return texts.size() == 4; }));
    EXPECT_EQ(texts[2].value_or("<none>"), "");
    EXPECT_EQ(texts[3].value_or("<none>"), "\r\nSQUELCH LEVEL SET");
}

// DTR off and the output dropped at once, DTR on 600 ms later by the clock; the port's events
// run in between.
TEST_F(Dxp38TncPortTest, DtrResetOnTheClock) {
    TncLinePort port(&clock);
    Open(port);
    port.writes.clear();
    int events = 0;
    QObject::connect(&port, &Platform::CommPort::OnComm, &port, [&] { events += port.InBufferCount() > 0; port.Input(); });

    DTRReset(port, clock);
    EXPECT_FALSE(port.DTREnable());
    EXPECT_EQ(port.OutBufferCount(), 0);
    pty.Write("cmd:");
    ASSERT_TRUE(Until([&] { return events == 1; })) << "the port's events run during the reset";
    clock.Advance(599);
    EXPECT_EQ(port.writes, QStringList({"0 DTR off"}));
    clock.Advance(1);
    EXPECT_EQ(port.writes, QStringList({"0 DTR off", "600 DTR on"}));
    EXPECT_TRUE(port.DTREnable());
}

// A closed port is reset without a failure and opens again with DTR on; a port gone before the
// 600 ms leaves nothing to do.
TEST_F(Dxp38TncPortTest, DtrResetOnAClosedOrVanishedPort) {
    TncLinePort closed(&clock);
    EXPECT_NO_THROW(DTRReset(closed, clock));
    clock.Advance(600);
    EXPECT_TRUE(closed.DTREnable());

    auto gone = std::make_unique<TncLinePort>(&clock);
    Open(*gone);
    DTRReset(*gone, clock);
    gone.reset();
    clock.Advance(600);
    EXPECT_EQ(clock.Pending(), 0);
}

// The modem's commands of the "TNC" menu; on a closed port nothing goes out and the window's
// status line is told, with no error box.
TEST_F(Dxp38TncPortTest, MenuCommands) {
    Dxp38Test::BareHost host(clock);
    Dxp38TNC modem;
    modem.InitHostForm(&host);
    const struct {
        Dxp38MenuItem item;
        const char* frames;
    } rows[] = {
        {Dxp38MenuItem::TuningIndicatorOn, "80 5D"}, {Dxp38MenuItem::TuningIndicatorOff, "80 4D"},
        {Dxp38MenuItem::EchoOn, "80 59"},            {Dxp38MenuItem::EchoOff, "80 49"},
        {Dxp38MenuItem::TonesNormal, "80 5B"},       {Dxp38MenuItem::TonesReverse, "80 4B"},
        {Dxp38MenuItem::RFGain0, "80 6C 80 01"},     {Dxp38MenuItem::RFGain6, "80 6C 80 02"},
        {Dxp38MenuItem::RFGain12, "80 6C 80 03"},    {Dxp38MenuItem::FilterNarrow, "80 EB 80 00"},
        {Dxp38MenuItem::FilterMid, "80 EB 80 01"},   {Dxp38MenuItem::FilterWide, "80 EB 80 02"},
        {Dxp38MenuItem::HardReset, "80 09"},
    };
    for (const auto& r : rows) {
        host.sent.clear();
        EXPECT_EQ(RunDxp38MenuItem(&modem, r.item, false), kTncPortClosedStatus);
        EXPECT_TRUE(host.sent.isEmpty());
        EXPECT_EQ(RunDxp38MenuItem(&modem, r.item, true), "");
        EXPECT_EQ(Hex(host.sent), QString::fromLatin1(r.frames));
    }
    EXPECT_TRUE(host.IsResetRunning());
    EXPECT_EQ(RunDxp38MenuItem(nullptr, Dxp38MenuItem::EchoOn, true), kTncPortClosedStatus);
}

// A transmission to the TNC (its "TX" row, the text a character at a time, its "RX" row) is
// echoed and answered with "cmd:", here over two reads; the station it hears comes through.
TEST_F(Dxp38TncPortTest, ScriptedTncAnswersEachTransmissionWithItsPrompt) {
    Platform::CommPort port;
    Open(port);
    QString received;
    QStringList reads;
    QObject::connect(&port, &Platform::CommPort::OnComm, &port, [&] {
        if (auto text = TncReceivedText(port, nullptr)) {
            received += *text;
            reads << *text;
        }
    });
    ScriptedTnc tnc(pty, "\x03");
    tnc.SplitPromptAfter(2);

    for (const QByteArray& row : {QByteArray("K\r"), QByteArray("TEST DE W1XYZ\r"), QByteArray("\x03")})
        for (char c : row) port.Output(QByteArray(1, c));
    ASSERT_TRUE(Until([&] { return received.endsWith("cm"); })) << received.toStdString();
    EXPECT_FALSE(received.contains("cmd:"));
    tnc.Finish();
    ASSERT_TRUE(Until([&] { return received.endsWith("cmd:"); }));
    EXPECT_EQ(received, "K\rTEST DE W1XYZ\r\x03""cmd:");
    EXPECT_EQ(reads.last(), "d:");
    EXPECT_EQ(tnc.transmissions, 1);
    EXPECT_EQ(tnc.heard, "K\rTEST DE W1XYZ\r\x03");

    received.clear();
    tnc.Receive("CQ DE K1ABC K1ABC ");
    ASSERT_TRUE(Until([&] { return received == "CQ DE K1ABC K1ABC "; })) << received.toStdString();

    // The next transmission is answered again, this time in one piece.
    tnc.SplitPromptAfter(0);
    received.clear();
    port.Output(QByteArray("\x03"));
    ASSERT_TRUE(Until([&] { return received == "\x03""cmd:"; })) << received.toStdString();
    EXPECT_EQ(tnc.transmissions, 2);
}

}  // namespace Dxp38Test
