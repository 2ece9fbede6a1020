#include "tests/support/loopback_block.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QRandomGenerator>
#include <stdexcept>

namespace TestSupport {

namespace {

// The port of the claim; bound without SO_REUSEADDR, so a second bind in the same block fails.
constexpr quint16 kClaimPort = 12069;

// Binds a TCP socket to 127.<n>.<third>.<last>:port; its descriptor, or -1 when taken.
int Bind(int n, int third, int last, quint16 port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_port = htons(port);
    at.sin_addr.s_addr = htonl((127u << 24) | (quint32(n) << 16) | (quint32(third) << 8) | quint32(last));
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&at), sizeof at) == 0) return fd;
    ::close(fd);
    return -1;
}

// No computer of a networked run listens in the block yet (a holder that does not claim, such
// as an older build's suite): the first stations' addresses and ports are free.
bool StationsFree(int n) {
    for (int third : {0, 1}) {
        for (int station = 0; station < 4; ++station) {
            const int fd = Bind(n, third, 11 + station, quint16(12070 + station));
            if (fd < 0) return false;
            ::close(fd);
        }
    }
    return true;
}

}  // namespace

LoopbackBlock::LoopbackBlock() {
    for (int attempt = 0; attempt < 500; ++attempt) {
        const int n = QRandomGenerator::global()->bounded(100, 250);
        const int fd = Bind(n, 255, 254, kClaimPort);
        if (fd < 0) continue;
        if (!StationsFree(n)) {
            ::close(fd);
            continue;
        }
        m_number = n;
        m_claim = fd;
        return;
    }
    throw std::runtime_error("no loop-back block is free");
}

LoopbackBlock::~LoopbackBlock() {
    if (m_claim >= 0) ::close(m_claim);
}

int LoopbackBlock::OfThisProcess() {
    static const LoopbackBlock block;
    return block.Number();
}

}  // namespace TestSupport
