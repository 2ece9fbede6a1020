// The operator's tuning and receiver commands on a radio: RIT steps of each make, tuning by
// the VFO or by RIT, the CI-V step throttle, band steps with the frequency memory, spots with
// split, the sub receiver and the SO2V receiver switching, and the VFO exchange.

#include <gtest/gtest.h>

#include <QList>
#include <vector>

#include "core/globals.h"
#include "core/startup_settings.h"
#include "station/station.h"
#include "logdb/packet_spot.h"
#include "radio/frequency_manager.h"
#include "radio/radio_codes.h"
#include "radio/radio_command_manager.h"
#include "radio/radio_interface.h"
#include "tests/radio/frequency_fixture.h"

namespace {

using RadioCodes::RadioCodeSet;

// Drives the operator's tuning and receiver calls on a radio of a chosen type and compares the
// bytes it sends with the flags it keeps. Tuned() binds the type on a known frequency and mode and
// gives it a command queue. Commands leave by two routes: straight to the recorder, read with
// Writes(), or through the queue, read with Drain(). Drain() clears the recorder, so direct writes
// must be collected first. This window stands in as entry window 1, and its running flag decides
// whether the tuning keys move RIT or the VFO. Waits are tested by advancing the fixture's clock.
struct TuningRunWindow : TestSupport::StatusWindow {
    bool running = false;
    bool IsRunning() const override { return running; }
};

class TuningOperationsTest : public TestSupport::RecordedRadioFixture {
protected:
    // The base goes first, so that the window set here is the one in place when the test starts.
    // The address is the third byte of the CI-V frame expected in the RIT test.
    void SetUp() override {
        RecordedRadioFixture::SetUp();
        gEntryWindow1 = &runWindow;
        RadioCodes::IcomAddress[1] = 0x6A;
    }
    // The address is a global and would otherwise stay set for tests that run later in the same
    // process.
    void TearDown() override {
        RadioCodes::IcomAddress[1] = 0;
        RecordedRadioFixture::TearDown();
    }
    // Radio 1 as that model in CW on 14025 kHz, with a CI-V queue.
    std::shared_ptr<RadioCommandManager> Tuned(int type, int interfaceType = 1) {
        Bind(left, type, interfaceType);
        // Each call makes a new queue, so a command left over from one case cannot be drained as
        // the next one's.
        auto queue = std::make_shared<RadioCommandManager>();
        left->SetCmdManager(queue);
        left->SetVFOAFrequency(14025);
        left->SetMode("CW");
        return queue;
    }
    // The queued commands written to the line in their order, with their command types.
    QList<QByteArray> Drain(RadioCommandManager& queue, QList<int>* types = nullptr) {
        QList<QByteArray> out;
        // The type is read from the front item, counted from 1, before the command goes out.
        // TimerPop() writes to the recorder and GotGoodResponse() plays the radio's
        // acknowledgement; between them they must shrink the queue, or this loop would not end.
        while (queue.count() > 0) {
            if (types) *types << queue.item(1)->CommandType;
            recorder.writes.clear();
            queue.TimerPop(&recorder);
            queue.GotGoodResponse();
            // The recorder was cleared for this pass, so index 0 is this command. If nothing was
            // written, value() gives an empty array, which shows up as a mismatch instead of an
            // out-of-range read.
            out << recorder.writes.value(0);
        }
        recorder.writes.clear();
        return out;
    }
    TuningRunWindow runWindow;
};

TEST_F(TuningOperationsTest, ARITStepSendsTheCommandOfEachMake) {
    // The length is given because the frame holds zero bytes, at which a plain string would end.
    // The offset of 20 Hz stands as 20 00 with the low digits first, and the 01 after it marks it
    // negative.
    const QByteArray ic7800Down("\xFE\xFE\x6A\xE0\x21\x00\x20\x00\x01\xFD", 10);
    struct Case {
        int type;
        double rit;
        bool up;
        QByteArray sent;  // empty: nothing
        double ritAfter;
    };
    // A step in CW is 0.02 kHz. Type 181 is sent the new offset, not the step: -0.04 + 0.02 gives
    // RO-0020, and for type 610 0.1 - 0.02 gives +0080. For type 397, 9.99 + 0.02 would be 10.01,
    // so nothing is sent and the offset stays.
    const std::vector<Case> cases = {
        {120, 0, false, "RD00020;", -0.02},    {130, 0, true, "RU00020;", 0.02},
        {181, -0.04, true, "RO-0020;", -0.02}, {182, 0, true, "RO+0020;", 0.02},
        {610, 0.1, false, "ZZRF+0080;", 0.08}, {281, 0, true, "RU0020;", 0.02},
        {101, 0, false, "rd;rd;", -0.02},      {500, 0, false, "*RMR-20\r", -0.02},
        {250, 0, true, RadioInterface::YaesuClarifierCmd(0.02), 0.02},
        {397, 9.99, true, "", 9.99},           {397, 0, false, ic7800Down, -0.02},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        recorder.writes.clear();
        auto queue = Tuned(c.type);
        // With RIT already on, the step is the one command expected; from off, the switch-on
        // command would come before it.
        left->SetIsRITOn(true);
        left->SetRITFrequency(c.rit);
        left->SetIgnoreSwapsUntil(0);
        runWindow.running = true;
        c.up ? left->TuneUp(false) : left->TuneDown(false);
        QList<int> types;
        // Collected before Drain(), which empties the recorder. Adding both routes together also
        // catches a command that goes out twice, once by each.
        QList<QByteArray> sent = Writes();
        sent += Drain(*queue, &types);
        EXPECT_EQ(sent, c.sent.isEmpty() ? QList<QByteArray>() : QList<QByteArray>{c.sent});
        EXPECT_NEAR(left->RITFrequency(), c.ritAfter, 1e-9);
        if (c.type == 397 && !c.sent.isEmpty()) {
            EXPECT_EQ(types, QList<int>{13});
            // The hold is 1100 ms counted from the step. The clock has moved on by 5000 ms since
            // then, while the writes were collected, so that much is taken off.
            EXPECT_EQ(left->IgnorePollsUntil(), time->now - 5000 + 1100);
        }
        EXPECT_EQ(left->IgnoreSwapsUntil(), c.sent.isEmpty() ? 0 : 1);
    }
}

TEST_F(TuningOperationsTest, TheTuningKeysMoveRITWhileRunningAndTheVFOWhileSearching) {
    Tuned(120);
    runWindow.running = true;
    left->TuneUp(false);
    // RIT was off, so it has to be switched on before the step is sent.
    EXPECT_EQ(Writes(), (QList<QByteArray>{SlotOf(&RadioCodeSet::RITOnCode), "RU00020;"}));
    EXPECT_TRUE(left->IsRITOn());
    EXPECT_TRUE(gSuspendRadioTimeout);

    // Searching: RIT goes off and the VFO moves, five steps of the phone step in USB.
    recorder.writes.clear();
    runWindow.running = false;
    left->SetMode("USB");
    left->TuneDown(true);
    const QList<QByteArray> sent = Writes();
    ASSERT_FALSE(sent.isEmpty());
    // Only the first command is compared, as the commands of the retune follow it.
    EXPECT_EQ(sent.first(), SlotOf(&RadioCodeSet::RITOffCode));
    EXPECT_FALSE(left->IsRITOn());
    // Five steps of 0.1 kHz make 0.5 kHz, so the request is 14024.5.
    EXPECT_NEAR(left->RequestedFrequency(), 14025 - 0.5, 1e-9);
}

TEST_F(TuningOperationsTest, ACIVRadioTakesATuningStepAtMostEvery200Ms) {
    Tuned(394);
    left->TuneUp(false);
    EXPECT_NEAR(left->RequestedFrequency(), 14025.02, 1e-9);
    time->Advance(150);
    left->TuneUp(false);
    EXPECT_NEAR(left->RequestedFrequency(), 14025.02, 1e-9) << "a repeat within 200 ms is dropped";
    left->TuneDown(false);  // the other direction keeps its own time
    EXPECT_NEAR(left->RequestedFrequency(), 14025.0, 1e-9);
    // This makes 210 ms since the last step up that was taken, but only 60 ms since the dropped
    // one. The step goes through, so a dropped repeat must not start the 200 ms anew.
    time->Advance(60);
    left->TuneUp(false);
    EXPECT_NEAR(left->RequestedFrequency(), 14025.02, 1e-9);

    // Without a port nothing tunes.
    right->TuneUp(false);
    EXPECT_EQ(right->RequestedFrequency(), 0);
}

TEST_F(TuningOperationsTest, BandStepsUseTheMemorySkipTheOtherRadiosBandAndNeverGoBelow1800) {
    // Radios worked by hand; radio 1 records each band its outputs were set for.
    struct BandRecordingRadio : RadioInterface {
        using RadioInterface::RadioInterface;
        // Notes the band at the moment the outputs are set, so a band that is only passed through
        // would show up even though the final frequency hides it.
        void setLPTPort(bool) override { bands << Band(); }
        QList<double> bands;
    };
    auto recording = std::make_shared<BandRecordingRadio>(1);
    // The fixture, the station's left radio and the active radio must all be this one object, or
    // the band step would look at a different radio's state.
    left = recording;
    station.Setleftradio(left);
    station.SetActiveRadio(left);
    auto memory = std::make_shared<FrequencyManager>();
    memory->Initialize(1);
    left->SetFreqMgr(memory);
    left->SetMode("CW");
    left->SetVFOAFrequency(3510);
    right->SetVFOAFrequency(7010);
    memory->AddReplace("CW", 14033);
    // Setting the start frequency may already have recorded a band; only those of the step itself
    // count.
    recording->bands.clear();

    // From 80 m the next band up is 40 m, where the other radio sits on 7010, so the step goes on
    // to 20 m and takes its CW memory, 14033.
    left->BandUp(false);
    EXPECT_NEAR(left->Frequency(), 14033, 1e-9) << "40 m is the other radio's; the memory of the band after it";
    EXPECT_FALSE(recording->bands.contains(7)) << "the skipped band never reaches the band outputs";

    // A memory below the band's lower limit: the step down from 80 m finds 1750 for CW and has to
    // land on 1800 instead.
    memory->AddReplace("CW", 1750);
    left->SetVFOAFrequency(3510);
    left->BandDown(false);
    EXPECT_NEAR(left->Frequency(), 1800, 1e-9);
    memory->Release();
}

TEST_F(TuningOperationsTest, ASplitSpotInSO2VFromTheSecondWindowAsksForSplit) {
    gSO2R = false;
    gSO2V = true;
    auto spot = std::make_shared<PacketSpot>();
    spot->SetCallSign("K1ABC");
    spot->SetFreq(14020);
    spot->SetQSXFreq(14025);
    // The spot is sent on 14020 but listens on 14025, so working it needs split. Without
    // make-active the radio only tunes and the prompt appears in entry window 1.
    right->QsyMainReceiver(spot, false);
    EXPECT_NEAR(right->Frequency(), 14020, 1e-9);
    EXPECT_FALSE(right->IsSplit());
    EXPECT_EQ(runWindow.text, "Split required to work K1ABC");
    ASSERT_TRUE(station.SelectedSpot());
    // Compares the pointers, not the contents: the selected spot must be a different object from
    // the one passed in.
    EXPECT_NE(station.SelectedSpot(), spot) << "the station keeps a copy";

    // With make-active the split is set.
    runWindow.text.clear();
    right->QsyMainReceiver(spot, true);
    EXPECT_TRUE(right->IsSplit());
    EXPECT_TRUE(runWindow.text.isEmpty());
}

TEST_F(TuningOperationsTest, DualReceiveTogglesByMake) {
    struct Case {
        int type;
        bool dual, diversity;
        // Slots are named instead of their bytes because the codes belong to the type bound in
        // each pass; SlotOf() looks the bytes up after Tuned().
        QList<RadioCodes::CatCode RadioCodeSet::*> sent;
        bool dualAfter;
        bool queued;
    };
    // Type 610 must leave diversity before the sub receiver is switched on. For 281 and 325 the
    // flag keeps its old value after the command is sent.
    const std::vector<Case> cases = {
        {181, false, false, {&RadioCodeSet::DualRxOnCode}, true, false},
        {181, true, false, {&RadioCodeSet::DualRxOffCode}, false, false},
        {610, true, true, {&RadioCodeSet::DiversityOffCode, &RadioCodeSet::DualRxOnCode}, true, false},
        {281, true, false, {&RadioCodeSet::RxVFOACode}, true, false},
        {281, false, false, {&RadioCodeSet::DualRxOnCode}, false, false},
        {394, false, false, {&RadioCodeSet::DualRxOnCode}, true, true},
        {394, true, false, {&RadioCodeSet::DualRxOffCode}, false, true},
        {325, false, false, {&RadioCodeSet::MainBandCode}, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        recorder.writes.clear();
        auto queue = Tuned(c.type);
        left->SetIsDualReceive(c.dual);
        left->SetIsDiversity(c.diversity);
        left->ToggleDualReceive();
        QList<int> types;
        const QList<QByteArray> sent = c.queued ? Drain(*queue, &types) : Writes();
        QList<QByteArray> expected;
        for (auto slot : c.sent) expected << SlotOf(slot);
        EXPECT_EQ(sent, expected);
        if (c.queued) {
            // One 7 for each expected command, so both the count and the type are held.
            EXPECT_EQ(types, QList<int>(expected.size(), 7));
        }
        EXPECT_EQ(left->IsDualReceive(), c.dualAfter);
    }
    // The FT-1000 family's five-byte block: 1 switches the sub receiver on.
    recorder.writes.clear();
    Tuned(270);
    left->SetIsDualReceive(false);
    left->ToggleDualReceive();
    // The length is needed here too: the block starts with zero bytes, and a plain string would
    // come out empty.
    EXPECT_EQ(Writes(), QList<QByteArray>{QByteArray("\x00\x00\x00\x01\x83", 5)});
    EXPECT_TRUE(left->IsDualReceive());
    // The second VFO of a rig worked as two does not switch it.
    recorder.writes.clear();
    Tuned(181, 3);
    left->ToggleDualReceive();
    EXPECT_TRUE(Writes().isEmpty());
}

TEST_F(TuningOperationsTest, TheSO2VReceiverSwitchingPausesWithoutBlockingAndHoldsCIVPolls) {
    // K3: the sub receiver goes on, and the next command waits 300 ms behind it.
    Tuned(181, 2);
    Bind(right, 181, 3);
    left->SetIsDualReceive(false);
    left->RxRightOn();
    left->Output(RadioCodes::CatCode::FromText("FA;"));
    // One millisecond short of the pause, FA; must still be held back; the next millisecond lets
    // it out.
    time->Advance(299);
    EXPECT_EQ(recorder.writes, QList<QByteArray>{SlotOf(&RadioCodeSet::DualRxOnCode)});
    time->Advance(1);
    EXPECT_EQ(recorder.writes.size(), 2);
    EXPECT_TRUE(left->IsDualReceive());

    // Off again outside Dual Rx always on; mirrored to the second VFO's object.
    recorder.writes.clear();
    // Set on the second object first, so that finding it off afterwards shows that the left
    // radio's call cleared it.
    right->SetIsDualReceive(true);
    left->RxRightOff();
    EXPECT_EQ(Writes(), QList<QByteArray>{SlotOf(&RadioCodeSet::DualRxOffCode)});
    EXPECT_FALSE(left->IsDualReceive());
    EXPECT_FALSE(right->IsDualReceive());

    // IC-7600: polls held 550 ms on both objects, the commands queued as type 7.
    recorder.writes.clear();
    auto queue = Tuned(394, 2);
    Bind(right, 394, 3);
    left->SetIsDualReceive(false);
    left->RxLeftOff();
    // Checked before the queue is drained, while the clock still stands where the call was made.
    EXPECT_EQ(left->IgnorePollsUntil(), time->now + 550);
    EXPECT_EQ(right->IgnorePollsUntil(), time->now + 550);
    QList<int> types;
    // Order matters: the sub receiver is switched on before its band is selected.
    EXPECT_EQ(Drain(*queue, &types),
              (QList<QByteArray>{SlotOf(&RadioCodeSet::DualRxOnCode), SlotOf(&RadioCodeSet::SubBandCode)}));
    EXPECT_EQ(types, (QList<int>{7, 7}));
    EXPECT_FALSE(left->IsVFOA());
    EXPECT_FALSE(right->IsVFOA());
    left->RxRightOff();
    // The way back runs in reverse: the main band is selected first, and only then does the sub
    // receiver go off.
    EXPECT_EQ(Drain(*queue), (QList<QByteArray>{SlotOf(&RadioCodeSet::MainBandCode),
                                               SlotOf(&RadioCodeSet::DualRxOffCode)}));
    EXPECT_TRUE(left->IsVFOA());
}

// The makes that switch the sub receiver slowly leave diversity first (it holds the sub
// receiver), and whatever follows the sub receiver's switch-on waits 300 ms; the FT-1000
// family switches it with neither.
TEST_F(TuningOperationsTest, TheSlowSubReceiverMakesLeaveDiversityAndWaitAfterSwitchingItOn) {
    using Choice = void (RadioInterface::*)();
    using Slot = RadioCodes::CatCode RadioCodeSet::*;
    struct Case {
        const char* label;
        int type;
        Choice choose;
        bool dual, diversity, dualRxAlwaysOn;
        std::vector<Slot> sent;
        bool paused;
    };
    const Slot off = &RadioCodeSet::DiversityOffCode, on = &RadioCodeSet::DualRxOnCode;
    // An empty list means the sub receiver is already on and no diversity has to be left. The
    // right-hand choices send the switch-on command even when the flag is already set, and with
    // dual receive always on, switching the right side off sends it as well.
    const std::vector<Case> cases = {
        {"left on, diversity", 610, &RadioInterface::RxLeftOn, true, true, false, {off, on}, true},
        {"left on, sub on", 610, &RadioInterface::RxLeftOn, true, false, false, {}, false},
        {"left off, diversity", 181, &RadioInterface::RxLeftOff, true, true, false, {off, on}, true},
        {"left off, sub on", 181, &RadioInterface::RxLeftOff, true, false, false, {}, false},
        {"right on, sub on", 145, &RadioInterface::RxRightOn, true, false, false, {on}, true},
        {"right off, dual rx always on", 182, &RadioInterface::RxRightOff, true, false, true, {on}, true},
        {"FT-1000 right on, diversity", 270, &RadioInterface::RxRightOn, false, true, false, {on}, false},
    };
    const QByteArray next("FA;");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        recorder.writes.clear();
        Tuned(c.type);
        gDualRx = c.dualRxAlwaysOn;
        left->SetIsDualReceive(c.dual);
        left->SetIsDiversity(c.diversity);
        (left.get()->*c.choose)();
        // A harmless command sent right behind the choice; when it reaches the recorder shows
        // whether the choice left a pause.
        left->Output(RadioCodes::CatCode::FromText(QString::fromLatin1(next)));
        QList<QByteArray> expected;
        for (Slot slot : c.sent) expected << SlotOf(slot);
        // In a paused case FA; must still be missing after 299 ms. In the others it must be out
        // with no time passed at all.
        time->Advance(c.paused ? 299 : 0);
        EXPECT_EQ(recorder.writes, c.paused ? expected : expected + QList<QByteArray>{next});
        EXPECT_EQ(Writes(), expected + QList<QByteArray>{next});
        EXPECT_TRUE(left->IsDualReceive());
        // Diversity survives only on type 270, the one that does not leave it before switching the
        // sub receiver.
        EXPECT_EQ(left->IsDiversity(), c.diversity && c.type == 270);
    }
    // This global is not tied to the fixture's radios, so the last case's value is not left to the
    // next test.
    gDualRx = false;
}

// Choosing the receiver of a rig worked as two VFOs: each make's commands, and the VFO and
// dual-receive flags on both objects.
TEST_F(TuningOperationsTest, EachReceiverChoiceSendsItsMakesCommandsAndMirrorsTheFlags) {
    using Choice = void (RadioInterface::*)();
    struct Case {
        const char* label;
        int type;
        Choice choose;
        bool dualBefore;
        // For types other than 500 only the number of entries counts: each empty array stands for
        // one command, whose bytes are looked up through its slot further down.
        QList<QByteArray> sent;
        bool vfoA, dualAfter;
    };
    const QByteArray kOrionA("*KVABA\r"), kOrionB("*KVABB\r");
    const std::vector<Case> cases = {
        {"Orion left on", 500, &RadioInterface::RxLeftOn, false, {kOrionB}, true, false},
        {"Orion left off", 500, &RadioInterface::RxLeftOff, false, {kOrionB}, false, false},
        {"Orion right on", 500, &RadioInterface::RxRightOn, false, {kOrionA}, true, true},
        {"IC-7600 left on", 394, &RadioInterface::RxLeftOn, false, {{}, {}}, true, true},
        {"IC-7600 left on, dual on", 394, &RadioInterface::RxLeftOn, true, {{}}, true, true},
        {"IC-7600 right on", 394, &RadioInterface::RxRightOn, false, {{}, {}}, false, true},
        {"FT-1000 left on", 270, &RadioInterface::RxLeftOn, false, {{}}, true, true},
        {"FT-1000 left on, dual on", 270, &RadioInterface::RxLeftOn, true, {}, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        recorder.writes.clear();
        auto queue = Tuned(c.type, 2);
        Bind(right, c.type, 3);
        left->SetIsDualReceive(c.dualBefore);
        right->SetIsDualReceive(c.dualBefore);
        // Both flags start as the opposite of what is expected, so a choice that changes nothing
        // cannot pass.
        left->SetIsVFOA(!c.vfoA);
        right->SetIsVFOA(!c.vfoA);
        (left.get()->*c.choose)();
        QList<QByteArray> sent = Writes();
        sent += Drain(*queue);
        if (c.type == 500) {
            // The Orion's commands leave each behind a frequency read.
            const QByteArray all = sent.join();
            // The position is searched in the joined bytes, since other commands are mixed in. A
            // missing command gives -1, which fails here, and a missing switch-on command fails
            // the comparison after it in the same way.
            const qsizetype vfo = all.indexOf(c.sent.first());
            EXPECT_GE(vfo, 0) << all.toStdString();
            if (c.dualAfter) EXPECT_GT(all.indexOf(SlotOf(&RadioCodeSet::DualRxOnCode)), vfo) << all.toStdString();
        } else {
            // Stops the test on a wrong count, so that first() and last() below are not called on
            // an empty list.
            ASSERT_EQ(sent.size(), c.sent.size()) << QByteArray(sent.join('|')).toHex(' ').toStdString();
        }
        if (c.type == 394) {
            const QByteArray band = SlotOf(c.vfoA ? &RadioCodeSet::MainBandCode : &RadioCodeSet::SubBandCode);
            EXPECT_EQ(sent.last(), band);
            if (!c.dualBefore) EXPECT_EQ(sent.first(), SlotOf(&RadioCodeSet::DualRxOnCode));
        }
        if (c.type != 270) {
            EXPECT_EQ(left->IsVFOA(), c.vfoA);
            EXPECT_EQ(right->IsVFOA(), c.vfoA);
        }
        EXPECT_EQ(left->IsDualReceive(), c.dualAfter);
        if (c.type != 270) EXPECT_EQ(right->IsDualReceive(), c.dualAfter);
    }
}

TEST_F(TuningOperationsTest, TheFT2000MainReceiverTurnsTheSubReceiverOnAndSplitOff) {
    Tuned(281, 2);
    left->RxLeftOn();
    EXPECT_EQ(Writes(), QList<QByteArray>{SlotOf(&RadioCodeSet::DualRxOnCode)});
    EXPECT_FALSE(left->IsSplit());
    // A radio worked by hand has nothing to switch.
    recorder.writes.clear();
    // The right radio was never bound here, so it has no port and the call must pass without a
    // write.
    right->RxLeftOn();
    EXPECT_TRUE(Writes().isEmpty());
}

TEST_F(TuningOperationsTest, SwapVFOFreqsByMake) {
    struct Case {
        int type;
        RadioCodes::CatCode RadioCodeSet::*sent;
    };
    for (const Case& c : std::vector<Case>{{181, &RadioCodeSet::SwapVFOsCode},
                                           {240, &RadioCodeSet::RxVFOBCode},
                                           {610, &RadioCodeSet::SwapVFOsCode}}) {
        SCOPED_TRACE(c.type);
        recorder.writes.clear();
        Tuned(c.type);
        // An empty slot would make the comparison below meaningless, so the type must really have
        // this command. Type 240 is listed with the VFO B command in place of a swap.
        ASSERT_TRUE((RadioCodes::Codes(1).*c.sent).HasCommand());
        left->SwapVFOFreqs();
        const QList<QByteArray> sent = Writes();
        ASSERT_FALSE(sent.isEmpty());
        EXPECT_EQ(sent.first(), SlotOf(c.sent));
    }
    // The FT-897 reads both VFOs at start without waiting in place: VFO B is selected once
    // the polls brought VFO A, and VFO A again afterwards.
    recorder.writes.clear();
    Tuned(233);
    // Zero on both VFOs stands for not read yet, which is what the two waits look for.
    left->SetVFOAFrequency(0);
    left->SetVFOBFrequency(0);
    left->GetFreqWithToggleCmd();
    EXPECT_TRUE(recorder.writes.isEmpty());
    time->Advance(100);
    // Plays the poll that brings VFO A. The select command for VFO B is not there after 100 ms and
    // must be there 50 ms after this reading.
    left->SetVFOAFrequency(7010);
    time->Advance(50);
    EXPECT_EQ(recorder.writes, QList<QByteArray>{SlotOf(&RadioCodeSet::RxVFOBCode)});
    // The radio now counts as being on VFO B, but VFO B's frequency is left at 0. The second wait
    // therefore cannot end on a reading and has to run out its 1500 ms before VFO A is selected
    // again.
    left->SetIsVFOA(false);
    time->Advance(1500);
    EXPECT_EQ(recorder.writes,
              (QList<QByteArray>{SlotOf(&RadioCodeSet::RxVFOBCode), SlotOf(&RadioCodeSet::RxVFOACode)}))
        << "the second wait ends after 1500 ms";
}

}  // namespace
