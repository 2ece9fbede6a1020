#pragma once
// The bands a contest counts as its row of table ContestBandsModes gives them, worked out
// here rather than asked of the contest, so a table test compares the contest with the row.

#include "contest/contest.h"
#include "contest/contest_bands_modes.h"
#include "core/band_plan.h"

namespace ContestRowBands {

// The band indices the contest counts (bit i for index i): its row's bands, else its own set
// (the WARC bands only where it shows them, the HF bands of its multiplier bands, every band
// above 10 m).
inline quint32 Counted(const ContestBandsModes::Row& row, const Contest& contest) {
    const ContestBandsModes::Bands bands = ContestBandsModes::BandsOf(row);
    if (!bands.ownSet) return bands.mask;
    quint32 mask = 0;
    for (int i = 1; i <= TovoLoggerCommon::kBandCount; ++i) {
        const bool warc = i == 5 || i == 7 || i == 9;
        const bool counted = contest.IsShowWARCBands() ||
                             (!warc && (i > 10 || contest.MultiplierBands() == 0 ||
                                        Contest::IsOnMultiplierBand(i, contest.MultiplierBands())));
        if (counted) mask |= quint32(1) << i;
    }
    return mask;
}

// The word a contact on a band outside the contest gets.
inline QString BandWord(double kHz) {
    QString band = TovoLoggerCommon::BandNameFromFreq(kHz).toLower();
    if (band.isEmpty()) band = QStringLiteral("60m");
    const int index = TovoLoggerCommon::BandIndexFromFreq(kHz);
    return band + (index == 5 || index == 7 || index == 9 ? QStringLiteral(" WARC band") : QStringLiteral(" band")) +
           QStringLiteral(" not in this contest: 0 points");
}

}  // namespace ContestRowBands
