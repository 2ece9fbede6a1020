// The long commands on a big CQ WW log, each as the operator starts it from the menu: File >
// Import ADIF into an empty log (the contest reloaded after), Tools > Rescore Current Contest,
// File > Generate Cabrillo File with the score built anew, and Window > Log opened. Besides the
// time of each, stall_ms is the longest the windows went without their events meanwhile (a
// repeating 5 ms timer's longest gap): what a key or a window manager's ping would have waited.
// Target: under 250 ms at 100,000 contacts on an idle core; the window manager gives a window
// 5 s before it calls it hung, the operator notices a second.
//
//     ./build/bin/bench_long_work --benchmark_repetitions=3
//     TOVO_BENCH_CONTACTS=100000 ./build/bin/bench_long_work
//
// The log holds 10,000 contacts unless TOVO_BENCH_CONTACTS says otherwise (the case names stay).

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QTableView>
#include <random>

#include "bench/support/random_log.h"
#include "bench/support/started_program.h"
#include "contest/cabrillo_file.h"
#include "contest/contest_instance.h"
#include "contest/log_export.h"
#include "contest/score.h"
#include "core/band_plan.h"
#include "core/globals.h"
#include "entry/entry_menus.h"
#include "entry/entry_window.h"
#include "logdb/adif_import.h"
#include "logdb/database.h"
#include "logdb/globals.h"
#include "station/station.h"
#include "tests/support/event_loop_gaps.h"
#include "windows/log_window.h"

namespace {

int gContacts = 10000;
QString gFile;
QString gCabrilloFile;
EntryWindow* gWindow = nullptr;

int LogNr() { return gStation->CurrentContestInstance()->ContestNR(); }

int Rows() {
    return DBInterface::gLogDatabase->Scalar("select count(*) from ZUZOR where ContestNR = ?", {LogNr()}).toInt();
}

// Contacts 7 seconds apart from the contest's start: a 48-hour contest holds 24,685 of them,
// a bigger log runs on past its end as a multi-operator station's merged logs may.
void FillLog() {
    std::mt19937 rng(4711);
    auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
    auto& db = *DBInterface::gLogDatabase;
    DBInterface::OneTransaction(db, [&] {
        for (int i = 0; i < gContacts; ++i) {
            const QString prefix = BenchSupport::kPrefixes[pick(15)];
            const double kHz = BenchSupport::kBands[pick(6)] + pick(40);
            db.Execute("insert into ZUZOR (TS, Call, Freq, QSXFreq, Band, Mode, CountryPrefix, ZN, ContestNR, Points, "
                       "SNT, RCV, SentNR, IsMultiplier1, Continent, RadioNr, Exchange1) values "
                       "(datetime('2024-11-30 00:00:00', ? || ' seconds'), ?, ?, ?, ?, 'CW', ?, ?, ?, 3, '599', '599', "
                       "?, 1, 'EU', 1, '')",
                       {QString::number(i * 7), prefix + QString::number(pick(10)) + QString("A%1").arg(i), kHz, kHz,
                        TovoLoggerCommon::BandFromFreq(kHz), prefix, 1 + pick(40), LogNr(), i + 1});
        }
    });
}

// Runs the command and reports its longest stall of the windows.
template <class Command>
void Measure(benchmark::State& state, Command&& command) {
    TestSupport::EventLoopGaps gaps;
    gaps.Restart();
    command();
    state.counters["stall_ms"] = double(gaps.LongestMs());
    auto& db = *DBInterface::gLogDatabase;
    state.counters["log_MiB"] = double(db.Scalar("PRAGMA page_count").toLongLong() *
                                       db.Scalar("PRAGMA page_size").toLongLong()) /
                                (1 << 20);
}

void ImportADIF10000(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        // An empty log: the file's keys (time and call) are unique in the whole database.
        DBInterface::gLogDatabase->Execute("delete from ZUZOR");
        state.ResumeTiming();
        Measure(state, [] { TovoLoggerCommon::ImportADIF(gFile); });
        if (Rows() != gContacts) {
            state.SkipWithError("not every contact was imported");
            break;
        }
    }
}
BENCHMARK(ImportADIF10000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

void RescoreContest10000(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        // Every row changed, so each one is written back and the score built anew.
        DBInterface::gLogDatabase->Execute("update ZUZOR set Points = 99, IsMultiplier1 = 1");
        state.ResumeTiming();
        Measure(state, [] { EntryMenuTools::RescoreContest(*gWindow); });
    }
}
BENCHMARK(RescoreContest10000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

void GenerateCabrillo10000(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(gCabrilloFile);
        Platform::MsgBoxRecorder::Clear();
        // As after the program's start: no score held yet.
        gScore.reset();
        state.ResumeTiming();
        Measure(state, [] { CabrilloFile::GenerateCabrilloFile(gCabrilloFile); });
        if (!QFile::exists(gCabrilloFile)) state.SkipWithError("no file written");
    }
}
BENCHMARK(GenerateCabrillo10000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

void OpenLogWindow10000(benchmark::State& state) {
    for (auto _ : state) {
        Measure(state, [] {
            LogWindow::Log* window = LogWindow::ShowLog();
            window->grd_log->viewport()->repaint();
        });
        state.PauseTiming();
        LogWindow::UnloadLog();
        QApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(OpenLogWindow10000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    if (const int n = qEnvironmentVariableIntValue("TOVO_BENCH_CONTACTS"); n > 0) gContacts = n;
    return BenchSupport::RunOnStartedProgram(argc, argv, [](EntryWindow* window) {
        gWindow = window;
        gFile = QDir::current().filePath("log.adi");
        gCabrilloFile = QDir::current().filePath("log.cbr");
        gStation->SetMyCall("DL1OWN");
        FillLog();
        DBInterface::Recordset rs = DBInterface::gLogDatabase->OpenRecordset(
            "select * from ZUZOR where ContestNR = ? order by TS", {LogNr()});
        if (!LogExport::ExportADIFToFile(rs, QString(), gFile)) std::exit(1);
    });
}
