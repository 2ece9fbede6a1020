#pragma once
// Program-wide state of the entry windows.

#include <QDateTime>
#include <QString>

class EntryWindowServices;

// The entry window's name as its errors report it.
inline const QString kEntryWindowName = QStringLiteral("EntryWindow");

// Two entry windows are in use; the radio-1 and radio-2 windows.
inline bool gTwoWindow = false;
inline EntryWindowServices* gEntryWindow1 = nullptr;
inline EntryWindowServices* gEntryWindow2 = nullptr;

// Sent on CW between the his-call and the exchange messages ("CallExchSeparator").
inline QString gCallExchSeparator = QStringLiteral(" ");

// The counties of a QSO-party rover's county-line logging, comma-separated; empty when off.
inline QString gCountyLine;
// Sent to confirm a WAE QTC.
inline QString gWAEConfirmString = QStringLiteral("R");
// Serial numbers may be exchanged with networked computers (off while a networked log wipe runs).
inline bool gIsQsoNrExchangeOn = true;
// When a contact was last logged from an entry window (UTC).
inline QDateTime gLastLoggedTime;
// The focus hand-over that follows a logged contact has been done.
inline bool gIsLoggedSwapDone = true;
// The talk window's "Enter moves focus to Entry Window" choice.
inline bool gTalkEnterFocusesEntry = true;
// QTC count at which a station's QTC exchange counts as complete for the band-map colours.
inline int gQTCColorLimit = 10;
// The automatic QTC request choice.
inline bool gQTCRequestAuto = false;
// The entry window in a QTC exchange (0 = none), and how many logged contacts are still
// available to be sent as QTCs.
inline int gQTCRadioNr = 0;
inline int gUnsentQTCCount = 0;
// The WAE QTC entry state shared by both entry windows: "QSO", "SQTC" or "RQTC".
inline QString gQTCState = QStringLiteral("QSO");

// The active radio's receive frequency last announced to the networked computers (kHz).
inline double gLastNetworkFreq = 0;

// gLastNetworkFreq (the frequency last announced to the networked computers) lives in
// network/globals.h.
// Advanced SO2R moves the focus on a radio event only after this time (ms since the epoch).
inline qint64 gARFFNotBefore = 0;
// No automatic Run/S&P switching at all (a keyboard command sets it).
inline bool gIsRunSPAutoToggleOff = false;
