#pragma once
// The entry window's menu bar: File, Edit, View, Tools, Config, Window and Help, built from
// one table (entry_menus.cpp) of control names, captions, shortcuts, design states and
// handlers. The small commands of the menus live there too (windows shown and placed, web
// pages, the check-mark options, the trace level, enabling when a menu opens); the File
// menu's log and database commands are in log_db_commands.cpp.
//
// Commands that belong to other subsystems are reached through gEntryMenuTargets, so each
// subsystem wires its own items when it exists; an item whose target is not set does
// nothing but leave a trace line ("... not available yet").

#include <QHash>
#include <QString>
#include <QUrl>
#include <functional>

#include "entry/entry_window.h"
#include "network/serial_numbers_table.h"
#include "contest/new_log_dialog.h"  // gLogDialogAccepted

class QAction;
class QMenu;
class QWidget;

// What the menus call in other subsystems. Every member may stay unset.
struct EntryMenuTargets {
    // Whole commands of other subsystems, by the item's control name ("mnu_EditWipe",
    // "mnu_FileExportCabrillo", "mnu_CallStackOptions" ...); index is the item's index in
    // its control array, 0 for a single item. An item with a check mark reaches its target
    // with the mark as it was before the click: the command sets it (the one exception is
    // "mnu_EnterSendsMessages", whose mark is inverted before its target runs).
    QHash<QString, std::function<void(EntryWindow&, int index)>> Items;

    // The Log window's grid as Find/Find Again walks it (rows 0-based). Unset: the item
    // traces "not available yet".
    struct LogGrid {
        std::function<int()> RowCount;
        std::function<int()> CurrentRow;
        std::function<void(int)> SetCurrentRow;
        std::function<void()> ClearBookmarks;
        // Moves to the next row of the call after the current one (the grid's own search).
        std::function<void(const QString& call)> FindNext;
    };
    std::function<LogGrid()> LogWindowGrid;
    // The log-type selection dialog, modal, with its first (1, new log) or second (2, open
    // a log) option selected; returns whether the operator confirmed it.
    std::function<bool(EntryWindow&, int option)> LogTypeDialog;
    // Moves the log to the top of the recent-logs list (and refreshes both windows' items).
    std::function<void(const QString& contestName, const QDateTime& startDate, const QString& databasePath,
                       int contestNr)>
        AddRecentContest;
    // Networked-computer mode restarted after a log or database change.
    std::function<void(EntryWindow&)> RestartMultiUserMode;
    std::function<void(EntryWindow&)> ShowSentNr;
    // The packet window's function-key buttons, when that window is loaded.
    std::function<void()> PacketWindowLoadButtons;
    // The highest serial number sent for the radio in the current log.
    std::function<int(int radioNr)> LastQSONrFor;
    // Ends the process at once, without the windows' unload (their settings are not
    // written). Unset: the log database is closed and the process exits.
    std::function<void()> EndProgramAtOnce;
};
inline EntryMenuTargets gEntryMenuTargets;


// Access of the menu code to the window; the handlers themselves are in entry_menus.cpp and
// log_db_commands.cpp.
class EntryMenus {
public:
    static void Create(EntryWindow& w);
    // Runs the item's handler as a click does (control name, array index or -1).
    static void Click(EntryWindow& w, const QString& name, int index = -1);
    // Calls the target of the item; false (and a trace line) when it is not set.
    static bool CallTarget(EntryWindow& w, const QString& name, int index);
    // Opens a web page or a file through the target.
    static void Open(const QUrl& url);

    static Station* StationOf(EntryWindow& w) { return w.stn; }
    static void Step(EntryWindow& w, const QString& s) { w.Step(s); }
    static void Skip(EntryWindow& w, const QString& s) { w.Skip(s); }
    static void MarkUnloaded(EntryWindow& w) { w.m_isUnloaded = true; }
    static void Refocus(EntryWindow& w);
};

// The File menu's log and database commands.
namespace LogDbCommands {
// The common road of "New" and "Open Log " (EntryWindow::OpenLogDialog).
void RunLogDialog(EntryWindow& w);
void NewLog(EntryWindow& w);
void OpenLog(EntryWindow& w);
void OpenRecentLog(EntryWindow& w, int index);
void OpenDatabase(EntryWindow& w);
// The open log's number has its row in the log database: true. A number without its row (a
// damaged or hand-edited database) is told once in a box, and the log dialog opens so the
// operator chooses or makes a log; false then. Called at start (opening another database
// shows the log dialog already; a log number it leaves without a row takes no contact).
bool CheckOpenLog(EntryWindow& w);
// "New Database...": a compacted copy of the open database without its logs, contacts and
// spots becomes the log database, with a first DX log and the deleted-contacts log.
void NewDatabase(EntryWindow& w);
// "Copy (and Compact) Database...": the path of the copy written, "" when none was. The open
// database stays current.
QString CopyAndCompactDatabase(EntryWindow& w);
void CopyContestToDatabase(EntryWindow& w);
void ImportADIF(EntryWindow& w);
void RecoverTransactionLog(EntryWindow& w);

// Copies the current log into the database file at targetPath in one transaction; when its
// number is taken there, the log is first renumbered in its own database (log row, contacts,
// off times) and in the settings ("Contest NR", its recent-log entry). Returns the number
// the log has afterwards. Throws on failure, leaving both databases and settings as they were.
int CopyCurrentLogTo(const QString& targetPath);
}  // namespace LogDbCommands

// The Tools and Config menus' maintenance commands (station_tools.cpp; the first here).
namespace EntryMenuTools {
// "Clear INI file settings": backup, defaults, and the end of the run.
void ClearIniFileSettings(EntryWindow& w);
// Every contact of the current log scored again, in one transaction.
void RescoreContest(EntryWindow& w);
// The contacts of the last hours the operator names (the window offers its last answer, 4 at
// first); 0, text or Cancel change nothing.
void RescoreLastNHours(EntryWindow& w);
int RescoreHours(const EntryWindow& w);
// The call field's call becomes a Prefixes row of the country the operator names (its CTYDAT
// row made first when asked); the call field then looks the call up again.
void AddCallToCountry(EntryWindow& w);
// Ctrl+O: asks until the call has 3 characters or more and no "/"; Cancel keeps the call
// held before.
void ChangeOperator(EntryWindow& w);
// Index 0 CW, 1 SSB, 2 digital sub-bands; the spots forget the mode they derived.
void ChangeSubBands(EntryWindow& w, int index);
// The lookup-table editor on the ARRL sections, or on the log's QSO-party list (only with a
// subtype).
void ChangeSectionAbbreviations(EntryWindow& w);
void ChangeQSOPartyAbbreviations(EntryWindow& w);
// The configuration dialog, then radios, band maps and audio set up again; with the second
// window never shown, everything of radio 2 is unloaded.
void Configure(EntryWindow& w);
// Every window back on an 800 x 600 screen.
void FindAllWindows(EntryWindow& w);
}  // namespace EntryMenuTools
