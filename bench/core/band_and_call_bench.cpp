// Speed of the routines that run on every keystroke, radio poll and spot.
// The band plan and mode from a frequency together must stay well under 1 µs a call.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QString>
#include <vector>

#include "app/program_services.h"
#include "core/band_plan.h"
#include "core/call_sign.h"
#include "core/grid_square.h"

using namespace TovoLoggerCommon;

namespace {

const std::vector<double>& Frequencies() {
    static const std::vector<double> f = {1830.5, 3525.1, 3790, 5357, 7010.2, 7150, 10115, 14025.3, 14080,
                                          14250,  18100,  21300, 24940, 28500, 50125, 144300, 432100,
                                          1296200, 10368100, 999, 29999.5, 76500000};
    return f;
}

void BM_BandAndModeFromFreq(benchmark::State& state) {
    const auto& f = Frequencies();
    size_t i = 0;
    for (auto _ : state) {
        const double kHz = f[i++ % f.size()];
        benchmark::DoNotOptimize(BandFromFreq(kHz));
        benchmark::DoNotOptimize(ModeFromFreq(kHz));
    }
}
BENCHMARK(BM_BandAndModeFromFreq);

const std::vector<QString>& Calls() {
    static const std::vector<QString> c = {"QA1BC", "VE3/QA1BC", "QA1BC/P", "MM/QA1BC", "QB2CDE/QA1BC",
                                           "QA1BC/3", "DL/QA1BC/P", "QAB", "K1AB", "3D2AB"};
    return c;
}

void BM_NormalizedCallAndWPXPrefix(benchmark::State& state) {
    const auto& c = Calls();
    size_t i = 0;
    for (auto _ : state) {
        const QString& call = c[i++ % c.size()];
        benchmark::DoNotOptimize(NormalizedCall(call));
        benchmark::DoNotOptimize(WPXPrefix(call));
    }
}
BENCHMARK(BM_NormalizedCallAndWPXPrefix);

void BM_GridBearingAndDistance(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(GridBearing(QStringLiteral("FN31pr"), QStringLiteral("JO62qm")));
        benchmark::DoNotOptimize(DistanceBetween(41.7, 72.7, 52.5, -13.4));
    }
}
BENCHMARK(BM_GridBearingAndDistance);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // The services the measured code reaches, as the program installs them before its start.
    InstallProgramServices();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
