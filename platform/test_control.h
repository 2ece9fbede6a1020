#pragma once
// A control line for tests of the whole program. When the environment variable
// TOVO_TEST_CONTROL names a local socket, the program listens there and a test drives it the
// way an operator does: key presses and mouse clicks, delivered as input events of the
// window system to the window that has the keyboard (a popup menu or a modal box first).
// Nothing else is changed through it; the test may read what the windows show.
//
// One command per line, one answer line each:
//   key <sequence>      a key press and release, e.g. "Enter", "Alt+F", "Ctrl+Enter", "Space"
//   type <text>         the characters of the text, one key each
//   click <objectName>  a left click on the middle of the visible widget of that name
//   rclick <objectName> a right click there
//   press <sequence>    a key pressed and held (a modifier alone: "Shift")
//   release <sequence>  that key let go
//   state               a JSON object: the modal box, the active window, the focus widget, and
//                       "pending": the input commands not yet begun
//   text <objectName>   a JSON object with the text of the visible widget of that name
//   stall               a JSON object: the longest time in ms since the last "stall" that the
//                       windows went without their events, by the wall clock ("wall") and by
//                       the processor time the windows' thread used meanwhile ("cpu")
//   services            a JSON object: each service the program installs at start, and whether
//                       it is installed
//   windows             a JSON object: each visible window with its frame, smallest usable size,
//                       screen, menu bar, the controls its edge cuts, its exchange captions and
//                       "shown": the order of its last showing (later ones stand in front)
//   grab <name> <file>  a PNG picture of the window of that name ("." the one in front)
//   close <name>        the close button of that window's title bar (an input)
//   clock <instant>     the program's clock jumps to that UTC instant ("yyyy-MM-dd HH:mm:ss")
//   clock +<seconds>    the program's clock moves on by that many seconds
// The clock commands are refused ("error ...") unless the run has a test clock (TOVO_TEST_CLOCK);
// they take effect in order with the input commands, so that a contact keyed before a
// "clock" is stamped with the time before it.
// Input commands are answered "ok" at once and carried out in order from the event loop, so
// a key that opens a modal box does not hold up the commands that answer it.

#include <QDateTime>

namespace Platform {

// Starts listening when the environment variable is set; does nothing otherwise.
void StartTestControl();
// What the "services" command answers: a JSON document the program builds when asked.
using ServicesQuery = QByteArray (*)();
void SetServicesQuery(ServicesQuery query);

// The instant at which a test wants the program's clock to start (TOVO_TEST_CLOCK,
// "yyyy-MM-dd HH:mm:ss" UTC), honoured only on a test-driven run (TOVO_TEST_CONTROL set);
// an invalid date-time otherwise.
QDateTime TestClockStart();

// The program's clock on a run with a test clock: TestClockStart's instant, running on with
// the wall clock, set or moved on by the control line's "clock" commands. Any thread may read
// it.
QDateTime TestClockNow();

}  // namespace Platform
