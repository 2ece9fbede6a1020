#pragma once
// The sound devices and the mixer as the control sees them. The engines work only through
// these interfaces, so the same engine runs on Qt Multimedia and on the fakes used in tests.

#include <QByteArray>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

#include "audio-control/wave_file.h"

namespace TovoV5WAVELib {

// One opened input device.
class CaptureStream {
public:
    using BlockHandler = std::function<void(const QByteArray&)>;
    virtual ~CaptureStream() = default;
    // Begins capturing; blocks of up to blockBytes arrive at onBlock on the device's own
    // thread, one at a time. Starting a running stream changes nothing.
    virtual bool Start(int blockBytes, BlockHandler onBlock) = 0;
    // Stops capturing. Captured bytes not yet delivered arrive before it returns; after
    // that onBlock is never called again. The stream can be started again.
    virtual bool Stop() = 0;
};

// One opened output device. Buffers play in the order written.
class PlaybackStream {
public:
    virtual ~PlaybackStream() = default;
    // Queues one buffer; the done handler given at opening is called once for it, on the
    // device's own thread, when it has been played.
    virtual bool Write(const QByteArray& buffer) = 0;
    // Drops every queued buffer; no done notification arrives after it returns.
    virtual bool Reset() = 0;
};

// The sound devices. Device numbers count from 0 in list order; -1 is the system's default.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual QStringList OutputDevices() = 0;
    virtual QStringList InputDevices() = 0;
    virtual bool IsOutputFormatSupported(int device, const PcmFormat& format) = 0;
    virtual bool IsInputFormatSupported(int device, const PcmFormat& format) = 0;
    // nullptr when the device cannot be opened with the format.
    virtual std::unique_ptr<CaptureStream> OpenInput(int device, const PcmFormat& format) = 0;
    virtual std::unique_ptr<PlaybackStream> OpenOutput(int device, const PcmFormat& format,
                                                       std::function<void()> onBufferDone) = 0;
};

// Volume and mute controls of a device's mixer. Line -1 is the device's output volume;
// other lines are its playback source lines in list order. Calls may come from any thread.
class AudioMixer {
public:
    virtual ~AudioMixer() = default;
    virtual QStringList PlaybackLines(int device) = 0;
    virtual bool SetLineMute(int device, int line, bool mute) = 0;
    // The current level of every channel and the level range's lower end.
    virtual bool ChannelLevels(int device, int line, std::vector<double>& levels, double& offLevel) = 0;
    virtual bool SetChannelLevels(int device, int line, const std::vector<double>& levels) = 0;
};

// A mixer that has no controls: lists are empty and every change fails.
class UnavailableMixer : public AudioMixer {
public:
    QStringList PlaybackLines(int) override { return {}; }
    bool SetLineMute(int, int, bool) override { return false; }
    bool ChannelLevels(int, int, std::vector<double>&, double&) override { return false; }
    bool SetChannelLevels(int, int, const std::vector<double>&) override { return false; }
};

// The sound system new controls use: Qt Multimedia and no mixer controls, unless a
// program (a test) has put others in place.
std::shared_ptr<AudioBackend> DefaultAudioBackend();
std::shared_ptr<AudioMixer> DefaultAudioMixer();
void SetDefaultAudioSystem(std::shared_ptr<AudioBackend> backend, std::shared_ptr<AudioMixer> mixer);

}  // namespace TovoV5WAVELib
