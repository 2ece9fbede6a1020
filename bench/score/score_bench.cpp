// Recomputing the whole score of a 10,000-contact log: the score query, the table filled from
// it and the claimed score, as the score window and the logging road do when they rebuild the
// table; and the score document built from that table. The median of the repetitions is the
// figure to quote (target: the rebuild under 200 ms). The Dresk RTTY case adds what its claimed
// score reads from the log: the valid contacts and the countries of other continents worked on
// four bands or more.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <random>

#include "app/program_services.h"
#include "contest/contest.h"
#include "contest/contest_instance.h"
#include "contest/contest_rules_base.h"
#include "contest/score.h"
#include "contests/contest_factory.h"
#include "contests/dx/c_dresk_rtty.h"
#include "core/band_plan.h"
#include "core/globals.h"
#include "core/mode.h"
#include "station/station.h"
#include "logdb/globals.h"
#include "logdb/template_database.h"

namespace {

class ThreeKindRules : public ContestRulesBase {
public:
    int Nummults() override { return 3; }
};

const double kBands[] = {1810, 3510, 7010, 14010, 21010, 28010, 50100, 144100};
const char* const kModes[] = {"CW", "USB", "LSB", "RTTY"};
const char* const kCountries[] = {"K", "DL", "JA", "PY", "OK", "G", "VK", "ZS", "VE", "UA9"};

struct Log {
    QTemporaryDir dir;
    std::shared_ptr<DBInterface::Database> db;
    Station station;
    std::shared_ptr<Contest> contest = std::make_shared<Contest>();
    std::shared_ptr<ContestInstance> log = std::make_shared<ContestInstance>();

    explicit Log(int contacts, std::shared_ptr<IContest> rules = std::make_shared<ThreeKindRules>(),
                 const QString& name = QStringLiteral("BENCH")) {
        const QString path = dir.path() + "/ham.db";
        DBInterface::CreateTemplateDatabase(path);
        db = DBInterface::Database::Open(path);
        DBInterface::gLogDatabase = DBInterface::gLogDatabaseRef = db;
        contest->Setname(name);
        contest->Setcontestobj(rules);
        log->SetContestNR(1);
        log->SetModeCategory("MIXED");
        station.SetCurrentContest(contest);
        station.SetCurrentContestInstance(log);
        station.SetMyCall("DL1OWN");
        gStation = &station;
        station.InitCountry();
        SetupContests::InitializeContestPlugIn(*rules);
        TovoLoggerCommon::SetContestModeSettings(contest.get());

        std::mt19937 rng(4711);
        auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
        DBInterface::OneTransaction(*db, [&] {
            for (int i = 0; i < contacts; ++i) {
                const double kHz = kBands[pick(8)];
                db->Execute("insert into ZUZOR (TS, Call, Freq, Band, Mode, ContestNR, Points, IsMultiplier1, "
                            "IsMultiplier2, IsMultiplier3, ContactType, CountryPrefix) values (datetime('2024-01-01 "
                            "00:00:00', ? || ' seconds'), ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                            {QString::number(i * 20), QString("K%1A").arg(i), kHz, TovoLoggerCommon::BandFromFreq(kHz),
                             kModes[pick(4)], pick(20) ? 1 : 2, 1 + pick(3), pick(10) == 0, pick(20) == 0, pick(30) == 0,
                             pick(50) ? QString() : QString("D"), kCountries[pick(10)]});
            }
        });
    }
    ~Log() {
        gScore.reset();
        gStation = nullptr;
        TovoLoggerCommon::SetContestModeSettings(nullptr);
        DBInterface::gLogDatabase.reset();
        DBInterface::gLogDatabaseRef.reset();
    }
};

void RebuildWholeScore(benchmark::State& state) {
    Log log(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        ScoreFramework::RebuildScore();
        benchmark::DoNotOptimize(gScore->score());
    }
    state.counters["rows"] = gScore->count();
}
BENCHMARK(RebuildWholeScore)->Arg(10000)->Unit(benchmark::kMillisecond)->Repetitions(10)->ReportAggregatesOnly(true);

void RebuildWholeDreskScore(benchmark::State& state) {
    auto rules = std::make_shared<CDreskRTTY>();
    Log log(static_cast<int>(state.range(0)), rules, QStringLiteral("DRESKRTTY"));
    // The continents of the log's countries, as a country file gives them.
    log.db->Execute("delete from CTYDAT");
    log.db->Execute("insert into CTYDAT (MasterPrefix, Continent) values ('K', 'NA'), ('DL', 'EU'), ('JA', 'AS'), "
                    "('PY', 'SA'), ('OK', 'EU'), ('G', 'EU'), ('VK', 'OC'), ('ZS', 'AF'), ('VE', 'NA'), ('UA9', 'AS')");
    for (auto _ : state) {
        ScoreFramework::RebuildScore();
        benchmark::DoNotOptimize(gScore->score());
    }
    state.counters["rows"] = gScore->count();
    state.counters["intercontinental"] = rules->IntercontinentalCount();
}
BENCHMARK(RebuildWholeDreskScore)->Arg(10000)->Unit(benchmark::kMillisecond)->Repetitions(10)->ReportAggregatesOnly(true);

void ScoreDocument(benchmark::State& state) {
    Log log(10000);
    ScoreFramework::RebuildScore();
    for (auto _ : state) benchmark::DoNotOptimize(gScore->XMLDescription());
}
BENCHMARK(ScoreDocument)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // The services the measured code reaches, as the program installs them before its start.
    InstallProgramServices();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
