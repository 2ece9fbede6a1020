// The log database's everyday costs: logging one contact (its own durable commit), the dupe
// test of a call, and opening the current log's contacts as a recordset.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include "app/program_services.h"
#include "logdb/database.h"
#include "logdb/recordset.h"
#include "logdb/template_database.h"

namespace {

// Members are destroyed in reverse order, so db lets go of the file before dir removes the folder.
struct Log {
    QTemporaryDir dir;
    std::shared_ptr<DBInterface::Database> db;
    explicit Log(int contacts) {
        const QString path = dir.path() + "/ham.db";
        DBInterface::CreateTemplateDatabase(path);
        db = DBInterface::Database::Open(path);
        // Filling in one transaction avoids a commit per row. Contact 500 becomes K500ABC at
        // 00:58:20, since 500 * 7 is 3,500 seconds.
        DBInterface::OneTransaction(*db, [&] {
            for (int i = 0; i < contacts; ++i)
                db->Execute("insert into ZUZOR (TS, Call, Band, Mode, ContestNR, Points) values "
                            "(datetime('2024-01-01 00:00:00', ? || ' seconds'), ?, 14, 'CW', 0, 1)",
                            {QString::number(i * 7), QString("K%1ABC").arg(i)});
        });
    }
};

void LogOneContact(benchmark::State& state) {
    Log log(0);
    // Opened once, before the loop, so only adding and writing the row is timed. No transaction is
    // opened around the loop, so each Update stands alone.
    auto rs = log.db->OpenRecordset("select * from CurrentContest");
    int i = 0;
    for (auto _ : state) {
        rs.AddNew();
        // One second per contact: i = 3661 gives 01:01:01. After 86,400 contacts the time of day
        // starts again on the same date, but the call still differs.
        rs.SetField("TS", QString("2024-02-01 %1:%2:%3").arg(i / 3600 % 24, 2, 10, QChar('0'))
                              .arg(i / 60 % 60, 2, 10, QChar('0')).arg(i % 60, 2, 10, QChar('0')));
        // i advances here, so the time above and the call are built from the same number.
        rs.SetField("Call", QString("W%1AW").arg(i++));
        rs.SetField("Band", 14.0);
        rs.SetField("ContestNR", 0);
        rs.Update();
    }
}
BENCHMARK(LogOneContact)->Unit(benchmark::kMillisecond);

void DupeTest(benchmark::State& state) {
    Log log(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        // Opened anew in each iteration, so the figure covers the whole query up to knowing
        // whether a first row exists.
        auto rs = log.db->OpenRecordset("select * from ZUZOR where ContestNR = 0 and Call = ? and Band = 14",
                                        DBInterface::RecordsetKind::ForwardOnly, {"k500abc"});
        benchmark::DoNotOptimize(rs.Eof());
    }
}
BENCHMARK(DupeTest)->Arg(10000)->Unit(benchmark::kMicrosecond);

void OpenCurrentLog(benchmark::State& state) {
    Log log(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        auto rs = log.db->OpenRecordset("select * from CurrentContest order by TS");
        // Asking for the count uses the recordset, and DoNotOptimize keeps the compiler from
        // dropping the result.
        benchmark::DoNotOptimize(rs.RecordCount());
    }
}
BENCHMARK(OpenCurrentLog)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // No windows are opened here, so the core application object is enough and no display is
    // needed.
    QCoreApplication app(argc, argv);
    // The services the measured code reaches, as the program installs them before its start.
    InstallProgramServices();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
