/*
 * Turns pin numbers into register bits and writes them to a parallel port. PinSet looks the pin up
 * with PinFor, then ChangeBits alters the kept register copy and writes it out whole, so pins
 * sharing a register keep their state. SetBasePort has to run before writes meant for any address
 * but the default.
 */
#include "radio/cw/printer_port.h"

#include "platform/msg_box.h"
#include "radio/cw/cw_timing.h"

namespace {

std::function<int(int)>& Lookup() {
    static std::function<int(int)> lookup;
    return lookup;
}

struct PinBits {
    bool data;     // data register, else control
    int mask;
    bool inverted; // the written bit is cleared for "active"
};

bool PinFor(int pin, PinBits* out) {
    // Pin 2 is bit 0 (mask 1) and pin 9 is bit 7 (mask 128).
    if (pin >= 2 && pin <= 9) {
        *out = {true, 1 << (pin - 2), false};
        return true;
    }
    switch (pin) {
        case 1: *out = {false, 1, true}; return true;
        case 14: *out = {false, 2, true}; return true;
        case 16: *out = {false, 4, false}; return true;
        case 17: *out = {false, 8, true}; return true;
        case 33: *out = {false, 32, false}; return true;
        // Mask 9 is 1 + 8, the bits of pins 1 and 17, so both switch in one write.
        case 999: *out = {false, 9, true}; return true;
        default: return false;
    }
}

}  // namespace

void PrinterPort::SetPortAddressLookup(std::function<int(int)> lookup) { Lookup() = std::move(lookup); }

void PrinterPort::ChangeBits(int& copy, int offset, int mask, bool set) {
    copy = set ? (copy | mask) : (copy & ~mask & 0xFF);
    CW::PortOut(m_basePort + offset, copy);
}

int PrinterPort::ReadMasked(int offset, int mask) { return CW::PortIn(m_basePort + offset) & mask; }

void PrinterPort::PinSet(int pin, bool on) {
    PinBits bits{};
    if (!PinFor(pin, &bits)) {
        MsgBox(QStringLiteral("Unsupported pin specified: %1").arg(pin), vbOKOnly);
        return;
    }
    // Pin 14 switched on gives false here: its mask 2 is cleared to make the pin active.
    const bool set = bits.inverted ? !on : on;
    if (bits.data) ChangeBits(m_regD, 0, bits.mask, set);
    else ChangeBits(m_regC, 2, bits.mask, set);
}

bool PrinterPort::PinGet(int pin) {
    if (pin != 15) {
        MsgBox(QStringLiteral("Unsupported pin specified: %1").arg(pin), vbOKOnly);
        return false;
    }
    m_regS = ReadMasked(1, 8);
    return m_regS != 0;
}

void PrinterPort::SetAll(bool on) {
    for (int pin : {999, 2, 3, 4, 5, 6, 7, 8, 9, 14, 16}) PinSet(pin, on);
}

void PrinterPort::SetBasePort(int index) {
    if (Lookup()) m_basePort = Lookup()(index);
    else m_basePort = CW::PortBaseAddress(index).value_or(0);
}

void PrinterPort::SetAntennaCode(int code) {
    if (code < 0 || code > 15) return;
    // 225 is 1 + 32 + 64 + 128, the four code bits; clearing them drops the previous code while
    // pins 3 to 6 keep their state. Code 5 then sets 1 + 64 = 65.
    ChangeBits(m_regD, 0, 225, false);
    if (code == 0) return;
    int mask = 0;
    if (code & 1) mask |= 1;
    if (code & 2) mask |= 32;
    if (code & 4) mask |= 64;
    if (code & 8) mask |= 128;
    ChangeBits(m_regD, 0, mask, true);
}
