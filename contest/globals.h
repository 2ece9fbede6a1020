#pragma once
// Program-wide values of the contest layer that the entry window and the macros read.

// The current contest sends the time as part of its exchange: the entry window then asks the
// rules for the sent time when it logs with a digital window open, and the macros send it.
// Every rules class sets it as it is loaded, so the contest loaded last decides.
inline bool gIsSentTimeExchange = false;
