/*
 * Lets the operator switch to another log database and writes new database files from the open
 * one. Both writers build a working file beside the chosen path through one shared routine, which
 * does the checks, the cleanup and the final rename, while the steps it runs note in a text what
 * they are doing. Switching takes the new file's lock first, then sets gDatabaseName and lets
 * Database_Initialize open it; the handler puts name, database and lock back on a failure. The
 * lock sits in one process-wide holder, so moving it replaces the one before.
 */
#include "logdb/database_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <memory>

#include "core/errors.h"
#include "core/globals.h"
#include "core/settings_store.h"
#include "station/station.h"
#include "logdb/database.h"
#include "logdb/database_init.h"
#include "logdb/globals.h"
#include "logdb/shared_routines.h"
#include "platform/file_dialog.h"
#include "platform/instance_lock.h"
#include "platform/msg_box.h"

namespace DBInterface {

namespace {

const QString kCr = QStringLiteral("\r");

// The working file and the engine's side files of it.
void RemoveWorkFile(const QString& path) {
    // The empty suffix stands for the file itself. The side files go too, because SQLite could
    // take a leftover -wal or -journal for part of a new file with the same name. Removing a file
    // that is not there only returns false, which is ignored.
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) QFile::remove(path + QLatin1String(suffix));
}

// Runs the steps that build the working file, then gives it the chosen name. Any failure
// removes the working file and goes on to the caller as a DatabaseError naming the step.
template <class Build>
void BuildThroughWorkFile(const QString& path, const QString& workFile, Build&& build) {
    if (!gLogDatabase) throw DatabaseError(QStringLiteral("No log database is open."));
    if (QFileInfo::exists(path)) throw DatabaseError(path + QStringLiteral(" already exists."));
    // Declared outside the try so that the handler can still read the last step that build wrote
    // through its reference.
    QString step;
    try {
        build(step);
        step = QStringLiteral("naming the new file ") + path;
        // Asked again because the build can take long enough for a file of that name to appear,
        // and an existing file must not be replaced.
        if (QFileInfo::exists(path)) throw DatabaseError(path + QStringLiteral(" already exists."));
        QFile work(workFile);
        if (!work.rename(path)) throw DatabaseError(work.errorString());
    } catch (const std::exception& e) {
        // The locals of build, an open connection among them, are destroyed before this handler
        // runs, so the working file is no longer held by them when it is removed.
        RemoveWorkFile(workFile);
        throw DatabaseError(step + QStringLiteral(": ") + QString::fromUtf8(e.what()));
    }
}

}  // namespace

QString ChooseDatabaseFile(const QString& title, bool save, const QString& defaultFileName, QWidget* parent) {
    Platform::FileDialogRequest request;
    request.title = title;
    request.filter = QStringLiteral("Log databases (*.db)|*.db|");
    request.filterIndex = 1;
    request.fileName = defaultFileName;
    request.save = save;
    gSuspendRadioTimeout = true;
    return Platform::ShowFileDialog(request, parent);
}

bool IsTemplateDatabasePath(const QString& path) { return path.toUpper().contains(QLatin1String("HAMNEW.DB")); }

// With "/logs/june.db" and "hamtemp.db" this gives "/logs/hamtemp.db". Staying in the same folder
// keeps the later rename within one file system, where no data has to be copied.
QString WorkFileFor(const QString& chosenPath, const QString& name) {
    return QFileInfo(chosenPath).absoluteDir().filePath(name);
}

void CopyAndCompactTo(const QString& path) {
    const QString work = WorkFileFor(path, kCopyWorkFile);
    // A run that was cut short can have left its working file behind; the snapshot has to start
    // without it.
    RemoveWorkFile(work);
    BuildThroughWorkFile(path, work, [&](QString& step) {
        step = QStringLiteral("copying the database into ") + work;
        gLogDatabase->CompactInto(work);
    });
}

void MakeDatabaseWithoutLogs(const QString& path) {
    const QString work = WorkFileFor(path, kNewDatabaseWorkFile);
    BuildThroughWorkFile(path, work, [&](QString& step) {
        step = QStringLiteral("copying the database into ") + work;
        gLogDatabase->CompactInto(work);
        step = QStringLiteral("removing the logs from ") + work;
        auto db = Database::Open(work);
        OneTransaction(*db, [&] {
            db->ExecuteStrict(QStringLiteral("Delete * from ZUZor"));
            db->ExecuteStrict(QStringLiteral("Delete * from PacketSpots"));
            db->ExecuteStrict(QStringLiteral("Delete * from ContestInstance"));
        });
        step = QStringLiteral("compacting ") + work;
        // Runs after the transaction has ended, since SQLite refuses VACUUM inside one. The
        // deletes alone only free pages within the file; this step makes the file smaller.
        db->ExecuteStrict(QStringLiteral("VACUUM"));
        // Closed before it is renamed: the engine's side files go with the connection.
        db.reset();
    });
}

void OpenOtherDatabase(QWidget* parent, const QString& title) {
    // A copy, because gDatabaseName is overwritten below and the handler needs the old name.
    const QString previous = gDatabaseName;
    QString path;
    try {
        path = ChooseDatabaseFile(title, false, kDefaultDatabaseFileName, parent);
        if (path.isEmpty()) return;
        if (IsTemplateDatabasePath(path)) {
            MsgBox(QStringLiteral("Hamnew.db may be not be opened as a database."), vbOKOnly, {}, parent);
            return;
        }
        if (!QFileInfo::exists(path)) {
            MsgBox(QStringLiteral("The database that you are trying to open does not exist: ") + path + kCr +
                       QStringLiteral("To create a new database, use the menu selection \"File, New Database\"."),
                   vbInformation, QStringLiteral("Database File Open Error"), parent);
            return;
        }
        // Another running copy may hold it; the lock moves with the database.
        if (!SharedCode::HoldDatabaseLock(path)) throw DatabaseError(path + QStringLiteral(" is in use."));
        gDatabaseName = path;
        Database_Initialize();
        // Database_Initialize can also return normally without having opened the file, for
        // instance when the program is to end, so the open database is compared with the chosen
        // one. QFileInfo compares the files meant, not the spelling of the paths.
        if (!gLogDatabase || QFileInfo(gLogDatabase->Path()) != QFileInfo(path))
            throw DatabaseError(QStringLiteral("Error initializing ") + path);
        if (gStation) gStation->LoadStationInfo();
        ShowLogTypeSelection();
        CommonWithVemb::SaveSetting(QStringLiteral("Database Name"), gDatabaseName);
    } catch (const std::exception&) {
        MsgBox(QStringLiteral("Error opening ") + path, vbCritical, QStringLiteral("Open Error"), parent);
        gDatabaseName = previous;
        // The previous database is the log database again, with its lock.
        if (!gLogDatabase || QFileInfo(gLogDatabase->Path()) != QFileInfo(previous)) Database_Initialize();
        SharedCode::HoldDatabaseLock(previous);
        // Database_Initialize stores the new name before it tries to open the file, so the old
        // name has to be written back here.
        CommonWithVemb::SaveSetting(QStringLiteral("Database Name"), gDatabaseName);
    }
}

}  // namespace DBInterface

namespace SharedCode {

namespace {

// The lock of the open database and the lock file it holds.
struct HeldDatabaseLock {
    std::unique_ptr<Platform::InstanceLock> lock;
    QString path;
};

HeldDatabaseLock& DatabaseLock() {
    static HeldDatabaseLock held;
    return held;
}

}  // namespace

bool HoldDatabaseLock(const QString& databasePath) {
    const QString lockPath = Platform::InstanceLock::LockPathFor(databasePath);
    HeldDatabaseLock& held = DatabaseLock();
    // Asking again for the database already held succeeds without a second lock on the same file,
    // which would fail against our own.
    if (held.lock && held.lock->IsLocked() && held.path == lockPath) return true;
    auto next = std::make_unique<Platform::InstanceLock>();
    // Tried on a separate object, so a refusal leaves the current lock held and the current
    // database still protected.
    if (!next->TryLock(lockPath)) return false;
    // The lock moves to the new database; the old one is given back.
    held.lock = std::move(next);
    held.path = lockPath;
    return true;
}

void ReleaseDatabaseLock() { DatabaseLock() = HeldDatabaseLock{}; }

}  // namespace SharedCode
