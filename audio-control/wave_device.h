#pragma once
// Which sound device a device index and a source index stand for, and the mixer's
// channel routing and mute lines.
//
// Devices are the output devices in list order (-1 the system's default). The recording
// sources of a device are the input devices: the source index picks the input that is
// opened, so selecting a recording input needs no mixer.

#include "audio-control/audio_device.h"

namespace TovoV5WAVELib {

class CWaveDevice {
public:
    int DeviceIndex() const { return m_device; }
    int SourceIndex() const { return m_source; }

    // Stores both; fails for a device index that names no device, and for a chosen device
    // without a source. The default device (-1) always succeeds.
    bool SelectRecordSource(AudioBackend& backend, int device, int source);
    // Stores the device; fails unless it is -1 or below the number of output devices.
    bool SelectPlayDevice(AudioBackend& backend, int device);

    // The input to open: -1 (the default) for device -1 or a source that names no input.
    int InputNumber(AudioBackend& backend) const;
    int OutputNumber() const { return m_device; }

private:
    int m_device = -1;
    int m_source = -1;
};

// Sets the first two channels of a volume control by state: 0 both at the highest current
// level, 1 left only, 2 right only; any other state changes nothing. False on failure.
bool RouteVolumeChannels(AudioMixer& mixer, int device, int line, int state);
// Mutes or unmutes a playback line. The default device has nothing to mute (success); no
// line (-1) fails.
bool MuteLine(AudioMixer& mixer, int device, int line, bool mute);
// The control's SetSoundOut and SetSoundIn: 0 done, 1 failed.
int SetSoundOut(AudioMixer& mixer, int device, int state);
int SetSoundIn(AudioMixer& mixer, int device, int port, int state);

}  // namespace TovoV5WAVELib
