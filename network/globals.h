#pragma once
// Program-wide objects of spots, the multi-computer network and the broadcasts.

#include <QString>
#include "core/station_services.h"
#include "logdb/globals.h"

class SpotFilter;

inline SpotFilter* gSpotFilter = nullptr;

// The call-stack options of networked mode.
inline bool gWipePartnerCallsign = false;
inline bool gPartnerLogging = true;

// The millisecond tick at which another computer last reported the end of its transmission.
inline long long gLastTxEndTick = 0;
// The comment template of the station's own spots, chosen with "Specify Comment for All
// Spots"; it may hold the macros {EXCH}, {GRID}, {MODE}, {SECT}, {ZONE} and {MISC}.
inline QString gSpotCommentTemplate;

// The smallest pending telnet buffer length seen since the last CPU-load check (characters);
// kTelnetBacklogNone when none was seen.
inline constexpr int kTelnetBacklogNone = 1000000000;
inline int gTelnetBacklogMinimum = kTelnetBacklogNone;

// Serial numbers may be exchanged with networked computers (off while a networked log wipe runs).
inline bool gIsQsoNrExchangeOn = true;
