/*
 * Runs the networked-computer mode for the entry windows: it owns the listening server, the timers
 * and the MultiOpManager, and connects sockets, settings, menus and shortcuts to them. Bytes that
 * arrive on a socket pass through DataArrival to the manager, while the statistics timer and the
 * socket poll send this station's state out. StartStopMultiUserMode compares gMultiOpMode with the
 * presence of a manager and either calls SetUpMultiOp or CloseAll, so the flag has to be set
 * before the call. The manager is also published as gMultiOpManager, which the menu commands reach
 * through Manager(). Install enters these commands into the shared tables.
 */
#include "entry/entry_network.h"

#include <QAction>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QMenu>
#include <QNetworkInterface>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUdpSocket>

#include "contest/contest.h"
#include "contest/contest_instance.h"
#include "contest/contest_plugin_api.h"
#include "contest/report_viewer.h"
#include "core/custom_msg_box.h"
#include "core/error_handler.h"
#include "core/errors.h"
#include "core/globals.h"
#include "core/network_helpers.h"
#include "core/settings_store.h"
#include "core/startup_settings.h"
#include "station/station.h"
#include "core/station_services.h"
#include "core/status_trace.h"
#include "core/vb_compat.h"
#include "entry/entry_fields.h"
#include "entry/entry_keys.h"
#include "entry/entry_menus.h"
#include "entry/entry_window.h"
#include "entry/globals.h"
#include "network/serial_numbers_table.h"
#include "logdb/contact.h"
#include "logdb/contact_logging.h"
#include "logdb/database.h"
#include "logdb/edit_lookup_table.h"
#include "logdb/globals.h"
#include "network/globals.h"
#include "network/multi_station.h"
#include "network/network_contacts.h"
#include "network/stack_manager.h"
#include "network/talk_window.h"
#include "platform/file_dialog.h"
#include "platform/msg_box.h"
#include "radio/cw/cw_timing.h"
#include "radio/radio_interface.h"
#include "timer-library/tovo_logger_timer.h"
#include "windows/hidden_main_window.h"

using CommonWithVemb::GetSetting;
using CommonWithVemb::SaveSetting;
using TovoLoggerCommon::InfoWindowStatus;
using TovoLoggerCommon::StatusBarMessage;
using TovoLoggerCommon::StatusBarMessageBoth;

namespace {

QString Num(qint64 n) { return QString::number(n); }

QString EntryNetworkContestName() {
    const auto contest = gStation ? gStation->CurrentContest() : nullptr;
    return contest ? contest->name() : QString();
}

// Null when there is no first window or when the object behind the pointer is not an EntryWindow.
EntryWindow* FirstWindow() { return dynamic_cast<EntryWindow*>(gEntryWindow1); }

QAction* EntryNetworkItem(EntryWindow& w, const char* name, int index = -1) { return w.MenuItem(QString::fromUtf8(name), index); }

// Both entry windows' item of that name.
void ForBothItems(const char* name, int index, const std::function<void(QAction*)>& f) {
    // A window that does not exist yet fails the cast and is passed over, as is a window without
    // the item, so f may run twice, once or not at all.
    for (EntryWindowServices* s : {gEntryWindow1, gEntryWindow2})
        if (auto* w = dynamic_cast<EntryWindow*>(s))
            if (QAction* a = EntryNetworkItem(*w, name, index)) f(a);
}

// Declared ahead because ShowMenuStates needs it, while its body stands with the other menu
// helpers in the second unnamed namespace, which is the same namespace within one source file.
void CheckCallStackMenus(EntryWindow& w, int stackTargetRadioNr);

// Where this computer's network sockets listen: its own address under test, else any.
QHostAddress NetworkAddress(const MultiOpManager& manager) {
    const QString local = manager.LocalAddress();
    return local.isEmpty() ? QHostAddress(QHostAddress::AnyIPv4) : QHostAddress(local);
}

// The stored text is compared without regard to case, so "True" and "TRUE" both count. Any other
// text, including "1", reads as false; the fallback applies when the key has no value.
bool IsTrue(const QString& key, const char* fallback) {
    return GetSetting(key, QString::fromLatin1(fallback)).toUpper() == QLatin1String("TRUE");
}

}  // namespace

// ============================================================ the object

EntryNetwork::EntryNetwork(EntryWindow& window) : QObject(&window), m_window(window) {
    // First() finds the object by this name among the direct children of the window, so the name
    // and the parent must both stay as they are.
    setObjectName(QStringLiteral("EntryNetwork"));
    Sockets.owner = this;
    auto* server = new QTcpServer(this);
    server->setObjectName(QStringLiteral("MultiSocketServer0"));
    Sockets.server = server;
    connect(server, &QTcpServer::newConnection, this, &EntryNetwork::ServerNewConnection);
    // Client sockets are created elsewhere and later; this callback gives each new one its signal
    // handlers.
    Sockets.clientCreated = [this](QTcpSocket* socket, int index) { WireClient(socket, index); };
    m_statsTimer = new QTimer(this);
    m_statsTimer->setObjectName(QStringLiteral("StatsTimer"));
    // Only prepared here. StartStatsTimer and StartWipelogTimer set the two timers going.
    m_statsTimer->setInterval(kStatsIntervalMs);
    connect(m_statsTimer, &QTimer::timeout, this, [this] { StatsTimer_Timer(); });
    m_wipelogTimer = new QTimer(this);
    m_wipelogTimer->setObjectName(QStringLiteral("WipelogTimer"));
    m_wipelogTimer->setInterval(kWipelogIntervalMs);
    connect(m_wipelogTimer, &QTimer::timeout, this, &EntryNetwork::WipelogTimer_Timer);
    // The settings must be read before ShowMenuStates below, which sets the check marks from these
    // flags. Logging contacts at all stations and partner logging are on unless the settings say
    // otherwise; the others start off.
    gMultiOpMode = IsTrue(QStringLiteral("MultiOp Mode"), "False");
    gLogQsAtAllStations = IsTrue(QStringLiteral("Log Qs at All Stations"), "True");
    gForceStopTransmitting = IsTrue(QStringLiteral("Force Stop Transmitting"), "False");
    gBlockOtherTx = IsTrue(QStringLiteral("Block Other Tx"), "False");
    gDisableInterlocks = IsTrue(QStringLiteral("Disable Interlocks"), "False");
    gIsRun2 = IsTrue(QStringLiteral("IsRun2"), "False");
    gWipePartnerCallsign = IsTrue(QStringLiteral("Wipe Partner Callsign"), "False");
    gPartnerLogging = IsTrue(QStringLiteral("Partner Logging"), "True");
    ShowMenuStates(window);
}

void EntryNetwork::ShowMenuStates(EntryWindow& w) {
    // The target radio is kept as a property of the window, so each entry window can hold its own;
    // 3 is used when nothing is stored.
    w.setProperty("StackTargetRadioNr", GetSetting(QStringLiteral("Stack Target Radio Nr"), QStringLiteral("3")).toInt());
    CheckCallStackMenus(w, w.property("StackTargetRadioNr").toInt());
    if (QAction* a = EntryNetworkItem(w, "mnu_MultiLogQsAtAllStations")) a->setChecked(gLogQsAtAllStations);
    const bool flags[] = {gForceStopTransmitting, gBlockOtherTx, gDisableInterlocks};
    for (int i = 0; i < 3; ++i)
        if (QAction* a = EntryNetworkItem(w, "mnu_ConfigForceStopTransmitting", i)) a->setChecked(flags[i]);
    // Stays disabled until SetUpMultiOp finds out whether this computer is the master.
    if (QAction* a = EntryNetworkItem(w, "mnu_MultiTimeSync")) a->setEnabled(false);
    if (QAction* a = EntryNetworkItem(w, "mnu_MultiTraceMessages")) a->setChecked(!gNetworkTraceFilePath.isEmpty());
    // Opening the tools names the Run 2 item after the log's category.
    QAction* tools = EntryNetworkItem(w, "mnu_ToolsMultiOp");
    if (QMenu* menu = tools ? tools->menu() : nullptr) {
        EntryWindow* window = &w;
        // The caption is remembered now because the handler overwrites it. A log that is neither
        // multi-one nor multi-two gets it back the next time the menu opens.
        const QString original = w.mnu_ConfigRun2 ? w.mnu_ConfigRun2->text() : QString();
        QObject::connect(menu, &QMenu::aboutToShow, window, [window, original] {
            const auto ci = gStation ? gStation->CurrentContestInstance() : nullptr;
            if (!window->mnu_ConfigRun2 || !ci) return;
            if (ci->IsMultiOne())
                window->mnu_ConfigRun2->setText(QStringLiteral("Is Mult Station"));
            else if (ci->IsMultiTwo())
                window->mnu_ConfigRun2->setText(QStringLiteral("Is Run 2 Station"));
            else
                window->mnu_ConfigRun2->setText(original);
        });
    }
}

EntryNetwork::~EntryNetwork() {
    // The global pointer is cleared only if it still names this object's manager, so a manager set
    // by someone else is left in place.
    if (m_manager && gMultiOpManager == m_manager.get()) gMultiOpManager = nullptr;
}

EntryNetwork* EntryNetwork::First() {
    EntryWindow* w = FirstWindow();
    return w ? w->findChild<EntryNetwork*>(QStringLiteral("EntryNetwork"), Qt::FindDirectChildrenOnly) : nullptr;
}

MultiOpManager* EntryNetwork::Manager() { return dynamic_cast<MultiOpManager*>(gMultiOpManager); }

// ============================================================ the networked number

void EntryNetwork::GetMyNetworkedNumber() {
    // Finds this computer's number in the StationIP rows of the Lookup table. The first row in
    // AutoNR order that is marked with "*" or fits the local address or host name wins; a second
    // pass then tries all local addresses. Without a database or without rows the number stays as
    // it was.
    if (!DBInterface::gLogDatabase) return;
    struct Row {
        QString abbreviation, key;
    };
    QList<Row> rows;
    auto rs = DBInterface::gLogDatabase->OpenRecordset(
        QStringLiteral("select Abbreviation, Key from Lookup where Type = ? order by AutoNR"),
        QVariantList{QStringLiteral("StationIP")});
    for (; !rs.Eof(); rs.MoveNext())
        rows << Row{rs.Field(QStringLiteral("Abbreviation")).toString(), rs.Field(QStringLiteral("Key")).toString()};
    if (rows.isEmpty()) return;
    const QString localIP = MultiOpManager::ListeningLocalIP();
    const QString hostName = MultiOpManager::LocalHostName().toUpper();
    // Takes the number in front of the colon: "3:Run" gives 3. Only 0 to 15 is accepted; anything
    // else is reported and leaves gMyNetworkedNr unchanged.
    const auto take = [](const QString& abbreviation) {
        const QString head = abbreviation.section(QLatin1Char(':'), 0, 0).trimmed();
        bool ok = false;
        const int n = head.toInt(&ok);
        if (ok && n >= 0 && n <= 15)
            gMyNetworkedNr = n;
        else
            MsgBox(QStringLiteral("Networked Computer Station Name Invalid - Correct format is number[0-16]:name"),
                   vbCritical);
    };
    bool warned = false;
    QStringList resolved;
    for (const Row& row : rows) {
        if (row.key.trimmed().isEmpty()) {
            // The empty entry keeps resolved in step with rows, because the second pass uses one
            // index for both.
            resolved << QString();
            continue;
        }
        QElapsedTimer t;
        t.start();
        const QString address = SharedCode::ResolveIPAddress(row.key);
        resolved << address;
        // Resolving a name can block for a long time. The operator is told about it once, however
        // many rows are slow.
        if (!warned && t.elapsed() > 1700) {
            warned = true;
            MsgBox(QStringLiteral("Startup delayed due to unreachable entries in your Networked Computer Names "
                                  "table.\r\nUse 'Edit Networked Computer Names' to correct this after program startup"));
        }
        // The address has been stored by now, but a row without an abbreviation has no number to
        // offer in this pass.
        if (row.abbreviation.isEmpty()) continue;
        if (row.abbreviation.contains(QLatin1Char('*')) || address == localIP || address.toUpper() == hostName ||
            row.key.toUpper() == hostName) {
            take(row.abbreviation);
            return;
        }
    }
    // Reached only when no row fitted. A computer with several network adapters may be listed
    // under an address other than the one it listens on, so each of its own addresses is tried,
    // and a hit is written to the error log.
    const QStringList local = TovoLoggerCommon::LocalIPAddresses();
    for (int i = 0; i < rows.size(); ++i) {
        if (resolved[i].isEmpty() || !local.contains(resolved[i])) continue;
        take(rows[i].abbreviation);
        CommonWithVemb::WriteErrorLog(
            QStringLiteral("GetMyNetworkedNumber - Found a Local IP address that wasn't the LocalHostName ") +
            resolved[i]);
        return;
    }
    // Not found. 17 lies outside the range 0 to 15 that take accepts, so it cannot be confused
    // with a configured station.
    gMyNetworkedNr = 17;
}

// ============================================================ start and end

void EntryNetwork::SetUpMultiOp() {
    // Builds the manager, lets it connect to the other computers and then opens this computer's
    // own listening port. The body runs inside Guard because a port that cannot be opened is
    // thrown as an error.
    CommonWithVemb::Guard(&m_window, "EntryWindow_SetUpMultiOp", [&] {
        if (gIsShuttingDown) return;
        m_manager = std::make_unique<MultiOpManager>(&Sockets);
        // Forgets the frequency last announced, so the next AnnounceFrequency sends the present
        // one to the newly connected peers.
        gLastNetworkFreq = 0;
        // Published before Connect, so that code reached from there already finds the manager
        // through the global pointer.
        gMultiOpManager = m_manager.get();
        m_manager->GetFreeWinsock(0);
        m_manager->Connect();
        // Asked again in case a shutdown or CloseAll came in while Connect ran; the lines below
        // use m_manager without a test.
        if (gIsShuttingDown || !m_manager) return;
        // A QTcpServer that is already listening refuses a second listen, so it is closed first.
        Sockets.server->close();
        // The port follows from the station number: station 3 listens on kBasePort + 3. Numbers
        // therefore have to differ between computers that share an address.
        const int port = MultiOpManager::kBasePort + m_manager->MyStationNr();
        const QHostAddress address = NetworkAddress(*m_manager);
        if (!Sockets.server->listen(address, quint16(port)))
            throw TovoError(10048, QStringLiteral("Listening on port ") + Num(port) + QStringLiteral(": ") +
                                       Sockets.server->errorString());
        BindWakeUpSocket();
        ForBothItems("mnu_MultiTimeSync", -1, [&](QAction* a) { a->setEnabled(m_manager->IsMaster()); });
    });
}

void EntryNetwork::BindWakeUpSocket() {
    // Binds the main window's UDP socket to the same number as the TCP port; the two protocols do
    // not collide. The socket is closed first because a bound one cannot be bound again. A failure
    // is only shown in the info window, and the TCP side goes on.
    if (!gMainWindow || !m_manager || gIsShuttingDown) return;
    const int port = MultiOpManager::kBasePort + m_manager->MyStationNr();
    const QHostAddress address = NetworkAddress(*m_manager);
    QUdpSocket* udp = gMainWindow->MultiUDPSock;
    udp->close();
    if (!udp->bind(address, quint16(port), QUdpSocket::ShareAddress | QUdpSocket::ReuseAddressHint))
        InfoWindowStatus(QStringLiteral("UDP port ") + Num(port) + QStringLiteral(": ") + udp->errorString());
}

void EntryNetwork::StartStopMultiUserMode() {
    // Brings the running state into line with gMultiOpMode. Calling it twice does no harm: with a
    // manager present nothing is set up again, and without one nothing is closed.
    if (gIsShuttingDown) return;
    if (gMultiOpMode) {
        // Ends a pause of the serial-number exchange that StartWipelogTimer may have begun, so the
        // mode starts with the exchange on.
        m_wipelogTimer->stop();
        gIsQsoNrExchangeOn = true;
        if (!m_manager) SetUpMultiOp();
    } else if (m_manager) {
        CloseAll();
        InfoWindowStatus(QStringLiteral("Networked-computer mode is off"));
    }
    // Lets waiting socket events be handled before the status display is told to refresh.
    QCoreApplication::processEvents();
    if (gStation) gStation->RaiseNetworkStatus();
}

void EntryNetwork::RestartMultiUserMode() {
    if (gMultiOpMode) {
        // The flag is taken down for a moment so that the first call closes everything, then put
        // back so that the second one sets up again. With the mode off, only the change of
        // stations is announced.
        gMultiOpMode = false;
        StartStopMultiUserMode();
        gMultiOpMode = true;
        // The first call has processed events, and a shutdown may have begun among them.
        if (!gIsShuttingDown) StartStopMultiUserMode();
    }
    if (gStation) gStation->RaiseNetworkStationsChanged();
}

void EntryNetwork::CloseAll() {
    if (!m_manager) return;
    m_manager->CloseAll();
    // The global pointer goes before the manager is destroyed, so nothing can reach a deleted
    // object through it.
    if (gMultiOpManager == m_manager.get()) gMultiOpManager = nullptr;
    m_manager.reset();
    Sockets.server->close();
    for (auto& [index, socket] : Sockets.accepted)
        if (socket) socket->abort();
    Sockets.accepted.clear();
    if (gMainWindow) gMainWindow->MultiUDPSock->close();
}

// ============================================================ sockets

bool EntryNetwork::IsBound(QTcpSocket* socket) const {
    // True when a station of the manager holds this socket as its connection. The readyRead
    // handlers here then leave the data alone.
    if (!m_manager) return false;
    for (const auto& s : m_manager->Stations())
        if (s->Connection() == socket) return true;
    return false;
}

void EntryNetwork::ServerNewConnection() {
    // One signal can stand for several waiting connections, so the queue is emptied.
    while (QTcpSocket* socket = Sockets.server->nextPendingConnection()) {
        // One above the highest index in use: with 1, 2 and 5 present the next is 6, and the first
        // is 1. The map is ordered, so its last key is the highest.
        const int index = Sockets.accepted.empty() ? 1 : Sockets.accepted.rbegin()->first + 1;
        socket->setObjectName(QStringLiteral("MultiSocketServer%1").arg(index));
        Sockets.accepted[index] = socket;
        connect(socket, &QTcpSocket::readyRead, this, [this, socket, index] {
            // Asked at each arrival and not once, because a socket can become a station's
            // connection after it was accepted.
            if (!IsBound(socket)) DataArrival(socket, index);
        });
        connect(socket, &QTcpSocket::disconnected, this, [this, index] { ServerClose(index); });
        connect(socket, &QAbstractSocket::errorOccurred, this, [this, socket, index](QAbstractSocket::SocketError e) {
            // The other side closing normally arrives here as an error too; ServerClose already
            // reports that case.
            if (gIsShuttingDown || e == QAbstractSocket::RemoteHostClosedError) return;
            const QString text = Num(index) + QStringLiteral(" - ") + Num(int(e)) + QStringLiteral(" - ") +
                                 socket->errorString();
            InfoWindowStatus(text);
            TovoLoggerCommon::TraceNetworkMessage(QStringLiteral("Error"), text);
        });
        if (m_manager)
            m_manager->ConnectionRequest(socket, index);
        else
            socket->abort();
    }
}

// Gives a client socket its handlers, much as ServerNewConnection does for accepted ones. Here the
// index is a station number, and errors go to the manager and not straight to the info window.
void EntryNetwork::WireClient(QTcpSocket* socket, int index) {
    connect(socket, &QTcpSocket::readyRead, this, [this, socket, index] {
        if (!IsBound(socket)) DataArrival(socket, index);
    });
    connect(socket, &QTcpSocket::disconnected, this, [this, index] { ClientClose(index); });
    connect(socket, &QAbstractSocket::errorOccurred, this, [this, socket, index](QAbstractSocket::SocketError e) {
        if (gIsShuttingDown || !m_manager || e == QAbstractSocket::RemoteHostClosedError) return;
        // A connection attempt of the peer object reports its own errors.
        MultiStation* peer = m_manager->StationForStationNr(index);
        if (peer && peer->Connection() == socket) return;
        // Qt's code for an address in use is turned into 10048, the number SetUpMultiOp also
        // throws for a failed listen; other errors keep Qt's number.
        m_manager->ClientSocketError(index, e == QAbstractSocket::AddressInUseError ? 10048 : int(e),
                                     socket->errorString());
    });
}

// Index is the number given in ServerNewConnection, not a station number, so the peer is looked up
// by StationForIndex. If the peer meanwhile has another connection, the end of this one says
// nothing about it and is ignored.
void EntryNetwork::ServerClose(int index) {
    if (!m_manager || gIsShuttingDown) return;
    MultiStation* peer = m_manager->StationForIndex(index);
    QTcpSocket* socket = Sockets.accepted.count(index) ? Sockets.accepted[index].data() : nullptr;
    if (!peer || (peer->Connection() && peer->Connection() != socket)) return;
    // An invalid time stands for no echo received, and is set before the status display is
    // refreshed.
    peer->SetEchoReceived(QDateTime());
    if (gStation) gStation->RaiseNetworkStatus();
    InfoWindowStatus(peer->StationDescription() + QStringLiteral(" closed. "));
}

// The counterpart of ServerClose for client sockets, with the station number as index.
void EntryNetwork::ClientClose(int index) {
    if (!m_manager || gIsShuttingDown) return;
    MultiStation* peer = m_manager->StationForStationNr(index);
    QTcpSocket* socket = Sockets.client[size_t(index)];
    // A connection that a newer one of the peer replaced ends without a word.
    if (!peer || (peer->Connection() && peer->Connection() != socket)) return;
    peer->SetEchoReceived(QDateTime());
    if (gStation) gStation->RaiseNetworkStatus();
    InfoWindowStatus(peer->StationDescription() + QStringLiteral(" closed. "));
}

void EntryNetwork::DataArrival(QTcpSocket* socket, int index) {
    CommonWithVemb::Guard(&m_window, "DataArrival", [&] {
        // The handlers and the poll both come through here, so the socket may already be closing;
        // data is read only while it is connected.
        if (gIsShuttingDown || !socket || socket->state() != QAbstractSocket::ConnectedState) return;
        // Takes all that has arrived, whether or not it ends at a message boundary. Without a
        // manager the bytes are read and dropped.
        const QByteArray data = socket->readAll();
        if (m_manager) m_manager->DataArrival(socket, data, index);
    });
}

// Picks up data still waiting on the sockets without relying on readyRead, then announces a
// changed frequency, even when no data came in.
void EntryNetwork::PollNetworkSockets() {
    if (!gMultiOpMode || gIsShuttingDown || !m_manager) return;
    bool any = false;
    for (int i = 0; i < 16; ++i) {
        QTcpSocket* s = Sockets.client[size_t(i)];
        if (s && s->bytesAvailable() > 0) {
            any = true;
            DataArrival(s, i);
        }
    }
    // Works on a copy, because handling the data may add or remove accepted sockets and would
    // upset a loop over the map itself.
    const auto accepted = Sockets.accepted;
    for (const auto& [index, s] : accepted) {
        if (s && s->bytesAvailable() > 0) {
            any = true;
            DataArrival(s, index);
        }
    }
    // One refresh for the whole round, not one per socket.
    if (any && gStation) gStation->RaiseNetworkStatus();
    AnnounceFrequency();
}

void EntryNetwork::AnnounceFrequency() {
    if (!gMultiOpMode || !m_manager) return;
    const auto radio = gStation ? gStation->ActiveRadio() : nullptr;
    // Nothing is sent while the frequency stays the same, so frequent polling does not load the
    // network.
    if (!radio || radio->Frequency() == gLastNetworkFreq) return;
    gLastNetworkFreq = radio->Frequency();
    m_manager->SendFreq(gLastNetworkFreq);
}

// ============================================================ timers

void EntryNetwork::ResumeAfterOtherStation(EntryWindow& w) {
    // ReadyGo marks a window that waits for the other station to finish. Once that station no
    // longer transmits, the message is cleared and the mark taken back, which keeps the repeat
    // below from firing again on the next call.
    if (!w.ReadyGo || !gMultiOpMode || !gStation) return;
    MultiOpManager* net = Manager();
    if (net && gStation->IsStationTransmitting(net->OtherStationNr())) return;
    StatusBarMessage(QString(), false, false, w.RadioNr());
    w.ReadyGo = false;
    // Raises the repeat timer's signal by hand, so the repeated CQ goes on now and not after
    // another full interval.
    if (gCQRepeat && w.RepeatTimer) emit w.RepeatTimer->Timer();
}

void EntryNetwork::StartStatsTimer() { m_statsTimer->start(); }

// One tick of the statistics timer: radio information first, which works without the network, then
// the messages to the other stations. Returns true on a tick that also reconnected.
bool EntryNetwork::StatsTimer_Timer() {
    bool reconnected = false;
    const bool ok = CommonWithVemb::GuardAlways(&m_window, "StatsTimer_Timer", [&] {
        // The rotor program started with this one learns which entry window has the focus.
        if (m_firstStatsTick && gTovoInterface && gTovoInterface->IsStartRotorProgram() && gStation)
            gTovoInterface->RegisterEntryWindow(gStation->FocusWindowNr());
        m_firstStatsTick = false;
        if (gTovoInterface && gTovoInterface->IsBroadcastRadio()) {
            if (const auto radio = gStation ? gStation->RadioFor(m_window.RadioNr()) : nullptr) radio->BroadcastInfo(true);
        }
        if (!gMultiOpMode || !m_manager) return;
        m_manager->SendIAM();
        m_manager->ReachStalledPeers();
        m_manager->SendEchoReq();
        m_manager->SendStatus();
        m_manager->SendMultiuserBroadcast();
        // Integer division, so this is reached once the count is 3 or more. The count is then set
        // to 1 and raised to 2 below; the next tick makes it 3 and the one after reconnects again,
        // which is every second tick.
        if (m_statsCount / 3 != 0) {
            m_manager->ReConnect();
            m_manager->SendQSONrs(-1);
            m_statsCount = 1;
            reconnected = true;
        }
        ++m_statsCount;
    });
    if (!ok) InfoWindowStatus(QStringLiteral("StatsTimer_Timer Error"));
    return reconnected;
}

// Suspends the exchange of serial numbers for a while; outside networked mode there is nothing to
// suspend. Starting again during a pause counts from zero.
void EntryNetwork::StartWipelogTimer() {
    if (!gMultiOpMode) return;
    gIsQsoNrExchangeOn = false;
    m_wipelogTicks = 0;
    m_wipelogTimer->start();
}

void EntryNetwork::WipelogTimer_Timer() {
    ++m_wipelogTicks;
    // The pause ends after ten ticks, or earlier when a tick falls into the first minute of a UTC
    // hour.
    if (m_wipelogTicks >= 10 || CW::UtcNow().time().minute() == 0) {
        m_wipelogTimer->stop();
        gIsQsoNrExchangeOn = true;
        m_wipelogTicks = 0;
    }
}

// Completes a short entry with the megahertz of the radio: 25 typed at 14205.3 kHz gives 14000 +
// 25 = 14025. An entry of 1000 or more is taken as the full frequency, and 0, which resets, is
// passed on unchanged.
double EntryNetwork::PassFrequencyFor(double typed, double radioKHz) {
    if (typed <= 0 || typed >= 1000) return typed;
    const qint64 whole = qint64(radioKHz);
    return double(whole / 1000 * 1000) + typed;
}

bool EntryNetwork::IsWipelogTimerRunning() const { return m_wipelogTimer->isActive(); }

// Asks which of the two stations this computer is, in multi-two and multi-one logs only; with
// another category or no log it does nothing.
void EntryNetwork::ChooseRunStation() {
    const auto ci = gStation ? gStation->CurrentContestInstance() : nullptr;
    if (!ci) return;
    int answer = 0;
    if (ci->IsMultiTwo())
        answer = CustomMsgBox::AskRun1OrRun2();
    else if (ci->IsMultiOne())
        answer = CustomMsgBox::AskRunOrMult();
    else
        return;
    // The box answers with button codes: vbAbort stands for the first choice, vbRetry for the
    // second. Any other answer keeps the present role, which is still shown and saved below.
    if (answer == vbAbort) gIsRun2 = false;
    if (answer == vbRetry) gIsRun2 = true;
    ForBothItems("mnu_ConfigRun2", -1, [](QAction* a) { a->setChecked(gIsRun2); });
    SaveSetting(QStringLiteral("IsRun2"), gIsRun2);
}

// ============================================================ menus and keys

namespace {

using Items = QHash<QString, std::function<void(EntryWindow&, int)>>;

void SetPassFrequency(EntryWindow& w) {
    const QString typed =
        InputBox(QStringLiteral("Enter your pass frequency, or 0 to reset:"), QStringLiteral("Pass Frequency"), {}, &w);
    // Cancel and an empty entry change nothing; resetting needs a typed 0.
    if (typed.isEmpty()) return;
    const auto radio = w.WindowRadio();
    const double kHz = EntryNetwork::PassFrequencyFor(VB::Val(typed), radio ? radio->Frequency() : 0);
    if (MultiOpManager* m = EntryNetwork::Manager()) {
        m->SendPassFreq(kHz);
        StatusBarMessage(QStringLiteral("Pass Frequency = ") + QString::number(kHz), false, false, w.RadioNr());
    }
}

// The flag is taken by reference, so the global itself is flipped; the message and the stored
// value both show the new state.
void FlipSetting(bool& flag, const QString& key, const QString& on, const QString& off) {
    flag = !flag;
    StatusBarMessageBoth(flag ? on : off);
    SaveSetting(key, flag);
}

// Turns the Run 2 mark over and applies what it means for the log's category. In a multi-one log
// it also governs "only mults"; in other logs, or with none open, that option is left alone.
void SetRun2(EntryWindow& w) {
    QAction* run2 = w.mnu_ConfigRun2;
    QAction* nonMults = w.mnu_ConfigDontWorkNonMults;
    if (!run2) return;
    // The mark arrives as it was before the click, so the command has to turn it over itself.
    run2->setChecked(!run2->isChecked());
    gIsRun2 = run2->isChecked();
    const auto ci = gStation ? gStation->CurrentContestInstance() : nullptr;
    if (!ci || !ci->IsMultiOne()) {
        StatusBarMessage(gIsRun2 ? QStringLiteral("Logging contacts as Run 2") : QStringLiteral("Logging contacts as Run 1"),
                         false, false, w.RadioNr());
        SaveSetting(QStringLiteral("IsRun2"), gIsRun2);
        return;
    }
    static const QStringList kOwn{"9ACW", "ARRLDXCW", "ARRLDXSSB", "ARRLRTTY", "CQWPXRTTY", "IARU", "RUSDXRTTY", "SPDX"};
    // Outside the listed contests, being the mult station and working only mults go together. In
    // the listed ones both marks are taken back, so Run 2 cannot be switched on there in a
    // multi-one log.
    if (!kOwn.contains(EntryNetworkContestName())) {
        if (nonMults) nonMults->setChecked(gIsRun2);
        StatusBarMessage(gIsRun2 ? QStringLiteral("Logging contacts as Mult") : QStringLiteral("Logging contacts as Run"),
                         false, false, w.RadioNr());
    } else {
        run2->setChecked(false);
        if (nonMults) nonMults->setChecked(false);
        gIsRun2 = false;
    }
    if (nonMults) {
        gDontWorkNonMults = nonMults->isChecked();
        SaveSetting(QStringLiteral("DontWorkNonMults"), gDontWorkNonMults);
    }
    SaveSetting(QStringLiteral("IsRun2"), gIsRun2);
    if (gStation) gStation->RaiseRun1Run2Changed();
}

void CheckCallStackMenus(EntryWindow& w, int stackTargetRadioNr) {
    // Items 1 to 3 act as one choice. A target outside that range leaves their marks as they are.
    for (int i = 1; i <= 3; ++i)
        if (QAction* a = EntryNetworkItem(w, "mnu_CallStackOptions", i))
            if (stackTargetRadioNr >= 1 && stackTargetRadioNr <= 3) a->setChecked(i == stackTargetRadioNr);
    // Items 6 and 7 show the two sides of one flag, as do 8 and 9, so one of each pair is checked.
    if (QAction* a = EntryNetworkItem(w, "mnu_CallStackOptions", 6)) a->setChecked(!gWipePartnerCallsign);
    if (QAction* a = EntryNetworkItem(w, "mnu_CallStackOptions", 7)) a->setChecked(gWipePartnerCallsign);
    if (QAction* a = EntryNetworkItem(w, "mnu_CallStackOptions", 8)) a->setChecked(!gPartnerLogging);
    if (QAction* a = EntryNetworkItem(w, "mnu_CallStackOptions", 9)) a->setChecked(gPartnerLogging);
}

void SendFreqToCallStackTarget(EntryWindow& w) {
    if (gMultiOpMode && EntryNetwork::Manager()) EntryNetwork::Manager()->SendFreqToCallStackTarget(w.RadioNr());
}

// Item 0 is a command and sends the frequency; the others are options, stored at once. An index
// without a branch, such as 4, only has the marks set again.
void CallStackOption(EntryWindow& w, int index) {
    if (index == 0) {
        SendFreqToCallStackTarget(w);
        return;
    }
    if (index >= 1 && index <= 3) {
        w.setProperty("StackTargetRadioNr", index);
        SaveSetting(QStringLiteral("Stack Target Radio Nr"), QString::number(index));
    } else if (index == 6 || index == 7) {
        gWipePartnerCallsign = index == 7;
        SaveSetting(QStringLiteral("Wipe Partner Callsign"), gWipePartnerCallsign ? "TRUE" : "FALSE");
    } else if (index == 8 || index == 9) {
        gPartnerLogging = index == 9;
        SaveSetting(QStringLiteral("Partner Logging"), gPartnerLogging ? "TRUE" : "FALSE");
    }
    CheckCallStackMenus(w, w.property("StackTargetRadioNr").toInt());
}

// Ignores the window that was clicked: the network object belongs to the first window, and without
// it the flag must not change.
void MultiOpModeCommand(EntryWindow&) {
    EntryWindow* first = FirstWindow();
    EntryNetwork* net = EntryNetwork::First();
    if (!first || !net) return;
    // Only switching off is confirmed, with No as the default button, so a stray Enter keeps the
    // network running.
    if (gMultiOpMode) {
        const QString cr = QStringLiteral("\r");
        const QString text =
            QStringLiteral("Networked-computer mode should not be disabled during a contest.") + cr +
            QStringLiteral("Contacts made while in single-user mode may be deleted") + cr +
            QStringLiteral("during a Networked-computer sync.") + cr + cr +
            QStringLiteral("To disable a non-working computer, right click its 'cue-ball' ") + cr +
            QStringLiteral("and choose 'Prevent Automatic Reconnect Attempts' from the other computers.") + cr + cr +
            QStringLiteral("Are you sure you want to disable Networked-computer mode?");
        if (MsgBox(text, vbYesNo | vbCritical | vbDefaultButton2, QStringLiteral("Warning"), first) != vbYes) return;
    }
    // The flag is turned before the last line, because StartStopMultiUserMode reads it to decide
    // between starting and closing.
    gMultiOpMode = !gMultiOpMode;
    SaveSetting(QStringLiteral("MultiOp Mode"), gMultiOpMode);
    net->StartStopMultiUserMode();
}

void TraceMessages(EntryWindow& w) {
    QAction* item = EntryNetworkItem(w, "mnu_MultiTraceMessages");
    // The mark is still the old one, so the wanted state is its opposite.
    const bool on = !(item && item->isChecked());
    if (!on) {
        TovoLoggerCommon::NetworkTraceFileClose();
        ForBothItems("mnu_MultiTraceMessages", -1, [](QAction* a) { a->setChecked(false); });
        return;
    }
    Platform::FileDialogRequest request;
    request.title = QStringLiteral("MultiUser Trace Debug");
    request.filter = QStringLiteral("TRC files|*.TRC|All files (*.*)|*.*");
    request.fileName = QStringLiteral("QV.TRC");
    request.save = true;
    const QString path = Platform::ShowFileDialog(request, &w);
    // The items are checked only if the file could be opened. A cancelled dialog returns an empty
    // path and leaves the marks off.
    const bool opened = !path.isEmpty() && TovoLoggerCommon::NetworkTraceFileOpen(path);
    ForBothItems("mnu_MultiTraceMessages", -1, [&](QAction* a) { a->setChecked(opened); });
}

// This computer's addresses, as the operator needs them for the station list.
QString ComputerNameAndAddresses() {
    QString text = QStringLiteral("Computer name: ") + MultiOpManager::LocalHostName() + QStringLiteral("\r\n\r\n");
    for (const QNetworkInterface& nic : QNetworkInterface::allInterfaces()) {
        QStringList addresses;
        for (const QNetworkAddressEntry& e : nic.addressEntries()) addresses << e.ip().toString();
        // Adapters without an address are of no use for the station list and are left out.
        if (addresses.isEmpty()) continue;
        text += nic.humanReadableName() + QStringLiteral(": ") + addresses.join(QStringLiteral(", ")) +
                QStringLiteral("\r\n");
    }
    return text;
}

}  // namespace

// Fills the shared tables of menu commands, hooks and shortcuts. The handlers hold no pointer to
// an EntryNetwork; they look it or the manager up when they run, so they outlast a restart of the
// mode and do nothing harmful before it starts.
void EntryNetwork::Install() {
    Items& items = gEntryMenuTargets.Items;
    items.insert(QStringLiteral("mnu_MultiOpMode"), [](EntryWindow& w, int) { MultiOpModeCommand(w); });
    items.insert(QStringLiteral("mnu_CallStackOptions"), CallStackOption);
    items.insert(QStringLiteral("mnu_MultiTimeSync"), [](EntryWindow&, int) {
        if (gMultiOpMode && Manager()) Manager()->SendTime();
    });
    items.insert(QStringLiteral("mnu_MultiPassFrequency"), [](EntryWindow& w, int) { SetPassFrequency(w); });
    items.insert(QStringLiteral("mnu_MultiLogQsAtAllStations"), [](EntryWindow&, int) {
        gLogQsAtAllStations = !gLogQsAtAllStations;
        ForBothItems("mnu_MultiLogQsAtAllStations", -1, [](QAction* a) { a->setChecked(gLogQsAtAllStations); });
        SaveSetting(QStringLiteral("Log Qs at All Stations"), gLogQsAtAllStations);
    });
    items.insert(QStringLiteral("mnu_MultiShowConnections"), [](EntryWindow&, int) {
        // Without a manager the report opens empty.
        LogCheck::ShowReportText(Manager() ? Manager()->ConnectionStatus() : QString(), false);
    });
    items.insert(QStringLiteral("mnu_MultiResetSerialNrs"), [](EntryWindow&, int) {
        // This computer's numbers are reset in either mode; the manager is told only in networked
        // mode.
        TovoLoggerCommon::ResetQSONrs(false);
        if (gMultiOpMode && Manager()) Manager()->ResetQSONrs();
    });
    items.insert(QStringLiteral("mnu_MultiTraceMessages"), [](EntryWindow& w, int) { TraceMessages(w); });
    items.insert(QStringLiteral("mnu_MultiTalk"), [](EntryWindow& w, int) { Talk::ShowTalk(&w); });
    gEntryKeyTargets.StackDisplayCall = [] {
        // No station or no stack gives an empty call.
        const auto stack = gStation ? gStation->Stack() : nullptr;
        return stack ? stack->DisplayCall() : QString();
    };
    gEntryFieldHooks.StackCall = [](EntryWindow&, Contact& contact) {
        if (MultiOpManager* manager = Manager()) manager->StackCall(contact);
    };
    items.insert(QStringLiteral("mnu_MultiResyncByDate"), [](EntryWindow& w, int) { NetworkContacts::ResyncLogsByDate(&w); });
    items.insert(QStringLiteral("mnu_MultiResyncLastHours"), [](EntryWindow& w, int) { NetworkContacts::ResyncLastHours(&w); });
    items.insert(QStringLiteral("mnu_ConfigForceStopTransmitting"), [](EntryWindow&, int index) {
        if (index == 0)
            FlipSetting(gForceStopTransmitting, QStringLiteral("Force Stop Transmitting"),
                        QStringLiteral("Force Other Station to Stop Transmitting is on"),
                        QStringLiteral("Force Other Station to Stop Transmitting is off"));
        else if (index == 1)
            FlipSetting(gBlockOtherTx, QStringLiteral("Block Other Tx"),
                        QStringLiteral("Block my Tx Only if Other Transmitting On My Band&Mode is on"),
                        QStringLiteral("Block my Tx Only if Other Transmitting On My Band&Mode is off"));
        else if (index == 2)
            FlipSetting(gDisableInterlocks, QStringLiteral("Disable Interlocks"),
                        QStringLiteral("Tovo Logger Transmit Interlocks Disabled"),
                        QStringLiteral("Tovo Logger Transmit Interlocks Enabled"));
        // Read after the flip, so the marks in both windows show the new values. The range test in
        // front of flags[index] keeps an unexpected index from reading beyond the three entries.
        const bool flags[] = {gForceStopTransmitting, gBlockOtherTx, gDisableInterlocks};
        ForBothItems("mnu_ConfigForceStopTransmitting", index,
                     [&](QAction* a) { a->setChecked(index >= 0 && index <= 2 && flags[index]); });
    });
    items.insert(QStringLiteral("mnu_ConfigRun2"), [](EntryWindow& w, int) { SetRun2(w); });
    items.insert(QStringLiteral("mnu_ConfigDontWorkNonMults"), [](EntryWindow& w, int) {
        QAction* a = w.mnu_ConfigDontWorkNonMults;
        if (!a) return;
        // Changes this option alone; the Run 2 mark, which can also set it in SetRun2, is not
        // touched.
        a->setChecked(!a->isChecked());
        gDontWorkNonMults = a->isChecked();
        StatusBarMessage(a->isChecked() ? QStringLiteral("Work only mults") : QStringLiteral("Work any station."),
                         false, false, w.RadioNr());
        SaveSetting(QStringLiteral("DontWorkNonMults"), gDontWorkNonMults);
    });
    items.insert(QStringLiteral("mnu_MultiShowComputerNames"),
                 [](EntryWindow&, int) { LogCheck::ShowReportText(ComputerNameAndAddresses(), true); });
    items.insert(QStringLiteral("mnu_EditStationIPAddresses"), [](EntryWindow& w, int) {
        TovoLoggerCommon::ShowEditLookupTable(
            QStringLiteral("Edit Networked Computer Names for ") + MultiOpManager::ListeningLocalIP(),
            QStringLiteral("StationIP"), QStringLiteral("Stn # (0-15):Stn Name"), QStringLiteral("Computer IP Address"),
            QString(), false, &w);
        // Restarts after the editor returns, so that a new manager is built after the station list
        // may have changed. With the mode off this only announces the stations again.
        if (EntryNetwork* net = First()) net->RestartMultiUserMode();
    });
    gEntryMenuTargets.RestartMultiUserMode = [](EntryWindow&) {
        if (EntryNetwork* net = First()) net->RestartMultiUserMode();
    };


    // The shortcuts call the same functions as the menu items, so a change to a command reaches
    // both.
    auto& keys = gEntryKeyTargets.Actions;
    keys.insert(QStringLiteral("Alt+Z"), [](EntryWindow& w, int&, int) { SetPassFrequency(w); });
    keys.insert(QStringLiteral("Ctrl+Alt+M"), [](EntryWindow& w, int&, int) { SetRun2(w); });
    keys.insert(QStringLiteral("Alt+I"), [](EntryWindow& w, int&, int) { SendFreqToCallStackTarget(w); });
}
