// Received text into a digital window's box: 10,000 characters of garbled text with calls of
// the shipped partial-call file among them, one character at a time, into a box of the
// engine limit (2000), with the search for calls in garbled text on. Each character is timed
// on its own; the counters give the median, the 99th percentile and the slowest in
// microseconds.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QColor>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <algorithm>
#include <memory>
#include <vector>

#include "app/program_services.h"
#include "contest/contest.h"
#include "core/globals.h"
#include "core/settings_store.h"
#include "digital/window/digital_processing.h"
#include "digital/window/rx_box.h"
#include "logdb/call_matcher.h"
#include "logdb/globals.h"
#include "logdb/partial_call_file.h"
#include "logdb/partial_call_layout.h"
#include "platform/data_folder.h"
#include "station/station.h"

namespace {

// Builds one repeatable stream of calls, blanks and noise and pushes it through a fresh
// DigitalProcessing, whose host is a stub that owns the only receive box and counts the calls
// offered. The call list feeds the stream and master.dta is copied into a temporary home folder,
// so the benchmark is skipped unless both source files exist.
const QString kCallList = QStringLiteral("/usr/share/hamradio-files/MASTER.SCP");

class BenchDigitalHost : public DigitalProcessingHost {
public:
    BenchDigitalHost() : box(4, RxBox::kEngineLimit) {}
    // The number is ignored: whichever box is asked for, the text lands in this one.
    RxBox* RxBoxFor(int) override { return &box; }
    QString HostName() const override { return QStringLiteral("DigitalInterface"); }
    QColor RxTextColour() const override { return Qt::white; }
    QColor CallStatusColor(const QString&, int, bool& countryKnown) override {
        countryKnown = true;
        return Qt::red;
    }
    // Counts offers, not distinct calls: a call offered twice adds two.
    void CalltextList(const QString&) override { ++offered; }
    void RemoveCallfromList(const QString&) override {}
    void TNCCmdPromptFound() override {}
    RxBox box;
    int offered = 0;
};

void BM_RxComData_GarbledCharacters(benchmark::State& state) {
    const QString shipped = Platform::ShippedDataFolder() + QStringLiteral("/master.dta.init");
    if (!QFile::exists(shipped) || !QFile::exists(kCallList)) {
        state.SkipWithError("no shipped partial-call file (package hamradio-files missing)");
        return;
    }
    QTemporaryDir dir;
    qputenv("TOVO_LOGGER_HOME", dir.path().toUtf8());
    gIniFilePath = dir.path() + QStringLiteral("/Tovo Logger.ini");
    QFile::copy(shipped, dir.path() + QStringLiteral("/master.dta"));
    Station station;
    station.SetCurrentContest(std::make_shared<Contest>());
    gStation = &station;

    const QStringList calls = PartialCallLayout::ReadCallList(kCallList);
    QRandomGenerator random(4711);
    QString stream;
    // One draw in four adds a whole call, one a blank, and the other two a run of 1 to 7 printable
    // characters, as the upper bounds of bounded() are exclusive. The fixed seed gives the same
    // text on each run with the same call list.
    while (stream.size() < 10000) {
        const int kind = random.bounded(4);
        if (kind == 0)
            stream += calls[random.bounded(int(calls.size()))];
        else if (kind == 1)
            stream += QLatin1Char(' ');
        else
            for (int i = random.bounded(1, 8); i > 0; --i) stream += QChar(ushort(random.bounded(0x21, 0x7F)));
    }
    stream.truncate(10000);

    std::vector<double> micros;
    micros.reserve(size_t(stream.size()));
    int offered = 0;
    for (auto _ : state) {
        // Declared before the processor, so the host and its box are destroyed after it.
        BenchDigitalHost host;
        DigitalProcessing processor;
        processor.InitHostForm(&host, 1, 0);
        processor.Options.findCallsInGarbage = true;
        for (QChar c : stream) {
            // Built before the timer starts, so making the string is not counted.
            QString piece(c);
            QElapsedTimer t;
            t.start();
            processor.RxComData(piece, 4);
            micros.push_back(t.nsecsElapsed() / 1000.0);
        }
        offered += host.offered;
    }
    std::sort(micros.begin(), micros.end());
    // Index into the sorted samples, rounded down: with 10,000 of them the median is element 4999
    // and the 99th percentile element 9899.
    const auto at = [&](double q) { return micros[size_t(q * double(micros.size() - 1))]; };
    state.counters["characters"] = double(micros.size());
    state.counters["p50_us"] = at(0.50);
    state.counters["p99_us"] = at(0.99);
    state.counters["max_us"] = micros.back();
    state.counters["offered"] = offered;
    DBInterface::CloseMasterDTA();
    gCallMatcher.reset();
    // The station is a local object, so the global pointer must not outlive this function.
    gStation = nullptr;
}
BENCHMARK(BM_RxComData_GarbledCharacters)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    // Qt reads the platform name when the application object is built, so it is set first; a value
    // already in the environment wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    InstallProgramServices();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
