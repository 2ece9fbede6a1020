// The ADIF file of a 10,000-contact CQ WW log: writing it (File > Export ADIF) and reading it
// back into an empty log (File > Import ADIF, one transaction, the contest reloaded after);
// and the log's Cabrillo file (File > Generate Cabrillo File, the writing after the checks).
// Each should take well under 2 s. The median of the repetitions is the figure to quote:
//
//     ./build/bin/bench_log_files --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
//
// TOVO_BENCH_CONTACTS=100000 makes the log that many contacts instead (the case names keep
// their "10000").

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <random>

#include "core/globals.h"
#include "bench/support/started_program.h"
#include "contest/cabrillo_file.h"
#include "contest/contest_instance.h"
#include "contest/log_export.h"
#include "core/band_plan.h"
#include "core/globals.h"
#include "app/program_services.h"
#include "app/program_startup.h"
#include "station/station.h"
#include "entry/entry_window.h"
#include "logdb/adif_import.h"
#include "logdb/database.h"
#include "logdb/globals.h"
#include "logdb/recordset.h"
#include "platform/msg_box.h"

namespace {

int kContacts = 10000;
QString gFile;
QString gCabrilloFile;

const char* const kPrefixes[] = {"DL", "I", "K", "W", "VE", "UA", "VK", "BY", "VU", "N", "G", "F", "EA", "JA", "PY"};
const double kBands[] = {1810, 3510, 7010, 14010, 21010, 28010};

int LogNr() { return gStation->CurrentContestInstance()->ContestNR(); }

int Rows() {
    return DBInterface::gLogDatabase->Scalar("select count(*) from ZUZOR where ContestNR = ?", {LogNr()}).toInt();
}

void FillLog() {
    std::mt19937 rng(4711);
    auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
    auto& db = *DBInterface::gLogDatabase;
    DBInterface::OneTransaction(db, [&] {
        for (int i = 0; i < kContacts; ++i) {
            const QString prefix = kPrefixes[pick(15)];
            const double kHz = kBands[pick(6)] + pick(40);
            db.Execute("insert into ZUZOR (TS, Call, Freq, QSXFreq, Band, Mode, CountryPrefix, ZN, ContestNR, Points, "
                       "SNT, RCV, SentNR, IsMultiplier1, Continent, RadioNr, Exchange1) values "
                       "(datetime('2024-01-01 00:00:00', ? || ' seconds'), ?, ?, ?, ?, 'CW', ?, ?, ?, 3, '599', '599', "
                       "?, 1, 'EU', 1, '')",
                       {QString::number(i * 13), prefix + QString::number(pick(10)) + QString("A%1").arg(i), kHz,
                        kHz + (i % 9 == 0 ? 2 : 0), TovoLoggerCommon::BandFromFreq(kHz), prefix, 1 + pick(40), LogNr(),
                        i + 1});
        }
    });
}

void ExportADIF10000(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(gFile);
        state.ResumeTiming();
        DBInterface::Recordset rs = DBInterface::gLogDatabase->OpenRecordset(
            "select * from ZUZOR where ContestNR = ? order by TS", {LogNr()});
        if (!LogExport::ExportADIFToFile(rs, QString(), gFile)) state.SkipWithError("no file written");
    }
    state.counters["contacts"] = kContacts;
    state.counters["bytes"] = double(QFile(gFile).size());
}
BENCHMARK(ExportADIF10000)->Unit(benchmark::kMillisecond)->Iterations(3);

void ImportADIF10000(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        // An empty log: the file's keys (time and call) are unique in the whole database.
        DBInterface::gLogDatabase->Execute("delete from ZUZOR");
        state.ResumeTiming();
        TovoLoggerCommon::ImportADIF(gFile);
        if (Rows() != kContacts) {
            state.SkipWithError("not every contact was imported");
            break;
        }
    }
    state.counters["contacts"] = kContacts;
}
BENCHMARK(ImportADIF10000)->Unit(benchmark::kMillisecond)->Iterations(3);

// Runs after the import, which leaves the log as it was filled.
void ExportCabrillo10000(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(gCabrilloFile);
        Platform::MsgBoxRecorder::Clear();
        state.ResumeTiming();
        DBInterface::Recordset rs = DBInterface::gLogDatabase->OpenRecordset(
            "select * from ZUZOR where ContestNR = ? order by TS", {LogNr()});
        if (!CabrilloFile::ExportCabrilloToFile(rs, gCabrilloFile)) state.SkipWithError("no file written");
    }
    state.counters["contacts"] = kContacts;
    state.counters["bytes"] = double(QFile(gCabrilloFile).size());
}
BENCHMARK(ExportCabrillo10000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    if (const int n = qEnvironmentVariableIntValue("TOVO_BENCH_CONTACTS"); n > 0) kContacts = n;
    return BenchSupport::RunOnStartedProgram(argc, argv, [](EntryWindow*) {
        gFile = QDir::current().filePath("log.adi");
        gCabrilloFile = QDir::current().filePath("log.cbr");
        gStation->SetMyCall("DL1OWN");
        FillLog();
        // The file the import reads, whichever benchmarks run.
        DBInterface::Recordset rs = DBInterface::gLogDatabase->OpenRecordset(
            "select * from ZUZOR where ContestNR = ? order by TS", {LogNr()});
        if (!LogExport::ExportADIFToFile(rs, QString(), gFile)) std::exit(1);
    });
}
