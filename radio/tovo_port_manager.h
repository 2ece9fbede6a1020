#pragma once
// The station's eleven ports (COM1-COM8, LPT1-LPT3) and which of them does each job for a
// radio: its CAT port, CW-keying port, PTT port, parallel port, digital port, the packet port,
// the SO2R controller and the footswitch. The manager loads and saves the ports' settings,
// gives the lines their functions at start, starts Winkey keyers, forwards transmit and SO2R
// controller requests, and checks two configuration rules. One manager is the program's
// (gPortManager); the configuration dialog edits a copy and makes it the program's on OK.

#include <QString>
#include <memory>
#include <vector>

#include "core/station_services.h"
#include "radio/tovo_port.h"

namespace Platform {
class CommPortArray;
}

class TovoPortManager : public PortManagerServices {
public:
    using PortPtr = std::shared_ptr<TovoPort>;

    TovoPortManager();
    ~TovoPortManager() override;

    // ---- collection ----
    TovoPort* Add(PortPtr port);
    const std::vector<PortPtr>& Ports() const { return m_ports; }
    // The port at a 1-based position (position = port number + 1); nullptr outside.
    TovoPort* item(int position) const;
    int count() const { return static_cast<int>(m_ports.size()); }
    auto begin() const { return m_ports.begin(); }
    auto end() const { return m_ports.end(); }
    // The shared handle of a port of this manager (the radios keep their ports so).
    PortPtr Shared(const TovoPort* port) const;

    // ---- construction and settings ----
    // Creates the eleven ports; COM port i takes element i of the serial-control array
    // (communications port i + 1), or a link stand-in while the ports go through the keying
    // program. A COM port may name its device ("PortDevice" + port number).
    TovoPortManager& newFrom(Platform::CommPortArray& controls);
    static std::unique_ptr<TovoPortManager> CopyFrom(const TovoPortManager& manager);
    // Reads every port; the settings of older versions are migrated once ([PTT] NewVerInitialized).
    void GetSettings();
    void SaveSettings();
    // Each COM port's device as the ports name it; a port whose line is open on another
    // device is closed, to be opened again on its new one.
    void ApplyPortDevices();
    // The port's PTT delay and CW speed go to every port of the same radio.
    void CleanUp(const TovoPort& port);

    // ---- lookups (nullptr when no port qualifies) ----
    TovoPort* RadioPortFor(int radioNr) const;
    TovoPort* BaseRadioPortFor(int radioNr) const;
    TovoPort* RadioPortNumber(int n) const;
    TovoPort* CWPortFor(int radioNr) const;
    TovoPort* PTTPortFor(int radioNr) const;
    TovoPort* SerialControlPortFor(int radioNr) const;
    TovoPort* LPTPortFor(int radioNr) override;
    TovoPort* OtherPort(int radioNr) const;
    TovoPort* DigitalPortFor(int radioNr) const;
    TovoPort* DigitalPortForDigitalInterface(int windowNr) const;
    TovoPort* DigitalPortForWindow(int n) const;
    TovoPort* PacketPort() const;
    TovoPort* FSPort_() const;
    TovoPort* FSPortBL() const;
    int CWAdjPortAddress(int radioNr) override;
    int SeparateAntennaPort() const;
    bool IsSharedOtherPort() const;
    int WindowNumberForPort(const TovoPort& port) const;
    // The radio's parallel port drives a voice keyer.
    bool IsDVKFor(int radioNr) override;

    // ---- counts ----
    int RadioCount() const;
    int DigitalCount() const;
    int PacketCount() const;
    int FSCount() const;
    // Empty when there is no radio port.
    QVariant NumRadios() const;

    // ---- actions ----
    void SetRTSDTR();
    void KickWinkey();
    void SetXmit(bool on, int radioNr, ControlPinPort* radioControlPort);
    void SetActiveRadio(int radioNr) override;
    void SetStereo(int radioNr, bool on);
    // The antenna code to the radio's SO2R controller; a negative code (no antenna) sends nothing.
    void SetAntenna(int radioNr, int code);
    void SetOtrsp(const QString& command, int radioNr);
    bool SetDVK(int radioNr, int message);
    bool RecMK2R(int radioNr, int message);
    bool StopRecMK2R(int radioNr);
    void SetMK2RPTT(int radioNr, bool on) { (void)radioNr, (void)on; }
    // The function text of the first pressed footswitch; empty when none is pressed.
    QString IsAnyFSOn(ControlPinPort* radioControlPort);
    void CheckSo2v1vRadioNr() const;
    void CheckIcomRadioAddr() const;
    int PTTPorts() const { return 0; }

    // Closes and reopens every OTRSP controller port with its serial settings (start-up).
    void ReopenOTRSPPorts();
    // Closes every OTRSP controller port (end of the run).
    void CloseOTRSPPorts();

private:
    static bool Serves(const TovoPort& port, int radioNr);

    std::vector<PortPtr> m_ports;
    // The last stereo request: the radio number followed by the Boolean as text.
    QString m_lastStereo;
};

// The program's port manager, when it is one (tests may install other port services).
TovoPortManager* ThePortManager();
