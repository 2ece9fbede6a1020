// The CW speed as the operator sets it in the started program (the box, its arrows, a Winkey's
// knob), Tune with and without a CW port while the window keeps answering, the auto-send
// threshold, and the footswitch on a serial line whose DSR the test holds, read by the window's
// own schedule tick.

#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTimer>

#include "core/settings_store.h"
#include "platform/comm_port.h"
#include "core/startup_settings.h"
#include "entry/entry_fields.h"
#include "entry/entry_menus.h"
#include "entry/entry_wiring.h"
#include "windows/log_window.h"
#include "radio/cw/shared_block.h"
#include "radio/tovo_port.h"
#include "radio/tovo_port_manager.h"
#include "tests/entry/keyboard_fixture.h"
#include "tests/support/pty_pair.h"

using namespace KeyboardTesting;
using Platform::MsgBoxRecorder;

namespace {

// A serial line whose DSR the test holds (a pseudo-terminal has no modem lines).
class DsrLine : public Platform::CommPort {
public:
    bool dsr = false;

protected:
    int ReadLines() const override { return dsr ? Platform::LineDSR : 0; }
    void WriteLine(Platform::ModemLine, bool) override {}
};

class CWSpeedTuneTest : public KeyboardTest {
protected:
    void Begin() {
        EntryWiring::Install();
        ASSERT_NE(Start(), nullptr);
        radio = gStation->leftradio();
        ASSERT_NE(radio, nullptr);
    }
    void TearDown() override {
        LogWindow::UnloadLog();
        gEntryMenuTargets = EntryMenuTargets{};
        gEntryFieldHooks = EntryFieldHooks{};  // the wiring's, which the next suite must not meet
        CW::gTuneOn = false;
        gSO1V = true;
        KeyboardTest::TearDown();
    }
    // A radio-1 CW port keyed by DTR on a pseudo-terminal.
    void CWPort() {
        ASSERT_TRUE(cwLine.IsOpen());
        SetIni("Ports", "IsOtherPort2", "True");
        SetIni("Ports", "DTRFunction2", "CW");
        SetIni("Ports", "PortDevice2", cwLine.SlaveName());
    }
    QString Status() const { return w->StatusPanels[0]->text(); }
    static bool Within(int ms, const std::function<bool()>& test) { return QTest::qWaitFor(test, ms); }

    std::shared_ptr<RadioInterface> radio;
    TestSupport::PtyPair cwLine;
};

TEST_F(CWSpeedTuneTest, TheBoxTheArrowsAndTheKnobSetTheSpeedWithinTheirLimits) {
    Begin();
    radio->SetCWSpeed(30);
    w->CWSpeed->setText("30");

    // A typed speed counts from 11 to 98, rounded half to even; anything else stays in the box.
    struct Typed {
        const char* text;
        int speed;
    };
    for (const Typed& t : {Typed{"10", 30}, Typed{"99", 30}, Typed{"abc", 30}, Typed{"25", 25},
                           Typed{"24.5", 24}, Typed{"25.5", 26}, Typed{"98", 98}, Typed{"10.5", 98}}) {
        SCOPED_TRACE(t.text);
        w->CWSpeed->setText(QString::fromLatin1(t.text));
        EXPECT_EQ(radio->CWSpeed(), t.speed);
    }
    EXPECT_EQ(w->CWSpeed->text(), "10.5") << "an ignored speed is left as typed";
    // The keying program reads the speed from the shared record.
    EXPECT_EQ(CW::Record().speed, 98);

    // The arrows step by the keyboard step and stop at 98 and 8.
    gCWPgUpDnKeybdIncr = 2;
    radio->SetCWSpeed(97);
    w->CWUpDown1->stepUp();
    EXPECT_EQ(radio->CWSpeed(), 98);
    EXPECT_EQ(w->CWSpeed->text(), "98");
    w->CWUpDown1->stepUp();
    EXPECT_EQ(radio->CWSpeed(), 98);
    radio->SetCWSpeed(9);
    w->CWUpDown1->stepDown();
    w->CWUpDown1->stepDown();
    EXPECT_EQ(radio->CWSpeed(), 8);
    EXPECT_EQ(w->CWSpeed->text(), "8");
    EXPECT_EQ(Status(), "CW Speed = 8");

    // The knob: 24, 25, 24 change the box once (a step of 1 is the knob's jitter); 5 gives 8.
    QSignalSpy boxChanges(w->CWSpeed, &QLineEdit::textChanged);
    for (int knob : {24, 25, 24}) w->CWPrt_WinkeyManualSpeed(knob);
    EXPECT_EQ(boxChanges.count(), 1);
    EXPECT_EQ(radio->CWSpeed(), 24);
    EXPECT_EQ(CW::Record().speed, 24);
    w->CWPrt_WinkeyManualSpeed(5);
    EXPECT_EQ(radio->CWSpeed(), 8);
}

TEST_F(CWSpeedTuneTest, TuneWithoutACWPortWarnsAndStaysOff) {
    Begin();
    radio->SetMode("USB");
    EntryMenus::Click(*w, "mnuToolTune");
    ASSERT_EQ(MsgBoxRecorder::Boxes().size(), 1u);
    EXPECT_EQ(MsgBoxRecorder::Boxes().front().text, "No CW port defined");
    EXPECT_EQ(MsgBoxRecorder::Boxes().front().title, "No CW Port");
    EXPECT_FALSE(w->mnuToolTune->isChecked());
    EXPECT_FALSE(CW::gTuneOn);
    EXPECT_EQ(radio->Mode(), "USB");
}

TEST_F(CWSpeedTuneTest, TuneGoesToCWAndBackWhileTheWindowKeepsAnswering) {
    CWPort();
    Begin();
    radio->SetMode("USB");
    ASSERT_TRUE(radio->isRX());

    // Tune on: CW at once, the carrier after the radio has had its 700 ms; meanwhile the
    // window's events run.
    int ticks = 0;
    QTimer beat;
    QObject::connect(&beat, &QTimer::timeout, [&] { ++ticks; });
    beat.start(50);
    QElapsedTimer clock;
    clock.start();
    EntryMenus::Click(*w, "mnuToolTune");
    EXPECT_TRUE(w->mnuToolTune->isChecked());
    EXPECT_TRUE(CW::gTuneOn);
    EXPECT_TRUE(CW::IsSending()) << "the carrier counts as sending";
    EXPECT_EQ(radio->Mode(), "CW");
    EXPECT_LT(clock.elapsed(), 300) << "the click returns before the radio has settled";
    ASSERT_TRUE(Within(5000, [&] { return !radio->isRX(); }));
    EXPECT_GE(clock.elapsed(), 650);
    EXPECT_GE(ticks, 8) << "the window answered while Tune waited";

    // Tune off: receive at once, the mode back after 700 ms, and only then no longer sending.
    clock.restart();
    EntryMenus::Click(*w, "mnuToolTune");
    EXPECT_FALSE(w->mnuToolTune->isChecked());
    EXPECT_TRUE(radio->isRX());
    EXPECT_EQ(radio->Mode(), "CW");
    EXPECT_TRUE(CW::gTuneOn);
    ASSERT_TRUE(Within(5000, [&] { return radio->Mode() == "USB"; }));
    EXPECT_GE(clock.elapsed(), 650);
    EXPECT_FALSE(CW::gTuneOn);

    // On and straight off again: the carrier the first click had coming never starts, and the
    // radio still goes back to USB.
    EntryMenus::Click(*w, "mnuToolTune");
    EntryMenus::Click(*w, "mnuToolTune");
    EXPECT_TRUE(Within(5000, [&] { return radio->Mode() == "USB" && !CW::gTuneOn; }));
    QTest::qWait(900);
    EXPECT_TRUE(radio->isRX());
    EXPECT_EQ(radio->Mode(), "USB");
    // Off before the mode was back, then on: the mode before the first Tune is the one kept.
    EntryMenus::Click(*w, "mnuToolTune");
    ASSERT_TRUE(Within(5000, [&] { return !radio->isRX(); }));
    EntryMenus::Click(*w, "mnuToolTune");
    EntryMenus::Click(*w, "mnuToolTune");
    EXPECT_EQ(w->TuneSavedMode, "USB");
    EntryMenus::Click(*w, "mnuToolTune");
    EXPECT_TRUE(Within(5000, [&] { return radio->Mode() == "USB" && !CW::gTuneOn; }));
}

TEST_F(CWSpeedTuneTest, TheAutoSendThresholdIsAskedForAndSaved) {
    Begin();
    struct Answer {
        const char* typed;
        int threshold;
    };
    // An empty answer is the box's Cancel; a number beyond the setting's range is refused.
    for (const Answer& a : {Answer{"3", 3}, Answer{"", 3}, Answer{"abc", 0}, Answer{"2.5", 2}, Answer{"40000", 2}}) {
        SCOPED_TRACE(a.typed);
        MsgBoxRecorder::Clear();
        MsgBoxRecorder::QueueInput(QString::fromLatin1(a.typed));
        EntryMenus::Click(*w, "mnu_ConfigAutoSendThreshold");
        ASSERT_EQ(MsgBoxRecorder::Boxes().size(), 1u);
        EXPECT_EQ(MsgBoxRecorder::Boxes().front().title, "AutoSend Threshold");
        EXPECT_EQ(CommonWithVemb::GetSetting("AutoSend Threshold", 0).toInt(), a.threshold);
    }
    // The box offers the value in use.
    MsgBoxRecorder::Clear();
    EntryMenus::Click(*w, "mnu_ConfigAutoSendThreshold");
    EXPECT_EQ(MsgBoxRecorder::Boxes().front().answerText, "2");
}

class FootSwitchTest : public CWSpeedTuneTest {
protected:
    // A footswitch of the function on a serial port; the window's schedule tick reads it.
    void Pedal(const char* function) {
        ASSERT_TRUE(fsLine.IsOpen() && heldLine.IsOpen());
        SetIni("Ports", "IsOtherPort5", "True");
        SetIni("Ports", "FSFunction5", function);
        SetIni("Ports", "PortDevice5", fsLine.SlaveName());
        Begin();
        TovoPort* fs = ThePortManager()->FSPort_();
        ASSERT_NE(fs, nullptr);
        pedal.SetDeviceName(heldLine.SlaveName());
        pedal.SetPortOpen(true);
        fs->SetCommPort(&pedal);
    }
    void TearDown() override {
        if (TovoPort* fs = ThePortManager() ? ThePortManager()->FSPort_() : nullptr) fs->SetCommPort(nullptr);
        CWSpeedTuneTest::TearDown();
    }
    TestSupport::PtyPair fsLine, heldLine;
    DsrLine pedal;
};

TEST_F(FootSwitchTest, NormalInADigitalModeTransmitsFromPressToRelease) {
    Pedal("Normal");
    radio->SetMode("RTTY");
    ASSERT_TRUE(radio->isRX());
    pedal.dsr = true;
    EXPECT_TRUE(Within(3000, [&] { return !radio->isRX(); })) << "the press switches transmit on";
    QTest::qWait(300);
    EXPECT_FALSE(radio->isRX()) << "holding the pedal toggles nothing more";
    pedal.dsr = false;
    EXPECT_TRUE(Within(3000, [&] { return radio->isRX(); })) << "the release switches it off";
    QTest::qWait(300);
    EXPECT_TRUE(radio->isRX());
}

TEST_F(FootSwitchTest, SwitchRadiosWaitsForTheEndOfSendingAndActsOnce) {
    Pedal("Switch Radios");
    int switches = 0;
    // The switch is Alt+F10 with one VFO, else Ctrl and the arrow toward the other radio.
    const QString chord = gSO1V ? "Alt+F10" : "Ctrl+Right";
    for (const char* c : {"Alt+F10", "Ctrl+Right", "Ctrl+Left"})
        gEntryKeyTargets.Actions.insert(c, [&, c](EntryWindow&, int&, int) { switches += chord == c ? 1 : 100; });
    // The keyer's line is held (the Tune carrier, which counts as CW being sent): the pedal
    // held down does nothing yet.
    CW::gTuneOn = true;
    ASSERT_TRUE(CW::IsSending());
    pedal.dsr = true;
    QTest::qWait(400);
    EXPECT_EQ(switches, 0);
    // Sending ends with the pedal still down: the next tick switches, once.
    CW::gTuneOn = false;
    EXPECT_TRUE(Within(3000, [&] { return switches == 1; })) << switches;
    QTest::qWait(300);
    EXPECT_EQ(switches, 1);
    pedal.dsr = false;
    QTest::qWait(200);
    pedal.dsr = true;
    EXPECT_TRUE(Within(3000, [&] { return switches == 2; })) << "a new press switches again";
}

TEST_F(FootSwitchTest, NormalInAPhoneModeStopsOnThePressAndTogglesNothingOnTheRelease) {
    Pedal("Normal");
    radio->SetMode("USB");
    gStation->SetXmit(true, QString());  // a voice message goes out
    ASSERT_FALSE(radio->isRX());
    pedal.dsr = true;
    EXPECT_TRUE(Within(3000, [&] { return w->IsFootSwitchDown; }));
    EXPECT_FALSE(radio->isRX()) << "the press stops the message but keeps the transmitter until the release";
    // The release stops sending, which ends transmit; transmit is not toggled on again.
    pedal.dsr = false;
    EXPECT_TRUE(Within(3000, [&] { return !w->IsFootSwitchDown && radio->isRX(); }));
    QTest::qWait(300);
    EXPECT_TRUE(radio->isRX());
    EXPECT_FALSE(w->IsFootSwitchPhoneHold);
}

}  // namespace
