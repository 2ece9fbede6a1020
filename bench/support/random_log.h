#pragma once
// A log of random contacts for the benchmarks: the same seed gives the same log, so figures
// of different runs compare.

#include <QString>
#include <random>

#include "contest/contest_instance.h"
#include "core/band_plan.h"
#include "core/globals.h"
#include "station/station.h"
#include "logdb/database.h"
#include "logdb/globals.h"

namespace BenchSupport {

inline const char* const kPrefixes[] = {"DL", "I", "K", "W", "VE", "UA", "VK", "BY", "VU", "N", "G", "F", "EA", "JA", "PY"};
inline const double kBands[] = {1810, 3510, 7010, 14010, 21010, 28010};

// Contacts of the current log, 20 seconds apart from 2024-01-01, plus the dupe DL1DUPE on 20 m.
inline void FillLog(int contacts) {
    std::mt19937 rng(4711);
    auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
    auto& db = *DBInterface::gLogDatabase;
    const int contestNr = gStation->CurrentContestInstance()->ContestNR();
    DBInterface::OneTransaction(db, [&] {
        for (int i = 0; i < contacts; ++i) {
            const QString prefix = kPrefixes[pick(15)];
            const double kHz = kBands[pick(6)];
            db.Execute("insert into ZUZOR (TS, Call, Freq, Band, Mode, CountryPrefix, ZN, ContestNR, Points, "
                       "Exchange1) values (datetime('2024-01-01 00:00:00', ? || ' seconds'), ?, ?, ?, 'CW', ?, ?, ?, "
                       "1, '')",
                       {QString::number(i * 20), prefix + QString::number(pick(10)) + QString("A%1").arg(i), kHz,
                        TovoLoggerCommon::BandFromFreq(kHz), prefix, 1 + pick(40), contestNr});
        }
    });
    db.Execute("insert into ZUZOR (TS, Call, Freq, Band, Mode, CountryPrefix, ZN, ContestNR, Points, Exchange1) "
               "values ('2024-01-02 00:00:00', 'DL1DUPE', 14025, 14, 'CW', 'DL', 14, ?, 1, '')",
               {contestNr});
}

}  // namespace BenchSupport
