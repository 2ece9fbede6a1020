/*
 * Plays WAV files through the control onto a fake output and compares the bytes played with the
 * bytes written to the files. Names are queued with SetPlayFileName and started by StartPlay, or
 * by the put itself when PlayAuto is on. Playback goes on in other threads, so the tests wait for
 * IsPlaying or the PlayDone count before looking at results. Holding the fake output freezes
 * playback in the middle, which makes the playing state testable without depending on timing.
 */
#include <gtest/gtest.h>

#include <QThread>

#include "tests/audio-control/audio_test_support.h"

namespace {

using namespace AudioTest;

class PlaybackTest : public AudioControlTest {
protected:
    bool WaitStopped() { return WaitFor([this] { return control->IsPlaying() == 0; }); }
};

TEST_F(PlaybackTest, QueuedFilesPlayInOrderWithOnePlayDoneAtTheEnd) {
    // Different seeds make the two files' bytes differ, so a swapped order would fail the
    // comparison.
    const QByteArray a = Pattern(10000, 1), b = Pattern(3000, 2);
    control->SetPlayFileName(WriteWave(DataFile("a.wav"), {1, 8000, 16}, a));
    // The second file has another format than the first, so the output must change format in the
    // middle of the queue.
    control->SetPlayFileName(WriteWave(DataFile("b.wav"), {2, 11025, 8}, b));
    EXPECT_EQ(control->IsPlaying(), 0);  // PlayAuto is off: the puts only queue
    EXPECT_EQ(control->StartPlay(), 0);
    ASSERT_TRUE(WaitStopped());
    // Played(-1) gathers what went to the default device, here both files joined without a gap.
    EXPECT_EQ(backend->Played(-1), a + b);
    EXPECT_EQ(backend->LastFormat(false), (PcmFormat{2, 11025, 8}));
    EXPECT_EQ(events.playDone, 1);
    // The queue is used up: another start plays nothing.
    EXPECT_EQ(control->StartPlay(), 0);
    EXPECT_EQ(control->IsPlaying(), 0);
    EXPECT_EQ(events.playDone, 1);
}

TEST_F(PlaybackTest, FilesShorterThanAChunkOrEmptyEndWithOnePlayDone) {
    // The sizes surround the 4096-byte chunk: no data, part of a chunk, exactly one, and one with
    // a single byte left over.
    for (const qsizetype bytes : {qsizetype(0), qsizetype(100), qsizetype(4096), qsizetype(4097)}) {
        SCOPED_TRACE(bytes);
        // The previous round has ended by now, so no late PlayDone can land in the new count.
        events.playDone = 0;
        const QByteArray data = Pattern(bytes);
        control->SetPlayFileName(WriteWave(DataFile("short.wav"), {1, 8000, 8}, data));
        // The backend keeps the output of earlier rounds, so this round's data is expected after
        // it.
        const QByteArray before = backend->Played(-1);
        EXPECT_EQ(control->StartPlay(), 0);
        ASSERT_TRUE(WaitFor([this] { return events.playDone == 1; }));
        EXPECT_EQ(control->IsPlaying(), 0);
        EXPECT_EQ(backend->Played(-1), before + data);
    }
}

TEST_F(PlaybackTest, PlayAutoStartsAtThePut) {
    control->SetPlayAuto(true);
    control->SetPlayDeviceIndex(1);
    const QByteArray data = Pattern(9000);
    // Keeps the buffers queued, so that the playing state and the buffer count can be read before
    // the file ends.
    backend->SetHoldOutput(true);
    control->SetPlayFileName(WriteWave(DataFile("auto.wav"), {1, 8000, 16}, data));
    EXPECT_EQ(control->IsPlaying(), 1);
    EXPECT_EQ(backend->BuffersQueued(), 3);  // 4096 + 4096 + 808
    backend->SetHoldOutput(false);
    ASSERT_TRUE(WaitStopped());
    EXPECT_EQ(backend->Played(1), data);
}

TEST_F(PlaybackTest, StartPlayWithAnEmptyQueueDoesNothing) {
    EXPECT_EQ(control->StartPlay(), 0);
    EXPECT_EQ(control->IsPlaying(), 0);
    EXPECT_EQ(events.playDone, 0);
    // The output device is not even opened when there is nothing to play.
    EXPECT_EQ(backend->OpenCount(false), 0);
}

TEST_F(PlaybackTest, EmptyQueueEntriesArePassedOver) {
    const QByteArray a = Pattern(500, 1), b = Pattern(700, 2);
    control->SetPlayFileName("");
    control->SetPlayFileName(WriteWave(DataFile("a.wav"), {1, 8000, 8}, a));
    // A comma separates names within one put, so this adds nothing but empty entries, and the
    // comma after b.wav below adds one more.
    control->SetPlayFileName(",");
    control->SetPlayFileName(WriteWave(DataFile("b.wav"), {1, 8000, 8}, b) + ",");
    EXPECT_EQ(control->StartPlay(), 0);
    ASSERT_TRUE(WaitStopped());
    EXPECT_EQ(backend->Played(-1), a + b);
    EXPECT_EQ(events.playDone, 1);
}

TEST_F(PlaybackTest, StartPlayWhilePlayingChangesNothingAndStopPlayEndsAll) {
    // With the output held, the first file cannot end by itself, so both the second start and the
    // stop meet a running playback.
    backend->SetHoldOutput(true);
    control->SetPlayFileName(WriteWave(DataFile("a.wav"), {1, 8000, 16}, Pattern(20000)));
    control->SetPlayFileName(WriteWave(DataFile("b.wav"), {1, 8000, 16}, Pattern(2000)));
    EXPECT_EQ(control->StartPlay(), 0);
    EXPECT_EQ(control->IsPlaying(), 1);
    EXPECT_EQ(control->StartPlay(), 0);
    // Still one open: the second start returned 0 without touching the device.
    EXPECT_EQ(backend->OpenCount(false), 1);

    EXPECT_EQ(control->StopPlay(), 0);
    EXPECT_EQ(control->IsPlaying(), 0);
    // A single PlayDone covers the file cut short and the one still queued behind it.
    EXPECT_EQ(events.playDone, 1);
    backend->SetHoldOutput(false);
    QThread::msleep(50);  // nothing may follow the stop
    // The buffers held at the stop were dropped, so releasing the output plays nothing.
    EXPECT_EQ(backend->Played(-1), QByteArray());
    EXPECT_EQ(events.playDone, 1);
    EXPECT_EQ(control->StartPlay(), 0);  // the queue was cleared
    EXPECT_EQ(backend->OpenCount(false), 1);

    // Playing works again after a stop.
    const QByteArray c = Pattern(5000, 9);
    control->SetPlayFileName(WriteWave(DataFile("c.wav"), {1, 8000, 16}, c));
    EXPECT_EQ(control->StartPlay(), 0);
    ASSERT_TRUE(WaitStopped());
    EXPECT_EQ(backend->Played(-1), c);
    // One from the stop and one from the third file reaching its end.
    EXPECT_EQ(events.playDone, 2);
}

TEST_F(PlaybackTest, StartPlayReportsWhyAFileCannotPlay) {
    const QString good = WriteWave(DataFile("good.wav"), {1, 8000, 16}, Pattern(6000));
    // A RIFF header that announces a 16-byte format chunk and then ends. The length is given
    // because the text contains zero bytes, which would otherwise cut it short.
    const QString bad = WriteDataFile("bad.wav", QByteArray("RIFF\x10\0\0\0WAVEfmt \x10\0\0\0", 20));
    const struct {
        const char* what;
        QString file;
        std::function<void(TovoV5Wave&, FakeAudioBackend&)> arrange;
        int code;
        // Code 14 comes without PlayDone, unlike the other failures, which raise it once although
        // nothing was played. With two outputs the valid indexes are 0 and 1, plus -1 for the
        // default device.
        int playDone;
    } cases[] = {
        {"missing file", DataFile("missing.wav"), {}, 8, 1},
        {"not a WAV", bad, {}, 8, 1},
        {"format refused", good,
         [](TovoV5Wave&, FakeAudioBackend& b) { b.SetFormatFilter([](bool, const PcmFormat&) { return false; }); }, 10, 1},
        {"device cannot be opened", good, [](TovoV5Wave&, FakeAudioBackend& b) { b.SetFailOpen(false, true); }, 11, 1},
        {"nothing can be written", good, [](TovoV5Wave&, FakeAudioBackend& b) { b.SetFailWrite(true); }, 12, 1},
        {"not a playback device", good, [](TovoV5Wave& c, FakeAudioBackend&) { c.SetPlayDeviceIndex(2); }, 14, 0},
        {"below the default device", good, [](TovoV5Wave& c, FakeAudioBackend&) { c.SetPlayDeviceIndex(-2); }, 14, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto fake = std::make_shared<FakeAudioBackend>(QStringList{"Speakers A", "Speakers B"}, QStringList{});
        TovoV5Wave wave(fake, mixer);
        EventCounter counter;
        counter.Attach(wave);
        // The first two cases need no arrangement and leave the function empty; calling an empty
        // std::function would throw.
        if (c.arrange) c.arrange(wave, *fake);
        wave.SetPlayFileName(c.file);
        EXPECT_EQ(wave.StartPlay(), c.code);
        EXPECT_EQ(wave.IsPlaying(), 0);
        EXPECT_EQ(counter.playDone, c.playDone);
    }
}

TEST_F(PlaybackTest, TheMuteLineIsMutedWhileAFilePlays) {
    mixer->AddDevice(1, {50, 50}, 0, {{"Line In", {40, 40}}, {"Mic", {30, 30}}});
    control->SetPlayDeviceIndex(1);
    control->SetPlayMuteDeviceSourceIndex(1);
    backend->SetHoldOutput(true);
    control->SetPlayFileName(WriteWave(DataFile("m.wav"), {1, 8000, 8}, Pattern(5000)));
    ASSERT_EQ(control->StartPlay(), 0);
    EXPECT_TRUE(mixer->Muted(1, 1));
    backend->SetHoldOutput(false);
    ASSERT_TRUE(WaitStopped());
    EXPECT_FALSE(mixer->Muted(1, 1));
    // An entry reads device, line, on or off. Exactly one pair means the line was not muted again
    // for later buffers.
    EXPECT_EQ(mixer->Changes(), (QStringList{"mute 1 1 1", "mute 1 1 0"}));

    // A file that cannot be read must not leave the line muted either.
    control->SetPlayFileName(DataFile("missing.wav"));
    EXPECT_EQ(control->StartPlay(), 8);
    EXPECT_FALSE(mixer->Muted(1, 1));
}

TEST_F(PlaybackTest, ManyStartsAndStopsRaceNothing) {
    // Stops land at every point of playback while the device thread and the worker run.
    const QString file = WriteWave(DataFile("r.wav"), {1, 8000, 8}, Pattern(20000));
    // Two files per round let a stop also land in the change from one to the next. Rounds
    // divisible by 3 stop at once, and the others wait up to 299 microseconds: round 1 waits 7,
    // round 50 waits 50.
    for (int i = 0; i < 200; ++i) {
        control->SetPlayFileName(file);
        control->SetPlayFileName(file);
        EXPECT_EQ(control->StartPlay(), 0);
        if (i % 3 != 0) QThread::usleep(unsigned(i * 7 % 300));
        EXPECT_EQ(control->StopPlay(), 0);
        EXPECT_EQ(control->IsPlaying(), 0);
    }
    // Each stop raises one; a file that ran to its end before the stop raised one more.
    EXPECT_GE(events.playDone, 200);
    EXPECT_LE(events.playDone, 400);
}

}  // namespace
