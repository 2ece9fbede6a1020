/*
 * Starts and steers several program processes, and relays the traffic between them. Launch gives a
 * station a new driver on its lasting folder and answers the boxes of the start until the entry
 * window is ready; Prepare uses it for a first run, then writes the settings while the program is
 * stopped. The menu steps send input and poll the reported state. The relay's Worker keeps its
 * sockets, links and cuts on one thread; NetworkRelay hands it each command and blocks until it is
 * done, so those need no lock, and only the two counters are read across threads.
 */
#include "tests/support/networked_programs.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QNetworkDatagram>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUdpSocket>
#include <QThread>
#include <atomic>
#include <csignal>
#include <set>

#include "platform/ini_file.h"

namespace TestSupport {

using EndToEnd::ProgramDriver;

namespace {

// The entry window can be active while a menu is open, so an empty popup is asked for as well.
bool IsEntryReady(const QJsonObject& s) {
    return ProgramDriver::ModalClass(s).isEmpty() && ProgramDriver::ActiveClass(s) == QLatin1String("EntryWindow") &&
           s.value(QStringLiteral("popup")).toObject().isEmpty();
}

bool HasPopup(const QJsonObject& s) {
    return s.value(QStringLiteral("popup")).toObject().contains(QStringLiteral("class"));
}

}  // namespace

// A computer has a folder but no driver until its first Launch, so Program(n) must not be used
// before that.
NetworkedPrograms::NetworkedPrograms(int count, QStringList names) : m_names(std::move(names)) {
    for (int i = 0; i < count; ++i) {
        Computer c;
        c.home = std::make_unique<QTemporaryDir>();
        m_computers.push_back(std::move(c));
    }
}

NetworkedPrograms::~NetworkedPrograms() {
    // Runs before the members go, so the programs have been killed by the time their temporary
    // folders are removed.
    for (Computer& c : m_computers)
        if (c.program && c.program->IsRunning()) c.program->Signal(SIGKILL, 5000);
}

QString NetworkedPrograms::Address(int n) const { return QStringLiteral("127.%1.0.%2").arg(m_block.Number()).arg(11 + n); }

QString NetworkedPrograms::RelayAddress(int n) const { return QStringLiteral("127.%1.1.%2").arg(m_block.Number()).arg(11 + n); }

bool NetworkedPrograms::Launch(int n) {
    Computer& c = m_computers[size_t(n)];
    if (c.program && c.program->IsRunning()) {
        m_error = QStringLiteral("station %1 is running already").arg(n);
        return false;
    }
    // A new driver for each start, but the same folder: what an earlier run stored is there again.
    // The texts in boxes also add up over the starts.
    c.program = std::make_unique<ProgramDriver>(c.home->path());
    c.program->SetEnvironment(QStringLiteral("TOVO_TEST_LOCAL_ADDRESS"), Address(n));
    for (auto it = m_environment.cbegin(); it != m_environment.cend(); ++it) c.program->SetEnvironment(it.key(), it.value());
    if (!c.program->Start()) {
        m_error = c.program->Error();
        return false;
    }
    return WaitForEntryWindow(n, 60000);
}

bool NetworkedPrograms::WaitForEntryWindow(int n, int ms) {
    Computer& c = m_computers[size_t(n)];
    QElapsedTimer t;
    t.start();
    // A program that has ended stops the wait at once instead of using up the time.
    while (t.elapsed() < ms && c.program->IsRunning()) {
        const QJsonObject s = c.program->State();
        if (!ProgramDriver::ModalClass(s).isEmpty()) {
            // A start's box (the country list, a first-start note): Enter takes its default,
            // once; the box that follows, if any, is a new one.
            const QString text = ProgramDriver::ModalText(s);
            c.boxes << text;
            c.program->Key(QStringLiteral("Return"));
            // Without this wait the next pass could still see the same box and send a second
            // Enter, which would land in whatever comes after it.
            c.program->WaitFor([&](const QJsonObject& now) {
                return ProgramDriver::ModalText(now) != text || ProgramDriver::InputsDone(now);
            }, 30000);
            continue;
        }
        if (IsEntryReady(s)) return true;
        QThread::msleep(100);
    }
    m_error = QStringLiteral("station %1: no entry window; boxes: %2").arg(n).arg(c.boxes.join(QStringLiteral(" | ")));
    return false;
}

bool NetworkedPrograms::Prepare(int n) {
    const QString home = Home(n);
    {
        QFile placeholder(QDir(home).filePath(QStringLiteral("I am QQ0QQQ.txt")));  // no station dialog
        if (!placeholder.open(QIODevice::WriteOnly)) return false;
    }
    // The first run has to come and go before the rows are written: it makes ham.db with its
    // Lookup table, and once stopped it no longer has the files in use.
    if (!Launch(n) || !Stop(n)) return false;
    QStringList rows;
    // With the relay on, station 0's list reads 0 at its own address, 1 and 2 at their relay
    // addresses. A station keeps its own address for itself, because that is where it runs.
    // UseRelay therefore has to be called before Prepare.
    for (int i = 0; i < Count(); ++i)
        rows << QStringLiteral("insert into Lookup (Type, Abbreviation, Key) values ('StationIP', '%1:%2', '%3');")
                    .arg(i)
                    .arg(Name(i), m_throughRelay && i != n ? RelayAddress(i) : Address(i));
    const int rc = QProcess::execute(QStringLiteral("sqlite3"), {QDir(home).filePath(QStringLiteral("ham.db")), rows.join(' ')});
    if (rc != 0) {
        m_error = QStringLiteral("sqlite3 could not write the station list (%1)").arg(rc);
        return false;
    }
    Platform::IniFile(QDir(home).filePath(QStringLiteral("Tovo Logger.ini")))
        .Write(QStringLiteral("Network"), QStringLiteral("MultiOp Mode"), QStringLiteral("True"));
    return true;
}

bool NetworkedPrograms::Start(int n) { return Launch(n); }

bool NetworkedPrograms::Kill(int n) { return Program(n).Signal(SIGKILL, 10000); }

bool NetworkedPrograms::Stop(int n) {
    if (!Program(n).Signal(SIGTERM, 30000)) {
        m_error = QStringLiteral("station %1 did not end").arg(n);
        return false;
    }
    return true;
}

void NetworkedPrograms::OpenNetworkTools(int n) {
    ProgramDriver& p = Program(n);
    p.Click(QStringLiteral("mnu_Config"));
    // The submenu's item exists for a click only when the first popup is up; the second wait tells
    // the submenu from it by name. Neither result is checked here, so a caller notices a failure
    // by its own next wait.
    p.WaitFor(HasPopup, 30000);
    p.Click(QStringLiteral("mnu_ToolsMultiOp"));
    p.WaitFor([](const QJsonObject& s) {
        return s.value(QStringLiteral("popup")).toObject().value(QStringLiteral("name")).toString() ==
               QLatin1String("mnu_ToolsMultiOp");
    }, 30000);
}

QString NetworkedPrograms::ShowConnections(int n) {
    ProgramDriver& p = Program(n);
    if (!WaitForEntryWindow(n, 10000)) return {};
    OpenNetworkTools(n);
    p.Click(QStringLiteral("mnu_MultiShowConnections"));
    // The menu command has run to its end once the message window shows the list.
    QString text;
    // The text is read anew on each poll, and only after the inputs are done, so an empty window
    // is not taken for the list.
    p.WaitFor([&](const QJsonObject& s) {
        if (!ProgramDriver::InputsDone(s)) return false;
        text = p.Text(QStringLiteral("MsgText")).value(QStringLiteral("text")).toString();
        return !text.isEmpty();
    }, 30000);
    // The message window closes with Esc, and the entry window has the keyboard again.
    p.WaitFor([](const QJsonObject& s) { return ProgramDriver::ActiveClass(s) != QLatin1String("EntryWindow"); }, 5000);
    // Sent once another window than the entry window is active, so that Esc goes there. The wait
    // after it makes sure the next call cannot read this list again.
    p.Key(QStringLiteral("Escape"));
    p.WaitFor([&](const QJsonObject& s) {
        return ProgramDriver::InputsDone(s) && p.Text(QStringLiteral("MsgText")).value(QStringLiteral("text")).toString().isEmpty();
    }, 30000);
    return text;
}

bool NetworkedPrograms::WaitForConnections(int n, const std::function<bool(const QString&)>& test, int ms,
                                           QString* last) {
    // The list is fetched at least once, even with ms 0, and a fetch under way may run past the
    // limit. The test is called again on the final text, so it must give the same answer for the
    // same text.
    QElapsedTimer t;
    t.start();
    QString text;
    do {
        text = ShowConnections(n);
        if (test(text)) break;
        QThread::msleep(500);
    } while (t.elapsed() < ms);
    if (last) *last = text;
    return test(text);
}

QString NetworkedPrograms::StationLine(const QString& connections, int other) {
    // The colon after the number keeps station 1 from matching a line of station 10.
    const QString head = QStringLiteral("Station: %1:").arg(other);
    for (const QString& line : connections.split(QLatin1Char('\n')))
        if (line.startsWith(head)) return line.trimmed();
    return {};
}

bool NetworkedPrograms::StartTrace(int n, const QString& path) {
    ProgramDriver& p = Program(n);
    // Sets the error and returns false in one step. The new text is put together before m_error is
    // assigned, so m_error itself may be passed as the reason.
    const auto failed = [&](const QString& why) {
        m_error = QStringLiteral("station %1, trace: ").arg(n) + why;
        return false;
    };
    if (!WaitForEntryWindow(n, 10000)) return failed(m_error);
    OpenNetworkTools(n);
    p.Click(QStringLiteral("mnu_MultiTraceMessages"));
    if (!p.WaitFor([](const QJsonObject& s) { return ProgramDriver::ModalClass(s) == QLatin1String("QFileDialog"); },
                   30000))
        return failed(QStringLiteral("no file dialog"));
    if (!p.ChooseFile(path)) return failed(p.Error());
    // The menu command opens the file once its dialog has gone, after the dialog has stored
    // its own settings (which waits while another program stores its own): it has done so
    // once the program answers that it has run to its end.
    if (!p.WaitFor([](const QJsonObject& s) { return !s.isEmpty() && ProgramDriver::InputsDone(s); }, 30000))
        return failed(QStringLiteral("the menu command did not end"));
    if (!QFile::exists(path)) return failed(QStringLiteral("no file ") + path);
    return WaitForEntryWindow(n, 10000) || failed(m_error);
}

// ============================================================ the relay

class NetworkRelay::Worker : public QObject {
public:
    Worker(QStringList own, QStringList relay) : m_own(std::move(own)), m_relay(std::move(relay)) {}

    // Must run on the relay's thread, since the sockets made here belong to the thread that
    // creates them. Station i is served at its relay address on port 12070 + i, for TCP and UDP
    // alike, so station 2 is reached at port 12072.
    QString Listen() {
        for (int i = 0; i < int(m_own.size()); ++i) {
            auto* server = new QTcpServer(this);
            if (!server->listen(QHostAddress(m_relay[i]), quint16(12070 + i)))
                return QStringLiteral("relay for station %1: %2").arg(i).arg(server->errorString());
            QObject::connect(server, &QTcpServer::newConnection, this, [this, server, i] { Accept(*server, i); });
            auto* wakeUps = new QUdpSocket(this);
            if (!wakeUps->bind(QHostAddress(m_relay[i]), quint16(12070 + i)))
                return QStringLiteral("relay datagrams for station %1: %2").arg(i).arg(wakeUps->errorString());
            QObject::connect(wakeUps, &QUdpSocket::readyRead, this, [this, wakeUps, i] { PassDatagrams(*wakeUps, i); });
            // Datagrams from station i leave through this socket, so the receiver sees i's relay
            // address. The position in m_senders is the station number.
            auto* sender = new QUdpSocket(this);
            if (!sender->bind(QHostAddress(m_relay[i]), 0))
                return QStringLiteral("relay sender for station %1: %2").arg(i).arg(sender->errorString());
            m_senders.push_back(sender);
        }
        return {};
    }

    // Marks the open links as stalled without closing a socket; the entry in m_cut is what turns
    // away new connections and datagrams.
    void Cut(int n) {
        m_cut.insert(n);
        for (const auto& link : m_links)
            if (link->from == n || link->to == n) link->stalled = true;
    }
    void Heal(bool oldConnectionsToo) {
        m_cut.clear();
        if (!oldConnectionsToo) return;
        // A copy, because End takes links out of m_links and a write may lead to it.
        const auto links = m_links;
        for (const auto& link : links) {
            if (!link->stalled || link->ended) continue;
            // The flag is cleared and the buffers emptied before new bytes are read, so the held
            // bytes go first and the order of the stream is kept.
            link->stalled = false;
            Forward(link, link->out, std::exchange(link->heldForOut, {}));
            Forward(link, link->in, std::exchange(link->heldForIn, {}));
        }
    }
    // Goes by the stalled flag, so it also ends links that Heal(false) left silent. m_cut stays as
    // it is: new connections are still refused until a Heal.
    void Fail() {
        const auto links = m_links;
        for (const auto& link : links)
            if (link->stalled) End(link, true);
    }
    // Counts bytes as they are held or lost. A later Heal that delivers the held ones does not
    // take them off again.
    std::atomic<qint64> dropped{0};
    std::atomic<int> passed{0};

private:
    // One relayed connection: in comes from the station that called, out is the relay's own
    // connection to the station called.
    struct Link {
        QTcpSocket* in = nullptr;
        QTcpSocket* out = nullptr;
        int from = -1;
        int to = -1;
        QByteArray waiting;  // for out, until it is connected
        bool ended = false;
        // Cut: the bytes wait until the link carries again.
        bool stalled = false;
        QByteArray heldForOut, heldForIn;
    };

    void Accept(QTcpServer& server, int to) {
        while (QTcpSocket* in = server.nextPendingConnection()) {
            // The caller is known by its source address alone, which is why each program is
            // started with its own local address. An address not in the list gives -1 and is
            // refused.
            const int from = int(m_own.indexOf(QHostAddress(in->peerAddress().toIPv4Address()).toString()));
            if (from < 0 || m_cut.count(from) || m_cut.count(to)) {
                in->abort();
                in->deleteLater();
                continue;
            }
            auto link = std::make_shared<Link>();
            link->in = in;
            link->out = new QTcpSocket(this);
            link->from = from;
            link->to = to;
            m_links.push_back(link);
            // Counted on acceptance, before the onward connection is known to succeed.
            ++passed;
            QObject::connect(in, &QTcpSocket::readyRead, this, [this, link] { Pass(link, link->in, link->out); });
            QObject::connect(link->out, &QTcpSocket::readyRead, this, [this, link] { Pass(link, link->out, link->in); });
            QObject::connect(link->out, &QTcpSocket::connected, this, [link] {
                link->out->write(std::exchange(link->waiting, {}));
            });
            QObject::connect(in, &QTcpSocket::disconnected, this, [this, link] { End(link, false); });
            QObject::connect(link->out, &QTcpSocket::disconnected, this, [this, link] { End(link, false); });
            // A connection attempt that fails emits no disconnected signal, so without this the
            // caller's side would stay open. Errors on a connected socket are left to
            // disconnected.
            QObject::connect(link->out, &QTcpSocket::errorOccurred, this, [this, link](QAbstractSocket::SocketError) {
                if (link->out->state() != QAbstractSocket::ConnectedState) End(link, false);
            });
            link->out->bind(QHostAddress(m_relay[from]), 0);
            link->out->connectToHost(QHostAddress(m_own[to]), quint16(12070 + to));
        }
    }

    void Pass(const std::shared_ptr<Link>& link, QTcpSocket* from, QTcpSocket* to) {
        const QByteArray data = from->readAll();
        if (link->ended) return;
        // A stalled link is still read, so the bytes gather here, one buffer for each direction,
        // until Heal or the end of the link.
        if (link->stalled) {
            dropped += data.size();
            (to == link->out ? link->heldForOut : link->heldForIn) += data;
            return;
        }
        Forward(link, to, data);
    }

    // Bytes for out wait while it is still connecting. The in side was connected from the start,
    // so if it is not now, it is closing and the bytes are let go.
    void Forward(const std::shared_ptr<Link>& link, QTcpSocket* to, const QByteArray& data) {
        if (data.isEmpty()) return;
        if (to->state() == QAbstractSocket::ConnectedState)
            to->write(data);
        else if (to == link->out)
            link->waiting += data;
    }

    void End(const std::shared_ptr<Link>& link, bool reset) {
        if (link->ended) return;
        // The flag and the disconnect come first, so that closing one socket does not call End
        // again through its signals. Bytes still held for the link are lost with it.
        link->ended = true;
        for (QTcpSocket* s : {link->in, link->out}) {
            s->disconnect(this);
            if (reset)
                s->abort();
            else
                s->disconnectFromHost();
            s->deleteLater();
        }
        m_links.erase(std::remove(m_links.begin(), m_links.end(), link), m_links.end());
    }

    void PassDatagrams(QUdpSocket& socket, int to) {
        while (socket.hasPendingDatagrams()) {
            const QNetworkDatagram d = socket.receiveDatagram();
            const int from = int(m_own.indexOf(QHostAddress(d.senderAddress().toIPv4Address()).toString()));
            if (from < 0) continue;
            // Unlike TCP bytes, a datagram that meets a cut is not held for later. One from an
            // unknown sender is skipped above without being counted.
            if (m_cut.count(from) || m_cut.count(to)) {
                dropped += d.data().size();
                continue;
            }
            m_senders[size_t(from)]->writeDatagram(d.data(), QHostAddress(m_own[to]), quint16(12070 + to));
        }
    }

    // Both lists are in station order, so an index in one is the station number in the other.
    QStringList m_own;
    QStringList m_relay;
    std::set<int> m_cut;
    std::vector<std::shared_ptr<Link>> m_links;
    std::vector<QUdpSocket*> m_senders;
};

NetworkRelay::NetworkRelay(const NetworkedPrograms& net) : m_thread(std::make_unique<QThread>()) {
    QStringList own, relay;
    for (int i = 0; i < net.Count(); ++i) {
        own << net.Address(i);
        relay << net.RelayAddress(i);
    }
    // The addresses are copied, so the worker does not refer to net later. It has no parent,
    // because Qt moves only parentless objects to another thread, and it is deleted when that
    // thread finishes.
    m_worker = new Worker(own, relay);
    m_worker->moveToThread(m_thread.get());
    QObject::connect(m_thread.get(), &QThread::finished, m_worker, &QObject::deleteLater);
    m_thread->start();
}

NetworkRelay::~NetworkRelay() {
    m_thread->quit();
    // A QThread must not be destroyed while it still runs, so its end is awaited first.
    m_thread->wait(10000);
}

bool NetworkRelay::Start() {
    // Blocking, so m_error is written before it is read here. These calls must come from another
    // thread than the relay's, which would otherwise wait for itself.
    QMetaObject::invokeMethod(m_worker, [this] { m_error = m_worker->Listen(); }, Qt::BlockingQueuedConnection);
    return m_error.isEmpty();
}

void NetworkRelay::Cut(int n) {
    // The cut is in force when this returns, so what the test does next already meets it.
    QMetaObject::invokeMethod(m_worker, [this, n] { m_worker->Cut(n); }, Qt::BlockingQueuedConnection);
}

void NetworkRelay::Fail() {
    QMetaObject::invokeMethod(m_worker, [this] { m_worker->Fail(); }, Qt::BlockingQueuedConnection);
}

void NetworkRelay::Heal() {
    QMetaObject::invokeMethod(m_worker, [this] { m_worker->Heal(true); }, Qt::BlockingQueuedConnection);
}

void NetworkRelay::HealKeepingOldConnectionsStalled() {
    QMetaObject::invokeMethod(m_worker, [this] { m_worker->Heal(false); }, Qt::BlockingQueuedConnection);
}

// Atomic, so it can be read directly without waiting for the relay's thread.
qint64 NetworkRelay::Dropped() const { return m_worker->dropped.load(); }

int NetworkRelay::Passed() const { return m_worker->passed.load(); }

}  // namespace TestSupport
