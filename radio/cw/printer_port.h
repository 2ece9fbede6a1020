#pragma once
// One parallel port driven pin by pin. It keeps copies of the data and control registers and
// writes a whole register for every change, so all writes to one port go through one object.
// The hardware inverts control bits 0, 1 and 3; PinSet(pin, true) always means "pin active".

#include <functional>

#include "radio/cw/control_pin_port.h"

class PrinterPort : public ControlPinPort {
public:
    PrinterPort() = default;

    int RegC() const { return m_regC; }
    void SetRegC(int v) { m_regC = v & 0xFF; }
    int RegD() const { return m_regD; }
    void SetRegD(int v) { m_regD = v & 0xFF; }
    int RegS() const { return m_regS; }
    void SetRegS(int v) { m_regS = v & 0xFF; }
    int BasePort() const { return m_basePort; }
    void SetBasePortAddress(int address) { m_basePort = address; }

    void PinSet(int pin, bool on) override;
    bool PinGet(int pin);
    void SetAll(bool on);
    // BasePort = the address of the station port at that index (9-11 for LPT1-LPT3).
    void SetBasePort(int index);
    // A 4-bit antenna code on data bits 0, 5, 6 and 7.
    void SetAntennaCode(int code) override;

    // Where SetBasePort finds a station port's address; the port manager installs its own,
    // the standard addresses serve until then.
    static void SetPortAddressLookup(std::function<int(int index)> lookup);

private:
    int ReadMasked(int offset, int mask);
    void ChangeBits(int& copy, int offset, int mask, bool set);

    int m_regC = 0;
    int m_regD = 0;
    int m_regS = 0;
    int m_basePort = 888;
};
