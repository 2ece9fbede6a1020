/*
 * Reads a process's caught-signal mask from /proc and polls it until the wanted bit is set.
 */
#include "tests/support/signal_wait.h"

#include <QElapsedTimer>
#include <QFile>
#include <QThread>

namespace TestSupport {

bool CatchesSignal(qint64 pid, int signal) {
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly)) return false;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (!line.startsWith("SigCgt:")) continue;
        bool ok = false;
        const quint64 mask = line.mid(7).trimmed().toULongLong(&ok, 16);
        // The mask is hexadecimal with signal 1 in the lowest bit, so signal 15 is tested with 1
        // << 14, or 0x4000.
        return ok && (mask & (quint64{1} << (signal - 1)));
    }
    return false;
}

bool WaitUntilCatching(qint64 pid, int signal, int timeoutMs) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < timeoutMs) {
        if (CatchesSignal(pid, signal)) return true;
        // A vanished process ends the wait at once instead of using up the timeout.
        if (!QFile::exists(QStringLiteral("/proc/%1").arg(pid))) return false;
        QThread::msleep(20);
    }
    return false;
}

}  // namespace TestSupport
