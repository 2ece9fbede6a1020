#pragma once
// The byte port a rotor talks through: the few serial-control properties the rotor needs,
// with the receive event raised per arriving character batch.

#include <QByteArray>
#include <QObject>
#include <QString>
#include <memory>

class RotorPort : public QObject {
    Q_OBJECT
public:
    static constexpr int comEvReceive = 2;

    using QObject::QObject;
    ~RotorPort() override = default;

    virtual int CommPort() const = 0;
    virtual void SetCommPort(int portNumber) = 0;
    // "baud,parity,data,stop", e.g. "9600,N,8,1".
    virtual void SetSettings(const QString& settings) = 0;
    virtual void SetDTREnable(bool on) = 0;
    virtual void SetRTSEnable(bool on) = 0;
    virtual bool PortOpen() const = 0;
    // Opening throws RotorError 8002 (no such port), 8005 (in use) or 8010 (not available).
    virtual void SetPortOpen(bool open) = 0;
    virtual int InBufferCount() = 0;
    // One character from the input buffer (empty when none).
    virtual QByteArray Input() = 0;
    // Hands the bytes to the driver; throws RotorError 8018 when closed.
    virtual void Output(const QByteArray& bytes) = 0;

signals:
    void OnComm(int commEvent);
};

namespace RotorModule {

// A serial port for one COM number. The device behind "COM<n>" is [Ports] "Com<n>" of the
// settings file when present, else the serial layer's own choice.
std::unique_ptr<RotorPort> CreateSerialPort();

}  // namespace RotorModule
