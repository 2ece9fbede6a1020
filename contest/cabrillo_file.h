#pragma once
// The Cabrillo file: the log as the operator sends it to the contest sponsor. The menu
// command "Generate Cabrillo File" first checks the log's sent exchange and categories with
// the operator (a wrong sent exchange or category is the commonest fault of a submitted
// log), then writes the header from the own-station data and the log, one QSO line per
// contact and the closing line.
//
// Every question goes through MsgBox and the file chooser through the common file dialog,
// so a test (or any caller) drives the whole command with scripted answers.

#include <QString>
#include <functional>

class Contest;
class Station;
namespace DBInterface {
class Recordset;
}

namespace CabrilloFile {

// The File menu's "Generate Cabrillo File": the checks, then the export of the current log
// in time order. With a path the file chooser is not shown and that file is written.
// Errors are reported through the error handler under the entry window's name.
void GenerateCabrilloFile(const QString& path = {});

// The checks of the menu command, in order (format, sent exchange, the Sweepstakes
// precedence, the reminders, the category question). False when the operator or a check
// stopped the export.
bool ConfirmCabrilloExport();

// Writes the recordset's contacts as a Cabrillo file; asks for the file unless a path is
// given. True when a file was written. The file is written under a temporary name and shows
// its progress (LongWork): Cancel leaves no file, and an earlier one as it was.
bool ExportCabrilloToFile(DBInterface::Recordset& rs, const QString& path = {});

// The header, lines "START-OF-LOG:" to "CREATED-BY:" (the last without a line end); "" for a
// contest whose Cabrillo version is neither "2.0" nor "3.0".
QString CabrilloString(const Station& station);
// "END-OF-LOG:".
QString CabrilloEndString();

// Opens the written file in the system's text editor when the operator asks to edit it.
// Unset: the desktop's handler for the file, except under test, where nothing is opened.
inline std::function<void(const QString& path)> OpenInTextEditor;
// Opens the file through OpenInTextEditor (the written export files).
void OpenFileForEditing(const QString& path);

// The contest's special instructions, when it has any, in the "Special Note" box (shown
// after an export).
void ShowSpecialInstructions(Contest& contest);

// The contests whose typed-in contacts carry their band's frequency in the QSO lines.
bool IsNonInterfacedRadioChecked(const QString& contestName);

}  // namespace CabrilloFile

namespace TovoLoggerCommon {

// The save (or open) dialog for Cabrillo files; the chosen path, or "" when cancelled.
QString ChooseCabrilloFile(const QString& fileName, bool save, const QString& title = {});

}  // namespace TovoLoggerCommon

namespace TovoLoggerCommon {
// The current contest's special instructions in a warning box "Special Note", when it has
// any; after the exports and the score summary sheet.
void ShowSpecialInstructions();
}  // namespace TovoLoggerCommon
