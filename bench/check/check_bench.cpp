// Searches of the shipped partial-call file (written from MASTER.SCP) as the operator types:
// every prefix of 2 characters or more of 1,000 real calls, searched by its last pair and by
// its first pair, as the check window does on each keystroke. Each search is timed on its
// own; the counters give the median, the 99th percentile and the slowest in microseconds.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <memory>
#include <vector>

#include "app/program_services.h"
#include "contest/contest.h"
#include "contest/contest_instance.h"
#include "core/settings_store.h"
#include "logdb/database.h"
#include "logdb/globals.h"
#include "logdb/template_database.h"
#include "windows/check_window.h"
#include "core/globals.h"
#include "station/station.h"
#include "platform/data_folder.h"
#include "logdb/call_matcher.h"
#include "logdb/globals.h"
#include "logdb/partial_call_file.h"
#include "logdb/partial_call_layout.h"

namespace {

const QString kCallList = QStringLiteral("/usr/share/hamradio-files/MASTER.SCP");

void BM_ReadMasterDTA_TypedPrefixes(benchmark::State& state) {
    const QString shipped = Platform::ShippedDataFolder() + QStringLiteral("/master.dta.init");
    if (!QFile::exists(shipped) || !QFile::exists(kCallList)) {
        state.SkipWithError("no shipped partial-call file (package hamradio-files missing)");
        return;
    }
    QTemporaryDir dir;
    qputenv("TOVO_LOGGER_HOME", dir.path().toUtf8());
    QFile::copy(shipped, dir.path() + QStringLiteral("/master.dta"));
    Station station;
    station.SetCurrentContest(std::make_shared<Contest>());
    gStation = &station;

    const QStringList calls = PartialCallLayout::ReadCallList(kCallList);
    QStringList prefixes;
    for (int i = 0; i < 1000; ++i) {
        const QString call = calls[(static_cast<qsizetype>(i) * 7919) % calls.size()];
        for (qsizetype n = 2; n <= call.size(); ++n) prefixes << call.left(n);
    }

    std::vector<double> micros;
    micros.reserve(static_cast<size_t>(prefixes.size()) * 2 * 8);
    qint64 lines = 0;
    for (auto _ : state) {
        for (const QString& partial : prefixes) {
            for (const bool fromEnd : {true, false}) {
                gCallMatcher = std::make_shared<CallMatcher>();
                gCallMatcher->SetCopiedCall(partial);
                QElapsedTimer t;
                t.start();
                const QString result = DBInterface::ReadMasterDTA(partial, fromEnd, 12000);
                micros.push_back(t.nsecsElapsed() / 1000.0);
                lines += result.count(QLatin1Char('\n')) + (result.isEmpty() ? 0 : 1);
                benchmark::DoNotOptimize(result);
            }
        }
    }
    std::sort(micros.begin(), micros.end());
    const auto at = [&](double q) { return micros[static_cast<size_t>(q * (micros.size() - 1))]; };
    state.counters["searches"] = static_cast<double>(micros.size());
    state.counters["p50_us"] = at(0.50);
    state.counters["p99_us"] = at(0.99);
    state.counters["max_us"] = micros.back();
    state.counters["calls_per_search"] = static_cast<double>(lines) / static_cast<double>(micros.size());
    DBInterface::CloseMasterDTA();
    gCallMatcher.reset();
    gStation = nullptr;
}
BENCHMARK(BM_ReadMasterDTA_TypedPrefixes)->Unit(benchmark::kMillisecond)->Iterations(5);

// One keystroke in the check window, from Update to the finished list (two file searches,
// their merge, the log query and the list rebuilt), against a 10,000-contact log of real
// calls and the shipped partial-call file: every prefix of 3 characters or more of 300 calls,
// half of them logged.
void BM_CheckWindowUpdate_Keystroke(benchmark::State& state) {
    const QString shipped = Platform::ShippedDataFolder() + QStringLiteral("/master.dta.init");
    if (!QFile::exists(shipped) || !QFile::exists(kCallList)) {
        state.SkipWithError("no shipped partial-call file (package hamradio-files missing)");
        return;
    }
    QTemporaryDir dir;
    qputenv("TOVO_LOGGER_HOME", dir.path().toUtf8());
    gIniFilePath = dir.path() + QStringLiteral("/Tovo Logger.ini");
    QFile::copy(shipped, dir.path() + QStringLiteral("/master.dta"));
    DBInterface::gDatabaseName = dir.path() + QStringLiteral("/ham.db");
    DBInterface::CreateTemplateDatabase(DBInterface::gDatabaseName);
    auto db = DBInterface::Database::Open(DBInterface::gDatabaseName);
    DBInterface::gLogDatabase = DBInterface::gLogDatabaseRef = db;
    Station station;
    auto contest = std::make_shared<Contest>();
    contest->Setname(QStringLiteral("BENCH"));
    contest->SetDupeType(1);
    auto log = std::make_shared<ContestInstance>();
    log->SetContestNR(1);
    station.SetCurrentContest(contest);
    station.SetCurrentContestInstance(log);
    gStation = &station;

    const QStringList calls = PartialCallLayout::ReadCallList(kCallList);
    DBInterface::OneTransaction(*db, [&] {
        for (int i = 0; i < 10000; ++i)
            db->Execute(QStringLiteral("insert into ZUZOR (TS, Call, Freq, Band, Mode, ContestNR) values "
                                       "(datetime('2026-01-01 00:00:00', ? || ' seconds'), ?, 14025, 14, 'CW', 1)"),
                        {QString::number(i * 10), calls[(static_cast<qsizetype>(i) * 104729) % calls.size()]});
    });
    QStringList typed;
    for (int i = 0; i < 300; ++i) {
        // Even ones logged, odd ones only in the file.
        const qsizetype k = i % 2 == 0 ? (static_cast<qsizetype>(i) * 104729) : (static_cast<qsizetype>(i) * 7919 + 1);
        const QString call = calls[k % calls.size()];
        for (qsizetype n = 3; n <= call.size(); ++n) typed << call.left(n);
    }
    auto* window = new SuperCheckPartial();
    std::vector<double> micros;
    for (auto _ : state) {
        for (const QString& call : typed) {
            QElapsedTimer t;
            t.start();
            window->Update(call, {}, {}, {}, {}, {}, {});
            micros.push_back(t.nsecsElapsed() / 1000.0);
        }
    }
    std::sort(micros.begin(), micros.end());
    const auto at = [&](double q) { return micros[static_cast<size_t>(q * (micros.size() - 1))]; };
    state.counters["keystrokes"] = static_cast<double>(micros.size());
    state.counters["p50_us"] = at(0.50);
    state.counters["p99_us"] = at(0.99);
    state.counters["max_us"] = micros.back();
    delete window;
    DBInterface::CloseMasterDTA();
    gCallMatcher.reset();
    gStation = nullptr;
    db.reset();
    DBInterface::gLogDatabase.reset();
    DBInterface::gLogDatabaseRef.reset();
}
BENCHMARK(BM_CheckWindowUpdate_Keystroke)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The services the measured code reaches, as the program installs them before its start.
    InstallProgramServices();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
