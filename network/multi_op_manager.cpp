/*
 * Links the computers of a multi-operator station over TCP: the station table in the log database
 * names the peers, and local events go out to them as text messages split by "%". Connect fills
 * the collection and opens outgoing connections, while an incoming socket belongs to nobody until
 * an IAM message binds it to a listed station. The station number ties the parts together, being
 * the slot of the outgoing socket, the offset in the port number and the lookup key. Of two
 * computers that lost each other, the lower number reconnects first. Loops that send or open
 * connections run on a copy of the collection, whose shared pointers keep each station alive
 * meanwhile.
 */
#include "network/multi_op_manager.h"

#include <QHostAddress>
#include <QHostInfo>
#include <QNetworkInterface>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <algorithm>
#include <cmath>

#include "contest/contest.h"
#include "contest/contest_instance.h"
#include "core/band_plan.h"
#include "core/date_utils.h"
#include "core/error_handler.h"
#include "core/globals.h"
#include "core/mode.h"
#include "core/network_helpers.h"
#include "core/startup_settings.h"
#include "station/station.h"
#include "core/status_trace.h"
#include "core/vb_compat.h"
#include "core/errors.h"
#include "core/window_persistence.h"
#include "network/serial_numbers_table.h"
#include "logdb/contact.h"
#include "logdb/contact_persistence.h"
#include "logdb/database.h"
#include "logdb/globals.h"
#include "logdb/network_record.h"
#include "network/globals.h"
#include "network/multi_message.h"
#include "network/multi_station.h"
#include "platform/msg_box.h"
#include "radio/cw/cw_timing.h"
#include "radio/radio_interface.h"
#include "network/datagram_sender.h"

using MultiMessage::FlagField;
using MultiMessage::FreeText;
using MultiMessage::FrequencyField;
using MultiMessage::TimeStampField;
using TovoLoggerCommon::InfoWindowStatus;
using TovoLoggerCommon::TraceNetworkMessage;

namespace {

QString MultiOpManagerNum(qint64 n) { return QString::number(n); }

// Every value after the kind is followed by "%".
QString Message(const QString& kind, const QStringList& fields) {
    // Message("RejectNr", {"57"}) gives "RejectNr%57%". The fields are not escaped here, so a
    // caller whose text may hold a "%" has to replace it first, or the receiver sees one field too
    // many.
    QString text = kind + QLatin1Char('%');
    for (const QString& f : fields) text += f + QLatin1Char('%');
    return text;
}

// Empty when there is no station or no contest, so callers can compare the result with a contest
// name without a null check.
QString MultiOpManagerContestName() {
    const auto contest = gStation ? gStation->CurrentContest() : nullptr;
    return contest ? contest->name() : QString();
}

const QString kInvalidName =
    QStringLiteral("Networked Computer Station Name Invalid - Correct format is number[0-16]:name");

// toString turns both a null and an empty database value into an empty string; the two flags keep
// that difference.
struct StationRow {
    QString abbreviation;
    QString key;
    bool hasKey = false;
    bool hasAbbreviation = false;
};

// Rows come in the order of AutoNR, which matters because FindMyStationNr stops at the first row
// that matches. Without an open log database the list is empty and callers simply stop.
QList<StationRow> StationRows() {
    QList<StationRow> rows;
    if (!DBInterface::gLogDatabase) return rows;
    auto rs = DBInterface::gLogDatabase->OpenRecordset(
        QStringLiteral("select Abbreviation, Key from Lookup where Type = ? order by AutoNR"),
        QVariantList{QStringLiteral("StationIP")});
    for (; !rs.Eof(); rs.MoveNext()) {
        const QVariant a = rs.Field(QStringLiteral("Abbreviation"));
        const QVariant k = rs.Field(QStringLiteral("Key"));
        rows << StationRow{a.toString(), k.toString(), !k.isNull(), !a.isNull()};
    }
    return rows;
}

// The station number of an abbreviation "n:name": the number when the text before the first
// ":" is a whole number 0-15.
std::optional<int> NumberOf(const QString& abbreviation) {
    // "3:RUN" gives 3, and "12" without a colon gives 12, because section then returns the whole
    // text. "16:RUN" is out of range, and "*3:RUN" is no number, so a "*" has to stand after the
    // colon.
    const QString head = abbreviation.section(QLatin1Char(':'), 0, 0).trimmed();
    bool ok = false;
    const int n = head.toInt(&ok);
    if (!ok || n < 0 || n > 15) return std::nullopt;
    return n;
}

// The loop-back address of an IPv4 peer may come as an IPv4-mapped IPv6 address.
QString PeerIP(const QTcpSocket* socket) {
    if (!socket) return {};
    QHostAddress a = socket->peerAddress();
    bool isV4 = false;
    const quint32 v4 = a.toIPv4Address(&isV4);
    return isV4 ? QHostAddress(v4).toString() : a.toString();
}

}  // namespace

// ============================================================ the object

MultiOpManager::MultiOpManager(MultiSocketArrays* baseWinsock, QObject* parent)
    : QObject(parent), m_BaseWinsock(baseWinsock) {
    // A stalled peer hears of this computer often, so that the first of the pair to hear the
    // other after a cut reconnects within seconds of the network's return.
    m_wakeUpTimer = new QTimer(this);
    // The timer may run from construction on: SendWakeUpsToStalledPeers returns at once until
    // Connect has set m_IsStartupComplete.
    m_wakeUpTimer->setInterval(kWakeUpMs);
    connect(m_wakeUpTimer, &QTimer::timeout, this, &MultiOpManager::SendWakeUpsToStalledPeers);
    m_wakeUpTimer->start();
}

MultiOpManager::~MultiOpManager() = default;

namespace {

// Several programs on one computer, each on its own loop-back address, are tested as several
// computers: under test (TOVO_TESTING, or a run driven through TOVO_TEST_CONTROL) the address
// in TOVO_TEST_LOCAL_ADDRESS is this computer's.
QString TestLocalAddress() {
    if (qEnvironmentVariableIsEmpty("TOVO_TESTING") && qEnvironmentVariableIsEmpty("TOVO_TEST_CONTROL")) return {};
    return qEnvironmentVariable("TOVO_TEST_LOCAL_ADDRESS");
}

}  // namespace

QString MultiOpManager::ListeningLocalIP() {
    // A test address wins, then the first IPv4 address of an interface that is up and not
    // loop-back, then 127.0.0.1. On a computer with several networks only the first such address
    // is returned, so a table row with another one of its addresses does not match here.
    const QString forced = TestLocalAddress();
    if (!forced.isEmpty()) return forced;
    for (const QNetworkInterface& nic : QNetworkInterface::allInterfaces()) {
        if (!(nic.flags() & QNetworkInterface::IsUp) || (nic.flags() & QNetworkInterface::IsLoopBack)) continue;
        for (const QNetworkAddressEntry& entry : nic.addressEntries())
            if (entry.ip().protocol() == QAbstractSocket::IPv4Protocol) return entry.ip().toString();
    }
    return QStringLiteral("127.0.0.1");
}

QString MultiOpManager::LocalHostName() { return QHostInfo::localHostName(); }

// Empty outside of tests, which ClientSocketError takes as leave to bind to any IPv4 address.
QString MultiOpManager::LocalAddress() const { return TestLocalAddress(); }

// ============================================================ the collection

MultiStation* MultiOpManager::Add(std::shared_ptr<MultiStation> station) {
    // The collection owns the station and the returned pointer is only borrowed: it stays good
    // while other stations are added, since each station has its own heap object, but not after
    // Remove or CloseAll. A null comes in when CreateStation refuses during shutdown.
    if (!station) return nullptr;
    m_Collection.push_back(std::move(station));
    return m_Collection.back().get();
}

MultiStation* MultiOpManager::item(int index) const {
    return index >= 0 && index < count() ? m_Collection[size_t(index)].get() : nullptr;
}

// Later stations move down by one, so an index kept from before the call then names a different
// station.
void MultiOpManager::Remove(int index) {
    if (index >= 0 && index < count()) m_Collection.erase(m_Collection.begin() + index);
}

// The first match wins if two stations carry the same number; Connect avoids that for peers by
// looking here before it adds one.
MultiStation* MultiOpManager::StationForStationNr(int stationNr) {
    for (const auto& s : m_Collection)
        if (s->stationnr() == stationNr) return s.get();
    return nullptr;
}

MultiStation* MultiOpManager::StationForIndex(int socketIndex) const {
    for (const auto& s : m_Collection)
        if (s->SocketIndex() == socketIndex) return s.get();
    return nullptr;
}

// An exact text comparison, so the argument must already be in the form PeerIP gives.
MultiStation* MultiOpManager::StationForIP(const QString& ip) const {
    for (const auto& s : m_Collection)
        if (s->IPAddress() == ip) return s.get();
    return nullptr;
}

// Compares bands, not frequencies, and returns the first match in the collection. This computer's
// own station counts as well, though it has no connection to itself.
MultiStation* MultiOpManager::StationForFreq(double kHz) const {
    const float band = float(TovoLoggerCommon::BandFromFreq(kHz));
    for (const auto& s : m_Collection)
        if ((s->Isconnected() || s->IsMyStation()) && float(TovoLoggerCommon::BandFromFreq(s->Freq())) == band)
            return s.get();
    return nullptr;
}

// The number is the distance from kBasePort modulo 16: kBasePort + 19 gives 3. C++ leaves a
// negative remainder for a lower port, so 16 is added and the remainder taken again: kBasePort - 1
// gives -1, then 15.
int MultiOpManager::StationForPort(int port) { return ((port - kBasePort) % 16 + 16) % 16; }

MultiStation* MultiOpManager::stnForRemotePortandIP(int port, const QString& ip) const {
    // Both values must agree, since several programs can share one address and a port number alone
    // says nothing about the computer.
    for (const auto& s : m_Collection)
        if (s->StnRemotePort() == port && s->IPAddress() == ip) return s.get();
    return nullptr;
}

QString MultiOpManager::StationName(int stationNr) const {
    // A negative number asks for the name of this computer's own station.
    const int n = stationNr < 0 ? m_MyStationNr : stationNr;
    for (const auto& s : m_Collection)
        if (s->stationnr() == n) return s->name();
    return {};
}

std::shared_ptr<MultiStation> MultiOpManager::CreateStation(const QString& abbreviation, const QString& ip,
                                                            const QString& computerName) {
    // Builds a station without adding it to the collection; callers pass the result to Add. Null
    // during shutdown, which Add accepts.
    if (gIsShuttingDown) return nullptr;
    auto station = std::make_shared<MultiStation>();
    // An abbreviation without a valid number becomes station 0, so callers check NumberOf
    // themselves before they come here.
    const int n = NumberOf(abbreviation).value_or(0);
    station->Setstationnr(n);
    // A side effect to know of: creating a station with this computer's listening address also
    // changes m_MyStationNr.
    if (ListeningLocalIP() == ip) m_MyStationNr = n;
    // The name is the text after the last colon: "3:RUN" gives "RUN", and "3:A:B" gives "B".
    // Without a colon the whole abbreviation is the name.
    QString name = abbreviation.contains(QLatin1Char(':')) ? abbreviation.section(QLatin1Char(':'), -1) : abbreviation;
    station->Setname(name.remove(QLatin1Char(':')).trimmed());
    station->SetIPAddress(ip);
    station->SetComputerName(computerName);
    // No remote port is known yet; UnboundData fills it in when the peer's IAM binds a connection.
    station->SetStnRemotePort(0);
    return station;
}

bool MultiOpManager::IsThisComputer(const QString& abbreviation, const QString& resolvedKey) const {
    // A "*" anywhere in the abbreviation marks the row as this computer whatever its address is.
    // FindMyStationNr and Connect share this test, so a row taken for this computer is not also
    // opened as a peer.
    return abbreviation.contains(QLatin1Char('*')) || resolvedKey == ListeningLocalIP() ||
           resolvedKey.toUpper() == LocalHostName().toUpper();
}

// ============================================================ finding this computer

void MultiOpManager::FindMyStationNr() {
    // Two passes over the table: the first looks for a row that IsThisComputer accepts and adds
    // this computer's station, the second runs only when there was none. If both fail, the local
    // addresses go to the error log.
    const QList<StationRow> rows = StationRows();
    if (rows.isEmpty()) return;
    for (const StationRow& row : rows) {
        const QString resolved = SharedCode::ResolveIPAddress(row.key);
        // Checked after each lookup, so that neither a station is added nor a message box shown
        // once the program is closing.
        if (gIsShuttingDown) return;
        if (!row.hasKey || !row.hasAbbreviation || row.key.isEmpty() || row.abbreviation.isEmpty()) continue;
        if (!IsThisComputer(row.abbreviation, resolved)) continue;
        if (const auto n = NumberOf(row.abbreviation)) {
            m_MyStationNr = *n;
            gMyNetworkedNr = *n;
            // The computer name is kept only when the table gives one; a key that is already an
            // address leaves it empty.
            const QString computerName = SharedCode::IsIPAddress(row.key) ? QString() : row.key;
            Add(CreateStation(row.abbreviation, resolved, computerName));
        } else {
            MsgBox(kInvalidName, vbCritical);
        }
        return;
    }
    // No row matched the one address ListeningLocalIP picked, so now all local addresses count,
    // for example that of a second network card.
    const QStringList local = TovoLoggerCommon::LocalIPAddresses();
    for (const StationRow& row : rows) {
        if (row.key.trimmed().isEmpty()) continue;
        const QString resolved = SharedCode::ResolveIPAddress(row.key);
        if (!local.contains(resolved)) continue;
        if (const auto n = NumberOf(row.abbreviation)) {
            gMyNetworkedNr = *n;
            CommonWithVemb::WriteErrorLog(QStringLiteral("FindMyStationNr - Found unexpected Local IP address") +
                                          resolved);
        } else {
            MsgBox(kInvalidName, vbCritical);
        }
        return;
    }
    QString line = QStringLiteral("FindMyStationNr - No matching local IP address found, Local IP's found = ");
    for (const QString& a : local) line += a + QLatin1Char(' ');
    CommonWithVemb::WriteErrorLog(line.trimmed());
}

void MultiOpManager::Connect() {
    // This computer's number has to be known first: the loop that opens connections below and
    // SendAll both leave out the station with that number.
    FindMyStationNr();
    const QList<StationRow> rows = StationRows();
    if (rows.isEmpty()) return;
    for (const StationRow& row : rows) {
        const QString resolved = SharedCode::ResolveIPAddress(row.key);
        const QString computerName = SharedCode::IsIPAddress(row.key) ? QString() : row.key;
        if (gIsShuttingDown) return;
        if (row.key == QLatin1String(" ") || row.key.isEmpty() || row.abbreviation.isEmpty()) {
            MsgBox(QStringLiteral("Warning: Empty entry in Multi-Station Computer Name Table. Use Edit Station "
                                  "Computer Names to correct this"));
            // A bad row costs only itself: after the warning the loop goes on with the other
            // stations.
            continue;
        }
        if (IsThisComputer(row.abbreviation, resolved)) continue;
        const auto n = NumberOf(row.abbreviation);
        if (!n) {
            MsgBox(kInvalidName, vbCritical);
            continue;
        }
        // Two rows with the same number share one station, and the first row sets its name and
        // address.
        MultiStation* peer = StationForStationNr(*n);
        if (!peer) peer = Add(CreateStation(row.abbreviation, resolved, computerName));
        // Add gave null, which here means that shutdown began in the meantime.
        if (!peer) return;
        // Only a station without a connection gets the outgoing socket of its slot; an existing
        // connection is left as it is.
        if (!peer->Connection()) peer->SetConnection(GetFreeWinsock(*n));
    }
    // A copy: a connection's events may run inside the loop.
    const auto peers = m_Collection;
    for (const auto& peer : peers)
        if (peer->stationnr() != m_MyStationNr) peer->OpenConnection();
    // Set after the connections were opened. Until then the wake-up datagrams are neither sent nor
    // allowed to start a reconnection, which would compete with the loop above.
    m_IsStartupComplete = true;
    RequestCQFrequency();
    RequestPassFrequency();
}

// ============================================================ sockets

QTcpSocket* MultiOpManager::GetFreeWinsock(int n) {
    // Despite taking one number, the first call creates the sockets of all 16 slots, then returns
    // slot n, the one meant for station n. Later calls only fill slots that have become empty.
    if (!m_BaseWinsock || n < 0 || n > 15) return nullptr;
    for (int i = 0; i < 16; ++i) {
        if (m_BaseWinsock->client[size_t(i)]) continue;
        // The socket's parent owns and deletes it: the owner of the socket arrays if there is one,
        // else this object.
        auto* socket = new QTcpSocket(m_BaseWinsock->owner ? m_BaseWinsock->owner.data() : this);
        socket->setObjectName(QStringLiteral("MultiSocketClient%1").arg(i));
        m_BaseWinsock->client[size_t(i)] = socket;
        // Tells the owner of the arrays about each new socket together with its slot, before
        // anyone connects it.
        if (m_BaseWinsock->clientCreated) m_BaseWinsock->clientCreated(socket, i);
    }
    return m_BaseWinsock->client[size_t(n)];
}

void MultiOpManager::ConnectionRequest(QTcpSocket* socket, int index) {
    if (!socket) return;
    const QString address = PeerIP(socket);
    // The greeting tells who this computer is: only a computer of the list hears it.
    if (!StationForIP(address)) {
        TraceNetworkMessage(QStringLiteral("ConnectionRequest"),
                            QStringLiteral("Unexpected connection request from ") + address);
        // Dropped without a word sent, so a stranger does not learn this computer's number.
        socket->abort();
        if (gStation && SharedCode::IsFormLoaded(QStringLiteral("InfoWindow")))
            emit gStation->MessageArrived(QStringLiteral("Unexpected connection request from ") + address +
                                              QStringLiteral("\r\n"),
                                          255u);
        return;
    }
    // The other end may already have hung up by the time this runs; there is nobody left to greet
    // then.
    if (socket->state() != QAbstractSocket::ConnectedState) return;
    // With number 3 the second message reads "IAM% 3%". No station is bound to the socket here:
    // that waits until the other end's own IAM arrives in UnboundData.
    socket->write(MultiMessage::Frame(QStringLiteral("WHOAREU%")));
    socket->write(MultiMessage::Frame(QStringLiteral("IAM% ") + MultiOpManagerNum(m_MyStationNr) + QLatin1Char('%')));
    socket->flush();
    TraceNetworkMessage(QStringLiteral("ConnectionRequest"),
                        QStringLiteral("Socket ") + MultiOpManagerNum(index) + QStringLiteral(" from ") + address);
}

void MultiOpManager::DataArrival(QTcpSocket* socket, const QByteArray& data, int index) {
    // Finds out whose bytes these are, from the surest sign to the weakest: the station's current
    // connection, a live station with the same port and address, a connection it used earlier, an
    // outgoing socket that was replaced. Bytes that fit none of these go to UnboundData.
    if (!socket) return;
    const QString address = PeerIP(socket);
    MultiStation* peer = nullptr;
    for (const auto& s : m_Collection)
        if (s->Connection() == socket) peer = s.get();
    if (!peer) {
        // The peer's port and address name it only while its connection lives: a computer that
        // restarted comes back from the same port on a new connection, which its IAM binds.
        MultiStation* s = stnForRemotePortandIP(socket->peerPort(), address);
        if (s && s->Isconnected()) peer = s;
    }
    if (!peer) {
        // A connection the peer used before a newer one replaced it: still that peer's bytes.
        const auto former = m_formerlyBound.find(socket);
        if (former != m_formerlyBound.end()) {
            // The remembered number alone is not enough: the address must still be the one of that
            // station.
            MultiStation* s = StationForStationNr(former->second);
            if (s && s->IPAddress() == address) peer = s;
        }
    }
    if (!peer && m_BaseWinsock) {
        // An outgoing connection of this computer that a later one to the same peer replaced:
        // still that peer's bytes.
        for (int n = 0; n < 16 && !peer; ++n)
            if (m_BaseWinsock->client[size_t(n)] == socket) {
                // GetFreeWinsock hands slot n to station n, so the slot in which the socket sits
                // names the peer.
                MultiStation* s = StationForStationNr(n);
                if (s && s->IPAddress() == address) peer = s;
            }
    }
    if (peer) {
        // A nonzero result asks for another call, because one packet can hold several messages.
        // The empty array adds no bytes and only lets the station go on with what it has buffered.
        int more = peer->DataArrival(data);
        while (more != 0) more = peer->DataArrival(QByteArray());
        return;
    }
    UnboundData(socket, data, index);
}

void MultiOpManager::UnboundData(QTcpSocket* socket, const QByteArray& data, int index) {
    // Bytes gather per socket, since TCP may split a message over several arrivals. Complete
    // messages are taken out one by one until an IAM names a listed station that is not this
    // computer.
    QByteArray& buffer = m_unbound[socket];
    buffer.append(data);
    while (auto message = MultiMessage::TakeMessage(buffer)) {
        const auto n = MultiMessage::IAMStationNr(*message);
        MultiStation* peer = n ? StationForStationNr(*n) : nullptr;
        // Only the computer at the listed address may speak for a station.
        if (!peer || peer->IsMyStation() || peer->IPAddress() != PeerIP(socket)) {
            TraceNetworkMessage(QStringLiteral("DataArrival"), QStringLiteral("Discarded from unbound socket ") +
                                                                   MultiOpManagerNum(index) + QStringLiteral(": ") +
                                                                   QString::fromLatin1(message->left(100)));
            // Only this message is lost. The loop goes on, so an IAM further back in the same
            // packet can still bind the socket.
            continue;
        }
        // buffer is a reference into m_unbound and dies with the erase below, so the bytes behind
        // the IAM are moved out first.
        const QByteArray rest = std::exchange(buffer, {});
        m_unbound.erase(socket);
        // Bytes still under way on the replaced connection are credited to the station through
        // this entry, and CloseFormerConnections later finds the socket by it.
        if (QTcpSocket* old = peer->Connection(); old && old != socket) m_formerlyBound[old] = peer->stationnr();
        // A socket that becomes current again must not stay listed as a former one.
        m_formerlyBound.erase(socket);
        // Connection, port and index are all set before the station's ConnectionRequest runs, so
        // that it works with the new socket and not the old one.
        peer->SetConnection(socket);
        peer->SetStnRemotePort(socket->peerPort());
        peer->SetSocketIndex(index);
        peer->ConnectionRequest(index);
        // Messages that came in the same packet as the IAM now have an owner and are handled at
        // once instead of waiting for the next arrival.
        if (!rest.isEmpty()) {
            int more = peer->DataArrival(rest);
            while (more != 0) more = peer->DataArrival(QByteArray());
        }
        return;
    }
    // What is left here holds no complete message. The limit keeps a sender that never finishes
    // one from filling the memory.
    if (buffer.size() > MultiStation::kMaxBuffer) buffer.clear();
}

bool MultiOpManager::ClientSocketError(int index, int number, const QString& description) {
    // Returns true only when a new connection attempt was started from another local port; in the
    // other cases the error is at most reported.
    if (gIsShuttingDown || !m_BaseWinsock || index < 0 || index > 15) return false;
    QTcpSocket* socket = m_BaseWinsock->client[size_t(index)];
    if (!socket) return false;
    // 10048 is the Windows sockets error for an address already in use, the one error a different
    // local port can cure.
    if (number != 10048) {
        const QString text = MultiOpManagerNum(index) + QStringLiteral(" - ") + MultiOpManagerNum(number) + QStringLiteral(" - ") + description;
        InfoWindowStatus(text);
        TraceNetworkMessage(QStringLiteral("Error"), text);
        return false;
    }
    // Read before the abort below, which resets the port, so that the message can still name it.
    const int oldLocal = socket->localPort();
    InfoWindowStatus(MultiOpManagerNum(index) + QStringLiteral(" - ") + MultiOpManagerNum(number) + QStringLiteral(" - ") + description +
                     QStringLiteral(" (Port ") + MultiOpManagerNum(oldLocal) + QLatin1Char(')'));
    // Brings the socket back to the unconnected state, without which it cannot be bound again.
    socket->abort();
    // With kBasePort 12070, no port tried yet and this computer being station 3, next is 12086 and
    // the local port 12089; the failure after that gives 12105. Steps of 16 keep the remainder, so
    // StationForPort still yields 3. m_LastPort is shared by all slots, so two of them do not try
    // the same port.
    const int next = std::max(m_LastPort, kBasePort) + 16;
    // (local port - 12070) mod 16 is always this computer's number.
    const int local = m_MyStationNr + next;
    // Tested before m_LastPort is changed, so a refused port is not recorded as used.
    if (local >= kPortLimit) {
        InfoWindowStatus(QStringLiteral("Error 10048: no free local port for station ") + MultiOpManagerNum(index));
        return false;
    }
    m_LastPort = next;
    MultiStation* peer = StationForStationNr(index);
    if (!peer) return false;
    const QString bindTo = LocalAddress();
    if (!socket->bind(bindTo.isEmpty() ? QHostAddress(QHostAddress::AnyIPv4) : QHostAddress(bindTo), quint16(local),
                      QAbstractSocket::ReuseAddressHint))
        return false;
    // The remote side is reached at kBasePort plus its own number, while the local port chosen
    // above carries this computer's number.
    socket->connectToHost(peer->IPAddress(), quint16(kBasePort + index));
    return true;
}

void MultiOpManager::CloseAll() {
    // Cleared first, so that a wake-up that arrives while the connections close does not open them
    // again.
    m_IsStartupComplete = false;
    // The copy keeps the stations alive to the end of this method, even after the collection
    // itself has been emptied.
    const auto peers = m_Collection;
    for (const auto& peer : peers) peer->CloseConnection();
    while (!m_Collection.empty()) m_Collection.pop_back();
    // Both maps are keyed by bare socket pointers, which must not outlive the sockets.
    m_unbound.clear();
    m_formerlyBound.clear();
    if (!m_BaseWinsock) return;
    for (int i = 15; i >= 1; --i) {
        if (QTcpSocket* s = m_BaseWinsock->client[size_t(i)]) {
            s->abort();
            // Not deleted on the spot, since this may run from within one of the socket's own
            // signals.
            s->deleteLater();
        }
        // An empty slot is what makes GetFreeWinsock create a new socket on the next Connect.
        m_BaseWinsock->client[size_t(i)] = nullptr;
    }
}

void MultiOpManager::ReConnect() {
    const auto peers = m_Collection;
    for (const auto& peer : peers)
        if (peer->IsReconnectable()) peer->OpenConnection();
}

void MultiOpManager::CheckForReConnect(int stationNr, const QString& senderAddress) {
    // Handles the datagram with which a peer announces its number, the counterpart of SendWakeUp.
    // A peer without a connection is opened again; one that still counts as connected but has
    // stalled is reached anew.
    MultiStation* peer = StationForStationNr(stationNr);
    // Only that computer may wake its own reconnection up.
    if (!peer || peer->IPAddress() != senderAddress) return;
    // A sign of life lifts the ban on reconnecting. This comes before the checks below, so it
    // holds even while startup is not complete.
    if (peer->IsPreventReconnectAttempts() && !peer->Isconnected()) peer->SetIsPreventReconnectAttempts(false);
    if (peer->IsMyStation() || !m_IsStartupComplete || gIsShuttingDown) return;
    // The peer's program runs and the network carries its datagrams again: the connection is
    // made again at once instead of on a later tick, by one computer of the pair; the other
    // one steps in when that does not happen for a while.
    const auto woken = [&] {
        TraceNetworkMessage(QStringLiteral("OpenConnection"), QStringLiteral("Woken up by ") + MultiOpManagerNum(stationNr));
    };
    if (!peer->Isconnected()) {
        // The higher number does nothing here and leaves the opening to the other computer, so the
        // two do not connect to each other at the same moment.
        if (ReconnectsFirst(*peer) && peer->IsReconnectable()) {
            woken();
            peer->OpenConnection();
        }
        return;
    }
    const QDateTime since = peer->WokenUp();
    // Nothing to do without a valid time, and an attempt already under way must not be started a
    // second time.
    if (!since.isValid() || peer->IsReaching()) return;
    // The lower number acts on the first datagram; the higher one only once the time from WokenUp
    // lies more than kStallSecs back, when the other side has had its chance.
    if (ReconnectsFirst(*peer) || since.secsTo(CW::UtcNow()) > MultiStation::kStallSecs) {
        woken();
        peer->ReachAgain();
    }
}

// Two stations have different numbers, so this is true on exactly one side: between 2 and 5,
// computer 2 goes first.
bool MultiOpManager::ReconnectsFirst(const MultiStation& peer) const { return m_MyStationNr < peer.stationnr(); }

void MultiOpManager::ReachStalledPeers() {
    const auto peers = m_Collection;
    for (const auto& peer : peers) {
        // After kReachAttempts failures this method leaves the peer alone, so a computer that was
        // switched off is not tried forever from here.
        if (!peer->IsStalled() || peer->ReachFailures() >= MultiStation::kReachAttempts) continue;
        // The lower number acts as soon as the peer has stalled, the higher one only when the peer
        // no longer counts as working.
        if (ReconnectsFirst(*peer) || !peer->IsWorking()) peer->ReachAgain();
    }
}

void MultiOpManager::CloseFormerConnections(MultiStation& peer) {
    // Drops the sockets a station used before its current one, both accepted and outgoing. They
    // are gathered first and aborted afterwards, because abort emits signals whose handlers may
    // change the containers being walked.
    QTcpSocket* current = peer.Connection();
    const int n = peer.stationnr();
    if (!m_BaseWinsock) return;
    std::vector<QTcpSocket*> former;
    for (const auto& [index, socket] : m_BaseWinsock->accepted) {
        // An accepted socket may already be deleted and its entry null; it then counts as not
        // found.
        const auto it = socket ? m_formerlyBound.find(socket.data()) : m_formerlyBound.end();
        if (it != m_formerlyBound.end() && it->second == n && socket != current) former.push_back(socket);
    }
    if (n >= 0 && n < 16) {
        QTcpSocket* client = m_BaseWinsock->client[size_t(n)];
        // The outgoing socket of the slot is a leftover when the station talks over another one.
        // If it is unconnected there is nothing to close.
        if (client && client != current && client->state() != QAbstractSocket::UnconnectedState) former.push_back(client);
    }
    for (QTcpSocket* socket : former) {
        // Erased before the abort, so that no handler run by it still finds the socket listed.
        m_formerlyBound.erase(socket);
        socket->abort();
    }
}

// ============================================================ sending

void MultiOpManager::SendTo(int stationNr, const QString& text) {
    // -1 stands for all peers. A number that no station has is ignored without an error.
    if (stationNr == -1) {
        SendAll(text);
        return;
    }
    if (MultiStation* peer = StationForStationNr(stationNr)) peer->SendData(text);
}

void MultiOpManager::SendAll(const QString& text) {
    // This computer is left out, so a method that must also change the local state has to do so
    // itself, as SendFreq and SetXmit do.
    const auto peers = m_Collection;
    for (const auto& peer : peers)
        if (peer->stationnr() != m_MyStationNr) peer->SendData(text);
}

void MultiOpManager::SendQSO(Contact& contact, int stationNr, const QDateTime& oldTimestamp) {
    // The timestamp given by the caller goes ahead of the contact's own fields. The message is put
    // together by hand because QSOString already delivers a run of fields, not a single value.
    SendTo(stationNr, QStringLiteral("QSO%") + TimeStampField(oldTimestamp) + QLatin1Char('%') + TovoLoggerCommon::QSOString(contact));
}

void MultiOpManager::SendReEditQSO(Contact& contact, int stationNr, const QDateTime& oldTimestamp) {
    SendTo(stationNr,
           QStringLiteral("ReEditQSO%") + TimeStampField(oldTimestamp) + QLatin1Char('%') + TovoLoggerCommon::QSOString(contact));
}

void MultiOpManager::SendReSyncQSO(Contact& contact, int stationNr, const QDateTime& oldTimestamp) {
    // Goes to one station only: the number is looked up directly and not through SendTo, so -1
    // does not reach everybody.
    if (MultiStation* peer = StationForStationNr(stationNr))
        peer->SendData(QStringLiteral("ReSyncQSO%") + TimeStampField(oldTimestamp) + QLatin1Char('%') +
                       TovoLoggerCommon::QSOString(contact));
}

void MultiOpManager::DeleteQSO(Contact& contact) {
    // The contact is named by its call sign and timestamp together.
    SendAll(Message(QStringLiteral("QSODELETE"), {contact.CallSign(), TimeStampField(contact.Timestamp())}));
}

void MultiOpManager::SendReserveNr(int nr, double kHz) {
    SendAll(Message(QStringLiteral("ReserveNr"), {MultiOpManagerNum(nr), FrequencyField(kHz)}));
}

void MultiOpManager::RejectNr(int nr) { SendAll(Message(QStringLiteral("RejectNr"), {MultiOpManagerNum(nr)})); }

void MultiOpManager::SendQSONrs(int stationNr) {
    if (!gIsQsoNrExchangeOn) return;
    // The contest name comes first, then one field for each entry of gQSONrs in its own order, so
    // the position tells which number it is.
    QStringList fields{MultiOpManagerContestName()};
    for (int n : gQSONrs) fields << MultiOpManagerNum(n);
    SendTo(stationNr, Message(QStringLiteral("QSONRS"), fields));
}

void MultiOpManager::ResetQSONrs() { SendAll(QStringLiteral("RESETQSONRS%")); }

void MultiOpManager::DeleteQsForStation(const QDateTime& start, int stationNr) {
    if (MultiStation* peer = StationForStationNr(stationNr))
        peer->SendData(Message(QStringLiteral("DELETEQS"), {TimeStampField(start), MultiOpManagerNum(m_MyStationNr)}));
}

void MultiOpManager::SendConfirmation(int stationNr, const QDateTime& start, const QDateTime& end, qint64 checksum) {
    if (MultiStation* peer = StationForStationNr(stationNr))
        peer->SendData(Message(QStringLiteral("CONFIRMED"), {TimeStampField(start), TimeStampField(end), MultiOpManagerNum(checksum)}));
}

void MultiOpManager::SendCheckSum(const QDateTime& start, const QDateTime& end, qint64 checksum, int stationNr) {
    if (MultiStation* peer = StationForStationNr(stationNr))
        peer->SendData(Message(QStringLiteral("CHECKSUM"), {TimeStampField(start), TimeStampField(end), MultiOpManagerNum(checksum),
                                                             MultiOpManagerContestName(), gStation ? gStation->MyCall() : QString()}));
}

void MultiOpManager::SendLastQAT(int stationNr) {
    MultiStation* peer = StationForStationNr(stationNr);
    if (!peer) return;
    // The peer was looked up first, which saves the database query when there is nobody to tell.
    // Without a database the time is invalid.
    const QDateTime last = DBInterface::gLogDatabase ? DBInterface::LastContactTime(m_MyStationNr, true) : QDateTime();
    peer->SendData(Message(QStringLiteral("LASTQAT"), {TimeStampField(last)}));
}

void MultiOpManager::SendTime() {
    // Only the master gives the time; if every computer did, their clocks would pull each other
    // back and forth.
    if (!IsMaster()) return;
    SendAll(Message(QStringLiteral("TIME"), {TimeStampField(CW::UtcNow())}));
}

void MultiOpManager::SendEchoReq() {
    const QDateTime local = CW::UtcNow().toLocalTime();
    const QString text = Message(QStringLiteral("ECHOREQ"), {local.toString(QStringLiteral("yyyy-MM-dd")),
                                                             local.toString(QStringLiteral("HH:mm:ss"))});
    const auto peers = m_Collection;
    for (const auto& peer : peers) {
        if (peer->IsMyStation()) continue;
        // Noted before sending, so that a quick answer already finds the time to measure from.
        peer->SetEchoSent(CW::UtcNow());
        peer->SendData(text);
    }
    // A peer gone silent past the working rule, or back from it, is shown so at once.
    bool changed = false;
    for (const auto& peer : peers) {
        if (peer->IsMyStation()) continue;
        const bool working = peer->IsWorking();
        // emplace stores a value only for a station not seen before, and that first value is not
        // reported as a change. Later, a stored true against a new false sets the flag, and one
        // status event covers however many stations changed.
        const auto [it, added] = m_shownWorking.emplace(peer->stationnr(), working);
        if (!added && it->second != working) {
            it->second = working;
            changed = true;
        }
    }
    if (changed && gStation && !gIsShuttingDown) gStation->RaiseNetworkStatus();
}

void MultiOpManager::SendIAM() {
    const auto peers = m_Collection;
    for (const auto& peer : peers)
        if (!peer->IsMyStation() && peer->IsSendIAM())
            peer->SendData(QStringLiteral("IAM% ") + MultiOpManagerNum(m_MyStationNr) + QLatin1Char('%'));
}

void MultiOpManager::SendStatus(std::optional<int> running) {
    // Brings this computer's own station up to date, shows it locally and then sends it.
    // StatusString is built last, so the peers get the values just set.
    MultiStation* own = MyStation();
    if (!own) return;
    // No value leaves the running state as it was; 1 means running and another number means not
    // running.
    if (running) own->SetIsRunning(*running == 1);
    own->SetOperator(gOperator);
    own->SetMode(ActiveModeGroup());
    // shared_from_this works only because CreateStation made the station with make_shared.
    if (gStation) gStation->RaiseStationStatusUpdate(own->shared_from_this());
    SendAll(QStringLiteral("STATUS%") + own->StatusString());
}

void MultiOpManager::SendFreq(double kHz) {
    MultiStation* own = MyStation();
    // Without an own station nothing is sent either, unlike in SendCQFreq and SendPassFreq, which
    // still tell the peers.
    if (!own) return;
    own->SetFreq(kHz);
    if (gStation) gStation->RaiseStationStatusUpdate(own->shared_from_this());
    SendAll(Message(QStringLiteral("FREQ"), {FrequencyField(kHz)}));
}

void MultiOpManager::SendCQFreq(double kHz) {
    if (MultiStation* own = MyStation()) {
        own->SetCQFrequency(kHz);
        if (gStation) gStation->RaiseStationStatusUpdate(own->shared_from_this());
    }
    // In the contest "FD" the CQ frequency stays on this computer; AddSpot holds back the matching
    // spot in the same way.
    if (MultiOpManagerContestName() == QLatin1String("FD")) return;
    SendAll(Message(QStringLiteral("CQFREQ"), {FrequencyField(kHz)}));
}

void MultiOpManager::RequestCQFrequency() { SendAll(QStringLiteral("REQCQFREQ%")); }

void MultiOpManager::SendPassFreq(double kHz) {
    if (MultiStation* own = MyStation()) {
        own->SetPassFrequency(kHz);
        if (gStation) gStation->RaiseStationStatusUpdate(own->shared_from_this());
    }
    SendAll(Message(QStringLiteral("PASSFREQ"), {FrequencyField(kHz)}));
}

void MultiOpManager::RequestPassFrequency() { SendAll(QStringLiteral("REQPASSFREQ%")); }

void MultiOpManager::SetXmit(bool transmitting, const QString& caption) {
    SendAll(Message(QStringLiteral("XMIT"),
                    {FlagField(transmitting), FlagField(gForceStopTransmitting), caption, FlagField(gIsRun2)}));
    // SendAll does not reach this computer, so its own transmit state is raised here.
    if (gStation) gStation->RaiseIsTx(m_MyStationNr, transmitting, caption);
}

void MultiOpManager::SendPacketString(const QString& line) {
    if (!IsMaster() || line.isEmpty()) return;
    // The last character of the line is cut off, which is why an empty line is refused above. "UP
    // 5%" plus a line feed goes out as "PACKET%UP 5!%": a "%" inside the text would end the field
    // early.
    SendAll(Message(QStringLiteral("PACKET"), {line.left(line.size() - 1).replace(QLatin1Char('%'), QLatin1Char('!'))}));
}

void MultiOpManager::SendPacketMessage(const QString& text) {
    // The opposite direction to SendPacketString: the other computers hand their text to the
    // master, which is station 0.
    if (IsMaster()) return;
    if (MultiStation* master = StationForStationNr(0))
        master->SendData(Message(QStringLiteral("PACKETSTRING"), {QString(text).replace(QLatin1Char('%'), QLatin1Char('!'))}));
}

void MultiOpManager::SendClosePort() {
    if (IsMaster()) return;
    if (MultiStation* master = StationForStationNr(0)) master->SendData(QStringLiteral("CLOSEPORT%"));
}

void MultiOpManager::SendDeleteSpot(const QString& call, double kHz) {
    SendAll(Message(QStringLiteral("DELETESPOT"),
                    {QString(call).replace(QLatin1Char('%'), QLatin1Char('!')), FrequencyField(kHz)}));
}

void MultiOpManager::AddSpot(const QString& call, const QString& timeText, double kHz, const QString& comment,
                             double qsxKHz, const QString& spotter, bool isWorked) {
    if (call == QLatin1String("CQ-Frequency") && MultiOpManagerContestName() == QLatin1String("FD")) return;
    QDateTime time = QDateTime::fromString(timeText, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    // The parsed time counts as local at first. setTimeSpec changes the label and not the clock
    // reading, so 14:30 in the text becomes 14:30 UTC without a conversion.
    time.setTimeSpec(Qt::UTC);
    SendAll(Message(QStringLiteral("ADDSPOT"), {FreeText(call), TimeStampField(time), FrequencyField(kHz),
                                                 FreeText(comment), FrequencyField(qsxKHz), FreeText(spotter),
                                                 FlagField(isWorked)}));
}

void MultiOpManager::SendBlacklist(const QString& call) {
    SendAll(Message(QStringLiteral("ADDBLACKLISTCALL"), {FreeText(call)}));
}

void MultiOpManager::StackCall(Contact& contact) {
    const auto radio = gStation ? gStation->ActiveRadio() : nullptr;
    // Without a radio the frequency compared below is 0.
    const double active = radio ? radio->Frequency() : 0;
    const auto peers = m_Collection;
    // Being chosen as a target is not enough: the peer must also be on the frequency of the active
    // radio.
    for (const auto& peer : peers)
        if (!peer->IsMyStation() && peer->IsCallStackTarget() && TovoLoggerCommon::IsOnFrequency(peer->Freq(), active))
            peer->SendData(QStringLiteral("STACKCALL%") + TovoLoggerCommon::QSOString(contact));
}

void MultiOpManager::SendFreqToCallStackTarget(int radioNr) {
    const auto radio = gStation ? gStation->RadioFor(radioNr) : nullptr;
    if (!radio) return;
    // The last field is "True" here and "False" where SendFunctionKeyToCallStackTarget sends the
    // same kind, so the receiver can tell the two cases apart.
    const QString text = Message(QStringLiteral("FREQMODE"), {FrequencyField(radio->Frequency()), radio->Mode(),
                                                              QStringLiteral("True")});
    const auto peers = m_Collection;
    for (const auto& peer : peers)
        if (peer->IsCallStackTarget()) peer->SendData(text);
}

bool MultiOpManager::SendFunctionKeyToCallStackTarget(int radioNr, int keyIndex, const QString& call) {
    const auto radio = gStation ? gStation->RadioFor(radioNr) : nullptr;
    bool any = false;
    const auto peers = m_Collection;
    for (const auto& peer : peers) {
        if (!peer->IsCallStackTarget()) continue;
        // The result says whether a target is chosen, not whether anything was sent: without a
        // radio it is still true, but both messages are skipped.
        any = true;
        if (!radio) continue;
        // TCP keeps the order, so the target has the frequency and mode before the function key
        // arrives.
        peer->SendData(Message(QStringLiteral("FREQMODE"),
                               {FrequencyField(radio->Frequency()), radio->Mode(), QStringLiteral("False")}));
        peer->SendData(Message(QStringLiteral("FUNCTIONKEY"), {MultiOpManagerNum(radioNr), FreeText(call), MultiOpManagerNum(keyIndex)}));
    }
    return any;
}

void MultiOpManager::SendWakeUp(const MultiStation& peer) {
    // The datagram holds nothing but this computer's number and goes to kBasePort plus the peer's
    // number. gDatagramSender is not tested here; both callers do that first.
    if (!peer.IsMyStation() && SharedCode::IsIPAddress(peer.IPAddress()))
        gDatagramSender->SendToIP(peer.IPAddress(), kBasePort + peer.stationnr(), MultiOpManagerNum(m_MyStationNr));
}

void MultiOpManager::SendMultiuserBroadcast() {
    if (!m_IsStartupComplete || !gDatagramSender) return;
    const auto peers = m_Collection;
    for (const auto& peer : peers) SendWakeUp(*peer);
}

void MultiOpManager::SendWakeUpsToStalledPeers() {
    if (!m_IsStartupComplete || !gDatagramSender || gIsShuttingDown) return;
    // Unlike SendMultiuserBroadcast this writes only to stalled peers, which allows the short
    // interval of the timer.
    const auto peers = m_Collection;
    for (const auto& peer : peers)
        if (peer->IsStalled()) SendWakeUp(*peer);
}

bool MultiOpManager::SendMessage(const QString& text) {
    // The first word may be an address: "3 hello" goes to station 3, "* hello" to all. False comes
    // back only for a message to this computer itself; a true can also mean that the station was
    // unknown and the status bar said so.
    const QString target = text.section(QLatin1Char(' '), 0, 0);
    if (target == MultiOpManagerNum(m_MyStationNr)) return false;
    MultiStation* own = MyStation();
    const QString header = QStringLiteral("TALK%[") + (own ? own->name() : QString()) + QStringLiteral("] ");
    // For "3 hello" this is min(2, 6) = 2, so the body is "hello". For "3" alone it is min(2, 0) =
    // 0, which keeps the start inside the text and makes the "3" itself the body.
    const qsizetype from = std::min<qsizetype>(target.size() + 1, std::max<qsizetype>(0, text.size() - 1));
    const QString body = FreeText(text.mid(from));
    bool ok = false;
    const int n = target.toInt(&ok);
    if (target == QLatin1String("*")) {
        // toInt also gives 0 when it fails or reads "00", so station 0 is accepted only when
        // written exactly as "0".
        SendAll(header + body + QLatin1Char('%'));
    } else if (ok && ((n > 0 && n < 16) || target == QLatin1String("0"))) {
        MultiStation* peer = StationForStationNr(n);
        if (!peer) {
            TovoLoggerCommon::StatusBarMessage(QStringLiteral("Invalid station #") + target, true, true);
            return true;
        }
        peer->SendData(header + body + QLatin1Char('%'));
    } else {
        // The first word was no address, so it belongs to the message and the whole text goes to
        // all.
        SendAll(header + FreeText(text) + QLatin1Char('%'));
    }
    // mid(5) cuts "TALK%" off the header. The sender sees the text as typed, address included:
    // "[RUN] 3 hello".
    if (gStation) emit gStation->MessageArrived(header.mid(5) + text, 0u);
    return true;
}

// ============================================================ state

QString MultiOpManager::PassOrCQFrequencyString(int stationNr) {
    MultiStation* s = StationForStationNr(stationNr);
    return s ? s->PassOrCQFrequencyString() : QString();
}

QString MultiOpManager::PassOrCQFrequencyStringForFreq(double kHz) {
    MultiStation* s = StationForFreq(kHz);
    return s ? s->PassOrCQFrequencyString() : QString();
}

double MultiOpManager::MyPassFrequency() {
    MultiStation* own = MyStation();
    // 0 stands for no own station, as it does in MyCQFrequency.
    return own ? own->PassFrequency() : 0;
}

double MultiOpManager::MyCQFrequency() {
    MultiStation* own = MyStation();
    return own ? own->CQFrequency() : 0;
}

QString MultiOpManager::ConnectionStatus() {
    QString text;
    const auto peers = m_Collection;
    for (const auto& peer : peers) text += peer->ConnectionStatus() + QStringLiteral("\r\n\r\n");
    return text;
}

void MultiOpManager::CheckSums(const QDateTime& start, const QDateTime& end) {
    const auto peers = m_Collection;
    for (const auto& peer : peers)
        if (peer->Isconnected() && !peer->IsMyStation()) peer->StnCheckSum(start, end);
}

bool MultiOpManager::IsStackingForOtherStations() const {
    for (const auto& s : m_Collection)
        if (!s->IsMyStation() && s->IsCallStackTarget()) return true;
    return false;
}

bool MultiOpManager::IsStationWorking(int stationNr) {
    // This computer counts as working by definition. An unknown number throws instead of giving
    // false, so the caller has to be sure of the station or catch the error.
    if (stationNr == m_MyStationNr) return true;
    MultiStation* s = StationForStationNr(stationNr);
    if (!s) throw InvalidCallError(QStringLiteral("Station #") + MultiOpManagerNum(stationNr) + QStringLiteral(" is not in the network"));
    return s->IsWorking();
}

QString MultiOpManager::ModeGroup(const QString& mode) {
    if (mode == QLatin1String("CW") || mode == QLatin1String("CW-R")) return QStringLiteral("CW");
    if (mode == QLatin1String("LSB") || mode == QLatin1String("USB") || mode == QLatin1String("SB"))
        return QStringLiteral("SB");
    // Every other mode, an empty one included, counts as digital.
    return QStringLiteral("DG");
}

QString MultiOpManager::ActiveModeGroup() {
    // The same three groups as ModeGroup, but asked of the radio itself. Without an active radio
    // the answer is "DG".
    const auto radio = gStation ? gStation->ActiveRadio() : nullptr;
    if (radio && radio->IsCWMode()) return QStringLiteral("CW");
    if (radio && radio->IsSSBMode()) return QStringLiteral("SB");
    return QStringLiteral("DG");
}

bool MultiOpManager::IsSendingProhibited() {
    // Decides whether another transmitting station bars this one. The entry category chooses a
    // rule, and the first station that breaks it ends the search. A forced stop, the contest
    // "DXPEDITION" or disabled interlocks bypass the whole test.
    if (gForceStopTransmitting || MultiOpManagerContestName() == QLatin1String("DXPEDITION") || gDisableInterlocks) return false;
    const auto radio = gStation ? gStation->ActiveRadio() : nullptr;
    // The split frequency is used for this computer, while the peers are judged by the Freq they
    // reported.
    const float myBand = float(TovoLoggerCommon::BandFromFreq(radio ? radio->SplitFrequency() : 0));
    const QString myGroup = ActiveModeGroup();
    enum class Rule { Any, SameBand, SameBandAndMode };
    const auto ci = gStation ? gStation->CurrentContestInstance() : nullptr;
    // Stays in force for a contest category that none of the branches below names.
    Rule rule = Rule::SameBand;
    bool namesOther = false;
    if (!ci || ci->IsSingleOp() || ci->IsSingleOpAssisted()) {
        rule = Rule::Any;
    } else if (ci->IsMultiMulti() || ci->IsMultiTwo()) {
        // With this computer on CW and a peer sending USB on the same band, SameBandAndMode lets
        // both transmit, while SameBand, used for "RUSSIANDX", does not.
        rule = MultiOpManagerContestName() == QLatin1String("RUSSIANDX") ? Rule::SameBand : Rule::SameBandAndMode;
        namesOther = true;
    } else if (ci->IsMultiOne()) {
        rule = gBlockOtherTx ? Rule::SameBandAndMode : Rule::Any;
        namesOther = gBlockOtherTx;
    }
    for (const auto& s : m_Collection) {
        // Only peers that are transmitting at this moment can block.
        if (s->IsMyStation() || !s->IsTx()) continue;
        const bool sameBand = float(TovoLoggerCommon::BandFromFreq(s->Freq())) == myBand;
        const bool sameMode = ModeGroup(s->Mode()) == myGroup;
        const bool blocks = rule == Rule::Any || (rule == Rule::SameBand && sameBand) ||
                            (rule == Rule::SameBandAndMode && sameBand && sameMode);
        if (!blocks) continue;
        // Written only in the categories that name the other station; otherwise m_OtherStationNr
        // keeps its earlier value, so it is not to be read as the result of each call.
        if (namesOther) m_OtherStationNr = s->stationnr();
        return true;
    }
    return false;
}
