#pragma once
// Playback: one WAV file at a time in 4096-byte chunks, at most three queued at the device,
// moving on to the next queued file when one ends.

#include <mutex>

#include "audio-control/audio_device.h"
#include "audio-control/message_worker.h"
#include "audio-control/wave_device.h"

namespace TovoV5WAVELib {

class CWaveOut {
public:
    static constexpr int kChunkBytes = 4096;
    static constexpr int kBuffers = 3;

    // What the engine asks of the control that owns it. All but playDone are called with
    // the engine's lock held, from the host's thread or the playback worker.
    struct Hooks {
        std::function<QString()> takeNextFile;  // the next file name of the play queue, "" when none
        std::function<int()> playDeviceIndex;
        std::function<void(bool)> muteLine;
        std::function<void(int)> setPlaying;
        std::function<void()> playDone;  // raised without the lock
    };

    CWaveOut(std::shared_ptr<AudioBackend> backend, Hooks hooks);
    ~CWaveOut();

    // When stopped, plays the next queued file. Result codes: 0, 8 unreadable file,
    // 10 format refused, 11 device cannot be opened, 12 playback cannot be started,
    // 14 not a playback device.
    int StartPlay();
    // Stops the device, ends playing and raises playDone. 0, or 13 when the device
    // cannot be stopped.
    int StopPlay();
    bool IsStopped() const;

private:
    int PlayLocked(const QString& name, bool& raiseDone);
    int FailLocked(int code, bool& raiseDone);
    bool WriteChunkLocked();
    void CloseLocked();
    void BufferDone(quint64 generation);
    void EndIfFinishedLocked(bool& raiseDone);

    std::shared_ptr<AudioBackend> m_backend;
    Hooks m_hooks;
    std::unique_ptr<MessageWorker> m_worker;

    mutable std::mutex m_mutex;
    CWaveDevice m_device;
    std::unique_ptr<PlaybackStream> m_stream;
    CWave m_wave;
    qsizetype m_position = 0;
    qsizetype m_end = 0;
    int m_queued = 0;
    bool m_stopping = false;
    bool m_stopped = true;
    // Notifications carry the generation of the playback they belong to; a stop or a new
    // file makes the older ones stale.
    quint64 m_generation = 0;
};

}  // namespace TovoV5WAVELib
