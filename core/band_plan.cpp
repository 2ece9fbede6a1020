/*
 * Turns a frequency in kHz into a band through one table and derives names, wavelengths, tuning
 * steps and sub-band limits from it. BandFromFreq makes the band value, BandIndexFromFreq finds
 * its row, and that index addresses both the band table and the three sub-band tables, whose row 0
 * stays empty so that index 0 remains a valid lookup. The sub-band tables are shared, changeable
 * state: defaults are written first and the user's rows are laid over them. The steppers work from
 * their own table of ranges and ask the current contest's settings about DX and WARC bands.
 */
#include "core/band_plan.h"

#include <cmath>
#include <limits>

#include "core/mode.h"
#include "core/vb_compat.h"

namespace TovoLoggerCommon {

namespace {

// Bands of the plan by index: the whole-MHz range that maps onto the band, the band value,
// the ADIF name and the wavelength number.
struct Band {
    // Both ends are inclusive and compare with whole MHz, so 3 to 4 takes in the rounded values
    // 3000 to 4999 kHz. Ranges must not overlap, because the first match wins.
    int lowMHz;
    int highMHz;
    double value;
    const char* name;
    int wavelength;
};

// The position of a row is its band index. The default sub-band tables and the index list in
// IsDigitalSubBandMissing depend on the same order, so a row put in between shifts them all.
const Band kBands[kBandCount + 1] = {
    {0, -1, 0, "", 0},  // index 0: no band
    {1, 2, 1.8, "160M", 160},
    {3, 4, 3.5, "80M", 80},
    {5, 5, 5, "", 0},
    {7, 7, 7, "40M", 40},
    {10, 10, 10, "30M", 30},
    {14, 14, 14, "20M", 20},
    {18, 18, 18, "17M", 17},
    {21, 21, 21, "15M", 15},
    {24, 24, 24, "12M", 12},
    {28, 29, 28, "10M", 10},
    {50, 54, 50, "6M", 6},
    {70, 70, 70, "4M", 4},
    {144, 148, 144, "2M", 2},
    {222, 225, 222, "1.25M", 1},
    {420, 450, 420, "70CM", 70},
    {902, 928, 902, "33CM", 35},
    {1240, 1300, 1240, "23CM", 23},
    {2300, 2450, 2300, "13CM", 13},
    {3300, 3500, 3300, "9CM", 9},
    {5650, 5925, 5650, "6CM", 6},
    {10000, 10500, 10000, "3CM", 3},
    {24000, 24250, 24000, "1.25CM", 1},
    {47000, 47200, 47000, "6MM", 1},
    {75500, 81000, 76000, "4MM", 0},
    {142000, 149000, 142000, "2MM", 0},
    {241000, 250000, 241000, "1MM", 0},
};

// Built-in sub-bands (kHz, low and high) by band index.
struct Edges {
    double low;
    double high;
};

// On 222 MHz the CW sub-band ends where the phone sub-band begins, as on the bands below.
const Edges kDefaultCW[kBandCount + 1] = {
    {0, 0},
    {1800, 1840},         {3500, 3600},         {5000, 5001},           {7000, 7125},
    {10100, 10150},       {14000, 14150},       {18068, 18110},         {21000, 21200},
    {24890, 24930},       {28000, 28300},       {50000, 50100},         {70000, 70100},
    {144000, 144100},     {222000, 222100},     {420000, 451000},       {902000, 902100},
    {1240000, 1240000},   {2300000, 2300000},   {3300000, 3300000},     {5650000, 5650000},
    {10000000, 10000000}, {24000000, 24000000}, {47000000, 47000000},   {75500000, 75500000},
    {142000000, 142000000}, {241000000, 241000000},
};

// Where both edges are equal, as with 10150 on 30 m, the sub-band is that single frequency, since
// IsInTable counts both edges.
const Edges kDefaultSSB[kBandCount + 1] = {
    {0, 0},
    {1840, 2000},         {3600, 4000},         {5000, 5999},           {7125, 7300},
    {10150, 10150},       {14150, 14350},       {18110, 18168},         {21200, 21450},
    {24930, 24990},       {28300, 29700},       {50100, 54000},         {70100, 70500},
    {144100, 148000},     {222100, 225000},     {420100, 450000},       {902100, 928000},
    {1240000, 1300000},   {2300000, 2450000},   {3300000, 3500000},     {5650000, 5925000},
    {10000000, 10500000}, {24000000, 24250000}, {47000000, 47200000},   {75500000, 81000000},
    {142000000, 149000000}, {241000000, 250000000},
};

// The three tables; index 0 stays all zero, so a frequency on no band is in no sub-band.
Edges gTables[3][kBandCount + 1] = {};

Edges* Table(SubBandTable t) { return gTables[static_cast<int>(t)]; }

// The function-local static is built on first use, so a reader can be registered even during
// another file's static initialisation.
std::function<QList<SubBandRow>(const QString&)>& RowsSource() {
    static std::function<QList<SubBandRow>(const QString&)> source;
    return source;
}

// Fills the tables once before the first query, so that the plan works before start-up
// has loaded the user's lists.
struct DefaultsLoader {
    DefaultsLoader() {
        DefaultCWSubBands();
        ClearDigitalSubBands();
        DefaultSSBSubBands();
    }
};
const DefaultsLoader kDefaultsLoader;

// Index of a band value (0 for none).
int IndexOfBandValue(double value) {
    // Comparing doubles exactly works because BandFromFreq returns the table's own values. The
    // whole-MHz values it passes through for other frequencies, such as 27, match no row.
    for (int i = 1; i <= kBandCount; ++i)
        if (kBands[i].value == value) return i;
    return 0;
}

// One row of the band steppers: the range [low, high] (kHz, inclusive) and the targets.
// A target is `base`, plus `phone` for a phone mode; with `dxBase` set, a general (DX)
// log goes to `dxBase` instead.
struct TuningStep {
    double base;
    double phone = 0;
    double dxBase = 0;
};
struct StepRow {
    double low;
    // The two upper limits differ only in the first row, where stepping down from exactly 1800
    // already matches; the second row has the same target for that step.
    double highUp;
    double highDown;
    TuningStep up;
    TuningStep down;
};

const StepRow kSteps[] = {
    {0, 1799.99, 1800, {1800, 40}, {28000, 450}},
    {1800, 3499.99, 3499.99, {3500, 300}, {28000, 450}},
    {3500, 6999.99, 6999.99, {7000, 150}, {1800, 40}},
    {7000, 9999.99, 9999.99, {14000, 150, 10100}, {3500, 300}},
    {10000, 13999.99, 13999.99, {14000, 150}, {7000, 150}},
    {14000, 18067.99, 18067.99, {21000, 150, 18068}, {7000, 150, 10100}},
    {18068, 20999.99, 20999.99, {21000, 200}, {14000, 150}},
    {21000, 24879.99, 24879.99, {28000, 150, 24890}, {14000, 150, 18068}},
    {24890, 27999.99, 27999.99, {28000, 450}, {21000, 200}},
    {28000, 49999.99, 49999.99, {1800, 40}, {21000, 150, 24890}},
    {50000, 143999.99, 143999.99, {144000}, {241000000}},
    {144000, 221999.99, 221999.99, {222000}, {50000}},
    {222000, 419999.99, 419999.99, {450000}, {144000}},
    {420000, 901999.99, 901999.99, {902000}, {222000}},
    {902000, 1239999.99, 1239999.99, {1240000}, {420000}},
    {1240000, 2299999.99, 2299999.99, {2300000}, {902000}},
    {2300000, 3299999.99, 3299999.99, {3300000}, {1240000}},
    {3300000, 5649999.99, 5649999.99, {5650000}, {2300000}},
    {5650000, 9999999.99, 9999999.99, {10000000}, {3300000}},
    {10000000, 23999999.99, 23999999.99, {24000000}, {5650000}},
    {24000000, 46999999.99, 46999999.99, {47000000}, {10000000}},
    {47000000, 75499999.99, 75499999.99, {75500000}, {24000000}},
    {75500000, 141999999.99, 141999999.99, {142000000}, {47000000}},
    {142000000, 240999999.99, 240999999.99, {241000000}, {75500000}},
    {241000000, 1e21, 1e21, {50100}, {142000000}},
};
// Used in both directions for a frequency that no row of kSteps covers, such as a negative one.
const TuningStep kOtherFrequency{1800, 40};

double StepOnce(double kHz, bool phone, bool up) {
    const ContestModeSettings* contest = CurrentContestModeSettings();
    const bool dx = contest && contest->IsDX();
    for (const StepRow& row : kSteps) {
        const double high = up ? row.highUp : row.highDown;
        if (kHz < row.low || kHz > high) continue;
        const TuningStep& s = up ? row.up : row.down;
        // The DX target is the same for CW and phone: from 7050 kHz up it is 10100, while other
        // logs get 14000, or 14150 for phone.
        if (dx && s.dxBase != 0) return s.dxBase;
        return s.base + (phone ? s.phone : 0);
    }
    return kOtherFrequency.base + (phone ? kOtherFrequency.phone : 0);
}

bool IsWARCBand(double kHz) {
    const double b = BandFromFreq(kHz);
    return b == 10 || b == 18 || b == 24;
}

double StepBand(double kHz, const QString& mode, bool up) {
    // Every mode that does not start with "CW" takes the phone offset, RTTY and an empty mode
    // included. The test is case-sensitive.
    const bool phone = !mode.startsWith(QLatin1String("CW"));
    // From 7050 kHz up in a DX log this gives 10100. If WARC bands are hidden, the loop below
    // steps again from there and ends on 14000, or 14150 for phone.
    double f = StepOnce(kHz, phone, up);
    const ContestModeSettings* contest = CurrentContestModeSettings();
    if (!(contest && contest->IsShowWARCBands())) {
        // Every WARC band lies between two others, so this ends after at most one more step.
        while (IsWARCBand(f)) f = StepOnce(f, phone, up);
    }
    return f;
}

bool IsInTable(SubBandTable t, double kHz) {
    const int i = BandIndexFromFreq(kHz);
    // Without this return, 0 kHz would count as inside the all-zero row 0.
    if (i == 0) return false;
    const Edges& e = Table(t)[i];
    // A shared edge belongs to both sub-bands: with the defaults, 1840 kHz is in the CW and in the
    // phone one.
    return e.low <= kHz && kHz <= e.high;
}

}  // namespace

double BandFromFreq(double kHz) {
    const double rounded = std::nearbyint(kHz);  // halves to the even neighbour
    // The negated range test also catches NaN, which fails both comparisons. It must come before
    // the cast, which is undefined for values an int cannot hold.
    if (!(rounded >= std::numeric_limits<qint32>::min() && rounded <= std::numeric_limits<qint32>::max()))
        return 0;
    // Integer division drops the kHz: 14074.6 rounds to 14075 and gives 14, and 3573 gives 3,
    // which the table maps to 3.5.
    const int m = static_cast<int>(rounded) / 1000;
    for (int i = 1; i <= kBandCount; ++i)
        if (m >= kBands[i].lowMHz && m <= kBands[i].highMHz) return kBands[i].value;
    return m;
}

double BandKHzFromFreq(double kHz) { return 1000 * BandFromFreq(kHz); }

int BandIndexFromFreq(double kHz) { return IndexOfBandValue(BandFromFreq(kHz)); }

double BandValueOfIndex(int bandIndex) {
    return bandIndex >= 1 && bandIndex <= kBandCount ? kBands[bandIndex].value : 0;
}

QString BandNameFromFreq(double kHz) {
    const double b = BandFromFreq(kHz);
    // 60 m is found here and returns its empty name, so the checks below see only values off the
    // plan.
    if (const int i = IndexOfBandValue(b); i > 0) return QLatin1String(kBands[i].name);
    // Whole-MHz values that BandFromFreq passes through but that still have a name.
    if (b == 220) return QStringLiteral("1.25M");
    if (b == 75000) return QStringLiteral("4MM");
    if (b == 120000) return QStringLiteral("2.5MM");
    if (b == 999999) return QStringLiteral("Tot");
    return QString();
}

// A frequency on no band reads row 0 and so gives 0.
int WavelengthFromFreq(double kHz) { return kBands[BandIndexFromFreq(kHz)].wavelength; }

double MillimetresFromFreq(double kHz) {
    const double b = BandFromFreq(kHz);
    if (b == 47000) return 6.4;
    if (b == 76000) return 4;
    if (b == 142000) return 2;
    if (b == 241000) return 1.2;
    return 0;
}

double BandDownFrequency(double kHz, const QString& mode) { return StepBand(kHz, mode, false); }

double BandUpFrequency(double kHz, const QString& mode) { return StepBand(kHz, mode, true); }

void SetSubBandRowsSource(std::function<QList<SubBandRow>(const QString&)> source) {
    RowsSource() = std::move(source);
}

void DefaultCWSubBands() {
    for (int i = 0; i <= kBandCount; ++i) Table(SubBandTable::CW)[i] = kDefaultCW[i];
}

void DefaultSSBSubBands() {
    for (int i = 0; i <= kBandCount; ++i) Table(SubBandTable::SSB)[i] = kDefaultSSB[i];
}

// Zero edges stand for no sub-band, which is what IsDigitalSubBandMissing looks for.
void ClearDigitalSubBands() {
    for (int i = 0; i <= kBandCount; ++i) Table(SubBandTable::Digital)[i] = {0, 0};
}

// The two edges of a row are placed independently, so a row from 7000 to 14100 sets the low edge
// of 40 m and the high edge of 20 m. An edge on no band is dropped and the value already in the
// table stays. When several rows name the same edge, the last one wins.
void LoadSubBands(const QString& lookupType, SubBandTable table) {
    if (!RowsSource()) return;
    Edges* t = Table(table);
    for (const SubBandRow& row : RowsSource()(lookupType)) {
        const double low = VB::Val(row.abbreviation);
        if (const int i = BandIndexFromFreq(low); i > 0) t[i].low = low;
        const double high = VB::Val(row.key);
        if (const int i = BandIndexFromFreq(high); i > 0) t[i].high = high;
    }
}

// Each table is reset before its rows are laid over it, so that edges from an earlier load do not
// survive when the user has removed them. The digital table has no built-in ranges and starts
// empty.
void LoadBandLists() {
    DefaultCWSubBands();
    LoadSubBands(QStringLiteral("CWBANDS"), SubBandTable::CW);
    ClearDigitalSubBands();
    LoadSubBands(QStringLiteral("DIGIBANDS"), SubBandTable::Digital);
    DefaultSSBSubBands();
    LoadSubBands(QStringLiteral("SSBBANDS"), SubBandTable::SSB);
}

double SubBandEdge(SubBandTable table, int bandIndex, bool high) {
    if (bandIndex < 0 || bandIndex > kBandCount) return 0;
    const Edges& e = Table(table)[bandIndex];
    return high ? e.high : e.low;
}

bool IsInCWSubBand(double kHz) { return IsInTable(SubBandTable::CW, kHz); }
bool IsInSSBSubBand(double kHz) { return IsInTable(SubBandTable::SSB, kHz); }
bool IsInDigitalSubBand(double kHz) { return IsInTable(SubBandTable::Digital, kHz); }

// The result is 0 when the edge lies above the frequency. With the defaults, 3550 kHz gives 3500
// for CW but 0 for SSB, whose sub-band starts at 3600.
double SubBandLowEdge(double kHz, const QString& mode) {
    const QString m = mode.toUpper();
    const int i = BandIndexFromFreq(kHz);
    double x = 0;
    if (m == QLatin1String("LSB") || m == QLatin1String("USB") || m == QLatin1String("SSB"))
        x = Table(SubBandTable::SSB)[i].low;
    else if (m == QLatin1String("CW") || m == QLatin1String("BOTH") || m.isEmpty())
        x = Table(SubBandTable::CW)[i].low;
    // Modes not named above, such as RTTY, arrive here with 0 and take the phone edge, as does CW
    // on a band without a CW low edge.
    if (x == 0) x = Table(SubBandTable::SSB)[i].low;
    return x > kHz ? 0 : x;
}

// For CW the edge is returned even when the frequency is above it: 14200 kHz gives 14150 with the
// defaults. The phone modes, "BOTH" and an empty mode give 500000000 instead when the edge is
// missing or below the frequency, a value above every built-in edge. Any other mode gets the phone
// edge unchanged, 0 included.
double SubBandHighEdge(double kHz, const QString& mode) {
    const QString m = mode.toUpper();
    const int i = BandIndexFromFreq(kHz);
    if (m == QLatin1String("CW") || m == QLatin1String("CW-R")) return Table(SubBandTable::CW)[i].high;
    const double ssbHigh = Table(SubBandTable::SSB)[i].high;
    if (m == QLatin1String("LSB") || m == QLatin1String("USB") || m == QLatin1String("BOTH") ||
        m == QLatin1String("SSB") || m.isEmpty())
        return (ssbHigh == 0 || ssbHigh < kHz) ? 500000000 : ssbHigh;
    return ssbHigh;
}

bool IsInsideBand(double kHz) {
    const int i = BandIndexFromFreq(kHz);
    if (i == 0) return false;
    // The band's lowest edge is the lowest of its sub-band edges: a frequency between the
    // band's whole-MHz start and that edge (1700 kHz on 160 m, 10050 kHz on 30 m) is off it.
    double low = 0;
    // The digital table is left out, so user rows for digital modes cannot widen the band. An edge
    // of 0 means unset and is not taken as the lowest.
    for (SubBandTable t : {SubBandTable::CW, SubBandTable::SSB}) {
        const double edge = Table(t)[i].low;
        if (edge != 0 && (low == 0 || edge < low)) low = edge;
    }
    if (kHz < low) return false;
    // The band's start is passed instead of kHz on purpose. For 7350 kHz the call with 7000
    // returns 7300 and the test fails as it must; called with 7350 it would return 500000000 and
    // the frequency would pass as inside the band.
    return kHz <= SubBandHighEdge(BandKHzFromFreq(kHz), QString());
}

QString ModeFromFreq(double kHz) {
    // The digital test must come first, because a user's digital range may lie inside the CW one.
    // With a row from 14070 to 14100, 14080 kHz is RTTY; without it the default CW range claims
    // it.
    if (IsInDigitalSubBand(kHz)) return QStringLiteral("RTTY");
    if (IsInCWSubBand(kHz)) return QStringLiteral("CW");
    return kHz < 8000 ? QStringLiteral("LSB") : QStringLiteral("USB");
}

QString SidebandFromFreq(double kHz) {
    if (kHz < 1800) return QString();
    return kHz >= 9000 ? QStringLiteral("USB") : QStringLiteral("LSB");
}

// The numbers are band indexes, so 30 m (5) and 12 m (9) are not required. A band counts as
// missing only when both edges are 0; a single edge from the user's list is enough.
bool IsDigitalSubBandMissing() {
    for (int i : {1, 2, 4, 6, 7, 8, 10}) {
        const Edges& e = Table(SubBandTable::Digital)[i];
        if (e.low == 0 && e.high == 0) return true;
    }
    return false;
}

}  // namespace TovoLoggerCommon
