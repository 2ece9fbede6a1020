// A contact replayed on the road: a table's "qso" line, from the typed call to the logged row
// read back, on the real program. The runner moves the program's clock instead of keeping an
// operator's pace, so a contact costs the program's work and the control line's round trips.
// Target: at most 150 ms a contact.

#include <benchmark/benchmark.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <cstdio>

#include "tests/support/road_table_runner.h"

namespace {

// DL1AAA, DL1AAB, ...: a new call each time, so that none is a dupe.
QString Call(int n) {
    QString suffix;
    for (int i = 0; i < 3; ++i, n /= 26) suffix.prepend(QChar('A' + n % 26));
    return QStringLiteral("DL1") + suffix;
}

void BM_ReplayedContact(benchmark::State& state) {
    QTemporaryDir home;
    TestSupport::RoadTableRunner road(home.path());
    // Own country, 0 points; the zone and the country count at the first contact only.
    road.Run(QStringLiteral("me DL1ABC cq=14 itu=28\ncontest CQWWCW sent=14\n"
                            "qso 14025 | CW | DL2AA | CQZoneText=14 | 0 | 110 |\n"));
    int n = 0;
    for (auto _ : state)
        road.Run(QStringLiteral("qso 14025 | CW | %1 | CQZoneText=14 | 0 | 000 |").arg(Call(n++)));
    const QString logged = road.Sql(QStringLiteral("select count(*) from ZUZOR"));
    if (logged != QString::number(n + 1))
        state.SkipWithError(("the log holds " + logged + " rows, not " + QString::number(n + 1)).toStdString().c_str());
    road.Stop();
}
BENCHMARK(BM_ReplayedContact)->Iterations(100)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", QProcessEnvironment::systemEnvironment().value("QT_QPA_PLATFORM", "offscreen").toUtf8());
    QApplication app(argc, argv);
    // The runner reports a mismatch as a test failure: printed, and the count above tells.
    ::testing::InitGoogleTest(&argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
