#pragma once
// The few shared core helpers that the rotor program carries inside itself.

#include <QString>

namespace CommonWithVemb {

// True unless running inside a development environment; error traps are armed only then.
bool IsCompiled();

// "Tovo Rotor V1.0.0"
QString VersionString();
// The version, the program file's path and its date and time.
QString RunTimeVersionDescription();

}  // namespace CommonWithVemb
