/*
 * Builds a new log database from schema and seed scripts stored in the program's Qt resources, and
 * hands out the schema as single statements. CreateTemplateDatabase runs the scripts whole, while
 * TemplateTableStatements filters the list that TemplateSchemaStatements splits. The new file is
 * filled under a working name, closed, and only then given its real name.
 */
#include "logdb/template_database.h"

#include <QFile>
#include <QFileInfo>

#include "core/error_handler.h"
#include "logdb/country.h"
#include "logdb/country_file.h"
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

QStringList TemplateSchemaStatements() {
    QString text;
    // Comment lines go first, so a semicolon in one cannot cut a statement. The split below knows
    // no SQL: the schema must keep semicolons out of string literals, trigger bodies and comments
    // that follow code on a line.
    for (const QString& line : TemplateSchemaSql().split(QLatin1Char('\n')))
        if (!line.trimmed().startsWith(QLatin1String("--"))) text += line + QLatin1Char('\n');
    QStringList statements;
    for (const QString& s : text.split(QLatin1Char(';')))
        if (!s.trimmed().isEmpty()) statements << s.trimmed();
    return statements;
}

QStringList TemplateTableStatements(const QString& table) {
    QStringList result;
    // The closing " (" makes the name match whole, so a table whose name merely begins the same is
    // not taken. An unknown table gives an empty list.
    const QString create = QStringLiteral("CREATE TABLE ") + table + QStringLiteral(" (");
    const QString on = QStringLiteral(" ON ") + table + QStringLiteral(" (");
    for (const QString& s : TemplateSchemaStatements()) {
        if (s.startsWith(create, Qt::CaseInsensitive))
            result.prepend(s);
        else if (s.startsWith(QLatin1String("CREATE"), Qt::CaseInsensitive) && s.contains(QLatin1String(" INDEX ")) &&
                 s.contains(on, Qt::CaseInsensitive))
            result << s;
    }
    return result;
}

void CreateTemplateDatabase(const QString& path, const QString& countryFile) {
    if (QFileInfo::exists(path)) throw DatabaseError(QStringLiteral("Database '%1' already exists.").arg(path));
    // Both scripts are read before any file is made, so a missing resource leaves nothing on disk.
    const QString schema = TemplateSchemaSql();
    const QString seed = TemplateSeedSql();
    // Built under a working name and renamed when complete.
    const QString work = path + QStringLiteral(".new");
    // Clears what an interrupted attempt left; an old -wal file must not be applied to the new
    // database.
    for (const char* suffix : {"", "-wal", "-shm"}) QFile::remove(work + QLatin1String(suffix));
    {
        auto db = Database::CreateEmpty(work);
        OneTransaction(*db, [&] {
            db->ExecuteScript(schema);
            db->ExecuteScript(seed);
            if (countryFile.isEmpty() || !QFileInfo(countryFile).isFile()) return;
            try {
                CountryFile::ImportInto(*db, countryFile);
            } catch (const std::exception& e) {
                // The import has undone its own part; the operator is told to import at start.
                CommonWithVemb::WriteErrorLog(QStringLiteral("CreateTemplateDatabase - ") + countryFile +
                                              QStringLiteral(" - ") + QString::fromUtf8(e.what()));
            }
        });
        // Moves everything from the write-ahead log into the main file, since only that file is
        // renamed. The block then closes the database before the rename.
        db->ExecuteStrict(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    }
    for (const char* suffix : {"-wal", "-shm"}) QFile::remove(work + QLatin1String(suffix));
    // QFile::rename does not overwrite, so a file that has appeared at path meanwhile is kept and
    // the call fails.
    if (!QFile::rename(work, path)) {
        QFile::remove(work);
        throw DatabaseError(QStringLiteral("Cannot create database '%1'.").arg(path));
    }
    CountryTables::AdoptedFileRenamed(work, path);
}

}  // namespace DBInterface
