// The windows that follow every logged contact, on a log of 10,000 contacts: the dupe sheet's
// rebuild after one logged contact (query, split, layout and paint of its ten columns; the
// contact's own write is not timed), and the score summary's update from the kept table.
// The median of the repetitions is the figure to quote.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>

#include "app/program_services.h"
#include "contest/contest.h"
#include "contest/contest_instance.h"
#include "contest/contest_rules_base.h"
#include "contest/score.h"
#include "windows/score_summary_window.h"
#include "windows/visible_dupesheet.h"
#include "core/globals.h"
#include "station/station.h"
#include "logdb/contact.h"
#include "logdb/database.h"
#include "logdb/globals.h"
#include "logdb/template_database.h"
#include "radio/radio_interface.h"

namespace {

// Times how long two live windows take to follow a newly logged contact. BenchLog builds a
// temporary home with database, contest, station and radio and publishes it through globals, so
// only one may exist at a time. Each case opens its window, lets it settle and raises the
// station's contact-logged signal inside the timed part. The contact itself is added with the
// clock paused: as a database row for the dupe sheet, in gScore for the score summary.
class BenchRules : public ContestRulesBase {
public:
    int Nummults() override { return 1; }
    QString ScoreSqlString() override { return QStringLiteral("TotalPoints * m1 as TotalScore"); }
};

// In MHz; Insert multiplies by 1000 for the frequency column. The order matters, because the dupe
// sheet case counts on index 2 being 14.
const double kBands[] = {3.5, 7, 14, 21, 28, 1.8};

struct BenchLog {
    QTemporaryDir dir;
    std::shared_ptr<DBInterface::Database> db;
    Station station;
    std::shared_ptr<Contest> contest = std::make_shared<Contest>();
    std::shared_ptr<ContestInstance> log = std::make_shared<ContestInstance>();
    std::shared_ptr<RadioInterface> radio = std::make_shared<RadioInterface>(1);
    int next = 0;

    explicit BenchLog(int contacts) {
        qputenv("TOVO_LOGGER_HOME", dir.path().toUtf8());
        gIniFilePath = dir.path() + QStringLiteral("/Tovo Logger.ini");
        DBInterface::gDatabaseName = dir.path() + QStringLiteral("/ham.db");
        DBInterface::CreateTemplateDatabase(DBInterface::gDatabaseName);
        db = DBInterface::Database::Open(DBInterface::gDatabaseName);
        DBInterface::gLogDatabase = DBInterface::gLogDatabaseRef = db;
        db->Execute(QStringLiteral("insert into Contest (Name, DisplayName, CabrilloName, Mode, DupeType, "
                                   "Multiplier1Name, Multiplier2Name, Multiplier3Name, Period, PointsPerContact, "
                                   "CabrilloVersion) values ('BENCH', 'BENCH', 'BENCH', 'CW', 2, 'CountryPrefix', "
                                   "'N/A', 'N/A', 2, 1, '3.0')"));
        auto rs = db->OpenRecordset(QStringLiteral("select * from Contest where Name = 'BENCH'"));
        contest->FromRow(rs);
        contest->Setcontestobj(std::make_shared<BenchRules>());
        log->SetContestNR(1);
        log->SetContestName(QStringLiteral("BENCH"));
        station.SetCurrentContest(contest);
        station.SetCurrentContestInstance(log);
        radio->SetVFOAFrequency(14025);
        radio->SetMode(QStringLiteral("CW"));
        station.Setleftradio(radio);
        gStation = &station;
        DBInterface::OneTransaction(*db, [&] {
            for (int i = 0; i < contacts; ++i) Insert(i);
        });
        next = contacts;
    }
    ~BenchLog() {
        // The windows go first, while the station, the score and the database are still there.
        // Each case opens just one of the two, and delete does nothing with a null pointer.
        delete VisibleDupesheets::Loaded(1);
        delete ScoreSummaryWindow::LoadedInstance();
        gStation = nullptr;
        gScore.reset();
        db.reset();
        DBInterface::gLogDatabase.reset();
        DBInterface::gLogDatabaseRef.reset();
    }
    // Calls of every area, spread over six bands.
    void Insert(int i) {
        const double band = kBands[i % 6];
        db->Execute(QStringLiteral("insert into ZUZOR (TS, Call, Freq, Band, Mode, ContestNR, Points, IsMultiplier1) "
                                   "values (datetime('2024-01-01 00:00:00', ? || ' seconds'), ?, ?, ?, 'CW', 1, 1, ?)"),
                    {QString::number(i * 20), QStringLiteral("K%1%2").arg(i % 10).arg(Suffix(i)), band * 1000, band,
                     i % 7 == 0 ? 1 : 0});
    }
    // Three letters counting in base 26 from i / 10, as Insert puts i % 10 into the call as the
    // area: 12345 gives 1234, BVM and the call K5BVM. Calls repeat only from i = 175,760 on.
    static QString Suffix(int i) {
        QString s;
        for (int n = i / 10; s.size() < 3; n /= 26) s.prepend(QChar('A' + n % 26));
        return s;
    }
};

void Settle() { QApplication::processEvents(); }

void BM_DupesheetAfterOneLoggedContact(benchmark::State& state) {
    BenchLog log(int(state.range(0)));
    VisibleDupesheet* sheet = VisibleDupesheets::Open(1);
    sheet->resize(900, 600);
    sheet->show();
    Settle();
    for (auto _ : state) {
        state.PauseTiming();
        // The index leaves remainder 2 when divided by 6, which is 14 in kBands. After 10,000
        // contacts the first index is 60,002, beyond the filled rows, so the call is new.
        log.Insert(log.next++ * 6 + 2);  // a 20 m contact
        state.ResumeTiming();
        // An empty contact will do as the signal's argument, since the sheet is rebuilt from the
        // database, where the row already stands.
        log.station.RaiseContactLogged(std::make_shared<Contact>());
        // repaint() paints at once; update() would only queue the paint, which could then fall
        // outside the measured time.
        for (DupesheetColumn* box : sheet->Callarea) box->viewport()->repaint();
    }
    if (sheet->Calls().size() != Dupesheet::kMaxCalls) state.SkipWithError("the sheet is not full");
}
BENCHMARK(BM_DupesheetAfterOneLoggedContact)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(30)
    ->Repetitions(5);

void BM_ScoreSummaryAfterOneLoggedContact(benchmark::State& state) {
    BenchLog log(int(state.range(0)));
    ScoreSummary* summary = ScoreSummaryWindow::Instance();
    summary->show();
    Settle();
    for (auto _ : state) {
        state.PauseTiming();
        auto contact = std::make_shared<Contact>();
        contact->SetBand(14);
        contact->SetMode(QStringLiteral("CW"));
        contact->SetPoints(1);
        // The kept table takes the contact while the clock stands; no database row is written, and
        // no repaint is forced as in the dupe sheet case.
        gScore->AddContact(*contact);
        state.ResumeTiming();
        log.station.RaiseContactLogged(contact);
    }
}
BENCHMARK(BM_ScoreSummaryAfterOneLoggedContact)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(5);

}  // namespace

int main(int argc, char** argv) {
    // Has to come before QApplication, which picks its platform plugin when constructed. A
    // platform already named in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The services the measured code reaches, as the program installs them before its start.
    InstallProgramServices();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
