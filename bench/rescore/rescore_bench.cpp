// Tools > Rescore Current Contest on a 10,000-contact CQ WW log. Target: median under 200 ms.
//
//     ./build/bin/bench_rescore --benchmark_repetitions=5 --benchmark_report_aggregates_only=true

#include <benchmark/benchmark.h>

#include <QDateTime>

#include "bench/support/random_log.h"
#include "bench/support/started_program.h"
#include "contest/contest.h"
#include "station/station.h"
#include "logdb/contact_persistence.h"
#include "logdb/database.h"
#include "logdb/globals.h"

namespace {

constexpr int kContacts = 10000;

void RescoreCurrentContest10000(benchmark::State& state) {
    const QDateTime from(QDate(1900, 1, 1), QTime(0, 0), Qt::UTC);
    DBInterface::RescoreCount count;
    for (auto _ : state) {
        state.PauseTiming();
        // Every row changed, so each one is written back.
        DBInterface::gLogDatabase->Execute("update ZUZOR set Points = 99, IsMultiplier1 = 1");
        state.ResumeTiming();
        count = DBInterface::RescoreContacts(*gStation->CurrentContest(), 0, from);
    }
    state.counters["rescored"] = count.rescored;
    state.counters["changed"] = count.changed;
}
BENCHMARK(RescoreCurrentContest10000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    return BenchSupport::RunOnStartedProgram(argc, argv, [](EntryWindow*) {
        BenchSupport::FillLog(kContacts);
        // A running program has its country look-up and query indexes in place already.
        DBInterface::RescoreContacts(*gStation->CurrentContest(), 0, QDateTime(QDate(1900, 1, 1), QTime(0, 0), Qt::UTC));
    });
}
