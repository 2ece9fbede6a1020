#pragma once
// The station's sound-card set-up for voice messages: the recording format, the record and
// play devices of the audio control, and, in two-radio operation with one sound card, which
// ear hears which radio. One object for the program (gSoundModule), installed at start-up.

#include "core/station_services.h"

namespace TovoV5WAVELib {
class TovoV5Wave;
}

class SoundModule : public SoundServices {
public:
    // The control to drive; without one, the program's control (gWaveControl) of the moment.
    explicit SoundModule(TovoV5WAVELib::TovoV5Wave* control = nullptr) : m_control(control) {}

    // The recording format and length, the default play device and the muted line.
    void SetUpWaveControl();
    // The recording device and input for contact recording, and for voice messages.
    void SelectQsoRecordDevice();
    void SelectMessageRecordDevice();
    // The play device and output channels of the radio that is to transmit a voice message;
    // nothing when that radio was the last one selected.
    void SelectPlayDevice(int radioNr) override;
    // The headphone routing of both radios' receive audio for the focused entry window.
    void SetSO2RAudioRouting(int windowNr);

    // The control in use (nullptr when the program has none yet).
    TovoV5WAVELib::TovoV5Wave* Control();
    // The radio whose play device was last selected (0 none) and the routing last applied to
    // the left and right inputs.
    int LastPlayRadio() const { return m_lastPlayRadio; }
    int LeftRouting() const { return m_leftRouting; }
    int RightRouting() const { return m_rightRouting; }

private:
    TovoV5WAVELib::TovoV5Wave* m_control = nullptr;
    int m_lastPlayRadio = 0;
    int m_leftRouting = 0;
    int m_rightRouting = 0;
};

namespace SoundModules {
// Makes a fresh sound module the program's (gSoundModule), the one the configuration, the
// focus change and the SO2R mode change apply (program start).
void Install();
// The program's sound module (nullptr before Install).
SoundModule* Current();
}
