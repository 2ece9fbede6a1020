#pragma once
// The program and its companions meet on fixed UDP ports (13010 for rotor headings, 12040 for
// rotor commands). Several test runs side by side on one machine would share them and hear each
// other's datagrams, so a test-driven run (TOVO_TESTING or TOVO_TEST_CONTROL set) may move them:
// TOVO_TEST_PORTS lists "fixed:moved" pairs, e.g. "13010:40123,12040:40124". The companion
// programs a logger starts inherit the list, so both ends move together.

#include <QtGlobal>

namespace Platform {

// The port to use in place of the fixed one: the moved port on a test-driven run that moves it,
// else the fixed port itself.
quint16 FixedPort(quint16 fixed);

}  // namespace Platform
