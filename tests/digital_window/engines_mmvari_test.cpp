// Digital window 1 with the MMVARI engine in the program started on a fresh data folder: the
// engine start binds and shows the MMVARI engine window on the modem the program gets (the
// fake in these tests, the program's own "not available" one in the last), received text
// reaches the window, a send keys the station and the end of it runs the window's steps in the
// MMVARI order.

#include <gtest/gtest.h>

#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTextCursor>
#include <QTest>
#include <functional>

#include "core/globals.h"
#include "core/settings_store.h"
#include "core/window_layouts.h"
#include "digital/engines/digital_setup_globals.h"
#include "digital/engines/mmvari_control.h"
#include "digital/engines/mmvari_engine_window.h"
#include "digital/engines/mmvari_fake.h"
#include "digital/engines/mmvari_rx_browser.h"
#include "digital/engines/rx_word_click.h"
#include "digital/window/digital_window_mmvari_browser.h"
#include "digital/window/digital_window_serial_engines.h"
#include "digital/window/rx_box.h"
#include "messages/globals.h"
#include "platform/ini_file.h"
#include "platform/msg_box.h"
#include "radio/radio_interface.h"
#include "station/station.h"
#include "logdb/message_files.h"
#include "tests/digital_window/end_steps_recorder.h"
#include "tests/digital_window/frame_fixture.h"

namespace {

class EnginesMmvariTest : public FrameTest::DigitalFrameTest {
protected:
    void SetUp() override {
        DigitalFrameTest::SetUp();
        SetIni("Radio", "DI1LastUsedInterface", "MMVARI");
        // COM2 is window 1's digital port; its RTS line keys the transmitter.
        SetIni("Ports", "IsDigitalPort1", "True");
        SetIni("Ports", "AssociatedDigWndNr1", "1");
        SetIni("Ports", "RTSFunction1", "PTT");
    }
    void TearDown() override {
        if (installed) gMmvariEngines = installed;
        gDigitalTransmitting = false;
        gDigitalXmitOn = false;
        gSendGuard1 = false;
        for (QString& type : gDigitalPortType) type.clear();
        DigitalFrameTest::TearDown();
    }
    // The program started, the fake modem provider put in place of the program's, window 1 open.
    void OpenWithFake(const std::function<void()>& seed = {}) {
        Start();
        if (seed) seed();
        installed = gMmvariEngines;
        gMmvariEngines = &engines;
        w = Open(1);
        ASSERT_NE(w, nullptr);
        ASSERT_NE(w->PSKEngine, nullptr);
        modem = engines.Last(1);
        ASSERT_NE(modem, nullptr);
    }

    FakeMmvariEngines engines;
    MmvariEngines* installed = nullptr;
    DigitalWindow* w = nullptr;
    FakeMmvari* modem = nullptr;
};

// The engine start binds the engine window to the window and shows it, set up from the settings.
TEST_F(EnginesMmvariTest, TheEngineStartShowsTheEngineWindowSetUpFromTheSettings) {
    OpenWithFake([] {
        CommonWithVemb::SaveSetting("PSKRXFreq0", 300);  // below 500: the default tone
        CommonWithVemb::SaveSetting("PSKSquelchlevel", 250);
    });
    PskEngineWindow* engine = w->PSKEngine;
    EXPECT_EQ(engine->objectName(), "PSKEngine");
    EXPECT_EQ(engine->windowTitle(), "PSK Engine");
    EXPECT_TRUE(engine->isVisible());
    EXPECT_TRUE(engine->IsModemAvailable());
    EXPECT_EQ(modem->Written(83, 0).toString(), "1500");
    EXPECT_EQ(modem->Written(85, 0).toString(), "250");
    EXPECT_TRUE(modem->Written(22).isValid()) << "the sound card";
    EXPECT_EQ(modem->Written(36).toString(), "COM2") << "the window's digital port keys";
    EXPECT_EQ(modem->Written(98, 0).toString(), "True") << "on RTS";
    EXPECT_EQ(w->InterfaceType, "MMVARI");
    EXPECT_TRUE(w->PSKLoaded);
    EXPECT_EQ(w->windowTitle(), "Digital Interface Soundcard (MMVARI)");
    EXPECT_EQ(Get("DI1LastUsedInterface", ""), "MMVARI");
    // The PSK message buttons: the set written on the fresh data folder, its captions shown.
    EXPECT_EQ(w->MacroSetName, "SoundcardPSK");
    const QList<TovoLoggerCommon::MacroRow> pskRows = TovoLoggerCommon::MacroRows(TovoLoggerCommon::kPSKButtons);
    ASSERT_FALSE(pskRows.isEmpty());
    EXPECT_EQ(w->Macro[0]->text(), pskRows[0].caption);
    EXPECT_EQ(engines.created, 1);

    // Its place is kept with the window layouts and at its unload.
    SaveAndRestoreAllWindows::SaveAllWindowPositions(QStringLiteral(" EnginesMmvari"));
    EXPECT_NE(Platform::IniFile(gIniFilePath + " EnginesMmvari").Read("PSKEngine", "Left", ""), "");
    delete w;
    w = nullptr;
    QCoreApplication::processEvents();
    const Platform::IniFile ini(gIniFilePath);
    EXPECT_NE(ini.Read("PSKEngine", "Left", ""), "");
    EXPECT_EQ(ini.Read("PSKEngine", "IsOpen", ""), "False");
}

// Text the modem raises as event 22 on channel 0 reaches box 0 of the window.
TEST_F(EnginesMmvariTest, ReceivedTextReachesBoxZero) {
    OpenWithFake();
    modem->Raise22(0, QStringLiteral("CQ DE K1ABC K1ABC "));
    EXPECT_TRUE(w->rtfRX[0]->toPlainText().contains("CQ DE K1ABC K1ABC"));
    EXPECT_TRUE(w->rtfRX[4]->toPlainText().isEmpty());
}

// A send keys the station with the send guard around it and shows the TX button; the end of the
// transmission (event 12 with 0) runs the window's steps M, R, F and N in that order.
TEST_F(EnginesMmvariTest, ASendKeysTheStationAndItsEndRunsTheStepsInTheMmvariOrder) {
    OpenWithFake();
    modem->SetLoopBack(true);
    const auto radio = gStation->ActiveRadio();
    ASSERT_NE(radio, nullptr);
    EndStepsTest::Recorder steps(w);
    w->PSKEngine->cmbTX_Click(QStringLiteral("CQ"), false);
    modem->DeliverPending();
    w->PSKEngine->SendTXString(QStringLiteral("CQ TEST K1XYZ"));
    EXPECT_TRUE(gDigitalXmitOn);
    EXPECT_TRUE(w->cmdTx->font().bold());
    EXPECT_FALSE(w->cmdAbort->font().bold());
    EXPECT_FALSE(gSendGuard1) << "the guard is down again once the send has started";
    EXPECT_FALSE(radio->isRX());
    w->PSKEngine->StopTX();
    modem->DeliverPending();
    EXPECT_EQ(modem->Sent(), "CQ TEST K1XYZ");
    EXPECT_EQ(steps.log, QStringList({"M", "R 1", "swap 1", "N"}));
    EXPECT_TRUE(gFollowOnText.isEmpty());
    EXPECT_FALSE(gDigitalTransmitting);
    EXPECT_TRUE(w->cmdAbort->font().bold());
    EXPECT_EQ(w->cmdAbort->palette().color(QPalette::Button), QColor(0, 192, 0));
    EXPECT_TRUE(radio->isRX());
    EXPECT_TRUE(w->rtfRX[0]->toPlainText().contains("CQ TEST K1XYZ")) << "looped back";
}

// The swap buttons exchange the texts of box 0 and the channel's box with their colours.
TEST_F(EnginesMmvariTest, ASwapButtonExchangesTheTextsOfTheWindowsBoxesWithTheirColours) {
    OpenWithFake([] { CommonWithVemb::SaveSetting("PSKNumberofChannels", 3); });
    ASSERT_EQ(gPSKChannelCount, 3);
    modem->Raise22(0, QStringLiteral("MAIN TEXT"));
    modem->Raise22(2, QStringLiteral("SECOND K1ABC"));
    const auto colourAt = [](RxBox* box, int at) {
        QTextCursor c(box->document());
        c.setPosition(at + 1);
        return c.charFormat().foreground().color();
    };
    w->rtfRX[2]->SetSelectionColour(7, 5, QColor(0, 0xC0, 0));
    const QColor green = colourAt(w->rtfRX[2], 8);  // the shade that reads on the box
    w->PSKEngine->Swap_Click(1);
    EXPECT_EQ(w->rtfRX[0]->toPlainText(), "SECOND K1ABC");
    EXPECT_EQ(w->rtfRX[2]->toPlainText(), "MAIN TEXT");
    EXPECT_EQ(colourAt(w->rtfRX[0], 8), green) << "the call keeps its colour";
    EXPECT_NE(colourAt(w->rtfRX[0], 2), green);
    EXPECT_EQ(w->rtfRX[1]->toPlainText(), "") << "the other channel's box stays";
    w->PSKEngine->Swap_Click(1);
    EXPECT_EQ(w->rtfRX[0]->toPlainText(), "MAIN TEXT");
    EXPECT_EQ(w->rtfRX[2]->toPlainText(), "SECOND K1ABC");
}

// The program's browser services: the browser prints each channel through the digital windows'
// processor and shows each call in its call box; in DXpedition mode a click takes the call into
// entry window 1 and replays the channel in the window; the active radio is the station's; a
// new channel count restarts the window's engine, which opens the browser with that many lines.
TEST_F(EnginesMmvariTest, TheInstalledBrowserServicesPrintTakeCallsAndRestartTheEngine) {
    OpenWithFake([] { CommonWithVemb::SaveSetting("PSKMultiRXDxpeditionMode", true); });
    ASSERT_EQ(gMmvariMultiRXServices, &DigitalWindowMmvariBrowserServices::Instance());
    MmvariMultiRXServices& services = *gMmvariMultiRXServices;
    PskEngineWindow* engine = w->PSKEngine;
    engine->mnuMultiChanRX_Click();
    MMVARIRXBrowser* b = engine->Browser();
    ASSERT_NE(b, nullptr);
    ASSERT_TRUE(b->IsDxpeditionMode());
    ASSERT_EQ(b->NumberofChannels, 10);

    for (const char* piece : {"CQ", " ", "DE", " ", "K1ABC", " ", "K1ABC", " "}) modem->Raise22(3, QLatin1String(piece));
    EXPECT_EQ(b->rtfRX(3)->toPlainText(), "CQ DE K1ABC K1ABC ");
    EXPECT_EQ(b->Callsign(3)->toPlainText(), "K1ABC");
    bool known = false;
    const QColor status = Installed(gDigitalLogger).CallStatusColor(QStringLiteral("K1ABC"), 1, known);
    ASSERT_TRUE(known);
    QTextCursor call(b->Callsign(3)->document());
    call.setPosition(1);
    EXPECT_EQ(call.charFormat().foreground().color(), status);
    QTextCursor text(b->rtfRX(3)->document());
    text.setPosition(1);
    EXPECT_EQ(text.charFormat().foreground().color(), QColor(0, 0, 0)) << "the browser's text colour";
    EXPECT_EQ(w->Calltext->count(), 0) << "a browser offers no calls to the grab list";
    EXPECT_TRUE(w->rtfRX[0]->toPlainText().isEmpty());

    b->Callsign_Click(3);
    RxClickEntry* entry1 = Installed(gRxClickEntries).EntryFor(1, false);
    ASSERT_NE(entry1, nullptr);
    EXPECT_EQ(entry1->CallText(), "K1ABC");
    EXPECT_TRUE(w->rtfRX[0]->toPlainText().endsWith("CQ DE K1ABC K1ABC ")) << w->rtfRX[0]->toPlainText().toStdString();
    EXPECT_EQ(modem->RxCarrier(0), modem->RxCarrier(3));
    services.PutCallInEntryWindow(3, QStringLiteral("DL1XYZ"), false);
    EXPECT_EQ(entry1->CallText(), "K1ABC") << "no entry window of radio 3";

    ASSERT_NE(gStation->ActiveRadio(), nullptr);
    EXPECT_EQ(services.ActiveRadioNr(), gStation->ActiveRadio()->RadioNr());

    // Twelve channels: the engine starts again and its browser comes back with twelve lines.
    const QPointer<MMVARIRXBrowser> closed(b);
    Platform::MsgBoxRecorder::QueueInput(QStringLiteral("12"));
    engine->mnuSetNumberOfRXChannels_Click();
    EXPECT_EQ(engines.created, 2) << "a new modem for the restarted engine";
    EXPECT_EQ(w->InterfaceType, "MMVARI");
    EXPECT_TRUE(w->PSKLoaded);
    // The engine window is made anew with the engine, so nothing can take the old one for it.
    const QPointer<PskEngineWindow> restarted(w->PSKEngine);
    ASSERT_FALSE(restarted.isNull());
    QTRY_VERIFY_WITH_TIMEOUT(closed.isNull(), 10000);
    ASSERT_FALSE(restarted.isNull());
    ASSERT_EQ(w->PSKEngine, restarted.data());
    ASSERT_NE(restarted->Browser(), nullptr);
    EXPECT_EQ(restarted->Browser()->NumberofChannels, 12);
    EXPECT_TRUE(restarted->UseMultiRX);
}

}  // namespace
