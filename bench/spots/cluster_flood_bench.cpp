// A cluster node on this computer sends 1,000 spot lines in one burst to the running program,
// which has its cluster window connected to it and a band map and the Available window open,
// on a CQ WW log of 10,000 contacts. While the burst is taken in, a second thread keeps
// asking the window thread for a turn every millisecond and types a letter into the call
// field every 10 ms. Figures per burst:
//   longest_block_ms  the longest wait of the window thread's turn (target: at most 50 ms)
//   key_p99_ms        99th percentile from a key posted to the call field showing it (target: 50 ms)
//   key_presses       keys typed during the burst
//   stored            spots of the burst found in table PacketSpots (must be 1000)
//   in_order          1 when the rows stand in the order the node sent the lines
//   burst_ms          from the first byte sent to the last spot stored
// and, once per run of the program, the session's first spot (FirstSpotAfterStart): sent by the
// node a moment after the start (the program's events run for 500 ms first), its figure
//   first_spot_block_ms  the window thread's longest block while it is taken in and shown
//                        (target: under 20 ms)
//
//     ./build/bin/bench_cluster_flood --benchmark_repetitions=3

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

#include "bench/support/random_log.h"
#include "bench/support/started_program.h"
#include "core/settings_store.h"
#include "core/startup_settings.h"
#include "entry/entry_menus.h"
#include "entry/entry_window.h"
#include "logdb/database.h"
#include "logdb/globals.h"
#include "network/packet_spot_manager.h"
#include "network/packet_window.h"
#include "network/telnet_interface.h"

namespace {

constexpr int kBurst = 1000;

EntryWindow* gWindow = nullptr;
quint16 gNodePort = 0;

// The node: its own thread, blocking sockets, so that it sends at full speed whatever the
// program's window thread does.
class Node {
public:
    Node() {
        m_thread = std::thread([this] { Run(); });
        while (!m_port.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~Node() {
        m_stop = true;
        m_thread.join();
    }
    quint16 Port() const { return m_port.load(); }
    bool Connected() const { return m_connected.load(); }
    void Send(QByteArray bytes) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_outgoing += bytes;
    }

private:
    void Run() {
        QTcpServer server;
        server.listen(QHostAddress::LocalHost, 0);
        m_port = server.serverPort();
        QTcpSocket* peer = nullptr;
        while (!m_stop && !peer) {
            if (server.waitForNewConnection(20)) peer = server.nextPendingConnection();
        }
        if (!peer) return;
        m_connected = true;
        while (!m_stop) {
            QByteArray out;
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                out.swap(m_outgoing);
            }
            if (!out.isEmpty()) {
                peer->write(out);
                while (peer->bytesToWrite() > 0 && peer->waitForBytesWritten(1000)) {
                }
            }
            peer->waitForReadyRead(2);
            peer->readAll();
        }
        delete peer;
    }

    std::thread m_thread;
    std::atomic<quint16> m_port{0};
    std::atomic<bool> m_connected{false};
    std::atomic<bool> m_stop{false};
    std::mutex m_mutex;
    QByteArray m_outgoing;
};

Node* gNode = nullptr;

// Waits with the program's events running.
bool WaitFor(const std::function<bool()>& done, int ms) {
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > ms) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

QString CallOf(int burst, int i) {
    // A new call each line and each burst (OK0AAA, OK1AAA, ...): none repeats, none is in the log,
    // and each is a call the call-sign check takes.
    const int n = burst * kBurst + i;
    QString tail;
    for (int k = 0, m = n / 10; k < 3; ++k, m /= 26) tail.prepend(QChar('A' + m % 26));
    return QStringLiteral("OK%1%2").arg(n % 10).arg(tail);
}

QByteArray BurstLines(int burst, QStringList& calls) {
    QByteArray out;
    for (int i = 0; i < kBurst; ++i) {
        const double kHz = BenchSupport::kBands[i % 6] + 0.1 * (i % 400) + 1;
        const QString call = CallOf(burst, i);
        calls << call;
        const QString line = QString("DX de N0XYZ:     %1  %2%3 1200Z\r\n")
                                 .arg(kHz, 7, 'f', 1)
                                 .arg(call.leftJustified(13))
                                 .arg(QString("CQ TEST").leftJustified(31));
        out += line.toLatin1();
    }
    return out;
}

// The operator's side during the burst, from a thread of its own.
class Probe {
public:
    // typing: a key into the call field every 10 ms besides.
    void Start(bool typing = true) {
        m_typing = typing;
        m_stop = false;
        m_thread = std::thread([this] { Run(); });
    }
    void Stop() {
        m_stop = true;
        if (m_thread.joinable()) m_thread.join();
    }
    double LongestBlockMs() const { return m_longestTurn.load() / 1000.0; }
    std::vector<double> KeyAnswersMs() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_keys;
    }

private:
    static qint64 NowUs() {
        return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }
    void Run() {
        int tick = 0;
        while (!m_stop) {
            const qint64 posted = NowUs();
            // A turn of the window thread: how long a posted event waits for it.
            QMetaObject::invokeMethod(
                qApp,
                [this, posted] {
                    const qint64 waited = NowUs() - posted;
                    qint64 longest = m_longestTurn.load();
                    while (waited > longest && !m_longestTurn.compare_exchange_weak(longest, waited)) {
                    }
                },
                Qt::QueuedConnection);
            if (m_typing && ++tick % 10 == 0) TypeKey();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    // A letter into the call field, and right behind it a check that the field shows it.
    void TypeKey() {
        QLineEdit* field = gWindow->CallSign;
        const qint64 posted = NowUs();
        QCoreApplication::postEvent(field, new QKeyEvent(QEvent::KeyPress, Qt::Key_K, Qt::NoModifier, QStringLiteral("K")));
        QCoreApplication::postEvent(field, new QKeyEvent(QEvent::KeyRelease, Qt::Key_K, Qt::NoModifier, QStringLiteral("K")));
        QMetaObject::invokeMethod(
            qApp,
            [this, field, posted] {
                const bool shown = field->text().endsWith(QLatin1Char('K'));
                const double ms = (NowUs() - posted) / 1000.0;
                if (field->text().size() >= 8) field->clear();
                std::lock_guard<std::mutex> lock(m_mutex);
                m_keys.push_back(shown ? ms : 1e9);
            },
            Qt::QueuedConnection);
    }

    std::thread m_thread;
    std::atomic<bool> m_stop{false};
    bool m_typing = true;
    std::atomic<qint64> m_longestTurn{0};
    std::mutex m_mutex;
    std::vector<double> m_keys;
};

int StoredOfBurst(const QString& first, const QString& last) {
    return DBInterface::gLogDatabase
        ->Scalar(QStringLiteral("select count(*) from PacketSpots where Call >= ? and Call <= ? and Call like 'OK%'"),
                 {first, last})
        .toInt();
}

void ClusterBurst(benchmark::State& state) {
    static int burst = 0;
    PacketWindow* packet = PacketWindow::LoadedInstance();
    if (!packet || !packet->Telnet() || packet->Telnet()->State() != 7 || !gNode->Connected()) {
        state.SkipWithError("the cluster window is not connected to the node");
        return;
    }
    for (auto _ : state) {
        QStringList calls;
        const QByteArray lines = BurstLines(++burst, calls);
        Probe probe;
        QElapsedTimer elapsed;
        gWindow->activateWindow();
        gWindow->CallSign->setFocus();
        gWindow->CallSign->clear();
        probe.Start();
        elapsed.start();
        gNode->Send(lines);
        const auto allStored = [&] {
            PacketSpotManager* store = PacketSpotManager::Current();
            return store && store->item(PacketSpotManager::KeyFor(calls.last(), BenchSupport::kBands[(kBurst - 1) % 6] +
                                                                                  0.1 * ((kBurst - 1) % 400) + 1)) &&
                   !packet->Telnet()->HasLine();
        };
        const bool done = WaitFor(allStored, 120000);
        // The rows are written at the end of each batch: a last turn for the last one.
        WaitFor([] { return false; }, 200);
        const double burstMs = elapsed.elapsed();
        probe.Stop();
        WaitFor([] { return false; }, 50);
        if (!done) {
            const QString why = QStringLiteral("the burst was not taken in within 2 minutes: %1 spots stored, %2 characters waiting")
                                    .arg(PacketSpotManager::Current() ? PacketSpotManager::Current()->count() : 0)
                                    .arg(packet->Telnet()->commstring.size());
            state.SkipWithError(why.toStdString().c_str());
        }

        std::vector<double> keys = probe.KeyAnswersMs();
        std::sort(keys.begin(), keys.end());
        const double p99 = keys.empty() ? 0 : keys[std::min(keys.size() - 1, size_t(keys.size() * 0.99))];
        QStringList sorted = calls;
        sorted.sort();
        const int stored = StoredOfBurst(sorted.first(), sorted.last());
        DBInterface::Recordset rs = DBInterface::gLogDatabase->OpenRecordset(
            QStringLiteral("select Call from PacketSpots where Call >= ? and Call <= ? and Call like 'OK%' order by rowid"),
            DBInterface::RecordsetKind::Snapshot, {sorted.first(), sorted.last()});
        QStringList rows;
        for (; !rs.Eof(); rs.MoveNext()) rows << rs.Field(0).toString();
        state.counters["longest_block_ms"] = probe.LongestBlockMs();
        state.counters["key_p99_ms"] = p99;
        state.counters["key_presses"] = double(keys.size());
        state.counters["stored"] = stored;
        state.counters["in_order"] = rows == calls ? 1 : 0;
        state.counters["burst_ms"] = burstMs;
    }
}
BENCHMARK(ClusterBurst)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

double gFirstSpotBlockMs = -1;

// The session's first spot, measured once before the bursts (see main).
void FirstSpotAfterStart(benchmark::State& state) {
    if (gFirstSpotBlockMs < 0) state.SkipWithError("the first spot was not taken in");
    for (auto _ : state) state.SetIterationTime(gFirstSpotBlockMs / 1000.0);
    state.counters["first_spot_block_ms"] = gFirstSpotBlockMs;
}
BENCHMARK(FirstSpotAfterStart)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return BenchSupport::RunOnStartedProgram(argc, argv, [](EntryWindow* window) {
        gWindow = window;
        BenchSupport::FillLog(10000);
        gIsRandomizeSpots = false;
        static Node node;
        gNode = &node;
        DBInterface::gLogDatabase->Execute(
            QStringLiteral("insert into Lookup (Type, Key, Abbreviation) values ('NODE', ?, 'Bench node')"),
            {QStringLiteral("127.0.0.1:%1").arg(node.Port())});
        CommonWithVemb::SaveSetting(QStringLiteral("Telnet Port"), QStringLiteral("Bench node"));
        CommonWithVemb::SaveSetting(QStringLiteral("Packet Tab"), 1);
        window->show();
        EntryMenus::Click(*window, QStringLiteral("mnu_WindowBandmap"));
        EntryMenus::Click(*window, QStringLiteral("mnu_WindowAvailableMultsAndQs"));
        EntryMenus::Click(*window, QStringLiteral("mnu_WindowPacket"));
        PacketWindow* packet = PacketWindow::LoadedInstance();
        if (!packet) return;
        packet->ConnectTelnet();
        WaitFor([&] { return node.Connected(); }, 10000);

        // The session's first spot, a moment after the start; a contest is well under way
        // when a flood comes.
        WaitFor([] { return false; }, 500);
        Probe probe;
        probe.Start(false);
        node.Send("DX de N0XYZ:     14001.0  DL1WRM       CQ TEST                        1200Z\r\n");
        const bool first = WaitFor([] { return PacketSpotManager::Current() &&
                                               PacketSpotManager::Current()->item(PacketSpotManager::KeyFor("DL1WRM", 14001)); },
                                   10000);
        WaitFor([] { return false; }, 300);
        probe.Stop();
        if (first) gFirstSpotBlockMs = probe.LongestBlockMs();
    });
}
