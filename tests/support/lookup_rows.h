#pragma once
// Small lists of table Lookup for tests, and a fresh log database to hold them. The exchange
// look-ups remember their last answers, so each list change forgets them.

#include <QString>
#include <initializer_list>
#include <memory>
#include <utility>

#include "logdb/exchange_lookups.h"
#include "logdb/globals.h"
#include "logdb/template_database.h"

namespace TestSupport {

// A log database made from the template at path, open as the log database.
inline std::shared_ptr<DBInterface::Database> OpenFreshLogDatabase(const QString& path) {
    DBInterface::CloseLogDatabaseHandles();
    DBInterface::gDatabaseName = path;
    DBInterface::CreateTemplateDatabase(path);
    auto db = DBInterface::Database::Open(path);
    DBInterface::gLogDatabase = db;
    DBInterface::gLogDatabaseRef = db;
    TovoLoggerCommon::ClearExchangeLookupMemos();
    return db;
}

// Rows (abbreviation, key) of a Lookup type.
inline void AddLookupRows(const QString& type, std::initializer_list<std::pair<const char*, const char*>> rows) {
    for (const auto& [abbreviation, key] : rows)
        DBInterface::gLogDatabase->ExecuteStrict(
            QStringLiteral("insert into Lookup (Type, Abbreviation, Key) values (?, ?, ?)"),
            {type, QString::fromUtf8(abbreviation), QString::fromUtf8(key)});
    TovoLoggerCommon::ClearExchangeLookupMemos();
}

}  // namespace TestSupport
