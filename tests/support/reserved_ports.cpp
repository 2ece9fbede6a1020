#include "tests/support/reserved_ports.h"

#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QUdpSocket>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace TestSupport {

namespace {

// The first port the kernel may give out by itself.
quint16 EphemeralLow() {
    QFile range(QStringLiteral("/proc/sys/net/ipv4/ip_local_port_range"));
    if (range.open(QIODevice::ReadOnly)) {
        const uint low = QString::fromLatin1(range.readAll()).simplified().section(QLatin1Char(' '), 0, 0).toUInt();
        if (low > 20000 && low <= 65535) return quint16(low);
    }
    return 32768;
}

bool FreeNow(quint16 port) {
    QTcpServer tcp;
    QUdpSocket udp;
    return tcp.listen(QHostAddress::AnyIPv4, port) && udp.bind(QHostAddress::AnyIPv4, port, QUdpSocket::DontShareAddress);
}

// Held until this process ends; the kernel lets the lock go then, whatever way it ends.
bool Reserve(quint16 port) {
    const QString dir = QDir::temp().absoluteFilePath(QStringLiteral("tovo-test-ports-%1").arg(::getuid()));
    QDir().mkpath(dir);
    const QByteArray path = QFile::encodeName(QDir(dir).absoluteFilePath(QString::number(port)));
    const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
    return true;
}

}  // namespace

quint16 ReservedPort() {
    const quint16 high = EphemeralLow();
    const quint16 low = 15000;
    for (int attempt = 0; attempt < 500; ++attempt) {
        const auto port = quint16(low + QRandomGenerator::global()->bounded(int(high - low)));
        if (!Reserve(port)) continue;
        if (FreeNow(port)) return port;
        // Somebody's program holds it: it stays reserved, so it is never tried again.
    }
    return 0;
}

}  // namespace TestSupport
