/*
 * Checks device and source indexes against the backend's lists and sets channel levels and mutes
 * through the mixer. The select methods store their indexes even when they return false, so the
 * stored numbers count as valid only after a success.
 */
#include "audio-control/wave_device.h"

#include <algorithm>

namespace TovoV5WAVELib {

bool CWaveDevice::SelectRecordSource(AudioBackend& backend, int device, int source) {
    m_device = device;
    m_source = source;
    if (device == -1) return true;
    if (device < -1 || device >= backend.OutputDevices().size()) return false;
    // A source beyond the input list passes here and InputNumber turns it into the default: with
    // two inputs, source 5 opens -1.
    return source != -1;
}

bool CWaveDevice::SelectPlayDevice(AudioBackend& backend, int device) {
    m_device = device;
    m_source = -1;
    return device == -1 || (device >= 0 && device < backend.OutputDevices().size());
}

int CWaveDevice::InputNumber(AudioBackend& backend) const {
    if (m_device == -1) return -1;
    return m_source >= 0 && m_source < backend.InputDevices().size() ? m_source : -1;
}

bool RouteVolumeChannels(AudioMixer& mixer, int device, int line, int state) {
    std::vector<double> levels;
    double off = 0;
    if (!mixer.ChannelLevels(device, line, levels, off) || levels.size() < 2) return false;
    // The louder level survives a one-sided state, so routing can be undone: 0.2 and 0.8 become
    // 0.8 and off in state 1, then 0.8 on both in state 0.
    const double high = *std::max_element(levels.begin(), levels.end());
    switch (state) {
    case 0: levels[0] = levels[1] = high; break;
    case 1: levels[0] = high, levels[1] = off; break;
    case 2: levels[0] = off, levels[1] = high; break;
    default: return true;
    }
    return mixer.SetChannelLevels(device, line, levels);
}

bool MuteLine(AudioMixer& mixer, int device, int line, bool mute) {
    if (device == -1) return true;
    if (line == -1) return false;
    return mixer.SetLineMute(device, line, mute);
}

int SetSoundOut(AudioMixer& mixer, int device, int state) {
    if (device == -1) return 0;
    return RouteVolumeChannels(mixer, device, -1, state) ? 0 : 1;
}

int SetSoundIn(AudioMixer& mixer, int device, int port, int state) {
    // Puts the output back on both channels first; its result does not affect the one returned.
    SetSoundOut(mixer, device, 0);
    if (device == -1) return 0;
    if (port < 0) return 1;  // -1 would address the device's output volume
    if (state == 3) return mixer.SetLineMute(device, port, true) ? 0 : 1;
    mixer.SetLineMute(device, port, false);  // a line without a mute switch can still be routed
    return RouteVolumeChannels(mixer, device, port, state) ? 0 : 1;
}

}  // namespace TovoV5WAVELib
