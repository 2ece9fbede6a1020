// The QSO parties' multiplier decisions and score. An in-state 7QP log of 10,000 contacts
// (counties of the whole seventh call area from the shipped county list, other states, DX):
// both multiplier decisions of one contact, and of one spot, as logging and the band map ask
// them (target: under 2 ms each, median). A Maritimes (MCC) log of 5,000 contacts with three
// bonus stations: ComputeScore, with its 48 counting queries (3 calls in 16 slots of mode and
// band), as the score is recomputed after every contact (target: under 50 ms, median). The
// median of the repetitions is the figure to quote.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <random>

#include "app/program_services.h"
#include "contest/contest.h"
#include "contest/contest_instance.h"
#include "contests/contest_factory.h"
#include "core/band_plan.h"
#include "core/globals.h"
#include "core/mode.h"
#include "logdb/contact.h"
#include "logdb/country.h"
#include "logdb/country_file.h"
#include "logdb/dupe_mult_queries.h"
#include "logdb/globals.h"
#include "logdb/lookup_table.h"
#include "logdb/packet_spot.h"
#include "logdb/recordset.h"
#include "logdb/section_lists.h"
#include "logdb/template_database.h"
#include "station/station.h"

namespace {

// Measures how long the QSO party rules take to answer, each case on a temporary log database
// filled with repeatable random contacts. PartyLog builds the database, the station and the
// contest and puts them into process-wide globals, since the timed calls get no database or
// station as an argument. Two such logs must therefore not live at the same time. Everything
// before the loop over state is untimed setup, done again for each repetition.
const double kQsoPartyBands[] = {3510, 7010, 14010, 21010, 28010};
// The sizes of these tables are repeated as plain numbers in the Pick calls (5 bands, 3 modes, 10
// states, 8 prefixes). Change both together: a shorter table would be read past its end, and an
// added entry would not be drawn.
const char* const kQsoPartyModes[] = {"CW", "USB", "RTTY"};
const char* const kQsoPartyStates[] = {"CA", "TX", "NY", "OH", "FL", "PA", "IL", "ON", "BC", "MA"};
const char* const kQsoPartyDx[] = {"DL", "I", "JA", "G", "F", "EA", "SM", "PY"};

// A log database of one QSO-party log, the contest loaded from its registered row.
struct PartyLog {
    // Declared first and so destroyed last: members go in reverse order, and the database handle
    // is released before its directory is deleted.
    QTemporaryDir dir;
    std::shared_ptr<DBInterface::Database> db;
    Station station;
    std::shared_ptr<Contest> contest = std::make_shared<Contest>();
    std::shared_ptr<ContestInstance> log = std::make_shared<ContestInstance>();
    // The fixed seed gives the same log on every run with the same standard library, so figures
    // can be compared.
    std::mt19937 rng{4711};

    PartyLog(const QString& party, const QString& call, const QString& section) {
        CtyRowList rows;
        CountryFile::LoadCountryLines(
            CountryFile::ReadLines(QStringLiteral(TOVO_SOURCE_DIR "/tests/contests_dx/fixtures/countries.dat")), rows);
        CountryTables::SetCurrent(CountryTables::Build(rows.countries, rows.prefixes, rows.overrides));
        const QString path = dir.path() + "/ham.db";
        DBInterface::CreateTemplateDatabase(path);
        db = DBInterface::Database::Open(path);
        DBInterface::gLogDatabase = DBInterface::gLogDatabaseRef = db;
        SetupContests::InstallHooks();
        TovoLoggerCommon::ImportSectionFile(nullptr, QStringLiteral(TOVO_SOURCE_DIR "/data/QSOPARTY.sec"),
                                            QStringLiteral("QSOPARTY"), true, false, true);
        log->SetContestNR(1);
        log->SetContestName("QSOPARTY");
        log->SetSubType(party);
        log->SetModeCategory("MIXED");
        log->SetOperatorCategory("SINGLE-OP");
        log->SetPowerCategory("HIGH");
        station.SetCurrentContestInstance(log);
        station.SetMyCall(call);
        station.SetARRLSection(section);
        gStation = &station;
        station.InitCountry();
        auto registering = SetupContests::CreateContestObject(QStringLiteral("QSOPARTY"));
        SetupContests::InitializeContestPlugIn(*registering);
        station.SetCurrentContest(contest);
        // The rules object has to be created and initialized before this query. The station
        // already shares contest, so filling it here fills the station's contest too.
        auto rs = db->OpenRecordset(QStringLiteral("select * from Contest where Name = 'QSOPARTY'"));
        contest->FromRow(rs);
        rs.Close();
        TovoLoggerCommon::SetContestModeSettings(contest.get());
        // The number 1 is also the one given to log and the one Insert writes into each contact;
        // the three must agree.
        db->Execute("insert into ContestInstance (ContestNR, ContestName, SubType) values (1, 'QSOPARTY', ?)", {party});
    }
    // The globals are cleared while the members still exist. gStation and the mode settings were
    // given plain pointers into this object, which would dangle after it.
    ~PartyLog() {
        SetupContests::RemoveHooks();
        gStation = nullptr;
        TovoLoggerCommon::SetContestModeSettings(nullptr);
        DBInterface::gLogDatabase.reset();
        DBInterface::gLogDatabaseRef.reset();
        CountryTables::Invalidate();
    }
    // Draws from 0 to n - 1, both included; n must be at least 1, so the county list must not be
    // empty when it is drawn from.
    int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }
    // Contact i lies i * 6 seconds after 13:00 on 5 September: number 9,999 is 59,994 seconds on,
    // at 05:39:54 the next day. The contact and the spot that are asked about stand at 06:00,
    // later than the whole log.
    void Insert(int i, const QString& call, double kHz, const QString& mode, const QString& exchange,
                const QString& sect, const QString& misc, const QString& prefix, int m1) {
        db->Execute("insert into ZUZOR (TS, Call, Freq, Band, Mode, ContestNR, Points, IsMultiplier1, Exchange1, "
                    "Sect, MiscText, CountryPrefix) values (datetime('2026-09-05 13:00:00', ? || ' seconds'), ?, ?, "
                    "?, ?, 1, 3, ?, ?, ?, ?, ?)",
                    {QString::number(i * 6), call, kHz, TovoLoggerCommon::BandFromFreq(kHz), mode, m1, exchange, sect,
                     misc, prefix});
    }
};

// 10,000 contacts: seven in ten with a county of the area, two with another state, one DX.
struct SevenQpLog : PartyLog {
    QStringList counties;
    SevenQpLog() : PartyLog(QStringLiteral("7QP"), QStringLiteral("W7AA"), QStringLiteral("OR")) {
        auto rs = db->OpenRecordset("select Key from Lookup where Type = 'QSOPARTY' and SubType = '7QP'");
        for (; !rs.Eof(); rs.MoveNext()) counties << rs.Field(0).toString();
        DBInterface::OneTransaction(*db, [&] {
            for (int i = 0; i < 10000; ++i) {
                const double kHz = kQsoPartyBands[Pick(5)];
                const QString mode = kQsoPartyModes[Pick(3)];
                const int kind = Pick(10);
                if (kind < 7) {
                    const QString county = counties[Pick(int(counties.size()))];
                    // The first two letters of the county key serve as the section, as ORBAK would
                    // give OR. The first 300 contacts are flagged as multipliers whatever their
                    // kind, and i in the call keeps all 10,000 calls different.
                    Insert(i, QString("W7%1").arg(i), kHz, mode, county, county.left(2), county, "K", i < 300);
                } else if (kind < 9) {
                    const QString state = kQsoPartyStates[Pick(10)];
                    Insert(i, QString("K%1A").arg(i), kHz, mode, state, state, {}, "K", i < 300);
                } else {
                    const QString prefix = kQsoPartyDx[Pick(8)];
                    Insert(i, prefix + QString("1X%1").arg(i), kHz, mode, prefix, {}, prefix, prefix, i < 300);
                }
            }
        });
    }
};

void SevenQpMultipliersOfOneContact(benchmark::State& state) {
    SevenQpLog log;
    auto c = std::make_shared<Contact>();
    c->SetCallSign("W7NEW");
    c->SetTimestamp(QDateTime(QDate(2026, 9, 6), QTime(6, 0), Qt::UTC));
    c->SetFreq(14025);
    c->SetMode("CW");
    c->SetContestNR(1);
    c->SetExchange1("ORBAK");
    log.contest->Exchange1Changed(*c, nullptr);
    for (auto _ : state) {
        // DoNotOptimize keeps the compiler from dropping a call whose result is not used. One pass
        // asks both questions, so the printed time is their sum.
        benchmark::DoNotOptimize(DBInterface::IsMultiplier(*c));
        benchmark::DoNotOptimize(DBInterface::IsMultiplierTwo(*c));
    }
    state.counters["counties"] = double(log.counties.size());
}
BENCHMARK(SevenQpMultipliersOfOneContact)->Unit(benchmark::kMicrosecond)->Repetitions(10)->ReportAggregatesOnly(true);

void SevenQpMultipliersOfOneSpot(benchmark::State& state) {
    SevenQpLog log;
    PacketSpot spot;
    spot.SetCallSign("W7NEW");
    spot.SetTimestamp(QDateTime(QDate(2026, 9, 6), QTime(6, 0), Qt::UTC));
    spot.SetFreq(14025);
    spot.SetMode("CW");
    spot.SetCountryPrefix("K");
    // No exchange handler is run for the spot, so county, section and MiscText are set by hand, in
    // the form the log's county rows have: WAKIN with WA.
    spot.SetExchange1("WAKIN");
    spot.SetSect("WA");
    spot.SetMiscText("WAKIN");
    for (auto _ : state) {
        benchmark::DoNotOptimize(DBInterface::IsMultiplier(spot));
        benchmark::DoNotOptimize(DBInterface::IsMultiplierTwo(spot));
    }
}
BENCHMARK(SevenQpMultipliersOfOneSpot)->Unit(benchmark::kMicrosecond)->Repetitions(10)->ReportAggregatesOnly(true);

// 5,000 contacts of a Maritimes log; one in twenty with one of the three bonus stations.
void MaritimesScoreWithBonusStations(benchmark::State& state) {
    PartyLog log(QStringLiteral("MCC"), QStringLiteral("W1AW"), QStringLiteral("CT"));
    const char* bonus[] = {"VE1BON", "VE9BON", "VY2BON"};
    DBInterface::OneTransaction(*log.db, [&] {
        for (int i = 0; i < 5000; ++i) {
            const double kHz = kQsoPartyBands[log.Pick(5)];
            const QString mode = log.Pick(2) ? "CW" : "USB";
            // Pick(20) is 0 once in twenty draws, so about 250 of the 5,000 contacts go to a bonus
            // station, about 83 to each.
            const QString call = log.Pick(20) ? QString("VE1X%1").arg(i) : QString(bonus[log.Pick(3)]);
            log.Insert(i, call, kHz, mode, "HAL", "NS", {}, "VE", i < 100);
        }
    });
    gBonusStationCalls = QStringLiteral("VE1BON, VE9BON, VY2BON");
    gBonusCallsShown = true;
    IContest& rules = *log.contest->contestobj();
    for (auto _ : state) benchmark::DoNotOptimize(rules.ComputeScore(12000, 100, 0, 0));
    state.counters["bonus"] = gBonusPoints;
    state.counters["bonusQsos"] = gBonusStationQsos;
}
BENCHMARK(MaritimesScoreWithBonusStations)->Unit(benchmark::kMillisecond)->Repetitions(10)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // The services the measured code reaches, as the program installs them before its start.
    InstallProgramServices();
    // The BENCHMARK lines only register their cases; nothing is measured before
    // RunSpecifiedBenchmarks, when the application object and the services are in place.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
