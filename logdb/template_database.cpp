#include "logdb/template_database.h"

#include <QFile>
#include <QFileInfo>

#include "logdb/database.h"

namespace DBInterface {

namespace {
QString ReadResource(const QString& name) {
    QFile f(QStringLiteral(":/logdb/") + name);
    if (!f.open(QIODevice::ReadOnly))
        throw DatabaseError(QStringLiteral("The database template '%1' is missing from the program.").arg(name));
    return QString::fromUtf8(f.readAll());
}
}  // namespace

QString TemplateSchemaSql() { return ReadResource(QStringLiteral("schema.sql")); }

QString TemplateSeedSql() { return ReadResource(QStringLiteral("seed.sql")); }

void CreateTemplateDatabase(const QString& path) {
    if (QFileInfo::exists(path)) throw DatabaseError(QStringLiteral("Database '%1' already exists.").arg(path));
    const QString schema = TemplateSchemaSql();
    const QString seed = TemplateSeedSql();
    // Built under a working name and renamed when complete.
    const QString work = path + QStringLiteral(".new");
    for (const char* suffix : {"", "-wal", "-shm"}) QFile::remove(work + QLatin1String(suffix));
    {
        auto db = Database::CreateEmpty(work);
        OneTransaction(*db, [&] {
            db->ExecuteScript(schema);
            db->ExecuteScript(seed);
        });
        db->ExecuteStrict(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    }
    for (const char* suffix : {"-wal", "-shm"}) QFile::remove(work + QLatin1String(suffix));
    if (!QFile::rename(work, path)) {
        QFile::remove(work);
        throw DatabaseError(QStringLiteral("Cannot create database '%1'.").arg(path));
    }
}

}  // namespace DBInterface
