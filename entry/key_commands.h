#pragma once
// The entry window's keyboard commands that tune the radios, step through the spots and
// multipliers of the band map, handle the CQ frequency, split and the VFOs (tuning_keys.cpp),
// and those that choose the transmitting radio and the typing window, switch dual receive,
// stereo, Run/S&P and operating options, and reach windows and tools (station_keys.cpp).
// Each registers its chords in gEntryKeyTargets.Actions under the dispatcher's chord names.

namespace EntryKeyCommands {

// Registers the tuning, band and spot keys.
void InstallTuningKeys();
// Registers the station, window and tool keys, and the Run-1/Run-2 value of logged contacts.
void InstallStationKeys();

}  // namespace EntryKeyCommands

namespace TovoLoggerCommon {
// The Run1Run2 value of a contact logged now: 2 while the "IsRun2" option is on, else 1.
int Run1Run2Val();
}  // namespace TovoLoggerCommon
