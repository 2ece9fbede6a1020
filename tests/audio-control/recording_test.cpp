/*
 * Feeds sample bytes into a fake input, records them through the control and reads the saved WAV
 * file back to compare. A recording goes from StartRecord through fed blocks to StopRecord, which
 * hands the data to a save that finishes later, so the tests call WaitForSaves before loading the
 * file. The length limit and the peak level are also checked directly through CWaveIn's functions.
 * The rest covers result codes, the choice of input and failed saves.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QtEndian>

#include "audio-control/wave_in.h"
#include "tests/audio-control/audio_test_support.h"
#include "tests/support/peer_skip.h"

namespace {

using namespace AudioTest;

class RecordingTest : public AudioControlTest {
protected:
    void SetRecordFormat(int channels, int rate, int bits) {
        control->SetRecordChannels(channels);
        control->SetRecordSamplesPerSecond(rate);
        control->SetRecordBitsPerSample(bits);
    }
    // Feeds the input and waits until the recording has taken all of it.
    void Feed(const QByteArray& pcm) {
        backend->FeedInput(pcm);
        // Waiting here keeps a stop that follows from cutting off data still on its way. A failed
        // ASSERT leaves this helper but not the calling test.
        ASSERT_TRUE(backend->WaitInputTaken(10000));
    }
    CWave StopAndLoad(const QString& path) {
        // The name has to be set before the stop, because the stop starts the save under it.
        control->SetRecordFileName(path);
        EXPECT_EQ(control->StopRecord(), 0);
        // StopRecord can return before the file is written, so loading without this wait could
        // find no file or part of one.
        EXPECT_TRUE(control->WaitForSaves(10000));
        CWave w;
        w.Load(path);
        return w;
    }
};

TEST_F(RecordingTest, RecordingForSomeSecondsWritesAWaveSoxAgreesWith) {
    if (!SoxAvailable()) TOVO_SKIP_WITHOUT_PEER() << "sox/soxi not installed (Debian package sox)";
    const struct {
        int channels, rate, bits;
        double seconds;
    } cases[] = {{1, 8000, 16, 3}, {2, 11025, 8, 2}, {2, 44100, 16, 1}, {1, 16000, 24, 1.5}};
    for (const auto& c : cases) {
        const QString path = DataFile(QStringLiteral("rec%1_%2_%3.wav").arg(c.channels).arg(c.rate).arg(c.bits));
        SCOPED_TRACE(path.toStdString());
        SetRecordFormat(c.channels, c.rate, c.bits);
        ASSERT_EQ(control->StartRecord(), 0);
        // The cast makes whole frames before they are turned into bytes: 1.5 s at 16000 Hz is
        // 24000 frames, times 3 bytes is 72000. Otherwise a fraction could leave part of a frame.
        const QByteArray fed = Pattern(qsizetype(c.seconds * c.rate) * c.channels * c.bits / 8, c.rate);
        // Pieces of 5000 bytes fit neither the 2048-byte blocks nor 3-byte samples, so the
        // recording has to join blocks across feeds. The last piece is whatever remains.
        for (qsizetype at = 0; at < fed.size(); at += 5000) Feed(fed.mid(at, 5000));
        const CWave w = StopAndLoad(path);
        EXPECT_EQ(w.Buffer().Data(), fed);
        EXPECT_EQ(Soxi("-r", path), QString::number(c.rate));
        EXPECT_EQ(Soxi("-c", path), QString::number(c.channels));
        EXPECT_EQ(Soxi("-b", path), QString::number(c.bits));
        EXPECT_DOUBLE_EQ(Soxi("-D", path).toDouble(), c.seconds);
    }
    EXPECT_EQ(events.fileSaveError, 0);
}

TEST_F(RecordingTest, KeepsOnlyTheMostRecentMaximumLength) {
    // 8000 samples/s, 16-bit mono: 1024 frames a block, so 30 s keep 234 blocks. Every sample
    // of block b holds b, which tells which blocks the file kept.
    EXPECT_EQ(CWaveIn::BlockLimit(30, 8000, 2), 234);
    const int blocks = 313;  // 40 s, the last block half full
    QByteArray fed;
    for (int b = 0; b < blocks; ++b) {
        // 312 full blocks and one of 512 frames make 320000 samples, which is 40 s at 8000 Hz.
        const int frames = b == blocks - 1 ? 512 : 1024;
        // Takes the two low bytes of the int as one sample, which relies on a little-endian
        // machine.
        for (int i = 0; i < frames; ++i) fed += QByteArray(reinterpret_cast<const char*>(&b), 2);
    }
    const struct {
        int maxSeconds;
        // For 30 s the first block kept is 313 - 234 = 79, so the half-full last block counts as a
        // whole one. A maximum of 0 sets no limit and keeps everything from block 0.
        int firstBlockKept;
    } cases[] = {{30, blocks - 234}, {0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.maxSeconds);
        SetRecordFormat(1, 8000, 16);
        control->SetRecordMaxLengthSeconds(c.maxSeconds);
        ASSERT_EQ(control->StartRecord(), 0);
        Feed(fed);
        const CWave w = StopAndLoad(DataFile("limit.wav"));
        // A block is 1024 samples of 2 bytes, so block 79 starts at byte 161792.
        EXPECT_EQ(w.Buffer().Data(), fed.mid(qsizetype(c.firstBlockKept) * 2048));
    }
}

// The limit is seconds times rate times bytes per frame, divided by the 2048-byte block and
// rounded down: 30 * 44100 * 4 / 2048 gives 2583. A positive length keeps at least one block, as
// 1000 / 2048 would round to 0. Zero and negative lengths give 0, meaning no limit.
TEST(RecordingBlockLimit, FollowsTheLengthRateAndBlockSize) {
    const struct {
        int seconds, rate, align, limit;
    } cases[] = {{30, 8000, 2, 234}, {30, 44100, 4, 2583}, {0, 8000, 2, 0}, {1, 1000, 1, 1}, {-5, 8000, 2, 0}};
    for (const auto& c : cases) EXPECT_EQ(CWaveIn::BlockLimit(c.seconds, c.rate, c.align), c.limit) << c.seconds;
}

TEST(RecordingPeakLevel, MeasuresTheLargestPositiveSample) {
    // Writes the samples in the machine's own byte order.
    auto samples16 = [](std::initializer_list<int16_t> v) {
        QByteArray b;
        for (int16_t s : v) b += QByteArray(reinterpret_cast<const char*>(&s), 2);
        return b;
    };
    const struct {
        const char* what;
        QByteArray block;
        // The level is a percentage of full scale. 8-bit samples are unsigned around 128, so 255
        // is the top and gives 100. Wider samples are signed: 16384 of 32768 gives 50, and 32767
        // rounds down to 99. Samples below the middle do not count, however large.
        int bytesPerSample, level;
    } cases[] = {
        {"8-bit silence", QByteArray(2048, char(128)), 1, 0},
        {"8-bit full scale", QByteArray(100, char(128)) + char(255), 1, 100},
        {"8-bit below the middle", QByteArray(64, char(0)), 1, 0},
        {"16-bit full positive scale", samples16({0, 100, 32767, -5}), 2, 99},
        {"16-bit half scale", samples16({16384, -32768}), 2, 50},
        {"16-bit only negative", samples16({-1, -32768}), 2, 0},
        {"24-bit full positive scale", QByteArray("\xff\xff\x7f\x00\x00\x80", 6), 3, 99},
    };
    for (const auto& c : cases) EXPECT_EQ(CWaveIn::PeakLevel(c.block, c.bytesPerSample), c.level) << c.what;
}

TEST_F(RecordingTest, PeakLevelFollowsTheRecordingAndDropsAtStop) {
    ASSERT_EQ(control->StartRecord(), 0);  // defaults: 8-bit mono 8000
    Feed(QByteArray(2048, char(128)));
    EXPECT_EQ(control->RecordPeakLevel(), 0);
    // One loud sample at the very end of a block is enough to set the level for the whole block.
    Feed(QByteArray(2047, char(128)) + char(255));
    EXPECT_EQ(control->RecordPeakLevel(), 100);
    control->SetRecordFileName(DataFile("peak.wav"));
    EXPECT_EQ(control->StopRecord(), 0);
    // The stop resets the level, so a meter does not stay at the last block's value.
    EXPECT_EQ(control->RecordPeakLevel(), 0);
}

TEST_F(RecordingTest, StartAndStopGiveTheirCodesWhenRepeated) {
    control->SetRecordFileName(DataFile("twice.wav"));
    // Code 6 means that nothing is being recorded, both before the first start and after a stop.
    EXPECT_EQ(control->StopRecord(), 6);
    ASSERT_EQ(control->StartRecord(), 0);
    Feed(Pattern(3000));
    // Code 2 refuses a second start and leaves the running recording alone, which is why both
    // feeds end up in one file below.
    EXPECT_EQ(control->StartRecord(), 2);
    Feed(Pattern(1000, 5));  // still recording after the refused start
    EXPECT_EQ(control->StopRecord(), 0);
    EXPECT_EQ(control->StopRecord(), 6);
    ASSERT_TRUE(control->WaitForSaves(5000));
    CWave w;
    w.Load(DataFile("twice.wav"));
    EXPECT_EQ(w.Buffer().Data(), Pattern(3000) + Pattern(1000, 5));
}

TEST_F(RecordingTest, StartRecordReportsWhyItCannotStart) {
    const struct {
        const char* what;
        std::function<void(TovoV5Wave&, FakeAudioBackend&)> arrange;
        int code;
    } cases[] = {
        {"device that does not exist", [](TovoV5Wave& c, FakeAudioBackend&) { c.SetRecordDeviceIndex(2); }, 9},
        {"device without an input", [](TovoV5Wave& c, FakeAudioBackend&) { c.SetRecordDeviceIndex(0); }, 9},
        {"format refused",
         [](TovoV5Wave&, FakeAudioBackend& b) { b.SetFormatFilter([](bool, const PcmFormat&) { return false; }); }, 3},
        {"zero bits", [](TovoV5Wave& c, FakeAudioBackend&) { c.SetRecordBitsPerSample(0); }, 3},
        {"device cannot be opened", [](TovoV5Wave&, FakeAudioBackend& b) { b.SetFailOpen(true, true); }, 4},
        {"capture cannot start", [](TovoV5Wave&, FakeAudioBackend& b) { b.SetFailStart(true); }, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new backend and control per case, so neither a failure switch nor a changed property
        // carries over.
        auto fake = std::make_shared<FakeAudioBackend>(QStringList{"Speakers A", "Speakers B"}, QStringList{"Mic 1"});
        TovoV5Wave wave(fake, mixer);
        c.arrange(wave, *fake);
        EXPECT_EQ(wave.StartRecord(), c.code);
        // Code 6 shows that the failed start left no recording behind.
        EXPECT_EQ(wave.StopRecord(), 6);
    }
}

TEST_F(RecordingTest, TheSourceIndexPicksTheInputOpened) {
    const struct {
        // The source number picks the input, whichever real device is set: device 0 with source 1
        // opens input 1. Device -1, or a source past the two inputs, opens the default input, -1.
        int device, source, input;
    } cases[] = {{0, 1, 1}, {1, 0, 0}, {-1, 1, -1}, {0, 5, -1}};
    for (const auto& c : cases) {
        control->SetRecordDeviceIndex(c.device);
        control->SetRecordDeviceSourceIndex(c.source);
        ASSERT_EQ(control->StartRecord(), 0);
        EXPECT_EQ(backend->LastDevice(true), c.input) << c.device << "/" << c.source;
        control->SetRecordFileName(DataFile("src.wav"));
        EXPECT_EQ(control->StopRecord(), 0);
    }
}

TEST_F(RecordingTest, AFailedSaveReachesTheCaller) {
    // The folders do not exist, so the file cannot be created.
    const QString path = DataFile("no/such/folder/rec.wav");
    control->SetRecordFileName(path);
    ASSERT_EQ(control->StartRecord(), 0);
    Feed(Pattern(500));
    // The stop still gives 0, because the save fails only afterwards; the failure arrives as the
    // FileSaveError event, with the path in FileSaveErrorString.
    EXPECT_EQ(control->StopRecord(), 0);
    ASSERT_TRUE(control->WaitForSaves(5000));
    EXPECT_EQ(events.fileSaveError, 1);
    EXPECT_EQ(control->FileSaveErrorString(), path);
    // The next stop starts with a clean slate.
    ASSERT_EQ(control->StartRecord(), 0);
    control->SetRecordFileName(DataFile("ok.wav"));
    EXPECT_EQ(control->StopRecord(), 0);
    // Read before waiting for the save: the stop itself clears the old error text.
    EXPECT_EQ(control->FileSaveErrorString(), "");
    ASSERT_TRUE(control->WaitForSaves(5000));
    EXPECT_EQ(events.fileSaveError, 1);
}

}  // namespace
