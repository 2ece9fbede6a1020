#pragma once
// Program-wide state that the entry windows' logging road reads and sets. The road itself is
// EntryWindow's (LogContact, LogContact2, ConfirmInvalidQSO, LogThenPop, LogThenGrab).

#include <QString>

#include "entry/entry_keys.h"
#include "logdb/database.h"

// A call was popped from the call stack for this attempt; cleared by every logging attempt.
inline bool gStackedCallPopped = false;

namespace TovoLoggerCommon {

// The warning of the QSO-party county check: that county is not logged.
void RejectCountyExchange(const QString& county);

// Where a new log row is written: the log window's recordset while it is open, else own, opened
// here on the log with no rows.
DBInterface::Recordset& LogRowsRecordset(DBInterface::Recordset& own);

}  // namespace TovoLoggerCommon
