/*
 * Drives one rotator controller over a serial port, in the dialect its type code selects. A turn
 * goes from GoAzi through TurnCommand or ProsistelCTurn to Send, and the pacer hands the bytes to
 * Write. Replies arrive through the port's event in OnComm, which picks the handler that gathers
 * bytes in m_message and reports a heading. LoadINI sets the type on which the port settings,
 * commands and parsing depend, so it has to run before OpenPort. The offset stored by the last
 * GoAzi also converts the replies of the M2 and Prosistel handlers.
 */
#include "rotor-program/rotor.h"

#include <QDebug>
#include <cmath>

#include "platform/msg_box.h"
#include "rotor-program/rotor_form.h"
#include "rotor-program/rotor_module.h"
#include "rotor-program/rotor_port.h"

using namespace RotorModule;

namespace {

constexpr char CR = '\r';
constexpr char STX = '\x02';
const QString kForm = QStringLiteral("RotorForm");

// Appends the values one at a time, because a string literal handed to QByteArray would end at its
// first zero byte.
QByteArray Bytes(std::initializer_list<int> values) {
    QByteArray out;
    for (int v : values) out.append(static_cast<char>(v));
    return out;
}

QByteArray Ascii(const QString& text) { return text.toLatin1(); }

// The poll and stop packets of both SPID protocols: "W", ten zero bytes, the command, 20.
QByteArray SpidPacket(int command) {
    // The packet is 1 + 10 + 2 = 13 bytes long, the same length as the AlfaSpid turn commands
    // built in TurnCommand.
    return QByteArray("W") + QByteArray(10, '\0') + Bytes({command, 0x20});
}

QString UnsupportedText(int code) { return QString("Unsupported Rotor type = %1").arg(code); }

}  // namespace

// The table is indexed by RotorTypeCode, so its order must follow the enum: code 6 gives
// "RC2800P-A". A code outside 0 to 11 gives a null string instead of reading past the table.
QString RotorTypeName(int code) {
    static const char* const names[kRotorTypeCount] = {
        "None",      "DCU1",     "M2Orion",  "Prosistel",     "AlfaSpid",    "Yaesu",
        "RC2800P-A", "Rotor-EZ", "AlfaSpid ROT2", "Prosistel C", "Prosistel D", "RC2800PX"};
    return code >= 0 && code < kRotorTypeCount ? QString(names[code]) : QString();
}

using Kind = CommandPacer::Kind;
using Steps = CommandPacer::Steps;

// The pacer calls back into this object to send. Write throws when no port is set, and for a
// delayed step the Trap in GoAzi or StopRotor has already ended, so such errors need the handler
// installed here.
Rotor::Rotor(QObject* parent) : QObject(parent), m_pacer([this](const QByteArray& bytes) { Write(bytes); }) {
    // The rest of a command goes out later, from the pacer's timer: not the operator's doing.
    m_pacer.SetFailureHandler([](const QString& tag, const std::exception& error) {
        OutsideInput notTheOperator;
        RotorErrorHandler(kForm, tag, error);
    });
}

// Moves the event connection from the old port to the new one, so a replaced port can no longer
// feed bytes into this rotor. Passing null just detaches. The port is neither opened, closed nor
// deleted here.
void Rotor::SetCommPort(RotorPort* port) {
    if (m_commPort == port) return;
    if (m_commPort) QObject::disconnect(m_commPort, nullptr, this, nullptr);
    m_commPort = port;
    if (!m_commPort) return;
    connect(m_commPort, &RotorPort::OnComm, this, [this](int event) {
        if (event != RotorPort::comEvReceive) return;
        OutsideInput fromDevice;
        OnComm();
    });
}

// Gives baud rate, parity, data bits and stop bits. An unsupported type, kRotorNone included,
// raises an alert and gives an empty string, on which OpenPort leaves the port closed.
QString Rotor::Settings() const {
    switch (m_rotorType) {
        case kRotorDCU1:
        case kRotorEZ: return "4800,N,8,1";
        case kRotorAlfaSpid: return "1200,N,8,1";
        case kRotorAlfaSpidROT2: return "600,N,8,1";
        case kRotorM2Orion:
        case kRotorProsistel:
        case kRotorYaesu:
        case kRotorRC2800PA:
        case kRotorProsistelC:
        case kRotorProsistelD:
        case kRotorRC2800PX: return "9600,N,8,1";
        default: Alert(UnsupportedText(m_rotorType), vbOKOnly); return {};
    }
}

void Rotor::OpenPort() {
    if (!m_commPort) return;
    // Steps still waiting belong to the earlier connection; they are dropped so that the tail of
    // an old command can't go out on the reopened port.
    m_pacer.Clear();
    try {
        // Closing comes first, so reopening after a change of type applies that type's baud rate.
        if (m_commPort->PortOpen()) m_commPort->SetPortOpen(false);
        const QString settings = Settings();
        if (settings.isEmpty()) return;
        m_commPort->SetSettings(settings);
        m_commPort->SetDTREnable(true);
        m_commPort->SetRTSEnable(true);
        m_commPort->SetPortOpen(true);
    } catch (const RotorError& e) {
        if (e.Number() == kErrPortInUse)
            Alert(QString("Com%1 is already in use by another program.").arg(m_portNumber), vbCritical,
                  "Rotor Setup Error");
        else if (e.Number() == kErrPortDoesNotExist)
            Alert(QString("Com%1 does not exist on this computer.").arg(m_portNumber), vbCritical,
                  "Rotor Setup Error");
        else
            RotorErrorHandler(kForm, "Rotor.Openport", e);
    } catch (const std::exception& e) {
        RotorErrorHandler(kForm, "Rotor.Openport", e);
    }
}

void Rotor::ClosePort() {
    m_pacer.Clear();
    if (m_commPort && m_commPort->PortOpen()) m_commPort->SetPortOpen(false);
}

void Rotor::Write(const QByteArray& bytes) {
    if (!m_commPort) throw RotorError(kErrPortNotOpen, QString("Com%1 has no serial port").arg(m_portNumber));
    m_commPort->Output(bytes);
}

void Rotor::Send(Kind kind, Steps steps, const QString& tag) { m_pacer.Submit(kind, std::move(steps), tag); }

// Runs after the port is opened and again when HandleM2Reply sees a reply starting with "*M2", so
// it must stay repeatable. Types without a case here need no opening bytes, and nothing is queued
// while the port is closed.
void Rotor::InitializeIndividualRotor() {
    if (!m_commPort || !m_commPort->PortOpen()) return;
    switch (m_rotorType) {
        case kRotorM2Orion:
        case kRotorRC2800PX:
            Send(Kind::Other, {CommandPacer::Wait(500), CommandPacer::Bytes(QByteArray(22, 'A') + CR)},
                 "Rotor.Initialize");
            break;
        case kRotorRC2800PA:
            Send(Kind::Other,
                 {CommandPacer::Bytes(QByteArray("U") + CR), CommandPacer::Wait(100),
                  CommandPacer::Bytes(QByteArray(1, CR))},
                 "Rotor.Initialize");
            break;
        case kRotorProsistel:
        case kRotorProsistelD: Send(Kind::Other, {CommandPacer::Bytes("?")}, "Rotor.Initialize"); break;
        default: break;
    }
}

// The result tells whether a complete settings entry exists, not whether the port opened: OpenPort
// reports its own failures, and the start-up bytes are skipped on a closed port. Port 0 is refused
// before any member changes.
bool Rotor::Initialize(int port) {
    if (port == 0) return false;
    m_portNumber = port;
    const bool defined = LoadINI();
    if (defined) {
        OpenPort();
        // Starting as stopped matters to HandleM2Reply, which signals the end of a turn only when
        // the rotor was already marked stopped.
        m_isStopped = true;
        Trap(kForm, "Rotor.Initialize", [this] { InitializeIndividualRotor(); });
    }
    return defined;
}

// Reads "port-type-description": "3-9-Tower-West" gives m_port 3, type 9 and the description
// "Tower-West". An entry that breaks off early returns false, but the parts before the break are
// already stored: "3-9" still sets the port and the type.
bool Rotor::LoadINI() {
    m_storedValue = ReadIni("Rotors", QString("Com%1").arg(m_portNumber));
    if (m_storedValue.size() <= 2) return false;
    // Only the first two separators count: a description may itself hold "-".
    const int first = m_storedValue.indexOf('-');
    m_port = static_cast<qint32>(Val(first < 0 ? m_storedValue : m_storedValue.left(first)));
    if (first < 0) return false;
    const int second = m_storedValue.indexOf('-', first + 1);
    const QString type = second < 0 ? m_storedValue.mid(first + 1) : m_storedValue.mid(first + 1, second - first - 1);
    m_rotorType = static_cast<qint16>(Val(type));
    if (second < 0) return false;
    m_description = m_storedValue.mid(second + 1);
    return true;
}

// Writes the form that LoadINI reads. Type None on a positive port number stores an empty value
// instead, which LoadINI rejects by its length, so the rotor counts as undefined at the next
// start.
void Rotor::SaveINI() {
    m_storedValue = QString("%1-%2-%3").arg(m_port).arg(m_rotorType).arg(m_description);
    const QString key = QString("Com%1").arg(m_portNumber);
    if (m_rotorType != kRotorNone || m_portNumber <= 0)
        WriteIni("Rotors", key, m_storedValue);
    else
        WriteIni("Rotors", key, QString());
}

// Converts a compass heading to the controller's scale: heading 350 with offset 20 gives 370,
// wrapped to 10. It wraps only once, so the sum must lie between -360 and 720, and exactly 360
// stays 360. With bidirectional set, a result above 180 uses the opposite end of the antenna: 270
// becomes 90, and m_bidirectionalOffset records -180.
double Rotor::RotorAzi(double heading, double offset, bool bidirectional) {
    double x = heading + offset;
    if (x > 360) x -= 360;
    if (x < 0) x += 360;
    m_bidirectionalOffset = 0;
    if (bidirectional && x > 180) {
        m_bidirectionalOffset = -180;
        x -= 180;
    }
    return x;
}

// Takes the offset out again, so a controller reading of 10 with offset 20 gives -10, wrapped to
// 350. The half turn of a bidirectional move is not undone here.
double Rotor::DesiredAzi(double raw, double offset) const {
    double x = raw - offset;
    if (x > 360) x -= 360;
    if (x < 0) x += 360;
    return x;
}

// Expects a heading already on the controller's scale. For 45 a DCU1 gets "AP1045;" and a Yaesu
// gets "M045" with a carriage return. A type without a turn command gives an empty array, which
// GoAzi reports as unsupported.
QByteArray Rotor::TurnCommand(double az) const {
    switch (m_rotorType) {
        case kRotorDCU1:
        case kRotorEZ: return Ascii("AP1" + FormatZeroPadded(az, 3) + ";");
        case kRotorM2Orion:
        case kRotorRC2800PX: return Ascii("A" + FormatOneDecimal(az)) + CR;
        case kRotorRC2800PA: return Ascii(FormatWhole(az)) + CR;
        case kRotorProsistel:
        case kRotorProsistelD: return STX + Ascii("AG" + FormatWhole(az)) + CR;
        case kRotorProsistelC:
            return STX + Ascii(QString::number(static_cast<long long>(std::floor(az)))) + CR;
        case kRotorAlfaSpid:
            // Both AlfaSpid forms send the heading with 360 added, so 90 goes out as 450;
            // HandleAlfaSpidPacket subtracts the 360 from the replies.
            return Ascii("W" + FormatZeroPadded(az + 360, 3)) + Bytes({0, 1, 0, 0, 0, 0, 0, 0x2F, 0x20});
        case kRotorAlfaSpidROT2:
            return Ascii("W" + FormatZeroPadded(az + 360, 4)) + Bytes({1}) + "0360" + Bytes({1, 0x2F, 0x20});
        case kRotorYaesu: return Ascii("M" + FormatZeroPadded(az, 3)) + CR;
        default: return {};
    }
}

// Yields the same bytes as TurnCommand but one character per step, with a pause after each digit.
// With a delay of 0.2 seconds, 123.9 becomes STX, "1", 200 ms, "2", 200 ms, "3", 200 ms, CR; floor
// drops the fraction.
Steps Rotor::ProsistelCTurn(double az) const {
    Steps steps{CommandPacer::Bytes(QByteArray(1, STX))};
    const QByteArray digits = QByteArray::number(static_cast<long long>(std::floor(az)));
    const int pause = static_cast<int>(std::lround(ProsistelCDelay * 1000));
    for (char d : digits) {
        steps.push_back(CommandPacer::Bytes(QByteArray(1, d)));
        steps.push_back(CommandPacer::Wait(pause));
    }
    steps.push_back(CommandPacer::Bytes(QByteArray(1, CR)));
    return steps;
}

void Rotor::GoAzi(double heading, double offset, bool bidirectional) {
    Trap(kForm, "Rotor.GoAZI", [&] {
        // The offset is kept because replies arriving after this call are converted with it.
        m_offset = offset;
        m_bidirectional = bidirectional;
        double az = RotorAzi(heading, m_offset, m_bidirectional);
        // The limit keeps the rotor away from both ends of the controller's scale, so it is
        // applied after the offset. With a limit of 10, a target of 5 becomes 10 and 355 becomes
        // 350.
        const int limit = RotationLimit;
        if (az < limit) {
            az = limit;
            ShowStatus(QString("Limiting rotation to %1 degrees").arg(limit));
        }
        if (az > 360 - limit) {
            az = 360 - limit;
            ShowStatus(QString("Limiting rotation to %1 degrees").arg(360 - limit));
        }
        switch (m_rotorType) {
            case kRotorNone: Alert(UnsupportedText(m_rotorType), vbOKOnly); return;
            case kRotorDCU1:
            case kRotorEZ:
                // These controllers take the target first and start moving on a separate "AM1;",
                // sent 200 ms later.
                Send(Kind::Turn,
                     {CommandPacer::Bytes(TurnCommand(az)), CommandPacer::Wait(200), CommandPacer::Bytes("AM1;")},
                     "Rotor.GoAZI");
                return;
            case kRotorProsistelC: Send(Kind::Turn, ProsistelCTurn(az), "Rotor.GoAZI"); return;
            case kRotorM2Orion:
            case kRotorRC2800PX:
            case kRotorRC2800PA:
                Send(Kind::Turn, {CommandPacer::Bytes(TurnCommand(az))}, "Rotor.GoAZI");
                // Signals turning at once, without waiting for the controller; the M2 replies, and
                // Poll for the RC2800P-A, revise it later.
                emit setrun(true);
                return;
            default: {
                const QByteArray command = TurnCommand(az);
                if (command.isEmpty()) {
                    Alert(UnsupportedText(m_rotorType), vbOKOnly);
                    return;
                }
                Send(Kind::Turn, {CommandPacer::Bytes(command)}, "Rotor.GoAZI");
                return;
            }
        }
    });
}

void Rotor::StopRotor() {
    Trap(kForm, "Rotor.StopRotor", [&] {
        QByteArray command;
        switch (m_rotorType) {
            case kRotorDCU1:
            case kRotorEZ: command = QByteArray(";") + CR; break;
            // The M2 controllers stop on "S"; their echo of it is ignored by the reply handler.
            case kRotorM2Orion:
            case kRotorRC2800PA:
            case kRotorRC2800PX:
            case kRotorYaesu: command = QByteArray("S") + CR; break;
            case kRotorProsistel:
            // The stop has the form of a turn command, with a number beyond any heading in place
            // of the target.
            case kRotorProsistelD: command = STX + QByteArray("AG977") + CR; break;
            case kRotorProsistelC: command = "0"; break;
            case kRotorAlfaSpid:
            case kRotorAlfaSpidROT2: command = SpidPacket(0x0F); break;
            default: return;
        }
        Send(Kind::Stop, {CommandPacer::Bytes(command)}, "Rotor.StopRotor");
    });
}

void Rotor::CalibrateRotor() {
    if (m_rotorType == kRotorM2Orion || m_rotorType == kRotorRC2800PX) {
        Send(Kind::Other, {CommandPacer::Bytes(QByteArray("CAL") + CR)}, "mnu_ToolsCalibrate_Click");
        return;
    }
    Alert("Not Supported for this Rotor", vbExclamation, "Not Supported");
}

// Asks the controller for its heading where the type has a query. The RC2800P-A is sent nothing: a
// change in m_azimuth since the last poll, say from 120 to 123, means it is turning, and with no
// change the dragging state decides.
void Rotor::Poll() {
    if (m_rotorType == kRotorRC2800PA) {
        emit setrun(m_azimuth != m_azimuthAtLastPoll ? true : IsDragging);
        m_azimuthAtLastPoll = m_azimuth;
        return;
    }
    // A controller whose port could not be opened was reported when it was opened.
    if (!m_commPort || !m_commPort->PortOpen()) return;
    QByteArray command;
    switch (m_rotorType) {
        case kRotorEZ: command = "AI1;"; break;
        case kRotorProsistel: command = STX + QByteArray("A?") + CR; break;
        case kRotorAlfaSpid:
        case kRotorAlfaSpidROT2: command = SpidPacket(0x1F); break;
        case kRotorYaesu: command = QByteArray("C") + CR; break;
        default: return;
    }
    Send(Kind::Poll, {CommandPacer::Bytes(command)}, "Poll");
}

QString Rotor::ReadChar() { return QString::fromLatin1(m_commPort->Input()); }

// Publishes the compass heading and keeps the controller's own reading in m_azimuth, which Poll
// compares. It also empties m_message, so a handler must take what it needs from the buffer before
// calling this.
void Rotor::ReportHeading(double heading, double controllerValue) {
    m_posn = heading;
    emit Position(heading);
    m_azimuth = controllerValue;
    m_message.clear();
}

void Rotor::OnComm() {
    Trap(kForm, "Rotor OnComm", [this] {
        if (!m_commPort) return;
        switch (m_rotorType) {
            case kRotorDCU1:
            case kRotorEZ: Trap(kForm, "HandleDCU1Message", [this] { HandleDCU1Message(); }); break;
            case kRotorM2Orion:
            case kRotorRC2800PA:
            case kRotorRC2800PX: Trap(kForm, "HandleM2OrionMessage", [this] { HandleM2OrionMessage(); }); break;
            case kRotorProsistel:
            case kRotorProsistelD:
                Trap(kForm, "HandleProsistelMessage", [this] { HandleProsistelMessage(); });
                break;
            case kRotorAlfaSpid: Trap(kForm, "HandleAlfaSpidMessage", [this] { HandleAlfaSpidMessage(); }); break;
            case kRotorAlfaSpidROT2:
                Trap(kForm, "HandleAlfaSpidROT2Message", [this] { HandleAlfaSpidROT2Message(); });
                break;
            case kRotorYaesu: Trap(kForm, "HandleYaesuMessage", [this] { HandleYaesuMessage(); }); break;
            // This handler has no Trap of its own, so when it throws on a bad number, SendPosition
            // below is skipped.
            case kRotorProsistelC: HandleProsistelCMessage(); break;
            default:
                // Nothing can read the bytes of an unknown controller; drop them.
                while (m_commPort->InBufferCount() > 0) m_commPort->Input();
                Alert(UnsupportedText(m_rotorType), vbOKOnly);
                return;
        }
        SendPosition();
    });
}

// Collects characters until ";" and reads them as the heading, so "123;" gives 123. A ";" after
// fewer than three characters is dropped and the collecting goes on. Comparing with ";" relies on
// Input returning one character per call, as do the end tests in the other handlers.
void Rotor::HandleDCU1Message() {
    while (m_commPort->InBufferCount() > 0) {
        const QByteArray c = m_commPort->Input();
        if (c != ";") {
            m_message += c;
            continue;
        }
        if (m_message.size() < 3) continue;
        const double h = Val(QString::fromLatin1(m_message));
        ReportHeading(h, h);
    }
}

void Rotor::HandleM2OrionMessage() {
    while (m_commPort->InBufferCount() > 0) {
        m_message += m_commPort->Input();
        // Drops the line feed left over from a CR LF ending, which would otherwise become the
        // first character of the next reply and defeat the prefix tests.
        if (m_message == "\n") m_message.clear();
        if (!m_message.endsWith(CR)) continue;
        const QString reply = QString::fromLatin1(m_message.left(m_message.size() - 1));
        // Emptied before the reply is handled, so an exception there can't leave the old text in
        // front of the next reply.
        m_message.clear();
        HandleM2Reply(reply);
        m_message.clear();
    }
}

// The order of the tests matters, since the bare "A" test near the end would also catch the
// heading and error replies. Headings are split at "=": "A P=123.4 S=5 ST" falls into "A P",
// "123.4 S" and "5 ST", giving heading 123.4, speed 5 and stopped.
void Rotor::HandleM2Reply(const QString& reply) {
    auto words = [](const QString& s) { return s.trimmed().split(' ', Qt::SkipEmptyParts); };
    if (reply.startsWith("A P=")) {
        const QStringList f = reply.trimmed().split('=');
        if (f.size() < 2) return;
        const QStringList w2 = words(f[1]);
        const double r = Val(w2.value(0));
        ReportHeading(DesiredAzi(r, m_offset), r);
        if (f.size() >= 3) {
            const QStringList w3 = words(f[2]);
            emit Speed(Val(w3.value(0)));
            m_isStopped = w3.value(1) == "ST";
        }
        return;
    }
    if (reply.isEmpty() || reply == "S" || reply == "U" || reply.startsWith("SA")) return;
    if (reply.contains("A=")) {
        const QStringList f = reply.split('=');
        if (f.size() < 2) return;
        const double r = Val(words(f[1]).value(0));
        ReportHeading(DesiredAzi(r, m_offset), r);
        if (f.size() >= 3) {
            const QStringList w3 = words(f[2]);
            const QString state = w3.value(1);
            // The end of a turn needs two "S" states in a row: the first still signals turning and
            // sets m_isStopped, the second signals false.
            emit setrun(!(state == "S" && m_isStopped));
            m_isStopped = state == "S" || state == "ST";
            emit Speed(Val(w3.value(0)));
            // The first reply with a state only shows where the rotor is, so it ends with
            // setrun(false) whatever was signalled above. The flag is never reset, so this happens
            // once per Rotor object.
            if (!m_seenHeadingReply) {
                m_seenHeadingReply = true;
                emit setrun(false);
            }
        }
        return;
    }
    if (reply.startsWith("A ERR=03")) return ShowStatus("Unexpected character returned");
    if (reply.startsWith("A ERR=04")) return ShowStatus("Unexpected byte - buffer overflow");
    if (reply.startsWith("A ERR=05")) return ShowStatus("Low 12 volts detected");
    if (reply.startsWith("*M2")) return InitializeIndividualRotor();
    if (reply.startsWith("A")) {
        m_isStopped = false;
        emit setrun(true);
        return;
    }
    ShowStatus("Unknown message returned: " + reply);
}

// Splits each line at its commas. The second field tells the kind: "?" carries the heading in the
// third field, "G" is accepted silently, and other values are shown as unknown. Lines with fewer
// than three fields are discarded.
void Rotor::HandleProsistelMessage() {
    while (m_commPort->InBufferCount() > 0) {
        m_message += m_commPort->Input();
        if (!m_message.endsWith(CR)) continue;
        const QString reply = QString::fromLatin1(m_message);
        const QStringList f = reply.split(',');
        if (f.size() >= 3) {
            if (f[1] == "?") {
                const double r = Val(f[2]);
                ReportHeading(DesiredAzi(r, m_offset), r);
            } else if (f[1] != "G") {
                ShowStatus("Unk message: " + reply);
            }
        }
        m_message.clear();
    }
}

// A packet is complete when enough bytes are there and the last is 0x20; taking the rightmost
// bytes skips stray ones in front. The heading digits are raw values, not ASCII: 4, 5, 0 give 450
// - 360 = 90. The 12-byte form keeps them in the same places.
void Rotor::HandleAlfaSpidPacket(int packetLength) {
    while (m_commPort->InBufferCount() > 0) {
        m_message += m_commPort->Input();
        if (m_message.size() < packetLength || m_message.back() != 0x20) continue;
        const QByteArray p = m_message.right(packetLength);
        const auto b = [&p](int i) { return static_cast<int>(static_cast<unsigned char>(p[i])); };
        const double h = static_cast<qint16>(100 * b(1) + 10 * b(2) + b(3) - 360);
        ReportHeading(h, h);
    }
}

void Rotor::HandleAlfaSpidMessage() { HandleAlfaSpidPacket(5); }

void Rotor::HandleAlfaSpidROT2Message() { HandleAlfaSpidPacket(12); }

void Rotor::HandleYaesuMessage() {
    while (m_commPort->InBufferCount() > 0) {
        QByteArray c = m_commPort->Input();
        // A line feed counts as an ending too. After CR LF the second ending leaves a buffer
        // holding only CR, which has no "+" and is simply cleared.
        if (c == "\n") c = QByteArray(1, CR);
        m_message += c;
        if (!m_message.endsWith(CR)) continue;
        if (m_message.startsWith('+')) {
            // Takes the four characters after the sign, so "+0123" gives 123.
            const double h = Val(QString::fromLatin1(m_message.mid(1, 4)));
            ReportHeading(h, h);
        }
        m_message.clear();
    }
}

void Rotor::HandleProsistelCMessage() {
    while (m_commPort->InBufferCount() > 0) {
        m_message += m_commPort->Input();
        if (!m_message.endsWith(CR) || m_message.size() == 5) continue;
        // Takes the three characters before the carriage return; whatever precedes them is
        // ignored.
        const QString raw = QString::fromLatin1(m_message.right(4).left(3));
        bool ok = false;
        const int r = raw.trimmed().toInt(&ok);
        if (!ok) {
            m_message.clear();
            throw RotorError(kErrTypeMismatch, "Type mismatch: " + raw);
        }
        double h = 0;
        // The controller counts from its stop, so the reading is shifted to a compass heading.
        // With the stop at "N", 30 gives 320, 160 gives 90 and 440 gives 10. Otherwise 100 gives
        // 210 and 340 gives 90.
        if (ProsistelCStop == "N")
            h = r < 70 ? r + 290 : r < 430 ? r - 70 : r - 430;
        else
            h = r < 250 ? r - 250 + 360 : r - 250;
        ReportHeading(h, h);
    }
}

// Limits updates to the form: one goes out when the heading has moved more than 2 degrees since
// the last update, or when the tick count differs by more than 15000. After 120, a heading of 122
// has to wait while 123 goes out at once. The time and heading are recorded even when there is no
// form.
void Rotor::SendPosition() {
    const qint64 now = TickCount();
    if (!(m_posn > m_oldPosn + 2 || m_posn < m_oldPosn - 2 || std::llabs(now - m_lastPositionTime) > 15000))
        return;
    m_lastPositionTime = now;
    if (gRotorForm) gRotorForm->positionfor(m_posn, m_portNumber);
    m_oldPosn = m_posn;
}
