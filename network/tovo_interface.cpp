/*
 * Sends XML documents as UDP datagrams and starts, finds and ends the two companion programs.
 * Initialize turns the settings into flags, ports and target lists; a setting changed later
 * reaches the lists only when it runs again. A document goes from its Broadcast method to
 * SendToList, which picks named targets or defaults, and on to SendTo, one datagram per address.
 * Before Initialize the address lists are empty, so a default list sends nothing. The Broadcast
 * methods do not test the IsBroadcast flags themselves. Whether a companion runs is read from its
 * lock, not remembered here.
 */
#include "network/tovo_interface.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QHostInfo>
#include <QProcess>
#include <QUdpSocket>
#include <QWidget>
#include <csignal>

#include "core/error_handler.h"
#include "core/errors.h"
#include "core/globals.h"
#include "core/settings_store.h"
#include "station/station.h"
#include "core/status_trace.h"
#include "core/text_utils.h"
#include "core/vb_compat.h"
#include "network/globals.h"
#include "network/rotor_commands.h"
#include "platform/data_folder.h"
#include "platform/ini_file.h"
#include "platform/instance_lock.h"
#include "platform/msg_box.h"
#include "radio/cw/cw_timing.h"

namespace {

const QString kTovoInterfaceName = QStringLiteral("TovoInterface");
const QString kUseDefault = QStringLiteral("Use_Default");
const QString kScoreReporterSettings = QStringLiteral("Tallyfeed.ini");

bool Flag(const char* key) {
    return CommonWithVemb::GetSetting(QString::fromUtf8(key), QStringLiteral("False")).toUpper() == QLatin1String("TRUE");
}

// An address as typed: a numeric address, or a host name looked up once.
QHostAddress Resolve(const QString& text) {
    QHostAddress address;
    if (address.setAddress(text)) return address;
    const QHostInfo info = QHostInfo::fromName(text);
    for (const QHostAddress& a : info.addresses())
        if (a.protocol() == QAbstractSocket::IPv4Protocol) return a;
    // Without an IPv4 address the first one found is taken; after a failed lookup the list is
    // empty and value(0) gives a null address, which the callers test for.
    return info.addresses().value(0);
}

// Entries that do not resolve are left out without a message, so the result can be empty. A
// repeated entry stays and gets the document twice.
std::vector<QHostAddress> Addresses(const QString& blankSeparated) {
    std::vector<QHostAddress> out;
    for (const QString& entry : blankSeparated.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        if (const QHostAddress a = Resolve(entry); !a.isNull()) out.push_back(a);
    return out;
}

// A port setting as a number; the default when it holds none.
int PortNumber(const QString& text, int fallback) {
    bool ok = false;
    const int port = text.trimmed().toInt(&ok);
    // Port 0 and numbers above 65535 count as no port: "70000" gives the fallback, " 12060 " gives
    // 12060. ReadTargets passes 0 as the fallback to recognise a bad port.
    return ok && port > 0 && port < 65536 ? port : fallback;
}

// The score reporter's own setting: up to 254 characters, cut at a NUL; empty gives the default.
QString ScoreReporterSetting(const QString& key, const QString& fallback) {
    QString value = Platform::IniFile::ReadValue(Platform::DataPath(kScoreReporterSettings),
                                                 QStringLiteral("ExternalBroadcast"), key, fallback);
    if (const qsizetype nul = value.indexOf(QChar(0)); nul >= 0) value.truncate(nul);
    return value.trimmed().isEmpty() ? fallback : value;
}

QString HandleDocument(const QString& handle) {
    return QStringLiteral("<TovoRotor>") + TovoLoggerCommon::XmlElement(QStringLiteral("hwnd"), handle) +
           QStringLiteral("</TovoRotor>");
}

}  // namespace

TovoInterface::TovoInterface() = default;
TovoInterface::~TovoInterface() = default;

QString TovoInterface::UnsignedHandle(quintptr handle) { return TovoLoggerCommon::UnsignedHandle(handle); }

TovoInterface::TargetList TovoInterface::ReadTargets(const QString& key) const {
    TargetList list;
    list.key = key;
    list.value = CommonWithVemb::GetSetting(key, kUseDefault);
    const QStringList entries = list.value.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // Only the first entry is compared, with case: after Use_Default the rest of the line is
    // ignored, but as a later entry it has no colon and makes the list malformed.
    list.useDefault = entries.isEmpty() || entries.first() == kUseDefault;
    if (list.useDefault) return list;
    for (const QString& entry : entries) {
        const QStringList parts = entry.split(QLatin1Char(':'));
        // The size test also guards parts[1]. An entry needs exactly one colon, so a numeric IPv6
        // address, which has at least two, counts as malformed, and so does a name that does not
        // resolve. With "shack:12040 attic cellar:12060", and shack resolving, shack becomes a
        // target, attic sets malformed and cellar is not read.
        const QHostAddress address = parts.size() == 2 ? Resolve(parts[0]) : QHostAddress();
        const int port = parts.size() == 2 ? PortNumber(parts[1], 0) : 0;
        if (address.isNull() || port == 0) {
            list.malformed = true;
            break;
        }
        list.targets.push_back({address, quint16(port)});
    }
    return list;
}

void TovoInterface::Initialize(QUdpSocket* socket) {
    m_socket = socket;
    m_isBroadcastRadio = Flag("IsBroadcastRadio");
    m_isBroadcastAppInfo = Flag("IsBroadcastAppInfo");
    m_isBroadcastContact = Flag("IsBroadcastContact");
    m_isBroadcastScore = Flag("IsBroadcastScore");
    m_isBroadcastAllQsos = Flag("IsBroadcastAllQsos");
    m_isBroadcastRotorCommands = Flag("IsBroadcastRotorCommands");
    m_isStartRotorProgram = Flag("IsStartRotorProgram");
    m_rotorStartPort = PortNumber(CommonWithVemb::GetSetting(QStringLiteral("RotorStartPort"), 12040), 12040);
    m_destinations = Addresses(CommonWithVemb::GetSetting(QStringLiteral("DestinationIPs"), QStringLiteral("127.0.0.1")));
    m_defaultPort = PortNumber(CommonWithVemb::GetSetting(QStringLiteral("DestinationPort"), 12060), 12060);
    m_scoreDestinations = Addresses(ScoreReporterSetting(QStringLiteral("DestinationIPs"), QStringLiteral("127.0.0.1")));
    m_scorePort = PortNumber(ScoreReporterSetting(QStringLiteral("DestinationPort"), QStringLiteral("12060")), 12060);
    m_radioTargets = ReadTargets(QStringLiteral("BroadcastRadioAddr"));
    m_appTargets = ReadTargets(QStringLiteral("BroadcastAppAddr"));
    m_contactTargets = ReadTargets(QStringLiteral("BroadcastContactAddr"));
    m_scoreTargets = ReadTargets(QStringLiteral("BroadcastScoreAddr"));
    m_rotorTargets = ReadTargets(QStringLiteral("BroadcastRotorAddr"));

    // StartRotorProgram does nothing while a rotor program holds its lock, so the running one is
    // ended first to get a fresh start. A running score reporter is left alone.
    if (m_isStartRotorProgram) {
        TovoLoggerCommon::CloseRotorWindow();
        StartRotorProgram();
    }
    if (m_isBroadcastScore) StartReportingProgram();
}

// Falls back to a socket of its own, made at the first need and kept, when none was given or the
// given one has been destroyed, which sets the QPointer to null. A failed send is only traced: the
// caller gets no answer and the next target is still served.
void TovoInterface::SendTo(const QString& document, const QHostAddress& address, int port) {
    QUdpSocket* socket = m_socket.data();
    if (!socket) {
        if (!m_ownSocket) m_ownSocket = std::make_unique<QUdpSocket>();
        socket = m_ownSocket.get();
    }
    // XML without an encoding declaration is UTF-8 to every reader.
    if (socket->writeDatagram(document.toUtf8(), address, quint16(port)) < 0)
        TovoLoggerCommon::TraceLine(QStringLiteral("UDP to %1:%2 not sent: %3")
                                        .arg(address.toString())
                                        .arg(port)
                                        .arg(socket->errorString()),
                                    TovoLoggerCommon::kTraceGeneral);
}

void TovoInterface::ReportMalformed(const TargetList& list) {
    // The value is part of the note, so a changed but still malformed setting is told again, while
    // one already told stays quiet for the life of this object.
    const QString told = list.key + QLatin1Char('=') + list.value;
    if (m_reported.contains(told)) return;
    m_reported << told;
    const QString message = list.key + QStringLiteral(" must be in the format IP_Address:PortNumber, such as 192.168.1.2:12040");
    TovoLoggerCommon::StatusBarMessage(message, true, false, 0);
    CommonWithVemb::WriteErrorLog(QStringLiteral("Tovo Logger.ini Error: ") + message + QStringLiteral(" (") + told +
                                  QLatin1Char(')'));
}

void TovoInterface::SendToList(const TargetList& list, const QString& document, const std::vector<QHostAddress>& defaults,
                               int defaultPort) {
    if (list.useDefault) {
        for (const QHostAddress& address : defaults) SendTo(document, address, defaultPort);
        return;
    }
    // The good entries go out before the complaint. When the very first entry is malformed there
    // are no targets, and the defaults do not step in.
    for (const Target& target : list.targets) SendTo(document, target.address, target.port);
    if (list.malformed) ReportMalformed(list);
}

void TovoInterface::Broadcast(const QString& document) {
    for (const QHostAddress& address : m_destinations) SendTo(document, address, m_defaultPort);
}

void TovoInterface::BroadcastRadio(const QString& document) {
    SendToList(m_radioTargets, document, m_destinations, m_defaultPort);
}

void TovoInterface::BroadcastApp(const QString& document) {
    SendToList(m_appTargets, document, m_destinations, m_defaultPort);
}

void TovoInterface::BroadcastContact(const QString& document) {
    SendToList(m_contactTargets, document, m_destinations, m_defaultPort);
}

// The defaults differ from those of the other documents: address and port come from the score
// reporter's own settings file.
void TovoInterface::BroadcastScore(const QString& document) {
    SendToList(m_scoreTargets, document, m_scoreDestinations, m_scorePort);
}

// The rotor port replaces the general one only for the default addresses; a named target keeps the
// port written in its entry.
void TovoInterface::NewGoAzi(double bearing, const QString& rotor, double offset, bool bidirectional, double band) {
    CommonWithVemb::Guard(kTovoInterfaceName, "GoAzi", [&] {
        SendToList(m_rotorTargets, TovoLoggerCommon::GoAziDocument(bearing, rotor, offset, bidirectional, band),
                   m_destinations, m_rotorStartPort);
    });
}

void TovoInterface::NewStopRotor(const QString& rotor, double band) {
    SendToList(m_rotorTargets, TovoLoggerCommon::StopRotorDocument(rotor, band), m_destinations, m_rotorStartPort);
}

// A window handle means something only on this computer, so it goes to the local host and not to
// the rotor targets. winId() creates the native window if there is none yet.
void TovoInterface::RegisterEntryWindow(int radioNr) {
    if (!TovoLoggerCommon::IsRotorProgramRunning()) return;
    auto* window = gStation ? dynamic_cast<QWidget*>(gStation->EntryWindowFor(radioNr)) : nullptr;
    if (!window) return;
    SendTo(HandleDocument(TovoLoggerCommon::UnsignedHandle(window->winId())), QHostAddress(QHostAddress::LocalHost),
           m_rotorStartPort);
}

void TovoInterface::StopRotorProgram(int radioNr) {
    (void)radioNr;  // one rotor program serves both radios
    // Sent without asking whether a rotor program runs, and no reply is awaited.
    SendTo(QStringLiteral("<TovoRotor><stopprogram></stopprogram></TovoRotor>"), QHostAddress(QHostAddress::LocalHost),
           m_rotorStartPort);
}

// The request takes the path of the scores, so it can reach other computers too. Once the flag is
// off it is no longer sent, so stop the program before clearing the flag.
void TovoInterface::StopReportingProgram() {
    if (m_isBroadcastScore)
        BroadcastScore(QStringLiteral("<TovoReportingProgram><stopprogram></stopprogram></TovoReportingProgram>"));
}

void TovoInterface::StartRotorProgram() {
    CommonWithVemb::Guard(kTovoInterfaceName, "StartRotorProgram", [&] {
        if (TovoLoggerCommon::IsRotorProgramRunning()) return;
        const QString program = TovoLoggerCommon::RotorProgramPath();
        // Checked apart from the start, so that a missing program and one that would not start
        // raise different errors.
        if (!QFileInfo::exists(program)) throw FileError::NotFound(program);
        if (TovoLoggerCommon::StartOutsideProgram(program) == 0) throw FileError::Access(program);
    });
}

void TovoInterface::StartReportingProgram() {
    CommonWithVemb::Guard(kTovoInterfaceName, "StartReportingProgram", [&] {
        if (TovoLoggerCommon::IsScoreReporterRunning()) return;
        const QString program = TovoLoggerCommon::ScoreReporterPath();
        if (!QFileInfo::exists(program)) {
            MsgBox(QStringLiteral("Tallyfeeder program is not installed"), vbInformation, QStringLiteral("Tovo Logger"));
            return;
        }
        // The settings path is one argument, blanks and all.
        if (TovoLoggerCommon::StartOutsideProgram(program, {Platform::DataPath(kScoreReporterSettings)}) == 0)
            throw FileError::Access(program);
    });
}

namespace TovoLoggerCommon {

namespace {
// An empty text stands for no override, so setting an empty folder goes back to the logger's own.
QString& CompanionFolderOverride() {
    static QString folder;
    return folder;
}
}  // namespace

QString CompanionProgramFolder() {
    const QString& chosen = CompanionFolderOverride();
    return chosen.isEmpty() ? QCoreApplication::applicationDirPath() : chosen;
}

void SetCompanionProgramFolder(const QString& folder) { CompanionFolderOverride() = folder; }

QString RotorProgramPath() { return CompanionProgramFolder() + QStringLiteral("/tovorotor"); }
QString ScoreReporterPath() { return CompanionProgramFolder() + QStringLiteral("/tallyfeeder"); }

// The lock is asked at each call, so a rotor program that this object did not start is found as
// well.
bool IsRotorProgramRunning() {
    return Platform::InstanceLock::Holder(Platform::DataPath(QStringLiteral("TovoRotor.lock")), "tovorotor") > 0;
}

bool IsScoreReporterRunning() {
    return Platform::InstanceLock::Holder(Platform::DataPath(QStringLiteral("Tallyfeeder.lock")), "tallyfeeder") > 0;
}

qint64 StartOutsideProgram(const QString& path, const QStringList& arguments) {
    qint64 pid = 0;
    return QProcess::startDetached(path, arguments, Platform::DataFolder(), &pid) ? pid : 0;
}

bool ActivateRotorProgram() {
    if (!IsRotorProgramRunning()) return false;
    // The rotor program comes to the front at every command; this one also tells it the focus.
    if (gTovoInterface && gStation) gTovoInterface->RegisterEntryWindow(gStation->FocusWindowNr());
    // True tells that the program runs, even when no window could be registered.
    return true;
}

void CloseRotorWindow() {
    const qint64 pid = Platform::InstanceLock::Holder(Platform::DataPath(QStringLiteral("TovoRotor.lock")), "tovorotor");
    // The guard matters for kill(): 0 would signal the logger's own process group, -1 every
    // process it may signal, and its own id would end the logger itself.
    if (pid <= 0 || pid == QCoreApplication::applicationPid()) return;
    ::kill(static_cast<pid_t>(pid), SIGTERM);
    // SIGTERM only asks the program to end, and nothing here checks that it did; the pause gives
    // it time to go.
    CW::Wait(200);
}

}  // namespace TovoLoggerCommon
