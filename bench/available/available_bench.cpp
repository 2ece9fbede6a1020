// One tick of the available window's counting over a band row of 1,000 spots (every shown HF
// row holds 1,000, half of them multipliers of 60 countries), in a started program with a
// CQ WW log. The median of the repetitions is the figure to quote:
//
//     ./build/bin/bench_available --benchmark_repetitions=5 --benchmark_report_aggregates_only=true

#include <benchmark/benchmark.h>

#include <QTimer>

#include "core/globals.h"

#include "bench/support/started_program.h"
#include "logdb/packet_spot.h"
#include "network/packet_spot_manager.h"
#include "windows/available_window.h"

namespace {

AvailableMultsAndQs* gAvailable = nullptr;

void FillStore(PacketSpotManager& store) {
    const double bands[] = {1800, 3500, 7000, 14000, 21000, 28000};
    int n = 0;
    for (double low : bands) {
        for (int i = 0; i < 1000; ++i, ++n) {
            auto s = std::make_shared<PacketSpot>();
            s->SetCallSign(QStringLiteral("K%1AB%2").arg(n % 10).arg(n));
            s->SetFreq(low + 0.1 * i);
            s->SetCountryPrefix(QStringLiteral("P%1").arg(n % 60));
            s->SetZN(n % 40 + 1);
            s->SetIsMult(n % 2 == 0);
            s->SetIsMult1(n % 2 == 0);
            s->SetIsMult2(n % 4 == 0);
            s->SetIsDupe(n % 7 == 0);
            store.Add(s, false);
        }
    }
}

void CountingTick(benchmark::State& state) {
    PacketSpotManager* store = PacketSpotManager::Current();
    if (!store || store->count() < 6000 || !gAvailable) state.SkipWithError("the store was not filled");
    for (auto _ : state) gAvailable->UpdateTimer_Timer();
    state.counters["spots"] = store ? store->count() : 0;
}
BENCHMARK(CountingTick)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return BenchSupport::RunOnStartedProgram(argc, argv, [](EntryWindow*) {
        if (PacketSpotManager* store = PacketSpotManager::Current()) FillStore(*store);
        gAvailable = AvailableWindow::Instance();
        gAvailable->UpdateTimer->stop();
        // A first round settles the spots' cached workable answers.
        for (int i = 0; i < 9; ++i) gAvailable->UpdateTimer_Timer();
    });
}
