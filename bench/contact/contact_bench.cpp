// The tests every logged contact, every spot and every rescored row pays for, on a log of
// 10,000 contacts: the dupe test of one call, the three multiplier tests of one contact, and
// writing one contact with ToRow (its own committed transaction, synchronous=FULL). The
// median of the repetitions is the figure to quote.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <random>

#include "app/program_services.h"
#include "contest/contest.h"
#include "contest/contest_instance.h"
#include "contest/contest_rules_base.h"
#include "core/band_plan.h"
#include "core/globals.h"
#include "core/mode.h"
#include "station/station.h"
#include "logdb/contact.h"
#include "logdb/country.h"
#include "logdb/country_file.h"
#include "logdb/dupe_mult_queries.h"
#include "logdb/globals.h"
#include "logdb/recordset.h"
#include "logdb/template_database.h"

namespace {

// Country multipliers per band, zones per band, sections per band and mode.
class BenchRules : public ContestRulesBase {
public:
    // The multiplier methods return an SQL condition built from the contact's own field; a contact
    // with ZN 14 gives "ZN = 14" from the second one.
    QString MultSqlString(ContactFields& c) override {
        return QStringLiteral("CountryPrefix = ") + DBInterface::SqlText(c.CountryPrefix());
    }
    QString MultSqlString2(ContactFields& c) override { return QStringLiteral("ZN = ") + QString::number(c.ZN()); }
    QString MultSqlString3(ContactFields& c) override { return QStringLiteral("Sect = ") + DBInterface::SqlText(c.Sect()); }
    // k is the multiplier kind, 1 to 3; only the section multiplier also separates modes.
    int IsMultPer(int k) override { return k == 3 ? 3 : 1; }
};

// The constructor draws from these tables with pick(10) and pick(6), so those bounds must change
// together with the table sizes.
const char* const kPrefixes[] = {"DL", "I", "K", "W", "VE", "UA", "VK", "BY", "VU", "N"};
const double kBands[] = {1810, 3510, 7010, 14010, 21010, 28010};
const char* const kSections[] = {"CT", "EMA", "WMA", "NH", "VT", "ME", "RI", "ENY", "NLI", "WNY"};

// A filled log in a temporary folder, installed in the program's globals for as long as the object
// lives, so only one may exist at a time. dir is declared before db and is therefore destroyed
// after it, when this object has let go of the database file.
struct Log {
    QTemporaryDir dir;
    std::shared_ptr<DBInterface::Database> db;
    Station station;
    std::shared_ptr<Contest> contest = std::make_shared<Contest>();
    std::shared_ptr<ContestInstance> log = std::make_shared<ContestInstance>();
    int next = 0;

    explicit Log(int contacts) {
        CtyRowList rows;
        CountryFile::LoadCountryLines(
            CountryFile::ReadLines(QStringLiteral(TOVO_SOURCE_DIR "/tests/logdb/fixtures/country_small.dat")), rows);
        CountryTables::SetCurrent(CountryTables::Build(rows.countries, rows.prefixes, rows.overrides));
        const QString path = dir.path() + "/ham.db";
        DBInterface::CreateTemplateDatabase(path);
        db = DBInterface::Database::Open(path);
        DBInterface::gLogDatabase = DBInterface::gLogDatabaseRef = db;
        contest->Setname("BENCH");
        contest->SetDupeType(2);
        contest->Setcontestobj(std::make_shared<BenchRules>());
        log->SetContestNR(1);
        log->SetContestName("BENCH");
        log->SetModeCategory("MIXED");
        station.SetCurrentContest(contest);
        station.SetCurrentContestInstance(log);
        station.SetMyCall("DL1OWN");
        gStation = &station;
        TovoLoggerCommon::SetContestModeSettings(contest.get());

        // The fixed seed makes each Log of the same size draw the same contacts, so repetitions
        // within one build measure equal data.
        std::mt19937 rng(4711);
        auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
        // One transaction around all the inserts spares the set-up a commit for each contact.
        DBInterface::OneTransaction(*db, [&] {
            for (int i = 0; i < contacts; ++i) {
                const QString prefix = kPrefixes[pick(10)];
                const double kHz = kBands[pick(6)];
                // Contacts are 20 seconds apart: number 5000 is 100,000 seconds in, at 2024-01-02
                // 03:46:40. Its call is prefix, digit, "A" and the number, such as DL3A5000, so
                // the running number keeps every call in the log different.
                db->Execute("insert into ZUZOR (TS, Call, Freq, Band, Mode, CountryPrefix, ZN, Sect, ContestNR, "
                            "Points, Exchange1) values (datetime('2024-01-01 00:00:00', ? || ' seconds'), ?, ?, ?, ?, "
                            "?, ?, ?, 1, 1, '')",
                            {QString::number(i * 20), prefix + QString::number(pick(10)) + QString("A%1").arg(i),
                             kHz, TovoLoggerCommon::BandFromFreq(kHz), pick(2) ? "CW" : "USB", prefix, 1 + pick(40), kSections[pick(10)]});
            }
        });
        // NewContact counts on from here. After 10,000 contacts its first time is 2024-02-01
        // 02:46:40, later than the whole generated log.
        next = contacts;
    }
    // gStation and the contest mode settings were given plain pointers to members of this object,
    // so they are cleared before those members are destroyed. The global database references are
    // dropped here too, leaving db to go with the object.
    ~Log() {
        gStation = nullptr;
        TovoLoggerCommon::SetContestModeSettings(nullptr);
        DBInterface::gLogDatabase.reset();
        DBInterface::gLogDatabaseRef.reset();
        CountryTables::Invalidate();
    }

    // Builds a contact in memory only, and moves the time on by one second per call so that no two
    // share a timestamp.
    std::shared_ptr<Contact> NewContact(const QString& call) {
        auto c = std::make_shared<Contact>();
        c->SetCallSign(call);
        c->SetTimestamp(QDateTime(QDate(2024, 2, 1), QTime(0, 0), Qt::UTC).addSecs(next++));
        c->SetFreq(14025);
        c->SetMode("CW");
        c->SetZN(14);
        c->SetSect("CT");
        c->SetContestNR(1);
        return c;
    }
};

// Filling the log happens before the loop and is not timed. The call has the form the constructor
// gives contact 5000, and DoNotOptimize keeps the unused result from being optimised away.
void DupeTestOfOneCall(benchmark::State& state) {
    Log log(static_cast<int>(state.range(0)));
    auto c = log.NewContact("DL3A5000");
    for (auto _ : state) benchmark::DoNotOptimize(DBInterface::IsDuplicate(*c));
}
BENCHMARK(DupeTestOfOneCall)->Arg(10000)->Unit(benchmark::kMicrosecond);

void MultiplierTest(benchmark::State& state) {
    Log log(10000);
    auto c = log.NewContact("VU2ABC");
    // The argument picks the test: 1 for countries, 2 for zones, 3 for sections. Each is reported
    // as a benchmark of its own.
    const int kind = static_cast<int>(state.range(0));
    for (auto _ : state) {
        benchmark::DoNotOptimize(kind == 1 ? DBInterface::IsMultiplier(*c)
                                           : (kind == 2 ? DBInterface::IsMultiplierTwo(*c)
                                                        : DBInterface::IsMultiplierThree(*c)));
    }
}
BENCHMARK(MultiplierTest)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMicrosecond);

void ToRowCommitted(benchmark::State& state) {
    Log log(10000);
    // Automatic row numbers start at 1, so this selects no existing row and the recordset serves
    // only for adding.
    auto rs = log.db->OpenRecordset("select * from ZUZOR where rowid = 0");
    int i = 0;
    for (auto _ : state) {
        // Building the contact is left out of the timing; AddNew and ToRow are measured. The calls
        // run K0ZZ, K1ZZ and so on, so no iteration repeats an earlier contact, and the log grows
        // by one row each time.
        state.PauseTiming();
        auto c = log.NewContact(QString("K%1ZZ").arg(i++));
        state.ResumeTiming();
        rs.AddNew();
        if (!c->ToRow(&rs, true, false, false)) state.SkipWithError("ToRow failed");
    }
}
BENCHMARK(ToRowCommitted)->Unit(benchmark::kMillisecond);

}  // namespace

// The application object is created first and outlives all the benchmarks. Initialize then takes
// the benchmark library's own options, such as the number of repetitions, from the command line.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // The services the measured code reaches, as the program installs them before its start.
    InstallProgramServices();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
