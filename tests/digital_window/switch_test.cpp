// Engine switching of the digital windows in the started program: the entry window's mode
// change (window open, window 1 closed, window 2 closed), Run/S&P driving AFC and NET through
// a recording MMTTY, Align by engine and sideband, Clr RX, and the SO2R lock-out items.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDateTime>
#include <QPalette>
#include <QPushButton>
#include <QLabel>
#include <QListWidget>
#include <QTest>
#include <memory>

#include "core/mode.h"
#include "digital/engines/mmtty_adapter.h"
#include "digital/engines/mmtty_recording_engine.h"
#include "digital/window/digital_window_engines.h"
#include "digital/window/rx_box.h"
#include "platform/ini_file.h"
#include "radio/cw/cw_timing.h"
#include "radio/globals.h"
#include "radio/radio_interface.h"
#include "tests/digital_window/tx_fixture.h"
#include "tests/digital_window/frame_fixture.h"
#include "tests/digital_window/switch_fldigi_standin.h"
#include "tests/support/pty_pair.h"
#include "radio/tovo_port.h"
#include "digital/engines/mmvari_fake.h"
#include "digital/engines/mmvari_engine_window.h"
#include <QComboBox>
#include <QFile>

namespace {

using FrameTest::DigitalFrameTest;

// The window's side of MMTTY as far as the switches need it: nothing of it matters.
using SwitchTestMmttyHost = TxTest::TxMmttyHost;

class DigitalSwitchTest : public DigitalFrameTest {
protected:
    void TearDown() override {
        for (int n : {2, 1})
            if (DigitalWindow* w = DigitalWindows::Loaded(n); w && mmtty && w->Mmtty == mmtty.get()) w->Mmtty = nullptr;
        mmtty.reset();
        if (savedEngines) gMmttyEngines = savedEngines;
        if (modemsInstalled) gMmvariEngines = savedModems;
        DigitalFrameTest::TearDown();
    }
    // MMTTY as the recording engines play it, at a program path that exists.
    void UseRecordingEngines() {
        if (!savedEngines) savedEngines = gMmttyEngines;
        gMmttyEngines = &engines;
        if (!modemsInstalled) savedModems = gMmvariEngines;
        modemsInstalled = true;
        gMmvariEngines = &modems;
        CommonWithVemb::SaveSetting(QStringLiteral("MMTTY1 Path"), WriteDataFile(QStringLiteral("mmtty/MMTTY.exe"), "stand-in"));
    }
    // fldigi as the stand-in plays it for window 1.
    void UseFldigiStandIn(SwitchTest::FldigiStandIn& fldigi) {
        const QString program = WriteDataFile(QStringLiteral("bin/fake-fldigi"), SwitchTest::FldigiStandIn::Program());
        QFile::setPermissions(program, QFile::permissions(program) | QFileDevice::ExeOwner);
        CommonWithVemb::SaveSetting(QStringLiteral("Fldigi1Path"), program);
        fldigi.SetPidFile(DataFile(QStringLiteral("fldigi1/pid.txt")));
    }
    EntryWindow* Entry(int r) { return gStation ? dynamic_cast<EntryWindow*>(gStation->EntryWindowFor(r)) : nullptr; }
    // Window w runs a recording MMTTY; its control is returned.
    RecordingMmttyControl* JoinMmtty(DigitalWindow* w) {
        savedEngines = gMmttyEngines;
        gMmttyEngines = &engines;
        mmtty = std::make_unique<MmttyAdapter>(w->WindowNr(), host);
        EXPECT_TRUE(mmtty->AcquireEngine());
        w->Mmtty = mmtty.get();
        w->InterfaceType = QStringLiteral("MMTTY");
        return engines.Last(w->WindowNr());
    }
    static std::vector<std::pair<int, int>> PostedOf(const RecordingMmttyControl& c, int message) {
        std::vector<std::pair<int, int>> out;
        for (const auto& p : c.Posted())
            if (p.first == message) out.push_back(p);
        return out;
    }
    SwitchTestMmttyHost host;
    RecordingMmttyEngines engines;
    MmttyEngines* savedEngines = nullptr;
    std::unique_ptr<MmttyAdapter> mmtty;
    FakeMmvariEngines modems;
    MmvariEngines* savedModems = nullptr;
    bool modemsInstalled = false;
    // Outlives the windows, so that a fldigi still running ends through it.
    SwitchTest::FldigiStandIn fldigi;
};

// Window 1 closed: the mode change prepares its settings and opens it, and the engine that
// comes up is the one prepared: MMTTY (recording), the sound-card engine with the mode-list
// entry written (its start sets the mode number from it), fldigi (stand-in) with the modem.
TEST_F(DigitalSwitchTest, ClosedWindowOneIsPreparedByModeAndPreferredEngine) {
    struct Case {
        const char* mode;
        const char* preferred;
        const char* rttyRadioMode;
        const char* engine;  // DI1LastUsedInterface afterwards and the engine running; "" = nothing written, not opened
        int modeNr;          // the digital mode number once the engine runs
        const char* key;     // the further key written, and its value
        const char* value;
    };
    const Case cases[] = {
        {"PSK", "MMVARI", "LSB", "MMVARI", 2, "PSKMODE1", "4"},
        {"PSK", "FLDIGI", "LSB", "Fldigi", 2, "Fldigi1LastUsedMode", "BPSK31"},
        {"RTTY", "MMTTY", "LSB", "MMTTY", 1, "", ""},
        {"RTTY", "MMVARI", "LSB", "MMVARI", 1, "PSKMODE1", "5"},
        {"RTTY", "MMVARI", "USB", "MMVARI", 1, "PSKMODE1", "6"},
        // Any other radio mode takes the engine's first mode-list entry, its GMSK mode.
        {"RTTY", "MMVARI", "FM", "MMVARI", 11, "PSKMODE1", "0"},
        // fldigi last ran BPSK31: the RTTY change must not bring it up in PSK.
        {"RTTY", "FLDIGI", "LSB", "Fldigi", 1, "Fldigi1LastUsedMode", "RTTY"},
        {"PSK", "MMTTY", "LSB", "", 0, "", ""},
        {"SSB", "MMTTY", "LSB", "", 0, "", ""},
    };
    Start();
    UseRecordingEngines();
    EntryWindow* e = Entry(1);
    ASSERT_NE(e, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mode) + " " + c.preferred + " " + c.rttyRadioMode);
        if (DigitalWindow* w = DigitalWindows::Loaded(1)) delete w;
        QCoreApplication::processEvents();
        CommonWithVemb::SaveSetting(QStringLiteral("DI1LastUsedInterface"), QStringLiteral("none yet"));
        CommonWithVemb::SaveSetting(QStringLiteral("Fldigi1LastUsedMode"), QStringLiteral("BPSK31"));
        CommonWithVemb::SaveSetting(QStringLiteral("PSKMODE1"), QStringLiteral("9"));
        CommonWithVemb::SaveSetting(QStringLiteral("PreferredRTTYInterface"), QString::fromLatin1(c.preferred));
        CommonWithVemb::SaveSetting(QStringLiteral("PreferredPSKInterface"), QString::fromLatin1(c.preferred));
        UseFldigiStandIn(fldigi);
        gMode->SetRTTYRadioMode(1, QString::fromLatin1(c.rttyRadioMode));
        gDigitalMode1 = 0;
        e->ReInitializeDigitalPortorLoad(QString::fromLatin1(c.mode));
        const bool opened = *c.engine != 0;
        const QString engine = QString::fromLatin1(c.engine);
        EXPECT_EQ(Get("DI1LastUsedInterface", ""), opened ? engine : QStringLiteral("none yet"));
        if (*c.key) {
            EXPECT_EQ(Get(c.key, ""), QString::fromLatin1(c.value));
        }
        ASSERT_EQ(DigitalWindows::Loaded(1) != nullptr, opened);
        if (!opened) {
            EXPECT_EQ(gDigitalMode1, 0);
            continue;
        }
        DigitalWindow* w = DigitalWindows::Loaded(1);
        EXPECT_EQ(w->InterfaceType, engine);
        if (engine == "Fldigi") {
            // fldigi is up once it answers; its modem gives the mode number.
            EXPECT_TRUE(QTest::qWaitFor([&] { return w->FldigiLoaded == 1; }, 20000));
            EXPECT_EQ(fldigi.Modem(), QString::fromLatin1(c.value));
        } else if (engine == "MMTTY") {
            EXPECT_EQ(w->MMTTYLoaded, 1);
            EXPECT_NE(engines.Last(1), nullptr);
        } else if (engine == "MMVARI") {
            ASSERT_NE(w->PSKEngine, nullptr);
            EXPECT_EQ(w->PSKEngine->ModeSelect(0).currentIndex(), QString::fromLatin1(c.value).toInt());
        }
        EXPECT_TRUE(QTest::qWaitFor([&] { return gDigitalMode1 == c.modeNr; }, 10000)) << "now " << gDigitalMode1;
    }
}

// Window 1 open: the forced switch to the preferred engine, each case starting from the
// engine the case before left running; the sound-card engine only changes its mode list when
// it already runs, and fldigi only its modem.
TEST_F(DigitalSwitchTest, OpenWindowSwitchesToThePreferredEngineForced) {
    struct Case {
        const char* mode;
        const char* preferred;
        const char* engineBefore;
        const char* engineAfter;
        int modeNr;          // the digital mode number once the engine runs
        const char* key;     // PSKMODE1 or Fldigi1LastUsedMode as written, or ""
        const char* value;
        bool swapped;        // the switch ran to its end: the grab list is emptied
    };
    const Case cases[] = {
        {"PSK", "MMVARI", "Other", "MMVARI", 2, "PSKMODE1", "4", true},
        {"RTTY", "MMTTY", "MMVARI", "MMTTY", 1, "", "", true},
        {"RTTY", "MMTTY", "MMTTY", "MMTTY", 1, "", "", true},  // forced: the same engine is restarted
        {"PSK", "MMVARI", "MMTTY", "MMVARI", 2, "PSKMODE1", "4", true},
        // The sound-card engine already runs: its mode list follows, and with it the mode
        // number; nothing is switched.
        {"RTTY", "MMVARI", "MMVARI", "MMVARI", 1, "", "", false},
        {"PSK", "MMVARI", "MMVARI", "MMVARI", 2, "", "", false},
        {"RTTY", "FLDIGI", "MMVARI", "Fldigi", 1, "Fldigi1LastUsedMode", "RTTY", true},
        // fldigi already runs: only its modem changes.
        {"PSK", "FLDIGI", "Fldigi", "Fldigi", 2, "Fldigi1LastUsedMode", "BPSK31", false},
        {"RTTY", "FLDIGI", "Fldigi", "Fldigi", 1, "Fldigi1LastUsedMode", "RTTY", false},
        {"RTTY", "Other", "Fldigi", "Other", 1, "", "", true},
        {"PSK", "FLDIGI", "Other", "Fldigi", 2, "Fldigi1LastUsedMode", "BPSK31", true},
        {"PSK", "MMVARI", "Fldigi", "MMVARI", 2, "PSKMODE1", "4", true},
    };
    SetIni("Radio", "Digital 1 Type", "Other");
    Start();
    UseRecordingEngines();
    UseFldigiStandIn(fldigi);
    gMode->SetRTTYRadioMode(1, QStringLiteral("LSB"));
    EntryWindow* e = Entry(1);
    // The window comes up with the engine of its port.
    DigitalWindow* w = Open(1);
    ASSERT_TRUE(e && w);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mode) + " " + c.preferred + " from " + c.engineBefore);
        ASSERT_EQ(w->InterfaceType, QString::fromLatin1(c.engineBefore));
        w->Calltext->addItem(QStringLiteral("DL1ABC"));
        CommonWithVemb::SaveSetting(QStringLiteral("PreferredRTTYInterface"), QString::fromLatin1(c.preferred));
        CommonWithVemb::SaveSetting(QStringLiteral("PreferredPSKInterface"), QString::fromLatin1(c.preferred));
        CommonWithVemb::SaveSetting(QStringLiteral("PSKMODE1"), QStringLiteral("9"));
        e->ReInitializeDigitalPortorLoad(QString::fromLatin1(c.mode));
        // fldigi starts after a pause in which the program goes on.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !w->IsSwitchingEngine(); }, 10000));
        const QString after = QString::fromLatin1(c.engineAfter);
        if (after == "Fldigi") {
            EXPECT_TRUE(QTest::qWaitFor([&] { return w->FldigiLoaded == 1; }, 20000));
            EXPECT_TRUE(QTest::qWaitFor([&] { return fldigi.Modem() == QString::fromLatin1(c.value); }, 10000)) << "now " << fldigi.Modem().toStdString();
        }
        EXPECT_EQ(w->InterfaceType, after);
        EXPECT_EQ(Get("DI1LastUsedInterface", ""), after);
        if (*c.key) {
            EXPECT_EQ(Get(c.key, ""), QString::fromLatin1(c.value));
        } else if (QString::fromLatin1(c.engineBefore) != "MMVARI") {
            // (A sound-card engine that is stopped stores its own entry as it goes.)
            EXPECT_EQ(Get("PSKMODE1", ""), "9") << "no mode-list entry written";
        }
        if (after == "MMVARI") {
            ASSERT_NE(w->PSKEngine, nullptr);
            EXPECT_EQ(w->PSKEngine->ModeSelect(0).currentIndex(), c.modeNr == 1 ? 5 : 4);
            EXPECT_TRUE(w->PSKLoaded);
        } else {
            EXPECT_EQ(w->PSKEngine, nullptr) << "the sound-card engine is unloaded";
        }
        if (after == "MMTTY") {
            EXPECT_EQ(w->MMTTYLoaded, 1);
        } else {
            EXPECT_EQ(w->Mmtty, nullptr) << "MMTTY is let go";
        }
        EXPECT_TRUE(QTest::qWaitFor([&] { return gDigitalMode1 == c.modeNr; }, 10000)) << "now " << gDigitalMode1;
        EXPECT_EQ(w->Calltext->count(), c.swapped ? 0 : 1) << "a switch empties the grab list";
        w->Calltext->clear();
    }
    // Not forced, the same engine: only the RX boxes are emptied.
    w->Calltext->addItem(QStringLiteral("DL1ABC"));
    w->PSKRTTYSwap(1, 0);
    EXPECT_EQ(w->Calltext->count(), 1);
    // MMTTY on a TNC window is refused.
    w->PSKRTTYSwap(3, 1);
    ASSERT_EQ(w->InterfaceType, QStringLiteral("Other"));
    w->PSKRTTYSwap(0, 1);
    EXPECT_EQ(w->InterfaceType, QStringLiteral("Other"));
    EXPECT_EQ(w->Mmtty, nullptr);
}

// Window 2 closed: with one digital port shared in two-window mode it follows window 1; in SO2R
// its settings are prepared; in SO1V nothing happens.
TEST_F(DigitalSwitchTest, ClosedWindowTwoFollowsTheStationSetUp) {
    Start();
    EntryWindow* e2 = TovoLoggerCommon::SecondEntryWindow();
    ASSERT_NE(e2, nullptr);
    CommonWithVemb::SaveSetting(QStringLiteral("PreferredRTTYInterface"), QStringLiteral("MMVARI"));
    gMode->SetRTTYRadioMode(2, QStringLiteral("USB"));
    const bool so2r = gSO2R, so2v = gSO2V, two = gTwoWindow;
    gSO2R = gSO2V = gTwoWindow = false;
    CommonWithVemb::SaveSetting(QStringLiteral("DI2LastUsedInterface"), QStringLiteral("unset"));
    CommonWithVemb::SaveSetting(QStringLiteral("PSKMODE21"), 9);
    e2->ReInitializeDigitalPortorLoad(QStringLiteral("RTTY"));
    EXPECT_EQ(Get("DI2LastUsedInterface", ""), QStringLiteral("unset")) << "SO1V: nothing";
    EXPECT_EQ(Get("PSKMODE21", ""), QStringLiteral("9"));
    gSO2R = true;
    e2->ReInitializeDigitalPortorLoad(QStringLiteral("RTTY"));
    EXPECT_EQ(Get("DI2LastUsedInterface", ""), QStringLiteral("MMVARI"));
    EXPECT_EQ(Get("PSKMODE21", ""), QStringLiteral("6"));
    EXPECT_EQ(gDigitalMode2, 1);
    EXPECT_EQ(DigitalWindows::Loaded(2), nullptr) << "\"Digital 2 Type\" is None";
    gSO2R = so2r;
    gSO2V = so2v;
    gTwoWindow = two;
}

// Run with both options turns AFC on and NET off; S&P the reverse; HAM default every time.
TEST_F(DigitalSwitchTest, RunAndSearchAndPounceSwitchMmttyAfcAndNet) {
    Start();
    EntryWindow* e = Entry(1);
    DigitalWindow* w = Open(1);
    ASSERT_TRUE(e && w);
    RecordingMmttyControl* control = JoinMmtty(w);
    ASSERT_NE(control, nullptr);
    CommonWithVemb::SaveSetting(QStringLiteral("MMTTYTurnAFCoffWithSP"), true);
    CommonWithVemb::SaveSetting(QStringLiteral("MMTTYSendHamDefault"), true);
    w->mnuNetOnOffwithRun->setChecked(true);
    control->ClearCalls();
    e->RunBox->setChecked(true);
    e->RunBox_MouseUp();
    auto switches = PostedOf(*control, MmttyMessages::kSwitches);
    ASSERT_EQ(switches.size(), 2u);
    EXPECT_TRUE(switches[0].second & MmttyMessages::kAfcBit) << "AFC on";
    EXPECT_FALSE(switches[1].second & MmttyMessages::kNetBit) << "NET off";
    EXPECT_EQ(PostedOf(*control, MmttyMessages::kHamDefault).size(), 1u);
    control->ClearCalls();
    e->RunBox->setChecked(false);
    e->RunBox_MouseUp();
    switches = PostedOf(*control, MmttyMessages::kSwitches);
    ASSERT_EQ(switches.size(), 2u);
    EXPECT_FALSE(switches[0].second & MmttyMessages::kAfcBit) << "AFC off";
    EXPECT_TRUE(switches[1].second & MmttyMessages::kNetBit) << "NET on";
    EXPECT_EQ(PostedOf(*control, MmttyMessages::kHamDefault).size(), 1u);
    // The macros reach the transmitting window only; 0 names none.
    control->ClearCalls();
    gTransmittingDI = 0;
    w->SetAFCStatus(7);
    EXPECT_TRUE(control->Posted().empty());
    w->SetAFCStatus(0);
    w->SetNetStatus(1);
    switches = PostedOf(*control, MmttyMessages::kSwitches);
    ASSERT_EQ(switches.size(), 2u);
    EXPECT_TRUE(switches[0].second & MmttyMessages::kAfcBit);
    EXPECT_FALSE(switches[1].second & MmttyMessages::kNetBit);
    // ChangeBaudRate reaches MMTTY only in RTTY.
    control->ClearCalls();
    gDigitalMode1 = 2;
    w->ChangeBaudRate(7500);
    EXPECT_TRUE(control->Posted().empty());
}

// Align: MMTTY's mark to the align tone, the radio moved by the difference in the sideband's
// direction; the local-spot option keeps its value whatever the engine.
TEST_F(DigitalSwitchTest, AlignMovesTheRadioBySidebandAndKeepsTheSpotOption) {
    struct Case {
        const char* engine;
        const char* radioMode;
        int mark;
        double expectedKHz;
        bool spotOption;
    };
    const Case cases[] = {
        {"MMTTY", "LSB", 2225, 14079.9, true},
        {"MMTTY", "RTTY", 2225, 14079.9, false},
        {"MMTTY", "USB", 2225, 14080.1, true},
        {"MMTTY", "USB", 2025, 14079.9, false},
        {"MMTTY", "FM", 2225, 14080.0, true},
        {"MMVARI", "USB", 2225, 14080.0, false},
        {"Other", "USB", 2225, 14080.0, true},
    };
    Start();
    EntryWindow* e = Entry(1);
    DigitalWindow* w = Open(1);
    ASSERT_TRUE(e && w);
    RecordingMmttyControl* control = JoinMmtty(w);
    ASSERT_NE(control, nullptr);
    const auto radio = w->DIRadio();
    ASSERT_NE(radio, nullptr);
    gDigitalMode1 = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.engine) + " " + c.radioMode + " " + std::to_string(c.mark));
        w->InterfaceType = QString::fromLatin1(c.engine);
        radio->SetFrequency(14080.0, false, false, false, true);
        radio->SetMode(QString::fromLatin1(c.radioMode));
        control->RaiseFrequencyBlock(c.mark, c.mark + 170);
        control->ClearCalls();
        gSpotAllCallsLocally = c.spotOption;
        w->Alignbtn_Click();
        EXPECT_NEAR(radio->Frequency(), c.expectedKHz, 1e-6);
        EXPECT_EQ(gSpotAllCallsLocally, c.spotOption);
        const bool moved = std::abs(c.expectedKHz - 14080.0) > 1e-6;
        if (moved) {
            EXPECT_NEAR(e->SpotLocalCallFreq, c.expectedKHz, 1e-6);
            const auto marks = PostedOf(*control, MmttyMessages::kMarkTone);
            const auto spaces = PostedOf(*control, MmttyMessages::kSpaceTone);
            ASSERT_EQ(marks.size(), 1u);
            ASSERT_EQ(spaces.size(), 1u);
            EXPECT_EQ(marks[0].second, 2125);
            EXPECT_EQ(spaces[0].second, 2125 + 170);
        }
    }
    gSpotAllCallsLocally = true;
}

// Clr RX scrolls the text away with blank lines and keeps it; "Empty RX Window Buffer" empties.
TEST_F(DigitalSwitchTest, ClearRxScrollsTheTextAwayAndEmptyBufferEmptiesIt) {
    Start();
    DigitalWindow* w = Open(1);
    ASSERT_NE(w, nullptr);
    RxBox* box = w->rtfRX[0];
    ASSERT_NE(box, nullptr);
    QString text = QStringLiteral("CQ TEST DL1ABC\r\n");
    w->RxComData(text, w->Twin().mainBase);
    ASSERT_TRUE(box->toPlainText().contains(QStringLiteral("DL1ABC")));
    w->ClearRx_Click();
    EXPECT_TRUE(box->toPlainText().contains(QStringLiteral("DL1ABC"))) << "the text stays";
    EXPECT_TRUE(box->toPlainText().endsWith(QStringLiteral("  \n")) || box->toPlainText().endsWith(QStringLiteral("  ")))
        << box->toPlainText().toStdString();
    w->mnuClrRXBuffer_Click();
    EXPECT_TRUE(box->toPlainText().isEmpty());
}

// Leaving digital mode: an engine on its own sound-card port keeps running; fldigi always ends
// and the mode number clears once the 2 s pause for the port is over.
TEST_F(DigitalSwitchTest, LeavingDigitalModeKeepsOrEndsTheEngine) {
    Start();
    EntryWindow* e = Entry(1);
    DigitalWindow* w = Open(1);
    ASSERT_TRUE(e && w);
    RecordingMmttyControl* control = JoinMmtty(w);
    ASSERT_NE(control, nullptr);
    const auto radio = w->DIRadio();
    ASSERT_NE(radio, nullptr);
    gDigitalPort1 = nullptr;
    gDigitalMode1 = 1;
    radio->SetDigiOffset(2.125);
    e->CloseDigitalPortforModeChange();
    EXPECT_EQ(gDigitalMode1, 0);
    EXPECT_EQ(radio->DigiOffset(), 0);
    EXPECT_NE(w->Mmtty->Control(), nullptr) << "MMTTY keeps running";
    EXPECT_EQ(w->InterfaceType, QStringLiteral("MMTTY"));

    w->InterfaceType = QStringLiteral("Fldigi");
    w->FldigiLoaded = 1;
    gDigitalMode1 = 1;
    e->CloseDigitalPortforModeChange();
    EXPECT_EQ(w->FldigiLoaded, 0) << "fldigi is ended";
    EXPECT_EQ(gDigitalMode1, 1) << "the port is taken back only after the pause";
    EXPECT_TRUE(QTest::qWaitFor([&] { return gDigitalMode1 == 0; }, 10000)) << "now " << gDigitalMode1;
}

// One digital port, which also keys CW: with window 1 open in two-window mode, radio 2's mode
// change only copies window 1's mode number; leaving digital mode ends fldigi and gives the
// port back to the logger after the pause.
TEST_F(DigitalSwitchTest, OneDigitalPortKeyingCwIsSharedAndTakenBackWhenFldigiHasEnded) {
    TestSupport::PtyPair pty;
    ASSERT_TRUE(pty.IsOpen());
    SetIni("Ports", "IsDigitalPort1", "True");
    SetIni("Ports", "IsOtherPort1", "True");
    SetIni("Ports", "DTRFunction1", "CW");
    SetIni("Ports", "AssociatedDigWndNr1", "1");
    SetIni("Ports", "PortDevice1", pty.SlaveName());
    Start();
    UseFldigiStandIn(fldigi);
    CommonWithVemb::SaveSetting(QStringLiteral("PreferredRTTYInterface"), QStringLiteral("FLDIGI"));
    EntryWindow* e = Entry(1);
    EntryWindow* e2 = TovoLoggerCommon::SecondEntryWindow();
    ASSERT_TRUE(e && e2);
    e->ReInitializeDigitalPortorLoad(QStringLiteral("RTTY"));
    DigitalWindow* w = DigitalWindows::Loaded(1);
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return w->FldigiLoaded == 1; }, 20000));
    TovoPort* port = w->DigitalPort();
    ASSERT_NE(port, nullptr);
    EXPECT_TRUE(port->IsCWPort());
    EXPECT_FALSE(port->IsPortOpen()) << "fldigi holds the port";

    const bool two = gTwoWindow;
    gTwoWindow = true;
    CommonWithVemb::SaveSetting(QStringLiteral("DI2LastUsedInterface"), QStringLiteral("unset"));
    gDigitalMode2 = 0;
    e2->ReInitializeDigitalPortorLoad(QStringLiteral("PSK"));
    EXPECT_EQ(gDigitalMode2, 1) << "window 1's RTTY";
    EXPECT_EQ(Get("DI2LastUsedInterface", ""), QStringLiteral("unset"));
    EXPECT_EQ(DigitalWindows::Loaded(2), nullptr);
    gTwoWindow = two;

    gDigitalPort1 = port;
    e->CloseDigitalPortforModeChange();
    EXPECT_EQ(w->FldigiLoaded, 0) << "fldigi is ended";
    EXPECT_EQ(gDigitalMode1, 1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return gDigitalMode1 == 0 && port->IsPortOpen(); }, 10000))
        << "mode " << gDigitalMode1 << ", port open " << port->IsPortOpen();
    gDigitalPort1 = nullptr;
}

// The three lock-out items: one ticked, the mode kept and saved.
TEST_F(DigitalSwitchTest, TxLockoutItemsTickOneAndSaveTheMode) {
    Start();
    EntryWindow* e = Entry(1);
    ASSERT_NE(e, nullptr);
    for (int mode : {2, 1, 0}) {
        SCOPED_TRACE(mode);
        e->MenuItem(QStringLiteral("mnu_TxLockout"), mode)->trigger();
        EXPECT_EQ(gSO2RSingleTxLockout, mode);
        EXPECT_EQ(Get("SO2R SingleTxLockout", ""), QString::number(mode));
        for (int i = 0; i <= 2; ++i) EXPECT_EQ(e->MenuItem(QStringLiteral("mnu_TxLockout"), i)->isChecked(), i == mode);
    }
}

// Engines that cannot run here: an operator's stored MMVARI or MMTTY (or none stored at all) gives
// way to fldigi when fldigi is found; no "PSK Engine" window opens, the RTTY mode stays, the
// Interface menu offers only what runs, the status line names the engine in use and the "TX"
// mark is shown, not red. Where nothing else runs the stored choice stays and says so.
TEST_F(DigitalSwitchTest, EnginesThatCannotRunHereGiveWayToFldigiAndAreNotOffered) {
    struct Case {
        const char* stored;  // DI1LastUsedInterface; "" = never stored (the shipped default)
        bool fldigiFound;
        bool mmvariRuns;     // the recording engines installed
        const char* engine;  // what the window runs
    };
    const Case cases[] = {
        {"", true, false, "Fldigi"},       {"MMVARI", true, false, "Fldigi"}, {"MMTTY", true, false, "Fldigi"},
        {"MMVARI", true, true, "MMVARI"},  {"Dxp38", true, false, "Fldigi"},  {"MMVARI", false, false, "MMVARI"},
    };
    Start();
    EntryWindow* e = Entry(1);
    ASSERT_NE(e, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.stored) + (c.fldigiFound ? " fldigi found" : " no fldigi") + (c.mmvariRuns ? " MMVARI runs" : ""));
        if (*c.stored)
            SetIni("Configurer", "DI1LastUsedInterface", QString::fromLatin1(c.stored));
        else
            Platform::IniFile(DataFile("Tovo Logger.ini")).Write("Configurer", "DI1LastUsedInterface", QString());
        if (c.fldigiFound)
            UseFldigiStandIn(fldigi);
        else
            CommonWithVemb::SaveSetting(QStringLiteral("Fldigi1Path"), NoFldigi());
        if (c.mmvariRuns) UseRecordingEngines();
        e->StatusPanels[0]->clear();
        gDigitalMode1 = 1;
        DigitalWindow* w = Open(1);
        ASSERT_NE(w, nullptr);
        const QString engine = QString::fromLatin1(c.engine);
        EXPECT_EQ(w->InterfaceType, engine);
        if (engine == "Fldigi") {
            EXPECT_TRUE(QTest::qWaitFor([&] { return w->FldigiLoaded == 1; }, 20000));
            EXPECT_EQ(Get("DI1LastUsedInterface", ""), engine);
            EXPECT_EQ(w->PSKEngine, nullptr) << "no PSK Engine window";
            EXPECT_EQ(gDigitalMode1, 1) << "the entry window stays in RTTY";
            EXPECT_TRUE(QTest::qWaitFor([&] { return e->StatusPanels[0]->text() == "Fldigi: running"; }, 10000))
                << e->StatusPanels[0]->text().toStdString();
        } else if (!c.mmvariRuns) {
            EXPECT_EQ(e->StatusPanels[0]->text(), "MMVARI: not available");
        }
        // The Interface menu: MMVARI, MMTTY, fldigi, TNC, DXP-38 only where they run.
        // (The recording engines bring MMTTY, with its path, too.)
        const bool offered[] = {c.mmvariRuns, c.mmvariRuns, c.fldigiFound, false, false};
        for (int i = 0; i < 5; ++i) EXPECT_EQ(w->mnumodedisplay[size_t(i)]->isVisible(), offered[i]) << "entry " << i;
        // The "TX" mark of the window that owns transmit: only with an engine that runs, never red.
        const bool runs = c.fldigiFound || c.mmvariRuns;
        EXPECT_EQ(w->TxDot->isVisible(), runs);
        EXPECT_FALSE(w->TxDot->styleSheet().contains("red"));
        delete w;
        QCoreApplication::processEvents();
        if (c.mmvariRuns) {
            gMmvariEngines = savedModems;
            gMmttyEngines = savedEngines;
            modemsInstalled = false;
            savedEngines = nullptr;
        }
        if (c.fldigiFound) ASSERT_TRUE(QTest::qWaitFor([&] { return fldigi.Pid() == 0; }, 10000)) << "our fldigi ended";
    }
}

// The engine a change to RTTY or PSK asks for: the operator's preference, unless that sound-card
// engine cannot run here and fldigi can.
TEST_F(DigitalSwitchTest, PreferredEngineThatCannotRunHereGivesWayToFldigi) {
    struct Case {
        const char* mode;
        const char* preferred;  // "" = never stored (the shipped default)
        bool fldigiFound;
        bool mmvariRuns;
        const char* asked;
    };
    const Case cases[] = {
        {"PSK", "", true, false, "FLDIGI"},        {"RTTY", "", true, false, "FLDIGI"},
        {"PSK", "MMVARI", true, false, "FLDIGI"},  {"RTTY", "MMTTY", true, false, "FLDIGI"},
        {"PSK", "MMVARI", true, true, "MMVARI"},   {"RTTY", "MMTTY", true, true, "MMTTY"},
        {"PSK", "MMVARI", false, false, "MMVARI"}, {"RTTY", "Other", true, false, "Other"},
        {"SSB", "MMVARI", true, false, ""},
    };
    Start();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mode) + " " + c.preferred + (c.fldigiFound ? " fldigi found" : "") + (c.mmvariRuns ? " engines run" : ""));
        for (const char* key : {"PreferredRTTYInterface", "PreferredPSKInterface"})
            Platform::IniFile(DataFile("Tovo Logger.ini")).Write("Configurer", key, QString::fromLatin1(c.preferred));
        CommonWithVemb::SaveSetting(QStringLiteral("Fldigi1Path"),
                                    c.fldigiFound ? WriteDataFile(QStringLiteral("bin/fldigi"), "#!/bin/sh\n") : NoFldigi());
        if (c.fldigiFound) QFile::setPermissions(DataFile("bin/fldigi"), QFile::permissions(DataFile("bin/fldigi")) | QFileDevice::ExeOwner);
        MmttyEngines* const programEngines = gMmttyEngines;
        MmvariEngines* const programModems = gMmvariEngines;
        if (c.mmvariRuns) {
            gMmttyEngines = &engines;
            gMmvariEngines = &modems;
        }
        CommonWithVemb::SaveSetting(QStringLiteral("MMTTY1 Path"),
                                    c.mmvariRuns ? WriteDataFile(QStringLiteral("mmtty/MMTTY.exe"), "stand-in") : QStringLiteral("Not Set"));
        EXPECT_EQ(DigitalWindow::PreferredInterface(1, QString::fromLatin1(c.mode)), QString::fromLatin1(c.asked));
        gMmttyEngines = programEngines;
        gMmvariEngines = programModems;
    }
}

// fldigi's lock follows a change between Run and S&P: the two options are offered with fldigi,
// keep their checks, and NET on S&P locks fldigi, off on Run unlocks it.
TEST_F(DigitalSwitchTest, FldigiLockFollowsRunChangeThroughTheNetOption) {
    Start();
    UseFldigiStandIn(fldigi);
    SetIni("Configurer", "DI1LastUsedInterface", "Fldigi");
    EntryWindow* e = Entry(1);
    DigitalWindow* w = Open(1);
    ASSERT_TRUE(e && w);
    ASSERT_TRUE(QTest::qWaitFor([&] { return w->FldigiLoaded == 1; }, 20000));
    EXPECT_TRUE(w->mnuNetOnOffwithRun->isVisible());
    EXPECT_TRUE(w->mnuAFCwithCQ->isVisible());
    EXPECT_FALSE(w->mnuNetOnOffwithRun->isChecked());
    w->mnuNetOnOffwithRun->trigger();
    w->mnuAFCwithCQ->trigger();
    EXPECT_TRUE(w->mnuNetOnOffwithRun->isChecked());
    EXPECT_EQ(Get("Net Toggle w/ Run1", ""), QStringLiteral("True")) << "kept at once";
    EXPECT_EQ(Get("AFC Toggle w/ CQ1", ""), QStringLiteral("True"));
    auto locks = [&] {
        QStringList out;
        for (const auto& call : fldigi.server.Calls())
            if (call.method == QLatin1String("main.set_lock")) out << QString::number(call.params.value(0).intValue);
        return out;
    };
    fldigi.server.ClearCalls();
    for (bool run : {true, false, true}) {
        e->RunBox->setChecked(run);
        e->RunBox_MouseUp();
        EXPECT_EQ(DigitalEngines::ButtonColour(w->FldigiLockCtrl),
                  run ? QApplication::palette().color(QPalette::Button) : QColor(192, 255, 192))
            << (run ? "Run: unlocked" : "S&P: locked");
    }
    EXPECT_EQ(locks(), QStringList({"0", "1", "0"})) << fldigi.server.Methods().join(' ').toStdString();
    // Without the option a Run change leaves the lock alone.
    w->mnuNetOnOffwithRun->trigger();
    fldigi.server.ClearCalls();
    e->RunBox->setChecked(false);
    e->RunBox_MouseUp();
    EXPECT_TRUE(locks().isEmpty());
    // The checks come back with the next start of the window.
    delete w;
    QCoreApplication::processEvents();
    ASSERT_TRUE(QTest::qWaitFor([&] { return fldigi.Pid() == 0; }, 10000));
    w = Open(1);
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(w->mnuNetOnOffwithRun->isChecked());
    EXPECT_TRUE(w->mnuAFCwithCQ->isChecked());
}

// The unload gives the port back to the logger's own CW use only once the engine has had 2000
// ms by the program's clock to let it go, and the closing window waits for nothing.
TEST_F(DigitalSwitchTest, UnloadGivesThePortBackAfterTheEnginesTimeByTheProgramClock) {
    TestSupport::PtyPair pty;
    ASSERT_TRUE(pty.IsOpen());
    SetIni("Ports", "IsDigitalPort1", "True");
    SetIni("Ports", "IsOtherPort1", "True");
    SetIni("Ports", "DTRFunction1", "CW");
    SetIni("Ports", "AssociatedDigWndNr1", "1");
    SetIni("Ports", "PortDevice1", pty.SlaveName());
    Start();
    UseFldigiStandIn(fldigi);
    SetIni("Configurer", "DI1LastUsedInterface", "Fldigi");
    DigitalWindow* w = Open(1);
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return w->FldigiLoaded == 1; }, 20000));
    TovoPort* port = w->DigitalPort();
    ASSERT_NE(port, nullptr);
    ASSERT_FALSE(port->IsPortOpen()) << "fldigi holds the port";
    // The program's clock, moved by the test.
    struct Clock {
        QDateTime now = QDateTime(QDate(2026, 12, 16), QTime(9, 0), Qt::UTC);
        Clock() { CW::SetUtcNowSource([this] { return now; }); }
        ~Clock() { CW::SetUtcNowSource({}); }
    } clock;
    QDateTime& now = clock.now;
    delete w;
    QTest::qWait(300);
    EXPECT_FALSE(port->IsPortOpen()) << "not before the engine's time";
    now = now.addMSecs(1900);
    QTest::qWait(300);
    EXPECT_FALSE(port->IsPortOpen());
    now = now.addMSecs(100);
    EXPECT_TRUE(QTest::qWaitFor([&] { return port->IsPortOpen(); }, 5000));
}

}  // namespace
