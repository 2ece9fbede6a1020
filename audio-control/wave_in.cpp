/*
 * Collects sound from an input as a chain of blocks in memory and hands it to a worker thread that
 * writes the WAV file. Start checks the device and format and opens the stream, which feeds
 * StoreBlock until Stop ends it, joins the blocks and begins a save. m_control serialises Start
 * and Stop, m_blocksMutex guards the chain and its format, and m_savesMutex guards the jobs and
 * their count. A new recording can start while earlier saves still run.
 */
#include "audio-control/wave_in.h"

#include <chrono>

namespace TovoV5WAVELib {

CWaveIn::CWaveIn(std::shared_ptr<AudioBackend> backend, Hooks hooks)
    : m_backend(std::move(backend)), m_hooks(std::move(hooks)) {}

CWaveIn::~CWaveIn() {
    {
        std::lock_guard lock(m_control);
        if (m_stream) m_stream->Stop();
        m_stream.reset();
        m_recording = false;
    }
    std::vector<SaveJob> saves;
    {
        std::lock_guard lock(m_savesMutex);
        // Taken out under the lock but joined without it: a worker needs m_savesMutex to report,
        // so joining while holding it would deadlock.
        saves.swap(m_saves);
    }
    for (SaveJob& job : saves) job.thread.join();
}

// Turns seconds into a number of blocks, where 0 means no limit. If a block holds 1000 frames, 30
// seconds at 8000 samples per second give 240. The lower clamp of 1 keeps a very short length from
// rounding down to 0 and so becoming unlimited.
int CWaveIn::BlockLimit(int maxLengthSeconds, int samplesPerSecond, int blockAlign) {
    if (maxLengthSeconds <= 0 || blockAlign <= 0) return 0;
    const int framesPerBlock = std::max(1, kBlockBytes / blockAlign);
    const qint64 limit = qint64(maxLengthSeconds) * samplesPerSecond / framesPerBlock;
    return int(std::clamp<qint64>(limit, 1, INT_MAX));
}

// Gives the positive peak as 0 to 100. Eight-bit samples are unsigned around 128: a largest byte
// of 128 gives 0, 192 gives 50 and 255 gives 100. For 16 and 24 bits the top byte comes last in
// each sample, and its highest positive value, 127, gives 99. Other sizes give 0.
int CWaveIn::PeakLevel(const QByteArray& block, int bytesPerSample) {
    const auto* p = reinterpret_cast<const uint8_t*>(block.constData());
    const qsizetype n = block.size();
    int level = 0;
    if (bytesPerSample == 1) {
        int largest = 0;
        for (qsizetype i = 0; i < n; ++i) largest = std::max<int>(largest, p[i]);
        level = (largest - 127) * 100 / 128;
    } else if (bytesPerSample == 2 || bytesPerSample == 3) {
        // The top byte of each sample; negative samples (top byte 128 and up) do not count.
        int largest = 0;
        for (qsizetype i = bytesPerSample - 1; i < n; i += bytesPerSample)
            if (p[i] < 128) largest = std::max<int>(largest, p[i]);
        level = largest * 100 / 128;
    }
    return std::clamp(level, 0, 100);
}

int CWaveIn::Start(const PcmFormat& format, int deviceIndex, int sourceIndex, int maxLengthSeconds) {
    std::lock_guard lock(m_control);
    if (m_recording) return 2;
    m_hooks.peakLevel(0);
    if (!m_device.SelectRecordSource(*m_backend, deviceIndex, sourceIndex)) return 9;
    const int input = m_device.InputNumber(*m_backend);
    // A zero block align is refused before it can become a divisor here and in StoreBlock.
    if (format.BlockAlign() <= 0 || !m_backend->IsInputFormatSupported(input, format)) return 3;
    std::unique_ptr<CaptureStream> stream = m_backend->OpenInput(input, format);
    if (!stream) return 4;
    {
        std::lock_guard blocks(m_blocksMutex);
        // Set before the stream starts, because StoreBlock reads the format and limit from the
        // first block on.
        m_format = format;
        m_limit = BlockLimit(maxLengthSeconds, format.samplesPerSecond, format.BlockAlign());
        m_blocks.clear();
    }
    m_recording = true;
    // Blocks hold whole frames, as a wave-in buffer is filled.
    const int blockBytes = std::max(1, kBlockBytes / format.BlockAlign()) * format.BlockAlign();
    if (!stream->Start(blockBytes, [this](const QByteArray& block) { StoreBlock(block); })) {
        m_recording = false;
        return 5;
    }
    m_stream = std::move(stream);
    return 0;
}

void CWaveIn::StoreBlock(const QByteArray& block) {
    int bytesPerSample;
    {
        std::lock_guard lock(m_blocksMutex);
        const int align = m_format.BlockAlign();
        QByteArray frames = block.left(block.size() - block.size() % align);
        if (frames.isEmpty()) return;
        // At the limit the oldest block goes, so a long recording keeps its latest part.
        if (m_limit > 0 && int(m_blocks.size()) >= m_limit) m_blocks.pop_front();
        m_blocks.push_back(std::move(frames));
        bytesPerSample = m_format.BytesPerSample();
    }
    m_hooks.peakLevel(PeakLevel(block, bytesPerSample));
}

int CWaveIn::Stop(const QString& fileName) {
    std::lock_guard lock(m_control);
    if (!m_recording) return 6;
    // After Stop returns the device delivers nothing more, so the chain is complete.
    const bool stopped = m_stream->Stop();
    m_stream.reset();
    m_recording = false;
    if (!stopped) return 7;
    // Covers running out of memory while joining and a save thread that cannot be created; both
    // return 8.
    try {
        CWave wave;
        QByteArray joined;
        {
            std::lock_guard blocks(m_blocksMutex);
            wave.SetFormat(m_format);
            qsizetype total = 0;
            for (const QByteArray& b : m_blocks) total += b.size();
            joined.reserve(total);
            for (const QByteArray& b : m_blocks) joined += b;
            m_blocks.clear();
        }
        wave.SetData(std::move(joined));
        StartSave(std::move(wave), fileName);
    } catch (const std::exception&) {
        return 8;
    }
    m_hooks.peakLevel(0);
    return 0;
}

void CWaveIn::StartSave(CWave wave, const QString& fileName) {
    JoinFinishedSaves();
    auto finished = std::make_shared<std::atomic<bool>>(false);
    std::lock_guard lock(m_savesMutex);
    // The worker cannot finish before the job is counted: it needs this lock to report.
    // The worker gets text of its own: nothing it frees is shared with the host's thread.
    std::thread worker([this, wave = std::move(wave), fileName = QString(fileName.constData(), fileName.size()),
                        finished] {
        try {
            wave.Save(fileName);
        } catch (const std::exception&) {
            // Reported before the count goes down, so once WaitForSaves returns true the failure
            // hook has already run.
            m_hooks.saveFailed(fileName);
        }
        {
            std::lock_guard done(m_savesMutex);
            --m_pendingSaves;
        }
        m_savesChanged.notify_all();
        finished->store(true);
    });
    ++m_pendingSaves;
    m_saves.push_back({std::move(worker), finished});
}

void CWaveIn::JoinFinishedSaves() {
    std::vector<SaveJob> done;
    {
        std::lock_guard lock(m_savesMutex);
        for (auto it = m_saves.begin(); it != m_saves.end();) {
            if (it->finished->load()) {
                done.push_back(std::move(*it));
                it = m_saves.erase(it);
            } else {
                ++it;
            }
        }
    }
    for (SaveJob& job : done) job.thread.join();
}

bool CWaveIn::WaitForSaves(int timeoutMs) {
    std::unique_lock lock(m_savesMutex);
    // The predicate is tested first, so with nothing pending this returns true even with a timeout
    // of 0.
    return m_savesChanged.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] { return m_pendingSaves == 0; });
}

}  // namespace TovoV5WAVELib
