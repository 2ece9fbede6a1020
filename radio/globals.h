#pragma once
// Program-wide objects of radio control and the station hardware.

#include <QString>

class PortManagerServices;
class SoundServices;
class KeyingServices;

inline PortManagerServices* gPortManager = nullptr;
inline SoundServices* gSoundModule = nullptr;
// The keying program's object of the logger.
inline KeyingServices* gCWInt = nullptr;
// Per-radio VFO-swap CAT command (index = radio number), set up with the radio model.
inline QString gSwapVFOCommand[3];
