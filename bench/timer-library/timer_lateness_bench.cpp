// Lateness of the Timer events of a 10 ms periodic timer as its owner sees them: 1,000 ticks,
// each compared with its ideal time (start + n × 10 ms). Targets on an idle machine: median
// under 1 ms, 99th percentile under 3 ms, and no drift between the start and the end of the run.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QEventLoop>

#include <algorithm>
#include <chrono>
#include <vector>

#include "timer-library/tovo_logger_timer.h"

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

double Percentile(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    const auto i = static_cast<std::size_t>(p * (v.size() - 1) + 0.5);
    return v[std::min(i, v.size() - 1)];
}

void BM_PeriodicTimerLateness(benchmark::State& state) {
    const int intervalMs = 10;
    const int ticks = static_cast<int>(state.range(0));
    std::vector<double> lateness;
    for (auto _ : state) {
        lateness.clear();
        lateness.reserve(ticks);
        TovoLoggerCTimer timer;
        timer.SetInterval(intervalMs);
        QEventLoop loop;
        Clock::time_point start;
        QObject::connect(&timer, &TovoLoggerCTimer::Timer, [&] {
            const auto now = Clock::now();
            const auto ideal = start + std::chrono::milliseconds(intervalMs) * (lateness.size() + 1);
            lateness.push_back(Ms(now - ideal));
            if (static_cast<int>(lateness.size()) == ticks) {
                timer.SetEnabled(false);
                loop.quit();
            }
        });
        start = Clock::now();
        timer.SetEnabled(true);
        loop.exec();
    }
    // Drift: how much later the last hundred ticks are than the first hundred. A timer that
    // re-arms from "now" instead of from its previous deadline gains a little every tick.
    const std::size_t window = std::min<std::size_t>(100, lateness.size());
    const std::vector<double> first(lateness.begin(), lateness.begin() + window);
    const std::vector<double> last(lateness.end() - window, lateness.end());
    state.counters["median_ms"] = Percentile(lateness, 0.5);
    state.counters["p99_ms"] = Percentile(lateness, 0.99);
    state.counters["max_ms"] = *std::max_element(lateness.begin(), lateness.end());
    state.counters["drift_ms"] = Percentile(last, 0.5) - Percentile(first, 0.5);
    state.counters["last_tick_ms"] = lateness.back();
}
BENCHMARK(BM_PeriodicTimerLateness)->Arg(1000)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
