#pragma once
// Byte-wide access to the registers of a PC parallel port by I/O address: data at the base,
// status at base + 1, control at base + 2. On Linux the registers are reached through the
// ppdev driver (/dev/parportN), never by raw port instructions. Tests install a recording fake.

#include <QString>
#include <map>
#include <memory>
#include <stdexcept>
#include <vector>

namespace Platform {

class PortIOError : public std::runtime_error {
public:
    explicit PortIOError(const QString& text) : std::runtime_error(text.toStdString()) {}
};

class PortIO {
public:
    virtual ~PortIO() = default;
    virtual void WriteByte(int address, int value) = 0;
    virtual int ReadByte(int address) = 0;
    virtual int ReadWord(int address) = 0;
    // Whether port access is available at all.
    virtual bool IsDriverOpen() = 0;
};

// The registers of the parallel ports through /dev/parportN. The standard bases 888, 632 and
// 956 are parport0-2 unless SetDeviceFor names another device for a base.
class ParportIO : public PortIO {
public:
    ParportIO();
    ~ParportIO() override;
    void WriteByte(int address, int value) override;
    int ReadByte(int address) override;
    int ReadWord(int address) override;
    bool IsDriverOpen() override;

    void SetDeviceFor(int baseAddress, const QString& device);

private:
    struct Port;
    Port& PortAt(int address, int* offset);
    std::map<int, QString> m_devices;
    std::map<int, std::unique_ptr<Port>> m_open;
};

// A fake for tests: records every write and answers reads from set register values.
class FakePortIO : public PortIO {
public:
    struct Write {
        int address;
        int value;
        bool operator==(const Write&) const = default;
    };
    void WriteByte(int address, int value) override;
    int ReadByte(int address) override;
    int ReadWord(int address) override;
    bool IsDriverOpen() override { return true; }

    std::vector<Write> writes;
    // What a read of an address returns; an address never written or set reads 0. Writes
    // update it, so a read after a write sees the value written, as a latch does.
    std::map<int, int> registers;
};

// The port access used by the program; a ParportIO unless a test installs another.
PortIO& CurrentPortIO();
// Installs io (not owned) for the program; nullptr returns to the default.
void SetPortIO(PortIO* io);

}  // namespace Platform
