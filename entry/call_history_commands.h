#pragma once
// The entry window's call-history commands: File > Import > "Import Call History...",
// File > Export > "Export Call History..." and the two Tools items that bring the call
// history up to date from the current log. Each leaves the window's contact without the
// record it held, so the next look-up reads the table afresh.

class EntryWindow;

namespace CallHistoryCommands {

// Menu handlers (window, index in the item's control array).
void Import(EntryWindow& w, int index);
void Export(EntryWindow& w, int index);
// Index 0: update from the log; 1: empty the call history first.
void UpdateFromLog(EntryWindow& w, int index);

// Offers to import the call-history file registered for the current contest (and subtype),
// when that file exists.
void OfferContestCallHistory(EntryWindow& w);

// The window's contact looks up a call that has no history.
void ForgetLookedUpHistory(EntryWindow& w);

}  // namespace CallHistoryCommands
