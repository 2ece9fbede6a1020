#pragma once
// Recording: captured blocks kept in a bounded chain, the peak level of each block, and a
// save worker per finished recording that writes the WAV file.

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "audio-control/audio_device.h"
#include "audio-control/wave_device.h"

namespace TovoV5WAVELib {

class CWaveIn {
public:
    static constexpr int kBlockBytes = 2048;

    struct Hooks {
        std::function<void(int)> peakLevel;          // called from the device's thread too
        std::function<void(const QString&)> saveFailed;  // called from a save worker
    };

    CWaveIn(std::shared_ptr<AudioBackend> backend, Hooks hooks);
    // Ends a running recording without saving it and waits for the save workers.
    ~CWaveIn();

    // Result codes: 0, 2 already recording, 9 input not selectable, 3 format refused,
    // 4 device cannot be opened, 5 capture cannot be started.
    int Start(const PcmFormat& format, int deviceIndex, int sourceIndex, int maxLengthSeconds);
    // Result codes: 0 (the file is written later, by a save worker), 6 not recording,
    // 7 device cannot be stopped, 8 save cannot be handed over.
    int Stop(const QString& fileName);
    bool IsRecording() const { return m_recording.load(); }
    // Waits until every save handed over has finished; false on timeout.
    bool WaitForSaves(int timeoutMs);

    // Blocks kept: the most recent maxLengthSeconds; 0 means no limit.
    static int BlockLimit(int maxLengthSeconds, int samplesPerSecond, int blockAlign);
    // Peak level 0-100 of a block of samples of the given size.
    static int PeakLevel(const QByteArray& block, int bytesPerSample);

private:
    void StoreBlock(const QByteArray& block);
    void StartSave(CWave wave, const QString& fileName);
    void JoinFinishedSaves();

    std::shared_ptr<AudioBackend> m_backend;
    Hooks m_hooks;
    CWaveDevice m_device;

    std::mutex m_control;  // the host's calls
    std::unique_ptr<CaptureStream> m_stream;
    std::atomic<bool> m_recording{false};

    std::mutex m_blocksMutex;  // shared with the device's thread
    PcmFormat m_format;
    int m_limit = 0;
    std::deque<QByteArray> m_blocks;

    struct SaveJob {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> finished;
    };
    std::mutex m_savesMutex;
    std::condition_variable m_savesChanged;
    std::vector<SaveJob> m_saves;
    int m_pendingSaves = 0;
};

}  // namespace TovoV5WAVELib
