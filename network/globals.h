#pragma once
// Program-wide objects of spots, the multi-computer network and the broadcasts.

#include <QString>

class MultiOpServices;
class BroadcastServices;
class SpotStoreServices;
class SpotFilter;
class PacketInterfaceServices;

inline MultiOpServices* gMultiOpManager = nullptr;
inline BroadcastServices* gTovoInterface = nullptr;
inline SpotStoreServices* gSpotManager = nullptr;
inline SpotFilter* gSpotFilter = nullptr;
inline PacketInterfaceServices* gPacketInterface = nullptr;

// This computer's station number in the network (17 when it is not in the station list);
// stamped into every contact taken from a radio.
inline int gMyNetworkedNr = 0;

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
