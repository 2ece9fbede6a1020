#pragma once
// A serial port with the classic serial-communications control's properties and event codes,
// over QSerialPort. Received bytes are kept in our own buffer so InBufferCount and Input behave
// as the callers expect; the receive threshold decides when OnComm(comEvReceive) fires. Qt has no
// signal for the modem status lines, so CTS, DSR, CD and RI are polled while the port is open.
// The members a port's user calls are virtual: a stand-in may carry a port's traffic elsewhere.

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTimer>
#include <map>
#include <memory>
#include <stdexcept>

class QSerialPort;

namespace Platform {

// OnComm event codes (CommEvent).
inline constexpr int comEvSend = 1;
inline constexpr int comEvReceive = 2;
inline constexpr int comEvCTS = 3;
inline constexpr int comEvDSR = 4;
inline constexpr int comEvCD = 5;
inline constexpr int comEvRing = 6;
inline constexpr int comEvEOF = 7;
inline constexpr int comEventBreak = 1001;
inline constexpr int comEventFrame = 1004;
inline constexpr int comEventOverrun = 1006;
inline constexpr int comEventRxOver = 1008;
inline constexpr int comEventRxParity = 1009;
inline constexpr int comEventTxFull = 1010;
inline constexpr int comEventDCB = 1011;
inline constexpr int comReadError = 8020;

// Error numbers thrown with CommPortError.
inline constexpr int comInvalidPropertyValue = 380;
inline constexpr int comInvalidPortNumber = 8002;
inline constexpr int comPortAlreadyOpen = 8005;
inline constexpr int comPortNotAvailable = 8010;
inline constexpr int comPortNotOpen = 8018;

// Handshaking values.
inline constexpr int comNone = 0;
inline constexpr int comXOnXoff = 1;
inline constexpr int comRTS = 2;
inline constexpr int comRTSXOnXOff = 3;

// InputMode values.
inline constexpr int comInputModeText = 0;
inline constexpr int comInputModeBinary = 1;

class CommPortError : public std::runtime_error {
public:
    CommPortError(int number, const QString& description)
        : std::runtime_error(description.toStdString()), m_number(number), m_description(description) {}
    int Number() const { return m_number; }
    const QString& Description() const { return m_description; }

private:
    int m_number;
    QString m_description;
};

// Modem line bits, as the kernel numbers them (TIOCM_*).
enum ModemLine : int {
    LineDTR = 0x002,
    LineRTS = 0x004,
    LineCTS = 0x020,
    LineCD = 0x040,
    LineRI = 0x080,
    LineDSR = 0x100,
};

class CommPort : public QObject {
    Q_OBJECT
public:
    explicit CommPort(QObject* parent = nullptr);
    ~CommPort() override;

    // The device that serves COM number n: the one set with SetDeviceFor, else $TOVO_COM<n>,
    // else /dev/ttyS<n-1>.
    static QString DeviceFor(int portNumber);
    static void SetDeviceFor(int portNumber, const QString& device);
    static void ClearDeviceMap();
    // Every COM number that has a device set (for handing the map to a child process).
    static std::map<int, QString> DeviceMap();

    // COM number 1-16. Changing it while open is an error.
    // (The property's getter; the class name takes the property's own name.)
    int PortNumber() const { return m_portNumber; }
    virtual void SetCommPort(int portNumber);
    // A device path used instead of the COM number's device (tests, explicit configuration).
    QString DeviceName() const;
    void SetDeviceName(const QString& device);

    // "baud,parity,data,stop", e.g. "9600,N,8,1".
    QString Settings() const { return m_settings; }
    virtual void SetSettings(const QString& settings);

    virtual bool PortOpen() const;
    virtual void SetPortOpen(bool open);

    int Handshaking() const { return m_handshaking; }
    virtual void SetHandshaking(int value);
    bool DTREnable() const { return m_dtr; }
    virtual void SetDTREnable(bool on);
    bool RTSEnable() const { return m_rts; }
    virtual void SetRTSEnable(bool on);
    bool Break() const { return m_break; }
    void SetBreak(bool on);

    virtual bool CTSHolding() const;
    bool DSRHolding() const;
    bool CDHolding() const;

    int RThreshold() const { return m_rThreshold; }
    virtual void SetRThreshold(int n);
    int SThreshold() const { return m_sThreshold; }
    void SetSThreshold(int n);
    int InputLen() const { return m_inputLen; }
    virtual void SetInputLen(int n);
    int InputMode() const { return m_inputMode; }
    virtual void SetInputMode(int mode);
    int InBufferSize() const { return m_inBufferSize; }
    void SetInBufferSize(int n);
    int OutBufferSize() const { return m_outBufferSize; }
    void SetOutBufferSize(int n);
    bool NullDiscard() const { return m_nullDiscard; }
    void SetNullDiscard(bool on) { m_nullDiscard = on; }
    bool EOFEnable() const { return m_eofEnable; }
    void SetEOFEnable(bool on) { m_eofEnable = on; }
    int Index() const { return m_index; }
    void SetIndex(int index) { m_index = index; }

    // Bytes waiting in the receive buffer; setting 0 empties it.
    virtual int InBufferCount();
    void SetInBufferCount(int n);
    int OutBufferCount() const;
    void SetOutBufferCount(int n);

    // Takes up to InputLen bytes (all when 0) from the receive buffer.
    virtual QByteArray Input();
    QString InputText() { return QString::fromLatin1(Input()); }
    virtual void Output(const QByteArray& bytes);
    void Output(const QString& text) { Output(text.toLatin1()); }

    // The code of the event being reported (valid inside an OnComm handler).
    virtual int CommEvent() const { return m_commEvent; }

    // The open file descriptor, -1 when closed (for handing the port to another process).
    int Handle() const;

    // How often the modem status lines are polled while open.
    static constexpr int kLinePollMs = 10;

signals:
    void OnComm();
    // Right after the port opened, and right before it closes (the handle is still valid).
    void PortOpenChanged(bool open);

protected:
    // Modem-line access; pseudo-terminals have no modem lines, so tests override these.
    virtual int ReadLines() const;
    virtual void WriteLine(ModemLine line, bool on);

    // Tells the port that the modem lines may have changed (tests that override ReadLines).
    void PollLines();

private:
    void ApplySettings();
    void ApplyLines();
    void OnReadyRead();
    void OnBytesWritten();
    void OnError(int error);
    void Raise(int event);
    void PullPending();
    void CheckReceive();
    void CloseSerial();

    std::unique_ptr<QSerialPort> m_serial;
    QTimer m_lineTimer;
    QByteArray m_in;
    int m_portNumber = 1;
    QString m_device;
    QString m_settings = QStringLiteral("9600,N,8,1");
    int m_handshaking = comNone;
    bool m_dtr = true;
    bool m_rts = false;
    bool m_break = false;
    int m_rThreshold = 0;
    int m_sThreshold = 0;
    int m_inputLen = 0;
    int m_inputMode = comInputModeText;
    int m_inBufferSize = 1024;
    int m_outBufferSize = 512;
    bool m_nullDiscard = false;
    bool m_eofEnable = false;
    int m_index = 0;
    int m_commEvent = 0;
    int m_lastLines = 0;
    bool m_pulling = false;
    bool m_sendArmed = false;
};

}  // namespace Platform
