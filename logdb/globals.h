#pragma once
// Program-wide handles of the log database module, shared by every part that touches the
// database. Transactions belong to a database here (Database::BeginTransaction,
// OneTransaction), so the classic engine's default workspace has no handle of its own.

#include <QString>
#include <memory>

#include "logdb/database.h"
#include "logdb/recordset.h"

namespace DBInterface {

// Path of the open log database (setting "Database Name").
inline QString gDatabaseName;
// The open log database.
inline std::shared_ptr<Database> gLogDatabase;
// The same open database, always set together with gLogDatabase; look-ups and read-only
// queries use it.
inline std::shared_ptr<Database> gLogDatabaseRef;
// The data folder's master call-sign database, "Tovo_Calls.db".
inline QString gCallsDatabasePath;
// The master call-sign database, open only when its file exists.
inline std::shared_ptr<Database> gCallsDatabase;
// Read-only table-type recordset on Prefixes in the order of its index "Prefix".
inline Recordset gPrefixesTable;

// Forgets every handle (the databases close when no recordset holds them any more).
void CloseLogDatabaseHandles();

}  // namespace DBInterface
