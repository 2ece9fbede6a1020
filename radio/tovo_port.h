#pragma once
// One station port: a serial port COM1-COM8 (port numbers 0-7) or a parallel port LPT1-LPT3
// (8-10). It keeps the port's configuration (the radio on it, its other roles, serial
// parameters, what the RTS and DTR lines do, SO2R controller protocol, footswitch, PTT
// options), loads and saves it in the settings file under the key word followed by the port
// number ("PortSpeed0" is COM1's speed), opens and closes the port's serial control, drives
// the PTT and CW lines, starts a Winkey keyer on the port through the keying program, and
// speaks the SO2R controller commands (MK2R, OTRSP).
//
// Wherever the keying program or a port address needs an index it is the port number + 1
// (1-8 COM1-COM8, 9-11 LPT1-LPT3).

#include <QString>
#include <memory>

#include "core/station_services.h"

namespace Platform {
class CommPort;
}
class OutputScheduler;

class TovoPort : public StationPort {
public:
    explicit TovoPort(int portNumber = 0);
    ~TovoPort() override;

    // ---- properties ----
    // The port's serial control: one of the entry window's, the keying program's for a CW
    // port, or a link stand-in; nullptr for LPT ports.
    Platform::CommPort* CommPort() const { return m_commPort; }
    void SetCommPort(Platform::CommPort* control) { m_commPort = control; }
    // Paces the CAT commands written to this port (made at the first use).
    OutputScheduler& Scheduler();
    int PortNumber() const { return m_portNumber; }
    void SetPortNumber(int n) { m_portNumber = n; }
    int RadioType() const override { return m_radioType; }
    void SetRadioType(int t) { m_radioType = t; }
    bool IsPacketPort() const { return m_isPacketPort; }
    void SetIsPacketPort(bool on) { m_isPacketPort = on; }
    bool IsDigitalPort() const { return m_isDigitalPort; }
    void SetIsDigitalPort(bool on) { m_isDigitalPort = on; }
    bool IsOtherPort() const { return m_isOtherPort; }
    void SetIsOtherPort(bool on) { m_isOtherPort = on; }
    // 1, 2, or 0 for both radios.
    int AssociatedRadioNr() const override { return m_associatedRadioNr; }
    void SetAssociatedRadioNr(int nr) { m_associatedRadioNr = nr; }
    QString PortSpeed() const { return m_portSpeed; }
    void SetPortSpeed(const QString& v) { m_portSpeed = v; }
    QString PortParity() const { return m_portParity; }
    void SetPortParity(const QString& v) { m_portParity = v; }
    QString PortDataBits() const { return m_portDataBits; }
    void SetPortDataBits(const QString& v) { m_portDataBits = v; }
    QString PortStopBits() const { return m_portStopBits; }
    void SetPortStopBits(const QString& v) { m_portStopBits = v; }
    // "Handshake", "Always On", "PTT" or "CW"; any other text leaves the line off.
    QString RTSFunction() const { return m_rtsFunction; }
    void SetRTSFunction(const QString& v) { m_rtsFunction = v; }
    QString DTRFunction() const { return m_dtrFunction; }
    void SetDTRFunction(const QString& v) { m_dtrFunction = v; }
    int IcomCode() const { return m_icomCode; }
    void SetIcomCode(int v) { m_icomCode = v; }
    // I/O base address; 0 means the port's standard address.
    int PortAddress() const { return m_portAddress; }
    void SetPortAddress(int v) { m_portAddress = v; }
    int CWSpeed() const { return m_cwSpeed; }
    void SetCWSpeed(int v) { m_cwSpeed = v; }
    int PTTDelay() const { return m_pttDelay; }
    void SetPTTDelay(int v) { m_pttDelay = v; }
    // The single CAT-PTT flag of older settings files, read only for the one-time migration.
    bool IsPTTviaRadio() const { return m_isPTTviaRadio; }
    void SetIsPTTviaRadio(bool on) { m_isPTTviaRadio = on; }
    bool IsPTTviaRadioDigital() const { return m_isPTTviaRadioDigital; }
    void SetIsPTTviaRadioDigital(bool on) { m_isPTTviaRadioDigital = on; }
    bool IsPTTviaRadioSsb() const { return m_isPTTviaRadioSsb; }
    void SetIsPTTviaRadioSsb(bool on) { m_isPTTviaRadioSsb = on; }
    bool IsPTTviaRadioCw() const { return m_isPTTviaRadioCw; }
    void SetIsPTTviaRadioCw(bool on) { m_isPTTviaRadioCw = on; }
    bool IsDigitalAccPtt() const { return m_isDigitalAccPtt; }
    void SetIsDigitalAccPtt(bool on) { m_isDigitalAccPtt = on; }
    bool IsHdwAndSoftPtt() const { return m_isHdwAndSoftPtt; }
    void SetIsHdwAndSoftPtt(bool on) { m_isHdwAndSoftPtt = on; }
    bool IsWinKey() const { return m_isWinKey; }
    void SetIsWinKey(bool on) { m_isWinKey = on; }
    bool IsDVK() const { return m_isDVK; }
    void SetIsDVK(bool on) { m_isDVK = on; }
    bool IsAllowExtInterrupts() const { return m_isAllowExtInterrupts; }
    void SetIsAllowExtInterrupts(bool on) { m_isAllowExtInterrupts = on; }
    // The serial control was found open after the last open attempt through this object.
    bool IsPortOpen() const { return m_isPortOpen; }
    void SetIsPortOpen(bool on) { m_isPortOpen = on; }
    QString RadioName() const { return m_radioName; }
    void SetRadioName(const QString& v) { m_radioName = v; }
    // "None" when the port has no footswitch.
    QString FSFunction() const { return m_fsFunction; }
    void SetFSFunction(const QString& v) { m_fsFunction = v; }
    bool IsMK2RPort() const { return m_isMK2RPort; }
    void SetIsMK2RPort(bool on) { m_isMK2RPort = on; }
    // "None", "MK2R" or "OTRSP"; never empty. Setting it marks the port as an SO2R controller
    // port (unless "None"); "OTRSP" on an other-port forces 9600,N,8,1.
    QString TwoRadioProtocol() const;
    void SetTwoRadioProtocol(const QString& protocol);
    int AssociatedDigWndNr() const { return m_associatedDigWndNr; }
    void SetAssociatedDigWndNr(int nr) { m_associatedDigWndNr = nr; }
    // The device a COM port opens ("/dev/ttyUSB0"); empty for the COM number's own device.
    QString PortDevice() const { return m_portDevice; }
    void SetPortDevice(const QString& device) { m_portDevice = device.trimmed(); }

    // ---- derived ----
    bool IsRadioPort() const { return m_radioType != 0; }
    bool IsComport() const { return m_portNumber < 8; }
    bool IsActivePort() const { return m_isPacketPort || IsRadioPort() || m_isDigitalPort || m_isOtherPort; }
    bool IsPTTPort() const;
    bool IsCWPort() const;
    bool IsFSPort() const { return IsActivePort() && m_fsFunction != QLatin1String("None"); }

    // ---- operations ----
    // Opens a COM port's control when it is closed (errors ignored); IsPortOpen then tells.
    void OpenPort();
    void ClosePort();
    // A new port with this one's configuration and serial control (not its radio name, open
    // state, legacy PTT flag or controller PTT memory).
    std::shared_ptr<TovoPort> copy() const;
    // Reads the port's settings; without the new-version flag a COM radio port is migrated
    // from the settings of older versions once.
    void GetSettings(bool newVersion);
    void SaveSettings();
    // PTT lines: LPT pin 16 through the radio's parallel port (other-ports), DTR and RTS where
    // their function is "PTT".
    void SetXmit(bool on, ControlPinPort* radioControlPort, bool phoneMode);
    // Line functions at start: a Winkey port hands itself to the keyer, a CW port to the
    // keying program; the lines get their functions and an active port is opened.
    void SetRTSDTR();
    // Restarts the Winkey of this port (keyers of revision 23 and later).
    void KickWinkey();
    // The control's settings text and handshaking from the port's parameters.
    void SetPortSettings();
    QString Description() const;
    static QString Append(const QString& text, const QString& item);
    // The summary of the configuration dialog's port list; empty for an inactive port.
    QString ShortDescription() const;
    // An LPT other-port keys CW on pin 17 and PTT on pin 16.
    void SetOtherDefaults();
    // The address of the register carrying the keying lines (modem control of a COM port,
    // control register of an LPT port); a zero address becomes the standard one first.
    int AdjPortAddress();
    int WindowNumber() const;
    // Footswitch pressed: LPT pin 15 low, or DSR held on a COM port while no CW is sent.
    bool IsFSOn(ControlPinPort* radioControlPort);

    // ---- SO2R controller (MK2R, OTRSP) and voice keyer ----
    // In one-radio mode the OTRSP operations rewrite the caller's radio number to 1.
    void SetActiveRadio(int& radioNr);
    void SetStereo(int& radioNr, bool on);
    void SetAntenna(int& radioNr, int code);
    // True on a voice-keyer MK2R port (whether or not a command went out).
    bool SetDVK(int radioNr, int message);
    void RecMK2R(int message);
    void StopRecMK2R();
    void SetMK2RPTT(int radioNr, bool on);
    void SetOtrsp(const QString& command);
    // The controller's serial event: replies are read and dropped.
    void MK2ROnComm();
    void FTReceived() {}
    // The PTT state last sent to an MK2R controller for that radio.
    bool MK2RPTT(int radioNr) const { return radioNr == 2 ? m_mk2rPTT2 : m_mk2rPTT1; }

private:
    void Send(const QString& command);
    // Sends the Winkey settings of the program into the keying object.
    void PushWinkeySettings();
    void ReportOpenFailure(int errorNumber) const;

    Platform::CommPort* m_commPort = nullptr;
    std::unique_ptr<OutputScheduler> m_scheduler;
    int m_portNumber = 0;
    int m_radioType = 0;
    bool m_isPacketPort = false;
    bool m_isDigitalPort = false;
    bool m_isOtherPort = false;
    int m_associatedRadioNr = 1;
    QString m_portSpeed = QStringLiteral("4800");
    QString m_portParity = QStringLiteral("N");
    QString m_portDataBits = QStringLiteral("8");
    QString m_portStopBits = QStringLiteral("2");
    QString m_rtsFunction = QStringLiteral("Handshake");
    QString m_dtrFunction = QStringLiteral("Handshake");
    int m_icomCode = 0;
    int m_portAddress = 0;
    int m_cwSpeed = 30;
    int m_pttDelay = 30;
    bool m_isPTTviaRadio = false;
    bool m_isPTTviaRadioDigital = false;
    bool m_isPTTviaRadioSsb = false;
    bool m_isPTTviaRadioCw = false;
    bool m_isDigitalAccPtt = false;
    bool m_isHdwAndSoftPtt = false;
    bool m_isWinKey = false;
    bool m_isDVK = false;
    bool m_isAllowExtInterrupts = false;
    bool m_isPortOpen = false;
    QString m_radioName = QStringLiteral("Manual");
    QString m_fsFunction = QStringLiteral("None");
    bool m_isMK2RPort = false;
    QString m_twoRadioProtocol;
    int m_associatedDigWndNr = 0;
    QString m_portDevice;
    bool m_mk2rPTT1 = false;
    bool m_mk2rPTT2 = false;
};

// The keying link carries the serial traffic of the station ports (never switched on: the
// ports use their own serial controls).
inline bool gIsPortsViaKeyingProgram = false;
