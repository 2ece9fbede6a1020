#pragma once
// The SQL layer of the log database: one SQLite connection per open database file.
//
// How the log's classic SQL is written for this engine. Every statement and every fragment
// that contest rules hand to the framework follows these rules:
//
//  - Names: tables and columns keep their classic names. The column Default of table Settings
//    is a keyword here and is written "Default" (double quotes).
//  - Texts compare without regard to case because every text column is COLLATE NOCASE. An
//    expression that is not a plain column (a function result, a concatenation) compares with
//    case; add COLLATE NOCASE where the classic SQL relied on case-blind comparison.
//  - Values from outside (typed text, spots, network records, files) are bound parameters
//    ("?" and a value list). Where a fragment must carry a value as text, it goes through
//    SqlText(value) (a quoted literal); a date-time through SqlDateTime(value).
//  - Date-times are UTC text 'YYYY-MM-DD HH:MM:SS'. A literal #2014-09-01 13:05:09# becomes
//    '2014-09-01 13:05:09'; "TS + 1 second" becomes datetime(TS, '+1 second'); Now() becomes
//    datetime('now').
//  - Booleans are 0/1: "= True" becomes "<> 0", "= False" becomes "= 0".
//  - Band holds the band plan's MHz value and compares with the same literal (Band = 1.8).
//  - Wildcards of LIKE are % and _ : LIKE '*CONN' becomes LIKE '%CONN', '?' becomes '_'.
//  - Functions: val, left, right, mid, len, ucase, lcase, cint, clng, cstr, int, fix, isnull,
//    datepart, year, month, day, hour, minute, second behave as in the classic SQL (they are
//    registered on every connection). left(, right( and isnull( are keywords of this engine's
//    grammar; the layer rewrites them to function calls, so fragments keep them as they are.
//    IIf(c, a, b) and InStr(s, t) exist under the names iif and instr; "&" becomes "||";
//    Mod becomes %.
//  - DELETE * FROM t is accepted (the layer drops the "*"). SELECT TOP n ... becomes
//    SELECT ... LIMIT n. SELECT ... INTO t FROM ... becomes CREATE TABLE t AS SELECT ....
//    x = Null / x <> Null become x IS NULL / x IS NOT NULL.
//  - Another database file (Jet's IN 'file') is attached under an alias: Database::Attach,
//    then alias.Table in the statement, then Detach.
//  - A crosstab (TRANSFORM ... PIVOT) is a GROUP BY query whose rows are pivoted in C++.
//  - Saved queries are views (Database::CreateSavedQuery). A view over one table keeps the
//    rows' identity, so a recordset opened on it can add and edit rows.
//  - Indexes that ignore Nulls are partial indexes (WHERE column IS NOT NULL). A column change
//    (ALTER COLUMN) has no counterpart: the widths live in the template's declared types.
//  - Data-changing statements run through Execute skip a row that would break a key, as the
//    classic engine did without its fail-on-error option: INSERT and UPDATE run as
//    INSERT OR IGNORE and UPDATE OR IGNORE. ExecuteStrict fails instead.
//  - Every statement outside a transaction commits on its own (one contact, one commit);
//    imports and bulk changes run in OneTransaction, all or nothing.
//
// Connections use WAL journaling with synchronous=FULL: a committed row survives a crash of
// the program or of the machine.

#include <QDateTime>
#include <QHash>
#include <QSqlQuery>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <exception>
#include <memory>
#include <stdexcept>
#include <utility>

#include "logdb/db_error.h"

namespace DBInterface {

class Recordset;

// The literal form of a text inside SQL: between apostrophes, apostrophes doubled.
// The one quoting helper of the code base.
QString SqlText(const QString& value);

// A date-time as its SQL literal: 'YYYY-MM-DD HH:MM:SS' (UTC).
QString SqlDateTime(const QDateTime& value);

// The stored text form of a date-time, without apostrophes.
QString DateTimeToSql(const QDateTime& value);

// Reads a stored date-time (also 'YYYY-MM-DD' and ISO forms with "T"); an invalid
// QDateTime when the value is Null or no date.
QDateTime SqlToDateTime(const QVariant& value);

// The kinds of recordsets. Table and Dynaset can add and edit rows when they come from one
// table (or a view over one table); Snapshot and ForwardOnly are read-only.
enum class RecordsetKind { Table, Dynaset, Snapshot, ForwardOnly };

class Database : public std::enable_shared_from_this<Database> {
public:
    enum class Access { ReadWrite, ReadOnly };

    // Opens an existing database file; throws DatabaseError when the file is missing or is not
    // a database.
    static std::shared_ptr<Database> Open(const QString& path, Access access = Access::ReadWrite);

    // Makes a new, empty database file (none may exist at the path).
    static std::shared_ptr<Database> CreateEmpty(const QString& path);

    // Why the file at path is no sound database, in words ("the file is empty", "it is not a
    // database file", "it is damaged: ..."); "" when it is one and passes the engine's quick
    // integrity check. The file is only read.
    static QString FileFault(const QString& path);

    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    const QString& Path() const { return m_path; }
    const QString& ConnectionName() const { return m_connectionName; }
    bool IsReadOnly() const { return m_access == Access::ReadOnly; }
    QSqlDatabase Connection() const;

    // Runs one statement; INSERT and UPDATE skip rows that would break a key. Returns the
    // number of rows changed.
    int Execute(const QString& sql, const QVariantList& params = {});
    // Runs one statement and fails on any error, key violations included.
    int ExecuteStrict(const QString& sql, const QVariantList& params = {});
    // Runs a script of several statements (the template's DDL); fails at the first error.
    void ExecuteScript(const QString& script);

    Recordset OpenRecordset(const QString& sql, RecordsetKind kind = RecordsetKind::Dynaset,
                            const QVariantList& params = {});
    Recordset OpenRecordset(const QString& sql, const QVariantList& params);
    // A table-type recordset on a whole table, ordered by indexColumn when given (for Seek).
    Recordset OpenTable(const QString& table, const QString& indexColumn = {},
                        Access access = Access::ReadWrite);

    // First column of the first row; a Null QVariant when there is no row. The statement is
    // prepared once per text and connection and kept: the dupe and multiplier questions ask the
    // same texts with new values again and again.
    QVariant Scalar(const QString& sql, const QVariantList& params = {});

    // Replaces the saved query (view) of that name. A temporary one lives only as long as this
    // connection and never reaches the file (the working queries of a window).
    void CreateSavedQuery(const QString& name, const QString& selectSql, bool temporary = false);
    void DeleteSavedQuery(const QString& name);

    bool HasTable(const QString& name);
    bool HasColumn(const QString& table, const QString& column);

    // Another database file under an alias, for statements that name alias.Table.
    void Attach(const QString& path, const QString& alias);
    void Detach(const QString& alias);

    // Rows changed by statements on this connection since it was opened.
    qint64 TotalChanges();
    // The rowid of the last row inserted on this connection.
    qint64 LastInsertRowid();

    // A query prepared with the statement text. Inside a transaction the prepared statement is
    // kept and reused until the transaction ends (bulk work prepares each text once); the
    // caller binds by position, executes and calls finish().
    QSqlQuery PreparedQuery(const QString& text);

    // Page reads of this connection: from the file and from the cache.
    struct ReadCounters {
        qint64 diskReads = 0;
        qint64 cacheReads = 0;
    };
    ReadCounters ReadStatistics() const;

    // Statements of this connection stepped but not yet reset. While one is, SQLite keeps the
    // connection's implicit transaction open and nothing it writes reaches the file.
    QStringList ActiveStatements() const;

    // Transactions nest (savepoints); used through Transaction / OneTransaction.
    void BeginTransaction();
    void CommitTransaction();
    void RollbackTransaction();
    int TransactionDepth() const { return m_depth; }

    // Copies the whole database, compacted, into a new file (none may exist at the path).
    void CompactInto(const QString& path);

    // The classic keywords that this engine's grammar reserves, rewritten (see the header).
    static QString Normalize(const QString& sql);

private:
    Database(QString path, Access access);
    void OpenConnection(bool mustExist);
    int Run(const QString& sql, const QVariantList& params, bool skipKeyFailures);

    QString m_path;
    Access m_access;
    QString m_connectionName;
    int m_depth = 0;
    QHash<QString, QSqlQuery> m_prepared;
    // Scalar's statements by their text as the caller wrote it; reset after each use, so none
    // holds a read transaction open.
    QHash<QString, QSqlQuery> m_scalarQueries;
};

// A transaction on a database: rolled back when destroyed without Commit.
class Transaction {
public:
    explicit Transaction(Database& db);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void Commit();

private:
    Database* m_db;
    bool m_open = true;
};

// Runs work as one transaction: every change is kept, or (on an exception, which goes on to
// the caller) none.
template <class Work>
decltype(auto) OneTransaction(Database& db, Work&& work) {
    Transaction t(db);
    if constexpr (std::is_void_v<decltype(work())>) {
        work();
        t.Commit();
    } else {
        decltype(auto) result = work();
        t.Commit();
        return result;
    }
}

}  // namespace DBInterface
