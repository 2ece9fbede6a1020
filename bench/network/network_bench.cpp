// Two logging computers on loop-back: from the Enter that logs a contact on one to its row in
// the other's log. Both times are read from the one monotonic clock of the machine; the
// other computer's log is read as its database file, while it runs.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QThread>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/networked_programs.h"

namespace {

using Clock = std::chrono::steady_clock;
using EndToEnd::ProgramDriver;
using TestSupport::NetworkedPrograms;

int LiveRows(QSqlDatabase& db) {
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("select count(*) from ZUZOR where ContestNR <> -1")) || !q.next()) return -1;
    return q.value(0).toInt();
}

// Why the run cannot go on: a station that has ended, or station 0 that no longer answers its
// control line (each unanswered question costs the driver its whole wait). Empty while both run.
std::string Stopped(NetworkedPrograms& net, bool askedA) {
    for (int n = 0; n < 2; ++n) {
        QProcess& p = net.Program(n).Process();
        // The bench runs no event loop: the process's end is collected here.
        if (p.state() == QProcess::NotRunning || p.waitForFinished(0))
            return "station " + std::to_string(n) +
                   (p.exitStatus() == QProcess::CrashExit ? " was killed or crashed"
                                                          : " has ended (exit code " + std::to_string(p.exitCode()) + ")");
    }
    if (askedA && net.Program(0).LastState().isEmpty()) return "station 0 does not answer its control line";
    return {};
}

// File > New: a CQ WW CW log, on a computer running alone.
bool NewCqWwLog(NetworkedPrograms& net, int n) {
    ProgramDriver& p = net.Program(n);
    p.Click(QStringLiteral("mnu_File"));
    p.WaitFor([](const QJsonObject& s) { return s.value(QStringLiteral("popup")).toObject().contains(QStringLiteral("class")); });
    p.Click(QStringLiteral("mnuSetLogType"));
    if (!p.WaitFor([](const QJsonObject& s) { return ProgramDriver::ModalClass(s) == QLatin1String("LogTypeSelectionDialog"); }))
        return false;
    if (!p.ChooseContest(QStringLiteral("CQWWCW"))) return false;
    p.Click(QStringLiteral("OkButton"));
    return net.WaitForEntryWindow(n);
}

void BM_ContactReachesThePeer(benchmark::State& state) {
    const int contacts = int(state.range(0));
    NetworkedPrograms net(2);
    for (int n = 0; n < 2; ++n)
        if (!net.Prepare(n) || !net.Start(n) || !NewCqWwLog(net, n) || !net.Stop(n)) {
            state.SkipWithError(("station " + std::to_string(n) + ": " + net.Error().toStdString()).c_str());
            return;
        }
    for (int n = 0; n < 2; ++n)
        if (!net.Start(n)) {
            state.SkipWithError(net.Error().toUtf8().constData());
            return;
        }
    if (!net.WaitForConnections(
            0, [](const QString& t) { return NetworkedPrograms::StationLine(t, 1).contains(QStringLiteral("Status: Connected")); },
            90000)) {
        const std::string why = Stopped(net, false);
        state.SkipWithError(("the two computers did not connect" + (why.empty() ? "" : ": " + why)).c_str());
        return;
    }
    ProgramDriver& a = net.Program(0);
    a.Type(QStringLiteral("14025"));
    a.Key(QStringLiteral("Return"));
    QSqlDatabase peer = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("peer"));
    peer.setDatabaseName(QDir(net.Home(1)).filePath(QStringLiteral("ham.db")));
    peer.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
    if (!peer.open()) {
        state.SkipWithError("the peer's log cannot be read");
        return;
    }
    std::vector<double> ms;
    std::vector<std::pair<double, int>> slowest;  // time, contact
    Clock::time_point lastEnter{};
    const auto stop = [&](const std::string& why) { state.SkipWithError(why.c_str()); };
    for (auto _ : state) {
        for (int i = 0; i < contacts; ++i) {
            const int before = LiveRows(peer);
            // The operator types the next call once the window is wiped for it.
            const bool wiped = a.WaitFor([](const QJsonObject& s) {
                return ProgramDriver::FocusName(s) == QLatin1String("CallSign") && ProgramDriver::FocusText(s).isEmpty();
            }, 5000);
            if (!wiped) {
                const std::string why = Stopped(net, true);
                if (!why.empty()) return stop("before contact " + std::to_string(i) + ": " + why);
            }
            a.Type(QStringLiteral("k%1ab").arg(i));
            a.Key(QStringLiteral("Space"));
            a.Type(QStringLiteral("5"));
            if (!a.WaitFor([](const QJsonObject& s) { return ProgramDriver::FocusText(s) == QLatin1String("5"); }, 5000)) {
                const std::string why = Stopped(net, true);
                return stop("contact " + std::to_string(i) + ": the exchange was not typed" +
                            (why.empty() ? "" : ": " + why));
            }
            // A contact's key holds its second: one contact per second at most.
            while (lastEnter.time_since_epoch().count() != 0 && Clock::now() - lastEnter < std::chrono::milliseconds(1050))
                QThread::msleep(5);
            const auto enter = Clock::now();
            lastEnter = enter;
            a.Key(QStringLiteral("Return"));
            // Polled every millisecond: a tight loop of reads would compete with B's own write.
            int polls = 0;
            while (LiveRows(peer) <= before) {
                QThread::usleep(1000);
                if (++polls % 100 == 0) {
                    const std::string why = Stopped(net, false);
                    if (!why.empty()) return stop("contact " + std::to_string(i) + ": " + why);
                }
                if (Clock::now() - enter > std::chrono::seconds(10)) {
                    const QJsonObject shown = a.State();
                    std::string why = Stopped(net, true);
                    if (why.empty())
                        why = "A shows " + ProgramDriver::ModalText(shown).toStdString() + " focus " +
                              ProgramDriver::FocusName(shown).toStdString();
                    return stop("contact " + std::to_string(i) + " did not reach the peer (it holds " +
                                std::to_string(LiveRows(peer)) + "): " + why);
                }
            }
            ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - enter).count());
            slowest.emplace_back(ms.back(), i);
            // A run takes over eight minutes (one contact a second): show that it moves.
            if ((i + 1) % 100 == 0) {
                std::fprintf(stderr, "%d contacts on the peer, the last %.1f ms\n", i + 1, ms.back());
                std::fflush(stderr);
            }
        }
    }
    if (ms.empty()) return stop("no contact was measured");
    std::sort(ms.begin(), ms.end());
    std::sort(slowest.begin(), slowest.end(), std::greater<>());
    std::printf("slowest contacts:");
    for (size_t k = 0; k < std::min<size_t>(8, slowest.size()); ++k)
        std::printf(" #%d %.1f ms%s", slowest[k].second, slowest[k].first, k + 1 < std::min<size_t>(8, slowest.size()) ? "," : "\n");
    const auto at = [&](double p) { return ms[std::min(ms.size() - 1, size_t(p * double(ms.size())))]; };
    state.counters["p50_ms"] = at(0.50);
    state.counters["p99_ms"] = at(0.99);
    state.counters["max_ms"] = ms.back();
    std::printf("Enter on A to the row on B, %zu contacts: p50 %.1f ms, p99 %.1f ms, max %.1f ms\n", ms.size(), at(0.5),
                at(0.99), ms.back());
    peer.close();
}
BENCHMARK(BM_ContactReachesThePeer)->Arg(500)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
