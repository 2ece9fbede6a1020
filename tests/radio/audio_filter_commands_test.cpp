// Receive audio, antennas, filters, the radio's USB codec and the microphone gain by CAT:
// the commands of each make, the CI-V queue and the state each operation keeps.

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <vector>

#include "radio/radio_codes.h"
#include "radio/radio_command_manager.h"
#include "radio/radio_interface.h"
#include "radio/tovo_port.h"
#include "tests/radio/frequency_fixture.h"

namespace {

using RadioCodes::CatCode;
using RadioCodes::RadioCodeSet;
using AudioSlot = CatCode RadioCodeSet::*;

// Drives the left radio as different radio types and compares the exact bytes. Model chooses the
// type; its commands then either go straight to the recorder, seen through Writes(), or wait in
// the CI-V queue, seen through Queued(). A test must call Model before it looks at the queue,
// which does not exist until then.
class AudioFilterTest : public TestSupport::RecordedRadioFixture {
protected:
    void SetUp() override {
        RecordedRadioFixture::SetUp();
        // This byte appears as the radio's address in the CI-V frames expected below; tear-down
        // sets the global table back to 0.
        RadioCodes::IcomAddress[1] = 0x7A;
    }
    void TearDown() override {
        RadioCodes::IcomAddress[1] = 0;
        RecordedRadioFixture::TearDown();
    }
    // Gives the radio an empty recorder and a new queue, but keeps the radio object itself: state
    // such as the microphone level carries over from one type to the next within a test.
    std::shared_ptr<RadioCommandManager> Model(int type) {
        recorder.writes.clear();
        port = Bind(left, type);
        queue = std::make_shared<RadioCommandManager>();
        left->SetCmdManager(queue);
        left->SetVFOAFrequency(14025);
        return queue;
    }
    // The queued commands with their types, emptying the queue.
    QList<QPair<int, QByteArray>> Queued() {
        QList<QPair<int, QByteArray>> out;
        // Items count from 1. They are copied out before the first removal, because removal goes
        // by command type and not by position.
        for (int i = 1; i <= queue->count(); ++i) out << qMakePair(queue->item(i)->CommandType, queue->item(i)->CommandString);
        while (queue->count() > 0) queue->RemoveCmd(queue->item(1)->CommandType);
        return out;
    }
    std::shared_ptr<TovoPort> port;
    std::shared_ptr<RadioCommandManager> queue;
};

TEST_F(AudioFilterTest, AFGainTogglesBetweenMuteAndTheStoredGain) {
    Model(120);
    left->SetAFGain(120);
    left->SetMute(false);
    // Argument 0 toggles: the radio is not muted, so the first call sends gain 0 and the second
    // brings back the stored 120. Further down, 1 switches the audio on and 2 switches it off,
    // whatever the state was.
    left->AFGainToggle(0);
    left->AFGainToggle(0);
    EXPECT_EQ(Writes(), (QList<QByteArray>{"AG0000;", "AG0120;"}));
    EXPECT_FALSE(left->Mute());

    // IC-7600: audio on restores the gain as one digit and one packed pair; off sends 0.
    Model(394);
    left->SetAFGain(128);
    left->AFGainToggle(1);
    left->AFGainToggle(2);
    // Gain 128 travels as the bytes 01 and 28 hex. The lengths are given because the second frame
    // contains a zero byte, at which a plain string conversion would stop.
    EXPECT_EQ(Queued(), (QList<QPair<int, QByteArray>>{{9, QByteArray("\xFE\xFE\x7A\xE0\x14\x01\x01\x28\xFD", 9)},
                                                       {9, QByteArray("\xFE\xFE\x7A\xE0\x14\x01\x00\xFD", 8)}}));
    EXPECT_TRUE(left->Mute());

    // While transmitting, or on a make without the command, nothing changes.
    left->SetisRX(false);
    left->AFGainToggle(0);
    EXPECT_TRUE(Queued().isEmpty());
    EXPECT_TRUE(left->Mute());
    Model(233);
    left->SetMute(false);
    left->AFGainToggle(0);
    EXPECT_FALSE(left->Mute());
    EXPECT_TRUE(Writes().isEmpty());
}

TEST_F(AudioFilterTest, AnAntennaPortAlternatesWithItsReceiveAntenna) {
    Model(120);
    const RadioCodeSet& c = RadioCodes::Codes(1);
    // An empty slot would make the expected list meaningless, so the codes must exist before their
    // order is checked.
    ASSERT_TRUE(c.Ant1Code.HasCommand() && c.Ant1RxAntCode.HasCommand() && c.Ant2RxAntCode.HasCommand());
    // Repeating a port switches between its receive antenna and the plain port. A change of port
    // starts again with the receive antenna, so the final 1, coming after 2, does not carry on
    // where port 1 left off.
    for (int port : {1, 1, 1, 2, 1}) left->RadioAntRxAnt(port);
    EXPECT_EQ(Writes(), (QList<QByteArray>{SlotOf(&RadioCodeSet::Ant1RxAntCode), SlotOf(&RadioCodeSet::Ant1Code),
                                           SlotOf(&RadioCodeSet::Ant1RxAntCode), SlotOf(&RadioCodeSet::Ant2RxAntCode),
                                           SlotOf(&RadioCodeSet::Ant1RxAntCode)}));
    recorder.writes.clear();
    left->RadioAntRxAnt(3);
    EXPECT_TRUE(Writes().isEmpty());
    // Port 3 sends nothing here, yet it is still remembered as the last port.
    EXPECT_EQ(left->LastAntennaPort(), 3);

    // IC-7600: the same alternation through the queue.
    Model(394);
    left->RadioAntRxAnt(2);
    left->RadioAntRxAnt(2);
    EXPECT_EQ(Queued(), (QList<QPair<int, QByteArray>>{{7, SlotOf(&RadioCodeSet::Ant2RxAntCode)},
                                                       {7, SlotOf(&RadioCodeSet::Ant2Code)}}));
}

TEST_F(AudioFilterTest, FilterOperationsQueueTheCIVSlotAndSendTheOthers) {
    struct Case {
        void (RadioInterface::*op)();
        AudioSlot civ, other;
    };
    // The two slots differ for LSB alone: CI-V radios have LSB codes of their own, while the
    // others use the SSB codes for both sidebands. USB uses the SSB codes everywhere.
    const std::vector<Case> cases = {
        {&RadioInterface::SetCWNarrow, &RadioCodeSet::CWNarrowCode, &RadioCodeSet::CWNarrowCode},
        {&RadioInterface::SetCWWide, &RadioCodeSet::CWWideCode, &RadioCodeSet::CWWideCode},
        {&RadioInterface::SetLSBNarrow, &RadioCodeSet::LSBNarrowCode, &RadioCodeSet::SSBNarrowCode},
        {&RadioInterface::SetLSBWide, &RadioCodeSet::LSBWideCode, &RadioCodeSet::SSBWideCode},
        {&RadioInterface::SetUSBNarrow, &RadioCodeSet::SSBNarrowCode, &RadioCodeSet::SSBNarrowCode},
        {&RadioInterface::SetUSBWide, &RadioCodeSet::SSBWideCode, &RadioCodeSet::SSBWideCode},
        {&RadioInterface::SetDigitalNarrow, &RadioCodeSet::DigiNarrowCode, &RadioCodeSet::DigiNarrowCode},
        {&RadioInterface::SetDigitalWide, &RadioCodeSet::DigiWideCode, &RadioCodeSet::DigiWideCode},
    };
    for (const Case& c : cases) {
        Model(394);
        (left.get()->*c.op)();
        // SlotOf is asked after Model, so the bytes belong to the type just bound. A type may have
        // no code for an operation; the slot is then empty and nothing may be queued.
        const QByteArray civ = SlotOf(c.civ);
        const QList<QPair<int, QByteArray>> queued = Queued();
        EXPECT_EQ(queued, (civ.isEmpty() ? QList<QPair<int, QByteArray>>() : QList<QPair<int, QByteArray>>{{6, civ}}));
        Model(120);
        (left.get()->*c.op)();
        const QByteArray other = SlotOf(c.other);
        EXPECT_EQ(Writes(), other.isEmpty() ? QList<QByteArray>() : QList<QByteArray>{other});
        // A radio outside CI-V sends at once and must leave the queue alone.
        EXPECT_EQ(queue->count(), 0);
    }
}

TEST_F(AudioFilterTest, ToggleBandwidthFlipsAndTellsEvenWhereNothingIsSent) {
    Model(394);
    left->SetMode("PSK");
    QSignalSpy changes(left.get(), &RadioInterface::ModeChange);
    // PSK has no bandwidth command here, but the flag still turns narrow and ModeChange is still
    // emitted, so listeners follow the flag and not the traffic.
    left->ToggleBandwidth();
    EXPECT_TRUE(left->IsBandwidthNarrow());
    EXPECT_EQ(changes.count(), 1);
    EXPECT_TRUE(Queued().isEmpty());
    left->SetMode("CW");
    // The flag is shared by the modes: it is still narrow from PSK, so the first toggle in CW goes
    // to wide and sends the wide code.
    left->ToggleBandwidth();
    EXPECT_FALSE(left->IsBandwidthNarrow());
    EXPECT_EQ(Queued(), (QList<QPair<int, QByteArray>>{{6, SlotOf(&RadioCodeSet::CWWideCode)}}));
}

TEST_F(AudioFilterTest, OneCodecFlagServesVoiceAndData) {
    Model(393);
    left->SetIsRadioCodec(true);
    port->SetIsPTTviaRadioSsb(true);
    port->SetIsPTTviaRadioDigital(true);
    left->EnableVoiceCodec();
    // The voice call has already set the flag, so this one queues nothing and a single command of
    // type 16 is left. In the same way, switching data off clears the flag that voice had set.
    left->EnableDataCodec();
    EXPECT_EQ(Queued(), (QList<QPair<int, QByteArray>>{{16, SlotOf(&RadioCodeSet::VoiceCodecOnCode)}}));
    EXPECT_TRUE(left->IsCodecOn());
    left->DisableDataCodec();
    EXPECT_FALSE(left->IsCodecOn());
    EXPECT_EQ(Queued(), (QList<QPair<int, QByteArray>>{{16, SlotOf(&RadioCodeSet::DataCodecOffCode)}}));

    // A make without codec commands keeps the flag only; without the radio's codec nothing.
    Model(120);
    port->SetIsPTTviaRadioSsb(true);
    left->EnableVoiceCodec();
    EXPECT_TRUE(left->IsCodecOn());
    EXPECT_TRUE(Writes().isEmpty());
    left->SetIsRadioCodec(false);
    // Once the radio's codec is not in use, the call returns without touching the flag, which
    // stays on.
    left->DisableVoiceCodec();
    EXPECT_TRUE(left->IsCodecOn());
}

TEST_F(AudioFilterTest, TheMicrophoneIsMutedAndRestoredToItsLevel) {
    Model(181);
    left->ResetMic();  // level 0: nothing to restore
    // Muting sends the command without a value first, then level 000. The reset before it wrote
    // nothing because the level was 0; after SetMicLevel(25) the reset sends 025, padded to three
    // digits.
    left->MuteMic();
    left->SetMicLevel(25);
    left->ResetMic();
    EXPECT_EQ(Writes(), (QList<QByteArray>{"MG;", "MG000;", "MG025;"}));
    Model(610);
    left->MuteMic();
    // The level of 25 was not set again for this type: it is kept in the radio object, and muting
    // does not overwrite it.
    left->ResetMic();
    EXPECT_EQ(Writes(), (QList<QByteArray>{"ZZMG;", "ZZMG000;", "ZZMG025;"}));
}

}  // namespace
