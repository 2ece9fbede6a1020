#pragma once
// How the program's memory allocator treats large blocks that are freed.

namespace Platform {

// Large blocks freed (a log read whole into a recordset, tens of megabytes for a big log) stay
// with the program for the next such read instead of going back to the system: a rescore, a
// log window refill or an export would otherwise have every page of its rows handed out and
// cleared anew by the system. Called once, before the first log is read.
void KeepFreedMemoryForReuse();

}  // namespace Platform
