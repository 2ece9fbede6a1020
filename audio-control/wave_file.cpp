/*
 * Reads and writes RIFF WAVE files and keeps a sound's format and samples together. Load walks the
 * file in order, from the RIFF header through the format chunk to the data chunk, and sets the
 * members after the data has been read, so a failed load leaves the earlier sound intact. Failures
 * go through Fail, which throws, so the read helpers return only on success. Save writes one fixed
 * header from the members.
 */
#include "audio-control/wave_file.h"

#include <QFile>
#include <QSaveFile>
#include <QtEndian>

namespace TovoV5WAVELib {

namespace {

// Both texts go into one arg call, so a path that itself contains %2 is not filled in a second
// time.
[[noreturn]] void Fail(const QString& path, const char* why) {
    throw WaveFileError(QStringLiteral("%1: %2").arg(path, QLatin1String(why)).toStdString());
}

// Reads exactly n bytes or fails.
QByteArray ReadExactly(QFile& f, qint64 n, const QString& path, const char* why) {
    QByteArray b = f.read(n);
    if (b.size() != n) Fail(path, why);
    return b;
}

uint32_t ReadU32(QFile& f, const QString& path, const char* why) {
    const QByteArray b = ReadExactly(f, 4, path, why);
    return qFromLittleEndian<uint32_t>(b.constData());
}

// Moves past n bytes and the pad byte that follows an odd-sized chunk; fails when the
// file ends inside.
void SkipChunk(QFile& f, qint64 n, const QString& path) {
    // The pad makes a 5-byte chunk take 6. The end is checked separately because QFile can seek
    // past the end of a file.
    const qint64 target = f.pos() + n + (n & 1);
    if (target > f.size() || !f.seek(target)) Fail(path, "the file ends inside a chunk");
}

void PutU16(char* p, uint16_t v) { qToLittleEndian<uint16_t>(v, p); }
void PutU32(char* p, uint32_t v) { qToLittleEndian<uint32_t>(v, p); }

}  // namespace

void CWaveBuffer::SetData(QByteArray data, int frameBytes) {
    m_frameBytes = frameBytes;
    // Ten bytes of 4-byte frames keep eight; a frame size of zero empties the buffer instead of
    // dividing by it.
    if (frameBytes > 0) data.truncate(data.size() - data.size() % frameBytes);
    else data.clear();
    m_data = std::move(data);
}

void CWave::SetFormat(int channels, int samplesPerSecond, int bitsPerSample) {
    m_formatTag = 1;
    m_channels = uint16_t(channels);
    m_samplesPerSecond = uint32_t(samplesPerSecond);
    m_bitsPerSample = uint16_t(bitsPerSample);
    m_blockAlign = uint16_t(channels * bitsPerSample / 8);
    m_avgBytesPerSecond = uint32_t(qint64(channels) * bitsPerSample * samplesPerSecond / 8);
    m_buffer.SetData({}, m_blockAlign);
}

// Load divides by the block align, and this check keeps it at 1 or more; 16-bit stereo must state
// exactly 4.
bool CWave::IsSaneFormat(int channels, int samplesPerSecond, int bitsPerSample, int blockAlign) {
    const bool bitsOk = bitsPerSample == 8 || bitsPerSample == 16 || bitsPerSample == 24 || bitsPerSample == 32;
    return bitsOk && channels >= 1 && channels <= 8 && samplesPerSecond >= 1000 && samplesPerSecond <= 384000 &&
           blockAlign == channels * bitsPerSample / 8;
}

void CWave::Load(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) Fail(path, "cannot be opened");
    if (ReadExactly(f, 4, path, "too short") != "RIFF") Fail(path, "not a RIFF file");
    ReadU32(f, path, "too short");  // the RIFF size says nothing the chunks do not
    if (ReadExactly(f, 8, path, "too short") != "WAVEfmt ") Fail(path, "no WAVE format chunk");

    const uint32_t fmtSize = ReadU32(f, path, "too short");
    if (fmtSize < 16) Fail(path, "format chunk too small");
    const QByteArray fmt = ReadExactly(f, 16, path, "format chunk cut short");
    const char* p = fmt.constData();
    const uint16_t tag = qFromLittleEndian<uint16_t>(p);
    const uint16_t channels = qFromLittleEndian<uint16_t>(p + 2);
    const uint32_t rate = qFromLittleEndian<uint32_t>(p + 4);
    const uint32_t avg = qFromLittleEndian<uint32_t>(p + 8);
    const uint16_t align = qFromLittleEndian<uint16_t>(p + 12);
    const uint16_t bits = qFromLittleEndian<uint16_t>(p + 14);
    SkipChunk(f, qint64(fmtSize) - 16, path);
    // The clamp keeps a rate above the int range from turning negative.
    if (!IsSaneFormat(channels, int(std::min<uint32_t>(rate, 0x7fffffff)), bits, align))
        Fail(path, "unusable sample format");

    // Each pass moves at least the 8 header bytes ahead, so the search ends at a data chunk or in
    // a throw.
    for (;;) {
        const QByteArray id = ReadExactly(f, 4, path, "no data chunk");
        const uint32_t size = ReadU32(f, path, "chunk header cut short");
        if (id == "data") {
            // A header that claims more than the file holds (a writer that never came back
            // to fix the size, or a cut file) yields what is there.
            const qint64 available = f.size() - f.pos();
            // With 1000 bytes claimed, 103 present and 4-byte frames, n becomes 103 and then 100.
            qint64 n = std::min<qint64>(size, available);
            n -= n % align;
            QByteArray data = ReadExactly(f, n, path, "data cannot be read");
            m_formatTag = tag;
            m_channels = channels;
            m_samplesPerSecond = rate;
            m_avgBytesPerSecond = avg;
            m_blockAlign = align;
            m_bitsPerSample = bits;
            m_buffer.SetData(std::move(data), align);
            return;
        }
        SkipChunk(f, size, path);
    }
}

void CWave::Save(const QString& path) const {
    const QByteArray& data = m_buffer.Data();
    const uint32_t dataSize = uint32_t(data.size());
    char h[kHeaderBytes];
    memcpy(h, "RIFF", 4);
    // The RIFF size counts what follows its own field: 44 header bytes less 8, plus the data, so
    // 8000 data bytes give 8036.
    PutU32(h + 4, dataSize + 36);
    memcpy(h + 8, "WAVEfmt ", 8);
    PutU32(h + 16, 16);
    PutU16(h + 20, m_formatTag);
    PutU16(h + 22, m_channels);
    PutU32(h + 24, m_samplesPerSecond);
    PutU32(h + 28, m_avgBytesPerSecond);
    PutU16(h + 32, m_blockAlign);
    PutU16(h + 34, m_bitsPerSample);
    memcpy(h + 36, "data", 4);
    PutU32(h + 40, dataSize);

    // QSaveFile puts the bytes in a temporary file and replaces the target on commit, so a failed
    // write leaves an existing file as it was.
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly)) Fail(path, "cannot be created");
    if (f.write(h, kHeaderBytes) != kHeaderBytes || f.write(data) != data.size() || !f.commit())
        Fail(path, "cannot be written");
}

}  // namespace TovoV5WAVELib
