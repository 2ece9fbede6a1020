// Call history at full size: importing a 100,000-line call-history file (all or nothing, one
// transaction), exporting the table again, and the look-up of a call that is not the one the
// record holds (each iteration asks for another call, so no answer comes from memory).
//
// The calls come from the installed partial-call list /usr/share/hamradio-files/MASTER.SCP
// (made-up calls when it is missing); names, grids, sections and exchanges are generated.

#include <benchmark/benchmark.h>

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include "logdb/call_history.h"
#include "logdb/call_history_file.h"
#include "logdb/globals.h"
#include "logdb/template_database.h"

namespace {

constexpr int kLines = 100000;

QStringList Calls() {
    QStringList calls;
    QFile scp(QStringLiteral("/usr/share/hamradio-files/MASTER.SCP"));
    if (scp.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : scp.readAll().split('\n')) {
            const QString call = QString::fromLatin1(line).trimmed();
            if (!call.isEmpty() && !call.startsWith('#')) calls << call;
        }
    }
    for (int i = 0; calls.size() < kLines; ++i) calls << QStringLiteral("K%1X%2").arg(i % 10).arg(i);
    return calls;
}

struct History {
    QTemporaryDir dir;
    QString file;
    QStringList calls;
    History() {
        qputenv("TOVO_LOGGER_HOME", dir.path().toUtf8());
        const QString path = dir.path() + "/ham.db";
        DBInterface::CreateTemplateDatabase(path);
        DBInterface::gLogDatabase = DBInterface::Database::Open(path);
        DBInterface::gLogDatabaseRef = DBInterface::gLogDatabase;
        calls = Calls().mid(0, kLines);
        static const char* const sections[] = {"EMA", "CT", "DX", "", "SCV", "ON"};
        QByteArray text = "# generated\r\n!!Order!!,Call,Name,Loc1,Sect,CK,Exch1,UserText\r\n";
        for (int i = 0; i < kLines; ++i) {
            const QChar a('A' + i % 18), b('A' + i / 18 % 18);
            text += QStringLiteral("%1,Op%2,%3%4%5%6,%7,%8,%9,note %10\r\n")
                        .arg(calls[i]).arg(i % 997).arg(a).arg(b).arg(i % 10).arg(i / 10 % 10)
                        .arg(QLatin1String(sections[i % 6])).arg(50 + i % 50).arg(i % 4000).arg(i % 13)
                        .toLatin1();
        }
        file = dir.path() + "/hist.txt";
        QFile f(file);
        f.open(QIODevice::WriteOnly);
        f.write(text);
    }
    ~History() { DBInterface::CloseLogDatabaseHandles(); }
};

History& Shared() {
    static History h;
    return h;
}

void ImportCallHistory100k(benchmark::State& state) {
    History& h = Shared();
    for (auto _ : state) TovoLoggerCommon::ImportCallHistFromFile(h.file);
    state.counters["rows"] =
        DBInterface::gLogDatabase->Scalar(QStringLiteral("select count(*) from CallHist")).toDouble();
}
BENCHMARK(ImportCallHistory100k)->Unit(benchmark::kMillisecond)->Iterations(3);

void ExportCallHistory100k(benchmark::State& state) {
    History& h = Shared();
    TovoLoggerCommon::ImportCallHistFromFile(h.file);
    for (auto _ : state) benchmark::DoNotOptimize(TovoLoggerCommon::WriteCallHistFile(h.dir.path() + "/out.txt"));
}
BENCHMARK(ExportCallHistory100k)->Unit(benchmark::kMillisecond)->Iterations(5);

void CallHistoryLookupUncached(benchmark::State& state) {
    History& h = Shared();
    TovoLoggerCommon::ImportCallHistFromFile(h.file);
    CallHistory record;
    int i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(record.Lookup(h.calls[(i++ * 7919) % kLines]));
}
BENCHMARK(CallHistoryLookupUncached)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
