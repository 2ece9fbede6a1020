#pragma once
// Small routines of the log database that the rest of the database layer and many windows
// share. None of them reports an error: failures go to the caller's handler.

#include <QDateTime>
#include <QString>
#include <QVariantList>
#include <functional>
#include <memory>

#include "logdb/database.h"
#include "logdb/recordset.h"

namespace DBInterface {

// Runs a statement on the log database (rows breaking a key are skipped).
void ExecuteSQL(const QString& sql, const QVariantList& params = {});

// Runs a statement on db; an empty db is first set to the log database.
void ExecuteSQLOnDatabase(const QString& sql, std::shared_ptr<Database>& db, const QVariantList& params = {});

// The field of the recordset's last row as text ("" for Null); "" without moving when the
// recordset has no rows. The call is not used.
QString GetElement(const QString& call, const QString& fieldName, Recordset& rs);

// Day of the year of the first row's time stamp, read from a clone; for no rows, that of the
// current contest's start.
int FirstContactDayOfYear(const Recordset& rs);

// Shows the log-type selection dialog modally.
void ShowLogTypeSelection();

// The database's read counters with their change since the previous call, for the trace.
QString DatabaseReadStats();

// Where the contest framework plugs in: the start of the current contest (for
// FirstContactDayOfYear) and the log-type selection dialog. Until it does, the start is
// unknown (an error) and the dialog does not show.
inline std::function<QDateTime()> gCurrentContestStartHook;
inline std::function<void()> gShowLogTypeSelectionHook;

}  // namespace DBInterface
