#pragma once
// The function-key message sets and their ".mc" files. A set is the Lookup rows of one button
// type, in AutoNR order: the entry window's voice, CW and digital keys (kinds 0-2; rows 1-12
// the Run keys F1-F12, rows 13-24 the S&P keys) and the digital windows' four macro sets
// (kinds 3-6). A file holds one line per row, "caption,message" (further commas belong to the
// message), or a comment line beginning with "#"; lines end with CR LF.
//
// A load reads and checks the whole file before the set changes, and replaces the set in one
// transaction: a file that cannot be read or stored leaves the operator's set as it was. A
// save goes through a temporary file, so a failed write leaves the old file.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace TovoLoggerCommon {

// Button kinds.
inline constexpr int kSSBButtons = 0;
inline constexpr int kCWButtons = 1;
inline constexpr int kDigitalButtons = 2;
inline constexpr int kPSKButtons = 3;
inline constexpr int kRTTY1Buttons = 4;
inline constexpr int kRTTY2Buttons = 5;
inline constexpr int kRTTY3Buttons = 6;

// "SSBBUTTON", "CWBUTTON", "RTTYBTN", "PSKBUTTON", "RTTY1BTN", "RTTY2BTN", "RTTY3BTN"; ""
// for another kind.
QString MacroButtonType(int kind);

// One row of a set: abbreviation (the caption) and key (the message).
struct MacroRow {
    QString caption;
    QString message;
    bool operator==(const MacroRow&) const = default;
};

// The rows a file's lines give for the kind: comment rows, button rows (at most 31; blank
// captions named "F1 Added" ... "S&&P F1 Added"), and for kinds 3-6 the fill rows up to the
// set's last row ("-" messages; rows 24-26 captioned "TX", "RX", "ESC").
QList<MacroRow> MacroRowsFromLines(const QStringList& lines, int kind);
// The file's bytes for the rows: "caption,message" or the comment row as it was, each line
// ended by CR LF, in UTF-8.
QByteArray MacroFileBytes(const QList<MacroRow>& rows);

// The set of the kind in AutoNR order (comment rows included).
QList<MacroRow> MacroRows(int kind);
// Replaces the set of the kind by the rows in one transaction; throws, leaving the set as it
// was, when it cannot.
void ReplaceMacroRows(int kind, const QList<MacroRow>& rows);

// Replaces the kind's set by the file's lines (an empty path asks for the file with the open
// dialog) and reloads both entry windows' buttons. A failure is shown in a box ("Macro " ...)
// and leaves the set and the buttons as they were; so does a file that is not text (a control
// character or an unreadable one on a line), refused in a box naming the file and the line.
void LoadMacrosFromFile(int kind, const QString& path);
// Writes the kind's set to the file (an empty path asks for it with the save dialog, and an
// existing file only after Yes to "File already exits. Overwrite file?"). Failures, a
// cancelled dialog included, end it quietly; false then.
bool SaveMacrosToFile(int kind, const QString& path);

// Writes the bytes to the file through a temporary file beside it, so the old file stays
// whole when the write fails. Throws FileError.
void WriteFileSafely(const QString& path, const QByteArray& bytes);
// Lines of a text file read as UTF-8, else as Windows-1252; CR LF, LF or CR end a line.
// Throws FileError.
QStringList ReadTextLines(const QString& path);

}  // namespace TovoLoggerCommon
