#pragma once
// Program-wide state of the two-radio operating modes (Dueling CQs, Advanced SO2R, Focus on
// Other Radio, the sound-card routing mode) and the receive-audio routing they ask for.

#include <QtGlobal>
#include "radio/globals.h"

// Advanced SO2R waits this long (ms) after a transmission before it moves the focus.
inline qint64 gARFFDelay = 0;
// The end of a digital transmission does not restart dueling CQs while set.
inline bool gSuspendDigitalDueling = false;
// Both ears hear both radios (the SO2R controller's stereo request).
inline bool gStereo = false;

namespace So2rModes {
// Connects the SO2R menu items and their keyboard commands (program start).
void Install();
}
