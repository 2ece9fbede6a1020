#pragma once
// Sound devices and a mixer that exist only in memory, for tests of the control and of the
// code that drives it. Fed input is captured by whichever input stream is running, in whole
// blocks, and the rest when it stops; output buffers "play" on a thread of their own and are
// kept per device for inspection.

#include <QMap>
#include <condition_variable>
#include <mutex>

#include "audio-control/audio_device.h"

namespace TovoV5WAVELib {

class FakeAudioBackend : public AudioBackend {
public:
    explicit FakeAudioBackend(QStringList outputs = {QStringLiteral("Fake Speakers")},
                              QStringList inputs = {QStringLiteral("Fake Microphone")});

    // What the devices accept and where they fail.
    void SetFormatFilter(std::function<bool(bool input, const PcmFormat&)> accepts);
    void SetFailOpen(bool input, bool fail);
    void SetFailStart(bool fail);
    void SetFailWrite(bool fail);
    // While held, written buffers stay queued and nothing plays.
    void SetHoldOutput(bool hold);

    // Sound arriving at the inputs.
    void FeedInput(const QByteArray& pcm);
    // True once the running capture has taken every whole block fed and its handler returned.
    bool WaitInputTaken(int timeoutMs);

    QByteArray Played(int device) const;
    bool WaitPlayed(int device, qsizetype bytes, int timeoutMs);
    int BuffersQueued() const;
    int OpenCount(bool input) const;
    int LastDevice(bool input) const;
    PcmFormat LastFormat(bool input) const;

    QStringList OutputDevices() override;
    QStringList InputDevices() override;
    bool IsOutputFormatSupported(int device, const PcmFormat& format) override;
    bool IsInputFormatSupported(int device, const PcmFormat& format) override;
    std::unique_ptr<CaptureStream> OpenInput(int device, const PcmFormat& format) override;
    std::unique_ptr<PlaybackStream> OpenOutput(int device, const PcmFormat& format,
                                               std::function<void()> onBufferDone) override;

    // Shared with the open streams, which may outlive the backend object.
    struct State {
        mutable std::mutex mutex;
        std::condition_variable changed;
        QStringList outputs, inputs;
        std::function<bool(bool, const PcmFormat&)> accepts;
        bool failOpenInput = false, failOpenOutput = false, failStart = false, failWrite = false;
        bool holdOutput = false;
        QByteArray input;
        int inputCallbacks = 0;
        int captureBlockBytes = 0;  // of the running capture
        QMap<int, QByteArray> played;
        int queued = 0;
        int openInputs = 0, openOutputs = 0;
        int lastInputDevice = -2, lastOutputDevice = -2;
        PcmFormat lastInputFormat, lastOutputFormat;
    };

private:
    std::shared_ptr<State> m_state;
};

class FakeAudioMixer : public AudioMixer {
public:
    struct Line {
        QString name;
        std::vector<double> levels;
        bool muted = false;
    };
    // A device with an output volume of these channel levels and these playback lines.
    void AddDevice(int device, std::vector<double> outputLevels, double offLevel, std::vector<Line> lines);
    std::vector<double> Levels(int device, int line) const;
    bool Muted(int device, int line) const;
    // Every change made, in order: "mute <device> <line> <0|1>", "levels <device> <line> <a,b,..>".
    QStringList Changes() const;

    QStringList PlaybackLines(int device) override;
    bool SetLineMute(int device, int line, bool mute) override;
    bool ChannelLevels(int device, int line, std::vector<double>& levels, double& offLevel) override;
    bool SetChannelLevels(int device, int line, const std::vector<double>& levels) override;

private:
    struct Device {
        std::vector<double> output;
        double offLevel = 0;
        std::vector<Line> lines;
    };
    std::vector<double>* Find(int device, int line);

    mutable std::mutex m_mutex;
    QMap<int, Device> m_devices;
    QStringList m_changes;
};

}  // namespace TovoV5WAVELib
