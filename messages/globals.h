#pragma once
// Program-wide state of the function-key messages and their macros, declared once.

#include <QString>
#include <array>
#include <cstdint>
#include "core/globals.h"
#include "radio/globals.h"
#include "digital/engines/mmtty_globals.h"

// What followed the first "{END}" of the last expanded message; the senders expand and send
// it after the message itself and then clear it.
inline QString gFollowOnText;
// The function key (0-based) that "{CTRLF" asks the other entry window to send; -1 none.
inline int gOtherRadioFKeyIndex = -1;
// A "{CTRLF" hand-over to the other radio waits for the end of this transmission.
inline bool gCtrlFxPending = false;
// "{RUN}" asked for Run mode; the sender switches and clears it.
inline bool gRunModeRequested = false;
// Rotation counters of "{VARYMSG1" and "{VARYMSG2"; they count for the whole run.
inline std::int32_t gVaryMsgCount1 = 0;
inline std::int32_t gVaryMsgCount2 = 0;
// QSO-replay offset of "{BACKUP" (ms).
inline std::int32_t gQsoReplayOffsetMs = 0;
// The millisecond tick at which the last transmission ended (64-bit: never wraps).
inline std::int64_t gLastTxEndMs = 0;
// The sender swapped the radios to send the current message.
inline bool gRadiosSwappedForMessage = false;
// The last stereo request of "{STEREOON}"/"{STEREOOFF}".
inline bool gStereoOn = false;
// The digital windows' signal frequencies (kHz) and the first window's 24 macro buttons; the
// digital windows fill them. The frequencies are the ones each window's caption shows.
inline double& gDigitalFreq1 = DigitalMMTYIo::gCaptionFrequency1;
inline double& gDigitalFreq2 = DigitalMMTYIo::gCaptionFrequency2;
inline std::array<QString, 24> gDigitalMacroText;
// The digital window that owns transmit (1 or 2; 0 none).
inline int gTransmittingDI = 0;
// A "{SCQ}" went out: the digital window starts its CQ repeat when the transmission ends.
inline bool gPendingSCQ = false;

// ---- the senders' state ----
// Key index and radio of the last message started in either window.
inline int gLastSentKey = -1;
inline int gLastSentRadioNr = 0;
// A Ctrl key sends on the other radio: the end of sending leaves the focus alone.
inline bool gCtrlKeyToOtherRadio = false;
// Dueling CQs were interrupted (Esc, typing in the call field).
inline bool gDuelingInterrupted = false;
// Transmit frequency (kHz) of the last CQ.
inline double gCQFrequency = 0;
// A digital transmission runs.
inline bool gDigitalXmitOn = false;
// ---- the digital windows' transmit flags ----
// gDigitalTransmitting (a digital window is transmitting) is in core/globals.h.
// Digital window 1 / 2 is inside a transmit start: it may make its own radio active although a
// digital transmission is on the air.
inline bool gStartingXmit1 = false;
inline bool gStartingXmit2 = false;
// The call of the station the QTC panel works with; "!" in a digital message stands for it.
inline QString QTCPartnerCall;
