// The Bulgarian open contest's sweep of the spot store: 500 spots marked dupe, each asked
// whether its call was worked within the last 30 minutes of a log of 5,000 contacts, the marks
// of those whose window has run out cleared and the spot windows told. It runs on the window
// thread whenever the spot windows redraw, so its median is the figure to quote (target: under
// 50 ms):
//
//     ./build/bin/bench_lz_spot_sweep --benchmark_repetitions=5 --benchmark_report_aggregates_only=true

#include <benchmark/benchmark.h>

#include <QDateTime>
#include <cstdint>
#include <memory>

#include "bench/support/random_log.h"
#include "bench/support/started_program.h"
#include "contest/contest.h"
#include "contests/regional/c_rsgb_short.h"
#include "core/globals.h"
#include "logdb/database.h"
#include "logdb/globals.h"
#include "logdb/packet_spot.h"
#include "network/packet_spot_manager.h"
#include "radio/cw/cw_timing.h"
#include "station/station.h"

namespace {

constexpr int kSpots = 500;

void SweepOf500DupeSpots(benchmark::State& state) {
    PacketSpotManager* store = PacketSpotManager::Current();
    const auto contest = gStation ? gStation->CurrentContest() : nullptr;
    auto* rules = contest ? dynamic_cast<CROPOCO*>(contest->contestobj().get()) : nullptr;
    if (!store || store->count() < kSpots || !rules) {
        state.SkipWithError("no LZOPEN log with a filled spot store");
        return;
    }
    // The sweep's own clock, kept over the repetitions: each run 20 s after the one before, so
    // none is held back.
    static std::int64_t tick = 0;
    int freed = 0;
    for (auto _ : state) {
        state.PauseTiming();
        for (const auto& spot : store->Spots()) spot->SetIsDupe(true);
        tick += 20000;
        state.ResumeTiming();
        benchmark::DoNotOptimize(rules->SweepSpotStore(tick));
        state.PauseTiming();
        freed = 0;
        for (const auto& spot : store->Spots()) freed += spot->IsDupe() ? 0 : 1;
        state.ResumeTiming();
    }
    state.counters["spots"] = store->count();
    state.counters["freed"] = freed;
}
BENCHMARK(SweepOf500DupeSpots)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return BenchSupport::RunOnStartedProgram(argc, argv, [](EntryWindow*) {
        gStation->ContestChanged(QStringLiteral("LZOPEN"), 0);
        BenchSupport::FillLog(5000);
        // The log runs from 2024-01-01 00:00 for nearly 28 hours; the sweep asks at 14:00 on
        // the first day, so some spotted calls were worked within the window and most not.
        CW::SetUtcNowSource([] { return QDateTime(QDate(2024, 1, 1), QTime(14, 0), Qt::UTC); });
        PacketSpotManager* store = PacketSpotManager::Current();
        if (!store) return;
        auto rs = DBInterface::gLogDatabase->OpenRecordset(
            QStringLiteral("select Call, Freq from ZUZOR where rowid % 10 = 0 order by rowid limit ?"),
            DBInterface::RecordsetKind::Snapshot, {kSpots});
        for (int i = 0; !rs.Eof(); rs.MoveNext(), ++i) {
            auto spot = std::make_shared<PacketSpot>();
            spot->SetCallSign(rs.Field(0).toString());
            spot->SetFreq(rs.Field(1).toDouble() + 0.1 * (i % 100));
            spot->SetIsDupe(true);
            store->Add(spot, false);
        }
        rs.Close();
    });
}
