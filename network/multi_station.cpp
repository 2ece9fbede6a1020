/*
 * Keeps the link to one peer computer: opens or adopts its socket, cuts the received bytes into
 * messages and passes them on, and judges from echo times whether the peer still answers. A
 * connection attempt runs from OpenConnection through StartConnect to ConnectAttemptDone or
 * ConnectError, driven by socket signals and timers instead of waiting. A peer that is connected
 * but silent gets a second socket through ReachAgain, which takes the place of the first once data
 * arrives on it. The peers share the block of local ports held by gMultiOpManager, so a change
 * made for one affects the next attempt of the others.
 */
#include "network/multi_station.h"

#include <QHostAddress>
#include <QPointer>
#include <QSet>
#include <QTcpSocket>
#include <QTimer>
#include <cmath>

#include "contest/contest.h"
#include "contest/contest_instance.h"
#include "core/dialog_helpers.h"
#include "core/error_handler.h"
#include "core/globals.h"
#include "core/long_work.h"
#include "core/program_services.h"
#include "core/network_helpers.h"
#include "station/station.h"
#include "core/station_services.h"
#include "core/status_trace.h"
#include "logdb/contact_persistence.h"
#include "network/globals.h"
#include "network/multi_message.h"
#include "network/multi_op_manager.h"
#include "radio/cw/cw_timing.h"
#include "radio/radio_interface.h"

using TovoLoggerCommon::InfoWindowStatus;
using TovoLoggerCommon::TraceNetworkMessage;

namespace {

QString MultiStationNum(qint64 n) { return QString::number(n); }

// The messages that keep the link and show the other stations, which never touch the log: they
// are acted on as they come, even while long work runs. Every other message (a contact, an
// edit, a delete, a resync, a spot, a blacklisted call, a serial number) may read or write the
// log, so while work runs it waits for the work's end, in the order it came: written into an
// import's transaction, a peer's contact would be lost with a Cancel.
bool ActsAtOnce(const QString& kind) {
    // A kind left out of this set is put off while long work runs, so a new message kind that
    // reads or writes the log must stay out of it.
    static const QSet<QString> kinds{QStringLiteral("WHOAREU"),     QStringLiteral("IAM"),
                                     QStringLiteral("STOPIAM"),     QStringLiteral("ECHO"),
                                     QStringLiteral("ECHOREQ"),     QStringLiteral("STATUS"),
                                     QStringLiteral("TIME"),        QStringLiteral("FREQ"),
                                     QStringLiteral("PASSFREQ"),    QStringLiteral("REQCQFREQ"),
                                     QStringLiteral("REQPASSFREQ"), QStringLiteral("XMIT"),
                                     QStringLiteral("TALK")};
    return kinds.contains(kind);
}

// The kind of a message as FieldReader reads it, without splitting its other fields.
QString KindOf(const QByteArray& message) {
    // The cut at the message end comes first: a message of a kind alone has no field end, and its
    // end mark would otherwise become part of the kind and match nothing in the set.
    QByteArray body = message;
    const qsizetype end = body.indexOf(MultiMessage::kMessageEnd);
    if (end >= 0) body.truncate(end);
    const qsizetype field = body.indexOf(MultiMessage::kFieldEnd);
    return QString::fromLatin1(field >= 0 ? body.left(field) : body);
}

}  // namespace

// The three single-shot timers limit the connection attempt, the wait of queued texts and the
// attempt to reach a stalled peer. A timeout that comes after its matter is settled does nothing,
// because the handlers first look at m_connecting, m_pending or m_reach.
MultiStation::MultiStation(QObject* parent) : QObject(parent) {
    m_connectTimer = new QTimer(this);
    m_connectTimer->setSingleShot(true);
    connect(m_connectTimer, &QTimer::timeout, this, [this] { ConnectAttemptDone(false); });
    m_sendWaitTimer = new QTimer(this);
    m_sendWaitTimer->setSingleShot(true);
    connect(m_sendWaitTimer, &QTimer::timeout, this, &MultiStation::DropPending);
    m_reachTimer = new QTimer(this);
    m_reachTimer->setSingleShot(true);
    connect(m_reachTimer, &QTimer::timeout, this, &MultiStation::ReachFailed);
}

MultiStation::~MultiStation() {
    // The socket is a child of this object and is deleted after this body has run. Without the
    // disconnect, its closing signals could still call ReachFailed on a half-destroyed station.
    if (m_reach) m_reach->disconnect(this);
    if (!gIsShuttingDown && m_connection) m_connection->abort();
}

// ============================================================ properties and queries

double MultiStation::PassFrequency() const { return std::fabs(m_PassFrequency); }

// A negative m_PassFrequency marks a value taken over from the former CQ frequency, and
// PassFrequency() hides the sign. With pass 0 and CQ 14025, setting 14030 stores pass -14025;
// setting 14040 next stores -14030. A positive pass frequency is kept as it is.
void MultiStation::SetCQFrequency(double kHz) {
    if (m_PassFrequency <= 0 && m_CQFrequency > 0) m_PassFrequency = -m_CQFrequency;
    m_CQFrequency = kHz;
    m_LastCQ = CW::UtcNow();
}

// Without a manager the number is -1, which matches no real station number, so IsMyStation then
// answers false for a numbered peer.
int MultiStation::MyStationNr() const { return gMultiOpManager ? gMultiOpManager->MyStationNr() : -1; }

bool MultiStation::IsMyStation() const { return m_stationnr == MyStationNr(); }

// Translates the Qt socket state into the numbers the rest of the class compares with; -1 means
// that there is no socket at all, which differs from a closed one.
int MultiStation::WinsockState() const {
    if (!m_connection) return -1;
    switch (m_connection->state()) {
    case QAbstractSocket::UnconnectedState: return kClosed;
    case QAbstractSocket::HostLookupState: return kResolvingHost;
    case QAbstractSocket::ConnectingState: return kConnecting;
    case QAbstractSocket::ConnectedState: return kConnected;
    case QAbstractSocket::BoundState: return kOpen;
    case QAbstractSocket::ListeningState: return kListening;
    case QAbstractSocket::ClosingState: return kClosing;
    }
    return kError;
}

bool MultiStation::Isconnected() const { return WinsockState() == kConnected; }

bool MultiStation::IsReconnectable() const {
    return !Isconnected() && !IsMyStation() && !m_IsPreventReconnectAttempts;
}

// The test must run before m_EchoSent changes. Requests at 12:00:00, 12:00:10 and 12:00:20 without
// an answer leave m_firstUnansweredEcho at 12:00:00; after an answer, the next request starts a
// new count.
void MultiStation::SetEchoSent(const QDateTime& v) {
    if (!IsEchoOutstanding()) m_firstUnansweredEcho = v;
    m_EchoSent = v;
}

// An answer with the same time stamp as the request counts as an answer, since only a later
// request is outstanding.
bool MultiStation::IsEchoOutstanding() const {
    return m_EchoSent.isValid() && (!m_EchoReceived.isValid() || m_EchoSent > m_EchoReceived);
}

// Measured from the first unanswered request, not the latest: the regular echo requests would
// otherwise restart the wait each time and a dead peer would not become overdue.
bool MultiStation::IsEchoOverdue() const {
    return IsEchoOutstanding() && m_firstUnansweredEcho.isValid() &&
           m_firstUnansweredEcho.secsTo(CW::UtcNow()) >= kEchoAnswerSecs;
}

// Needs both an overdue echo and a long silence, so a quiet peer that was not asked is not called
// stalled. A peer without a connection is not stalled either; that case belongs to OpenConnection,
// while ReachAgain acts on stalled ones.
bool MultiStation::IsStalled() const {
    if (IsMyStation() || !Isconnected() || !IsEchoOverdue()) return false;
    return !m_EchoReceived.isValid() || m_EchoReceived.secsTo(CW::UtcNow()) > kStallSecs;
}

// Uses the same two conditions as IsStalled, but with 120 seconds of silence. A freshly connected
// peer that has not been heard yet counts as working until its echo answer is overdue.
bool MultiStation::IsWorking() const {
    if (IsMyStation()) return true;
    if (!Isconnected()) return false;
    const bool silent = !m_EchoReceived.isValid() || m_EchoReceived.secsTo(CW::UtcNow()) > 120;
    return !(IsEchoOverdue() && silent);
}

// The transmit stamp lapses after 30 seconds, so a station whose stamp is not cleared does not
// count as transmitting for good.
bool MultiStation::IsTx() const {
    return m_TransmitOnTS.isValid() && CW::UtcNow() < m_TransmitOnTS.addSecs(30);
}

// The CQ frequency wins while the station is running, and also stands in when there is no pass
// frequency.
double MultiStation::PassOrCQFrequency() const {
    return (m_IsRunning || PassFrequency() == 0) ? m_CQFrequency : PassFrequency();
}

// With the active radio in CW the result is whole: 14024.5 gives 14024 and 14025.5 gives 14026. In
// other modes one decimal is kept unless it is zero: 14250.0 gives 14250 and 14250.5 stays.
QString MultiStation::PassOrCQFrequencyString() const {
    const double value = PassOrCQFrequency();
    const auto radio = gStation ? gStation->ActiveRadio() : nullptr;
    // nearbyint rounds halves to the even number.
    if (radio && radio->Mode() == QLatin1String("CW")) return QString::number(std::nearbyint(value), 'f', 0);
    QString text = QString::number(value, 'f', 1);
    if (text.endsWith(QLatin1String(".0"))) text.chop(2);
    return text;
}

QString MultiStation::StationDescription() const { return m_IPAddress + QStringLiteral(" (") + m_name + QLatin1Char(')'); }

QString MultiStation::RemotePort() const { return m_connection ? MultiStationNum(m_connection->peerPort()) : QString(); }

QString MultiStation::DescriptionForWinsockState() const {
    // Indexed by the number from WinsockState, so the order of the texts must follow the state
    // constants. The two range tests below keep -1 and larger numbers out of the array.
    static const char* const kTexts[] = {"Closed",         "Open ",     "Listening",
                                         "Pending ",       "Resolving Host", "Host Resolved",
                                         "Connecting",     "Connected", "Peer is closing the connection",
                                         "error"};
    const int state = WinsockState();
    if (state < 0) return QStringLiteral("Not Initialized");
    if (state > kError) return QStringLiteral("Unknown");
    return QString::fromLatin1(kTexts[state]);
}

QString MultiStation::ConnectionStatus() {
    // Asking for the status also sends an echo request, so a call has an effect on the network and
    // on the echo times of the peers.
    if (gMultiOpManager) gMultiOpManager->SendEchoReq();
    QString text = QStringLiteral("Station: ") + MultiStationNum(m_stationnr) + QLatin1Char(':') + m_name + QStringLiteral(" on ") +
                   m_IPAddress;
    if (IsMyStation()) {
        text += QStringLiteral(" is this station.");
    } else {
        text += QStringLiteral(" (port ") + RemotePort() + QStringLiteral(")") + QStringLiteral(" - ") +
                QStringLiteral("Status: ") + DescriptionForWinsockState();
        const int localPort = m_connection ? m_connection->localPort() : 0;
        // A connection the peer made arrives on this computer's listening port, kBasePort plus its
        // own number. Another local port means that this computer made the connection.
        if (localPort == kBasePort + MyStationNr())
            text += QStringLiteral(" as Server ");
        else
            text += QStringLiteral(" as Client via local port ") + MultiStationNum(localPort);
    }
    text += QStringLiteral("\r\nCQ Freq: ") + QString::number(m_CQFrequency, 'f', 2) + QStringLiteral(" Pass: ") +
            QString::number(PassOrCQFrequency(), 'f', 2);
    if (m_stationnr == 0) text += QStringLiteral(" (Master)");
    return text;
}

QString MultiStation::LongConnectionStatus() {
    QString text = ConnectionStatus() + QStringLiteral("\r\n");
    if (!IsMyStation() && !IsWorking()) {
        // CloseConnection clears the echo time, which is why an invalid time can mean either case.
        // The minutes in the other text are whole ones: 150 seconds are shown as 2.
        if (!m_EchoReceived.isValid())
            text += QStringLiteral("Echo never received or connection closed.");
        else
            text += QStringLiteral("Last echo received: ") + MultiStationNum(m_EchoReceived.secsTo(CW::UtcNow()) / 60) +
                    QStringLiteral(" minutes ago");
    }
    return text;
}

QString MultiStation::StatusString() {
    using MultiMessage::FrequencyField;
    const QDateTime now = CW::UtcNow();
    QString first;
    // A CQ within the last 60 seconds, or running, reports the frequency PassOrCQFrequency
    // chooses. Otherwise the pass frequency is reported and the CQ frequency is cleared, so
    // building the text can change the station's state.
    if ((m_LastCQ.isValid() && m_LastCQ.secsTo(now) < 60) || m_IsRunning) {
        first = FrequencyField(PassOrCQFrequency());
    } else {
        // Read before SetCQFrequency(0), which may replace the pass frequency with the CQ
        // frequency being cleared.
        first = FrequencyField(PassFrequency());
        SetCQFrequency(0);
    }
    const auto ci = gStation ? gStation->CurrentContestInstance() : nullptr;
    const QStringList fields{first,
                             FrequencyField(m_Freq),
                             MultiMessage::FlagField(m_IsRunning),
                             m_Operator,
                             MultiStationNum(m_Last10),
                             MultiStationNum(m_Last100),
                             m_Mode,
                             ci ? ci->OperatorCategory() : QString(),
                             ci ? ci->TransmitterCategory() : QString()};
    QString text;
    // Each field gets its end mark, also an empty one, so the positions stay fixed when there is
    // no contest instance.
    for (const QString& f : fields) text += f + QLatin1Char(MultiMessage::kFieldEnd);
    return text;
}

void MultiStation::StnCheckSum(const QDateTime& start, const QDateTime& end) {
    using MultiMessage::TimeStampField;
    const std::int32_t checksum = DBInterface::ComputeLogChecksum(start, m_stationnr, true);
    const auto contest = gStation ? gStation->CurrentContest() : nullptr;
    // Without a contest or a station the name and call fields go out empty but keep their places.
    // Like other texts it passes through SendData, which drops it when the link is closed.
    SendData(QStringLiteral("CHECKSUM%") + TimeStampField(start) + QLatin1Char('%') + TimeStampField(end) +
             QLatin1Char('%') + MultiStationNum(checksum) + QLatin1Char('%') + (contest ? contest->name() : QString()) +
             QLatin1Char('%') + (gStation ? gStation->MyCall() : QString()) + QLatin1Char('%'));
}

// ============================================================ the connection

void MultiStation::SetConnection(QTcpSocket* socket) {
    // Setting the same socket again must do nothing, or its signals would be connected twice and
    // each read handled twice.
    if (m_connection == socket) return;
    // The old socket is only detached here, not closed or deleted; a caller that replaces a live
    // one has to see to that, as ReachAnswered does.
    if (m_connection) disconnect(m_connection, nullptr, this, nullptr);
    // A connection attempt on the old socket no longer concerns this peer.
    if (m_connecting) {
        // The old socket's signals no longer arrive, so nothing but the timer would end the
        // attempt, and OpenConnection refuses to start while m_connecting is set.
        m_connecting = false;
        m_connectTimer->stop();
    }
    m_connection = socket;
    if (!socket) return;
    // Messages are small and each is written whole: none may wait for the peer's
    // acknowledgement of the one before (a logged contact right after a status message would).
    const auto noDelay = [](QTcpSocket* s) { s->setSocketOption(QAbstractSocket::LowDelayOption, 1); };
    // An accepted socket is already connected when it comes here and will not report that state
    // again, so the option is set at once.
    if (socket->state() == QAbstractSocket::ConnectedState) noDelay(socket);
    connect(socket, &QTcpSocket::readyRead, this, &MultiStation::ReadConnection);
    connect(socket, &QAbstractSocket::stateChanged, this, [this, noDelay](QAbstractSocket::SocketState state) {
        if (state == QAbstractSocket::ConnectedState) {
            if (m_connection) noDelay(m_connection);
            // The attempt is closed first, then the queued texts go out on the connection.
            if (m_connecting) ConnectAttemptDone(true);
            FlushPending();
        } else if (state == QAbstractSocket::UnconnectedState && !m_pending.isEmpty()) {
            DropPending();
        }
    });
    connect(socket, &QAbstractSocket::errorOccurred, this, [this](QAbstractSocket::SocketError error) {
        // Errors outside an attempt are not counted as failed attempts; the loss of a standing
        // connection shows in the socket state.
        if (!m_connecting) return;
        // A local port still bound to an earlier connection to the same peer (its closing
        // wait) refuses the connection as a port in use.
        if (error == QAbstractSocket::AddressInUseError || error == QAbstractSocket::SocketAddressNotAvailableError) {
            ConnectError(10048);
            return;
        }
        ConnectAttemptDone(false);
    });
}

void MultiStation::ReadConnection() {
    if (!m_connection) return;
    // One read may hold several messages, and DataArrival takes one per call. With two and a half
    // messages, the first call returns a size, the empty second call handles the next and returns
    // 0, and the half waits in m_buffer for more bytes.
    int more = DataArrival(m_connection->readAll());
    while (more != 0) more = DataArrival(QByteArray());
}

void MultiStation::SetClientConnection() {
    if (!gMultiOpManager || !m_connection) return;
    // Keeps the outgoing ports at or above the first client port, even if LastPort was set lower.
    if (gMultiOpManager->LastPort() < kFirstClientPort) gMultiOpManager->SetLastPort(kFirstClientPort);
}

// Starts an attempt and returns without waiting for its result, which comes later through
// ConnectionAttemptEnded. Calls during an attempt or on a standing connection do nothing.
void MultiStation::OpenConnection() {
    if (m_connecting) return;
    if (!m_connection) SetConnection(new QTcpSocket(this));
    if (Isconnected()) return;
    // A socket left in a state between closed and connected is reset, because a new bind needs an
    // unconnected socket.
    if (WinsockState() != kClosed) m_connection->abort();
    if (gIsShuttingDown) return;
    TraceNetworkMessage(QStringLiteral("OpenConnection"), QStringLiteral("Before ForceToIP ") + MultiStationNum(m_stationnr));
    // The name is resolved only while no address is known; the result is kept for later attempts.
    // A name that gives no address counts as a failure, so three of them stop the reconnecting.
    if (m_IPAddress.isEmpty()) m_IPAddress = SharedCode::ResolveIPAddress(m_ComputerName);
    TraceNetworkMessage(QStringLiteral("OpenConnection"), QStringLiteral("After ForceToIP ") + MultiStationNum(m_stationnr));
    if (!SharedCode::IsIPAddress(m_IPAddress)) {
        CountFailure();
        return;
    }
    if (!gMultiOpManager || IsMyStation()) return;
    StartConnect();
}

void MultiStation::StartConnect() {
    // ConnectError calls this again with a new port, and the socket must let go of its earlier
    // binding before it can be bound anew.
    m_connection->abort();
    SetClientConnection();
    m_IsSendIAM = true;
    // Each computer adds its own number to the shared block: with LastPort 12086, station 3
    // connects from 12089. The remote side is the peer's listening port, kBasePort plus the peer's
    // number.
    const int localPort = gMultiOpManager->LastPort() + MyStationNr();
    const int remotePort = kBasePort + m_stationnr;
    TraceNetworkMessage(QStringLiteral("OpenConnection"),
                        QStringLiteral("After Wait for sckClosed ") + MultiStationNum(m_stationnr) + QLatin1Char(' ') + MultiStationNum(localPort));
    const QString connecting = QStringLiteral("Connecting to ") + StationDescription() + QStringLiteral(" on ") +
                               MultiStationNum(remotePort) + QStringLiteral(" via local port ") + MultiStationNum(localPort);
    InfoWindowStatus(connecting);
    const QString local = gMultiOpManager->LocalAddress();
    // m_connecting is still false here, so the errorOccurred handler ignores a failed bind and
    // this branch alone deals with it.
    if (!m_connection->bind(local.isEmpty() ? QHostAddress(QHostAddress::AnyIPv4) : QHostAddress(local),
                            quint16(localPort), QAbstractSocket::ReuseAddressHint)) {
        ConnectError(m_connection->error() == QAbstractSocket::AddressInUseError ? 10048 : int(m_connection->error()));
        return;
    }
    // Set before connectToHost, because an error signalled during that call must already find the
    // attempt open.
    m_connecting = true;
    m_connection->connectToHost(m_IPAddress, quint16(remotePort));
    TraceNetworkMessage(QStringLiteral("OpenConnection"), QStringLiteral("After Connection.Connect ") + MultiStationNum(m_stationnr));
    InfoWindowStatus(connecting);
    // The attempt may have ended inside connectToHost; the timer is started only if it is still
    // open.
    if (m_connecting) m_connectTimer->start(kConnectWaitMs);
}

void MultiStation::ConnectError(int error) {
    // Cleared before the aborts below, so the signals they raise are not taken for a second
    // failure of the same attempt.
    m_connecting = false;
    m_connectTimer->stop();
    if (error == 10048) {
        // The local port is taken: the next block of ports, up to the 16-bit limit.
        const int next = gMultiOpManager ? gMultiOpManager->LastPort() + 320 : 32768;
        // The highest port allowed is 32767. From 12086 the block moves to 12406, 12726 and so on
        // up to 32566; the next, 32886, is too high and the attempt ends. Without a manager, next
        // is 32768 and fails this test, so the pointer is not used. The moved LastPort stays in
        // force for the other peers too.
        if (next + std::max(0, MyStationNr()) <= 32767) {
            gMultiOpManager->SetLastPort(next);
            StartConnect();
            return;
        }
        m_connection->abort();
        InfoWindowStatus(QStringLiteral("Error 10048 connecting to ") + StationDescription() +
                         QStringLiteral(": no free local port"));
        CountFailure();
        emit ConnectionAttemptEnded(false);
        return;
    }
    TraceNetworkMessage(QStringLiteral("OpenConnection"), QStringLiteral("Error ") + MultiStationNum(error) + QStringLiteral(" Received"));
    InfoWindowStatus(QStringLiteral("Error ") + MultiStationNum(error) + QStringLiteral(" connecting to ") + StationDescription());
    m_connection->abort();
    // Counted before the signal, so a receiver of ConnectionAttemptEnded already sees the new
    // answer of IsReconnectable.
    CountFailure();
    emit ConnectionAttemptEnded(false);
}

void MultiStation::ConnectAttemptDone(bool connected) {
    // The timer, the connected state and a socket error can each end the same attempt; the first
    // one clears m_connecting and the later ones stop here.
    if (!m_connecting) return;
    m_connecting = false;
    m_connectTimer->stop();
    TraceNetworkMessage(QStringLiteral("OpenConnection"), QStringLiteral("After Wait for sckConnected ") + MultiStationNum(m_stationnr));
    if (gIsShuttingDown) return;
    const QString localPort = MultiStationNum(m_connection ? m_connection->localPort() : 0);
    if (connected) {
        m_failureCount = 0;
        m_StnRemotePort = m_connection->peerPort();
        InfoWindowStatus(QStringLiteral("Connected to ") + StationDescription() + QStringLiteral(" via local port ") +
                         localPort);
    } else {
        InfoWindowStatus(StationDescription() + QStringLiteral(" connection failed."));
        CountFailure();
        // Comes after m_connecting is cleared, so the abort does not report the failure again.
        // Texts still queued are dropped and reported through the state change.
        if (m_connection) m_connection->abort();
        if (gStation) gStation->RaiseNetworkStatus();
    }
    emit ConnectionAttemptEnded(connected);
}

void MultiStation::CountFailure() {
    // The third failure in a row makes IsReconnectable answer false. Resetting m_failureCount
    // after a success does not lift that flag.
    if (++m_failureCount >= 3) m_IsPreventReconnectAttempts = true;
}

// ============================================================ reaching a stalled peer again

void MultiStation::ReachAgain() {
    // Works beside the stalled connection, which stays in m_connection until the new socket has
    // received data. One such try runs at a time, and not during an ordinary attempt.
    if (m_reach || m_connecting || gIsShuttingDown || !gMultiOpManager || !IsStalled()) return;
    if (!SharedCode::IsIPAddress(m_IPAddress)) return;
    auto* socket = new QTcpSocket(this);
    m_reach = socket;
    // Any free local port: the old connection may still hold this computer's usual one.
    const QString local = gMultiOpManager->LocalAddress();
    if (!local.isEmpty()) socket->bind(QHostAddress(local), 0);
    // Up only when the peer answers on it (its greeting comes at once): a connection that a
    // switch or a half-broken path accepts and then drops does not replace a working one.
    connect(socket, &QTcpSocket::readyRead, this, &MultiStation::ReachAnswered);
    connect(socket, &QAbstractSocket::errorOccurred, this, [this] { ReachFailed(); });
    connect(socket, &QAbstractSocket::disconnected, this, &MultiStation::ReachFailed);
    // Started before connectToHost: if that fails at once, ReachFailed stops the timer, whereas
    // one started afterwards would run on and could cut short a later try.
    m_reachTimer->start(kReachWaitMs);
    TraceNetworkMessage(QStringLiteral("OpenConnection"), QStringLiteral("Reaching again ") + MultiStationNum(m_stationnr));
    socket->connectToHost(m_IPAddress, quint16(kBasePort + m_stationnr));
}

void MultiStation::ReachAnswered() {
    QTcpSocket* fresh = m_reach;
    if (!fresh) return;
    m_reach = nullptr;
    m_reachTimer->stop();
    // Must come before SetConnection. The same call afterwards would also remove the handlers
    // SetConnection has just connected, and the new connection would stay deaf.
    fresh->disconnect(this);
    QTcpSocket* old = m_connection;
    SetConnection(fresh);
    m_failureCount = 0;
    m_reachFailures = 0;
    m_wokenWhileStalled = QDateTime();
    m_IsSendIAM = true;
    m_StnRemotePort = fresh->peerPort();
    const QString localPort = MultiStationNum(fresh->localPort());
    TraceNetworkMessage(QStringLiteral("OpenConnection"),
                        QStringLiteral("Reached again ") + MultiStationNum(m_stationnr) + QStringLiteral(" via local port ") + localPort);
    InfoWindowStatus(QStringLiteral("Connected to ") + StationDescription() + QStringLiteral(" via local port ") + localPort);
    // The connections that outlived the cut carry nothing any more: closed, so that the
    // peer's side of them ends too.
    if (old && old != fresh) {
        old->abort();
        // Only a socket made by this station is deleted here; one made for the manager's socket
        // arrays has another owner.
        if (old->parent() == this) old->deleteLater();
    }
    if (auto* manager = dynamic_cast<MultiOpManager*>(gMultiOpManager)) manager->CloseFormerConnections(*this);
    // The greeting: answered as on any new connection (the logs are compared from here).
    ReadConnection();
}

void MultiStation::ReachFailed() {
    QTcpSocket* socket = m_reach;
    // An error, a disconnect and the timeout may all report the same try; the first takes m_reach
    // away, so it is counted once.
    if (!socket) return;
    m_reach = nullptr;
    m_reachTimer->stop();
    socket->disconnect(this);
    socket->abort();
    // Deleted later, not at once, because this may run inside a signal of that very socket.
    socket->deleteLater();
    // Counted apart from m_failureCount: a failed try leaves the old connection in place and does
    // not block ordinary reconnecting.
    ++m_reachFailures;
    TraceNetworkMessage(QStringLiteral("OpenConnection"), QStringLiteral("Reaching again failed ") + MultiStationNum(m_stationnr));
    if (!gIsShuttingDown) InfoWindowStatus(StationDescription() + QStringLiteral(" connection failed."));
}

// Gives the time of the first wake-up in the present stall, or an invalid time when the peer is
// not stalled. Wake-ups at 12:00:02 and 12:00:04 both return 12:00:02, so repeated datagrams do
// not move the start.
QDateTime MultiStation::WokenUp() {
    if (!IsStalled()) {
        m_wokenWhileStalled = QDateTime();
        return {};
    }
    // The peer is up: the echo ticks may try again.
    m_reachFailures = 0;
    if (!m_wokenWhileStalled.isValid()) m_wokenWhileStalled = CW::UtcNow();
    return m_wokenWhileStalled;
}

void MultiStation::ConnectionRequest(int index) {
    m_SocketIndex = index;
    // Counts the new connection as a sign of life. Otherwise an old unanswered echo could make the
    // peer stalled from its first moment.
    m_EchoReceived = CW::UtcNow();
    if (m_connection) {
        m_StnRemotePort = m_connection->peerPort();
        InfoWindowStatus(StationDescription() + QStringLiteral(" Connected.") + MultiStationNum(m_connection->localPort()) +
                         QStringLiteral(" from remote port ") + MultiStationNum(m_connection->peerPort()));
    }
    // SetConnection has to come before this call, because SendData drops texts for a station
    // without a socket. Without a radio the frequency sent is 0.
    if (gMultiOpManager) {
        gMultiOpManager->SendEchoReq();
        const auto radio = gStation ? gStation->ActiveRadio() : nullptr;
        gMultiOpManager->SendFreq(radio ? radio->Frequency() : 0);
        gMultiOpManager->SendLastQAT(m_stationnr);
    }
    m_failureCount = 0;
    if (gStation) gStation->RaiseNetworkStatus();
    TraceNetworkMessage(QStringLiteral("ConnectionRequest"),
                        QStringLiteral("Accept: stn #") + MultiStationNum(m_stationnr) + QStringLiteral(" - ip: ") +
                            (m_connection ? m_connection->peerAddress().toString() : QString()));
}

void MultiStation::CloseConnection() {
    // Done before the test of m_connection, so a try in progress is ended even if the station has
    // no connection.
    if (m_reach) {
        m_reachTimer->stop();
        m_reach->disconnect(this);
        m_reach->abort();
        m_reach->deleteLater();
        m_reach = nullptr;
    }
    if (!m_connection) return;
    // Cleared before the abort, so closing on purpose does not count as a failed attempt. The
    // socket object stays and OpenConnection can use it again.
    m_connecting = false;
    m_connectTimer->stop();
    if (WinsockState() != kClosed) m_connection->abort();
    if (gIsShuttingDown) return;
    if (WinsockState() == kClosed) InfoWindowStatus(StationDescription() + QStringLiteral(" closed. "));
    m_EchoReceived = QDateTime();
    if (gStation) gStation->RaiseNetworkStatus();
}

// ============================================================ sending

void MultiStation::SendData(const QString& text) {
    if (gIsShuttingDown || !m_connection) return;
    // In the closed, listening, closing, connecting and error states the text is dropped without a
    // notice. Only the states left to the default, such as host lookup or bound, put it in the
    // queue.
    switch (WinsockState()) {
    case kClosed:
    case kListening:
    case kClosing:
    case kConnecting:
    case kError: return;
    case kConnected: break;
    default:
        // Still settling: sent once connected, reported when that does not come in time.
        m_pending << text;
        // The wait runs from the first queued text; later ones do not extend it, and a timeout
        // drops them all together.
        if (!m_sendWaitTimer->isActive()) m_sendWaitTimer->start(kStateWaitMs);
        return;
    }
    const QByteArray framed = MultiMessage::Frame(text);
    m_connection->write(framed);
    // Hands the bytes to the system now instead of waiting for the event loop, which a busy
    // program may reach late.
    m_connection->flush();
    TraceNetworkMessage(QStringLiteral("SendData"), MultiStationNum(MyStationNr()) + QLatin1Char('>') + MultiStationNum(m_stationnr) +
                                                        QStringLiteral("   ") + QString::fromLatin1(framed));
}

void MultiStation::FlushPending() {
    m_sendWaitTimer->stop();
    // The queue is emptied before sending because SendData may append to m_pending again if the
    // state has changed; looping over the member itself would then be unsafe. The texts keep their
    // order.
    const QStringList pending = std::exchange(m_pending, {});
    for (const QString& text : pending) SendData(text);
}

void MultiStation::DropPending() {
    m_sendWaitTimer->stop();
    // Taken out even when nothing is reported, so texts meant for a lost connection are not sent
    // on a later one.
    const QStringList pending = std::exchange(m_pending, {});
    if (gIsShuttingDown || !m_connection) return;
    for (const QString& text : pending)
        InfoWindowStatus(QStringLiteral("Err sta #") + MultiStationNum(m_stationnr) + QStringLiteral(", Error #") +
                         MultiStationNum(WinsockState()) + QStringLiteral(" data: ") + text);
}

// ============================================================ receiving

int MultiStation::DataArrival(const QByteArray& data) {
    // Takes at most one message per call and returns nonzero while another complete one waits,
    // which drives the loop in ReadConnection. Bytes of an unfinished message stay in the buffer.
    m_buffer.append(data);
    if (!MultiMessage::HasMessage(m_buffer)) {
        if (m_buffer.size() > kMaxBuffer) {
            // A peer that never ends its message must not grow the buffer without end.
            const QString note = QStringLiteral("DataArrival - Stn: ") + MultiStationNum(m_stationnr) + QStringLiteral(" - ") +
                                 MultiStationNum(m_buffer.size()) + QStringLiteral(" bytes without message end dropped");
            m_buffer.clear();
            CommonWithVemb::WriteErrorLog(note);
            InfoWindowStatus(note);
        }
        return 0;
    }
    // The dereference relies on the HasMessage test above, which has already returned when no
    // complete message is there.
    const QByteArray message = *MultiMessage::TakeMessage(m_buffer);
    TovoLoggerCommon::CheckEscapeWhileSending();
    TraceNetworkMessage(QStringLiteral("DataArrival"), MultiStationNum(m_stationnr) + QLatin1Char('>') + MultiStationNum(MyStationNr()) +
                                                           QStringLiteral("   ") +
                                                           QString::fromLatin1(message.chopped(1)));
    if (ActsAtOnce(KindOf(message))) {
        Receive(message);
    } else {
        // The peer is heard now, whenever its message is acted on.
        if (TovoLoggerCommon::LongWork::Running()) m_EchoReceived = CW::UtcNow();
        // The message is held as a copy and the station through a QPointer, since the station may
        // be deleted before the work ends; its message is then discarded.
        TovoLoggerCommon::LongWork::WhenIdle([self = QPointer<MultiStation>(this), message] {
            if (self) self->Receive(message);
        });
    }
    // The message still holds its end mark, so its size is at least 1 and cannot be mistaken for
    // the 0 that ends the loop.
    return MultiMessage::HasMessage(m_buffer) ? int(message.size()) : 0;
}

void MultiStation::Receive(const QByteArray& message) {
    QWidget* first = Installed(gProgramServices).FirstEntryWindow();
    const CommonWithVemb::ErrorSource window =
        first ? CommonWithVemb::ErrorSource(first) : CommonWithVemb::ErrorSource("EntryWindow");
    const bool handled = CommonWithVemb::Guard(
        window, QStringLiteral("MultiStation DataArrival - Stn: ") + MultiStationNum(m_stationnr), [&] { HandleMessage(message); });
    if (handled) {
        // A handled message of whatever kind renews the echo time, so steady traffic keeps a peer
        // from looking stalled even if an echo answer is late. A message that failed does not
        // renew it here, and its first 100 bytes go to the error log.
        m_EchoReceived = CW::UtcNow();
    } else {
        CommonWithVemb::WriteErrorLog(QStringLiteral("DataArrival - Stn: ") + MultiStationNum(m_stationnr) + QStringLiteral(" - ") +
                                      QString::fromLatin1(message.left(100)));
    }
}

// Runs under the Guard in Receive, whose result decides whether the message counts as handled.
void MultiStation::HandleMessage(const QByteArray& message) {
    MultiMessage::FieldReader fields(message);
    Act(fields.Kind(), fields, message);
}
