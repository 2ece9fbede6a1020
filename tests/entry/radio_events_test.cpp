// The entry window follows its radio: caption, split label, serial numbers per band, the wipe
// of an unlogged call on a QSY, the Run/S&P switching on the run frequency, the typed
// frequency entry, and the binding of the radios to ports and poll timers.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QTest>
#include <QTimer>

#include "core/startup_settings.h"
#include "entry/entry_menus.h"
#include "entry/globals.h"
#include "logdb/packet_spot.h"
#include "network/packet_spot_manager.h"
#include "platform/comm_port.h"
#include "radio/radio_interface.h"
#include "radio/tovo_port.h"
#include "radio/tovo_port_manager.h"
#include "timer-library/tovo_logger_timer.h"
#include "tests/core/qstring_print.h"
#include "tests/entry/logging_road_fixture.h"
#include "tests/entry/started_program_fixture.h"
#include "tests/support/pty_pair.h"
#include "tests/support/ts2000_emulation.h"
#include "tests/support/peer_skip.h"

namespace {

using LoggingRoadTest::RoadTest;
using LoggingRoadTest::TestRules;

// Drives the entry window through radio 1, the one leftradio() returns. Dial() plays a report
// coming from the radio, and RunSpot() looks up what the window has stored about its run
// frequency.
class RadioEventsTest : public RoadTest {
protected:
    void SetUp() override {
        RoadTest::SetUp();
        // An ASSERT that fails inside RoadTest::SetUp leaves just that function, so this check is
        // needed before gStation and w are used.
        if (HasFatalFailure()) return;
        radio = gStation->leftradio();
        // Each test starts in S&P, whatever state the window came up with.
        w->RunBox->setChecked(false);
    }
    void TearDown() override {
        // A test may set this global. Resetting it here works even when a failed ASSERT ends that
        // test early, so the next test gets the automatic Run/S&P switching again.
        gIsRunSPAutoToggleOff = false;
        RoadTest::TearDown();
    }
    // The operator turns the dial: the radio reports the new frequency.
    void Dial(double kHz) { radio->SetFrequency(kHz, false, false, false, true); }
    // The run frequency is kept as a spot under the pseudo call "CQ-Frequency", looked up by band
    // and frequency. The result is null when there is no such spot and also when there is no spot
    // manager, so a null alone does not tell which.
    std::shared_ptr<PacketSpot> RunSpot(double kHz) const {
        PacketSpotManager* spots = PacketSpotManager::Current();
        return spots ? spots->FindspotOnThisBand("CQ-Frequency", kHz) : nullptr;
    }
    std::shared_ptr<RadioInterface> radio;
};

TEST_F(RadioEventsTest, TheCaptionFollowsTheRadioAndSplitShowsAtItsSecondReport) {
    Dial(14026.5);
    EXPECT_EQ(w->windowTitle(), radio->FullDescription());
    // The first five characters of "14026.50" are "14026", so this checks the whole kHz and leaves
    // the decimals to the caption's own format.
    EXPECT_TRUE(w->windowTitle().contains(QString::number(14026.5, 'f', 2).left(5))) << w->windowTitle().toStdString();

    // A radio with CAT control reports split: the first report may be a VFO being switched.
    radio->SetRadioInterfaceType(1);
    radio->SetVFOBFrequency(14027.3);
    radio->SetIsSplit(true);
    // Each InitiateInterrupt() plays one report. The label is still hidden after the first and
    // shows after the second, while switching split off below hides it at the very next report.
    radio->InitiateInterrupt();
    EXPECT_TRUE(w->lbl_Split->isHidden());
    radio->InitiateInterrupt();
    EXPECT_FALSE(w->lbl_Split->isHidden());
    EXPECT_EQ(gStation->ContactFor(1)->XmitFrequency(), 14027.3);
    radio->SetSplit(false);
    radio->InitiateInterrupt();
    EXPECT_TRUE(w->lbl_Split->isHidden());
}

TEST_F(RadioEventsTest, SerialNumbersPerBandStartAgainOnANewBand) {
    auto rules = std::make_shared<TestRules>();
    rules->byBand = true;
    UseRules("ROADTEST", rules);
    int resets = 0;
    // The hook is replaced by a counter: the test checks how often new numbers are asked for, not
    // the numbering itself.
    gEntryWindowHooks.ResetQSONrs = [&](bool) { ++resets; };
    Dial(14030);
    Dial(14035);
    EXPECT_EQ(resets, 0);
    Dial(21030);
    EXPECT_EQ(resets, 1);
    // The contest in use shares this rules object, so clearing the flag takes effect at once. The
    // move from 21030 to 7030 changes the band and the count still stays at 1.
    rules->byBand = false;
    Dial(7030);
    EXPECT_EQ(resets, 1);
}

TEST_F(RadioEventsTest, AnUnloggedCallIsWipedWhenTheRadioLeavesItInSearchAndPounce) {
    // The wipe under test is expected with local spotting of typed calls switched on, so a changed
    // default fails here and not in a puzzling way further down.
    ASSERT_TRUE(gSpotAllCallsLocally);
    Dial(14025);
    w->CallSign->setText("DL1ABC");
    // Entering the call stores the frequency it was entered on, and the dial is measured against
    // that. 14025.1 is 0.1 kHz away and keeps the call; 14026.6 is 1.6 kHz away and wipes it.
    ASSERT_EQ(w->SpotLocalCallFreq, 14025);
    Dial(14025.1);  // within the tuning tolerance
    EXPECT_EQ(w->CallSign->text(), "DL1ABC");
    Dial(14026.6);
    EXPECT_EQ(w->CallSign->text(), "");
    EXPECT_EQ(w->StatusPanels[0]->text(), "DL1ABC was NOT logged!");

    // Running, the call stays whatever the dial does.
    w->RunBox->setChecked(true);
    // With the automatic switching left on, the move to 14030 could untick Running, and the call
    // would then be judged by the S&P rule.
    gIsRunSPAutoToggleOff = true;
    w->CallSign->setText("DL2ABC");
    Dial(14030);
    EXPECT_EQ(w->CallSign->text(), "DL2ABC");
}

TEST_F(RadioEventsTest, RunningFollowsTheRunFrequency) {
    Dial(14025);
    // click() emits clicked as well as toggled, as the operator's mouse does; setChecked() would
    // emit toggled alone. The dial is set first because the run spot is stored at the radio's
    // present frequency.
    w->RunBox->click();  // the operator ticks Running
    ASSERT_TRUE(w->RunBox->isChecked());
    const auto spot = RunSpot(14025);
    ASSERT_NE(spot, nullptr);
    EXPECT_EQ(spot->Freq(), 14025);
    EXPECT_EQ(spot->spotter(), gStation->MyCall());
    EXPECT_EQ(w->CallFrame->title(), "CQ-Frequency");
    EXPECT_EQ(w->RunLabel->text(), "Ru");

    // The repeat timer is switched on so that the check below can see the move off the run
    // frequency switch it off.
    w->RepeatTimer->SetEnabled(true);
    Dial(14030);
    EXPECT_FALSE(w->RunBox->isChecked());
    EXPECT_EQ(w->RunLabel->text(), "SP");
    EXPECT_EQ(w->CallFrame->title(), "");
    EXPECT_FALSE(w->RepeatTimer->Enabled());
    EXPECT_NE(RunSpot(14025), nullptr) << "leaving the run frequency keeps it for the way back";

    Dial(14025);
    EXPECT_TRUE(w->RunBox->isChecked());
    EXPECT_EQ(w->RunLabel->text(), "Ru");

    // "Dont Run CQ": back on the run frequency the window stays in S&P.
    w->mnu_ConfigDoNotRunCq->setChecked(true);
    // The window has to leave the run frequency and come back, since the switch to Running happens
    // on a report from the radio.
    Dial(14030);
    Dial(14025);
    EXPECT_FALSE(w->RunBox->isChecked());

    // Unticked on the run frequency in S&P, the pseudo spot goes.
    w->mnu_ConfigDoNotRunCq->setChecked(false);
    // The radio is already on 14025. A repeated report of the same frequency is enough to return
    // to Running once the menu item is unticked.
    Dial(14025);
    ASSERT_TRUE(w->RunBox->isChecked());
    // Unticking by hand removes the spot, whereas dialing away, as in the steps above, keeps it.
    w->RunBox->click();
    EXPECT_EQ(RunSpot(14025), nullptr);
}

TEST_F(RadioEventsTest, ARunningSplitWindowTakesItsSplitIntoTheRunSpot) {
    Dial(14025);
    // A radio with CAT control reports its split.
    radio->SetRadioInterfaceType(1);
    radio->SetVFOBFrequency(14027.3);
    radio->SetIsSplit(true);
    radio->InitiateInterrupt();
    w->RunBox->click();
    const auto spot = RunSpot(14025);
    ASSERT_NE(spot, nullptr);
    // The split frequency is expected twice in the spot, as a number and as comment text. The
    // comment is trimmed so that padding around it does not matter.
    EXPECT_EQ(spot->QSXFreq(), 14027.3);
    EXPECT_EQ(spot->Comment().trimmed(), "QSX 14027.3");
}

TEST_F(RadioEventsTest, TypedFrequencies) {
    struct Case {
        double from;
        const char* typed;
        double tuned;
    } cases[] = {
        {14012, "025", 14025}, {3512, "3025", 3525}, {1830, "1825", 1825}, {1830, "1025", 1825}, {14025, "+1.5", 14026.5},
    };
    for (const Case& c : cases) {
        // The starting frequency matters for short and signed entries: "025" from 14012 is 14000 +
        // 25 = 14025, and "+1.5" from 14025 is 14026.5. "3025" and "1025" lie outside the bands
        // and come out as 3525 and 1825.
        Dial(c.from);
        const auto result = w->SetFrequency(false, c.typed, radio);
        ASSERT_TRUE(result.has_value()) << c.typed;
        EXPECT_EQ(*result, c.tuned) << c.typed;
        EXPECT_EQ(radio->Frequency(), c.tuned) << c.typed;
    }
    // An empty split entry clears the split.
    radio->SetSplitFrequency(14027);
    ASSERT_TRUE(radio->IsSplit());
    // The queued empty answer serves as the operator's reply if the entry asks for one, so the
    // test does not wait for a person.
    Platform::MsgBoxRecorder::QueueInput("");
    // No value comes back because nothing was tuned, yet the split has been cleared.
    EXPECT_FALSE(w->SetFrequency(true, "", radio).has_value());
    EXPECT_FALSE(radio->IsSplit());
}

// A serial control whose modem lines the test sets: pseudo-terminals carry none.
class RadioEventsLineStandIn : public Platform::CommPort {
public:
    bool PortOpen() const override { return true; }
    void Change(int newLines) {
        // The new state must be stored before PollLines(), which learns it through ReadLines().
        lines = newLines;
        PollLines();
    }

protected:
    int ReadLines() const override { return lines; }

private:
    int lines = 0;
};

TEST_F(RadioEventsTest, AFootSwitchOnAPortOpenToOutsideInterruptsStopsSending) {
    struct Sending : SendingServices {
        // Sending is reported as always under way, so there is something to stop. Each stop is
        // recorded with its keepRepeat flag, which lets the test check both the count and the
        // argument.
        bool IsSending() const override { return true; }
        void StopSending(bool keepRepeat) override { stops << keepRepeat; }
        QList<bool> stops;
    } sending;
    gSending = &sending;
    TovoPort* com2 = ThePortManager()->item(2);
    ASSERT_NE(com2, nullptr);
    Platform::CommPort* before = com2->CommPort();
    RadioEventsLineStandIn line;
    com2->SetCommPort(&line);
    QObject::connect(&line, &Platform::CommPort::OnComm, w, [this] { w->CommPortDev_OnComm(1); });

    line.Change(Platform::LineDSR);  // closed to outside interrupts: nothing
    EXPECT_TRUE(sending.stops.isEmpty());
    com2->SetIsAllowExtInterrupts(true);
    // DSR went up while the port was closed to interrupts, so its fall here is the first stop. CD
    // rising is the second, and adding CTS while CD stays up leaves the list at two entries.
    line.Change(0);
    line.Change(Platform::LineCD);
    line.Change(Platform::LineCD | Platform::LineCTS);  // CTS is no foot switch
    EXPECT_EQ(sending.stops, QList<bool>({false, false})) << "DSR falling and CD rising stop it; CTS does not";
    com2->SetIsAllowExtInterrupts(false);
    // The port and gSending point at objects on this function's stack, so both are put back before
    // those objects go.
    com2->SetCommPort(before);
    gSending = nullptr;
}

// ---------------------------------------------------------------- on a real peer

// Radio 1 on hamlib's TS-2000 emulation, polled by the window's timer: the operator turns the
// dummy's dial with rigctl and the window follows.
class Ts2000WalkTest : public RadioEventsTest {
protected:
    void SetUp() override {
        // Unavailable() gives the reason the emulation cannot run, or an empty string when it can.
        // The check comes before the base SetUp, so no window is built for a skipped test.
        if (const QString why = TestSupport::Ts2000Emulation::Unavailable(); !why.isEmpty())
            TOVO_SKIP_WITHOUT_PEER() << why.toStdString();
        RadioEventsTest::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(rig.Start(14025, "CW")) << rig.Error().toStdString();
        auto port = std::make_shared<TovoPort>(0);
        port->SetRadioType(130);
        port->SetRadioName("TS-2000");
        port->SetPortSpeed("9600");
        // The port is a child of the window but is deleted earlier, in TearDown, once the radio
        // has let go of it.
        line = new Platform::CommPort(w);
        line->SetDeviceName(rig.RadioDevice());
        port->SetCommPort(line);
        port->SetPortSettings();
        line->SetPortOpen(true);
        ASSERT_TRUE(line->PortOpen());
        // The lambda holds its own shared pointer to the radio, which is released with the
        // connection when the port is deleted.
        QObject::connect(line, &Platform::CommPort::OnComm, radio.get(), [r = radio] { r->OnComm(); });
        radio->SetCommPort(port);
        radio->SetRadioInterfaceType(1);
        // Initialize() comes last, after the port is open and attached and the interface type is
        // set. The poll timer is checked right after it.
        radio->Initialize(1);
        ASSERT_NE(radio->timer(), nullptr);
        // The tests compare with 14025 as their starting point, so none begins until polling has
        // brought that frequency in.
        ASSERT_TRUE(Follows(14025)) << radio->Frequency();
    }
    void TearDown() override {
        // googletest calls TearDown even when SetUp was skipped or failed, and then radio or line
        // may still be null. Otherwise the order matters: polling stops, the radio drops the port,
        // and the port is deleted last.
        if (radio && line) {
            if (radio->timer()) radio->timer()->stop();
            radio->SetCommPort(nullptr);
            radio->SetRadioInterfaceType(0);
            delete line;
        }
        RadioEventsTest::TearDown();
    }
    // The dummy's dial moved to kHz and the radio has reported it twice since.
    bool Follows(double kHz) {
        if (!QTest::qWaitFor([&] { return radio->Frequency() == kHz; }, 8000)) return false;
        int events = 0;
        const auto c = QObject::connect(radio.get(), &RadioInterface::RadioInterrupt, [&] { ++events; });
        const bool settled = QTest::qWaitFor([&] { return events >= 2; }, 5000);
        // The lambda counts into a local variable, so it must be disconnected before this function
        // returns.
        QObject::disconnect(c);
        return settled;
    }
    // This hides the base class's Dial(), which only plays a report. rigctl takes whole Hz, so
    // 14026.5 kHz is sent as 14026500. False means that the command failed or the radio did not
    // follow in time, so callers assert the result.
    bool Dial(double kHz) { return rig.Dummy({"F", QString::number(qRound64(kHz * 1000))}) && Follows(kHz); }

    TestSupport::Ts2000Emulation rig;
    Platform::CommPort* line = nullptr;
};

TEST_F(Ts2000WalkTest, CaptionSplitLabelAndSerialNumbersFollowTheDial) {
    auto rules = std::make_shared<TestRules>();
    rules->byBand = true;
    UseRules("ROADTEST", rules);
    int resets = 0;
    gEntryWindowHooks.ResetQSONrs = [&](bool) { ++resets; };

    ASSERT_TRUE(Dial(14026.5));
    EXPECT_TRUE(w->windowTitle().startsWith("14026.50 CW TS-2000")) << w->windowTitle().toStdString();
    EXPECT_EQ(resets, 0);

    // Split on the rig: the label shows from the second report of it on.
    QList<bool> labelAtSplitReports;
    const auto c = QObject::connect(radio.get(), &RadioInterface::RadioInterrupt, [&] {
        // Reports without split add nothing, so the first entry is the label's state at the first
        // report that carries split.
        if (radio->IsSplit()) labelAtSplitReports << !w->lbl_Split->isHidden();
    });
    // The transmit frequency is set in Hz before split is switched on, so the first split report
    // already has it.
    ASSERT_TRUE(rig.Dummy({"I", "14027300"}));
    ASSERT_TRUE(rig.Dummy({"S", "1", "VFOB"}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return labelAtSplitReports.size() >= 3; }, 8000));
    QObject::disconnect(c);
    ASSERT_FALSE(labelAtSplitReports.isEmpty()) << "the emulation did not report split";
    EXPECT_FALSE(labelAtSplitReports.first());
    EXPECT_TRUE(labelAtSplitReports.last());
    ASSERT_TRUE(rig.Dummy({"S", "0", "VFOA"}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return w->lbl_Split->isHidden(); }, 8000));

    // A new band in a contest that numbers per band starts the numbers again, once.
    ASSERT_TRUE(Dial(21025));
    // Dial() waits for two more reports after the frequency arrives, so a reset repeated on each
    // poll would make this count higher than 1.
    EXPECT_EQ(resets, 1);
    EXPECT_TRUE(w->windowTitle().startsWith("21025.00 CW TS-2000")) << w->windowTitle().toStdString();
}

TEST_F(Ts2000WalkTest, AnUnloggedCallIsWipedWhenTheDialLeavesIt) {
    ASSERT_TRUE(gSpotAllCallsLocally);
    QTest::keyClicks(w->CallSign, "DL1ABC");
    ASSERT_EQ(w->SpotLocalCallFreq, 14025);
    ASSERT_TRUE(Dial(14025.1));  // within the tuning tolerance
    EXPECT_EQ(w->CallSign->text(), "DL1ABC");
    ASSERT_TRUE(Dial(14026.6));
    EXPECT_EQ(w->CallSign->text(), "");
    EXPECT_EQ(w->StatusPanels[0]->text(), "DL1ABC was NOT logged!");
}

// ---------------------------------------------------------------- binding at start

class RadioBindingTest : public TestSupport::StartedProgramTest {};

TEST_F(RadioBindingTest, ManualRadiosStartAtTheirSavedFrequencies) {
    ASSERT_TRUE(SharedCode::Main());
    auto* w = dynamic_cast<EntryWindow*>(SharedCode::FirstEntryWindow());
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(gStation->leftradio()->Frequency(), 14200);
    EXPECT_EQ(gStation->leftradio()->Mode(), "USB");
    EXPECT_EQ(gStation->rightradio()->Frequency(), 21200);
    EXPECT_EQ(gStation->rightradio()->RadioInterfaceType(), 0);
    // The timer is bound to the radio even though it does not run.
    EXPECT_EQ(gStation->leftradio()->timer(), w->Radio1Timer);
    EXPECT_FALSE(w->Radio1Timer->isActive()) << "a radio worked by hand is not polled";
}

TEST_F(RadioBindingTest, SO2RWithOnlyRadio2CabledPollsRadio2) {
    TestSupport::PtyPair cat;
    ASSERT_TRUE(cat.IsOpen());
    SetIni("Ports", "RadioType0", "130");
    SetIni("Ports", "RadioName0", "TS-2000");
    SetIni("Ports", "PortDevice0", cat.SlaveName());
    // Port slot 0 is given to radio 2, which leaves radio 1 without a cable: interface type 0 and
    // no timer.
    SetIni("Ports", "AssociatedRadioNr0", "2");
    ASSERT_TRUE(SharedCode::Main());
    auto* w = dynamic_cast<EntryWindow*>(SharedCode::FirstEntryWindow());
    ASSERT_TRUE(gSO2R);
    EXPECT_EQ(gStation->leftradio()->RadioInterfaceType(), 0);
    EXPECT_EQ(gStation->leftradio()->timer(), nullptr);
    EXPECT_EQ(gStation->rightradio()->RadioInterfaceType(), 1);
    EXPECT_EQ(gStation->rightradio()->timer(), w->Radio2Timer);
    EXPECT_TRUE(w->Radio2Timer->isActive());

    // The timer's tick polls radio 2 on its own line, and what the rig sends reaches radio 2.
    EXPECT_FALSE(cat.Read(1, 3000).isEmpty()) << "radio 2 was not polled";
    EXPECT_TRUE(w->Radio2Timer->isActive());
    // Half a reply waits in radio 2's buffer for the rest.
    cat.Write("FA0001402");
    const auto right = gStation->rightradio();
    // The text has no closing semicolon, which ends a Kenwood reply, so it stays in the buffer as
    // incomplete. The end of the buffer is compared because other bytes may stand before it.
    EXPECT_TRUE(QTest::qWaitFor([&] { return right->ReceiveBuffer().endsWith("FA0001402"); }, 3000));
    EXPECT_TRUE(gStation->leftradio()->ReceiveBuffer().isEmpty());
}

TEST_F(RadioBindingTest, SO2VRadio2IsTheSecondVfoOnRadio1sPortWithoutATimer) {
    TestSupport::PtyPair cat;
    ASSERT_TRUE(cat.IsOpen());
    // With SO2R off and the second window allowed, one cabled radio serves both windows. Radio 1
    // gets interface type 2 and radio 2 type 3, both on the same port object, and the one timer
    // bound is radio 1's.
    SetIni("Configurer", "SO2R", "False");
    SetIni("Configurer", "IsNeverShow2ndWindow", "False");
    SetIni("Ports", "RadioType0", "130");
    SetIni("Ports", "PortDevice0", cat.SlaveName());
    ASSERT_TRUE(SharedCode::Main());
    auto* w = dynamic_cast<EntryWindow*>(SharedCode::FirstEntryWindow());
    const auto right = gStation->rightradio();
    EXPECT_EQ(gStation->leftradio()->RadioInterfaceType(), 2);
    EXPECT_EQ(right->RadioInterfaceType(), 3);
    EXPECT_EQ(right->CommPort(), gStation->leftradio()->CommPort());
    EXPECT_EQ(right->timer(), nullptr);
    EXPECT_EQ(gStation->leftradio()->timer(), w->Radio1Timer);
}

}  // namespace
