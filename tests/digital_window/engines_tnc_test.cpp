// A TNC and a DXP-38 modem on digital window 1's serial port, in the program started on a fresh
// data folder: the port is a pseudo-terminal configured as the window's digital port, its
// events reach the window through the entry window's port dispatch, and a scripted TNC or
// modem plays the device. The modem's waits run on a clock the test moves.

#include <gtest/gtest.h>

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>

#include "core/globals.h"
#include "digital/engines/digital_setup_dialog.h"
#include "digital/engines/digital_setup_globals.h"
#include "digital/engines/dxp38_tnc.h"
#include "digital/engines/tnc_port.h"
#include "digital/window/digital_window_serial_engines.h"
#include "digital/window/rx_box.h"
#include "messages/globals.h"
#include "platform/comm_port.h"
#include "platform/msg_box.h"
#include "radio/tovo_port.h"
#include "tests/digital_engines/dxp38_support.h"
#include "tests/digital_engines/dxp38_tnc_peer.h"
#include "tests/digital_window/end_steps_recorder.h"
#include "tests/digital_window/frame_fixture.h"
#include "tests/support/modal_dialog.h"
#include "tests/support/pty_pair.h"
#include "logdb/database.h"
#include "logdb/globals.h"

namespace {

using Dxp38Test::Bytes;
using Dxp38Test::Hex;
using Dxp38Test::ManualClock;

// A port whose DTR line the test sees (a pseudo-terminal has no modem lines).
class EnginesTncDtrLine : public Platform::CommPort {
public:
    explicit EnginesTncDtrLine(ManualClock& clock) : m_clock(clock) {}
    QStringList writes;

protected:
    void WriteLine(Platform::ModemLine line, bool on) override {
        if (line == Platform::LineDTR) writes << QStringLiteral("%1 DTR %2").arg(m_clock.Now()).arg(on ? "on" : "off");
    }

private:
    ManualClock& m_clock;
};

class EnginesTncTest : public FrameTest::DigitalFrameTest {
protected:
    void SetUp() override {
        DigitalFrameTest::SetUp();
        ASSERT_TRUE(pty.IsOpen());
        // COM2 is window 1's digital port, on the pseudo-terminal.
        SetIni("Ports", "IsDigitalPort1", "True");
        SetIni("Ports", "AssociatedDigWndNr1", "1");
        SetIni("Ports", "PortDevice1", pty.SlaveName());
    }
    void TearDown() override {
        gDxpTestMode = false;
        gDigitalTransmitting = false;
        gPendingSCQ = false;
        gFollowOnText.clear();
        for (QString& type : gDigitalPortType) type.clear();
        DigitalFrameTest::TearDown();
    }
    // The program started with the engine type on window 1's port, the window opened and its
    // engine started on the port as the window's engine start does.
    void StartEngine(const QString& type) {
        SetIni("Radio", "Digital 1 Type", type);
        Start();
        w = Open(1);
        ASSERT_NE(w, nullptr);
        // The window's load starts the engine of its port; the modem's set-up goes out at once.
        ASSERT_EQ(w->InterfaceType, type);
        if (type == QLatin1String("Dxp38")) {
            ASSERT_NE(w->Dxp38, nullptr);
            ManualClock refClock;
            Dxp38Test::BareHost ref(refClock);
            Dxp38TNC reference;
            reference.InitHostForm(&ref);
            reference.InitializeDXP38();
            EXPECT_EQ(Hex(pty.Read(ref.sent.size(), 2000).left(ref.sent.size())), Hex(ref.sent));
        }
        // Started again on the test's clock, so that the modem's waits are the test's to move.
        w->Dxp38HostAdapter().SetClock(&clock);
        ASSERT_EQ(w->StartSerialEngine(type), type);
        ASSERT_NE(w->DigitalPort(), nullptr);
        line = w->DigitalPort()->CommPort();
        ASSERT_NE(line, nullptr);
        ASSERT_TRUE(line->PortOpen());
    }
    // One chunk from the device, taken by the window's port before this returns.
    bool Chunk(const QByteArray& bytes) {
        QSignalSpy spy(line, &Platform::CommPort::OnComm);
        if (pty.Write(bytes) != bytes.size()) return false;
        while (line->InBufferCount() > 0 || spy.isEmpty())
            if (!spy.wait(2000)) return false;
        return true;
    }
    QString Box4() const { return w->rtfRX[4]->toPlainText(); }
    QString StatusLine() const {
        auto* entry = dynamic_cast<QWidget*>(gEntryWindow1);
        auto* panel = entry ? entry->findChild<QLabel*>(QStringLiteral("StatusPanel1")) : nullptr;
        return panel ? panel->text() : QStringLiteral("<no status line>");
    }
    void Trigger(const char* item) {
        QAction* a = w->mnuTNCItem(QString::fromLatin1(item));
        ASSERT_NE(a, nullptr) << item;
        a->trigger();
    }

    TestSupport::PtyPair pty;
    ManualClock clock;
    DigitalWindow* w = nullptr;
    Platform::CommPort* line = nullptr;
};

// The modem's set-up goes out on the window's port byte for byte as the modem object builds it
// from the fallback settings, PTT off 250 ms later on the clock.
TEST_F(EnginesTncTest, TheDxp38StartWritesTheModemSetUpThenPttOff) {
    StartEngine("Dxp38");
    ManualClock refClock;
    Dxp38Test::BareHost ref(refClock);
    Dxp38TNC reference;
    reference.InitHostForm(&ref);
    reference.InitializeDXP38();
    ASSERT_TRUE(ref.sent.contains(Bytes("80 EC 80 08 80 4D 80 08 80 F7")));
    EXPECT_EQ(Hex(pty.Read(ref.sent.size(), 2000)), Hex(ref.sent));
    const int before = ref.sent.size();
    refClock.Advance(Dxp38TNC::kPttOffWaitMs);
    const QByteArray pttOff = ref.sent.mid(before);
    ASSERT_FALSE(pttOff.isEmpty());
    clock.Advance(Dxp38TNC::kPttOffWaitMs - 1);
    EXPECT_TRUE(pty.Read(1, 50).isEmpty()) << "nothing before the 250 ms are up";
    clock.Advance(1);
    EXPECT_EQ(Hex(pty.Read(pttOff.size(), 2000)), Hex(pttOff));
    EXPECT_EQ(w->InterfaceType, "Dxp38");
    EXPECT_EQ(Get("DI1LastUsedInterface", ""), "Dxp38");
    EXPECT_EQ(w->windowTitle(), "DI1 RTTY Mode - Dxp38");
}

// The modem's replies, chunked as the port delivers them, reach box 4 through the entry
// window's port dispatch and the modem's parser; a port event that is not a receive is ignored.
TEST_F(EnginesTncTest, ModemRepliesThroughTheRoutedPortReachBoxFour) {
    StartEngine("Dxp38");
    pty.Read(1 << 16, 50);
    struct Case {
        std::vector<const char*> chunks;
        const char* shown;
    };
    const Case cases[] = {
        {{"43 51 20 44 45"}, "CQ DE"},           // unframed text as it came
        {{"80", "E8"}, "\nSQUELCH LEVEL SET"},  // a status across two reads: its line
        {{"80", "42"}, " "},                     // an unknown status: a space
        {{"80", "7E", "80", "05"}, ""},          // tuning data: drawn, not shown
        {{"80 E8"}, ""},                         // both bytes in one read: nothing
    };
    for (const Case& c : cases) {
        w->rtfRX[4]->clear();
        for (const char* chunk : c.chunks) ASSERT_TRUE(Chunk(Bytes(chunk))) << chunk;
        EXPECT_EQ(Box4(), QString::fromLatin1(c.shown)) << c.chunks.front();
    }
    // A modem-line change on the port is not a receive: nothing is read or shown.
    pty.Write("XY");
    QSignalSpy spy(line, &Platform::CommPort::OnComm);
    ASSERT_TRUE(spy.wait(2000));
    w->rtfRX[4]->clear();
    struct LineChange : Platform::CommPort {
        int CommEvent() const override { return Platform::comEvCTS; }
    };
    // The window reads the event code of its own port: a stand-in reports a line change.
    TovoPort* port = w->DigitalPort();
    LineChange change;
    port->SetCommPort(&change);
    w->OnComm();
    port->SetCommPort(line);
    EXPECT_EQ(Box4(), "");
}

// "TEST>" over two reads enters window 1's test mode once: the reset goes out at once, the
// window's engine stops 3 s later and starts again 5 s after that, out of test mode; a reset
// answer during the cycle starts no second one.
TEST_F(EnginesTncTest, TheTestPromptResetsTheModemOnTheClockAndAnAnswerDuringItIsIgnored) {
    StartEngine("Dxp38");
    clock.Advance(Dxp38TNC::kPttOffWaitMs);
    pty.Read(1 << 16, 50);
    Platform::MsgBoxRecorder::Clear();
    ASSERT_TRUE(Chunk("TE"));
    ASSERT_TRUE(Chunk("ST>"));
    EXPECT_TRUE(gDxpTestMode);
    EXPECT_FALSE(w->Timer2->isActive());
    EXPECT_EQ(Hex(pty.Read(2, 2000)), "80 09") << "the reset goes out at once";
    ASSERT_TRUE(Chunk(Bytes("80 09")));  // the modem's answer: no second cycle
    EXPECT_TRUE(pty.Read(1, 50).isEmpty());
    clock.Advance(Dxp38TNC::kResetUnloadWaitMs);
    EXPECT_EQ(w->Dxp38, nullptr);
    EXPECT_FALSE(line->PortOpen());
    clock.Advance(Dxp38TNC::kResetShowWaitMs);
    ASSERT_NE(w->Dxp38, nullptr);
    EXPECT_TRUE(line->PortOpen());
    EXPECT_FALSE(gDxpTestMode);
    EXPECT_TRUE(pty.Read(10, 2000).startsWith(Bytes("80")));  // the set-up again
    EXPECT_FALSE(w->Dxp38HostAdapter().IsResetRunning());
}

// The TNC menu: a command goes out on an open port and Timer2 runs again (not after a filter);
// on a closed port nothing is sent, the status line says so and no box is shown.
TEST_F(EnginesTncTest, TncMenuCommandsOnAnOpenAndAClosedPort) {
    StartEngine("Dxp38");
    clock.Advance(Dxp38TNC::kPttOffWaitMs);
    pty.Read(1 << 16, 50);
    struct Case {
        const char* item;
        const char* bytes;
        bool timer2;
    };
    const Case cases[] = {
        {"mnuEchoOn", "80 59", true},
        {"mnuTuningIndOff", "80 4D", true},
        {"mnuFilterWide", nullptr, false},
    };
    for (const Case& c : cases) {
        w->Timer2->stop();
        Trigger(c.item);
        const QByteArray sent = pty.Read(2, 2000);
        if (c.bytes) EXPECT_EQ(Hex(sent), c.bytes) << c.item;
        else EXPECT_FALSE(sent.isEmpty()) << c.item;
        EXPECT_EQ(w->Timer2->isActive(), c.timer2) << c.item;
    }
    emit w->mnuTNC->aboutToShow();
    EXPECT_FALSE(w->Timer2->isActive()) << "opening the menu keeps the keyboard in the window";

    w->DigitalPort()->ClosePort();
    Platform::MsgBoxRecorder::Clear();
    for (const char* item : {"mnuEchoOff", "mnuRFGain12", "mnuHardResetTNC"}) {
        Trigger(item);
        EXPECT_EQ(StatusLine(), kTncPortClosedStatus) << item;
    }
    line->SetPortOpen(true);
    EXPECT_TRUE(pty.Read(1, 50).isEmpty()) << "nothing was written";
    EXPECT_TRUE(Platform::MsgBoxRecorder::Boxes().empty());
    EXPECT_FALSE(w->Dxp38HostAdapter().IsResetRunning());
}

// "Setup TNC": closed without saving leaves the modem alone; saved, the modem is set up again
// and Timer2 runs.
TEST_F(EnginesTncTest, SetupTncClosedWithoutSavingAndSaved) {
    StartEngine("Dxp38");
    clock.Advance(Dxp38TNC::kPttOffWaitMs);
    pty.Read(1 << 16, 50);
    w->Timer2->stop();
    QList<int> tabs;
    TestSupport::OnModalDialog<DigitalInterfaceSetup>([&](DigitalInterfaceSetup* d) {
        for (int i = 0; i < d->Tabs->count(); ++i)
            if (d->Tabs->isTabVisible(i)) tabs << i;
        d->close();
    });
    Trigger("mnuSetupTNC");
    EXPECT_EQ(tabs, QList<int>({5})) << "only the TNC settings";
    EXPECT_FALSE(gTNCSetupMode);
    EXPECT_FALSE(gDigitalSetupCancelled);
    EXPECT_FALSE(w->Timer2->isActive());
    EXPECT_TRUE(pty.Read(1, 50).isEmpty());

    TestSupport::OnModalDialog<DigitalInterfaceSetup>([](DigitalInterfaceSetup* d) { d->cmdSave[4]->click(); });
    Trigger("mnuSetupTNC");
    EXPECT_TRUE(pty.ReadUntil(Bytes("80 EC")).contains(Bytes("80 EC")));
    EXPECT_TRUE(w->Timer2->isActive());
    EXPECT_FALSE(gTNCSetupMode);
}

// The DTR reset on the window's port: off and output dropped at once, on 600 ms later.
TEST_F(EnginesTncTest, DtrResetOnTheWindowsPortRunsOnTheClock) {
    StartEngine("Other");
    EnginesTncDtrLine dtr(clock);
    dtr.SetDeviceName(pty.SlaveName());
    TovoPort* port = w->DigitalPort();
    line->SetPortOpen(false);
    port->SetCommPort(&dtr);
    dtr.SetPortOpen(true);
    dtr.writes.clear();
    w->DTRReset();
    EXPECT_FALSE(dtr.DTREnable());
    clock.Advance(kDtrResetMs - 1);
    EXPECT_EQ(dtr.writes, QStringList({"0 DTR off"}));
    clock.Advance(1);
    EXPECT_EQ(dtr.writes, QStringList({"0 DTR off", "600 DTR on"}));
    dtr.SetPortOpen(false);
    port->SetCommPort(line);
}

// Without a digital port the modem does not start at all; a TNC still takes its buttons.
TEST_F(EnginesTncTest, WithoutADigitalPortTheOperatorIsTold) {
    SetIni("Ports", "IsDigitalPort1", "False");
    SetIni("Radio", "Digital 1 Type", "Soundcard");
    Start();
    w = Open(1);
    ASSERT_NE(w, nullptr);
    const QString before = w->InterfaceType;
    Platform::MsgBoxRecorder::Clear();
    EXPECT_EQ(w->StartSerialEngine("Dxp38"), "");
    EXPECT_EQ(w->InterfaceType, before);
    EXPECT_EQ(w->Dxp38, nullptr);
    EXPECT_EQ(w->StartSerialEngine("Other"), "Other");
    EXPECT_EQ(w->InterfaceType, "Other");
    EXPECT_EQ(Platform::MsgBoxRecorder::Texts(),
              QStringList({"You need a Digital port configured for use with a TNC",
                           "You need a Digital port configured for use with a TNC"}));
}

// The end of a TNC transmission at the prompt, as the window's own steps run it.
TEST_F(EnginesTncTest, ThePromptEndsTheTransmission) {
    StartEngine("Other");
    gDigitalTransmitting = true;
    gPendingSCQ = true;
    gRepeatTime = 60000;
    {
        EndStepsTest::Recorder steps(w);
        w->TNCCmdPromptFound();
        EXPECT_FALSE(gDigitalTransmitting);
        EXPECT_EQ(w->Macro[25]->palette().color(QPalette::Button), QColor(0, 192, 0));
        // No focus step and no word to the radio at the prompt; the pending CQ repeat starts.
        EXPECT_EQ(steps.log, QStringList({"M", "dot 1", "R 1"}));
        EXPECT_FALSE(gPendingSCQ);
        EXPECT_TRUE(w->SCQTimer->isActive());
    }
    w->SCQTimer->stop();
    EndStepsTest::Recorder steps(w);
    w->TNCCmdPromptFound();
    EXPECT_EQ(steps.log, QStringList({"M", "dot 1", "R 1"}));
    EXPECT_FALSE(w->SCQTimer->isActive()) << "no CQ repeat was pending";
}

// The operator's TNC: a station calling CQ shows in box 4 and is grabbed; a message goes out
// between the TX and RX rows, the TNC answers "cmd:" in two reads and the window is back in
// receive.
TEST_F(EnginesTncTest, TncWalkThroughTheRoutedPort) {
    StartEngine("Other");
    Dxp38Test::ScriptedTnc tnc(pty, QByteArrayLiteral("TX-OFF"));
    tnc.SplitPromptAfter(2);
    tnc.Receive("CQ DE K1ABC K1ABC\r\n");
    ASSERT_TRUE(QTest::qWaitFor([&] { return Box4().contains("CQ DE K1ABC K1ABC"); }, 5000)) << Box4().toStdString();

    // The received text goes through the window's processing: the prompt is seen, the call grabbed.
    QString probe = QStringLiteral("cmd:");
    w->RxComData(probe, 4);
    ASSERT_EQ(w->TncPromptCount(), 1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !w->Calltext->findItems("K1ABC", Qt::MatchExactly).isEmpty(); }, 2000));

    // The TNC button set: its TX and RX rows switch the TNC.
    if (auto db = DBInterface::gLogDatabase) {
        db->Execute("DELETE FROM Lookup WHERE Type = 'RTTY2BTN'");
        for (int i = 0; i < 27; ++i)
            db->Execute("INSERT INTO Lookup (Type, Abbreviation, Key) VALUES ('RTTY2BTN', ?, ?)",
                        {i == 24 ? QStringLiteral("TX") : i == 25 ? QStringLiteral("RX") : i == 26 ? QStringLiteral("ESC") : QStringLiteral(" "),
                         i == 24 ? QStringLiteral("TX-ON") : i == 25 ? QStringLiteral("TX-OFF") : QStringLiteral("-")});
    }
    gFollowOnText = QStringLiteral("{LOG}");
    gPendingSCQ = true;
    QString message = QStringLiteral("{TX}CQ TEST K1XYZ{RX}");
    w->XmitMsg(message, QString(), 0);
    const int prompts = w->TncPromptCount();
    ASSERT_TRUE(QTest::qWaitFor([&] { return tnc.transmissions == 1; }, 5000)) << tnc.heard.toStdString();
    EXPECT_TRUE(tnc.heard.contains("CQ TEST K1XYZ"));
    tnc.Finish();
    ASSERT_TRUE(QTest::qWaitFor([&] { return w->TncPromptCount() == prompts + 1; }, 5000)) << Box4().toStdString();
    EXPECT_FALSE(gDigitalTransmitting);
    EXPECT_EQ(w->Macro[25]->palette().color(QPalette::Button), QColor(0, 192, 0));
    EXPECT_TRUE(gFollowOnText.isEmpty()) << "the {END} text ran";
    EXPECT_TRUE(w->SCQTimer->isActive()) << "the pending CQ repeat started";
}

}  // namespace

namespace {

// Window 2 has no test-mode entry: the modem's test prompt on its port is an error of the
// port event, logged under "OnComm", and that received text is dropped; no reset starts.
TEST_F(EnginesTncTest, WindowTwosTestPromptIsLoggedUnderOnCommAndDropped) {
    SetIni("Ports", "IsDigitalPort1", "False");
    SetIni("Ports", "IsDigitalPort2", "True");
    SetIni("Ports", "AssociatedDigWndNr2", "2");
    SetIni("Ports", "PortDevice2", pty.SlaveName());
    SetIni("Radio", "Digital 2 Type", "Dxp38");
    Start();
    w = Open(2);
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->WindowNr(), 2);
    w->Dxp38HostAdapter().SetClock(&clock);
    ASSERT_EQ(w->StartSerialEngine("Dxp38"), "Dxp38");
    line = w->DigitalPort()->CommPort();
    clock.Advance(Dxp38TNC::kPttOffWaitMs);
    pty.Read(1 << 16, 50);
    w->rtfRX[4]->clear();
    ASSERT_TRUE(Chunk("TE"));
    ASSERT_TRUE(Chunk("ST>"));
    EXPECT_EQ(w->rtfRX[4]->toPlainText(), "TE") << "the chunk with the prompt is dropped";
    EXPECT_FALSE(gDxpTestMode);
    EXPECT_FALSE(w->Dxp38HostAdapter().IsResetRunning());
    EXPECT_TRUE(pty.Read(1, 50).isEmpty());
    QFile log(DataFile("ErrorLog.txt"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString logged = QString::fromUtf8(log.readAll());
    EXPECT_TRUE(logged.contains("(OnComm)")) << logged.toStdString();
}

}  // namespace
