/*
 * Serves callers with small operations on the open log database, gLogDatabase: running statements,
 * reading single values from a recordset, reporting read counters and dropping the handles. The
 * statement and counter routines reach the database through SharedRoutinesLogDatabase, which
 * throws when no log is open, so callers need a handler. Two function hooks supply the contest
 * start and the selection dialog.
 */
#include "logdb/shared_routines.h"

#include "logdb/globals.h"
#include "logdb/logged_calls.h"

namespace DBInterface {

namespace {

Database& SharedRoutinesLogDatabase() {
    if (!gLogDatabase)
        throw DatabaseError(QStringLiteral("Object variable or With block variable not set"), 91);
    return *gLogDatabase;
}

struct ReadStatsState {
    QString connection;
    qint64 disk = 0, cache = 0, readAhead = 0;
};

ReadStatsState& PreviousReads() {
    static ReadStatsState s;
    return s;
}

}  // namespace

void CloseLogDatabaseHandles() {
    gLogDatabaseRef.reset();
    gLogDatabase.reset();
    gCallsDatabase.reset();
    // The list of logged calls belongs to the log that closes.
    MarkLoggedCallsNotLoaded();
}

void ExecuteSQL(const QString& sql, const QVariantList& params) { SharedRoutinesLogDatabase().Execute(sql, params); }

void ExecuteSQLOnDatabase(const QString& sql, std::shared_ptr<Database>& db, const QVariantList& params) {
    if (!db) {
        // Called only for its throw: with no log open it leaves before db is touched. After the
        // assignment the caller shares ownership, so the database object outlives
        // CloseLogDatabaseHandles for as long as db is held.
        SharedRoutinesLogDatabase();
        db = gLogDatabase;
    }
    db->Execute(sql, params);
}

QString GetElement(const QString& /*call*/, const QString& fieldName, Recordset& rs) {
    if (rs.Bof() && rs.Eof()) return {};
    rs.MoveLast();
    return rs.Field(fieldName).toString();
}

int FirstContactDayOfYear(const Recordset& rs) {
    // Moving the clone leaves the caller's current row where it was; GetElement, by contrast,
    // moves the recordset it is given.
    Recordset clone = rs.Clone();
    if (clone.Bof() && clone.Eof()) {
        if (!gCurrentContestStartHook)
            throw DatabaseError(QStringLiteral("Object variable or With block variable not set"), 91);
        return gCurrentContestStartHook().toUTC().date().dayOfYear();
    }
    clone.MoveFirst();
    const QDateTime ts = SqlToDateTime(clone.Field(QStringLiteral("ts")));
    if (!ts.isValid()) throw DatabaseError(QStringLiteral("Type mismatch"), 13);
    return ts.date().dayOfYear();
}

void ShowLogTypeSelection() {
    if (gShowLogTypeSelectionHook) gShowLogTypeSelectionHook();
}

QString DatabaseReadStats() {
    const Database& db = SharedRoutinesLogDatabase();
    const Database::ReadCounters now = db.ReadStatistics();
    ReadStatsState& prev = PreviousReads();
    // The counters belong to a connection; another database starts them again from 0.
    if (prev.connection != db.ConnectionName()) prev = ReadStatsState{db.ConnectionName()};
    // The engine has no read-ahead cache: its counter stays 0.
    const qint64 readAhead = 0;
    // With 120 disk reads at the previous call and 150 now, the line shows 150 / 30. A first call
    // compares with 0 and shows the same figure twice.
    const QString text =
        QStringLiteral("Number of reads/Reads since last\r\n") +
        QStringLiteral("Regular reads: %1 / %2\r\n").arg(now.diskReads).arg(now.diskReads - prev.disk) +
        QStringLiteral("Cached reads: %1 / %2\r\n").arg(now.cacheReads).arg(now.cacheReads - prev.cache) +
        QStringLiteral("Cached reads from read-ahead cache: %1 / %2").arg(readAhead).arg(readAhead - prev.readAhead);
    prev.disk = now.diskReads;
    prev.cache = now.cacheReads;
    prev.readAhead = readAhead;
    return text;
}

}  // namespace DBInterface
