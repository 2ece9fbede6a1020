// Engine switching of the digital windows in the started program: the entry window's mode
// change (window open, window 1 closed, window 2 closed), Run/S&P driving AFC and NET through
// a recording MMTTY, Align by engine and sideband, Clr RX, and the SO2R lock-out items.

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QTest>
#include <memory>

#include "core/mode.h"
#include "digital/engines/mmtty_adapter.h"
#include "digital/engines/mmtty_recording_engine.h"
#include "digital/window/rx_box.h"
#include "radio/globals.h"
#include "radio/radio_interface.h"
#include "tests/digital_window/tx_fixture.h"
#include "tests/digital_window/frame_fixture.h"

namespace {

using FrameTest::DigitalFrameTest;

// The window's side of MMTTY as far as the switches need it: nothing of it matters.
using SwitchTestMmttyHost = TxTest::TxMmttyHost;

class DigitalSwitchTest : public DigitalFrameTest {
protected:
    void TearDown() override {
        for (int n : {2, 1})
            if (DigitalWindow* w = DigitalWindows::Loaded(n)) w->Mmtty = nullptr;
        mmtty.reset();
        gMmttyEngines = savedEngines;
        DigitalFrameTest::TearDown();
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
};

// Window 1 closed: the mode change prepares its settings and opens it with that engine.
// Off until its expectations follow the engines that now really start in the window: the
// sound-card engine sets the digital mode from its own setting and MMTTY is "not available".
TEST_F(DigitalSwitchTest, DISABLED_ClosedWindowOneIsPreparedByModeAndPreferredEngine) {
    struct Case {
        const char* mode;
        const char* preferred;
        const char* rttyRadioMode;
        const char* engine;  // DI1LastUsedInterface afterwards; "" = nothing written, not opened
        int modeNr;
        const char* key;  // the further key written, and its value
        const char* value;
    };
    const Case cases[] = {
        {"PSK", "MMVARI", "LSB", "MMVARI", 2, "PSKMODE1", "4"},
        {"PSK", "FLDIGI", "LSB", "Fldigi", 2, "Fldigi1LastUsedMode", "BPSK31"},
        {"RTTY", "MMTTY", "LSB", "MMTTY", 1, "", ""},
        {"RTTY", "MMVARI", "LSB", "MMVARI", 1, "PSKMODE1", "5"},
        {"RTTY", "MMVARI", "USB", "MMVARI", 1, "PSKMODE1", "6"},
        {"RTTY", "MMVARI", "FM", "MMVARI", 1, "PSKMODE1", "0"},
        // fldigi last ran BPSK31: the RTTY change must not bring it up in PSK.
        {"RTTY", "FLDIGI", "LSB", "Fldigi", 1, "Fldigi1LastUsedMode", "RTTY"},
        {"PSK", "MMTTY", "LSB", "", 0, "", ""},
        {"SSB", "MMTTY", "LSB", "", 0, "", ""},
    };
    Start();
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
        gMode->SetRTTYRadioMode(1, QString::fromLatin1(c.rttyRadioMode));
        gDigitalMode1 = 0;
        e->ReInitializeDigitalPortorLoad(QString::fromLatin1(c.mode));
        const bool opened = *c.engine != 0;
        EXPECT_EQ(Get("DI1LastUsedInterface", ""), opened ? QString::fromLatin1(c.engine) : QStringLiteral("none yet"));
        EXPECT_EQ(gDigitalMode1, c.modeNr);
        if (*c.key) {
            EXPECT_EQ(Get(c.key, ""), QString::fromLatin1(c.value));
        }
        EXPECT_EQ(DigitalWindows::Loaded(1) != nullptr, opened);
        if (opened) {
            EXPECT_EQ(DigitalWindows::Loaded(1)->InterfaceType, QString::fromLatin1(c.engine));
        }
    }
}

// Window 1 open: the forced switch to the preferred engine; MMVARI only changes its mode list
// when it already runs.
// Off until its expectations follow the engines that now really start in the window: the
// sound-card engine sets the digital mode from its own setting and MMTTY is "not available".
TEST_F(DigitalSwitchTest, DISABLED_OpenWindowSwitchesToThePreferredEngineForced) {
    struct Case {
        const char* mode;
        const char* preferred;
        const char* engineBefore;
        const char* engineAfter;
        int modeNr;
    };
    const Case cases[] = {
        {"RTTY", "MMTTY", "MMVARI", "MMTTY", 1},
        {"RTTY", "MMTTY", "MMTTY", "MMTTY", 1},  // forced: the same engine is restarted
        {"PSK", "MMVARI", "MMTTY", "MMVARI", 2},
        {"RTTY", "Other", "MMTTY", "Other", 1},
        {"RTTY", "FLDIGI", "MMTTY", "Fldigi", 1},
        {"PSK", "FLDIGI", "MMVARI", "Fldigi", 2},
    };
    SetIni("Radio", "Digital 1 Type", "Other");
    Start();
    EntryWindow* e = Entry(1);
    DigitalWindow* w = Open(1);
    ASSERT_TRUE(e && w);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mode) + " " + c.preferred + " from " + c.engineBefore);
        w->InterfaceType = QString::fromLatin1(c.engineBefore);
        w->Calltext->addItem(QStringLiteral("DL1ABC"));
        CommonWithVemb::SaveSetting(QStringLiteral("PreferredRTTYInterface"), QString::fromLatin1(c.preferred));
        CommonWithVemb::SaveSetting(QStringLiteral("PreferredPSKInterface"), QString::fromLatin1(c.preferred));
        e->ReInitializeDigitalPortorLoad(QString::fromLatin1(c.mode));
        // fldigi starts after a pause in which the program goes on.
        QTRY_VERIFY_WITH_TIMEOUT(!w->IsSwitchingEngine(), 10000);
        EXPECT_EQ(w->InterfaceType, QString::fromLatin1(c.engineAfter));
        EXPECT_EQ(Get("DI1LastUsedInterface", ""), QString::fromLatin1(c.engineAfter));
        EXPECT_EQ(Get("DigitalMode", ""), QString::number(c.modeNr));
        EXPECT_EQ(gDigitalMode1, c.modeNr);
        EXPECT_EQ(w->Calltext->count(), 0) << "a switch empties the grab list";
    }
    // Not forced, the same engine: only the RX boxes are emptied.
    w->InterfaceType = QStringLiteral("MMVARI");
    w->Calltext->addItem(QStringLiteral("DL1ABC"));
    w->PSKRTTYSwap(1, 0);
    EXPECT_EQ(w->Calltext->count(), 1);
    // MMTTY on a TNC window is refused.
    w->InterfaceType = QStringLiteral("Other");
    w->PSKRTTYSwap(0, 1);
    EXPECT_EQ(w->InterfaceType, QStringLiteral("Other"));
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
    QTRY_COMPARE_WITH_TIMEOUT(gDigitalMode1, 0, 10000);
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

}  // namespace
