#include "entry/call_history_commands.h"

#include "entry/entry_window.h"
#include "logdb/call_history.h"
#include "logdb/call_history_file.h"
#include "logdb/contact.h"
#include "logdb/log_window.h"
#include "logdb/recordset.h"
#include "logdb/shared_routines.h"

namespace CallHistoryCommands {

void ForgetLookedUpHistory(EntryWindow& w) {
    if (const auto contact = w.contact()) contact->CallHist()->Lookup(QStringLiteral("X0XXXX"));
}

void Import(EntryWindow& w, int) {
    TovoLoggerCommon::ImportCallHistFromFile(QString());
    ForgetLookedUpHistory(w);
}

void Export(EntryWindow&, int) { TovoLoggerCommon::ExportCallHistory(); }

void UpdateFromLog(EntryWindow& w, int index) {
    if (index == 1) DBInterface::ExecuteSQL(QStringLiteral("DELETE * from CallHist"));
    LogWindow::Log* log = LogWindow::Instance();
    if (!log) return;
    log->ForceTS();
    DBInterface::Recordset rows = log->LogRecordset();
    if (rows.RecordCount() == 0) return;
    for (rows.MoveFirst(); !rows.Eof(); rows.MoveNext()) DBInterface::AddToCallHist(rows);
    ForgetLookedUpHistory(w);
}

}  // namespace CallHistoryCommands
