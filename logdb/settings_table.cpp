/*
 * Looks up default settings in table Settings of the open log and fills that table from the text
 * file of defaults. LogSettingsCatalog::Find answers from a copy in memory and queries the table
 * for a key it has not met yet. LoadDefaultSettings rewrites the table and
 * AddMissingDefaultSettings adds absent keys; both call Forget afterwards so that the copy does
 * not serve old rows. The General/Version row is written last and so marks a complete load, and
 * DefaultSettingsVersion reads the same row from the file.
 */
#include "logdb/settings_table.h"

#include <QFile>
#include <QHash>
#include <QSet>
#include <QStringList>
#include <QTextStream>
#include <memory>
#include <mutex>
#include <optional>

#include "core/error_handler.h"
#include "core/errors.h"
#include "core/settings_store.h"
#include "core/vb_compat.h"
#include "logdb/database.h"
#include "logdb/globals.h"
#include "platform/data_folder.h"

namespace DBInterface {

// With no log open the recordset comes back unopened, so callers must test IsOpen before Eof. An
// empty section matches the key in whatever section it stands.
Recordset OpenSettingsRow(const QString& key, const QString& section) {
    if (!gLogDatabase) return {};
    if (section.isEmpty())
        return gLogDatabase->OpenRecordset(QStringLiteral("Select * from Settings where Keyy = ?"),
                                           RecordsetKind::Snapshot, {key});
    return gLogDatabase->OpenRecordset(QStringLiteral("Select * from Settings where Keyy = ? and Section = ?"),
                                       RecordsetKind::Snapshot, {key, section});
}

LogSettingsCatalog& LogSettingsCatalog::Instance() {
    static LogSettingsCatalog catalog;
    return catalog;
}

bool LogSettingsCatalog::IsOpen() const { return gLogDatabase != nullptr; }

namespace {

// The catalog's rows as read, per key in capitals: the entry window asks for a dozen settings
// on every change of the call field. Only the load of the defaults file writes the table; a
// database opened since starts the copy afresh.
struct SettingsCopy {
    // Guards the three members below; hold it for each access to them.
    std::mutex lock;
    // Tells which database the entries came from. It is compared and never dereferenced.
    const Database* source = nullptr;
    // Catches a database that was closed and replaced by one at the same address: the pointers are
    // then equal, but this has expired.
    std::weak_ptr<Database> sourceAlive;
    // An empty optional records that the table has no such key, so a missing setting is not
    // queried again either.
    QHash<QString, std::optional<SettingsCatalog::Entry>> entries;
};

SettingsCopy& Copy() {
    static SettingsCopy copy;
    return copy;
}

}  // namespace

// Takes the lock twice, around the lookup and around the store, and leaves it free during the
// query so that other callers need not wait for the database.
std::optional<SettingsCatalog::Entry> LogSettingsCatalog::Find(const QString& key) const {
    // A shared pointer of its own keeps the database alive until the call ends, even if the log is
    // closed meanwhile.
    const std::shared_ptr<Database> db = gLogDatabase;
    if (!db) return std::nullopt;
    SettingsCopy& copy = Copy();
    const QString name = key.toUpper();
    {
        std::lock_guard<std::mutex> guard(copy.lock);
        if (copy.source != db.get() || copy.sourceAlive.expired()) {
            copy.entries.clear();
            copy.source = db.get();
            copy.sourceAlive = db;
        }
        const auto known = copy.entries.constFind(name);
        if (known != copy.entries.constEnd()) return *known;
    }
    Recordset rs = OpenSettingsRow(key);
    std::optional<Entry> entry;
    if (rs.IsOpen() && !rs.Eof())
        entry = Entry{rs.Field(QStringLiteral("Section")).toString(), rs.Field(QStringLiteral("Default")).toString()};
    std::lock_guard<std::mutex> guard(copy.lock);
    // If Forget or a change of database came during the query, source no longer matches and the
    // row is returned but not kept.
    if (copy.source == db.get()) copy.entries.insert(name, entry);
    return entry;
}

// Clearing source matters as much as clearing the entries: it stops a Find that is already under
// way from storing a row read before the change.
void LogSettingsCatalog::Forget() {
    SettingsCopy& copy = Copy();
    std::lock_guard<std::mutex> guard(copy.lock);
    copy.entries.clear();
    copy.source = nullptr;
    copy.sourceAlive.reset();
}

// Writes each row's default to the settings store and leaves the table as it is. Rows go in table
// order, so of two rows with the same key the later one is saved last.
void ResetSettingsToDefaults() {
    if (!gLogDatabase) return;
    Recordset rs = gLogDatabase->OpenRecordset(QStringLiteral("Select * from Settings order by rowid"),
                                               RecordsetKind::Snapshot);
    while (!rs.Eof()) {
        CommonWithVemb::SaveSetting(rs.Field(QStringLiteral("Keyy")).toString(),
                                    rs.Field(QStringLiteral("Default")).toString());
        rs.MoveNext();
    }
}

}  // namespace DBInterface

namespace TovoLoggerCommon {

namespace {

QString DataFolderPath(const QString& name) { return Platform::DataFolder() + QLatin1Char('/') + name; }

// The fields of a line of "Default Settings.txt": tabs count as blanks, fields are split at
// commas and trimmed of blanks. std::nullopt for a comment line (";" first) and for a blank
// line: a stray empty line must not end the load and cost the table its version row.
std::optional<QStringList> SettingsFields(QString line) {
    if (line.startsWith(QLatin1Char(';'))) return std::nullopt;
    line.replace(QLatin1Char('\t'), QLatin1Char(' '));
    if (VB::Trim(line).isEmpty()) return std::nullopt;
    // "General, Version, 12" becomes "General", "Version" and "12". There is no quoting, so a
    // value can not contain a comma: what follows it would be a fourth field, which no caller
    // reads.
    QStringList fields = line.split(QLatin1Char(','));
    for (QString& f : fields) f = VB::Trim(f);
    return fields;
}

// The caller owns the file and must keep it alive while a text stream reads from it. Whatever the
// reason for a failed open, it is reported as not found.
void OpenDefaultSettings(QFile& file) {
    file.setFileName(DataFolderPath(kDefaultSettingsFileName));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) throw FileError::NotFound(file.fileName());
}

// Must come before a field is taken by index, since QStringList does not report an index past its
// end as an exception.
void RequireFields(const QStringList& fields, int count) {
    if (fields.size() < count) throw SubscriptOutOfRangeError();
}

}  // namespace

void LoadDefaultSettings() {
    auto load = [] {
        struct ForgetWhenDone {
            // Declared ahead of the file and the transaction, so it is destroyed after them: the
            // copy is dropped once the table has its final state, on success and on failure alike.
            ~ForgetWhenDone() { DBInterface::LogSettingsCatalog::Forget(); }
        } forget;
        QFile file;
        // Opened before anything is deleted, so a missing file leaves the table as it was.
        OpenDefaultSettings(file);
        if (!DBInterface::gLogDatabase) throw ObjectNotSetError();
        DBInterface::Database& db = *DBInterface::gLogDatabase;
        const QString insert =
            QStringLiteral("Insert into Settings (Section, Keyy, \"Default\") values (?, ?, ?)");
        // One transaction for speed; a failure still keeps the rows written before it.
        DBInterface::Transaction transaction(db);
        try {
            db.Execute(QStringLiteral("Delete from Settings"));
            // Held back while the other rows are written, wherever it stands in the file.
            std::optional<QVariantList> versionRow;
            QTextStream in(&file);
            while (!in.atEnd()) {
                const std::optional<QStringList> fields = SettingsFields(in.readLine());
                if (!fields) continue;
                RequireFields(*fields, 3);
                const QVariantList row{(*fields)[0], (*fields)[1], (*fields)[2]};
                if ((*fields)[0] == QLatin1String("General") && (*fields)[1] == QLatin1String("Version"))
                    versionRow = row;
                else
                    db.Execute(insert, row);
            }
            // Being last, it is reached only when each line before it was read and stored.
            if (versionRow) db.Execute(insert, *versionRow);
        } catch (...) {
            // Keeps the rows written so far, then passes the error on.
            transaction.Commit();
            throw;
        }
        transaction.Commit();
    };
    // Uncompiled runs let the error through to the caller; compiled ones carry on with what was
    // loaded.
    if (!CommonWithVemb::IsCompiled()) {
        load();
        return;
    }
    try {
        load();
    } catch (...) {
        // The table stays without its version row, so the next start loads it again.
    }
}

// Adds keys the file has and the table lacks, without changing rows already there. Keys are
// compared in capitals and without regard to their section.
void AddMissingDefaultSettings() {
    if (!DBInterface::gLogDatabase) return;
    DBInterface::Database& db = *DBInterface::gLogDatabase;
    try {
        QFile file;
        OpenDefaultSettings(file);
        QSet<QString> known;
        for (DBInterface::Recordset rs =
                 db.OpenRecordset(QStringLiteral("Select Keyy from Settings"), DBInterface::RecordsetKind::Snapshot);
             !rs.Eof(); rs.MoveNext())
            known.insert(rs.Field(QStringLiteral("Keyy")).toString().toUpper());
        QList<QVariantList> missing;
        QTextStream in(&file);
        while (!in.atEnd()) {
            const std::optional<QStringList> fields = SettingsFields(in.readLine());
            // A line with too few fields is passed over here, while LoadDefaultSettings stops at
            // it.
            if (!fields || fields->size() < 3) continue;
            // Left out so that adding keys never makes the table look fully loaded.
            if ((*fields)[0] == QLatin1String("General") && (*fields)[1] == QLatin1String("Version")) continue;
            if (known.contains((*fields)[1].toUpper())) continue;
            // Makes the first of two file lines with the same key the one that is added.
            known.insert((*fields)[1].toUpper());
            missing.append(QVariantList{(*fields)[0], (*fields)[1], (*fields)[2]});
        }
        if (missing.isEmpty()) return;
        const QString insert = QStringLiteral("Insert into Settings (Section, Keyy, \"Default\") values (?, ?, ?)");
        DBInterface::Transaction transaction(db);
        for (const QVariantList& row : missing) db.Execute(insert, row);
        transaction.Commit();
    } catch (...) {
        // The keys the table holds still work; the next opening tries again.
    }
    DBInterface::LogSettingsCatalog::Forget();
}

// Gives the version from the first matching row of the file, or 0 when there is none or its value
// is not a number. Section and key are matched here without regard to case.
int DefaultSettingsVersion() {
    auto read = []() -> int {
        QFile file;
        OpenDefaultSettings(file);
        QTextStream in(&file);
        while (!in.atEnd()) {
            const std::optional<QStringList> fields = SettingsFields(in.readLine());
            if (!fields) continue;
            RequireFields(*fields, 2);
            if ((*fields)[0].toUpper() != QLatin1String("GENERAL") || (*fields)[1].toUpper() != QLatin1String("VERSION"))
                continue;
            RequireFields(*fields, 3);
            const QString version = (*fields)[2];
            return VB::IsNumeric(version) ? VB::CInt(VB::CDbl(version)) : 0;
        }
        return 0;
    };
    if (!CommonWithVemb::IsCompiled()) return read();
    try {
        return read();
    } catch (...) {
        return 0;
    }
}

}  // namespace TovoLoggerCommon
