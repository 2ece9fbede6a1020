#pragma once
// Pieces shared by the database and recordset code of the SQL layer; not for other callers.

#include <QString>
#include <QVariant>
#include <optional>

struct sqlite3;
struct sqlite3_stmt;

namespace DBInterface::Internal {

// A SELECT that reads one table or view without grouping, so each result row is one row of
// that source: "select <list> from <source> [where ...] [order by ...]".
struct SingleSource {
    QString selectList;
    QString source;
    QString rest;
};
std::optional<SingleSource> SingleSourceOf(const QString& sql);

// The form in which a value is bound: date-times as UTC text, single-precision values as
// the decimal value they stand for, booleans as 0/1.
QVariant ToSqlValue(const QVariant& value);

// Whether writing value into a field that holds stored (as read back) would leave it as it is.
bool SameStoredValue(const QVariant& stored, const QVariant& value);

// The whole-number types a value can hold, bound and stored as SQLite integers.
bool IsIntegerType(int typeId);

// Binds a value as every statement of the layer that is stepped directly binds it (1-based i),
// and reads a result column as a recordset holds it.
int BindValue(sqlite3_stmt* statement, int i, const QVariant& value);
QVariant ColumnValue(sqlite3_stmt* statement, int i);

// The connection's own handle, for the functions and counters that QtSql does not offer.
sqlite3* HandleOf(const QString& connectionName);

// Registers the classic SQL functions on a connection.
void RegisterJetFunctions(sqlite3* db);
// The function by which a rescore's walk hands its rows to one UPDATE (walked_rows.cpp).
void RegisterWalkFunctions(sqlite3* db);

// The name of the column that carries a row's identity through views and recordsets.
inline const QString kRowidColumn = QStringLiteral("__rowid");

bool IsPlainIdentifier(const QString& name);

}  // namespace DBInterface::Internal
