// The sound module on a fake sound system: the recording format and devices it sets on the
// audio control, the play device and output channels per SO2R option, and the headphone
// routing of the two radios' receive audio on the fake mixer.

#include <gtest/gtest.h>

#include "audio-control/fake_audio.h"
#include "audio-control/tovo_v5_wave.h"
#include "core/globals.h"
#include "core/startup_settings.h"
#include "station/station.h"
#include "entry/so2r_modes.h"
#include "messages/globals.h"
#include "radio/globals.h"
#include "radio/radio_interface.h"
#include "radio/sound_module.h"
#include "tests/support/program_state_fixture.h"

namespace {

using TovoV5WAVELib::FakeAudioBackend;
using TovoV5WAVELib::FakeAudioMixer;
using TovoV5WAVELib::TovoV5Wave;

class SoundModuleTest : public TestSupport::ProgramStateTest {
protected:
    void SetUp() override {
        ProgramStateTest::SetUp();
        backend = std::make_shared<FakeAudioBackend>(QStringList{"Card A", "Card B", "Card C"});
        mixer = std::make_shared<FakeAudioMixer>();
        // The SO2R card (device 2) carries radio 1 on line 0 and radio 2 on line 1.
        for (int d : {0, 1, 2})
            mixer->AddDevice(d, {80, 80}, 0, {{"Radio 1", {50, 50}, false}, {"Radio 2", {50, 50}, false}});
        wave = std::make_unique<TovoV5Wave>(backend, mixer);
        left = std::make_shared<RadioInterface>(1);
        right = std::make_shared<RadioInterface>(2);
        station.Setleftradio(left);
        station.Setrightradio(right);
        station.SetSecondRadio(right);
        gStation = &station;
        station.SetActiveRadio(left);
        gTXSoundCard = 1;
        gTXSoundCard2 = 2;
        gSO2RSoundCard = 3;
        gSO2RLeftRadioPort = 0;
        gSO2RRightRadioPort = 1;
    }
    void TearDown() override {
        gStation = nullptr;
        gWavePlaying = false;
        gSO2RSoundMode = 0;
        gSO2ROption = 1;
        gSO2R = false;
        ProgramStateTest::TearDown();
    }
    // The routing state an input of the SO2R card shows: 3 muted, 1 left ear only, 2 right
    // ear only, 0 both.
    int Shown(int line) const {
        if (mixer->Muted(2, line)) return 3;
        const auto l = mixer->Levels(2, line);
        return l[1] == 0 ? 1 : l[0] == 0 ? 2 : 0;
    }

    std::shared_ptr<FakeAudioBackend> backend;
    std::shared_ptr<FakeAudioMixer> mixer;
    std::unique_ptr<TovoV5Wave> wave;
    Station station;
    std::shared_ptr<RadioInterface> left, right;
};

TEST_F(SoundModuleTest, SetUpWritesTheRecordingFormatAndAnUnknownRateLeavesTheRateAlone) {
    const struct {
        int bits, rateIndex, length, channels;
        int wantBits, wantRate;
    } cases[] = {
        {0, 0, 30, 0, 8, 8000},   {1, 1, 10, 1, 16, 11025}, {2, 2, 20, 0, 24, 16000}, {1, 3, 5, 0, 16, 22050},
        {0, 4, 30, 0, 8, 24000},  {0, 5, 30, 0, 8, 32000},  {0, 6, 30, 0, 8, 44100},
        {7, 7, 45, 1, 8, 44100},  // rate index 7: the rate set before stays; length and channels still change
    };
    SoundModule sound(wave.get());
    for (const auto& c : cases) {
        gDVKRecordingBits = c.bits;
        gDVKSampleRate = c.rateIndex;
        gDVKRecordLength = c.length;
        gDVKRecordChannels = c.channels;
        gTXSoundCard = c.rateIndex % 3;
        gDVKMuteLine = c.bits;
        wave->SetPlayAuto(true);
        sound.SetUpWaveControl();
        EXPECT_EQ(wave->RecordBitsPerSample(), c.wantBits) << c.rateIndex;
        EXPECT_EQ(wave->RecordSamplesPerSecond(), c.wantRate) << c.rateIndex;
        EXPECT_EQ(wave->RecordMaxLengthSeconds(), c.length) << c.rateIndex;
        EXPECT_EQ(wave->RecordChannels(), c.channels + 1) << c.rateIndex;
        EXPECT_EQ(wave->PlayDeviceIndex(), c.rateIndex % 3 - 1) << c.rateIndex;
        EXPECT_EQ(wave->PlayMuteDeviceSourceIndex(), c.bits) << c.rateIndex;
        EXPECT_FALSE(wave->PlayAuto());
    }
    gMessageSoundCard = 2, gDVKInputLine = 1, gQSOSoundCard = 3, gDVKQSOLine = 0;
    sound.SelectMessageRecordDevice();
    EXPECT_EQ(wave->RecordDeviceIndex(), 1);
    EXPECT_EQ(wave->RecordDeviceSourceIndex(), 1);
    sound.SelectQsoRecordDevice();
    EXPECT_EQ(wave->RecordDeviceIndex(), 2);
    EXPECT_EQ(wave->RecordDeviceSourceIndex(), 0);
}

TEST_F(SoundModuleTest, PlayDeviceAndOutputChannelsFollowTheSO2ROptionAndTheRadiosCodec) {
    const struct {
        int option, radio;
        bool codec;  // the radio's own codec carries its audio
        int device;
        const char* change;  // the change to the device's output volume
    } cases[] = {
        {1, 1, false, 0, "levels 0 -1 80,80"},  // one device, both channels, for either radio
        {1, 2, false, 0, "levels 0 -1 80,80"},
        {2, 1, false, 0, "levels 0 -1 80,0"},   // radio 1: the left channel
        {2, 2, false, 1, "levels 1 -1 0,80"},   // radio 2: the right channel of its own device
        {4, 2, true, 1, "levels 1 -1 80,80"},   // a radio codec plays on both channels
        {3, 1, true, 0, "levels 0 -1 80,80"},
    };
    for (const auto& c : cases) {
        SoundModule sound(wave.get());
        gSO2ROption = c.option;
        left->SetIsRadioCodec(c.codec);
        right->SetIsRadioCodec(c.codec);
        mixer->AddDevice(0, {80, 80}, 0, {});
        mixer->AddDevice(1, {80, 80}, 0, {});
        const int before = mixer->Changes().size();
        sound.SelectPlayDevice(c.radio);
        EXPECT_EQ(wave->PlayDeviceIndex(), c.device) << c.option << " " << c.radio;
        ASSERT_EQ(mixer->Changes().size(), before + 1) << c.option << " " << c.radio;
        EXPECT_EQ(mixer->Changes().last(), QString::fromLatin1(c.change)) << c.option << " " << c.radio;
        EXPECT_EQ(sound.LastPlayRadio(), c.radio);
        // The same radio again changes nothing.
        wave->SetPlayDeviceIndex(-1);
        sound.SelectPlayDevice(c.radio);
        EXPECT_EQ(wave->PlayDeviceIndex(), -1);
        EXPECT_EQ(mixer->Changes().size(), before + 1);
    }
}

TEST_F(SoundModuleTest, HeadphoneRoutingFollowsTheFocusTheModeAndTheTransmittingRadio) {
    gSO2ROption = 4;
    gSO2R = true;
    const struct {
        int window, mode, transmitting;
        bool dualReceive;
        int left, right;
    } rows[] = {
        {1, 0, 0, false, 0, 3}, {1, 0, 2, true, 0, 3},  {1, 1, 1, false, 3, 0}, {1, 1, 2, false, 0, 3},
        {1, 1, 0, true, 0, 3},  {1, 1, 0, false, 1, 2}, {1, 2, 0, false, 0, 3}, {1, 2, 2, false, 0, 3},
        {1, 2, 1, false, 3, 0}, {2, 0, 1, false, 3, 0}, {2, 1, 1, false, 3, 0}, {2, 1, 2, false, 0, 3},
        {2, 1, 0, true, 3, 0},  {2, 1, 0, false, 1, 2}, {2, 2, 0, false, 3, 0}, {2, 2, 1, false, 3, 0},
        {2, 2, 2, false, 0, 3},
    };
    SoundModule sound(wave.get());
    for (const auto& r : rows) {
        station.SetFocusWindowNr(r.window);
        gSO2RSoundMode = r.mode;
        gWavePlaying = r.transmitting != 0;
        station.SetActiveRadio(r.transmitting == 2 ? right : left);
        (r.window == 1 ? left : right)->SetIsDualReceive(r.dualReceive);
        sound.SetSO2RAudioRouting(r.window);
        EXPECT_EQ(Shown(0), r.left) << r.window << " mode " << r.mode << " tx " << r.transmitting;
        EXPECT_EQ(Shown(1), r.right) << r.window << " mode " << r.mode << " tx " << r.transmitting;
        EXPECT_EQ(sound.LeftRouting(), r.left);
        EXPECT_EQ(sound.RightRouting(), r.right);
        left->SetIsDualReceive(false);
        right->SetIsDualReceive(false);
    }
}

TEST_F(SoundModuleTest, RoutingSendsOnlyChangesAndOnlyWhereItIsInEffect) {
    gSO2RSoundMode = 0;
    station.SetFocusWindowNr(1);
    left->SetMode(QStringLiteral("CW"));
    right->SetMode(QStringLiteral("USB"));
    const auto routes = [&](int option, bool so2r, int window) {
        SoundModule sound(wave.get());
        gSO2ROption = option;
        gSO2R = so2r;
        const int before = mixer->Changes().size();
        sound.SetSO2RAudioRouting(window);
        return mixer->Changes().mid(before);
    };
    EXPECT_TRUE(routes(2, true, 1).isEmpty());   // the option routes nothing
    EXPECT_TRUE(routes(4, false, 1).isEmpty());  // SO2R off
    EXPECT_TRUE(routes(4, true, 2).isEmpty());   // not the focused window
    EXPECT_TRUE(routes(3, true, 1).isEmpty());   // "CW only" with radio 2 in SSB
    right->SetMode(QStringLiteral("CW"));
    // A first routing (0, 3): the left input stays as it is; the right one is muted (the
    // control sets the card's output to both channels first).
    EXPECT_EQ(routes(3, true, 1), (QStringList{"levels 2 -1 80,80", "mute 2 1 1"}));
    EXPECT_TRUE(mixer->Muted(2, 1));
    EXPECT_FALSE(mixer->Muted(2, 0));

    SoundModule sound(wave.get());
    sound.SetSO2RAudioRouting(1);
    const int before = mixer->Changes().size();
    sound.SetSO2RAudioRouting(1);  // nothing changed: nothing sent
    EXPECT_EQ(mixer->Changes().size(), before);
}

}  // namespace
