#pragma once
// Program-wide objects of radio control and the station hardware.

#include <QString>

class PortManagerServices;
class SoundServices;
class KeyingServices;
class RotorFormManagerServices;
class RotorWindowServices;
class AntennaMapServices;
namespace TovoV5WAVELib {
class TovoV5Wave;
}

inline PortManagerServices* gPortManager = nullptr;
inline SoundServices* gSoundModule = nullptr;
// The keying program's object of the logger.
inline KeyingServices* gCWInt = nullptr;

// The rotor windows: which window shows which rotor, and the 21 windows themselves.
inline constexpr int kRotorFormCount = 21;
inline RotorFormManagerServices* gRotorFormManager = nullptr;
inline RotorWindowServices* gRotorForms[kRotorFormCount] = {};
// The antenna outputs per band.
inline AntennaMapServices* gAntennaMap = nullptr;
// The program's one audio record/play object; it sits on the hidden main window.
inline TovoV5WAVELib::TovoV5Wave* gWaveControl = nullptr;

// The entry window's set-up of both radios (types, ports, then Initialize), which the
// lost-radio message's Retry asks for. Installed at start-up.
class RadioSetUpServices {
public:
    virtual ~RadioSetUpServices() = default;
    virtual void SetUpRadiosAndBandmaps() = 0;
};
inline RadioSetUpServices* gRadioSetUp = nullptr;
