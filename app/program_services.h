#pragma once
// The one place where the running program's subsystems are joined. A lower layer owns each
// interface it needs of a higher one; the higher layer implements it, and this installs the
// implementations once, before start-up. Tests of the program's parts call the same function
// in their set-up, so no seam exists only in tests.

#include <QList>
#include <QString>
#include <utility>

// The parts of the program still joined by hooks (menus, keys, the logging road, the station
// dialog at start) are wired with them for the running program; a test of a part leaves them to
// the test, which installs the ones it drives or fakes.
enum class ProgramHooks { Install, Leave };
void InstallProgramServices(ProgramHooks hooks = ProgramHooks::Install);

// Each interface a lower layer reaches upward through, by name, and whether it is installed.
QList<std::pair<QString, bool>> ProgramServiceStates();
// The same as a compact JSON object {"name": true|false, ...}.
QByteArray ProgramServicesDocument();
