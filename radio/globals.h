#pragma once
// Program-wide objects of radio control and the station hardware.

#include <QString>
#include "core/station_services.h"

namespace TovoV5WAVELib {
class TovoV5Wave;
}

// The program's one audio record/play object; it sits on the hidden main window.
inline TovoV5WAVELib::TovoV5Wave* gWaveControl = nullptr;

// A wave message plays.
inline bool gWavePlaying = false;

// The sound-card SO2R routing: 0 Manual, 1 Auto, 2 One-Rig Auto.
inline int gSO2RSoundMode = 0;

// The digital port of each digital window (its TNC, modem or FSK keying port), as the window
// found it at its last load or unload; nullptr until then.
class TovoPort;
inline TovoPort* gDigitalPort1 = nullptr;
inline TovoPort* gDigitalPort2 = nullptr;
