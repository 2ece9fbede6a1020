#pragma once
// One PCM sound (its format and sample frames) and the WAV files that hold it.

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <stdexcept>

namespace TovoV5WAVELib {

// A load or save that failed; what() names the file and the reason.
class WaveFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Channels, rate and sample size of uncompressed PCM.
struct PcmFormat {
    int channels = 0;
    int samplesPerSecond = 0;
    int bitsPerSample = 0;

    int BlockAlign() const { return channels * bitsPerSample / 8; }
    int BytesPerSample() const { return bitsPerSample / 8; }
    bool operator==(const PcmFormat&) const = default;
};

// Sample frames: whole frames of a fixed number of bytes.
class CWaveBuffer {
public:
    const QByteArray& Data() const { return m_data; }
    int Frames() const { return m_frameBytes > 0 ? int(m_data.size() / m_frameBytes) : 0; }
    int FrameBytes() const { return m_frameBytes; }

    // Replaces the data; a trailing part frame is dropped.
    void SetData(QByteArray data, int frameBytes);
    void Clear() { m_data.clear(); }

private:
    QByteArray m_data;
    int m_frameBytes = 0;
};

class CWave {
public:
    // The canonical header the writer produces.
    static constexpr int kHeaderBytes = 44;

    uint16_t FormatTag() const { return m_formatTag; }
    uint16_t Channels() const { return m_channels; }
    uint32_t SamplesPerSecond() const { return m_samplesPerSecond; }
    uint32_t AvgBytesPerSecond() const { return m_avgBytesPerSecond; }
    uint16_t BlockAlign() const { return m_blockAlign; }
    uint16_t BitsPerSample() const { return m_bitsPerSample; }
    PcmFormat Format() const { return {m_channels, int(m_samplesPerSecond), m_bitsPerSample}; }

    // PCM of the given shape with an empty buffer.
    void SetFormat(int channels, int samplesPerSecond, int bitsPerSample);
    void SetFormat(const PcmFormat& f) { SetFormat(f.channels, f.samplesPerSecond, f.bitsPerSample); }

    CWaveBuffer& Buffer() { return m_buffer; }
    const CWaveBuffer& Buffer() const { return m_buffer; }
    void SetData(QByteArray data) { m_buffer.SetData(std::move(data), m_blockAlign); }

    // Reads a WAV file; throws WaveFileError when the file is missing or not a usable PCM WAV.
    void Load(const QString& path);
    // Writes the 44-byte header and the data, replacing an existing file; throws WaveFileError.
    void Save(const QString& path) const;

    // Whether a format read from a file can be handled at all.
    static bool IsSaneFormat(int channels, int samplesPerSecond, int bitsPerSample, int blockAlign);

private:
    uint16_t m_formatTag = 1;
    uint16_t m_channels = 0;
    uint32_t m_samplesPerSecond = 0;
    uint32_t m_avgBytesPerSecond = 0;
    uint16_t m_blockAlign = 0;
    uint16_t m_bitsPerSample = 0;
    CWaveBuffer m_buffer;
};

}  // namespace TovoV5WAVELib
