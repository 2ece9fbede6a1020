#pragma once
// A pseudo-terminal pair for serial tests: the code under test opens SlaveName() as its
// serial port, the test plays the device on the master side, so bytes really cross a tty.

#include <QByteArray>
#include <QString>

namespace TestSupport {

class PtyPair {
public:
    PtyPair();
    ~PtyPair();
    PtyPair(const PtyPair&) = delete;
    PtyPair& operator=(const PtyPair&) = delete;

    bool IsOpen() const { return m_master >= 0; }
    QString SlaveName() const { return m_slaveName; }
    int MasterFd() const { return m_master; }

    // Writes to the device side; returns bytes written.
    int Write(const QByteArray& bytes);
    // Reads what the code under test sent, waiting up to timeoutMs for at least minBytes.
    QByteArray Read(int minBytes = 1, int timeoutMs = 1000);
    // Reads until what was read holds `wanted` or timeoutMs have passed; all that was read. A
    // write of many bytes may reach this side in parts, the later ones late on a busy machine.
    QByteArray ReadUntil(const QByteArray& wanted, int timeoutMs = 2000);

private:
    int m_master = -1;
    int m_slave = -1;  // kept open so the master never sees a hang-up between opens
    QString m_slaveName;
};

}  // namespace TestSupport
