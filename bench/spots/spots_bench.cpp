// One DX line from the cluster through the whole road: classified, parsed, filtered, enriched
// (country, bearing, dupe and multiplier tests against a CQ WW log of 10,000 contacts), put
// into a store of 2,000 spots and written to table PacketSpots. The median of the
// repetitions is the figure to quote:
//
//     ./build/bin/bench_spots --benchmark_repetitions=5 --benchmark_report_aggregates_only=true

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <random>

#include "bench/support/random_log.h"
#include "bench/support/started_program.h"
#include "contest/contest.h"
#include "contest/contest_instance.h"
#include "core/band_plan.h"
#include "core/globals.h"
#include "app/program_startup.h"
#include "station/scheduler.h"
#include "core/startup_settings.h"
#include "station/station.h"
#include "entry/entry_window.h"
#include "network/packet.h"
#include "network/packet_spot_manager.h"
#include "logdb/contact.h"
#include "logdb/country_file.h"
#include "logdb/database.h"
#include "logdb/globals.h"
#include "platform/data_folder.h"
#include "platform/msg_box.h"
#include "radio/radio_interface.h"

namespace {

EntryWindow* gWindow = nullptr;

using BenchSupport::FillLog;
using BenchSupport::kBands;
using BenchSupport::kPrefixes;

// Three letters of a number: the suffix of a call the call-sign check takes.
QString Suffix(int n) {
    QString letters;
    for (int k = 0; k < 3; ++k, n /= 26) letters.prepend(QChar('A' + n % 26));
    return letters;
}

// 2,000 spots over the HF bands, through the same road.
void FillStore(int spots) {
    std::mt19937 rng(815);
    for (int i = 0; i < spots; ++i) {
        const double kHz = kBands[i % 6] + 0.1 * std::uniform_int_distribution<int>(0, 900)(rng);
        const QString line = QString("DX de N0XYZ:     %1  %2%3 1200Z")
                                 .arg(kHz, 7, 'f', 1)
                                 .arg(QString("%1%2%3").arg(kPrefixes[i % 15]).arg(i % 10).arg(Suffix(i)).leftJustified(13))
                                 .arg(QString("CQ TEST").leftJustified(31));
        Packet::ProcessClusterLine(line);
    }
}

void DxLineIntoStoreAndTable(benchmark::State& state) {
    PacketSpotManager* store = PacketSpotManager::Current();
    if (!store || store->count() < 1900) state.SkipWithError("the store was not filled");
    int n = 0;
    for (auto _ : state) {
        const double kHz = 14000 + 0.1 * (n % 3000);
        const QString line = QString("DX de DL1XX:     %1  %2%3 1200Z")
                                 .arg(kHz, 7, 'f', 1)
                                 .arg(QString("K%1XYZ").arg(n % 10).leftJustified(13))
                                 .arg(QString("UP 2").leftJustified(31));
        benchmark::DoNotOptimize(Packet::ProcessClusterLine(line));
        ++n;
    }
    state.counters["spots"] = store ? store->count() : 0;
}
BENCHMARK(DxLineIntoStoreAndTable)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return BenchSupport::RunOnStartedProgram(argc, argv, [](EntryWindow* window) {
        gWindow = window;
        FillLog(10000);
        gIsRandomizeSpots = false;
        FillStore(2000);
    });
}
