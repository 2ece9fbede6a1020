#pragma once
// The rules of the available window's spot list and clicks that need no window: the texts and
// colour of a spot's row, which radio a click on a spot tunes, which spots the band option
// lets through, and where a band button takes a radio.

#include <QColor>
#include <QString>
#include <QStringList>
#include <optional>

class PacketSpot;

namespace AvailableWindow {

// The list's columns (0-based); the hidden frequency key is the sort column of "Freq".
enum ListColumn { kColCall, kColFreq, kColDir, kColMode, kColTS, kColFreqKey, kColSN, kColMult, kColSpotter, kListColumns };

// The header texts of the visible columns, unmarked.
QString ListHeader(int column);

// "23 dB" from a comment with "DB" after position 3; "" otherwise.
QString SignalToNoise(const QString& comment);
// The UTC hour lies less than one hour from sunrise or sunset, counted round the clock.
bool IsNearSunriseOrSunset(double utcHours, double sunRise, double sunSet);
// The frequency with one decimal in the system's decimal sign, " ±" for a listening frequency.
QString FrequencyText(double kHz, double qsxKHz);
// The number at the start of a frequency text, "," read as the decimal point.
double FrequencyFromText(const QString& text);
// The nine texts of a spot's row at that UTC hour for that own call.
QStringList ListRowTexts(const PacketSpot& spot, double utcHours, const QString& myCall);
// The row colour by the spot's multiplier count (none or 0 blue, 1 red, 2 or 3 green).
QColor ListRowColour(std::optional<int> multCount);

// The band option lets a spot on band b through: bit 1 the focus radio's band, bit 2 the
// non-focus radio's band (not in SO1V), bits 4 to 1024 the nine band rows of the contest kind.
// A mask of 0 lets every band through. WARC spots are dropped first when warcFiltered (HF).
struct BandOptionInput {
    int mask = 0;
    double spotBand = 0;
    double focusBand = 0;
    double nonFocusBand = 0;
    bool so1v = true;
    bool vhf = false;
    bool insideNA = false;
    bool warcFiltered = false;
};
bool PassesBandOption(const BandOptionInput& in);

// The radio (1 left, 2 right) a left click on a spot tunes.
enum class StationMode { SO1V, SO2V, SO2R };
struct ClickTargetInput {
    StationMode mode = StationMode::SO1V;
    bool advancedSO2V = false;
    bool shift = false;
    double spotBand = 0;
    double leftBand = 0;
    double rightBand = 0;
    int activeRadioNr = 1;
};
int ClickTargetRadio(const ClickTargetInput& in);

// The frequency a band button takes a radio to: the remembered one kept inside the sub-band
// edges; without one, the low edge of the mode's sub-band table.
double BandButtonFrequency(std::optional<double> rememberedKHz, double lowEdge, double highEdge);

}  // namespace AvailableWindow
