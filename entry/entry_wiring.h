#pragma once
// Connects the entry window's service hooks to the parts of the program that provide them
// (the keyboard, the call and exchange fields, the logging road, the menus, the log window,
// the log dialogs and the Cabrillo export). Each part keeps its hooks so that it can be
// tested alone; the program calls Install once at its start.

namespace EntryWiring {
void Install();
// The entry windows as the networked computers drive them (call-stack partner keys).
void InstallNetworkPartner();
// Wipe, quick edit, notes and the call stack from the menus, keys and the Log window.
void InstallWipeAndStack();
}
