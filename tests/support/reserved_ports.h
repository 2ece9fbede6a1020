#pragma once
// Loopback ports for a test to hand to a program (or to leave closed), safe from the ports
// other tests on this machine take at the same time.
//
// A port found free with bind(0) and given back lies in the kernel's ephemeral range: the next
// listener or outgoing connection of any process beside us may get it before our program binds
// it. These ports lie below that range, where the kernel never hands one out by itself, and each
// is reserved (a lock file held by this process until it ends) against every other test process
// that asks here.

#include <QtGlobal>

namespace TestSupport {

// A port free for TCP and UDP now, below the ephemeral range, and reserved for this process.
// 0 when none could be found.
quint16 ReservedPort();

}  // namespace TestSupport
