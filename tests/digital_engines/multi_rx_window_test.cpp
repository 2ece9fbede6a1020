// An additional receive window with a recording host: the MMTTY start and its retries on the
// timers, the text it passes on, the DXP-38 command box's Esc, the pause label and the
// configuration frame's handshake rule.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>
#include <memory>

#include "core/globals.h"
#include "core/settings_store.h"
#include "digital/engines/digital_multi_rx_window.h"
#include "digital/engines/digital_setup_dialog.h"
#include "digital/engines/digital_setup_globals.h"
#include "digital/engines/mmtty_recording_engine.h"
#include "logdb/settings_table.h"
#include "platform/comm_port.h"
#include "platform/msg_box.h"
#include "tests/digital_engines/dxp38_support.h"
#include "tests/logdb/logdb_fixture.h"
#include "tests/support/modal_dialog.h"
#include "tests/support/pty_pair.h"

namespace {

class MultiRxRecordingProcessor : public MultiRxProcessor {
public:
    explicit MultiRxRecordingProcessor(QStringList* log) : m_log(log) {}
    void RxComData(QString& text, int index) override { *m_log << QStringLiteral("rx %1 %2").arg(index).arg(text); }
    void SetPaused(int index, bool paused) override {
        *m_log << QStringLiteral("pause %1 %2").arg(index).arg(paused ? "on" : "off");
    }

private:
    // Not owned: it points at the host's log, so the host has to outlive the processor.
    QStringList* m_log;
};

class MultiRxRecordingHost : public DigitalMultiRxHost {
public:
    QString name = QStringLiteral("DigitalInterface");
    // Stands for the visibility of the attached panes' container. Tests set it to false to show
    // that pane text stops even while attached panes are switched on.
    bool containerVisible = true;
    QStringList log;
    QString HostName() const override { return name; }
    // The parent owns the box under Qt's rules, so the raw pointer needs no delete here.
    QTextEdit* CreateRxBox(int, QWidget* parent) override { return new QTextEdit(parent); }
    std::unique_ptr<MultiRxProcessor> CreateProcessor(DigitalMultiRXWindow&, QTextEdit*) override {
        return std::make_unique<MultiRxRecordingProcessor>(&log);
    }
    void Form_Resize() override { log << QStringLiteral("host resize"); }
    bool IsContainerVisible() const override { return containerVisible; }
    // The "pane" prefix keeps this copy apart from the processor's "rx" entry for the same
    // character.
    void FillIntRXWindow(QString& text, int rxIndex) override { log << QStringLiteral("pane %1 %2").arg(rxIndex).arg(text); }
    void SetTimer2Enabled(bool enabled) override { log << QStringLiteral("timer2 %1").arg(enabled ? "on" : "off"); }
    void RefreshOpenCaptions() override {}
};

class MultiRxWindowTest : public LogDbTest::LogDatabaseTest {
protected:
    // The base set-up goes first because the data file helpers used below belong to it. The
    // shipped defaults are copied from the source tree named by TOVO_SOURCE_DIR, and a test stops
    // here if they cannot be opened.
    void SetUp() override {
        LogDatabaseTest::SetUp();
        QFile shipped(qEnvironmentVariable("TOVO_SOURCE_DIR") + QStringLiteral("/data/Default Settings.txt"));
        ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
        WriteDataFile(TovoLoggerCommon::kDefaultSettingsFileName, shipped.readAll());
        TovoLoggerCommon::LoadDefaultSettings();
        savedIni = gIniFilePath;
        gIniFilePath = DataFile("Tovo Logger.ini");
        savedEngines = gMmttyEngines;
        // Swapped in before any window exists, so that an MMTTY window gets a recording control,
        // which the tests fetch with engines.Last(1).
        gMmttyEngines = &engines;
        Platform::MsgBoxRecorder::Clear();
    }
    void TearDown() override {
        // The window goes first, while the host, the recording engines and the test's ini path are
        // still in place.
        window.reset();
        // Open flags and counts are global, so a slot left taken by one test would change what the
        // next one finds.
        for (int n : {1, 2}) {
            DigitalMultiRx::OpenFlags(n).fill(0);
            DigitalMultiRx::Count(n) = 0;
        }
        gAttachedRxWindowsOn = false;
        gDxpTestMode = false;
        gMmttyEngines = savedEngines;
        Platform::CommPort::ClearDeviceMap();
        Platform::MsgBoxRecorder::Clear();
        gIniFilePath = savedIni;
        LogDatabaseTest::TearDown();
    }
    // Writes a setting of digital window 1 under a key that carries window and slot, such as
    // Dig1RxWindowTNCRTSControl3 for slot 3. Call it before Load with the same slot; both default
    // to 2.
    void Set(const char* name, const QString& value, int slot = 2) {
        CommonWithVemb::SaveSetting(DigitalMultiRx::Key(1, QString::fromLatin1(name), slot), value);
    }
    // Slot 2 of digital window 1, loaded.
    DigitalMultiRXWindow* Load(int slot = 2, Dxp38Clock* clock = nullptr) {
        window = std::make_unique<DigitalMultiRXWindow>();
        // Given before initialisation, which already starts the modem. Tests that pass no clock
        // wait in real time.
        window->SetClock(clock);
        // The unique_ptr owns the window. Deletion on close would leave it dangling, and the save
        // test still asks the window for its visibility after it has closed.
        window->setAttribute(Qt::WA_DeleteOnClose, false);
        window->InitializeHostForm(&host, slot);
        window->show();
        return window.get();
    }

    MultiRxRecordingHost host;
    RecordingMmttyEngines engines;
    MmttyEngines* savedEngines = nullptr;
    QString savedIni;
    // Declared last and therefore destroyed first, before the host and the engines it uses.
    std::unique_ptr<DigitalMultiRXWindow> window;
};

// The size picks one letter, -a is added when the window is not on top, and -Z when help is
// wanted. Medium2, not on top and without help, gives -u then -a; the unknown size Huge adds no
// letter, so on top without help only the program name remains.
TEST_F(MultiRxWindowTest, MmttyCommandLines) {
    struct Case {
        const char* size;
        bool onTop;
        bool help;
        const char* expected;
    } cases[] = {
        {"Small", false, false, "mm.exe -t -a"},  {"Small", false, true, "mm.exe -t -a -Z"},
        {"Normal", true, false, "mm.exe -r"},     {"Medium1", true, true, "mm.exe -s -Z"},
        {"Medium2", false, false, "mm.exe -u -a"}, {"Huge", true, false, "mm.exe"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DigitalMultiRx::MmttyCommandLine("mm.exe", c.size, c.onTop, c.help), c.expected) << c.size;
    // The parity letter is raised to upper case, so a stored "n" still gives 9600,N,8,1.
    EXPECT_EQ(DigitalMultiRx::PortSettingsText("9600", "n", "8", "1"), "9600,N,8,1");
    EXPECT_EQ(DigitalMultiRx::FlowControlHandshaking("Xon/RTS"), Platform::comRTSXOnXOff);
    EXPECT_EQ(DigitalMultiRx::FlowControlHandshaking("None"), -1);
}

TEST_F(MultiRxWindowTest, MmttyWindowStartsRegistersAndPassesItsCharacters) {
    Set("RxWindowType", "MMTTY");
    Set("RxWindowMMTTYSize", "Small");
    Set("RxWindowMMTTYPath", DataFile("mmtty.exe"));
    // The content does not matter; the file has to exist so that the load raises no message about
    // a missing program.
    WriteDataFile("mmtty.exe", "x");
    DigitalMultiRXWindow* w = Load();
    RecordingMmttyControl* c = engines.Last(1);
    ASSERT_NE(c, nullptr);
    // Ten times the digital window's number plus the slot: 1 * 10 + 2 = 12.
    EXPECT_EQ(w->RxIndex, 12);
    EXPECT_EQ(c->EngineTitle(), "DI1 RX Window 2 RTTY Engine");
    EXPECT_EQ(c->CommandLine(), DataFile("mmtty.exe") + " -t -a");
    EXPECT_TRUE(Platform::MsgBoxRecorder::Texts().isEmpty());
    ASSERT_TRUE(QTest::qWaitFor([&] { return c->PostedCount(MmttyMessages::kRegister) == 2; }));
    EXPECT_EQ(w->windowTitle(), "MMTTY Disconnected");

    c->SetConnectedAnswer(true);
    c->RaiseConnected();
    EXPECT_EQ(w->windowTitle(), "DI1 RX Window 2");
    host.log.clear();
    // The text reaches the processor one character at a time, so two characters make two log
    // entries.
    c->RaiseCharacters("AB");
    EXPECT_EQ(host.log, QStringList({"rx 12 A", "rx 12 B"})) << "attached panes off: the window only";
    host.log.clear();
    gAttachedRxWindowsOn = true;
    c->RaiseCharacters("C");
    EXPECT_EQ(host.log, QStringList({"rx 12 C", "pane 12 C"}));
    host.log.clear();
    // The pane copy needs both conditions: attached panes on and the container visible. The
    // window's own processor gets the character either way.
    host.containerVisible = false;
    c->RaiseCharacters("D");
    EXPECT_EQ(host.log, QStringList({"rx 12 D"}));
}

TEST_F(MultiRxWindowTest, AFailedMmttyStartIsRetriedFromTheTimersTenTimesAtMost) {
    Set("RxWindowType", "MMTTY");
    // With this setting a failed start is retried from the timers; without it the window connects
    // again at once, as the next test shows.
    CommonWithVemb::SaveSetting("GiveMMTTYHelp", true);
    DigitalMultiRXWindow* w = Load();
    RecordingMmttyControl* c = engines.Last(1);
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(c->CommandLine().endsWith(" -r -a -Z"));
    // Drops what the load itself reported, so that the exact comparison below sees only the final
    // message.
    Platform::MsgBoxRecorder::Clear();
    // Raised once only: the retries then carry on without a further failure report, up to the
    // tenth.
    c->RaiseStatus(MmttyStatus::kStartFailed);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Platform::MsgBoxRecorder::Texts().contains("Unable to Initialize MMTTY."); }, 20000));
    EXPECT_EQ(w->MMTTYInitRetries, 10);
    EXPECT_EQ(Platform::MsgBoxRecorder::Texts(), QStringList{"Unable to Initialize MMTTY."});
    EXPECT_EQ(w->windowTitle(), " MMTTY FAILED TO INITIALIZE! Retrying...#10");
}

TEST_F(MultiRxWindowTest, WithoutHelpAFailedStartConnectsAgainAtOnce) {
    Set("RxWindowType", "MMTTY");
    DigitalMultiRXWindow* w = Load();
    RecordingMmttyControl* c = engines.Last(1);
    ASSERT_NE(c, nullptr);
    // Forgets the calls made during the load, leaving the reconnect as the single recorded call.
    c->ClearCalls();
    c->RaiseStatus(MmttyStatus::kStartFailed);
    EXPECT_EQ(w->windowTitle(), " MMTTY FAILED TO INITIALIZE! Retrying...");
    EXPECT_EQ(c->Calls(), QStringList{"10 True"});
}

TEST_F(MultiRxWindowTest, DxpEscLeavesTestModeSendsTheIndicatorCommandAndItself) {
    TestSupport::PtyPair pty;
    ASSERT_TRUE(pty.IsOpen());
    // The port name must lead to the pseudo-terminal before Load, because the load opens the port.
    Platform::CommPort::SetDeviceFor(9, pty.SlaveName());
    Set("RxWindowType", "Dxp38");
    Set("RXWindowTNCComPortName", "COM9");
    DigitalMultiRXWindow* w = Load();
    ASSERT_TRUE(w->IsDxp38Running) << Platform::MsgBoxRecorder::Texts().join("|").toStdString();
    EXPECT_TRUE(w->mnuTNC->menuAction()->isVisible());
    EXPECT_FALSE(w->mnuSendInit->isVisible());
    // The initialisation ends with PTT off, sent from the modem's timer.
    QByteArray init;
    // Bytes arrive in pieces, so they are gathered until the closing pair appears. Draining them
    // here keeps the initialisation out of the read that follows Esc.
    ASSERT_TRUE(QTest::qWaitFor([&] { return init.append(pty.Read(1, 20)).endsWith(QByteArray("\x80\x0E")); }, 5000));
    gDxpTestMode = true;
    host.log.clear();
    QTest::keyClick(w->TNCCmdWnd, Qt::Key_Escape);
    EXPECT_FALSE(gDxpTestMode);
    EXPECT_TRUE(w->TNCCmdWnd->isHidden());
    EXPECT_EQ(host.log, QStringList{"timer2 on"});
    // The last byte, 1B, is the Esc character itself, sent after the command byte 4D. Only the
    // ending is compared, which leaves any byte before the pair open.
    const QByteArray sent = pty.Read(3, 2000);
    EXPECT_TRUE(sent.endsWith(QByteArray("\x4D\x1B"))) << sent.toHex().toStdString();

    // "Setup TNC" shows the dialog on its DXP-38 tab alone; closed without Save it leaves
    // the mode clear and the modem as it was.
    bool onlyDxpTab = false;
    // Set up before OpenTncSetup, which blocks while the dialog is open. The setup flag is read
    // inside the handler because it is clear again once the call returns.
    TestSupport::OnModalDialog<DigitalInterfaceSetup>([&](DigitalInterfaceSetup* d) {
        onlyDxpTab = gTNCSetupMode && d->Tabs->currentIndex() == 5 && !d->Tabs->isTabVisible(0);
        d->reject();
    });
    w->OpenTncSetup(true);
    EXPECT_TRUE(onlyDxpTab);
    EXPECT_FALSE(gTNCSetupMode);
    EXPECT_FALSE(gDigitalSetupCancelled);
    EXPECT_EQ(pty.Read(1, 300), QByteArray()) << "no new initialisation";
}

TEST_F(MultiRxWindowTest, ADxpResetReloadsTheWindowInItsOwnSlot) {
    TestSupport::PtyPair pty;
    ASSERT_TRUE(pty.IsOpen());
    Platform::CommPort::SetDeviceFor(9, pty.SlaveName());
    Set("RxWindowType", "Dxp38");
    Set("RXWindowTNCComPortName", "COM9");
    Dxp38Test::ManualClock clock;
    DigitalMultiRXWindow* w = Load(2, &clock);
    ASSERT_TRUE(w->IsDxp38Running);
    // Element 1 stands for slot 2, as the array counts from zero.
    EXPECT_EQ(gRxWindowOpen1, (std::array<int, 4>{0, 1, 0, 0}));
    w->Modem->HardwareReset();
    // The manual clock splits the reset in two: after 3000 ms the window has unloaded, and 5000 ms
    // later it has loaded again. The same window object serves throughout, so w stays valid.
    clock.Advance(3000);
    EXPECT_EQ(gRxWindowCount1, 0) << "the reset's unload frees the slot";
    EXPECT_FALSE(w->MSComm1->PortOpen());
    clock.Advance(5000);
    EXPECT_EQ(gRxWindowCount1, 1);
    EXPECT_EQ(gRxWindowOpen1, (std::array<int, 4>{0, 1, 0, 0})) << "and the reload takes the same slot";
    EXPECT_TRUE(w->IsDxp38Running);
    EXPECT_TRUE(w->MSComm1->PortOpen());
    EXPECT_EQ(w->windowTitle(), "DI1 RX Window 2");
}

TEST_F(MultiRxWindowTest, PauseLabelHoldsTheTextAndTheFrameKeepsTheHandshakeRule) {
    // No type is stored for slot 3, so the window loads as None.
    DigitalMultiRXWindow* w = Load(3);
    EXPECT_TRUE(w->IsConfigurationShown()) << "type None opens the frame";
    EXPECT_EQ(w->windowTitle(), "DI1 RX Window 3");
    w->cmdCancel->click();
    EXPECT_FALSE(w->IsConfigurationShown());
    host.log.clear();
    QTest::mouseClick(w->Channelpause, Qt::LeftButton);
    EXPECT_EQ(w->Channelpause->palette().color(QPalette::Window), QColor(Qt::yellow));
    QTest::mouseClick(w->Channelpause, Qt::LeftButton);
    EXPECT_EQ(w->Channelpause->palette().color(QPalette::Window), QColor(Qt::green));
    // The index is 1 * 10 + 3 = 13, and each click makes one entry: yellow for paused, green for
    // running.
    EXPECT_EQ(host.log, QStringList({"pause 13 on", "pause 13 off"}));

    // Both lines at Handshake are accepted.
    w->mnuSetup_Click();
    // Entry 2 is TNC and port entry 0 is NONE, so saving needs no device.
    w->SetWindowType->setCurrentIndex(2);
    w->TNCComPort->setCurrentIndex(0);
    w->TNCRTSControl->setCurrentText("Handshake");
    w->TNCDTRControl->setCurrentText("Handshake");
    Platform::MsgBoxRecorder::Clear();
    w->cmdSave->click();
    EXPECT_EQ(Platform::MsgBoxRecorder::Texts(),
              QStringList{"This window needs to be closed and reopened before changes take effect."});
    EXPECT_EQ(CommonWithVemb::GetSetting("Dig1RxWindowTNCRTSControl3", "?"), "Handshake");
    EXPECT_EQ(CommonWithVemb::GetSetting("Dig1RXWindowTNCDTRControl3", "?"), "Handshake");
    // The window closes only after the click has returned, hence the wait before the slot is
    // checked.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !w->isVisible(); }));
    EXPECT_EQ(gRxWindowCount1, 0);
    EXPECT_EQ(gRxWindowOpen1[2], 0);
}

}  // namespace
