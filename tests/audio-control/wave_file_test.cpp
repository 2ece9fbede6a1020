/*
 * Checks that CWave writes and reads wave files from two sides: against the sox tools and against
 * files built byte by byte here. The builders nest: Le16 and Le32 give fields, FmtBody a format
 * body, Chunk wraps a body with its id and size, and Riff wraps the chunks into a file. The layout
 * tests put such bytes on disk and load them, then compare format and samples or expect
 * WaveFileError. The tests that ask sox need its tools installed; the others need only CWave.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QtEndian>

#include "tests/audio-control/audio_test_support.h"
#include "tests/support/peer_skip.h"

namespace {

using namespace AudioTest;

// qToLittleEndian fixes the byte order whatever the host's own is: 4036 gives C4 0F 00 00.
QByteArray Le32(uint32_t v) {
    QByteArray b(4, 0);
    qToLittleEndian<uint32_t>(v, b.data());
    return b;
}
QByteArray Le16(uint16_t v) {
    QByteArray b(2, 0);
    qToLittleEndian<uint16_t>(v, b.data());
    return b;
}
// The size field holds the body's own length; the zero byte after an odd body is not counted.
// "abc" gives size 3 and 12 bytes in all: id 4, size 4, body 3, pad 1.
QByteArray Chunk(const QByteArray& id, const QByteArray& body, bool pad = true) {
    return id + Le32(uint32_t(body.size())) + body + (pad && body.size() % 2 ? QByteArray(1, '\0') : QByteArray());
}
// A PCM format body of 16 bytes, tag 1. The alignment is passed in and not computed from channels
// and bits, so a test can build a header that contradicts itself. The byte rate follows it: 8000 *
// 4 = 32000.
QByteArray FmtBody(int channels, int rate, int bits, int align) {
    return Le16(1) + Le16(uint16_t(channels)) + Le32(uint32_t(rate)) + Le32(uint32_t(rate * align)) +
           Le16(uint16_t(align)) + Le16(uint16_t(bits));
}
// The size counts "WAVE" and the chunks but not the 8 bytes before them: 96 bytes of chunks give
// 100.
QByteArray Riff(const QByteArray& chunks) { return "RIFF" + Le32(uint32_t(4 + chunks.size())) + "WAVE" + chunks; }

class WaveFileTest : public TestSupport::ProgramStateTest {};

// 801 frames of 8-bit mono and 441 of 24-bit mono give odd data, 801 and 1323 bytes. The file must
// still end right after the samples, without a pad byte.
TEST_F(WaveFileTest, WritesTheCanonicalHeaderThatSoxReads) {
    if (!SoxAvailable()) TOVO_SKIP_WITHOUT_PEER() << "sox/soxi not installed (Debian package sox)";
    const struct {
        PcmFormat format;
        int frames;
    } cases[] = {
        {{2, 8000, 16}, 1000}, {{1, 8000, 8}, 801},   {{1, 11025, 16}, 2205},
        {{2, 22050, 8}, 2205}, {{1, 44100, 24}, 441}, {{2, 48000, 16}, 4800},
    };
    for (const auto& c : cases) {
        const QByteArray data = Pattern(qsizetype(c.frames) * c.format.BlockAlign());
        const QString path = WriteWave(DataFile(QStringLiteral("w%1_%2_%3.wav")
                                                    .arg(c.format.channels)
                                                    .arg(c.format.samplesPerSecond)
                                                    .arg(c.format.bitsPerSample)),
                                       c.format, data);
        SCOPED_TRACE(path.toStdString());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        // An ASSERT, because the reads at offsets 4 and 40 below need the whole header to be
        // there.
        ASSERT_EQ(bytes.size(), CWave::kHeaderBytes + data.size());
        EXPECT_EQ(bytes.left(4), "RIFF");
        // The 44 header bytes less the 8 of id and size leave 36: 801 data bytes give 837.
        EXPECT_EQ(qFromLittleEndian<uint32_t>(bytes.constData() + 4), uint32_t(data.size() + 36));
        EXPECT_EQ(bytes.mid(8, 8), "WAVEfmt ");
        EXPECT_EQ(bytes.mid(16, 20), Le32(16) + FmtBody(c.format.channels, c.format.samplesPerSecond,
                                                         c.format.bitsPerSample, c.format.BlockAlign()));
        EXPECT_EQ(bytes.mid(36, 4), "data");
        EXPECT_EQ(qFromLittleEndian<uint32_t>(bytes.constData() + 40), uint32_t(data.size()));
        EXPECT_EQ(bytes.mid(44), data);

        EXPECT_EQ(Soxi("-r", path), QString::number(c.format.samplesPerSecond));
        EXPECT_EQ(Soxi("-c", path), QString::number(c.format.channels));
        EXPECT_EQ(Soxi("-b", path), QString::number(c.format.bitsPerSample));
        // soxi -s counts samples per channel, so a stereo file gives its frames and not twice
        // that.
        EXPECT_EQ(Soxi("-s", path), QString::number(c.frames));
    }
}

// Needs no sox, so the size fields are checked without the tools too: 1000 frames of 4 bytes are
// 4000, plus 36 is 4036.
TEST_F(WaveFileTest, WritesTheSizesOfThousandStereoFrames) {
    const QString path = WriteWave(DataFile("t.wav"), {2, 8000, 16}, Pattern(4000));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray head = f.read(44);
    EXPECT_EQ(qFromLittleEndian<uint32_t>(head.constData() + 4), 4036u);
    EXPECT_EQ(qFromLittleEndian<uint32_t>(head.constData() + 40), 4000u);
}

TEST_F(WaveFileTest, ReadsWhatSoxWrites) {
    if (!SoxAvailable()) TOVO_SKIP_WITHOUT_PEER() << "sox/soxi not installed (Debian package sox)";
    const struct {
        int channels, rate, bits;
    } cases[] = {{1, 8000, 8}, {2, 8000, 16}, {1, 11025, 16}, {2, 22050, 8}, {1, 44100, 16}, {2, 48000, 16}};
    for (const auto& c : cases) {
        const QString name = QStringLiteral("sox%1_%2_%3").arg(c.channels).arg(c.rate).arg(c.bits);
        const QString wav = DataFile(name + ".wav"), raw = DataFile(name + ".raw");
        SCOPED_TRACE(name.toStdString());
        // 0.3 s at 11025 Hz would be 3307.5 frames, so the expected count is asked of soxi below
        // and not computed. 8-bit wave samples are unsigned, 16-bit ones signed.
        ASSERT_EQ(RunTool("sox", {"-n", "-r", QString::number(c.rate), "-c", QString::number(c.channels), "-b",
                                  QString::number(c.bits), "-e", c.bits == 8 ? "unsigned-integer" : "signed-integer",
                                  wav, "synth", "0.3", "sine", "440"})
                      .exitCode,
                  0);
        // The raw file is the same samples without a header, to compare with the loaded buffer
        // byte for byte.
        ASSERT_EQ(RunTool("sox", {wav, "-t", "raw", raw}).exitCode, 0);
        CWave w;
        w.Load(wav);
        EXPECT_EQ(w.Format(), (PcmFormat{c.channels, c.rate, c.bits}));
        EXPECT_EQ(w.BlockAlign(), c.channels * c.bits / 8);
        EXPECT_EQ(QString::number(w.Buffer().Frames()), Soxi("-s", wav));
        QFile f(raw);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(w.Buffer().Data(), f.readAll());
    }
}

// The two oversize cases write "data" and its size by hand, as Chunk would put the true length.
// Load must then take what the file holds, in whole frames: 101 bytes at 2 per frame give 100, and
// the "x" is dropped.
TEST_F(WaveFileTest, AcceptsLayoutsOtherWritersUse) {
    const QByteArray data = Pattern(100);
    const QByteArray fmt = Chunk("fmt ", FmtBody(1, 8000, 16, 2));
    const struct {
        const char* what;
        QByteArray file;
        QByteArray expected;
    } cases[] = {
        {"18-byte format chunk", Riff(Chunk("fmt ", FmtBody(1, 8000, 16, 2) + Le16(0)) + Chunk("data", data)), data},
        {"chunk before data", Riff(fmt + Chunk("LIST", Pattern(10, 3)) + Chunk("data", data)), data},
        {"odd chunk with its pad byte", Riff(fmt + Chunk("junk", "abc") + Chunk("fact", Le32(50)) + Chunk("data", data)), data},
        {"data size beyond the file", Riff(fmt + "data" + Le32(0x7ffffff0u) + data), data},
        {"data size beyond the file, part frame", Riff(fmt + "data" + Le32(0xffffffffu) + data + "x"), data},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = WriteDataFile("layout.wav", c.file);
        CWave w;
        ASSERT_NO_THROW(w.Load(path));
        EXPECT_EQ(w.Format(), (PcmFormat{1, 8000, 16}));
        EXPECT_EQ(w.Buffer().Data(), c.expected);
    }
}

// An announced size beyond the file is an error in a skipped chunk (LIST announces 100 bytes, 5
// follow), though the data chunk may have one. A LIST ahead of "fmt " is refused: the format chunk
// must come first. good.left(30) ends 10 bytes into the 16-byte format body, after 12 bytes of
// RIFF header and 8 of chunk header.
TEST_F(WaveFileTest, RefusesFilesThatAreNotUsableWaves) {
    const QByteArray data = Pattern(64);
    const QByteArray good = Riff(Chunk("fmt ", FmtBody(1, 8000, 16, 2)) + Chunk("data", data));
    const struct {
        const char* what;
        QByteArray file;
    } cases[] = {
        {"empty", {}},
        {"not RIFF", "RIFX" + good.mid(4)},
        {"no WAVEfmt after the size", Riff(Chunk("LIST", "ab") + Chunk("fmt ", FmtBody(1, 8000, 16, 2)) + Chunk("data", data))},
        {"format chunk too small", Riff(Chunk("fmt ", FmtBody(1, 8000, 16, 2).left(14)) + Chunk("data", data))},
        {"zero channels, zero alignment", Riff(Chunk("fmt ", FmtBody(0, 8000, 16, 0)) + Chunk("data", data))},
        {"zero bits", Riff(Chunk("fmt ", FmtBody(1, 8000, 0, 0)) + Chunk("data", data))},
        {"12 bits", Riff(Chunk("fmt ", FmtBody(1, 8000, 12, 2)) + Chunk("data", data))},
        {"alignment not channels x bits / 8", Riff(Chunk("fmt ", FmtBody(1, 8000, 16, 4)) + Chunk("data", data))},
        {"rate 0", Riff(Chunk("fmt ", FmtBody(1, 0, 16, 2)) + Chunk("data", data))},
        {"cut inside the format chunk", good.left(30)},
        {"cut inside a skipped chunk", Riff(Chunk("fmt ", FmtBody(1, 8000, 16, 2)) + "LIST" + Le32(100) + "short")},
        {"no data chunk", Riff(Chunk("fmt ", FmtBody(1, 8000, 16, 2)) + Chunk("LIST", "abcd"))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = WriteDataFile("bad.wav", c.file);
        CWave w;
        EXPECT_THROW(w.Load(path), WaveFileError);
    }
    // A file that does not exist gives the same exception type as a malformed one.
    CWave w;
    EXPECT_THROW(w.Load(DataFile("missing.wav")), WaveFileError);
}

// Format and data are set first, so that the folder that does not exist is what makes Save throw.
TEST_F(WaveFileTest, SaveFailsWhereTheFileCannotBeCreated) {
    CWave w;
    w.SetFormat(1, 8000, 8);
    w.SetData(Pattern(10));
    EXPECT_THROW(w.Save(DataFile("no/such/folder/x.wav")), WaveFileError);
}

}  // namespace
