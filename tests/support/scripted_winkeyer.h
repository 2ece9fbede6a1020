#pragma once
// The keyer's side of a Winkey line in the whole-program walks: it answers host open with its
// firmware revision and keeps every byte it was sent. With echo on, every text byte it gets
// (letters, digits, "/" and "?") is echoed as keyed and then the keyer reports itself idle, as a
// keyer that has sent it; a keyer that left the digits out of its echo would never show the
// logger a call as sent.

#include <QByteArray>
#include <QString>

#include "tests/support/pty_pair.h"

namespace TestSupport {

struct ScriptedWinkeyer {
    explicit ScriptedWinkeyer(PtyPair& keyerLine, bool echoKeyed = true) : line(keyerLine), echo(echoKeyed) {}
    // Reads what came (waiting up to ms) and answers it.
    void Serve(int ms = 5);
    // The text bytes the keyer got (command bytes and their arguments below "A" left out).
    QByteArray Letters() const;
    int Count(const QByteArray& command) const { return int(received.count(command)); }

    PtyPair& line;
    bool echo;
    QByteArray received;  // everything the keyer was sent
    int opens = 0;
};

// The settings of a station whose CW goes to a Winkey on COM3 (that line), in Enter mode, with
// the log's mode taken from the band plan; written before the program's start.
void UseWinkeyOnCom3(const QString& dataFolder, const PtyPair& keyerLine);

}  // namespace TestSupport
