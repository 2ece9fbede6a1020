#pragma once
// The rules of the available window's band grid that need no window: which bands its nine
// rows stand for, how many mode columns it has and which column a mode falls in, which spots
// pass the window's mode option, the multiplier values a spot offers, and the multiplier
// condition with its mode clause taken out.

#include <QString>
#include <QStringList>
#include <array>

class PacketSpot;

namespace AvailableWindow {

inline constexpr int kRows = 9;
inline constexpr int kColumns = 4;
inline constexpr int kButtons = kRows * kColumns;
// A list of multiplier values holds at most this many per kind and band.
inline constexpr int kMaxValues = 5000;

// The shapes of the grid: one column, CW and SSB (or CW/DIG and SSB), CW, SSB and digital,
// CW, SSB, RTTY and PSK, or the digital pair (RTTY and PSK).
enum class ColumnShape { One, Two, Three, Four, DigitalPair };

struct ModeColumnsInfo {
    ColumnShape shape = ColumnShape::One;
    int lastVisibleButton = 8;
    // Where only the number matters the digital pair counts as two columns.
    int Count() const;
    bool operator==(const ModeColumnsInfo&) const = default;
};

// The grid's columns from the contest's mode, the log's mode category, the digital-mode
// grouping (0, 1, 2) and whether all three multipliers and the dupes count once per band.
ModeColumnsInfo ModeColumns(const QString& contestMode, const QString& modeCategory, int digitalGrouping,
                            bool perBandOnly);
// The same for the current contest and log.
ModeColumnsInfo ModeColumns();

// How the current contest groups the digital modes: 0 each by itself, 1 RTTY and PSK as one,
// 2 together with CW (asked with a contact of mode "4").
int CurrentDigitalModeGrouping();

// The band rows: HF, or VHF/UHF for a station outside or inside North America.
enum class BandRowKind { HF, VhfOutsideNA, VhfInsideNA };
struct BandRow {
    double tagKHz;
    const char* menuCaption;
};
const std::array<BandRow, kRows>& BandRows(BandRowKind kind);
// The kind of the current contest and station.
BandRowKind CurrentBandRowKind();
// The button caption of a row's tag: "160" … "10" on HF, "6 m", "1.25 m", "23 cm", "1.25 cm"
// above.
QString ButtonCaption(double tagKHz);
// The row (0-8) whose tag lies on that band (MHz); 9 when none.
int BandPosition(double band, const std::array<BandRow, kRows>& rows);

// The column (0-3) of a contact's or spot's mode; -1 when the grid has none for it. Phone
// modes (USB, LSB, FM, AM) go to the SSB column; the sound-card digital modes (PSK63 …) go
// where PSK31 goes; with two columns the digital modes share column 0 with CW.
int ModeColumn(const QString& mode, ColumnShape shape);
bool IsDigitalMode(const QString& mode);

// The mode option (0 all, 1 CW, 2 SSB, 3 RTTY, 4 PSK, 5 log's mode category, 6 active radio's
// mode) applied to a spot's mode. forCount: the mode option as the counters apply it (a phone
// spot passes under option 6 when the radio is on either sideband).
bool PassesMode(int option, const QString& spotMode, const QString& modeCategory, const QString& radioMode,
                bool forCount);
// On the spot's cached mode, with the program's mode option and the active radio.
bool PassesModeOption(PacketSpot& spot, const QString& modeCategory);
// On the spot's freshly computed mode, with the upper-cased category of the current log.
bool PassesModeOptionForCount(PacketSpot& spot);

// The spot's value for a multiplier name ("CountryPrefix", "ZN", "Sect", …), with a blank
// and its mode when perMode; false for a name that names no field.
bool MultValue(const PacketSpot& spot, const QString& name, bool perMode, QString* value);
// Stores the value at position count (0-based) while count is below 5000 and counts it.
void AddMultValue(QStringList& list, const QString& name, int& count, const PacketSpot& spot, bool perMode);
// The number of different values among the first count of a sorted list; an empty value
// that sorts first is not counted.
int CountDistinct(int count, const QStringList& list);

// The multiplier condition without its mode clause: cut at the word AND outside quoted
// values, the parts that test the Mode column dropped, the rest joined with " and "; a
// condition left empty becomes "1 = 1". Throws TovoError for a condition whose quotes or
// parentheses do not balance, before or after the cut, so that it never reaches the log.
QString ConditionWithoutMode(const QString& condition);

}  // namespace AvailableWindow
