// The digital windows with MMTTY as their engine, through the real window and a recording MMTTY
// control: the start from the last engine, the control's events as the window shows them, the
// AFC switch and its button, a message through the control and the way back to receive, and
// the program's own answer that no MMTTY is available.

#include <gtest/gtest.h>

#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTextEdit>

#include "digital/engines/mmtty_control.h"
#include "digital/engines/mmtty_globals.h"
#include "digital/engines/mmtty_recording_engine.h"
#include "digital/window/digital_window_engines.h"
#include "digital/window/rx_box.h"
#include "messages/globals.h"
#include "platform/msg_box.h"
#include "radio/radio_interface.h"
#include "tests/core/qstring_print.h"
#include "tests/digital_window/end_steps_recorder.h"
#include "tests/digital_window/frame_fixture.h"
#include "tests/support/fldigi_peer.h"

namespace {

const QColor kEnginesMmttyPaleGreen(192, 255, 192);
const QColor kEnginesMmttyGreen(0, 192, 0);
const QColor kEnginesMmttyRed(255, 0, 0);

class EnginesMmttyWindowTest : public FrameTest::DigitalFrameTest {
protected:
    void TearDown() override {
        FrameTest::DigitalFrameTest::TearDown();
        gMmttyEngines = &UnavailableMmttyEngines::Instance();
        using namespace DigitalMMTYIo;
        gMMTTYSwitchBits1 = gMMTTYSwitchBits2 = gMMTTYPrevBits2 = 0;
        gMMTTYAfcOn1 = gMMTTYAfcOn2 = gMMTTYNetOn1 = gMMTTYNetOn2 = gMMTTYRevOn1 = gMMTTYRevOn2 = false;
        gCaptionFrequency1 = gCaptionFrequency2 = 0;
        gDigitalXmitOn = gDigitalTransmitting = false;
    }
    // The program started with the recording engine in place of its own, both radios on CAT
    // at known frequencies, and window n set to start MMTTY from a program that exists.
    void StartWithMmtty() {
        Start();
        gMmttyEngines = &engines;
        const QString program = WriteDataFile(QStringLiteral("mmtty/MMTTY.exe"), "stand-in");
        for (const char* key : {"MMTTY1 Path", "MMTTY2 Path"}) CommonWithVemb::SaveSetting(QString::fromLatin1(key), program);
        for (const char* key : {"DI1LastUsedInterface", "DI2LastUsedInterface"})
            CommonWithVemb::SaveSetting(QString::fromLatin1(key), QStringLiteral("MMTTY"));
        Tune(1, 14080, QStringLiteral("USB"));
        Tune(2, 7040, QStringLiteral("LSB"));
    }
    static void Tune(int radioNr, double kHz, const QString& mode) {
        const auto radio = radioNr == 2 ? gStation->rightradio() : gStation->leftradio();
        ASSERT_NE(radio, nullptr);
        radio->SetRadioInterfaceType(1);
        radio->SetVFOAFrequency(kHz);
        radio->SetMode(mode);
        radio->SetDigiOffset(0);
        radio->SetTrvrOffset(0);
    }
    // Window n running MMTTY through the recording control.
    RecordingMmttyControl* OpenMmtty(int n) {
        DigitalWindow* w = Open(n);
        if (!w) return nullptr;
        EXPECT_EQ(w->InterfaceType, "MMTTY");
        EXPECT_EQ(w->MMTTYLoaded, 1);
        EXPECT_NE(w->Mmtty, nullptr);
        RecordingMmttyControl* control = engines.Last(n);
        EXPECT_NE(control, nullptr);
        return control;
    }
    RecordingMmttyEngines engines;
};

TEST_F(EnginesMmttyWindowTest, TheLastEngineStartsMmttyWithItsCommandLineAndCaptions) {
    StartWithMmtty();
    CommonWithVemb::SaveSetting(QStringLiteral("MMTTY Window Size"), QStringLiteral("Small"));
    CommonWithVemb::SaveSetting(QStringLiteral("MMTTY On Top"), QStringLiteral("False"));
    RecordingMmttyControl* c = OpenMmtty(1);
    ASSERT_NE(c, nullptr);
    DigitalWindow* w = DigitalWindows::Loaded(1);
    EXPECT_EQ(c->CommandLine(), DataFile(QStringLiteral("mmtty/MMTTY.exe")) + " -t -a -Z");
    EXPECT_EQ(c->EngineTitle(), "RTTY Engine 1");
    EXPECT_FALSE(c->IsVisible());
    EXPECT_EQ(c->PostedCount(MmttyMessages::kRegister), 1);
    EXPECT_EQ(c->PostedCount(MmttyMessages::kAfterRegister), 1);
    EXPECT_EQ(w->windowTitle(), "MMTTY Disconnected");
    EXPECT_EQ(w->FldigiLockCtrl->text(), "AFC");
    EXPECT_EQ(w->FldigiRevCtrl->text(), "HAM");
    EXPECT_EQ(Get("DI1LastUsedInterface", "?"), "MMTTY");
    EXPECT_EQ(gDigitalMode1, 1);
    // The HAM button resets MMTTY to its default profile.
    c->ClearCalls();
    QTest::mouseClick(w->FldigiRevCtrl, Qt::LeftButton);
    EXPECT_EQ(c->PostedCount(MmttyMessages::kHamDefault), 1);
    // Closing empties MMTTY's keying port and disconnects it.
    c->ClearCalls();
    w->close();
    EXPECT_EQ(c->Calls().mid(0, 2), QStringList({"13 ", "10 False"})) << c->Calls().join(" | ").toStdString();
}

// Events 9 to 16 as window 1 and window 2 show them: captions, caption frequency, offsets,
// the Align button, and the flags the switch word sets.
struct EnginesMmttyEventCase {
    int window;
    bool twoWindow;
    bool autoOffset;
    const char* sfc;  // "DigitalSFCFrequency<n>"; "" leaves SFC off
    int mark, space;
    const char* caption;
    double captionKHz;
    double digiOffset;
    double trvrOffset;
    int alignEnabled;  // -1: not checked
    bool rev = false;  // MMTTY reports its tones reversed first
};

TEST_F(EnginesMmttyWindowTest, FrequencyEventsGiveCaptionsOffsetsAndAlignPerWindow) {
    const EnginesMmttyEventCase cases[] = {
        // Window 1, radio 1 at 14080 kHz USB: the mark tone above the dial.
        {1, false, false, "", 2100, 2270, "14082.10  DI1 RTTY Mode - Soundcard (MMTTY)", 14082.1, 0, 0, -1},
        // Auto offset: the radio's DigiOffset takes the mark tone; the caption the radio.
        {1, false, true, "", 2100, 2270, "14080.00  DI1 RTTY Mode - Soundcard (MMTTY)", 14080, 2.1, 0, -1},
        // Reversed tones: the offset follows the space tone.
        {1, false, true, "", 2100, 2270, "14080.00  DI1 RTTY Mode - Soundcard (MMTTY)", 14080, 2.27, 0, -1, true},
        // Shift compensation: the transverter offset is the SFC frequency.
        {1, false, false, "B500", 1300, 1470, "14081.30  DI1 RTTY Mode - Soundcard (MMTTY)", 14081.3, 0, 0.5, -1},
        // Window 2 outside two-window mode: radio 1's dial, no offsets, Align disabled.
        {2, false, true, "", 2100, 2270, "14080.00  DI2 RTTY Mode - None (MMTTY)", 14080, 0, 0, 0},
        // Window 2 in two-window mode: radio 2 at 7040 kHz LSB, the tone below the dial.
        {2, true, false, "", 2100, 2270, "7037.90  DI2 RTTY Mode - None (MMTTY)", 7037.9, 0, 0, 1},
        {2, true, true, "", 2100, 2270, "7040.00  DI2 RTTY Mode - None (MMTTY)", 7040, -2.1, 0, 1},
    };
    StartWithMmtty();
    for (const EnginesMmttyEventCase& c : cases) {
        SCOPED_TRACE(c.caption);
        gTwoWindow = c.twoWindow;
        const QString d = QString::number(c.window);
        CommonWithVemb::SaveSetting("AutoTRXOfsetUpdate" + d, QString::fromLatin1(c.autoOffset ? "True" : "False"));
        CommonWithVemb::SaveSetting("DigitalSFCEnabled" + d, QString::fromLatin1(*c.sfc ? "True" : "False"));
        CommonWithVemb::SaveSetting("DigitalSFCFrequency" + d, QString::fromLatin1(*c.sfc ? c.sfc : "0"));
        RecordingMmttyControl* control = OpenMmtty(c.window);
        ASSERT_NE(control, nullptr);
        DigitalWindow* w = DigitalWindows::Loaded(c.window);
        const auto radio = w->DIRadio();
        // The window's load put the radio in its RTTY mode; the operator tunes it back.
        Tune(1, 14080, QStringLiteral("USB"));
        Tune(2, 7040, QStringLiteral("LSB"));

        control->RaiseSwitches(c.rev ? MmttyMessages::kRevBit : 0);
        control->RaiseConnected();
        EXPECT_TRUE(w->Mmtty->MMTTYConnected());
        EXPECT_EQ(control->PostedCount(MmttyMessages::kConnectedAck), 1);
        control->RaiseFrequencyBlock(c.mark, c.space);
        EXPECT_EQ(w->windowTitle(), QString::fromLatin1(c.caption));
        EXPECT_NEAR(c.window == 2 ? gDigitalFreq2 : gDigitalFreq1, c.captionKHz, 1e-9);
        EXPECT_EQ(w->Mmtty->MarkFreq(), c.mark);
        EXPECT_EQ(w->Mmtty->ShiftFreq(), c.space - c.mark);
        EXPECT_NEAR(radio->DigiOffset(), c.digiOffset, 1e-9);
        EXPECT_NEAR(radio->TrvrOffset(), c.trvrOffset, 1e-9);
        if (c.alignEnabled >= 0) EXPECT_EQ(w->Alignbtn->isEnabled(), c.alignEnabled == 1);
        // Status 1 shows the control's state.
        control->RaiseStatus(MmttyStatus::kStateChanged);
        EXPECT_EQ(w->windowTitle(), "MMTTY Disconnected");
        delete w;
        radio->SetTrvrOffset(0);
    }
}

struct EnginesMmttySwitchCase {
    int word;
    bool afc, net, rev;
    int previous;
    bool afcGreen;
};

TEST_F(EnginesMmttyWindowTest, SwitchWordsSetTheFlagsAndTheAfcButtonInBothWindows) {
    const EnginesMmttySwitchCase cases[] = {
        {4, true, false, false, 0, true},
        {4 | 8 | 256, true, true, true, 4, true},
        // The same word again changes nothing.
        {4 | 8 | 256, true, true, true, 4 | 8 | 256, true},
        {256, false, false, true, 4 | 8 | 256, false},
        {0, false, false, false, 256, false},
    };
    StartWithMmtty();
    gTwoWindow = true;
    for (int n : {1, 2}) {
        SCOPED_TRACE(n);
        RecordingMmttyControl* control = OpenMmtty(n);
        ASSERT_NE(control, nullptr);
        DigitalWindow* w = DigitalWindows::Loaded(n);
        for (const EnginesMmttySwitchCase& c : cases) {
            SCOPED_TRACE(c.word);
            control->RaiseSwitches(c.word);
            EXPECT_EQ(w->Mmtty->SwitchBits(), c.word);
            EXPECT_EQ(w->Mmtty->PrevSwitchBits(), c.previous);
            EXPECT_EQ(w->Mmtty->AfcOn(), c.afc);
            EXPECT_EQ(w->Mmtty->NetOn(), c.net);
            EXPECT_EQ(w->Mmtty->RevOn(), c.rev);
            EXPECT_EQ(DigitalEngines::ButtonColour(w->FldigiLockCtrl) == kEnginesMmttyPaleGreen, c.afcGreen);
        }
        // Window 2 keeps its AFC flag.
        if (n == 2) EXPECT_EQ(Get("MMTTYAFC2", "?"), "False");
    }
}

TEST_F(EnginesMmttyWindowTest, ReceivedCharactersReachBoxFourOfEachWindow) {
    StartWithMmtty();
    gTwoWindow = true;
    for (int n : {1, 2}) {
        RecordingMmttyControl* control = OpenMmtty(n);
        ASSERT_NE(control, nullptr);
        control->RaiseCharacters(QStringLiteral("CQ DE K1ABC K1ABC "));
        DigitalWindow* w = DigitalWindows::Loaded(n);
        EXPECT_TRUE(w->rtfRX[4]->toPlainText().contains("CQ DE K1ABC K1ABC")) << n;
        // The call is taken into the grab list, once.
        ASSERT_EQ(w->Calltext->count(), 1) << n;
        EXPECT_EQ(w->Calltext->item(0)->text().trimmed(), "K1ABC");
    }
}

TEST_F(EnginesMmttyWindowTest, AfcOnPostsTheSwitchWordAndMmttysAnswerColoursTheButton) {
    StartWithMmtty();
    RecordingMmttyControl* control = OpenMmtty(1);
    ASSERT_NE(control, nullptr);
    DigitalWindow* w = DigitalWindows::Loaded(1);
    control->SetEchoSwitches(true);
    control->RaiseSwitches(8);  // NET on as MMTTY reported it
    control->ClearCalls();
    w->TurnMTYAFCOn();
    EXPECT_EQ(control->Calls(), QStringList({"post 11 12"}));
    QCoreApplication::processEvents();  // MMTTY answers with the word it took
    EXPECT_EQ(DigitalEngines::ButtonColour(w->FldigiLockCtrl), kEnginesMmttyPaleGreen);
    EXPECT_TRUE(w->Mmtty->AfcOn());
    control->ClearCalls();
    w->TurnMTYAFCOff();
    EXPECT_EQ(control->Calls(), QStringList({"post 11 8"}));
    QCoreApplication::processEvents();
    EXPECT_NE(DigitalEngines::ButtonColour(w->FldigiLockCtrl), kEnginesMmttyPaleGreen);
    // The AFC button does the same by hand.
    QTest::mouseClick(w->FldigiLockCtrl, Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_TRUE(w->Mmtty->AfcOn());
    EXPECT_EQ(DigitalEngines::ButtonColour(w->FldigiLockCtrl), kEnginesMmttyPaleGreen);
}

// A message through method 33, MMTTY's transmit-state events and the end of the transmission in
// the MMTTY order of each window.
TEST_F(EnginesMmttyWindowTest, AMessageGoesOutAndTheTransmitEventsTakeTheWindowBackToReceive) {
    struct {
        int window;
        QStringList endSteps;
    } cases[] = {
        // Focus for the window's radio; window 1 re-arms entry window 1, window 2 the active
        // radio's dot with entry window 2's repeat (two-window mode); no dueling hand-over.
        {1, {"M", "dot 1", "R 1", "N"}},
        {2, {"M", "dot 1", "R 2", "N"}},
    };
    StartWithMmtty();
    gTwoWindow = true;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.window);
        RecordingMmttyControl* control = OpenMmtty(c.window);
        ASSERT_NE(control, nullptr);
        DigitalWindow* w = DigitalWindows::Loaded(c.window);
        control->ClearCalls();
        w->Mmtty->SendText(QStringLiteral("CQ TEST DE K1ABC {PROFILE0}{profile3}"));
        EXPECT_EQ(control->Calls(), QStringList({"post 24 2", "33 CQ TEST DE K1ABC "}));

        control->RaiseTransmitState(1);
        EXPECT_TRUE(gDigitalXmitOn);
        EXPECT_TRUE(w->IsWindowTransmitting());
        EXPECT_TRUE(gDigitalTransmitting);
        EXPECT_EQ(DigitalEngines::ButtonColour(w->cmdTx), kEnginesMmttyRed);
        EXPECT_FALSE(c.window == 2 ? gSendGuard2 : gSendGuard1) << "the guard holds only while the event is handled";

        w->rtfTx->setPlainText(QStringLiteral("typed ahead"));
        EndStepsTest::Recorder steps(w);
        control->ClearCalls();
        control->RaiseTransmitState(0);
        EXPECT_FALSE(gDigitalXmitOn);
        EXPECT_FALSE(w->IsWindowTransmitting());
        EXPECT_FALSE(gDigitalTransmitting);
        EXPECT_EQ(DigitalEngines::ButtonColour(w->cmdAbort), kEnginesMmttyGreen);
        EXPECT_NE(DigitalEngines::ButtonColour(w->cmdTx), kEnginesMmttyRed);
        EXPECT_TRUE(w->rtfTx->toPlainText().isEmpty());
        // The HAM default that {PROFILE0} asked for follows the transmission.
        EXPECT_EQ(control->Calls(), QStringList({"post 12 0"}));
        // The last message went out on radio 2: the focus swaps first where this window's radio
        // is another one.
        QStringList expected = c.endSteps;
        if (w->RadioNr != gLastSentRadioNr) expected.prepend(QStringLiteral("swap %1").arg(w->RadioNr == 2 ? 2 : 1));
        EXPECT_EQ(steps.log, expected);
        EXPECT_TRUE(gFollowOnText.isEmpty());
    }
}

// MMTTY's end of transmission is the end the window waits for: after it, the next message with
// {TX} keys the station again (also after a transmission started with the TX button) and its
// {RX} asks MMTTY once more to stop after the queued text.
TEST_F(EnginesMmttyWindowTest, EachMessageAfterMmttysEndOfTransmissionKeysTheStationAndAsksItToStop) {
    StartWithMmtty();
    RecordingMmttyControl* control = OpenMmtty(1);
    ASSERT_NE(control, nullptr);
    DigitalWindow* w = DigitalWindows::Loaded(1);
    const auto radio = gStation->leftradio();
    control->ClearCalls();
    w->cmdTx_Click();
    ASSERT_TRUE(control->Calls().contains("23 True")) << control->Calls().join(" | ").toStdString();
    // MMTTY's own RX ends it.
    control->RaiseTransmitState(1);
    control->RaiseTransmitState(0);
    ASSERT_TRUE(radio->isRX());

    for (const char* text : {"{TX}CQ TEST DE K1ABC{RX}", "{TX}TU K1ABC{RX}"}) {
        SCOPED_TRACE(text);
        control->ClearCalls();
        QString message = QString::fromLatin1(text);
        w->XmitMsg(message, QString(), 0);
        EXPECT_FALSE(radio->isRX()) << "the message keyed the station";
        EXPECT_TRUE(QTest::qWaitFor([&] { return control->Calls().contains("31 1"); }, 5000))
            << control->Calls().join(" | ").toStdString();
        control->RaiseTransmitState(1);
        control->RaiseTransmitState(0);
        EXPECT_TRUE(radio->isRX());
        EXPECT_FALSE(w->IsWindowTransmitting() || w->XmitStopRequested());
    }
}

TEST_F(EnginesMmttyWindowTest, TenRetriesFromTheTimerThenTheOperatorIsTold) {
    StartWithMmtty();
    CommonWithVemb::SaveSetting(QStringLiteral("GiveMMTTYHelp"), QStringLiteral("True"));
    RecordingMmttyControl* control = OpenMmtty(1);
    ASSERT_NE(control, nullptr);
    DigitalWindow* w = DigitalWindows::Loaded(1);
    control->ClearCalls();
    control->RaiseStatus(MmttyStatus::kStartFailed);
    // The handler returns at once: the retries run from the window's timer, not inside it.
    EXPECT_EQ(w->Mmtty->MMTTYInitRetries(), 1);
    EXPECT_TRUE(Platform::MsgBoxRecorder::Texts().isEmpty());
    ASSERT_TRUE(QTest::qWaitFor([] { return !Platform::MsgBoxRecorder::Texts().isEmpty(); }, 10000));
    EXPECT_EQ(Platform::MsgBoxRecorder::Texts(), QStringList({"Unable to Initialize MMTTY."}));
    EXPECT_EQ(w->Mmtty->MMTTYInitRetries(), 10);
    EXPECT_EQ(control->Calls().count("10 True"), 10);
    EXPECT_EQ(w->windowTitle(), " MMTTY FAILED TO INITIALIZE! Retrying...#10");
    EXPECT_FALSE(w->Mmtty->IsRetryPending());
}

TEST_F(EnginesMmttyWindowTest, SwitchingFromMmttyToFldigiDisconnectsMmttyFirst) {
    StartWithMmtty();
    CommonWithVemb::SaveSetting(QStringLiteral("Fldigi1Path"), DataFile(QStringLiteral("nofldigi")));
    RecordingMmttyControl* control = OpenMmtty(1);
    ASSERT_NE(control, nullptr);
    DigitalWindow* w = DigitalWindows::Loaded(1);
    // Without a fldigi program the switch is refused and MMTTY keeps running.
    w->PSKRTTYSwap(2, 0);
    EXPECT_EQ(Platform::MsgBoxRecorder::Texts().size(), 1);
    EXPECT_EQ(w->InterfaceType, "MMTTY");
    EXPECT_EQ(w->MMTTYLoaded, 1);
    // With one, MMTTY is disconnected at once and fldigi comes after the pause.
    const QString program = WriteDataFile(QStringLiteral("bin/fake-fldigi"), "#!/bin/sh\nexec sleep 1\n");
    QFile::setPermissions(program, QFile::permissions(program) | QFileDevice::ExeOwner);
    CommonWithVemb::SaveSetting(QStringLiteral("Fldigi1Path"), program);
    const QByteArray ports = qgetenv("TOVO_TEST_PORTS");
    qputenv("TOVO_TEST_PORTS", QByteArray("7362:") + QByteArray::number(TestSupport::FldigiPeer::FreePort()));
    control->ClearCalls();
    w->PSKRTTYSwap(2, 0);
    EXPECT_TRUE(control->Calls().contains("10 False")) << control->Calls().join(" | ").toStdString();
    EXPECT_EQ(w->Mmtty, nullptr);
    EXPECT_EQ(w->MMTTYLoaded, 0);
    EXPECT_EQ(w->Fldigi, nullptr) << "fldigi waits for the pause";
    EXPECT_TRUE(QTest::qWaitFor([&] { return w->Fldigi != nullptr; }, 5000));
    EXPECT_EQ(Get("DI1LastUsedInterface", "?"), "Fldigi");
    w->UnloadFldigi();
    qputenv("TOVO_TEST_PORTS", ports);
}

TEST_F(EnginesMmttyWindowTest, WithoutAnMmttyProgramTheWindowSaysSoAndStartsNothing) {
    StartWithMmtty();
    CommonWithVemb::SaveSetting(QStringLiteral("MMTTY1 Path"), DataFile(QStringLiteral("nowhere/MMTTY.exe")));
    DigitalWindow* w = Open(1);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(Platform::MsgBoxRecorder::Texts().value(0),
              "MMTTY could not be found in this path: " + DataFile(QStringLiteral("nowhere/MMTTY.exe")));
    EXPECT_EQ(w->MMTTYLoaded, 0);
    EXPECT_EQ(engines.Last(1)->CommandLine(), QString());
}

TEST_F(EnginesMmttyWindowTest, TheProgramsOwnEngineAnswersNotAvailableOnce) {
    StartWithMmtty();
    gMmttyEngines = &UnavailableMmttyEngines::Instance();
    DigitalWindow* w = Open(1);
    ASSERT_NE(w, nullptr);
    auto* entry = dynamic_cast<EntryWindow*>(gEntryWindow1);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->StatusPanels[0]->text(), "MMTTY: not available");
    EXPECT_EQ(w->InterfaceType, QString());
    EXPECT_EQ(w->Mmtty, nullptr);
    EXPECT_EQ(w->MMTTYLoaded, 0);
    EXPECT_TRUE(Platform::MsgBoxRecorder::Texts().isEmpty()) << Platform::MsgBoxRecorder::Texts().join(" | ").toStdString();
    // Nothing tries again: the line stays as it is when the operator clears it.
    entry->SetStatusBarText(QString(), QString());
    QCoreApplication::processEvents();
    EXPECT_TRUE(entry->StatusPanels[0]->text().isEmpty());
}

}  // namespace

// While another transmission is on the air the radios stay as they are, except for a window that
// is starting its own send: its send guard lets it make its radio active.
TEST_F(EnginesMmttyWindowTest, TheSendGuardLetsTheWindowMakeItsRadioActiveOnTheAir) {
    StartWithMmtty();
    ASSERT_NE(OpenMmtty(1), nullptr);
    const auto radio1 = gStation->leftradio();
    const auto radio2 = gStation->rightradio();
    ASSERT_TRUE(radio1 && radio2);
    for (bool guard : {false, true}) {
        SCOPED_TRACE(guard ? "guard up" : "guard down");
        if (gStation->ActiveRadio() != radio2) gStation->SwapRadios();
        ASSERT_EQ(gStation->ActiveRadio(), radio2);
        gDigitalXmitOn = true;
        gSendGuard1 = guard;
        radio1->MakeActiveRadio();
        EXPECT_EQ(gStation->ActiveRadio() == radio1, guard);
        gSendGuard1 = false;
        gDigitalXmitOn = false;
    }
}
