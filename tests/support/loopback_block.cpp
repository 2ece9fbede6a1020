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

}  // namespace

LoopbackBlock::LoopbackBlock() {
    for (int attempt = 0; attempt < 500; ++attempt) {
        const int n = QRandomGenerator::global()->bounded(100, 250);
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0) break;
        sockaddr_in at{};
        at.sin_family = AF_INET;
        at.sin_port = htons(kClaimPort);
        at.sin_addr.s_addr = htonl((127u << 24) | (quint32(n) << 16) | (255u << 8) | 254u);
        if (::bind(fd, reinterpret_cast<const sockaddr*>(&at), sizeof at) == 0) {
            m_number = n;
            m_claim = fd;
            return;
        }
        ::close(fd);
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
