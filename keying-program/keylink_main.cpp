/*
 * Holds the serial ports used for keying and the timers around the Winkey. A port drives its lines
 * through a lent descriptor when it has one and through its own open port otherwise. Port events
 * pass through MSComm1_OnComm, which gives received data on the Winkey's port to the Winkey and
 * raises the rest on the keying object. SetObjects supplies both objects; until then the handlers
 * skip them.
 */
#include "keying-program/keylink_main.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include "keying-program/cw_int.h"
#include "keying-program/winkey.h"

namespace Keylink {

KeyingPort::~KeyingPort() { Lend(-1); }

// The port owns the lent descriptor: lending another closes the previous one, and a negative value
// just ends the loan.
void KeyingPort::Lend(int fd) {
    if (m_lentFd >= 0) ::close(m_lentFd);
    m_lentFd = fd;
}

// The ioctl sets or clears this one bit and leaves the other modem lines alone. With no loan and
// the port closed, nothing happens.
void KeyingPort::SetDTR(bool on) {
    if (m_lentFd >= 0) {
        int bit = Platform::LineDTR;
        ::ioctl(m_lentFd, on ? TIOCMBIS : TIOCMBIC, &bit);
    } else if (PortOpen()) {
        SetDTREnable(on);
    }
}

void KeyingPort::SetRTS(bool on) {
    if (m_lentFd >= 0) {
        int bit = Platform::LineRTS;
        ::ioctl(m_lentFd, on ? TIOCMBIS : TIOCMBIC, &bit);
    } else if (PortOpen()) {
        SetRTSEnable(on);
    }
}

bool KeyingPort::DSR() const {
    if (m_lentFd >= 0) {
        int bits = 0;
        // A failed query reads as an inactive line.
        return ::ioctl(m_lentFd, TIOCMGET, &bits) == 0 && (bits & Platform::LineDSR);
    }
    return DSRHolding();
}

KeylinkMain::KeylinkMain(QObject* parent) : QObject(parent) {
    // Only the intervals are set here; no timer is started.
    WinkeyInit.setInterval(5000);
    KeepAlive.setInterval(60000);
    ShutdownTimer.setInterval(3000);
    connect(&WinkeyInit, &QTimer::timeout, this, &KeylinkMain::WinkeyInit_Timer);
    connect(&KeepAlive, &QTimer::timeout, this, &KeylinkMain::KeepAlive_Timer);
    connect(&ShutdownTimer, &QTimer::timeout, this, &KeylinkMain::ShutdownTimer_Timer);
    CommPortFor(1);  // element 0, present from the start
}

KeylinkMain::~KeylinkMain() = default;

KeyingPort* KeylinkMain::CommPortFor(int index) {
    for (const auto& p : MSComm1)
        if (p->PortNumber() == index) return p.get();
    auto port = std::make_unique<KeyingPort>(this);
    const int element = static_cast<int>(MSComm1.size());
    port->SetIndex(element);
    if (index >= 1) port->SetCommPort(index);
    // The handler captures the element's position, which matches because the port is appended
    // right after.
    connect(port.get(), &Platform::CommPort::OnComm, this, [this, element] { MSComm1_OnComm(element); });
    MSComm1.push_back(std::move(port));
    return MSComm1.back().get();
}

void KeylinkMain::SetObjects(Winkey* winkey, CWInt* cw) {
    m_winkey = winkey;
    m_cw = cw;
}

void KeylinkMain::MSComm1_OnComm(int index) {
    KeyingPort* port = Element(index);
    if (m_winkey && m_winkey->CommPort() && m_winkey->CommPort()->PortNumber() == port->PortNumber() &&
        port->CommEvent() == Platform::comEvReceive) {
        m_winkey->OnComm();
        return;
    }
    // Listeners get a zero-based number, so port 3 is raised as 2.
    if (m_cw) m_cw->RaiseOnComm(port->PortNumber() - 1);
}

void KeylinkMain::WinkeyInit_Timer() {
    if (Winkey::gRevision != 0) {
        WinkeyInit.stop();
        m_counter = 0;
        return;
    }
    // The first tick stops the timer and tries init once more. If the timer then runs again with
    // the revision still 0, the next tick only counts and the one after reports that no Winkey was
    // detected.
    switch (m_counter) {
        case 0:
            m_counter = 1;
            WinkeyInit.stop();
            if (m_winkey) m_winkey->init(Winkey::gLastInitPort, true);
            break;
        case 1: m_counter = 2; break;
        default:
            if (m_cw) m_cw->WinkeyNotDetected();
            m_counter = 0;
            WinkeyInit.stop();
            break;
    }
}

void KeylinkMain::KeepAlive_Timer() {
    if (m_cw && m_cw->IsWinkey() && Winkey::gRevision >= 20 && m_winkey) m_winkey->SendKeepAlive();
}

void KeylinkMain::ShutdownTimer_Timer() {
    // A QTimer repeats by default, so it is stopped before Unloaded is emitted.
    ShutdownTimer.stop();
    emit Unloaded();
}

}  // namespace Keylink
