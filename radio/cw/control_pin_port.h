#pragma once
// The pins of a port that keys a radio or switches its antennas, as the parallel port and the
// radios drive them.

// One parallel port's pins (pin 14 is a hardware-inverted control line, pin 3 a data line).
class ControlPinPort {
public:
    virtual ~ControlPinPort() = default;
    virtual void PinSet(int pin, bool value) = 0;
    // A band decoder's or antenna switch's code 0-15 on the data pins; others are ignored.
    virtual void SetAntennaCode(int code) { (void)code; }
};
