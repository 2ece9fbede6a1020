#pragma once
// Program-wide state of the entry windows.

#include <QDateTime>
#include <QString>
#include "core/station_services.h"
#include "core/globals.h"
#include "logdb/globals.h"
#include "network/globals.h"

// Sent on CW between the his-call and the exchange messages ("CallExchSeparator").
inline QString gCallExchSeparator = QStringLiteral(" ");

// Sent to confirm a WAE QTC.
inline QString gWAEConfirmString = QStringLiteral("R");
// When a contact was last logged from an entry window (UTC).
inline QDateTime gLastLoggedTime;
// The focus hand-over that follows a logged contact has been done.
inline bool gIsLoggedSwapDone = true;
// The talk window's "Enter moves focus to Entry Window" choice.
inline bool gTalkEnterFocusesEntry = true;

// The active radio's receive frequency last announced to the networked computers (kHz).
inline double gLastNetworkFreq = 0;

// gLastNetworkFreq (the frequency last announced to the networked computers) lives in
// network/globals.h.
// Advanced SO2R moves the focus on a radio event only after this time (ms since the epoch).
inline qint64 gARFFNotBefore = 0;
// No automatic Run/S&P switching at all (a keyboard command sets it).
inline bool gIsRunSPAutoToggleOff = false;
