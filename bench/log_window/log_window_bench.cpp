// The Log window on a log of 10,000 contacts: opening it (load, column layout, first paint)
// and its update after one logged contact (the row placed into the grid and painted; the
// contact's own write is not timed). The median of the repetitions is the figure to quote.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>
#include <QTableView>

#include "app/program_services.h"
#include "contest/contest.h"
#include "contest/contest_instance.h"
#include "contest/contest_rules_base.h"
#include "contest/log_items.h"
#include "core/globals.h"
#include "station/station.h"
#include "logdb/contact.h"
#include "logdb/globals.h"
#include "windows/log_window.h"
#include "logdb/template_database.h"

namespace {

// Only the log grid's columns are set here; whatever else the contest asks comes from
// ContestRulesBase.
class BenchRules : public ContestRulesBase {
public:
    void LogInfo(LogItems& items) override {
        // Only the first entry spells out std::pair: the list's element type is deduced from it,
        // and the bare braces convert to it.
        for (const auto& [code, width] : {std::pair{0, 1100}, {1, 800}, {2, 700}, {6, 400}, {7, 400}, {17, 400},
                                          {8, 600}, {19, 500}, {20, 500}, {21, 500}})
            items.Add(code, width);
    }
};

// dir is declared first, so it is destroyed last: the folder is removed after the destructor has
// let go of the database inside it.
struct BenchLog {
    QTemporaryDir dir;
    std::shared_ptr<DBInterface::Database> db;
    Station station;
    std::shared_ptr<Contest> contest = std::make_shared<Contest>();
    std::shared_ptr<ContestInstance> log = std::make_shared<ContestInstance>();
    // Number of the next contact to insert. Contacts 0 to next - 1 are in contest 1, so it is also
    // the row count expected there.
    int next = 0;

    explicit BenchLog(int contacts) {
        qputenv("TOVO_LOGGER_HOME", dir.path().toUtf8());
        gIniFilePath = dir.path() + QStringLiteral("/Tovo Logger.ini");
        DBInterface::gDatabaseName = dir.path() + QStringLiteral("/ham.db");
        DBInterface::CreateTemplateDatabase(DBInterface::gDatabaseName);
        db = DBInterface::Database::Open(DBInterface::gDatabaseName);
        // Three shared pointers now hold the one database; the destructor must reset all three to
        // give up this struct's share and the globals'.
        DBInterface::gLogDatabase = DBInterface::gLogDatabaseRef = db;
        contest->Setname(QStringLiteral("BENCH"));
        contest->Setcontestobj(std::make_shared<BenchRules>());
        // Must match the ContestNR that Insert writes, here 1.
        log->SetContestNR(1);
        log->SetContestName(QStringLiteral("BENCH"));
        station.SetCurrentContest(contest);
        station.SetCurrentContestInstance(log);
        // A plain pointer to a member, valid only while this struct lives; the destructor clears
        // it.
        gStation = &station;
        // One transaction spares a commit for each inserted row.
        DBInterface::OneTransaction(*db, [&] {
            for (int i = 0; i < contacts; ++i) Insert(i);
        });
        // A second log in the same database, as real databases hold.
        DBInterface::OneTransaction(*db, [&] {
            // For 10,000 contacts this adds 5,000 rows under ContestNR 2, which the row count
            // check in the update benchmark expects the window to leave out.
            for (int i = 0; i < contacts / 2; ++i)
                db->Execute(QStringLiteral("insert into ZUZOR (TS, Call, Freq, Band, ContestNR) values "
                                           "(datetime('2023-01-01 00:00:00', ? || ' seconds'), ?, 7010, 7, 2)"),
                            {QString::number(i * 20), QStringLiteral("OLD%1").arg(i)});
        });
        next = contacts;
    }
    ~BenchLog() {
        // The window goes first, while the station and the database it works on still exist.
        LogWindow::UnloadLog();
        gStation = nullptr;
        db.reset();
        DBInterface::gLogDatabase.reset();
        DBInterface::gLogDatabaseRef.reset();
    }
    // Contact 7, for example, is K7AB at 00:02:20 in zone 8, with IsMultiplier1 set because 7
    // divides by 7. Zones run from 1 to 40, then start again.
    void Insert(int i) {
        db->Execute(QStringLiteral("insert into ZUZOR (TS, Call, Freq, Band, Mode, SNT, RCV, ZN, CountryPrefix, "
                                   "ContestNR, Points, IsMultiplier1, IsMultiplier2) values (datetime('2024-01-01 "
                                   "00:00:00', ? || ' seconds'), ?, 14025, 14, 'CW', '599', '599', ?, 'K', 1, 1, ?, 0)"),
                    {QString::number(i * 20), QStringLiteral("K%1AB").arg(i), 1 + i % 40, i % 7 == 0 ? 1 : 0});
    }
};

void Settle() { QApplication::processEvents(); }

void BM_OpenLogWindow(benchmark::State& state) {
    BenchLog log(int(state.range(0)));
    for (auto _ : state) {
        LogWindow::Log* window = LogWindow::ShowLog();
        Settle();
        // repaint() paints at once, where update() would only queue the paint, so the cost falls
        // inside the timed part.
        window->grd_log->viewport()->repaint();
        benchmark::DoNotOptimize(window->Data_Log->RowCount());
        state.PauseTiming();
        // Unloading makes the next ShowLog build the window anew; its cost stays outside the
        // timing.
        LogWindow::UnloadLog();
        Settle();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenLogWindow)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5);

void BM_UpdateAfterOneLoggedContact(benchmark::State& state) {
    BenchLog log(int(state.range(0)));
    LogWindow::Log* window = LogWindow::ShowLog();
    window->resize(900, 600);
    Settle();
    for (auto _ : state) {
        state.PauseTiming();
        const int i = log.next++;
        // The row must be in the database before the station announces the contact.
        log.Insert(i);
        auto contact = std::make_shared<Contact>();
        contact->SetCallSign(QStringLiteral("K%1AB").arg(i));
        QDateTime ts(QDate(2024, 1, 1), QTime(0, 0), Qt::UTC);
        // Has to give the same time as Insert: contact 10000 is 200,000 seconds on, at 2024-01-03
        // 07:33:20.
        contact->SetTimestamp(ts.addSecs(qint64(i) * 20));
        state.ResumeTiming();
        log.station.RaiseContactLogged(contact);
        window->grd_log->viewport()->repaint();
    }
    if (window->Data_Log->RowCount() != log.next) state.SkipWithError("the logged rows did not all arrive");
}
// The log grows by one row per iteration, so the fixed 50 keeps it between 10,000 and 10,050 rows;
// each repetition builds a new log.
BENCHMARK(BM_UpdateAfterOneLoggedContact)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(50)
    ->Repetitions(5);

void BM_PartialMatchAsACallIsTyped(benchmark::State& state) {
    BenchLog log(int(state.range(0)));
    LogWindow::Log* window = LogWindow::ShowLog();
    Settle();
    // With 10,000 contacts, 111 calls begin with K12, 11 with K123 and one with K1234, so each
    // further letter leaves less to show. The loop cycles through the four, and the figure
    // averages them.
    const QStringList typed = {QStringLiteral("K12"), QStringLiteral("K123"), QStringLiteral("K1234"),
                               QStringLiteral("K1234A")};
    int n = 0;
    for (auto _ : state) {
        window->RefreshDupeTable(typed[n++ % typed.size()]);
        window->grd_Dupes->viewport()->repaint();
    }
}
BENCHMARK(BM_PartialMatchAsACallIsTyped)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5);

}  // namespace

int main(int argc, char** argv) {
    // Has to come before QApplication, which picks its platform plugin when constructed. A
    // platform already set in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The services the measured code reaches, as the program installs them before its start.
    InstallProgramServices();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
