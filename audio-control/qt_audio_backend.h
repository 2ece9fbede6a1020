#pragma once
// The sound devices through Qt Multimedia. Each opened stream runs on a thread of its own
// with an event loop, where Qt delivers its notifications.

#include "audio-control/audio_device.h"

namespace TovoV5WAVELib {

// Qt has no 24-bit sample type: 24-bit sound crosses Qt as 32-bit samples.
QByteArray Expand24To32(const QByteArray& samples24);
QByteArray Pack32To24(const QByteArray& samples32);

class QtAudioBackend : public AudioBackend {
public:
    QStringList OutputDevices() override;
    QStringList InputDevices() override;
    bool IsOutputFormatSupported(int device, const PcmFormat& format) override;
    bool IsInputFormatSupported(int device, const PcmFormat& format) override;
    std::unique_ptr<CaptureStream> OpenInput(int device, const PcmFormat& format) override;
    std::unique_ptr<PlaybackStream> OpenOutput(int device, const PcmFormat& format,
                                               std::function<void()> onBufferDone) override;
};

}  // namespace TovoV5WAVELib
