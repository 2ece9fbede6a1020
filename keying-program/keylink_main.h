#pragma once
// The keying program's hidden form: the serial controls of every port it serves, the keyer
// detection, keep-alive and shut-down timers, and the routing of serial events.

#include <QObject>
#include <QTimer>
#include <memory>
#include <vector>

#include "platform/comm_port.h"

namespace Keylink {

class CWInt;
class Winkey;

// One serial control of the form. Its port is either opened here (a keyer port), or lent by
// the logger, which keeps the port for CAT and hands over its descriptor so that keying only
// flips the modem lines.
class KeyingPort : public Platform::CommPort {
    Q_OBJECT
public:
    explicit KeyingPort(QObject* parent = nullptr) : Platform::CommPort(parent) {}
    ~KeyingPort() override;

    bool IsOpen() const { return m_lentFd >= 0 || PortOpen(); }
    void SetDTR(bool on);
    void SetRTS(bool on);
    bool DSR() const;

    // The logger's descriptor of this port (owned from now on); -1 takes it back.
    void Lend(int fd);
    int LentFd() const { return m_lentFd; }

private:
    int m_lentFd = -1;
};

class KeylinkMain : public QObject {
    Q_OBJECT
public:
    explicit KeylinkMain(QObject* parent = nullptr);
    ~KeylinkMain() override;

    QTimer WinkeyInit;
    QTimer KeepAlive;
    QTimer ShutdownTimer;

    // The control serving COM number index; a new element is loaded when none has it.
    KeyingPort* CommPortFor(int index);
    int ElementCount() const { return static_cast<int>(MSComm1.size()); }
    KeyingPort* Element(int i) const { return MSComm1.at(static_cast<size_t>(i)).get(); }

    void SetObjects(Winkey* winkey, CWInt* cw);
    Winkey* WinkeyObject() const { return m_winkey; }
    CWInt* KeyingObject() const { return m_cw; }
    int DetectionTicks() const { return m_counter; }

    void MSComm1_OnComm(int index);
    void WinkeyInit_Timer();
    void KeepAlive_Timer();
    void ShutdownTimer_Timer();

signals:
    // The form is unloaded: the program ends.
    void Unloaded();

private:
    std::vector<std::unique_ptr<KeyingPort>> MSComm1;
    Winkey* m_winkey = nullptr;
    CWInt* m_cw = nullptr;
    int m_counter = 0;
};

}  // namespace Keylink
