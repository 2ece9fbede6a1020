/*
 * Builds, sends and decodes the datagrams exchanged with a keying program over two UDP sockets
 * supplied by the caller. Outgoing calls store what getters or later messages need, then pass
 * through Message, Send and SendByte, which writes without waiting for an answer. Incoming
 * datagrams enter at HandleMessage, which parts them by first byte: XML events become signals,
 * stored values or calls on the station ports, while raw data carries a two-character prefix. The
 * Winkey messages take their port number from init, so it has to run before them; it also resets
 * the pulse time that Isresponding reads.
 */
#include "radio/keylink_interface.h"

#include <QHostAddress>
#include <QUdpSocket>
#include <QXmlStreamReader>
#include <stdexcept>

#include "core/byte_utils.h"
#include "core/error_handler.h"
#include "core/vb_compat.h"
#include "platform/comm_port.h"
#include "radio/cw/cw_timing.h"
#include "radio/cw/shared_block.h"
#include "radio/tovo_comm.h"
#include "radio/tovo_port_manager.h"

namespace KeylinkMessages {

namespace {
const QString kCrLf = QStringLiteral("\r\n");
}  // namespace

// For example, a<b&c becomes a&lt;b&amp;c. Quotes stay as they are, which is enough because
// Message writes values as element text, not as attributes.
QString Escape(const QString& value) {
    QString out = value;
    // The ampersand first: the entities written after it keep theirs.
    out.replace(QLatin1Char('&'), QStringLiteral("&amp;"));
    out.replace(QLatin1Char('<'), QStringLiteral("&lt;"));
    out.replace(QLatin1Char('>'), QStringLiteral("&gt;"));
    return out;
}

// Only parameter values are escaped; the group and parameter names go in as given, so callers must
// pass valid element names. Group CWPort with port 0 and Value 101 gives five lines: the
// declaration, the opening tag, PortNr, Value and the closing tag.
QString Message(const QString& group, int portNr, const QList<Parameter>& parameters, bool tabbedPort) {
    QString text = QStringLiteral("<?xml version=\"1.0\"?>") + kCrLf;
    text += QLatin1Char('<') + group + QLatin1Char('>') + kCrLf;
    text += (tabbedPort ? QStringLiteral("\t") : QString()) + QStringLiteral("<PortNr>") + QString::number(portNr) +
            QStringLiteral("</PortNr>") + kCrLf;
    for (const Parameter& p : parameters) {
        // An empty name would produce tags that are not XML. An empty value is still written,
        // which the commands without an argument rely on.
        if (p.first.isEmpty()) continue;
        text += QStringLiteral("\t<") + p.first + QLatin1Char('>') + Escape(p.second) + QStringLiteral("</") + p.first +
                QLatin1Char('>') + kCrLf;
    }
    text += QStringLiteral("</") + group + QLatin1Char('>') + kCrLf;
    return text;
}

// 9 becomes 101, while 8, 12 and an already converted 101 come back unchanged, so converting twice
// does no harm.
int AdjustedPort(int port) { return (port >= 9 && port <= 11) ? port + 92 : port; }

// Names are compared with case. A repeated name gives its first text and a missing one an empty
// string, so an absent element does not fail. PortNr is not found here, because Parse keeps it
// apart.
QString Parsed::Value(const QString& name) const {
    for (const Parameter& p : elements)
        if (p.first == name) return p.second;
    return {};
}

Parsed Parse(const QByteArray& datagram) {
    QXmlStreamReader xml(datagram);
    Parsed out;
    xml.readNext();
    // The reader reports a document start even for text without a declaration, so the empty
    // version is what reveals that the declaration is missing.
    if (xml.tokenType() != QXmlStreamReader::StartDocument || xml.documentVersion().isEmpty())
        throw std::runtime_error("not a link message: no XML declaration");
    if (!xml.readNextStartElement()) throw std::runtime_error("not a link message: no event element");
    out.root = xml.name().toString();
    // Each pass takes one child of the root; readElementText reads through the child's end tag,
    // which keeps the loop in step. A child with elements of its own is an error to
    // readElementText, ends the loop and is thrown below. A repeated PortNr keeps the last number.
    while (xml.readNextStartElement()) {
        const QString name = xml.name().toString();
        const QString text = xml.readElementText();
        if (name == QLatin1String("PortNr"))
            out.portNr = VB::CInt(VB::Val(text));
        else
            out.elements.append({name, text});
    }
    while (!xml.atEnd()) xml.readNext();
    // The document has been read to its end by now, so a datagram cut short or with text after the
    // root is rejected as well, and no partial result is returned.
    if (xml.hasError()) throw std::runtime_error(xml.errorString().toStdString());
    return out;
}

}  // namespace KeylinkMessages

using KeylinkMessages::AdjustedPort;
using KeylinkMessages::Parameter;

namespace {
// The spelling is part of the protocol: SetValue and the CTSChanged event compare with exactly
// "True".
QString Bool(bool on) { return on ? QStringLiteral("True") : QStringLiteral("False"); }
QString Num(int n) { return QString::number(n); }
}  // namespace

// The sockets are not owned and must outlive this object or be null, which the methods using them
// check. Nothing is connected here, so the owner must pass arriving datagrams to HandleMessage.
KeylinkInterface::KeylinkInterface(QUdpSocket* incoming, QUdpSocket* outgoing, QObject* parent)
    : QObject(parent), m_incoming(incoming), m_outgoing(outgoing) {}

KeylinkInterface::~KeylinkInterface() = default;

// False until a first pulse, as the time starts out invalid. A pulse 9 seconds old still counts,
// one 10 seconds old does not.
bool KeylinkInterface::Isresponding() const {
    return m_lastPulse.isValid() && m_lastPulse.secsTo(CW::UtcNow()) < 10;
}

void KeylinkInterface::Post(const QString& group, int portNr, const QList<Parameter>& parameters) {
    Send(KeylinkMessages::Message(group, portNr, parameters));
}

// Looks up the port by the number given to SetCWPort, not the adjusted one. Null when there is no
// port manager or no such port, so callers must check.
Platform::CommPort* KeylinkInterface::CommPort() const {
    TovoPortManager* manager = ThePortManager();
    TovoPort* port = manager ? manager->item(m_cwPort) : nullptr;
    return port ? port->CommPort() : nullptr;
}

// Without an outgoing socket the bytes are dropped silently, though the setters have already
// changed their stored values.
void KeylinkInterface::SendByte(const QByteArray& bytes) {
    if (!m_outgoing) return;
    m_outgoing->writeDatagram(bytes, QHostAddress(QHostAddress::LocalHost), KeylinkMessages::kKeyingProgramPort);
}

void KeylinkInterface::Send(const QString& text) { SendByte(text.toLatin1()); }

void KeylinkInterface::SetCWPort(int port) {
    // The unadjusted number is kept, since CommPort looks it up and the CW commands adjust it
    // themselves. For port 9, 9 is stored and 101 sent, as Value rather than PortNr.
    m_cwPort = port;
    Post(QStringLiteral("CWPort"), 0, {{QStringLiteral("Value"), Num(AdjustedPort(port))}});
}

void KeylinkInterface::SetCWPortAddress(int address) { SetValue(QStringLiteral("CWPortAddress"), Num(address)); }

void KeylinkInterface::SetAppPath(const QString& path) { Post(QStringLiteral("AppPath"), 0, {{QStringLiteral("Value"), path}}); }

void KeylinkInterface::SetBufPTT(bool on, bool disablePttPin) {
    Post(QStringLiteral("SetBufPTT"), 0, {{QStringLiteral("IsOn"), Bool(on)}, {QStringLiteral("IsDisablePTTPin"), Bool(disablePttPin)}});
}

// Every property is forwarded, unknown names included; the three tested here are also kept
// locally.
void KeylinkInterface::SetValue(const QString& property, const QString& value) {
    if (property == QLatin1String("FSPortAddress")) m_fsPortAddress = VB::CInt(VB::Val(value));
    if (property == QLatin1String("IsWinkeySidetone")) m_isWinkeySidetone = value == QLatin1String("True");
    if (property == QLatin1String("CutNumberStyle")) m_cutNumberStyle = VB::CInt(VB::Val(value));
    Post(property, 0, {{QStringLiteral("Value"), value}});
}

void KeylinkInterface::Setwpm(int speed) {
    // SetValue does not keep wpm, so only a speed set through this method shows up in wpm().
    m_wpm = speed;
    SetValue(QStringLiteral("wpm"), Num(speed));
}

void KeylinkInterface::SetIsCWWindowOpen(bool open) {
    Post(QStringLiteral("IsCWWindowOpen"), 0, {{QStringLiteral("Value"), Bool(open)}});
}

void KeylinkInterface::SetManualSpeed(int speed) {
    Post(QStringLiteral("SetManualSpeed"), 0, {{QStringLiteral("Value"), Num(speed)}});
}

void KeylinkInterface::Tune() { Post(QStringLiteral("Tune"), 0, {{QStringLiteral("Value"), QString()}}); }
void KeylinkInterface::TuneStop() { Post(QStringLiteral("TuneStop"), 0, {{QStringLiteral("Value"), QString()}}); }
void KeylinkInterface::ExitProgram() { Post(QStringLiteral("ExitProgram"), 0, {{QStringLiteral("Value"), QString()}}); }

// The order matters: the answer socket and the open station ports are closed before the keying
// program is told to reset. Answers sent before the bind below are lost, and the station ports are
// not reopened here.
void KeylinkInterface::Reset() {
    if (m_incoming) m_incoming->close();
    if (TovoPortManager* manager = ThePortManager())
        for (const auto& p : *manager)
            if (p->CommPort() && p->CommPort()->PortOpen()) p->CommPort()->SetPortOpen(false);
    Post(QStringLiteral("Reset"), 0, {{QStringLiteral("Value"), QString()}});
    CW::Wait(1000);
    // A socket can be bound only while unbound, hence the close at the start.
    if (m_incoming) m_incoming->bind(QHostAddress(QHostAddress::LocalHost), KeylinkMessages::kAnswerPort);
}

void KeylinkInterface::SetFSComPort(int port) {
    m_fsPortNumber = port;
    Post(QStringLiteral("FSComPort"), 0, {{QStringLiteral("Value"), Num(port)}});
}

void KeylinkInterface::PutChar(const QString& text) {
    Post(QStringLiteral("WinkeyPutChar"), m_winkeyPortNr, {{QStringLiteral("Value"), text}});
}

void KeylinkInterface::SetWinkeyValue(const QString& name, const QString& value) {
    Post(name, m_winkeyPortNr, {{QStringLiteral("Value"), value}});
}

// Unlike Setwpm, this addresses the Winkey port and leaves wpm() as it was.
void KeylinkInterface::SetWPM(int speed) { SetWinkeyValue(QStringLiteral("SetPinAndBufWPM"), Num(speed)); }

void KeylinkInterface::SetIsWinKey(bool on) {
    m_isWinKey = on;
    Post(QStringLiteral("IsWinkey"), m_winkeyPortNr, {{QStringLiteral("Value"), Bool(on)}});
}

void KeylinkInterface::term() {
    // Zero means init has not named a port yet. The number survives term, so a second call sends
    // Term again.
    if (m_winkeyPortNr == 0) return;
    Post(QStringLiteral("Term"), m_winkeyPortNr, {{QStringLiteral("Value"), QString()}});
}

void KeylinkInterface::init(int port) {
    // Not responding until the keying program's first Pulse.
    m_lastPulse = QDateTime(QDate(1900, 1, 1), QTime(0, 0), Qt::UTC);
    // Must be set before SetIsWinKey, which puts it in its message. For port 5 this sends IsWinkey
    // to port 5, CWPort with Value 5, then Init to port 5.
    m_winkeyPortNr = port;
    SetIsWinKey(true);
    SetCWPort(port);
    Post(QStringLiteral("Init"), port, {{QStringLiteral("Value"), QString()}});
}

void KeylinkInterface::CallChanged() {
    Post(QStringLiteral("CallChanged"), AdjustedPort(m_cwPort), {{QStringLiteral("Value"), QString()}});
}

void KeylinkInterface::StopSending() {
    // Cleared at once, without waiting for the StoppedSending event, so the next short
    // SetCWControlString sends stopit as True.
    m_isSending = false;
    Post(QStringLiteral("StopSending"), AdjustedPort(m_cwPort), {{QStringLiteral("Value"), QString()}});
}

void KeylinkInterface::SendCW(const QString& text, bool initial) {
    Post(QStringLiteral("SendCW"), AdjustedPort(m_cwPort),
         {{QStringLiteral("SendString"), text}, {QStringLiteral("Initial"), Bool(initial)}});
}

// Goes to the port chosen with SetComport, whereas SendCW and StopSending use the one from
// SetCWPort. The mode argument is ignored.
void KeylinkInterface::sendstr(const QString& text, const QString&, int delay) {
    // Stays set until StopSending is called; completion events from the keying program do not
    // clear it.
    m_isSending = true;
    Post(QStringLiteral("CWSendStr"), AdjustedPort(m_cwPortToSendOn),
         {{QStringLiteral("CWString"), text}, {QStringLiteral("Delay"), Num(delay)}});
}

void KeylinkInterface::SetCWControlString(const QString& myCall, const QString& call, int speed, int number) {
    SetCWControlString(myCall, call, speed, number, !m_isSending, CW::IsPreventStop());
}

void KeylinkInterface::SetCWControlString(const QString& myCall, const QString& call, int speed, int number, bool stop,
                                          bool preventStop) {
    // -3 becomes 0 and 123456 becomes 99999; the limited number is both sent and returned by
    // LastSerialNumber.
    m_lastNumber = std::clamp(number, 0, 99999);
    // Sends a wpm message of its own, so one call puts two datagrams on the wire, the speed first.
    Setwpm(speed);
    // Calls Message directly because Post has no way to leave out the tab.
    Send(KeylinkMessages::Message(QStringLiteral("CWControlString"), AdjustedPort(m_cwPortToSendOn),
                                  {{QStringLiteral("mycall"), myCall},
                                   {QStringLiteral("callsign"), call},
                                   {QStringLiteral("speed"), Num(speed)},
                                   {QStringLiteral("qsonumber"), Num(m_lastNumber)},
                                   {QStringLiteral("stopit"), Bool(stop)},
                                   {QStringLiteral("preventstop"), Bool(preventStop)}},
                                  false));
}

// ---------------------------------------------------------------- receiving

void KeylinkInterface::HandleMessage(const QByteArray& datagram, const QHostAddress& sender) {
    // Only the keying program on this computer may stop sending or write the shared block.
    if (!sender.isLoopback()) return;
    // Raw messages begin with TT or two digits, so the first byte is enough to tell the kinds
    // apart.
    if (datagram.startsWith('<')) {
        HandleXMLMessage(datagram);
        return;
    }
    HandleNonXMLMessage(datagram);
    CommonWithVemb::WriteErrorLog(QStringLiteral("Received") + TovoLoggerCommon::HexDump(datagram));
}

void KeylinkInterface::HandleXMLMessage(const QByteArray& datagram) {
    // Parse throws on malformed text, so it runs inside the guard and ahead of the branches: a bad
    // datagram changes no state and raises no signal. An unknown root is ignored.
    CommonWithVemb::GuardAlways(QStringLiteral("EntryWindow"), "HandleXMLMessage", [&] {
        const KeylinkMessages::Parsed m = KeylinkMessages::Parse(datagram);
        const QString value = m.Value(QStringLiteral("Value"));
        const QString& root = m.root;
        if (root == QLatin1String("WinkeyVersion")) {
            m_winkeyVersion = value;
            emit WinkeyVersion(value);
        } else if (root == QLatin1String("CallSent")) {
            m_callSent = value;
        } else if (root == QLatin1String("CallFinished")) {
            emit CallFinished();
        } else if (root == QLatin1String("MessageCompleted")) {
            emit MessageCompleted();
        } else if (root == QLatin1String("PaddleInterrupt")) {
            emit PaddleInterrupt();
        } else if (root == QLatin1String("SendingError")) {
            emit SendingError();
        } else if (root == QLatin1String("StoppedSending")) {
            emit StoppedSending();
        } else if (root == QLatin1String("TwoThirdsFull")) {
            emit TwoThirdsFull();
        } else if (root == QLatin1String("WinkeyNotDetected")) {
            emit WinkeyNotDetected();
        } else if (root == QLatin1String("FSOnDetected")) {
            emit FSOnDetected();
        } else if (root == QLatin1String("OnComm")) {
            emit OnComm(m.portNr);
        } else if (root == QLatin1String("WinkeyManualSpeed")) {
            emit WinkeyManualSpeed(VB::CInt(VB::Val(value)));
        } else if (root == QLatin1String("Pulse")) {
            // Stored before the signal, so that a slot asking Isresponding already gets true.
            m_lastPulse = CW::UtcNow();
            emit Pulse();
        } else if (root == QLatin1String("DSRHolding") || root == QLatin1String("Ring") ||
                   root == QLatin1String("CDChanged")) {
            TovoPortManager* manager = ThePortManager();
            TovoPort* port = manager ? manager->item(m.portNr) : nullptr;
            // The arrival of the event is what counts; its Value is not read.
            if (port && port->IsComport() && port->IsAllowExtInterrupts()) emit ExternalPTT(m.portNr);
        } else if (root == QLatin1String("SentCharacters")) {
            CW::PutSentText(value);
        } else if (root == QLatin1String("SpeedChange")) {
            CW::SetRecordSpeed(VB::CInt(VB::Val(value)));
        } else if (root == QLatin1String("CTSChanged")) {
            TovoPortManager* manager = ThePortManager();
            TovoPort* port = manager ? manager->item(m.portNr) : nullptr;
            // The cast also gives null for a port without a control or with one of another kind,
            // and the event is then dropped. Any value other than True clears the line.
            if (auto* link = port ? dynamic_cast<TovoComm*>(port->CommPort()) : nullptr)
                link->SetCTSHolding(value == QLatin1String("True"));
        }
    });
}

void KeylinkInterface::HandleNonXMLMessage(const QByteArray& datagram) {
    const QString where = QString::fromLatin1(datagram.left(2));
    CommonWithVemb::GuardAlways(
        QStringLiteral("EntryWindow"), QStringLiteral("HandleNonXMLMessage - ") + where,
        [&] {
            if (where == QLatin1String("TT")) {
                emit TelnetReceived(datagram.mid(2));
                return;
            }
            // The length is tested first because a datagram may be shorter than two bytes, and
            // indexing would then run past the end.
            if (where.size() != 2 || !where[0].isDigit() || !where[1].isDigit()) return;
            // "07ABC" hands the bytes ABC to port 7; two digits limit the port numbers to 99.
            const int portNr = where.toInt();
            TovoPortManager* manager = ThePortManager();
            TovoPort* port = manager ? manager->item(portNr) : nullptr;
            auto* link = port ? dynamic_cast<TovoComm*>(port->CommPort()) : nullptr;
            // Beyond this point manager and port are non-null too, since link can only come from
            // them; the code below relies on that.
            if (!link) return;
            // The data must be in place before anyone is told, because receivers fetch it from the
            // port's control.
            link->SetInp(datagram.mid(2));
            // An SO2R controller's replies go to its port; the other roles take the data
            // from the port's control when told.
            if (manager->SerialControlPortFor(0) == port)
                port->MK2ROnComm();
            else
                emit PortDataArrived(portNr);
        },
        TovoLoggerCommon::HexDump(datagram));
}
