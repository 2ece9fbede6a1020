#pragma once
// A second way of reaching a keying program: every property change, command and serial
// transfer becomes a small XML datagram (serial data: raw bytes) sent to UDP port 12080 of this
// computer, and the keying program answers on local port 12081. It mirrors the keying object's
// members so it can stand where the keying object stands, and carries the station ports'
// serial traffic for TovoComm. Nothing switches it on (gIsPortsViaKeyingProgram stays off):
// the program keys through the keying object.
//
// Only datagrams from this computer are obeyed: a datagram that stops sending or writes the
// shared block must not come from the network.

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <utility>

#include "core/station_services.h"

class QHostAddress;
namespace Platform {
class CommPort;
}
class QUdpSocket;

namespace KeylinkMessages {

inline constexpr quint16 kKeyingProgramPort = 12080;
inline constexpr quint16 kAnswerPort = 12081;

using Parameter = std::pair<QString, QString>;

// "&", "<" and ">" of a value as entities.
QString Escape(const QString& value);
// One message: the XML declaration, the group, the port line and one line per parameter
// (a parameter without a name is left out), each line ended by CR LF. The port line of the
// control-string message goes without its tab (tabbedPort false).
QString Message(const QString& group, int portNr, const QList<Parameter>& parameters, bool tabbedPort = true);
// The port the CW operations name: LPT1-LPT3 (9-11) become 101-103.
int AdjustedPort(int port);

// A message read back: its root, PortNr and every child element's text, in order.
struct Parsed {
    QString root;
    int portNr = 0;
    QList<Parameter> elements;
    QString Value(const QString& name) const;
};
// Throws std::runtime_error when the text is no such message (no XML declaration first, not
// well formed).
Parsed Parse(const QByteArray& datagram);

}  // namespace KeylinkMessages

class KeylinkInterface : public QObject, public KeyingServices {
    Q_OBJECT
public:
    // The main window's link sockets; the outgoing one sends to 127.0.0.1:12080.
    KeylinkInterface(QUdpSocket* incoming, QUdpSocket* outgoing, QObject* parent = nullptr);
    ~KeylinkInterface() override;

    // ---- plain stores ----
    bool IsWinKey() const { return m_isWinKey; }
    int Rev() const { return m_rev; }
    int RadioNr() const { return m_radioNr; }
    void SetRadioNr(int nr) { m_radioNr = nr; }
    bool IsSending() const { return m_isSending; }
    int WinkeyPortNr() const { return m_winkeyPortNr; }
    QString WinkeyVersionText() const { return m_winkeyVersion; }
    int FSPortNumber() const { return m_fsPortNumber; }
    int CWPortToSendOn() const { return m_cwPortToSendOn; }
    QString CallSent() const { return m_callSent; }
    QDateTime LastPulse() const { return m_lastPulse; }
    int LastSerialNumber() const { return m_lastNumber; }
    int waitunits() const { return 1; }
    QString Version() const { return QStringLiteral("1.0"); }
    KeylinkInterface* WinkeyObj() { return this; }
    // A Pulse arrived less than 10 seconds ago.
    bool Isresponding() const;
    void SetComport(int port) { m_cwPortToSendOn = port; }

    // ---- property writes and commands, each one message ----
    int CWPort() const { return m_cwPort; }
    // The serial control of the station port at index CWPort.
    Platform::CommPort* CommPort() const;
    void SetCWPort(int port) override;
    void SetCWPortAddress(int address) override;
    void SetAppPath(const QString& path);
    void SetBufPTT(bool on, bool disablePttPin);
    // Weight, HoldWPM, PTTDelay, IsSendSentCharacter, ContestWordSpacing, IsLeadingZeroFilled,
    // FSPortAddress, IsWinkeySidetone, wpm, CutNumberStyle.
    void SetValue(const QString& property, const QString& value);
    void Setwpm(int speed);
    int wpm() const { return m_wpm; }
    void SetIsCWWindowOpen(bool open);
    void CWWindowOpen(bool open) { SetIsCWWindowOpen(open); }
    void SetManualSpeed(int speed);
    void Tune();
    void TuneStop();
    void ExitProgram();
    void Reset();
    void SetFSComPort(int port);
    void Initialize(int port) { SetCWPort(port); }
    void PutChar(const QString& text);
    // HangTime, KeyComp, CharExtension, TailTime, LeadTime, ReversePaddles, SetPinAndBufWPM,
    // IgnoreWinkeyPot, WinkeyToneFreq, WinkeyPin5Func, IsWinkeyPaddelOnlySidetone,
    // IsWinkeyUse2ndOutput, IsWinkeyAutospace, IsWinkeyTwoLeadPot, WinkeyKeyingMode.
    void SetWinkeyValue(const QString& name, const QString& value);
    void SetWPM(int speed);
    void SetIsWinKey(bool on);
    void term();
    void init(int port);
    void CallChanged();
    void StopSending();
    void SendCW(const QString& text, bool initial);
    void sendstr(const QString& text, const QString& mode, int delay);
    void SetCWControlString(const QString& myCall, const QString& call, int speed, int number);
    void SetCWControlString(const QString& myCall, const QString& call, int speed, int number, bool stop,
                            bool preventStop);
    // Raw serial output and text.
    void SendByte(const QByteArray& bytes);
    void Send(const QString& text);
    void SetIsRaiseSendingError(bool) { emit SendingError(); }

    // ---- receiving ----
    // One datagram from the keying program; datagrams from elsewhere are dropped.
    void HandleMessage(const QByteArray& datagram, const QHostAddress& sender);

signals:
    void WinkeyVersion(const QString& version);
    void CallFinished();
    void MessageCompleted();
    void PaddleInterrupt();
    void SendingError();
    void StoppedSending();
    void TwoThirdsFull();
    void WinkeyNotDetected();
    void FSOnDetected();
    void OnComm(int portNr);
    void WinkeyManualSpeed(int speed);
    void Pulse();
    // A COM port with external interrupts allowed reported DSR, ring or carrier detect.
    void ExternalPTT(int portNr);
    // Telnet data for the packet interface.
    void TelnetReceived(const QByteArray& bytes);
    // Serial data arrived for that station port (COM number) and waits in its TovoComm.
    void PortDataArrived(int portNr);

private:
    void Post(const QString& group, int portNr, const QList<KeylinkMessages::Parameter>& parameters);
    void HandleXMLMessage(const QByteArray& datagram);
    void HandleNonXMLMessage(const QByteArray& datagram);

    QUdpSocket* m_incoming;
    QUdpSocket* m_outgoing;
    int m_cwPort = 0;
    bool m_isWinKey = false;
    bool m_isWinkeySidetone = false;
    int m_rev = 0;
    int m_radioNr = 1;
    bool m_isSending = false;
    int m_winkeyPortNr = 0;
    int m_wpm = 0;
    int m_cutNumberStyle = 0;
    QString m_winkeyVersion;
    int m_fsPortNumber = 0;
    int m_fsPortAddress = 0;
    int m_cwPortToSendOn = 0;
    QDateTime m_lastPulse;
    QString m_callSent;
    int m_lastNumber = 0;
};
