// Searches of the shipped partial-call file (written from MASTER.SCP) as the operator types:
// every prefix of 2 characters or more of 1,000 real calls, searched by its last pair and by
// its first pair, as the check window does on each keystroke. Each search is timed on its
// own; the counters give the median, the 99th percentile and the slowest in microseconds.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <memory>
#include <vector>

#include "contest/contest.h"
#include "core/globals.h"
#include "core/station.h"
#include "platform/data_folder.h"
#include "windows/call_matcher.h"
#include "windows/globals.h"
#include "windows/partial_call_file.h"
#include "windows/partial_call_layout.h"

namespace {

const QString kCallList = QStringLiteral("/usr/share/hamradio-files/MASTER.SCP");

void BM_ReadMasterDTA_TypedPrefixes(benchmark::State& state) {
    const QString shipped = Platform::ShippedDataFolder() + QStringLiteral("/master.dta.init");
    if (!QFile::exists(shipped) || !QFile::exists(kCallList)) {
        state.SkipWithError("no shipped partial-call file (package hamradio-files missing)");
        return;
    }
    QTemporaryDir dir;
    qputenv("TOVO_LOGGER_HOME", dir.path().toUtf8());
    QFile::copy(shipped, dir.path() + QStringLiteral("/master.dta"));
    Station station;
    station.SetCurrentContest(std::make_shared<Contest>());
    gStation = &station;

    const QStringList calls = PartialCallLayout::ReadCallList(kCallList);
    QStringList prefixes;
    for (int i = 0; i < 1000; ++i) {
        const QString call = calls[(static_cast<qsizetype>(i) * 7919) % calls.size()];
        for (qsizetype n = 2; n <= call.size(); ++n) prefixes << call.left(n);
    }

    std::vector<double> micros;
    micros.reserve(static_cast<size_t>(prefixes.size()) * 2 * 8);
    qint64 lines = 0;
    for (auto _ : state) {
        for (const QString& partial : prefixes) {
            for (const bool fromEnd : {true, false}) {
                gCallMatcher = std::make_shared<CallMatcher>();
                gCallMatcher->SetCopiedCall(partial);
                QElapsedTimer t;
                t.start();
                const QString result = DBInterface::ReadMasterDTA(partial, fromEnd, 12000);
                micros.push_back(t.nsecsElapsed() / 1000.0);
                lines += result.count(QLatin1Char('\n')) + (result.isEmpty() ? 0 : 1);
                benchmark::DoNotOptimize(result);
            }
        }
    }
    std::sort(micros.begin(), micros.end());
    const auto at = [&](double q) { return micros[static_cast<size_t>(q * (micros.size() - 1))]; };
    state.counters["searches"] = static_cast<double>(micros.size());
    state.counters["p50_us"] = at(0.50);
    state.counters["p99_us"] = at(0.99);
    state.counters["max_us"] = micros.back();
    state.counters["calls_per_search"] = static_cast<double>(lines) / static_cast<double>(micros.size());
    DBInterface::CloseMasterDTA();
    gCallMatcher.reset();
    gStation = nullptr;
}
BENCHMARK(BM_ReadMasterDTA_TypedPrefixes)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
