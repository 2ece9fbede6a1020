#pragma once
// Helpers the digital-mode engines and their windows share: the engine windows (which here
// are never another program's windows), the engine processes this program started, probing
// a serial port, and the engines' waterfall colours.

#include <QRgb>
#include <QString>
#include <QtGlobal>
#include <array>

class QProcess;

namespace DigitalMMTYIo {

// Another program's window is never looked up, moved or closed by its title, so there is no
// engine window to show or to change: both answer 0 ("no window"). state: 0 minimised,
// 1 maximised, 2 normal.
int ShowEngineWindow(const QString& title);
int SetEngineWindowState(const QString& title, int state);

// ---- the engine processes this program started ----
// An engine registers its process under its title (e.g. "Fldigi Engine 1"); a later process
// of the same title takes the place of the earlier one. The registry does not own the
// process: one that is deleted leaves it by itself.
void RegisterEngineProcess(const QString& title, QProcess* process);
void UnregisterEngineProcess(const QString& title);
// The handle of the first running registered process whose title contains the text (any
// case), 0 when there is none. A handle is only good for EndTask.
qint64 FindEngineProcess(const QString& titleText);

// Asks the engine process of the handle to close (a polite termination request) and returns
// true. Handle 0 returns false quietly; a handle that is not a running engine process of
// this program shows "EndTask: cannot terminate task" and returns false.
bool EndTask(qint64 handle);

// The serial port of that COM number (Platform::CommPort::DeviceFor) can be opened now: it
// exists and nobody holds it. The probe opens the port and closes it again at once.
bool ComPortExists(int portNumber);

// ---- the waterfall colours ----
inline constexpr int kWaterfallColours = 256;
// Fills the colour table: black through blue, cyan and yellow to white in four ramps of 64.
void BuildWaterfallPalette();
// The colour table; all black until BuildWaterfallPalette has run.
const std::array<QRgb, kWaterfallColours>& WaterfallPalette();
// The smaller of limit and value, 0 when that is negative.
int ClampColourIndex(int limit, int value);

}  // namespace DigitalMMTYIo
