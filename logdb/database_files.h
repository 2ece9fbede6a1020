#pragma once
// Database files as the operator handles them: choosing one, switching to another, and
// writing compacted copies of the open one (a copy, or a new database without logs).
//
// A copy is never made from the file of the open database (its latest rows may still be in
// the write-ahead log): the engine writes a consistent snapshot into a working file beside
// the chosen one, which takes the chosen name only once it is complete. Whatever fails on
// the way, the working file is removed and the open database stays open and current.

#include <QString>

class QWidget;

namespace DBInterface {

// Names of the working files, made in the folder of the chosen file.
inline const QString kNewDatabaseWorkFile = QStringLiteral("hamtemp.db");
inline const QString kCopyWorkFile = QStringLiteral("temp$$$$.db");
// The name the dialogs propose.
inline const QString kDefaultDatabaseFileName = QStringLiteral("New.db");

// The open (or, with save, the save) dialog for a log database; the chosen path, "" when
// the operator cancelled.
QString ChooseDatabaseFile(const QString& title, bool save, const QString& defaultFileName, QWidget* parent = nullptr);

// Whether the path names the template database (anywhere in it, without regard to case).
bool IsTemplateDatabasePath(const QString& path);

// The working file for a chosen path: name in the chosen file's folder.
QString WorkFileFor(const QString& chosenPath, const QString& name);

// Writes a compacted copy of the open log database to path (which must not exist).
// Throws DatabaseError saying what failed; the working file is gone then.
void CopyAndCompactTo(const QString& path);

// Writes a new database to path (which must not exist): a compacted copy of the open log
// database without its logs, contacts and spots. Throws DatabaseError saying what failed;
// the working file is gone then.
void MakeDatabaseWithoutLogs(const QString& path);

// File > Open Database: the operator picks another database, which becomes the log
// database (its station data loaded, a log chosen in the log-type dialog, "Database Name"
// stored). Refuses the template and missing files with their messages; on a failure the
// previous database stays in use.
void OpenOtherDatabase(QWidget* parent, const QString& title);

}  // namespace DBInterface

namespace SharedCode {

// Holds the lock of the log database at that path for the rest of the run, releasing the
// lock of the one held before; false when another running copy holds it.
bool HoldDatabaseLock(const QString& databasePath);
// Gives the held lock back, at the program's end.
void ReleaseDatabaseLock();

}  // namespace SharedCode
