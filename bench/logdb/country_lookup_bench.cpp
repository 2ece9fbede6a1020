// Country look-ups against the full country file: 100,000 mixed calls (plain calls of every
// country, whole calls listed in the file, portable and maritime-mobile calls), looked up one
// after the other as the call field and the spot stream do. Time per iteration is the time
// of one look-up; the median of the repetitions is the figure to quote.
//
// The country file: $TOVO_CTY_FILE, else data/wl_cty.dat.init beside this program, else the
// installed /usr/share/hamradio-files/cty.dat.

#include <benchmark/benchmark.h>

#include <QFileInfo>
#include <cstdio>
#include <random>

#include "logdb/country.h"
#include "logdb/country_file.h"

namespace {

QString CountryFilePath() {
    const QString fromEnv = qEnvironmentVariable("TOVO_CTY_FILE");
    if (!fromEnv.isEmpty()) return fromEnv;
    const QString beside =
        QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath().section(u'/', 0, -2) + "/data/wl_cty.dat.init";
    if (QFileInfo::exists(beside)) return beside;
    return QStringLiteral("/usr/share/hamradio-files/cty.dat");
}

struct Workload {
    std::shared_ptr<const CountryTables> tables;
    std::vector<QString> calls;
};

const Workload& Load() {
    static const Workload w = [] {
        Workload w;
        CtyRowList rows;
        CountryFile::LoadCountryLines(CountryFile::ReadLines(CountryFilePath()), rows);
        std::vector<PrefixRecord> prefixes = rows.prefixes;
        w.tables = CountryTables::Build(rows.countries, std::move(rows.prefixes), rows.overrides);

        std::vector<QString> plain, whole;
        for (const PrefixRecord& p : prefixes) (p.isCall ? whole : plain).push_back(p.prefix);
        std::mt19937 rng(20240320);
        auto pick = [&](const std::vector<QString>& v) { return v[std::uniform_int_distribution<size_t>(0, v.size() - 1)(rng)]; };
        auto letters = [&](int n) {
            QString s;
            for (int i = 0; i < n; ++i) s += QChar(u'A' + std::uniform_int_distribution<int>(0, 25)(rng));
            return s;
        };
        auto plainCall = [&] {
            QString p = pick(plain);
            if (!p.back().isDigit()) p += QChar(u'0' + std::uniform_int_distribution<int>(0, 9)(rng));
            return p + letters(std::uniform_int_distribution<int>(1, 3)(rng));
        };
        w.calls.reserve(100000);
        for (int i = 0; i < 100000; ++i) {
            const int kind = std::uniform_int_distribution<int>(0, 99)(rng);
            if (kind < 70) w.calls.push_back(plainCall());
            else if (kind < 85) w.calls.push_back(pick(whole));
            else if (kind < 92) w.calls.push_back(plainCall() + QStringLiteral("/P"));
            else if (kind < 97) w.calls.push_back(pick(plain).left(2) + QStringLiteral("/") + plainCall());
            else w.calls.push_back(plainCall() + QStringLiteral("/MM"));
        }
        std::fprintf(stderr, "country file %s: %d countries, %d prefixes\n", qPrintable(CountryFilePath()),
                     w.tables->CountryCount(), w.tables->PrefixCount());
        return w;
    }();
    return w;
}

void BM_FindCountry(benchmark::State& state) {
    const Workload& w = Load();
    CountryTables::SetCurrent(w.tables);
    Country country;
    size_t i = 0;
    int found = 0;
    for (auto _ : state) {
        country.FindCountry(w.calls[i]);
        found += !country.CountryPrefix().isEmpty();
        if (++i == w.calls.size()) i = 0;
    }
    state.counters["found_share"] = double(found) / double(state.iterations());
}
BENCHMARK(BM_FindCountry)->Iterations(100000)->Repetitions(9)->ReportAggregatesOnly(true);

}  // namespace
