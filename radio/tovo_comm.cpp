/*
 * Forwards the state of a serial control to the keying program and buffers what comes back. The
 * property setters update local state and then call Post, which tags the message with the COM
 * number. Received data enters through SetInp, waits in one of two buffers and leaves through
 * Input. Without a link object, messages and output are dropped silently, although the local state
 * still changes.
 */
#include "radio/tovo_comm.h"

#include "core/byte_utils.h"
#include "core/error_handler.h"
#include "radio/cw/cw_timing.h"
#include "radio/globals.h"
#include "radio/keylink_interface.h"

namespace {
QString TovoCommBool(bool on) { return on ? QStringLiteral("True") : QStringLiteral("False"); }
}  // namespace

TovoComm::TovoComm(QObject* parent) : Platform::CommPort(parent) {}

KeylinkInterface* TovoComm::KeylinkInt() const { return dynamic_cast<KeylinkInterface*>(gCWInt); }

void TovoComm::Post(const QString& property, const QString& value) {
    if (KeylinkInterface* link = KeylinkInt())
        link->Send(KeylinkMessages::Message(property, m_commNumber, {{QStringLiteral("Value"), value}}));
}

void TovoComm::SetCommPort(int portNumber) {
    // The base class takes a new number only while closed, but m_commNumber, which marks later
    // messages and output, changes at once.
    if (!m_open) Platform::CommPort::SetCommPort(portNumber);
    m_commNumber = portNumber;
    Post(QStringLiteral("CommPort"), QString::number(portNumber));
}

void TovoComm::SetSettings(const QString& settings) {
    Platform::CommPort::SetSettings(settings);
    Post(QStringLiteral("Settings"), settings);
}

void TovoComm::SetHandshaking(int value) {
    Platform::CommPort::SetHandshaking(value);
    Post(QStringLiteral("Handshaking"), QString::number(value));
}

void TovoComm::SetInputLen(int n) {
    Platform::CommPort::SetInputLen(n);
    Post(QStringLiteral("InputLen"), QString::number(n));
}

void TovoComm::SetRThreshold(int n) {
    Platform::CommPort::SetRThreshold(n);
    Post(QStringLiteral("RThreshold"), QString::number(n));
}

void TovoComm::SetInputMode(int mode) {
    Platform::CommPort::SetInputMode(mode);
    Post(QStringLiteral("InputMode"), QString::number(mode));
}

void TovoComm::SetPortOpen(bool open) {
    m_open = open;
    Post(QStringLiteral("PortOpen"), TovoCommBool(open));
    // The keying program closes the port before anything else may open it.
    if (!open) CW::Wait(100);
}

void TovoComm::SetRTSEnable(bool on) {
    Platform::CommPort::SetRTSEnable(on);
    Post(QStringLiteral("RTSEnable"), TovoCommBool(on));
}

void TovoComm::SetDTREnable(bool on) {
    Platform::CommPort::SetDTREnable(on);
    Post(QStringLiteral("DTREnable"), TovoCommBool(on));
}

void TovoComm::SetInp(const QByteArray& data) {
    // The mode at arrival picks the buffer. Input reads by the mode at that later moment, so a
    // mode change between the two leaves data waiting.
    if (InputMode() == Platform::comInputModeBinary)
        m_bytes.append(data);
    else
        m_text.append(data);
}

QByteArray TovoComm::Input() {
    if (InputMode() == Platform::comInputModeText) {
        QByteArray out;
        out.swap(m_text);
        return out;
    }
    if (InputLen() == 0) {
        QByteArray out;
        out.swap(m_bytes);
        return out;
    }
    // With "AB" buffered, this returns "A" and keeps "B" for the next call; an empty buffer gives
    // an empty array.
    const QByteArray first = m_bytes.left(1);
    m_bytes.remove(0, 1);
    if (!m_bytes.isEmpty())
        CommonWithVemb::WriteErrorLog(QStringLiteral("Remaining") + TovoLoggerCommon::HexDump(m_bytes));
    return first;
}

void TovoComm::Output(const QByteArray& bytes) {
    KeylinkInterface* link = KeylinkInt();
    if (!link) return;
    // COM 3 sends the prefix "03", COM 12 sends "12".
    link->SendByte(QStringLiteral("%1").arg(m_commNumber, 2, 10, QLatin1Char('0')).toLatin1() + bytes);
}

void TovoComm::Pulse() { m_lastPulse = CW::UtcNow(); }
