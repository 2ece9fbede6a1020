#pragma once
// Database work that one statement cannot cut into breaths (an aggregate over a big log, a
// sort of its rows) run while long work shows its bar: on a thread of its own with a
// connection of its own to the same file, the windows answering meanwhile. The rest of the
// program stays on the windows' thread; only the rows or values come back from there.
//
// The other connection sees what is committed. Without long work running, with a transaction
// open on the database (its rows are not committed yet), or on a small database, the work runs
// on the database itself, here.

#include <QString>
#include <QVariantList>
#include <functional>

#include "logdb/database.h"
#include "logdb/recordset.h"

namespace DBInterface {

// A database smaller than this is read whole in well under a tenth of a second (some 20,000
// contacts): its statements run here, sparing a thread and a connection's set-up. Tests set 0.
inline qint64 gAsideFromBytes = 8 << 20;

// Runs job on db's file: aside while the current long work breathes, or here on db. Returns
// when job has ended and rethrows what it threw; the operator's Cancel interrupts its
// statement and throws WorkCancelled. job must touch nothing but the database it is given.
void RunAside(Database& db, const std::function<void(Database&)>& job);

// OpenRecordset with its query run aside: the recordset belongs to db as OpenRecordset's would
// (its edits, finds and requeries go to db).
Recordset OpenRecordsetAside(Database& db, const QString& sql, RecordsetKind kind = RecordsetKind::Snapshot,
                             const QVariantList& params = {});

}  // namespace DBInterface
