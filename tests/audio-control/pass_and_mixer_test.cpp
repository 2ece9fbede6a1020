/*
 * Checks how the control passes live input to an output, how it sets mixer levels and mutes, and
 * which values its properties start with. Route is first checked against bytes written by hand,
 * and the pass-through tests then use it to work out what the fake output should have played. The
 * mixer tests compare the fake mixer's levels and its log of changes. Error codes are part of what
 * is checked, including those from a mixer that is unavailable.
 */
#include <gtest/gtest.h>

#include "audio-control/wave_pass.h"
#include "tests/audio-control/audio_test_support.h"

namespace {

using namespace AudioTest;

TEST(PassThroughRouting, CopiesOrSpreadsOneChannel) {
    const QByteArray s8("\x01\x02\x03\x04", 4);
    // Two stereo frames in which left bytes start with hex digit 1 and right bytes with 2: left 11
    // 12, right 21 22, then left 13 14, right 23 24. A swapped channel or a split sample is
    // visible in the result.
    const QByteArray s16("\x11\x12\x21\x22\x13\x14\x23\x24", 8);
    // A single frame: left 01 02 03, right 04 05 06.
    const QByteArray s24("\x01\x02\x03\x04\x05\x06", 6);
    const struct {
        const char* what;
        PcmFormat format;
        int routing;
        QByteArray in, out;
    } cases[] = {
        {"8-bit stereo unchanged", {2, 8000, 8}, 0, s8, s8},
        {"8-bit stereo left to both", {2, 8000, 8}, 1, s8, QByteArray("\x01\x01\x03\x03", 4)},
        {"8-bit stereo right to both", {2, 8000, 8}, 2, s8, QByteArray("\x02\x02\x04\x04", 4)},
        {"16-bit stereo left to both", {2, 8000, 16}, 1, s16, QByteArray("\x11\x12\x11\x12\x13\x14\x13\x14", 8)},
        {"16-bit stereo right to both", {2, 8000, 16}, 2, s16, QByteArray("\x21\x22\x21\x22\x23\x24\x23\x24", 8)},
        {"24-bit stereo right to both", {2, 8000, 24}, 2, s24, QByteArray("\x04\x05\x06\x04\x05\x06", 6)},
        {"mono unchanged", {1, 8000, 16}, 1, s16, s16},
        {"unknown routing unchanged", {2, 8000, 16}, 3, s16, s16},
    };
    for (const auto& c : cases) EXPECT_EQ(CWavePass::Route(c.in, c.format, c.routing), c.out) << c.what;
}

// Sets the pass-through to 16-bit stereo at 8000 Hz on output 1 and input 1. A frame is 4 bytes,
// so the 2048-byte blocks used below hold 512 frames, or 64 ms.
class PassThroughTest : public AudioControlTest {
protected:
    void SetUp() override {
        AudioControlTest::SetUp();
        control->SetSO2RChannels(2);
        control->SetSO2RSamplesPerSecond(8000);
        control->SetSO2RBitsPerSample(16);
        control->SetSO2RDeviceIndex(1);
        control->SetSO2RDeviceSourceIndex(1);
    }
    // Feeds one block and returns what the output played for it.
    QByteArray Pass(const QByteArray& block) {
        // Played() accumulates, so the size before feeding marks where this block's output begins.
        // Routing keeps the length of a block, which tells how many bytes to wait for.
        const qsizetype before = backend->Played(1).size();
        backend->FeedInput(block);
        EXPECT_TRUE(backend->WaitPlayed(1, before + block.size(), 5000));
        return backend->Played(1).mid(before);
    }
    // The two silent buffers the output starts with have played.
    void WaitPrimed(qsizetype from) { ASSERT_TRUE(backend->WaitPlayed(1, from + 2 * 2048, 5000)); }
};

TEST_F(PassThroughTest, PassesInputToOutputWithTheRoutingOfTheMoment) {
    control->SetSO2RRouting(2);
    ASSERT_EQ(control->StartSO2R(), 0);
    // The flag of LastDevice, LastFormat, OpenCount and SetFailOpen is true for the input side and
    // false for the output side.
    EXPECT_EQ(backend->LastDevice(true), 1);
    EXPECT_EQ(backend->LastDevice(false), 1);
    EXPECT_EQ(backend->LastFormat(false), (PcmFormat{2, 8000, 16}));
    WaitPrimed(0);
    EXPECT_EQ(backend->Played(1), QByteArray(4096, 0));

    const QByteArray block = Pattern(2048, 3);
    EXPECT_EQ(Pass(block), CWavePass::Route(block, {2, 8000, 16}, 2));
    // Needs no stop and start: the next block fed already follows the new routing.
    control->SetSO2RRouting(1);  // while audio passes
    EXPECT_EQ(Pass(block), CWavePass::Route(block, {2, 8000, 16}, 1));
    control->SetSO2RRouting(0);
    EXPECT_EQ(Pass(block), block);
    EXPECT_EQ(control->StopSO2R(), 0);
}

TEST_F(PassThroughTest, StopAndStartAgainWithoutReopeningTheDevices) {
    ASSERT_EQ(control->StartSO2R(), 0);
    WaitPrimed(0);
    EXPECT_EQ(control->StopSO2R(), 0);
    // Stopping a pass-through that is already stopped also gives 0.
    EXPECT_EQ(control->StopSO2R(), 0);

    control->SetSO2RRouting(1);
    ASSERT_EQ(control->StartSO2R(), 0);
    // The first start has already played 4096 bytes of silence, so the second start's silence ends
    // at 8192.
    WaitPrimed(4096);
    // Still 1 after two starts: a stop keeps both devices open for the next start.
    EXPECT_EQ(backend->OpenCount(true), 1);
    EXPECT_EQ(backend->OpenCount(false), 1);
    const QByteArray block = Pattern(2048, 8);
    EXPECT_EQ(Pass(block), CWavePass::Route(block, {2, 8000, 16}, 1));
}

// Code 4 stands for a device that does not open, and 5 for one that opens but cannot capture or
// accept data.
TEST_F(PassThroughTest, StartReportsDevicesThatFail) {
    const struct {
        const char* what;
        std::function<void(FakeAudioBackend&)> arrange;
        int code;
    } cases[] = {
        {"output cannot be opened", [](FakeAudioBackend& b) { b.SetFailOpen(false, true); }, 4},
        {"input cannot be opened", [](FakeAudioBackend& b) { b.SetFailOpen(true, true); }, 4},
        {"input cannot start", [](FakeAudioBackend& b) { b.SetFailStart(true); }, 5},
        {"output takes nothing", [](FakeAudioBackend& b) { b.SetFailWrite(true); }, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new backend per case keeps one case's failure switch from reaching the next.
        auto fake = std::make_shared<FakeAudioBackend>();
        TovoV5Wave wave(fake, mixer);
        c.arrange(*fake);
        EXPECT_EQ(wave.StartSO2R(), c.code);
        EXPECT_EQ(wave.StopSO2R(), 0);
    }
}

class MixerRoutingTest : public AudioControlTest {
protected:
    void SetUp() override {
        AudioControlTest::SetUp();
        // Device 0 has output levels 30 and 70 and a lowest level of -96, the value a silenced
        // channel gets in the tests below.
        mixer->AddDevice(0, {30, 70}, -96, {{"Radio 1", {20, 60}}, {"Radio 2", {50, 10}}});
    }
};

TEST_F(MixerRoutingTest, SetSoundOutRoutesTheDeviceOutput) {
    const struct {
        int state;
        // The louder channel sets the level: from 30 and 70, state 0 gives 70 on both sides, 1
        // keeps the left at 70 and drops the right to -96, and 2 does the reverse. The unknown
        // state 5 leaves 30 and 70 alone.
        std::vector<double> levels;
    } cases[] = {{0, {70, 70}}, {1, {70, -96}}, {2, {-96, 70}}, {5, {30, 70}}};
    for (const auto& c : cases) {
        // Adding the device again restores 30 and 70, so a case does not start from the levels the
        // last one left.
        mixer->AddDevice(0, {30, 70}, -96, {});
        EXPECT_EQ(control->SetSoundOut(0, c.state), 0) << c.state;
        EXPECT_EQ(mixer->Levels(0, -1), c.levels) << c.state;
    }
    EXPECT_EQ(control->SetSoundOut(-1, 1), 0);  // the default device: nothing to route
    EXPECT_EQ(control->SetSoundOut(3, 1), 1);
}

TEST_F(MixerRoutingTest, SetSoundInSetsTheOutputToBothChannelsFirst) {
    EXPECT_EQ(control->SetSoundIn(0, 1, 3), 0);
    EXPECT_EQ(mixer->Changes(), (QStringList{"levels 0 -1 70,70", "mute 0 1 1"}));
    EXPECT_TRUE(mixer->Muted(0, 1));

    EXPECT_EQ(control->SetSoundIn(0, 1, 1), 0);
    EXPECT_FALSE(mixer->Muted(0, 1));
    // State 1 lifts the mute and keeps the left side at the louder of the line's levels: 50 and 10
    // become 50 and -96.
    EXPECT_EQ(mixer->Levels(0, 1), (std::vector<double>{50, -96}));
    EXPECT_EQ(control->SetSoundIn(0, 0, 2), 0);
    EXPECT_EQ(mixer->Levels(0, 0), (std::vector<double>{-96, 60}));

    EXPECT_EQ(control->SetSoundIn(0, 2, 0), 1);  // no such line
    // Here -1 is refused as a line, although the mixer uses that number for the output.
    EXPECT_EQ(control->SetSoundIn(0, -1, 0), 1);
}

TEST_F(MixerRoutingTest, ListsNameDevicesInputsAndLines) {
    EXPECT_EQ(control->GetDeviceList(), "Speakers A,Speakers B");
    EXPECT_EQ(control->GetRecordingSourceListForDevice(1), "Mic 1,Mic 2");
    EXPECT_EQ(control->GetRecordingSourceListForDevice(2), "");
    EXPECT_EQ(control->GetRecordingSourceListForDevice(-1), "");
    EXPECT_EQ(control->GetPlaySourceListForDevice(0), "Radio 1,Radio 2");
    // Device 1 is in the backend's list but was not added to the mixer, so it has no lines to
    // name.
    EXPECT_EQ(control->GetPlaySourceListForDevice(1), "");
}

TEST(MixerUnavailable, RoutingFailsAndListsAreEmpty) {
    TovoV5Wave wave(std::make_shared<FakeAudioBackend>(), std::make_shared<UnavailableMixer>());
    EXPECT_EQ(wave.SetSoundOut(0, 0), 1);
    EXPECT_EQ(wave.SetSoundIn(0, 0, 3), 1);
    // The default device gives 0 even now, since it needs nothing from the mixer.
    EXPECT_EQ(wave.SetSoundOut(-1, 2), 0);
    EXPECT_EQ(wave.GetPlaySourceListForDevice(0), "");
}

TEST(AudioControlProperties, StartWithTheirDefaultsAndPutsMarkTheControlModified) {
    TovoV5Wave w(std::make_shared<FakeAudioBackend>(), std::make_shared<UnavailableMixer>());
    // The order has to match the expected list below position by position. The last two entries
    // are state rather than settings: not playing, and no peak level.
    const std::vector<int> ints{w.RecordBitsPerSample(),    w.RecordSamplesPerSecond(), w.RecordChannels(),
                                w.RecordDeviceIndex(),      w.RecordDeviceSourceIndex(), w.PlayDeviceIndex(),
                                w.PlayMuteDeviceSourceIndex(), w.RecordMaxLengthSeconds(), w.SO2RBitsPerSample(),
                                w.SO2RSamplesPerSecond(),   w.SO2RChannels(),           w.SO2RDeviceIndex(),
                                w.SO2RDeviceSourceIndex(),  w.SO2RRouting(),            w.IsPlaying(),
                                w.RecordPeakLevel()};
    EXPECT_EQ(ints, (std::vector<int>{8, 8000, 1, -1, -1, -1, -1, 30, 8, 8000, 2, -1, -1, 0, 0, 0}));
    EXPECT_FALSE(w.PlayAuto());
    EXPECT_EQ(w.PlayFileName(), "");
    EXPECT_EQ(w.RecordFileName(), "");
    EXPECT_EQ(w.FileSaveErrorString(), "");
    EXPECT_FALSE(w.IsModified());
    EXPECT_EQ(w.Init(), 0);
    w.SetPlayFileName("one.wav");
    w.SetPlayFileName("two.wav");
    // Two puts queue two files, but the getter returns the name put last.
    EXPECT_EQ(w.PlayFileName(), "two.wav");
    EXPECT_TRUE(w.IsModified());
}

}  // namespace
