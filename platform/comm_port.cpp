/*
 * Drives a serial port through QSerialPort, with direct ioctl calls for the modem lines. Received
 * bytes gather in m_in, filled by OnReadyRead from the event loop or by PullPending when a caller
 * asks during a blocking wait, and Input takes them out. Events go through Raise, which stores the
 * event number and emits OnComm; a timer polls the modem lines for changes. Values out of range
 * and calls in the wrong state throw CommPortError.
 */
#include "platform/comm_port.h"

#include <sys/ioctl.h>
#include <termios.h>

#include <QFileInfo>
#include <QSerialPort>

namespace Platform {

namespace {

// One table for the whole program: a device set here holds for every CommPort object without a
// device name of its own.
std::map<int, QString>& Devices() {
    static std::map<int, QString> devices;
    return devices;
}

struct ParsedSettings {
    qint32 baud = 9600;
    QSerialPort::Parity parity = QSerialPort::NoParity;
    QSerialPort::DataBits dataBits = QSerialPort::Data8;
    QSerialPort::StopBits stopBits = QSerialPort::OneStop;
};

bool ParseSettings(const QString& text, ParsedSettings* out) {
    // Exactly four parts: "9600,N,8,1" gives 9600 baud, no parity, 8 data bits and 1 stop bit,
    // while "9600,N,8" fails. A failure can leave out partly filled.
    const QStringList parts = text.split(',');
    if (parts.size() != 4) return false;
    bool ok = false;
    const int baud = parts[0].trimmed().toInt(&ok);
    if (!ok || baud <= 0) return false;
    out->baud = baud;
    const QString parity = parts[1].trimmed().toUpper();
    if (parity == "N") out->parity = QSerialPort::NoParity;
    else if (parity == "E") out->parity = QSerialPort::EvenParity;
    else if (parity == "O") out->parity = QSerialPort::OddParity;
    else if (parity == "M") out->parity = QSerialPort::MarkParity;
    else if (parity == "S") out->parity = QSerialPort::SpaceParity;
    else return false;
    const int data = parts[2].trimmed().toInt(&ok);
    if (!ok || data < 5 || data > 8) return false;
    out->dataBits = static_cast<QSerialPort::DataBits>(data);
    const QString stop = parts[3].trimmed();
    if (stop == "1") out->stopBits = QSerialPort::OneStop;
    else if (stop == "1.5") out->stopBits = QSerialPort::OneAndHalfStop;
    else if (stop == "2") out->stopBits = QSerialPort::TwoStop;
    else return false;
    return true;
}

[[noreturn]] void Fail(int number, const char* text) { throw CommPortError(number, QString::fromLatin1(text)); }

}  // namespace

CommPort::CommPort(QObject* parent) : QObject(parent), m_serial(std::make_unique<QSerialPort>()) {
    connect(m_serial.get(), &QSerialPort::readyRead, this, &CommPort::OnReadyRead);
    connect(m_serial.get(), &QSerialPort::bytesWritten, this, &CommPort::OnBytesWritten);
    connect(m_serial.get(), &QSerialPort::errorOccurred, this,
            [this](QSerialPort::SerialPortError e) { OnError(static_cast<int>(e)); });
    m_lineTimer.setInterval(kLinePollMs);
    connect(&m_lineTimer, &QTimer::timeout, this, &CommPort::PollLines);
}

CommPort::~CommPort() {
    // Cut the signals first, so that closing cannot call slots of a half-destroyed object.
    // PortOpenChanged is not emitted on this way out.
    m_serial->disconnect(this);
    if (m_serial->isOpen()) m_serial->close();
}

QString CommPort::DeviceFor(int portNumber) {
    const auto it = Devices().find(portNumber);
    if (it != Devices().end()) return it->second;
    // The table comes first, then the environment, then the fixed name. Port 3 looks for TOVO_COM3
    // and without it becomes /dev/ttyS2, as those names count from 0.
    const QByteArray env = qgetenv(QStringLiteral("TOVO_COM%1").arg(portNumber).toLatin1().constData());
    if (!env.isEmpty()) return QString::fromLocal8Bit(env);
    return QStringLiteral("/dev/ttyS%1").arg(portNumber - 1);
}

void CommPort::SetDeviceFor(int portNumber, const QString& device) {
    if (device.isEmpty()) Devices().erase(portNumber);
    else Devices()[portNumber] = device;
}

void CommPort::ClearDeviceMap() { Devices().clear(); }

std::map<int, QString> CommPort::DeviceMap() { return Devices(); }

void CommPort::SetCommPort(int portNumber) {
    if (PortOpen()) Fail(comPortAlreadyOpen, "Port already open");
    if (portNumber < 1 || portNumber > 255) Fail(comInvalidPortNumber, "Invalid Port Number");
    m_portNumber = portNumber;
}

QString CommPort::DeviceName() const { return m_device.isEmpty() ? DeviceFor(m_portNumber) : m_device; }

void CommPort::SetDeviceName(const QString& device) {
    if (PortOpen()) Fail(comPortAlreadyOpen, "Port already open");
    m_device = device;
}

void CommPort::SetSettings(const QString& settings) {
    ParsedSettings parsed;
    // Parsed into a local copy before the text is stored, so a bad text throws and leaves the old
    // settings in force.
    if (!ParseSettings(settings, &parsed)) Fail(comInvalidPropertyValue, "Invalid property value");
    m_settings = settings;
    if (PortOpen()) ApplySettings();
}

void CommPort::ApplySettings() {
    ParsedSettings p;
    ParseSettings(m_settings, &p);
    m_serial->setBaudRate(p.baud);
    m_serial->setParity(p.parity);
    m_serial->setDataBits(p.dataBits);
    m_serial->setStopBits(p.stopBits);
    switch (m_handshaking) {
        case comXOnXoff: m_serial->setFlowControl(QSerialPort::SoftwareControl); break;
        case comRTS:
        case comRTSXOnXOff: m_serial->setFlowControl(QSerialPort::HardwareControl); break;
        default: m_serial->setFlowControl(QSerialPort::NoFlowControl); break;
    }
}

bool CommPort::PortOpen() const { return m_serial->isOpen(); }

void CommPort::SetPortOpen(bool open) {
    if (!open) {
        CloseSerial();
        return;
    }
    if (PortOpen()) Fail(comPortAlreadyOpen, "Port already open");
    const QString device = DeviceName();
    if (!QFileInfo::exists(device)) Fail(comInvalidPortNumber, "Invalid Port Number");
    m_serial->setPortName(device);
    if (!m_serial->open(QIODevice::ReadWrite)) {
        const auto error = m_serial->error();
        m_serial->clearError();
        if (error == QSerialPort::DeviceNotFoundError) Fail(comInvalidPortNumber, "Invalid Port Number");
        if (error == QSerialPort::PermissionError) Fail(comPortAlreadyOpen, "Port already open");
        Fail(comPortNotAvailable, "Port not available");
    }
    ApplySettings();
    m_in.clear();
    ApplyLines();
    // The lines are read back after being set and before the timer starts, so the first poll
    // reports changes since the opening and not the starting state.
    m_lastLines = ReadLines();
    m_lineTimer.start();
    emit PortOpenChanged(true);
}

void CommPort::CloseSerial() {
    m_lineTimer.stop();
    m_sendArmed = false;
    if (m_serial->isOpen()) {
        // The signal goes out while the port is still open, so its receivers can still use it.
        // Bytes not yet read are dropped below.
        emit PortOpenChanged(false);
        m_serial->close();
    }
    m_in.clear();
}

void CommPort::SetHandshaking(int value) {
    if (value < comNone || value > comRTSXOnXOff) Fail(comInvalidPropertyValue, "Invalid property value");
    m_handshaking = value;
    if (PortOpen()) ApplySettings();
}

void CommPort::ApplyLines() {
    WriteLine(LineDTR, m_dtr);
    // With RTS handshaking the flow control moves this line itself, so m_rts is not applied.
    if (m_handshaking != comRTS && m_handshaking != comRTSXOnXOff) WriteLine(LineRTS, m_rts);
}

void CommPort::SetDTREnable(bool on) {
    m_dtr = on;
    if (PortOpen()) WriteLine(LineDTR, on);
}

void CommPort::SetRTSEnable(bool on) {
    m_rts = on;
    if (PortOpen()) WriteLine(LineRTS, on);
}

void CommPort::SetBreak(bool on) {
    m_break = on;
    if (PortOpen()) m_serial->setBreakEnabled(on);
}

bool CommPort::CTSHolding() const { return PortOpen() && (ReadLines() & LineCTS); }
bool CommPort::DSRHolding() const { return PortOpen() && (ReadLines() & LineDSR); }
bool CommPort::CDHolding() const { return PortOpen() && (ReadLines() & LineCD); }

void CommPort::SetRThreshold(int n) {
    if (n < 0) Fail(comInvalidPropertyValue, "Invalid property value");
    m_rThreshold = n;
}

void CommPort::SetSThreshold(int n) {
    if (n < 0) Fail(comInvalidPropertyValue, "Invalid property value");
    m_sThreshold = n;
}

void CommPort::SetInputLen(int n) {
    if (n < 0) Fail(comInvalidPropertyValue, "Invalid property value");
    m_inputLen = n;
}

void CommPort::SetInputMode(int mode) {
    if (mode != comInputModeText && mode != comInputModeBinary) Fail(comInvalidPropertyValue, "Invalid property value");
    m_inputMode = mode;
}

void CommPort::SetInBufferSize(int n) {
    if (PortOpen()) Fail(comPortAlreadyOpen, "Port already open");
    if (n <= 0) Fail(comInvalidPropertyValue, "Invalid property value");
    m_inBufferSize = n;
}

void CommPort::SetOutBufferSize(int n) {
    if (PortOpen()) Fail(comPortAlreadyOpen, "Port already open");
    if (n <= 0) Fail(comInvalidPropertyValue, "Invalid property value");
    m_outBufferSize = n;
}

int CommPort::InBufferCount() {
    // Without the pull, a caller counting in a blocking loop would not see new bytes.
    PullPending();
    return static_cast<int>(m_in.size());
}

void CommPort::SetInBufferCount(int n) {
    if (!PortOpen()) Fail(comPortNotOpen, "Operation valid only when the port is open");
    if (n != 0) Fail(comInvalidPropertyValue, "Invalid property value");
    // Pulls first, so that bytes still waiting in the driver are thrown away too and do not turn
    // up later.
    PullPending();
    m_in.clear();
}

int CommPort::OutBufferCount() const { return PortOpen() ? static_cast<int>(m_serial->bytesToWrite()) : 0; }

void CommPort::SetOutBufferCount(int n) {
    if (!PortOpen()) Fail(comPortNotOpen, "Operation valid only when the port is open");
    if (n != 0) Fail(comInvalidPropertyValue, "Invalid property value");
    m_serial->clear(QSerialPort::Output);
}

QByteArray CommPort::Input() {
    if (!PortOpen()) Fail(comPortNotOpen, "Operation valid only when the port is open");
    PullPending();
    // An m_inputLen of 0 means all; with 4 and 10 bytes waiting, the first 4 are returned and 6
    // stay for the next call.
    const qsizetype n = (m_inputLen == 0) ? m_in.size() : std::min<qsizetype>(m_inputLen, m_in.size());
    QByteArray out = m_in.left(n);
    m_in.remove(0, n);
    return out;
}

void CommPort::Output(const QByteArray& bytes) {
    if (!PortOpen()) Fail(comPortNotOpen, "Operation valid only when the port is open");
    if (bytes.isEmpty()) return;
    m_serial->write(bytes);
    // Hand the bytes to the driver now: callers pace CAT traffic with blocking waits
    // that never return to the event loop.
    m_serial->flush();
    // Armed for one send event: OnBytesWritten raises it when fewer than m_sThreshold bytes wait,
    // then disarms until the next Output. With a threshold of 1 that is when none wait.
    if (m_sThreshold > 0) m_sendArmed = true;
}

int CommPort::Handle() const { return PortOpen() ? static_cast<int>(m_serial->handle()) : -1; }

int CommPort::ReadLines() const {
    const int fd = Handle();
    int bits = 0;
    // A failed read looks like all lines off, so PollLines then reports CTS, DSR or CD as changed
    // if it was on.
    if (fd < 0 || ::ioctl(fd, TIOCMGET, &bits) != 0) return 0;
    return bits;
}

void CommPort::WriteLine(ModemLine line, bool on) {
    const int fd = Handle();
    int bit = line;
    if (fd >= 0) ::ioctl(fd, on ? TIOCMBIS : TIOCMBIC, &bit);
}

void CommPort::PollLines() {
    if (!PortOpen()) return;
    const int lines = ReadLines();
    // XOR leaves the bits that differ: with CTS and DSR on before and only DSR now, just CTS
    // remains and comEvCTS is raised. The new state is stored before raising, since a slot may run
    // the event loop and poll again.
    const int changed = lines ^ m_lastLines;
    m_lastLines = lines;
    if (changed & LineCTS) Raise(comEvCTS);
    if (changed & LineDSR) Raise(comEvDSR);
    if (changed & LineCD) Raise(comEvCD);
    // Ring is raised only when the line comes on; the other three report both directions.
    if ((changed & LineRI) && (lines & LineRI)) Raise(comEvRing);
}

void CommPort::PullPending() {
    if (!PortOpen() || m_pulling) return;
    int waiting = 0;
    if (::ioctl(Handle(), FIONREAD, &waiting) != 0 || waiting <= 0) return;
    // Bytes the event loop has not delivered yet (the caller is in a blocking wait): take
    // them now, and let the receive event follow from the event loop.
    m_pulling = true;
    // This can emit readyRead, so that OnReadyRead runs inside the call and, seeing m_pulling,
    // only stores the bytes. Within a slot of readyRead Qt does not emit it again; the readAll
    // below then collects them.
    m_serial->waitForReadyRead(0);
    m_pulling = false;
    m_in.append(m_serial->readAll());
    // Deferred so the event does not come in the middle of the caller's read. CheckReceive counts
    // again then, and raises nothing if Input has left too few bytes.
    if (m_rThreshold > 0) QTimer::singleShot(0, this, &CommPort::CheckReceive);
}

void CommPort::OnReadyRead() {
    QByteArray data = m_serial->readAll();
    if (m_nullDiscard) data.replace('\0', QByteArray());
    if (data.isEmpty()) return;
    m_in.append(data);
    if (m_pulling) return;
    if (m_eofEnable && data.contains('\x1a')) Raise(comEvEOF);
    CheckReceive();
}

void CommPort::CheckReceive() {
    // The whole buffer counts, not just the new bytes: with a threshold of 5, 3 bytes raise
    // nothing and 2 more raise the event. A threshold of 0 switches it off.
    if (m_rThreshold > 0 && PortOpen() && m_in.size() >= m_rThreshold) Raise(comEvReceive);
}

void CommPort::OnBytesWritten() {
    if (m_sendArmed && m_serial->bytesToWrite() < m_sThreshold) {
        m_sendArmed = false;
        Raise(comEvSend);
    }
}

void CommPort::OnError(int error) {
    const auto e = static_cast<QSerialPort::SerialPortError>(error);
    // clearError below emits this signal once more with NoError, so without this test the calls
    // would repeat without end. A timeout is no fault: the zero wait in PullPending may simply
    // find nothing.
    if (e == QSerialPort::NoError || e == QSerialPort::TimeoutError) return;
    // The closing is queued because this runs inside a signal of the port itself; it follows from
    // the event loop.
    if (e == QSerialPort::ResourceError || e == QSerialPort::ReadError) {
        // The device went away or failed: close it so the notifier does not spin.
        if (e == QSerialPort::ResourceError) QTimer::singleShot(0, this, &CommPort::CloseSerial);
        m_serial->clearError();
        Raise(comReadError);
        return;
    }
    m_serial->clearError();
}

void CommPort::Raise(int event) {
    // The signal carries no number, so it must be stored first for the slots to find.
    m_commEvent = event;
    emit OnComm();
}

}  // namespace Platform
