#pragma once
// The MMTTY switches of each digital window as the engine last reported them, and what the
// window shows of them; read by the digital windows (the Align button reads the REV flag).

namespace DigitalMMTYIo {

// Last known switch word: AFC 4, NET 8, REV 256; 0 when the window loads.
inline int gMMTTYSwitchBits1 = 0;
inline int gMMTTYSwitchBits2 = 0;
// Window 2's word before its last switch event (window 1 keeps it as a member).
inline int gMMTTYPrevBits2 = 0;
inline bool gMMTTYAfcOn1 = false;
inline bool gMMTTYAfcOn2 = false;
inline bool gMMTTYNetOn1 = false;
inline bool gMMTTYNetOn2 = false;
inline bool gMMTTYRevOn1 = false;
inline bool gMMTTYRevOn2 = false;
// Signal frequency the caption shows (kHz).
inline double gCaptionFrequency1 = 0;
inline double gCaptionFrequency2 = 0;

}  // namespace DigitalMMTYIo
