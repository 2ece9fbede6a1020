#pragma once
// The band plan: which amateur band a frequency lies on, in the forms the program needs
// (band value in MHz, band index 1-26, ADIF band name, wavelength), the frequency to tune to
// one band up or down, and the CW, phone and digital sub-bands of each band with their
// built-in defaults and the user's overrides from the Lookup lists.
//
// Frequencies are kHz. Band values are the canonical MHz values stored in the log
// (1.8, 3.5, 7, 14, ... 144, 420, ... 241000): BandFromFreq is the one place that makes them.

#include <QList>
#include <QString>
#include <functional>

namespace TovoLoggerCommon {

inline constexpr int kBandCount = 26;

// The band value in MHz: the band's start for the bands of the plan, the whole number of
// MHz for any other frequency (5 for 60 m, 10 for 30 m, 0 below 1000 kHz).
double BandFromFreq(double kHz);

// 1000 times the band value: the band's start in kHz as the program counts it.
double BandKHzFromFreq(double kHz);

// Band index 1 (160 m) to 26 (241 GHz), 0 for a frequency on no band.
int BandIndexFromFreq(double kHz);
// The band value (MHz, as BandFromFreq gives it) of a band index 1 to kBandCount; 0 otherwise.
double BandValueOfIndex(int bandIndex);

// The ADIF band name in upper case ("160M" ... "1MM"), "Tot" for the band value 999999,
// empty otherwise (60 m has no name).
QString BandNameFromFreq(double kHz);

// Metres up to the 222 MHz band, centimetres from 420 MHz to 24 GHz, rounded to whole
// numbers; 0 off the plan.
int WavelengthFromFreq(double kHz);

// Wavelength in millimetres of the four millimetre bands, 0 for every other frequency.
double MillimetresFromFreq(double kHz);

// The frequency to tune to one band down or up for the mode: HF wraps between 10 m and
// 160 m, VHF and up between 6 m and 241 GHz. WARC bands are skipped unless the contest
// shows them; a general (DX) log steps to and from them.
double BandDownFrequency(double kHz, const QString& mode);
double BandUpFrequency(double kHz, const QString& mode);

// ---- sub-band plan ----

enum class SubBandTable { CW, SSB, Digital };

// One row of the user's sub-band lists: Abbreviation holds a low edge, Key a high edge,
// both as number texts in kHz.
struct SubBandRow {
    QString abbreviation;
    QString key;
};

// The Lookup rows of one type ("CWBANDS", "SSBBANDS", "DIGIBANDS"). The log database
// registers its reader here; without one there are no user rows.
void SetSubBandRowsSource(std::function<QList<SubBandRow>(const QString& lookupType)> source);

// Rebuilds the three tables: defaults, then the user's rows over them.
void LoadBandLists();
void DefaultCWSubBands();
void DefaultSSBSubBands();
void ClearDigitalSubBands();
// Overlays a table with the rows of one Lookup type; each edge goes to the band it lies on.
void LoadSubBands(const QString& lookupType, SubBandTable table);

// The edges of a table by band index 1-26 (0 for none).
double SubBandEdge(SubBandTable table, int bandIndex, bool high);

bool IsInCWSubBand(double kHz);
bool IsInSSBSubBand(double kHz);
bool IsInDigitalSubBand(double kHz);

// The lower and upper edge of the mode's sub-band on the band of kHz.
double SubBandLowEdge(double kHz, const QString& mode);
double SubBandHighEdge(double kHz, const QString& mode);

// On one of the bands, between its lowest sub-band edge and its highest.
bool IsInsideBand(double kHz);

// "RTTY" in the digital sub-band, else "CW" in the CW sub-band, else "LSB" below 8000 kHz
// and "USB" from 8000 kHz up.
QString ModeFromFreq(double kHz);

// "USB" from 9000 kHz up, "LSB" below, empty below 1800 kHz.
QString SidebandFromFreq(double kHz);

// One of 160, 80, 40, 20, 17, 15 or 10 m has no digital sub-band.
bool IsDigitalSubBandMissing();

}  // namespace TovoLoggerCommon
