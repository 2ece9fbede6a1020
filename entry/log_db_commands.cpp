// The File menu's log and database commands: new and open log, the recent logs, another
// database, copying the log into another database, and the imports that live in the File
// menu.

#include <QAction>
#include <QApplication>
#include <QDate>
#include <QDateTime>
#include <QFileInfo>
#include <QTime>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

#include "contest/contest_instance.h"
#include "core/date_utils.h"
#include "core/dialog_helpers.h"
#include "core/error_handler.h"
#include "core/errors.h"
#include "core/globals.h"
#include "core/recent_contests.h"
#include "core/settings_store.h"
#include "station/station.h"
#include "core/status_trace.h"
#include "core/vb_compat.h"
#include "core/window_persistence.h"
#include "core/window_registry.h"
#include "entry/call_history_commands.h"
#include "entry/entry_menus.h"
#include "entry/globals.h"
#include "logdb/adif_import.h"
#include "logdb/contact_persistence.h"
#include "logdb/contest_table.h"
#include "logdb/database_files.h"
#include "logdb/database_init.h"
#include "logdb/globals.h"
#include "logdb/log_queries.h"
#include "logdb/transaction_log.h"
#include "logdb/partial_call_file.h"
#include "platform/file_dialog.h"
#include "platform/msg_box.h"
#include "radio/radio_interface.h"

using CommonWithVemb::GetSetting;
using CommonWithVemb::SaveSetting;
using DBInterface::gDatabaseName;
using TovoLoggerCommon::StatusBarMessage;

namespace {


// Compares the path texts made absolute from the current folder, so the files need not exist.
// Links are not followed: two links to one file count as different.
bool SameFile(const QString& a, const QString& b) {
    return QFileInfo(a).absoluteFilePath() == QFileInfo(b).absoluteFilePath();
}

// Slots run from 1 to 9, while the menu index starts at 0, hence the index + 1 in OpenRecentLog.
QString RecentKey(int n) { return QStringLiteral("Recent Contest ") + QString::number(n); }

// The party of a recent QSO-party log, read from the log's own database ("?" when that cannot be
// read, "" for an entry without a log number). The database is opened only for reading and the
// number is bound, so no text of the settings reaches the query.
QString QSOPartyNameFor(const QString& entry) {
    const QString nr = TovoLoggerCommon::RecentContestNr(entry);
    if (!VB::IsNumeric(nr)) return QString();
    try {
        const QString path = TovoLoggerCommon::RecentContestDatabase(entry);
        // Tested before opening, so a database that was moved or deleted simply shows as "?".
        if (!QFileInfo::exists(path)) return QStringLiteral("?");
        const auto db = DBInterface::Database::Open(path, DBInterface::Database::Access::ReadOnly);
        const QVariant subType =
            db->Scalar(QStringLiteral("select SubType from ContestInstance where ContestNr = ?"), {nr.toInt()});
        // Covers both a log without a row in that database and a row whose party was left empty.
        return subType.isNull() ? QStringLiteral("?") : subType.toString();
    } catch (const std::exception&) {
        return QStringLiteral("?");
    }
}

// Which option the log-type dialog opens with: 1 a new log, 2 an existing one.
int gDialogOption = 1;

// Read from the settings at each call, because the log dialog may have changed the number since; 0
// when none is stored.
int CurrentContestNr() { return GetSetting(QStringLiteral("Contest NR"), 0).toInt(); }

void ContestChanged(EntryWindow& w, const QString& contestType, int contestNr) {
    if (Station* s = EntryMenus::StationOf(w))
        s->ContestChanged(contestType, contestNr);
    else
        EntryMenus::Skip(w, QStringLiteral("Station.ContestChanged"));
}

// Only multi-operator mode has something to restart. A restart not installed is noted through
// Skip, so the command around it still finishes.
void RestartMultiUserModeIfRunning(EntryWindow& w) {
    if (!gMultiOpMode) return;
    if (gEntryMenuTargets.RestartMultiUserMode)
        gEntryMenuTargets.RestartMultiUserMode(w);
    else
        EntryMenus::Skip(w, QStringLiteral("RestartMultiUserMode"));
}

void LoadFunctionKeysAndCallHist(EntryWindow& w) { w.LoadFunctionKeysAndCallHist(true); }

// This window's radio first, then the other one: a radio without CAT control is worked by hand.
void SetManualRadioModes(EntryWindow& w) {
    Station* s = EntryMenus::StationOf(w);
    if (!s) return;
    // For window 1 the order is 1, 2; for window 2 it is 2, 1. A station without the second radio
    // gives null there, which is passed over.
    for (int nr : {w.RadioNr(), w.RadioNr() == 2 ? 1 : 2}) {
        const auto radio = s->RadioFor(nr);
        if (radio && radio->IsNoRadio()) radio->SetManualRadioMode(true);
    }
}

// The columns of the table in both databases (the target may be of an older layout).
QStringList SharedColumns(DBInterface::Database& db, const QString& table, const QString& exclude = {}) {
    auto columns = [&](const QString& schema) {
        QStringList names;
        QSqlQuery q(db.Connection());
        if (!q.exec(QStringLiteral("PRAGMA %1.table_info(%2)").arg(schema, table)))
            throw DatabaseError(q.lastError().text());
        while (q.next()) names << q.value(1).toString();
        return names;
    };
    const QStringList target = columns(QStringLiteral("target"));
    // The list keeps the order and spelling of the main database, and callers use it for both
    // INSERT and SELECT, so values and columns line up. With A, B, C here and a, C in the target
    // it yields "A","C"; B is left out without notice.
    QStringList shared;
    for (const QString& c : columns(QStringLiteral("main")))
        if (c.compare(exclude, Qt::CaseInsensitive) != 0 && target.contains(c, Qt::CaseInsensitive))
            shared << QLatin1Char('"') + c + QLatin1Char('"');
    // SQLite reports a missing table as no columns rather than as an error, so this is where it
    // comes to light.
    if (shared.isEmpty()) throw DatabaseError(QStringLiteral("Table %1 is missing in the target database.").arg(table));
    return shared;
}

// The log's recent-log entries follow its new number.
void RenumberRecentEntries(const QString& databasePath, int oldNr, int newNr) {
    // An entry changes only if it names this database and the old number, because logs in other
    // databases may well use the same number.
    for (int n = 1; n <= 9; ++n) {
        const QString entry = GetSetting(RecentKey(n), QStringLiteral("None"));
        if (entry == QLatin1String("None")) continue;
        QString path;
        try {
            path = TovoLoggerCommon::RecentContestDatabase(entry);
        } catch (const std::exception&) {
            continue;
        }
        if (!SameFile(path, databasePath)) continue;
        const QString nrText = TovoLoggerCommon::RecentContestNr(entry);
        if (!VB::IsNumeric(nrText) || nrText.trimmed().toInt() != oldNr) continue;
        // The number is the last part of the entry, so it is cut off by its length and replaced:
        // an entry ending in 12 loses two characters and gets 40 appended.
        SaveSetting(RecentKey(n), entry.left(entry.size() - nrText.size()) + QString::number(newNr));
    }
}

const QString kCr = QStringLiteral("\r");

// The hourglass while a long database step runs.
struct WaitCursor {
    // Override cursors form a stack, so each set needs exactly one restore. The destructor gives
    // it on early returns and exceptions too; copying is forbidden because a copy would restore
    // twice.
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

QString ErrorText(const std::exception& e) {
    // The program's own errors carry a number; other exceptions get 0, so the text keeps the same
    // "number - description" form.
    if (const auto* t = dynamic_cast<const TovoError*>(&e))
        return QString::number(t->Number()) + QStringLiteral(" - ") + t->Description();
    return QStringLiteral("0 - ") + QString::fromUtf8(e.what());
}

}  // namespace

// ================================================================ recent logs and log captions

void EntryWindow::LoadRecentContests() {
    CommonWithVemb::Guard(kEntryWindowName, "LoadRecentContests", [&] {
        // The captions name the open database, so this has to run again after a switch for them to
        // stay true.
        mnuSetLogType->setText(QStringLiteral("New Log in Database: ") + gDatabaseName);
        mnu_FileOpenLog->setText(QStringLiteral("Open Log in Database: ") + gDatabaseName);
        for (int n = 1; n <= 9; ++n) {
            const QString entry = GetSetting(RecentKey(n), QStringLiteral("None"));
            // A free slot leaves its menu item as it is: it is neither filled nor hidden here.
            if (entry == QLatin1String("None")) continue;
            QAction* item = mnu_FileContests[size_t(n - 1)];
            const QString name = TovoLoggerCommon::RecentContestName(entry);
            const QDateTime start = TovoLoggerCommon::RecentContestDate(entry);
            // The & makes the digit the item's menu key, so slot 3 starts with "&3 " and opens
            // with 3. The contest name and the start date follow.
            QString caption = QStringLiteral("&") + QString::number(n) + QLatin1Char(' ') + name + QStringLiteral(" (") +
                              start.toString(TovoLoggerCommon::ShortDateFormat()) + QLatin1Char(')');
            // One contest name serves the different QSO parties, so the party itself is needed to
            // tell the logs apart.
            if (name == QLatin1String("QSOPARTY"))
                caption += QStringLiteral(" (") + QSOPartyNameFor(entry) + QLatin1Char(')');
            const QString path = TovoLoggerCommon::RecentContestDatabase(entry);
            // The path is shown only for logs outside the open database.
            if (!SameFile(path, gDatabaseName)) caption += QStringLiteral(" in ") + path;
            item->setText(caption);
            item->setVisible(true);
            item->setEnabled(true);
        }
    });
}

// ================================================================ new and open log

void EntryWindow::OpenLogDialog() {
    CommonWithVemb::Guard(kEntryWindowName, "OpenLogDialog", [&] { LogDbCommands::RunLogDialog(*this); });
}

namespace LogDbCommands {

// Both a new and an existing log come through here, with gDialogOption telling the dialog which
// one to offer. After the dialog the station takes over the contest, then the radios, and the
// networked restart and the messages follow. Only the block under gLogDialogAccepted depends on
// the answer; the rest also runs after a cancel, with the contest then stored.
void RunLogDialog(EntryWindow& w) {
    gSuspendRadioTimeout = true;
    if (!gEntryMenuTargets.LogTypeDialog) {
        EntryMenus::Skip(w, QStringLiteral("LogTypeSelectionDialog (not available yet)"));
        return;
    }
    // Cleared first, so whatever reads the flag while the dialog is open does not find the answer
    // of an earlier one.
    gLogDialogAccepted = false;
    gLogDialogAccepted = gEntryMenuTargets.LogTypeDialog(w, gDialogOption);
    // The window that opened the dialog has the keyboard at once: a closing dialog leaves the
    // choice to the window system, which may give it to the other radio's window, and keys
    // typed while the log is being set up would then tune and log on the other radio.
    EntryMenus::Refocus(w);
    ContestChanged(w, gContestType, CurrentContestNr());
    // The radios worked by hand take the contest's mode and default frequency before anything
    // lets the operator's keys in (the networked restart and the boxes below do): a frequency
    // typed right after the dialog is the newer one and stays.
    SetManualRadioModes(w);
    if (gLogDialogAccepted) {
        RestartMultiUserModeIfRunning(w);
        if (gEntryMenuTargets.ShowSentNr) gEntryMenuTargets.ShowSentNr(w);
        // The master call file is closed on a change of log, so that its next use opens it afresh.
        DBInterface::CloseMasterDTA();
        // The check window is opened anew so that it reads the contest's own check-partial file.
        if (SharedCode::WasWindowOpen(QStringLiteral("SuperCheckPartial"))) {
            // Deleting a null pointer does nothing, so it does not matter if the window was noted
            // as open but is no longer loaded.
            delete SharedCode::FindLoadedForm(QStringLiteral("SuperCheckPartial"), QString());
            WindowRegistry::Show(QStringLiteral("SuperCheckPartial"));
        }
    }
    StatusBarMessage(QString(), false, false, w.RadioNr());
    LoadFunctionKeysAndCallHist(w);
    // The window that opened the dialog takes the keyboard back: not every window system hands
    // it back when a modal dialog closes, and without it the window's menu keys (Ctrl+K) are dead.
    EntryMenus::Refocus(w);
}

// County line mode belongs to the log being left, so it is dropped before the dialog.
// gDialogOption must be set before OpenLogDialog, which reads it.
void NewLog(EntryWindow& w) {
    gSuspendRadioTimeout = true;
    gCountyLine.clear();
    gCountyLineIncrementNrs = false;
    gDialogOption = 1;
    w.OpenLogDialog();
}

// Unlike NewLog, this keeps the county line through the dialog and then asks whether it still
// holds.
void OpenLog(EntryWindow& w) {
    gSuspendRadioTimeout = true;
    gDialogOption = 2;
    w.OpenLogDialog();
    if (gCountyLine.isEmpty()) return;
    const QString answer = InputBox(QStringLiteral("\rApprove existing county line counties.\r"),
                                    QStringLiteral("County Line Mode Enabled"), gCountyLine, &w);
    // A blank answer ends county line mode and the number counting that goes with it.
    if (answer.trimmed().isEmpty()) {
        gCountyLine.clear();
        gCountyLineIncrementNrs = false;
    }
}

// Switches the database first when the entry lies in another one, then finds the log there, and
// only then stores the contest and tells the station. The index is that of the menu item, 0 for
// the first slot.
void OpenRecentLog(EntryWindow& w, int index) {
    gCountyLine.clear();
    gCountyLineIncrementNrs = false;
    // Kept for the catch below, which writes it back to the "Database Name" setting.
    const QString savedDatabase = gDatabaseName;
    const QString entry = GetSetting(RecentKey(index + 1), QStringLiteral("None"));
    if (entry == QLatin1String("None")) return;
    try {
        const QString path = TovoLoggerCommon::RecentContestDatabase(entry);
        // Checked before anything is switched, so with a missing file the present log and database
        // stay in use.
        if (!QFileInfo::exists(path)) {
            MsgBox(QStringLiteral("Database file not found."), vbCritical, QStringLiteral("Open error"), &w);
            return;
        }
        Station* s = EntryMenus::StationOf(w);
        // A log in the open database needs no new start of the database and no new station data.
        if (!SameFile(path, gDatabaseName)) {
            gDatabaseName = path;
            SaveSetting(QStringLiteral("Database Name"), path);
            DBInterface::Database_Initialize();
            if (s) {
                // The other database may belong to another station, so the old call is kept for
                // comparison and the country is worked out again only if the call differs.
                const QString call = s->MyCall();
                s->LoadStationInfo();
                if (s->MyCall() != call) s->InitCountry();
                s->LoadStationInfo();
            }
        }
        const QString name = TovoLoggerCommon::RecentContestName(entry);
        gContestType = name;
        const QString nrText = TovoLoggerCommon::RecentContestNr(entry);
        // An entry whose number cannot be read goes into the search as -99999 instead of as the 0
        // that toInt gives for bad text.
        const int nr = VB::IsNumeric(nrText) ? nrText.trimmed().toInt() : -99999;
        const QDateTime start = TovoLoggerCommon::RecentContestDate(entry);
        // The log is looked up by name, start and number together. The start is written out as
        // text in this fixed form, independent of the short date format used in the menu.
        const auto instance =
            DBInterface::GetContestInstance(name, start.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")), nr);
        // The file is there but the log is not. The entry's database is already in use by now, so
        // the open dialog offers the logs of that one.
        if (!instance) {
            CommonWithVemb::WriteErrorLog(QStringLiteral("ContestInstance does not exist in Database - ") + entry);
            MsgBox(QStringLiteral("ContestInstance does not exist in Database"), vbOKOnly,
                   QStringLiteral("Contest Instance Not Found"), &w);
            OpenLog(w);
            return;
        }
        // The station must hold the new log before ContestChanged, which passes on only its type
        // and number.
        if (s) s->SetCurrentContestInstance(instance);
        SaveSetting(QStringLiteral("Contest Type"), gContestType);
        SaveSetting(QStringLiteral("Contest NR"), instance->ContestNR());
        // Adding the log again with its present number keeps the recent list in step with what was
        // opened.
        if (gEntryMenuTargets.AddRecentContest)
            gEntryMenuTargets.AddRecentContest(name, instance->StartDate(), gDatabaseName, instance->ContestNR());
        else
            EntryMenus::Skip(w, QStringLiteral("AddRecentContest"));
        ContestChanged(w, gContestType, instance->ContestNR());
        SetManualRadioModes(w);
        LoadFunctionKeysAndCallHist(w);
        RestartMultiUserModeIfRunning(w);
    } catch (const std::exception&) {
        MsgBox(QStringLiteral("Error opening ") + gDatabaseName, vbCritical, QStringLiteral("Open Error"), &w);
        SaveSetting(QStringLiteral("Database Name"), savedDatabase);
    }
}

// True means that logging may go on, which includes having no log or no database to check. False
// means that the row was missing and the open dialog has already run, so the caller should drop
// what it was doing even if a log was chosen there.
bool CheckOpenLog(EntryWindow& w) {
    Station* s = EntryMenus::StationOf(w);
    const auto log = s ? s->CurrentContestInstance() : nullptr;
    if (!log || !DBInterface::gLogDatabase) return true;
    const int nr = log->ContestNR();
    // A log object can outlive its row, for instance when the row was removed from the database;
    // contacts would then belong to no log.
    if (DBInterface::HasLogRow(nr)) return true;
    CommonWithVemb::WriteErrorLog(QStringLiteral("CheckOpenLog - log number ") + QString::number(nr) +
                                  QStringLiteral(" has no ContestInstance row in ") + gDatabaseName);
    MsgBox(DBInterface::MissingLogRowMessage(nr), vbExclamation, QStringLiteral("Log Not Found"), &w);
    OpenLog(w);
    return false;
}

void OpenDatabase(EntryWindow& w) {
    gSuspendRadioTimeout = true;
    // Both notices are tied to the log, so they may appear again in the other database.
    gQsoPartyNoticeShown = false;
    gBonusCallsShown = false;
    DBInterface::OpenOtherDatabase(&w, QStringLiteral("Open Existing Database"));
    // This and the steps below run whatever was chosen in the dialog; after a cancel they just set
    // the same contest again.
    ContestChanged(w, gContestType, CurrentContestNr());
    RestartMultiUserModeIfRunning(w);
    // Forced, because the messages may differ while mode and run state are the same.
    w.LoadButtons(false, true, false);
    if (gEntryMenuTargets.PacketWindowLoadButtons) gEntryMenuTargets.PacketWindowLoadButtons();
    Station* s = EntryMenus::StationOf(w);
    StatusBarMessage(QStringLiteral("This database is for ") + (s ? s->MyCall() : QString()), false, false, 0);
}

// ================================================================ new database and copy

void NewDatabase(EntryWindow& w) {
    // Makes the file, takes its lock, and only then switches the program over, so a failure up to
    // that point leaves the present database in use. After the switch the new database gets its
    // first log, since the program works on a current log.
    gSuspendRadioTimeout = true;
    const QString path =
        DBInterface::ChooseDatabaseFile(QStringLiteral("Create New Database"), true, DBInterface::kDefaultDatabaseFileName, &w);
    if (path.isEmpty()) return;
    // An existing file is refused rather than overwritten, whatever the file dialog may have
    // asked.
    if (QFileInfo::exists(path)) {
        MsgBox(path + QStringLiteral(" already exists. ") + kCr + kCr +
                   QStringLiteral(" Can not create a new database with the same name."),
               vbCritical, QStringLiteral("Create New Database Error"), &w);
        return;
    }
    // A working file left by a run that ended on the way (a power cut) may be someone's file.
    if (QFileInfo::exists(DBInterface::WorkFileFor(path, DBInterface::kNewDatabaseWorkFile))) {
        MsgBox(QStringLiteral("'hamtemp.db' already exists.  Please rename it before proceeding"), vbCritical,
               QStringLiteral("Error copying database"), &w);
        return;
    }
    {
        // The block limits the hourglass to the making of the file; it is gone before the database
        // is initialized.
        WaitCursor wait;
        StatusBarMessage(QStringLiteral("Creating ") + path + QStringLiteral("."), false, false, 0);
        try {
            // Works on the path alone. gDatabaseName still names the old database here, which the
            // message in the catch relies on.
            DBInterface::MakeDatabaseWithoutLogs(path);
            // A file just made is free unless another copy of the program took it meanwhile.
            if (!SharedCode::HoldDatabaseLock(path))
                throw DatabaseError(path + QStringLiteral(" is in use by another running copy of the program."));
        } catch (const std::exception& e) {
            StatusBarMessage(QString(), false, false, 0);
            MsgBox(QStringLiteral("The new database ") + path + QStringLiteral(" could not be created: ") +
                       QString::fromUtf8(e.what()) + kCr + kCr + QStringLiteral("The database ") + gDatabaseName +
                       QStringLiteral(" stays in use."),
                   vbCritical, QStringLiteral("Create New Database Error"), &w);
            return;
        }
        StatusBarMessage(path + QStringLiteral(" created."), false, false, 0);
    }
    // The point of no return: from here on the new file is the program's database.
    gDatabaseName = path;
    w.mnuSetLogType->setText(QStringLiteral("New Log in Database: ") + path);
    w.mnu_FileOpenLog->setText(QStringLiteral("Open Log in Database: ") + path);
    DBInterface::Database_Initialize();
    // The shutdown flag may have been raised during initialization; no log is then written into
    // the new database.
    if (gIsShuttingDown) return;

    // The first log: the current log object, now a DX log of no particular date, keeping its
    // number and categories.
    Station* s = EntryMenus::StationOf(w);
    std::shared_ptr<ContestInstance> log = s ? s->CurrentContestInstance() : nullptr;
    if (!log) {
        // Without a log to carry over, a fresh one is made and numbered from the new database,
        // which is already the open one.
        log = std::make_shared<ContestInstance>();
        log->SetContestNR(DBInterface::NextContestNR());
        if (s) s->SetCurrentContestInstance(log);
    }
    {
        // The block ends the recordset's life before the schema upgrade changes the database.
        DBInterface::Recordset rs = DBInterface::gLogDatabase->OpenRecordset(QStringLiteral("select * from ContestInstance"));
        rs.AddNew();
        // Name and date have to be set before ToRow, which takes the row's values from the object.
        log->SetContestName(QStringLiteral("DX"));
        log->SetStartDate(QDateTime(QDate(1900, 1, 1), QTime(0, 0), Qt::UTC));
        gContestType = QStringLiteral("DX");
        log->ToRow(&rs);
        rs.Close();
    }
    // Brings back the deleted-contacts log, which went with the other logs.
    DBInterface::UpgradeDatabaseSchema();
    // Comes last, so the station finds the row and the complete tables when it takes up the new
    // log.
    ContestChanged(w, QStringLiteral("DX"), log->ContestNR());
}

// Returns the path of the copy, or an empty text when the choice was cancelled, the file exists
// already or the copy failed. The program stays on its present database in each case.
QString CopyAndCompactDatabase(EntryWindow& w) {
    const QString path =
        DBInterface::ChooseDatabaseFile(QStringLiteral("Database Copy"), true, DBInterface::kDefaultDatabaseFileName, &w);
    if (path.isEmpty()) return {};
    if (QFileInfo::exists(path)) {
        MsgBox(path + QStringLiteral(" already exists.  Choose another name."), vbOKOnly,
               QStringLiteral("Can 't Copy Database!"), &w);
        return {};
    }
    // Placed after the questions, so the file dialog and the first message box keep the normal
    // cursor.
    WaitCursor wait;
    StatusBarMessage(QStringLiteral("Copying database"), false, false, 0);
    try {
        DBInterface::CopyAndCompactTo(path);
    } catch (const std::exception& e) {
        StatusBarMessage(QString(), false, false, 0);
        MsgBox(QStringLiteral("The copy ") + path + QStringLiteral(" could not be written: ") +
                   QString::fromUtf8(e.what()) + kCr + kCr + QStringLiteral("The database ") + gDatabaseName +
                   QStringLiteral(" stays in use."),
               vbCritical, QStringLiteral("Can 't Copy Database!"), &w);
        return {};
    }
    StatusBarMessage(QStringLiteral("DB copied - File/Open to use"), false, false, 0);
    return path;
}

// ================================================================ copy the log to another database

int CopyCurrentLogTo(const QString& targetPath) {
    // Copies the open log with its contacts into another database, renumbering it on both sides if
    // the target could hold that number already. Throws if there is no log or a step fails; the
    // caller shows the message.
    DBInterface::Database* db = DBInterface::gLogDatabase.get();
    const auto instance = gStation ? gStation->CurrentContestInstance() : nullptr;
    if (!db || !instance) throw TovoError(ErrNumber::ObjectNotSet, QStringLiteral("No log is open."));
    const int oldNr = instance->ContestNR();
    // Example: log 5, next free number 9 in the target and 7 here gives 9; with 12 here it gives
    // 12. Log 9 against a next number of 9 keeps its number, as it is not below the target's next
    // one.
    const int targetNext = DBInterface::NextContestNR(targetPath);
    int nr = oldNr;
    // The log's number is taken (or will be) in the target: it moves to a number that is
    // free in both databases.
    if (oldNr < targetNext) nr = std::max(targetNext, DBInterface::NextContestNR());

    // A database is attached outside a transaction; the path is a bound value.
    db->Attach(targetPath, QStringLiteral("target"));
    // The database must be detached on failure as well, and only after the transaction has ended,
    // since SQLite refuses to detach inside one.
    try {
        // Renumbering here and copying there belong to one transaction, so a failed copy does not
        // leave the open log with a new number.
        DBInterface::OneTransaction(*db, [&] {
            if (nr != oldNr) {
                // The log row, its contacts and its off times all refer to the number and must
                // move together, or contacts would be cut off from their log.
                db->ExecuteStrict(QStringLiteral("UPDATE ContestInstance SET ContestNR = ? WHERE ContestNR = ?"),
                                  {nr, oldNr});
                db->ExecuteStrict(QStringLiteral("UPDATE ZUZOR SET ContestNR = ? WHERE ContestNR = ?"), {nr, oldNr});
                // Here the number is stored as text in SubType, so both values are bound as
                // strings. The Type test keeps other lookup rows with the same text untouched.
                db->ExecuteStrict(
                    QStringLiteral("UPDATE Lookup SET SubType = ? WHERE Type = 'Off Times' AND SubType = ?"),
                    {QString::number(nr), QString::number(oldNr)});
            }
            // ContestID is left out, so the value used here is not carried over and the target's
            // column falls back to its own rule.
            const QString logColumns =
                SharedColumns(*db, QStringLiteral("ContestInstance"), QStringLiteral("ContestID")).join(u',');
            // The same column list fills both places of %1. The search uses the new number,
            // because the updates above have already run in this transaction.
            db->ExecuteStrict(QStringLiteral("INSERT INTO target.ContestInstance (%1) SELECT %1 FROM "
                                             "main.ContestInstance WHERE ContestNR = ?")
                                  .arg(logColumns),
                              {nr});
            const QString contactColumns = SharedColumns(*db, QStringLiteral("ZUZOR")).join(u',');
            db->ExecuteStrict(
                QStringLiteral("INSERT INTO target.ZUZOR (%1) SELECT %1 FROM main.ZUZOR WHERE ContestNR = ?")
                    .arg(contactColumns),
                {nr});
        });
    } catch (...) {
        // If the name "target" stayed attached, the next copy could not attach its database under
        // it.
        db->Detach(QStringLiteral("target"));
        throw;
    }
    db->Detach(QStringLiteral("target"));
    // The log object, the settings and the recent list follow only after the transaction has
    // succeeded, so they never name a number the database does not have.
    if (nr != oldNr) {
        instance->SetContestNR(nr);
        SaveSetting(QStringLiteral("Contest NR"), nr);
        RenumberRecentEntries(gDatabaseName, oldNr, nr);
        // The saved query of the current log names its number.
        DBInterface::CreateCurrentContest();
    }
    // The log now has this number in both databases.
    return nr;
}

void CopyContestToDatabase(EntryWindow& w) {
    gSuspendRadioTimeout = true;
    Platform::FileDialogRequest request;
    request.title = QStringLiteral("Copy Contest to an Existing Database");
    request.filter = QStringLiteral("Log databases (*.db)|*.db|All files (*.*)|*.*");
    request.fileName = QStringLiteral("New.db");
    const QString path = Platform::ShowFileDialog(request, &w);
    if (path.isEmpty()) return;
    // Tested before the copy starts, as the log would otherwise be inserted into the very tables
    // it is read from.
    if (SameFile(path, gDatabaseName)) {
        MsgBox(QStringLiteral("The target database can not be the current open database."), vbCritical,
               QStringLiteral("Database Selection Error"), &w);
        StatusBarMessage(QStringLiteral("No contacts were exported."), false, false, 0);
        return;
    }
    // The command adds to a database and does not make one, so a typed name without a file ends
    // here.
    if (!QFileInfo::exists(path)) {
        MsgBox(QStringLiteral("Export contest aborted because the database does not exist.\r\r Can not find: ") + path +
                   QStringLiteral("  "),
               vbCritical, QStringLiteral("Export Into An Existing Database"), &w);
        return;
    }
    // Anything but a clear Yes, such as closing the box, cancels the export.
    if (MsgBox(QStringLiteral("Do you want to Export contacts for ") + gDatabaseName + QStringLiteral(" into ") + path +
                   QStringLiteral("?"),
               vbYesNo, QStringLiteral("Export contacts into ") + path, &w) != vbYes) {
        StatusBarMessage(QStringLiteral("No contacts were exported."), false, false, 0);
        return;
    }
    try {
        CopyCurrentLogTo(path);
        StatusBarMessage(QStringLiteral("Contacts exported successfully"), false, false, 0);
    } catch (const std::exception& e) {
        // Also shows the error for having no open log, in the "number - description" form of
        // ErrorText.
        MsgBox(ErrorText(e), vbOKOnly, QStringLiteral("An error occured importing contacts"), &w);
    }
}

// ================================================================ imports

void ImportADIF(EntryWindow& w) {
    gSuspendRadioTimeout = true;
    CommonWithVemb::Guard(kEntryWindowName, "Form_Load", [&] {
        // The question comes only when the last contact number is known and above 0; without the
        // hook the import goes straight to the file choice. A return here leaves the lambda, after
        // which the command has nothing more to do.
        if (gEntryMenuTargets.LastQSONrFor && gEntryMenuTargets.LastQSONrFor(w.RadioNr()) > 0 &&
            MsgBox(QStringLiteral("This contest already has contacts, do you want to import anyway?"), vbYesNo,
                   QStringLiteral("ADIF"), &w) == vbNo)
            return;
        const QString path = TovoLoggerCommon::ChooseADIFFile(QString(), false);
        if (path.isEmpty()) return;
        // Created after the file choice, so the hourglass covers only the import itself.
        TovoLoggerCommon::Hourglass hourglass;
        TovoLoggerCommon::ImportADIF(path);
    });
}

void RecoverTransactionLog(EntryWindow& w) {
    gSuspendRadioTimeout = true;
    CommonWithVemb::Guard(kEntryWindowName, "Form_Load", [&] {
        const QString title = QStringLiteral("Recover QSOs from a Transaction Log");
        // Recovery needs a database without logged contacts, so that recovered ones are not mixed
        // with those already there.
        if (DBInterface::CountLogRows() > 0) {
            MsgBox(QStringLiteral("Recovery must be made into an empty database. Choose File/New Database to create "
                                  "one, then create a new contest of the type you would like to recover."),
                   vbExclamation, title, &w);
            return;
        }
        const QString path = TovoLoggerCommon::ChooseTransactionLogFile(QString(), false);
        if (path.isEmpty()) return;
        // The current database's own transaction log is refused as a source, since the import
        // would read the file that records this database's changes.
        if (SameFile(path, TovoLoggerCommon::TransactionLogFileName())) {
            MsgBox(QStringLiteral("You cannot recover into this database.  Choose File/New Database to create one, "
                                  "then create a new contest of the type you would like to recover."),
                   vbExclamation, title, &w);
            return;
        }
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // A local object restores the cursor when the import throws as well as when it ends
        // normally.
        struct Restore {
            ~Restore() { QApplication::restoreOverrideCursor(); }
        } restore;
        TovoLoggerCommon::ImportTransactionLog(path);
    });
}

}  // namespace LogDbCommands
