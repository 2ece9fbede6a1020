// Keys 200 elements at 40 WPM on the real clock onto a line that records its edge times, and
// reports how far each element's length strays from its nominal length (median and 99th
// percentile, microseconds).
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <algorithm>
#include <cmath>
#include <vector>

#include "keying-program/cw_int.h"
#include "keying-program/key_timing.h"
#include "radio/cw/shared_block.h"

namespace {

// Keys the same text through one CWInt, first on a virtual clock for the nominal lengths and then
// on the real clock, and compares the two lists position by position. A recording line takes the
// place of the hardware and notes the time of each change of key state. Lengths are the
// differences between neighbouring times, so the gaps between elements are measured as well as the
// elements.
class EdgeLine : public Keylink::KeyingHardware {
public:
    explicit EdgeLine(Keylink::KeyClock& clock) : m_clock(clock) {}
    bool KeyDown() override { return Edge(true); }
    bool KeyUp() override { return Edge(false); }
    bool FootswitchPressed() override { return false; }
    std::vector<qint64> times;

private:
    // A repeat of the current state adds no time, so key-down and key-up times alternate, and a
    // key-up before the first element leaves no entry.
    bool Edge(bool down) {
        if (down == m_down) return true;
        m_down = down;
        times.push_back(m_clock.Now());
        return true;
    }
    Keylink::KeyClock& m_clock;
    bool m_down = false;
};

std::vector<qint64> Key(Keylink::CWInt& cw, Keylink::KeyClock& clock, const QString& text) {
    EdgeLine line(clock);
    cw.SetClock(&clock);
    cw.SetHardware(&line);
    CW::SetCWControlString("K1ABC", "", 40, 1, false);
    CW::PutSendText(text);
    cw.sendstr(text, "CW", 0);
    std::vector<qint64> lengths;
    // One length fewer than edges: 200 elements have 400 edges and so 399 lengths.
    for (size_t i = 1; i < line.times.size(); ++i) lengths.push_back(line.times[i] - line.times[i - 1]);
    return lengths;
}

void BM_KeyingEdgeError40Wpm(benchmark::State& state) {
    CW::SetBlockSide(CW::BlockSide::KeyingProgram);
    CW::SetSharedMemoryName(QStringLiteral("TovoBench-%1").arg(QCoreApplication::applicationPid()));
    CW::OpenSharedMemory();
    Keylink::CWInt cw(nullptr);
    // Key reads the recorded times as soon as sendstr returns and then destroys its line, so the
    // sending must be finished by that point.
    cw.SetSynchronousSending(true);
    cw.Setweight(0.5);
    cw.SetContestWordSpacing(7);
    const QString text = QString(40, '5');  // 40 characters of 5 dots: 200 elements

    Keylink::VirtualKeyClock ideal;
    const std::vector<qint64> nominal = Key(cw, ideal, text);
    std::vector<double> errors;
    for (auto _ : state) {
        Keylink::RealKeyClock real;
        const std::vector<qint64> actual = Key(cw, real, text);
        // Stops at the shorter list; dividing by 1000 turns nanoseconds into microseconds.
        for (size_t i = 0; i < std::min(actual.size(), nominal.size()); ++i)
            errors.push_back(std::abs(static_cast<double>(actual[i] - nominal[i])) / 1000.0);
    }
    std::sort(errors.begin(), errors.end());
    if (!errors.empty()) {
        state.counters["edges"] = static_cast<double>(errors.size());
        state.counters["median_us"] = errors[errors.size() / 2];
        // For 399 errors this is element 395.
        state.counters["p99_us"] = errors[std::min(errors.size() - 1, errors.size() * 99 / 100)];
        state.counters["max_us"] = errors.back();
    }
    CW::CloseSharedMemory();
}
BENCHMARK(BM_KeyingEdgeError40Wpm)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
