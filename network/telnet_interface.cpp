/*
 * Connects to a cluster node over telnet and cuts the incoming bytes into lines. Initialize looks
 * up the node and connects the socket handed to SetCommPort. Receive and OnComm put filtered bytes
 * into commstring; OnComm removes at most one line per call and gives it to PacketArrived, which
 * emits RepeatArrived or LineArrived. TakeLines repeats OnComm within a line and time limit.
 * Waiting for the socket runs a nested event loop, so other events, timers included, are handled
 * before Initialize returns.
 */
#include "network/telnet_interface.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <cmath>

#include "core/error_handler.h"
#include "core/globals.h"
#include "core/settings_store.h"
#include "station/station.h"
#include "core/status_trace.h"
#include "logdb/lookup_table.h"
#include "network/globals.h"
#include "network/packet.h"
#include "network/packet_interface.h"
#include "logdb/packet_spot.h"
#include "network/packet_spot_manager.h"
#include "radio/cw/cw_timing.h"
#include "radio/cw/shared_block.h"

namespace {

QPointer<TelnetInterface>& TheLink() {
    static QPointer<TelnetInterface> link;
    return link;
}

// Waits, with the windows' events running, until done() holds or ms pass.
template <typename Signal>
void WaitFor(QTcpSocket* socket, Signal signal, int ms, const std::function<bool()>& done) {
    // A condition that already holds must not enter the loop: its signal has passed, and the wait
    // would last the full ms.
    if (!socket || done()) return;
    QEventLoop loop;
    QTimer timeout;
    timeout.setSingleShot(true);
    QObject::connect(&timeout, &QTimer::timeout, &loop, &QEventLoop::quit);
    // The loop is the context object, so these connections end with it and the captured references
    // are not used after the return.
    QObject::connect(socket, signal, &loop, [&] {
        if (done()) loop.quit();
    });
    // An error or the socket's deletion ends the wait early too. The return therefore does not
    // prove success, and callers look at the state again.
    QObject::connect(socket, &QAbstractSocket::errorOccurred, &loop, &QEventLoop::quit);
    QObject::connect(socket, &QObject::destroyed, &loop, &QEventLoop::quit);
    timeout.start(ms);
    loop.exec();
}

const QStringList& LogonPrompts() {
    static const QStringList prompts = {"password:", "login:",   "callsign:", "user:",   "name:",
                                        "password :", "login :", "callsign :", "user :", "name :"};
    return prompts;
}

}  // namespace

TelnetInterface::TelnetInterface(QObject* parent) : QObject(parent) { TheLink() = this; }

TelnetInterface::~TelnetInterface() {
    // When a newer object has already taken the place, destroying the older one leaves the newer
    // registered.
    if (TheLink() == this) TheLink() = nullptr;
}

TelnetInterface* TelnetInterface::Current() { return TheLink().data(); }

QTcpSocket* TelnetInterface::CommPort() const { return m_socket.data(); }

void TelnetInterface::SetCommPort(QTcpSocket* socket) {
    // Without this, an error on the replaced socket would still mark the new connection as failed.
    if (m_socket) disconnect(m_socket, nullptr, this, nullptr);
    m_socket = socket;
    if (!socket) return;
    connect(socket, &QAbstractSocket::errorOccurred, this, [this] { m_socketError = true; });
}

// Gives the state as the number StateText translates. The socket falls back to unconnected after a
// failure, so m_socketError tells a failed connection (9) from a closed one (0). Codes 3 and 5
// have a text but are never returned here.
int TelnetInterface::State() const {
    if (!m_socket) return 0;
    switch (m_socket->state()) {
    case QAbstractSocket::UnconnectedState: return m_socketError ? 9 : 0;
    case QAbstractSocket::HostLookupState: return 4;
    case QAbstractSocket::ConnectingState: return 6;
    case QAbstractSocket::ConnectedState: return 7;
    case QAbstractSocket::BoundState: return 1;
    case QAbstractSocket::ListeningState: return 2;
    case QAbstractSocket::ClosingState: return 8;
    }
    return 0;
}

QString TelnetInterface::StateText(int state) {
    switch (state) {
    case 0: return QStringLiteral("Telnet closed");
    case 1: return QStringLiteral("Telnet already open");
    case 2: return QStringLiteral("Telnet listening");
    case 3: return QStringLiteral("Telnet connection pending");
    case 4: return QStringLiteral("Telnet resolving host");
    case 5: return QStringLiteral("Telnet host resolved");
    case 6: return QStringLiteral("Telnet connecting#");
    case 7: return QStringLiteral("Telnet connected");
    case 8: return QStringLiteral("Telnet peer is closing");
    default: return QStringLiteral("Telnet error");
    }
}

QString TelnetInterface::FailureReason() const {
    const int state = State();
    QString where = m_host;
    // The peer port is known once the socket is connected; for a failed attempt the port that was
    // asked for is shown instead.
    if (m_socket && m_socket->peerPort() != 0) where += QStringLiteral(":") + QString::number(m_socket->peerPort());
    else if (m_port != 0) where += QStringLiteral(":") + QString::number(m_port);
    QString reason;
    // The socket's own error text comes first. States 4 and 6 mean that the wait in Initialize ran
    // out, so the 10 seconds named below must match its 10000 ms.
    if (state == 9 && m_socket) reason = m_socket->errorString();
    else if (state == 6 || state == 4) reason = QStringLiteral("no answer within 10 seconds");
    else if (m_host.isEmpty()) reason = QStringLiteral("no address in the node list");
    else reason = StateText(state);
    // Line breaks become blanks to keep the reason on one line.
    reason.replace(QChar(13), QChar(32)).replace(QChar(10), QChar(32));
    return where.isEmpty() ? reason : reason + QStringLiteral(" at ") + where;
}

void TelnetInterface::ReportError(const QString& where, int number, const QString& description) {
    const QString text = QStringLiteral("Telnet ") + QString::number(number) + QStringLiteral("-") + description;
    TovoLoggerCommon::StatusBarMessage(text, true);
    CommonWithVemb::WriteErrorLog(QStringLiteral("TelnetInterface.") + where + QStringLiteral(": ") + text);
}

void TelnetInterface::Initialize() {
    TovoLoggerCommon::TraceScope trace(QStringLiteral("TelnetInterface.Initialize"), TovoLoggerCommon::kTracePacket);
    try {
        const QString node = CommonWithVemb::GetSetting(QStringLiteral("Telnet Port"), QString());
        AlreadyReceiving = false;
        QString port = QStringLiteral("23");
        QString host = DBInterface::GetLookupKey(QStringLiteral("NODE"), node);
        // An entry "abc:7300" gives host "abc" and port "7300"; without a colon the port stays 23.
        if (host.contains(QLatin1Char(':'))) {
            port = host.mid(host.lastIndexOf(QLatin1Char(':')) + 1);
            host = host.left(host.indexOf(QLatin1Char(':'))).trimmed();
        }
        host = host.trimmed();
        // Without a socket the host and port of the last attempt are kept.
        if (!m_socket) return;
        // The socket has to be unconnected before connectToHost. The error mark is cleared after
        // this step, so an error raised while the old connection goes down does not count against
        // the new one.
        WaitForPort(0);
        m_host = host;
        m_socketError = false;
        bool ok = false;
        const int portNumber = port.trimmed().toInt(&ok);
        // Port text that is not a number falls back to 23.
        m_port = ok ? quint16(portNumber) : quint16(23);
        m_socket->connectToHost(host, m_port);
        // Ends on connection, on an error or after 10 seconds. When time runs out the attempt is
        // not aborted; the state is still 4 or 6, and its text is shown without red.
        WaitFor(m_socket.data(), &QAbstractSocket::stateChanged, 10000, [this] { return State() == 7; });
        const int state = State();
        const bool red = state == 0 || state == 1 || state == 9;
        TovoLoggerCommon::StatusBarMessage(StateText(state), red);
        if (state == 0) return;
        if (state == 7) TovoLoggerCommon::StatusBarMessage(QStringLiteral("Connected to ") + host);
    } catch (const std::exception& e) {
        ReportError(QStringLiteral("Initialize"), 0, QString::fromLocal8Bit(e.what()));
    }
}

void TelnetInterface::WaitForPort(int) {
    if (!m_socket || m_socket->state() == QAbstractSocket::UnconnectedState) return;
    // abort drops the connection at once and discards unsent data, so the wait below normally
    // finds its condition met and runs no events.
    m_socket->abort();
    WaitFor(m_socket.data(), &QAbstractSocket::stateChanged, 4000,
            [this] { return !m_socket || m_socket->state() == QAbstractSocket::UnconnectedState; });
}

void TelnetInterface::ClosePort() {
    if (!m_socket) return;
    m_socket->abort();
    // Cleared after the abort, so State reports closed (0) and not an earlier error (9).
    m_socketError = false;
    if (m_socket->state() == QAbstractSocket::UnconnectedState)
        TovoLoggerCommon::StatusBarMessage(QStringLiteral("Telnet port closed."));
}

// Makes CR the single line end that the rest of the class looks for: A CR LF B LF becomes A CR B
// CR. A CR LF pair split between two blocks gives two CRs; OnComm later strips the second as a
// leading one.
QString TelnetInterface::FilterBytes(const QByteArray& bytes) {
    QString out;
    out.reserve(bytes.size());
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (b == 10) {
            // CR LF is one line end; a lone LF is one too.
            if (i > 0 && static_cast<unsigned char>(bytes[i - 1]) == 13) continue;
            out += QChar(13);
        } else if (b <= 7 || b == 251 || b == 252 || b == 255) {
            continue;
        } else if (b == 39) {
            out += QLatin1Char('-');
        } else {
            out += QChar(b);
        }
    }
    return out;
}

// A prompt comes without a line end and would otherwise wait in the buffer for good. The minimum
// of five characters is the length of the shortest entries, "user:" and "name:". Case does not
// matter, so "Login: " counts, while "login" without its colon does not.
bool TelnetInterface::IsLogonPrompt(const QString& buffer) {
    if (buffer.contains(QChar(13)) || buffer.size() <= 4 || !buffer.contains(QLatin1Char(':'))) return false;
    for (const QString& prompt : LogonPrompts())
        if (buffer.contains(prompt, Qt::CaseInsensitive)) return true;
    return false;
}

bool TelnetInterface::IsTimerRunning() const { return m_timer && m_timer->isActive(); }

// A positive bytesTotal brings in data, from bytes when given and otherwise from the socket; zero
// appends message instead. The result is the number of characters still waiting, but 0 also stands
// for the early returns, so it does not tell whether a line was taken.
int TelnetInterface::OnComm(int bytesTotal, const QString& message, const QByteArray* bytes) {
    try {
        // Returns before the socket is read, so its data waits there while the store takes no
        // spots.
        if (PacketSpotManager* store = PacketSpotManager::Current(); store && !store->IsAllowingSpots()) return 0;
        if (bytesTotal > 0) {
            QByteArray data;
            if (bytes)
                data = bytes->left(bytesTotal);
            else if (m_socket)
                data = m_socket->read(bytesTotal);
            commstring += FilterBytes(data);
            // Without a running timer the bytes are only stored; a later call with bytesTotal 0
            // cuts the lines.
            if (!IsTimerRunning()) return 0;
        } else {
            if (commstring.isEmpty() && message.isEmpty()) return 0;
            commstring += message;
        }
        // The first call only learns the processors; on a single processor the CW timing
        // comes first.
        if (m_processorCount == 0) {
            // idealThreadCount can fail to find a number. At least 1 is stored, because 0 means
            // not yet learned and would make each call return here.
            m_processorCount = std::max(1, QThread::idealThreadCount());
            return 0;
        }
        if (m_processorCount == 1 && CW::IsSending()) return 0;

        qsizetype lead = 0;
        while (lead < commstring.size() && commstring[lead] == QChar(13)) ++lead;
        commstring.remove(0, lead);
        if (commstring.size() < 2) return 0;
        // The added CR lets the prompt pass through the line cutting below at once.
        if (IsLogonPrompt(commstring)) commstring += QChar(13);
        const qsizetype cr = commstring.indexOf(QChar(13));
        // Leading CRs are gone, so cr is either positive or -1; at -1 the unfinished line stays
        // for the next call.
        if (cr > 0) {
            const QString line = commstring.left(cr + 1) + QChar(10);
            // Removed before PacketArrived emits its signals, so a slot that leads back into
            // OnComm finds the next line and not this one again.
            commstring.remove(0, cr + 1);
            PacketArrived(line);
        }
        const int remaining = int(commstring.size());
        gTelnetBacklogMinimum = std::min(gTelnetBacklogMinimum, remaining);
        // Setting the interval restarts a running timer, so it is done only when the value
        // changes.
        if (remaining > 82 && IsTimerRunning() && m_timer->interval() != 1) m_timer->setInterval(1);
        return remaining;
    } catch (const std::exception& e) {
        ReportError(QStringLiteral("OnComm"), 0, QString::fromLocal8Bit(e.what()));
        return 0;
    }
}

void TelnetInterface::Receive() {
    if (!m_socket) return;
    const qint64 n = m_socket->bytesAvailable();
    if (n > 0) commstring += FilterBytes(m_socket->read(n));
}

// Applies OnComm's tests without changing the buffer; the two must agree, or TakeLines stops early
// or leaves lines waiting. CR CR A B CR holds a line, CR CR A does not.
bool TelnetInterface::HasLine() const {
    qsizetype lead = 0;
    while (lead < commstring.size() && commstring[lead] == QChar(13)) ++lead;
    if (commstring.size() - lead < 2) return false;
    if (commstring.indexOf(QChar(13), lead) > lead) return true;
    return IsLogonPrompt(commstring.mid(lead));
}

int TelnetInterface::TakeLines(int maxLines, int budgetMs) {
    QElapsedTimer clock;
    clock.start();
    SpotRows::Batch batch;
    int taken = 0;
    while (taken < maxLines && HasLine()) {
        // The buffer's size shows whether a line was taken, since OnComm also returns 0 when it
        // has just emptied the buffer.
        const qsizetype before = commstring.size();
        const bool learning = m_processorCount == 0;
        OnComm(0);
        if (commstring.size() == before) {
            // The session's first call only learns the processors.
            if (learning && m_processorCount != 0) continue;
            // Nothing taken: the store is ageing, or CW is being sent on a single processor.
            break;
        }
        ++taken;
        // Tested after the line, so a budget of 0 still takes one waiting line, and a slow line
        // can exceed the budget.
        if (clock.elapsed() >= budgetMs) break;
    }
    return taken;
}

void TelnetInterface::DropBacklog(const QString& reason) {
    if (commstring.isEmpty()) return;
    // An unfinished last line counts as well: A CR B and A CR B CR both give 2.
    const int lines = int(commstring.count(QChar(13))) + (commstring.endsWith(QChar(13)) ? 0 : 1);
    const int size = int(commstring.size());
    commstring.clear();
    // Host and reason go in with one arg call, so a "%4" inside the host text would not be
    // replaced. The final trim removes the blank left by an empty reason.
    const QString text = QStringLiteral("Telnet buffer overrun: %1 cluster lines (%2 characters) from %3 dropped. %4")
                             .arg(lines)
                             .arg(size)
                             .arg(m_host.isEmpty() ? QStringLiteral("the node") : m_host, reason)
                             .trimmed();
    TovoLoggerCommon::StatusBarMessage(text, true);
    CommonWithVemb::WriteErrorLog(QStringLiteral("TelnetInterface.DropBacklog: ") + text);
}

// Sorts out repeats of a spot the store already holds; other lines, including DX lines that cannot
// be parsed, go on as LineArrived.
void TelnetInterface::PacketArrived(const QString& line) {
    if (line.left(2).toUpper() == QLatin1String("DX")) {
        QString comment, spotter, frequencyText, call;
        TovoLoggerCommon::ParseDxDeLine(line, comment, spotter, frequencyText, call);
        bool ok = false;
        const double f = frequencyText.trimmed().toDouble(&ok);
        PacketSpotManager* store = PacketSpotManager::Current();
        if (ok && f > 0 && !call.isEmpty() && store) {
            const double q = Packet::SpotLineQSX(line, comment, spotter, f);
            if (const auto spot = store->item(PacketSpotManager::KeyFor(call.toUpper(), f))) {
                // Counted for each match of the key, even if the line then fails the repeat test
                // and goes on as LineArrived.
                spot->Setcount(spot->count() + 1);
                const QString myCall = gStation ? gStation->MyCall() : QString();
                // Compares the beginning only, so the operator's call with a suffix also counts.
                // An empty own call would match each spotter, hence the first test.
                const bool fromMe = !myCall.isEmpty() && spotter.left(myCall.size()) == myCall;
                const qint64 age = spot->Timestamp().secsTo(CW::UtcNow());
                // For a stored spot at 14025.0 with equal QSX, another spotter's line at 14025.2
                // after 30 seconds is a repeat; at 14025.3, or after 120 seconds, it is not.
                // Self-spotted lines and the operator's own are passed on in full.
                if (comment != QLatin1String(" Self Spotted") && age < 120 && !fromMe &&
                    std::abs(f - spot->Freq()) <= 0.25 && std::abs(q - spot->QSXFreq()) <= 0.25) {
                    emit RepeatArrived(line, Packet::kDxSpotLine);
                    return;
                }
            }
        }
    }
    emit LineArrived(line);
    // The master passes the unchanged line to the network after its own listeners have had it;
    // repeats returned above are not sent.
    if (IsNetworkedMaster()) gMultiOpManager->SendPacketString(line);
}
