#pragma once
// Program-wide state of the entry windows.

class EntryWindowServices;

// Two entry windows are in use; the radio-1 and radio-2 windows.
inline bool gTwoWindow = false;
inline EntryWindowServices* gEntryWindow1 = nullptr;
inline EntryWindowServices* gEntryWindow2 = nullptr;
