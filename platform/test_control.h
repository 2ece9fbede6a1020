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
//   state               a JSON object: the modal box, the active window, the focus widget
//   text <objectName>   a JSON object with the text of the visible widget of that name
//   services            a JSON object: each service the program installs at start, and whether
//                       it is installed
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

}  // namespace Platform
