/*
 * Reads and maintains the contest definitions in table Contest and the per-contest settings in the
 * same rows: message files, partial-check file and Cabrillo version. Most functions go through the
 * one open log database. The getters put a default in place of a null setting, except for message
 * file names, whose nulls are filled in the table itself. That fill first writes the default files
 * to disk, because the test for extra per-database copies depends on the nulls still being there.
 * The remaining functions hand out log numbers, check them against ContestInstance and derive a
 * digital-mode count from text.
 */
#include "logdb/contest_table.h"

#include <QFileInfo>

#include "logdb/globals.h"
#include "logdb/message_files.h"
#include "logdb/shared_routines.h"

namespace DBInterface {

namespace {

// Turns a closed database into an ObjectNotSetError instead of a null dereference. The reference
// shares no ownership, so use it at once and don't keep it while gLogDatabase may change.
Database& ContestTableLogDatabase() {
    if (!gLogDatabase) throw ObjectNotSetError();
    return *gLogDatabase;
}

// Column names can't be bound as SQL parameters, so callers paste this result into the statement
// text. It must therefore come from this fixed list; nullptr marks an unknown index, which callers
// have to check.
const char* MessageColumn(int modeIndex) {
    switch (modeIndex) {
    case kPhoneMessages:
        return "SSBMessages";
    case kCWMessages:
        return "CWMessages";
    case kDigitalMessages:
        return "DigiMessages";
    default:
        return nullptr;
    }
}

void SaveMacros(int kind, const QString& path) { TovoLoggerCommon::SaveMacrosToFile(kind, path); }

// The copy of a default message file that belongs to the open database.
QString PerDatabaseCopy(int modeIndex) {
    // Only the file name of the database is used, not its folder: for "D:/logs/my.db" and the CW
    // index this gives "my.db CW Default Messages.mc", a relative path.
    return QFileInfo(gDatabaseName).fileName() + QLatin1Char(' ') + DefaultMessageFileName(modeIndex);
}

const int kMessageOrder[] = {kCWMessages, kPhoneMessages, kDigitalMessages};

}  // namespace

QString DefaultMessageFileName(int modeIndex) {
    switch (modeIndex) {
    case kPhoneMessages:
        return QStringLiteral("SSB Default Messages.mc");
    case kCWMessages:
        return QStringLiteral("CW Default Messages.mc");
    case kDigitalMessages:
        return QStringLiteral("Digi Default Messages.mc");
    default:
        return {};
    }
}

void SaveContestDefinition(const QString& name, const QString& displayName, const QString& cabrilloName,
                           const QString& mode, int dupeType, const QString& multiplier1Name,
                           const QString& multiplier2Name, const QString& multiplier3Name, int period,
                           int pointsPerContact, const QString& cabrilloVersion) {
    const QString key = name.toUpper();
    // The order must match the placeholders of the update, which binds this list twice, once to
    // set and once to compare, with the key between: 10 + 1 + 10 values.
    const QVariantList values{displayName, cabrilloName, mode, dupeType, multiplier1Name, multiplier2Name,
                              period, pointsPerContact, multiplier3Name, cabrilloVersion};
    // Only a definition that differs is rewritten, so registering at every start changes nothing.
    ExecuteSQL(QStringLiteral("update Contest set DisplayName = ?, CabrilloName = ?, Mode = ?, DupeType = ?, "
                              "Multiplier1Name = ?, Multiplier2Name = ?, Period = ?, PointsPerContact = ?, "
                              "Multiplier3Name = ?, CabrilloVersion = ? where Name = ? and not ("
                              "DisplayName is ? collate binary and CabrilloName is ? collate binary and "
                              "Mode is ? collate binary and DupeType is ? and "
                              "Multiplier1Name is ? collate binary and Multiplier2Name is ? collate binary and "
                              "Period is ? and PointsPerContact is ? and Multiplier3Name is ? collate binary and "
                              "CabrilloVersion is ? collate binary)"),
               values + QVariantList{key} + values);
    // A known contest keeps its row: the insert skips the existing name. A new row gets its
    // Cabrillo version at once, so its first log is exported with the right one.
    ExecuteSQL(QStringLiteral("insert into Contest (Name, DisplayName, CabrilloName, Mode, DupeType, Multiplier1Name, "
                              "Multiplier2Name, Period, PointsPerContact, Multiplier3Name, CabrilloVersion) "
                              "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
               {key, displayName, cabrilloName, mode, dupeType, multiplier1Name, multiplier2Name, period,
                pointsPerContact, multiplier3Name, cabrilloVersion});
}

Recordset OpenContestRow(const QString& name) {
    return ContestTableLogDatabase().OpenRecordset(QStringLiteral("select * from Contest where Name = ?"), RecordsetKind::Snapshot,
                                       {name});
}

QString GetCabrilloVersion(const QString& contestName, const QString& subtype) {
    // QSO parties are decided by subtype alone, without a database query: "OH" gives 3.0, an
    // unlisted "TX" gives 2.0. Both comparisons are case-sensitive.
    if (contestName == QLatin1String("QSOPARTY")) {
        static const QStringList version3 = {"7QP", "AR", "CO",    "HI",   "IL",  "IN", "LA", "IN7QPNE",
                                             "MARAC", "MCC", "ME", "MN", "MT", "NC", "NEWE", "NH",
                                             "NJ",  "NY", "OH",    "OK",   "PA",  "SC", "VA", "WV"};
        return version3.contains(subtype) ? QStringLiteral("3.0") : QStringLiteral("2.0");
    }
    const QVariant v =
        ContestTableLogDatabase().Scalar(QStringLiteral("select CabrilloVersion from Contest where Name = ?"), {contestName});
    return v.isNull() ? QStringLiteral("2.0") : v.toString();
}

QString GetMasterDTA(const QString& contestName) {
    const QVariant v = ContestTableLogDatabase().Scalar(QStringLiteral("select MasterDTA from Contest where Name = ?"), {contestName});
    return v.isNull() ? QStringLiteral("Master.DTA") : v.toString();
}

void SetMasterDTA(const QString& contestName, const QString& fileName) {
    ExecuteSQL(QStringLiteral("update Contest set MasterDTA = ? where Name = ?"), {fileName, contestName});
}

QString GetMessageFileName(const QString& contestName, int modeIndex) {
    const char* column = MessageColumn(modeIndex);
    // An unknown index throws here, whereas SetMessageFileName silently ignores it.
    if (!column) throw InvalidCallError();
    Recordset rs = ContestTableLogDatabase().OpenRecordset(
        QStringLiteral("select %1 from Contest where Name = ?").arg(QLatin1String(column)), RecordsetKind::Snapshot,
        {contestName});
    return rs.Field(0).toString();  // no row: no current record
}

void SetMessageFileName(const QString& contestName, const QString& fileName, int modeIndex) {
    const char* column = MessageColumn(modeIndex);
    if (!column) return;
    const QString defaultFile = DefaultMessageFileName(modeIndex);
    // An existing default file is left untouched, so edits to it survive; a missing one is created
    // even when fileName names another file.
    if (!QFileInfo::exists(defaultFile)) SaveMacros(modeIndex, defaultFile);
    ExecuteSQL(QStringLiteral("update Contest set %1 = ? where Name = ?").arg(QLatin1String(column)),
               {fileName, contestName});
}

void WriteDefaultMessageFiles() {
    for (int mode : kMessageOrder)
        if (!QFileInfo::exists(DefaultMessageFileName(mode))) SaveMacros(mode, DefaultMessageFileName(mode));
    // Null CWMessages stands for "not yet given message files" for all three modes. Once no such
    // row is left, the per-database copies are no longer made.
    if (ContestTableLogDatabase().Scalar(QStringLiteral("select count(*) from Contest where CWMessages is null")).toInt() == 0)
        return;
    // The copies keep the button sets the database held before its contests got message files.
    for (int mode : kMessageOrder)
        if (!QFileInfo::exists(PerDatabaseCopy(mode))) SaveMacros(mode, PerDatabaseCopy(mode));
}

void SetDefaultMessageFiles() {
    // Must run before the updates: they fill the nulls it counts, and afterwards it would skip the
    // per-database copies. The updates touch null columns only, so a file already chosen for a
    // contest stays.
    WriteDefaultMessageFiles();
    for (int mode : kMessageOrder)
        ExecuteSQL(QStringLiteral("update Contest set %1 = ? where %1 is null").arg(QLatin1String(MessageColumn(mode))),
                   {DefaultMessageFileName(mode)});
}

// Takes the highest number plus one, so gaps are not reused: logs 1, 2 and 5 give 6. An empty
// table, no open database and any standard exception all give 1, so a 1 does not prove that the
// file could be read. Nothing is reserved; a second call before the new row is stored returns the
// same number.
int NextContestNR(const QString& path) {
    try {
        std::shared_ptr<Database> db = path.isEmpty() ? gLogDatabase : Database::Open(path, Database::Access::ReadOnly);
        if (!db) return 1;
        const QVariant top = db->Scalar(QStringLiteral("select max(ContestNR) as TopNR from ContestInstance"));
        return top.isNull() ? 1 : top.toInt() + 1;
    } catch (const std::exception&) {
        return 1;
    }
}

bool HasLogRow(int contestNr) {
    if (!gLogDatabase) throw ObjectNotSetError();
    return gLogDatabase->Scalar(QStringLiteral("select count(*) from ContestInstance where ContestNR = ?"), {contestNr})
               .toInt() > 0;
}

QString MissingLogRowMessage(int contestNr) {
    // The number is filled in before the database name, so a percent sign in the name can't be
    // taken for a placeholder.
    return QStringLiteral("The open log (log number %1) is not in the log database %2: its row in the table of "
                          "logs is gone.\r\rNo contact is stored until a log is open. Choose a log of this "
                          "database or make a new one.")
        .arg(contestNr)
        .arg(gDatabaseName);
}

int DigitalModeGrouping(const QString& digitalModeFragment) {
    if (digitalModeFragment.isEmpty()) return 0;
    const auto names = [&](const char* mode) { return digitalModeFragment.contains(QLatin1String(mode), Qt::CaseInsensitive); };
    // One point each for RTTY and PSK, less one when CW is not named. "RTTY PSK CW" gives 1 + 1 -
    // 0 = 2, "RTTY PSK" gives 1 + 1 - 1 = 1, and "RTTY" alone gives 0. The early return keeps an
    // empty fragment at 0, where this sum would be -1.
    return (names("RTTY") ? 1 : 0) + (names("PSK") ? 1 : 0) - (names("CW") ? 0 : 1);
}

}  // namespace DBInterface
