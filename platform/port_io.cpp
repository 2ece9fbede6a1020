/*
 * Turns I/O addresses into ppdev calls. Reads and writes go through PortAt, which finds the port
 * an address belongs to, opens and claims its device on first use and keeps it in m_open.
 * FakePortIO answers from memory instead, and CurrentPortIO picks the installed object or a shared
 * ParportIO.
 */
#include "platform/port_io.h"

#include <fcntl.h>
#include <linux/parport.h>
#include <linux/ppdev.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace Platform {

namespace {

PortIO* gInstalled = nullptr;

const std::map<int, int>& StandardBases() {
    static const std::map<int, int> bases{{888, 0}, {632, 1}, {956, 2}};
    return bases;
}

}  // namespace

struct ParportIO::Port {
    int fd = -1;
    // The claim is given back before the descriptor closes; after a failed open fd is negative and
    // nothing is done.
    ~Port() {
        if (fd >= 0) {
            ::ioctl(fd, PPRELEASE);
            ::close(fd);
        }
    }
};

// Defined here, where Port is complete, because destroying m_open needs the full type.
ParportIO::ParportIO() = default;
ParportIO::~ParportIO() = default;

void ParportIO::SetDeviceFor(int baseAddress, const QString& device) {
    // Drops a port already open for this base, so the next access opens the new device.
    m_open.erase(baseAddress);
    m_devices[baseAddress] = device;
}

ParportIO::Port& ParportIO::PortAt(int address, int* offset) {
    address &= 0xFFFF;
    int base = -1;
    // Tries the address itself, then the two below it, so the nearest base wins: 890 reaches 888
    // with offset 2.
    for (int b = address; b >= address - 2; --b) {
        if (m_devices.count(b) || StandardBases().count(b)) {
            base = b;
            break;
        }
    }
    if (base < 0) throw PortIOError(QStringLiteral("No parallel port at I/O address %1").arg(address));
    *offset = address - base;
    auto& slot = m_open[base];
    // The slot is filled only after open and claim succeed; after a throw it stays empty and the
    // next access tries again.
    if (!slot) {
        auto port = std::make_unique<Port>();
        const auto it = m_devices.find(base);
        const QString device = it != m_devices.end() ? it->second
                                                     : QStringLiteral("/dev/parport%1").arg(StandardBases().at(base));
        port->fd = ::open(device.toLocal8Bit().constData(), O_RDWR | O_CLOEXEC);
        if (port->fd < 0) {
            throw PortIOError(QStringLiteral("Cannot open %1 for I/O address %2").arg(device).arg(address));
        }
        if (::ioctl(port->fd, PPCLAIM) != 0) throw PortIOError(QStringLiteral("Cannot claim %1").arg(device));
        slot = std::move(port);
    }
    return *slot;
}

void ParportIO::WriteByte(int address, int value) {
    int offset = 0;
    Port& port = PortAt(address, &offset);
    unsigned char v = static_cast<unsigned char>(value);
    int rc = 0;
    if (offset == 0) {
        rc = ::ioctl(port.fd, PPWDATA, &v);
    } else if (offset == 2) {
        // The driver keeps the direction bit apart from the control lines.
        int reverse = (v & 0x20) ? 1 : 0;
        ::ioctl(port.fd, PPDATADIR, &reverse);
        unsigned char lines = v & 0x0F;
        rc = ::ioctl(port.fd, PPWCONTROL, &lines);
    } else {
        return;  // the status register is read-only
    }
    if (rc != 0) throw PortIOError(QStringLiteral("Write to I/O address %1 failed").arg(address));
}

int ParportIO::ReadByte(int address) {
    int offset = 0;
    Port& port = PortAt(address, &offset);
    unsigned char v = 0;
    const unsigned long request = offset == 0 ? PPRDATA : offset == 1 ? PPRSTATUS : PPRCONTROL;
    if (::ioctl(port.fd, request, &v) != 0) throw PortIOError(QStringLiteral("Read of I/O address %1 failed").arg(address));
    return v;
}

// Low byte first: 0x34 here and 0x12 at the next address give 0x1234.
int ParportIO::ReadWord(int address) { return ReadByte(address) | (ReadByte(address + 1) << 8); }

bool ParportIO::IsDriverOpen() { return ::access("/dev/parport0", R_OK | W_OK) == 0; }

void FakePortIO::WriteByte(int address, int value) {
    writes.push_back({address & 0xFFFF, value & 0xFF});
    registers[address & 0xFFFF] = value & 0xFF;
}

int FakePortIO::ReadByte(int address) {
    const auto it = registers.find(address & 0xFFFF);
    return it == registers.end() ? 0 : it->second;
}

int FakePortIO::ReadWord(int address) { return ReadByte(address) | (ReadByte(address + 1) << 8); }

PortIO& CurrentPortIO() {
    if (gInstalled) return *gInstalled;
    static ParportIO real;
    return real;
}

// Only the pointer is kept, so io must outlive its use here.
void SetPortIO(PortIO* io) { gInstalled = io; }

}  // namespace Platform
