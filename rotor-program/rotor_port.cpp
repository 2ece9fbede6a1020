/*
 * Connects the rotor's port interface to the serial layer. Setters and output pass through Call,
 * which turns the layer's exceptions into RotorError, so users of RotorPort handle one error type.
 * Arrivals come back the other way, as the layer's event sent on with its event code.
 */
#include "rotor-program/rotor_port.h"

#include "platform/comm_port.h"
#include "rotor-program/rotor_module.h"

namespace {

// The rotor's port over the serial layer: one character per read, an event per arrival.
class CommRotorPort final : public RotorPort {
public:
    CommRotorPort() {
        m_port.SetRThreshold(1);
        m_port.SetInputLen(1);
        m_port.SetInputMode(Platform::comInputModeBinary);
        QObject::connect(&m_port, &Platform::CommPort::OnComm, this, [this] { emit OnComm(m_port.CommEvent()); });
    }

    int CommPort() const override { return m_port.PortNumber(); }
    void SetCommPort(int portNumber) override { Call([&] { m_port.SetCommPort(portNumber); }); }
    void SetSettings(const QString& settings) override { Call([&] { m_port.SetSettings(settings); }); }
    void SetDTREnable(bool on) override { Call([&] { m_port.SetDTREnable(on); }); }
    void SetRTSEnable(bool on) override { Call([&] { m_port.SetRTSEnable(on); }); }
    bool PortOpen() const override { return m_port.PortOpen(); }

    void SetPortOpen(bool open) override {
        if (open) {
            // [Ports] "Com<n>" of the settings names the device where the default won't do.
            const QString mapped = RotorModule::ReadIni("Ports", QString("Com%1").arg(m_port.PortNumber()));
            // Must precede opening, and the port number must already be set because it forms the
            // key. An empty result is passed on too, so it replaces a name from an earlier
            // opening.
            m_port.SetDeviceName(mapped);
        }
        Call([&] { m_port.SetPortOpen(open); });
    }

    int InBufferCount() override { return m_port.InBufferCount(); }
    // A closed port reads as empty here, without asking the serial layer.
    QByteArray Input() override { return m_port.PortOpen() ? m_port.Input() : QByteArray(); }
    void Output(const QByteArray& bytes) override { Call([&] { m_port.Output(bytes); }); }

private:
    template <class F>
    static void Call(F&& f) {
        try {
            f();
        } catch (const Platform::CommPortError& e) {
            // The number is kept, so callers can still tell the causes apart.
            throw RotorError(e.Number(), e.Description());
        }
    }

    Platform::CommPort m_port;
};

}  // namespace

namespace RotorModule {

std::unique_ptr<RotorPort> CreateSerialPort() { return std::make_unique<CommRotorPort>(); }

}  // namespace RotorModule
