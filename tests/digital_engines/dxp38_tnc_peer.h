#pragma once
// A scripted TNC on the device side of a pseudo-terminal, served from the test's event loop as
// a real TNC would be: it echoes every byte it is sent, and once the text that ends a
// transmission has come it answers with its command prompt "cmd:". The prompt may be held back
// after its first piece, so that a test makes it arrive over two reads. Station text ("CQ DE
// K1ABC K1ABC") can be put on the air at any time.

#include <QByteArray>
#include <QObject>
#include <QSocketNotifier>
#include <unistd.h>

#include "tests/support/pty_pair.h"

namespace Dxp38Test {

class ScriptedTnc : public QObject {
public:
    // endOfTransmission: what the logger sends last in a transmission (its "RX" row).
    ScriptedTnc(TestSupport::PtyPair& pty, QByteArray endOfTransmission)
        : m_pty(pty), m_end(std::move(endOfTransmission)), m_notifier(pty.MasterFd(), QSocketNotifier::Read) {
        connect(&m_notifier, &QSocketNotifier::activated, this, [this] { Serve(); });
    }

    // The prompt's first bytes go out at once, the rest only when Finish is called.
    void SplitPromptAfter(int bytes) { m_split = bytes; }
    void Finish() {
        m_pty.Write(m_held);
        m_held.clear();
    }
    // Text the TNC received off the air.
    void Receive(const QByteArray& text) { m_pty.Write(text); }

    QByteArray heard;      // everything the logger sent
    int transmissions = 0; // ends of transmission answered

private:
    void Serve() {
        char buf[256];
        const ssize_t n = ::read(m_pty.MasterFd(), buf, sizeof buf);
        if (n <= 0) return;
        const QByteArray bytes(buf, static_cast<int>(n));
        heard += bytes;
        m_pty.Write(bytes);  // echo
        m_pending += bytes;
        const int end = m_pending.indexOf(m_end);
        if (end < 0) return;
        m_pending.remove(0, end + m_end.size());
        ++transmissions;
        const QByteArray prompt("cmd:");
        if (m_split > 0 && m_split < prompt.size()) {
            m_pty.Write(prompt.left(m_split));
            m_held = prompt.mid(m_split);
        } else {
            m_pty.Write(prompt);
        }
    }

    TestSupport::PtyPair& m_pty;
    QByteArray m_end;
    QSocketNotifier m_notifier;
    QByteArray m_pending;
    QByteArray m_held;
    int m_split = 0;
};

}  // namespace Dxp38Test
