/*
 * Opens a raw pseudo-terminal pair, hands out the slave end by name and moves bytes through the
 * master end. Reads are bounded by poll and an elapsed timer, and ReadUntil builds on Read to
 * gather a message that arrives in parts.
 */
#include "tests/support/pty_pair.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <QElapsedTimer>

namespace TestSupport {

PtyPair::PtyPair() {
    char name[256] = {};
    termios tio{};
    // Raw mode stops the tty from echoing bytes or translating CR and LF, so binary data crosses
    // unchanged.
    cfmakeraw(&tio);
    if (openpty(&m_master, &m_slave, name, &tio, nullptr) != 0) {
        m_master = m_slave = -1;
        return;
    }
    m_slaveName = QString::fromLocal8Bit(name);
    // With a full tty buffer a write then fails at once instead of hanging the test.
    fcntl(m_master, F_SETFL, fcntl(m_master, F_GETFL) | O_NONBLOCK);
}

PtyPair::~PtyPair() {
    if (m_master >= 0) ::close(m_master);
    if (m_slave >= 0) ::close(m_slave);
}

int PtyPair::Write(const QByteArray& bytes) {
    if (m_master < 0) return -1;
    return static_cast<int>(::write(m_master, bytes.constData(), static_cast<size_t>(bytes.size())));
}

QByteArray PtyPair::ReadUntil(const QByteArray& wanted, int timeoutMs) {
    QByteArray out;
    QElapsedTimer t;
    t.start();
    while (!out.contains(wanted)) {
        const qint64 left = timeoutMs - t.elapsed();
        if (left <= 0) break;
        // One byte is enough to return, so the search runs again after each part.
        out += Read(1, int(left));
    }
    return out;
}

QByteArray PtyPair::Read(int minBytes, int timeoutMs) {
    QByteArray out;
    if (m_master < 0) return out;
    QElapsedTimer t;
    t.start();
    while (out.size() < minBytes) {
        const qint64 left = timeoutMs - t.elapsed();
        if (left <= 0) break;
        pollfd p{m_master, POLLIN, 0};
        if (::poll(&p, 1, static_cast<int>(left)) <= 0) break;
        char buf[512];
        const ssize_t n = ::read(m_master, buf, sizeof buf);
        if (n > 0) out.append(buf, static_cast<int>(n));
    }
    return out;
}

}  // namespace TestSupport
