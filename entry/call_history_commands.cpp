/*
 * Fills the call history from a file or from the current log, and exports it. The functions pick
 * the source and leave reading and writing to shared routines. Whatever changes the table ends
 * with ForgetLookedUpHistory, because the window's contact holds a record read before the change.
 */
#include "entry/call_history_commands.h"

#include <QDir>

#include "contest/contest.h"
#include "contest/contest_instance.h"
#include "core/file_utils.h"
#include "core/globals.h"
#include "station/station.h"
#include "entry/entry_window.h"
#include "logdb/call_history.h"
#include "logdb/call_history_file.h"
#include "logdb/contact.h"
#include "logdb/database.h"
#include "logdb/globals.h"
#include "windows/log_window.h"
#include "logdb/recordset.h"
#include "logdb/shared_routines.h"
#include "platform/data_folder.h"
#include "platform/msg_box.h"

namespace CallHistoryCommands {

void ForgetLookedUpHistory(EntryWindow& w) {
    if (const auto contact = w.contact()) contact->CallHist()->Lookup(QStringLiteral("X0XXXX"));
}

void OfferContestCallHistory(EntryWindow& w) {
    const auto contest = gStation ? gStation->CurrentContest() : nullptr;
    const auto instance = gStation ? gStation->CurrentContestInstance() : nullptr;
    if (!contest) return;
    // The working directory belongs to the whole process. Setting it first lets a relative file
    // name resolve against the data folder, both in the existence check and in the import.
    QDir::setCurrent(Platform::DataFolder());
    QString subtype = instance ? instance->SubType() : QString();
    const QString file = DBInterface::GetCallHistFileName(contest->name(), subtype);
    if (file.isEmpty() || !SharedCode::FileExists(file)) return;
    const QString text = QStringLiteral("\r\nLarge call history file imports can take several minutes. \r\n\r\n"
                                        "Should the associated Call History file be imported now?\r\n") +
                         file + QStringLiteral("\r\n\r\n");
    if (MsgBox(text, vbYesNo, QStringLiteral("Load Associated Call History File")) != vbYes) return;
    gSuspendRadioTimeout = true;
    TovoLoggerCommon::ImportCallHistFromFile(file);
    ForgetLookedUpHistory(w);
}

void Import(EntryWindow& w, int) {
    TovoLoggerCommon::ImportCallHistFromFile(QString());
    ForgetLookedUpHistory(w);
}

void Export(EntryWindow&, int) { TovoLoggerCommon::ExportCallHistory(); }

void UpdateFromLog(EntryWindow& w, int index) {
    // One transaction: a failure half-way leaves the call history as it was, also the one
    // emptied first.
    const bool walked = DBInterface::OneTransaction(*DBInterface::gLogDatabase, [&] {
        if (index == 1) DBInterface::ExecuteSQL(QStringLiteral("DELETE * from CallHist"));
        LogWindow::Log* log = LogWindow::Instance();
        if (!log) return false;
        // Must come before LogRecordset, which supplies the rows for the walk.
        log->ForceTS();
        DBInterface::Recordset rows = log->LogRecordset();
        // An empty log counts as a failure, so with index 1 the history deleted above is restored
        // instead of staying empty.
        if (rows.RecordCount() == 0) return false;
        for (rows.MoveFirst(); !rows.Eof(); rows.MoveNext()) DBInterface::AddToCallHist(rows);
        return true;
    });
    // After a failed update the table is unchanged, so the contact may keep its record.
    if (walked) ForgetLookedUpHistory(w);
}

}  // namespace CallHistoryCommands
