#include "rotor-program/rotor_port.h"

#include <QFileInfo>
#include <QSerialPort>

#include "rotor-program/rotor_module.h"

namespace RotorModule {

namespace {

std::function<QString(int)>& Resolver() {
    static std::function<QString(int)> r;
    return r;
}

}  // namespace

void SetPortDeviceResolver(std::function<QString(int)> resolver) { Resolver() = std::move(resolver); }

QString PortDeviceName(int portNumber) {
    if (Resolver()) return Resolver()(portNumber);
    const QString env = qEnvironmentVariable(qPrintable(QString("TOVO_ROTOR_COM%1").arg(portNumber)));
    if (!env.isEmpty()) return env;
    const QString mapped = ReadIni("Ports", QString("Com%1").arg(portNumber));
    if (!mapped.isEmpty()) return mapped;
    return QString("/dev/ttyS%1").arg(portNumber - 1);
}

}  // namespace RotorModule

namespace {

class SerialRotorPort final : public RotorPort {
public:
    explicit SerialRotorPort(QObject* parent) : RotorPort(parent) {
        QObject::connect(&m_port, &QSerialPort::readyRead, this, [this] { emit OnComm(comEvReceive); });
    }

    int CommPort() const override { return m_number; }
    void SetCommPort(int portNumber) override { m_number = portNumber; }

    void SetSettings(const QString& settings) override {
        const QStringList f = settings.split(',');
        if (f.size() != 4) throw RotorError(380, "Invalid property value");
        m_baud = f[0].toInt();
        const QString parity = f[1].trimmed().toUpper();
        m_parity = parity == "E"   ? QSerialPort::EvenParity
                   : parity == "O" ? QSerialPort::OddParity
                   : parity == "M" ? QSerialPort::MarkParity
                   : parity == "S" ? QSerialPort::SpaceParity
                                   : QSerialPort::NoParity;
        m_dataBits = static_cast<QSerialPort::DataBits>(f[2].toInt());
        m_stopBits = f[3].trimmed() == "2" ? QSerialPort::TwoStop : QSerialPort::OneStop;
        if (m_port.isOpen()) Apply();
    }

    void SetDTREnable(bool on) override {
        m_dtr = on;
        if (m_port.isOpen()) m_port.setDataTerminalReady(on);
    }
    void SetRTSEnable(bool on) override {
        m_rts = on;
        if (m_port.isOpen()) m_port.setRequestToSend(on);
    }

    bool PortOpen() const override { return m_port.isOpen(); }

    void SetPortOpen(bool open) override {
        if (!open) {
            if (m_port.isOpen()) m_port.close();
            return;
        }
        if (m_port.isOpen()) throw RotorError(kErrPortInUse, "Port already open");
        const QString device = RotorModule::PortDeviceName(m_number);
        m_port.setPortName(device);
        if (!m_port.open(QIODevice::ReadWrite)) {
            const auto err = m_port.error();
            m_port.clearError();
            if (err == QSerialPort::DeviceNotFoundError || !QFileInfo::exists(device))
                throw RotorError(kErrPortDoesNotExist, "Invalid Port Number");
            throw RotorError(kErrPortInUse, "Port already open");
        }
        Apply();
        m_port.setDataTerminalReady(m_dtr);
        m_port.setRequestToSend(m_rts);
    }

    int InBufferCount() override { return static_cast<int>(m_port.bytesAvailable()); }

    QByteArray Input() override { return m_port.isOpen() ? m_port.read(1) : QByteArray(); }

    void Output(const QByteArray& bytes) override {
        if (!m_port.isOpen()) throw RotorError(kErrPortNotOpen, "Operation valid only when the port is open");
        m_port.write(bytes);
        while (m_port.bytesToWrite() > 0)
            if (!m_port.waitForBytesWritten(1000)) break;
    }

private:
    void Apply() {
        m_port.setBaudRate(m_baud);
        m_port.setParity(m_parity);
        m_port.setDataBits(m_dataBits);
        m_port.setStopBits(m_stopBits);
        m_port.setFlowControl(QSerialPort::NoFlowControl);
    }

    QSerialPort m_port;
    int m_number = 1;
    int m_baud = 9600;
    QSerialPort::Parity m_parity = QSerialPort::NoParity;
    QSerialPort::DataBits m_dataBits = QSerialPort::Data8;
    QSerialPort::StopBits m_stopBits = QSerialPort::OneStop;
    bool m_dtr = false;
    bool m_rts = false;
};

}  // namespace

namespace RotorModule {

std::unique_ptr<RotorPort> CreateSerialPort() {
    return std::make_unique<SerialRotorPort>(nullptr);
}

}  // namespace RotorModule
