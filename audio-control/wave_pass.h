#pragma once
// The SO2R pass-through: a sound card's input copied to its output, with the left or the
// right input channel optionally sent to both output channels.

#include <atomic>
#include <deque>
#include <mutex>

#include "audio-control/audio_device.h"

namespace TovoV5WAVELib {

class CWavePass {
public:
    static constexpr int kBlockBytes = 2048;

    explicit CWavePass(std::shared_ptr<AudioBackend> backend);
    ~CWavePass();

    // Opens the devices unless open, then starts passing. 0, 4 devices cannot be opened,
    // 5 passing cannot be started.
    int Start(const PcmFormat& format, int deviceIndex, int sourceIndex);
    // Stops passing; the devices stay open for the next Start. Always 0.
    int Stop();
    // 0 unchanged, 1 left channel to both, 2 right channel to both; takes effect at once.
    void SetRouting(int routing) { m_routing.store(routing); }

    // One block as it is passed on.
    static QByteArray Route(const QByteArray& input, const PcmFormat& format, int routing);

private:
    void InputBlock(const QByteArray& block);
    void OutputDone();

    std::shared_ptr<AudioBackend> m_backend;
    std::atomic<int> m_routing{0};
    std::atomic<bool> m_stopping{true};

    std::mutex m_control;  // the host's calls
    std::unique_ptr<CaptureStream> m_input;
    std::unique_ptr<PlaybackStream> m_output;
    PcmFormat m_format;  // of the open devices
    bool m_running = false;

    std::mutex m_buffers;  // shared by the two devices' threads
    bool m_outputFree[2] = {true, true};
    std::deque<int> m_outputQueued;
    int m_nextOutput = 0;
};

}  // namespace TovoV5WAVELib
