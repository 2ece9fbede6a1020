/*
 * Writes contacts from a recordset to an ADIF file or a generic text listing. A menu command picks
 * the rows, from the Log window or by its own SQL, and passes them to ExportADIFToFile or
 * ExportToFile, which settle the path, write line by line through ExportTextFile and commit at the
 * end. The exports by date and by station number both go through ExportADIFFromDate, which also
 * keeps the time stamp of the last export. A missing station, log or database surfaces as
 * ObjectNotSetError, which the menu commands meet inside a Guard.
 */
#include "contest/log_export.h"

#include <QDateTime>
#include <QFile>
#include <QSaveFile>

#include "contest/cabrillo_file.h"
#include "contest/contest.h"
#include "contest/contest_instance.h"
#include "contest/contest_plugin_api.h"
#include "core/ansi_text.h"
#include "core/date_utils.h"
#include "core/dialog_helpers.h"
#include "core/error_handler.h"
#include "core/errors.h"
#include "core/globals.h"
#include "core/long_work.h"
#include "core/settings_store.h"
#include "station/station.h"
#include "core/status_trace.h"
#include "core/vb_compat.h"
#include "core/version.h"
#include "logdb/adif_import.h"
#include "logdb/contact.h"
#include "logdb/database.h"
#include "logdb/globals.h"
#include "logdb/log_queries.h"
#include "logdb/log_window_services.h"
#include "logdb/recordset.h"
#include "platform/msg_box.h"
#include "radio/cw/cw_timing.h"
#include "core/station_services.h"

namespace LogExport {

namespace {

const QString kCrLf = QStringLiteral("\r\n");
// Read as the proposed start time in ExportADIFFromDate and rewritten there after a successful
// export, so both uses must keep the same key.
const QString kTimestampKey = QStringLiteral("ADIF Export Timestamp");

Station& RequireStation() {
    if (!gStation) throw ObjectNotSetError();
    return *gStation;
}

// The reference does not own the log: use it at once and do not hold it across a change of the
// station's current log.
ContestInstance& RequireLog() {
    const auto log = RequireStation().CurrentContestInstance();
    if (!log) throw ObjectNotSetError();
    return *log;
}

Contest& RequireContest() {
    const auto contest = RequireStation().CurrentContest();
    if (!contest) throw ObjectNotSetError();
    return *contest;
}

DBInterface::Database& RequireDatabase() {
    if (!DBInterface::gLogDatabase) throw ObjectNotSetError();
    return *DBInterface::gLogDatabase;
}

// A closed recordset counts as empty; that test comes first, so Bof and Eof are asked only of an
// open one.
bool IsEmpty(DBInterface::Recordset& rs) { return !rs.IsOpen() || (rs.Bof() && rs.Eof()); }

// The Log window's rows, sorted by time first; without the window, the log's rows by time.
DBInterface::Recordset LogWindowRows() {
    if (gLogWindowServices) {
        gLogWindowServices->ForceTS();
        return gLogWindowServices->LogRecordset();
    }
    // SQLWhereString gives the bare condition without the word "where", which is why the callers
    // put it in front and can add "and ..." or an "order by" behind it.
    return RequireDatabase().OpenRecordset(QStringLiteral("select * from ZUZOR where ") +
                                           RequireLog().SQLWhereString() + QStringLiteral(" order by TS"));
}

// The steps every writer shares: the file's name from the dialog (or the given path) and
// the overwrite question. "" when the export stops.
QString ChooseFile(const QString& givenPath, const QString& defaultName, const QString& title,
                   const QString& existsText, const QString& existsTitle, bool adif) {
    QString path = givenPath;
    // A given path skips the dialog but not the overwrite question below.
    if (path.isEmpty())
        path = adif ? TovoLoggerCommon::ChooseADIFFile(defaultName, true, title)
                    : TovoLoggerCommon::AnyFileDialog(defaultName, true, title);
    if (path.isEmpty()) return QString();
    // existsText must hold a %1 for the path. vbDefaultButton2 makes No the preselected answer, so
    // a plain Enter keeps the existing file.
    if (QFile::exists(path) &&
        MsgBox(existsText.arg(path), vbYesNo + vbDefaultButton2, existsTitle) != vbYes)
        return QString();
    return path;
}

void OpenError(const QString& path) {
    MsgBox(QStringLiteral("Error opening ") + path + QStringLiteral(" -- Export aborted"), vbCritical,
           QStringLiteral("Open Error"));
}

// Callers pass the count already raised for the current contact, so messages come at 100, 200 and
// so on; an export of 99 contacts shows none.
void Progress(int count) {
    if (count % 100 == 0) TovoLoggerCommon::StatusBarMessage(QStringLiteral("Exporting contact #") + QString::number(count));
}

// The operator stopped the writing: the temporary file goes, an earlier file stays.
bool Cancelled(const QString& path) {
    // Returns false so that a writer can leave with "return Cancelled(path)"; leaving its scope
    // destroys the ExportTextFile, and that drops the temporary file.
    TovoLoggerCommon::StatusBarMessage(QStringLiteral("Export cancelled: ") + path + QStringLiteral(" was not written."));
    return false;
}

void Exported(int count, const QString& path) {
    TovoLoggerCommon::StatusBarMessage(QStringLiteral("Exported ") + QString::number(count) +
                                       QStringLiteral(" contacts to ") + path);
}

}  // namespace

// ---------------------------------------------------------------- the file

ExportTextFile::ExportTextFile(const QString& path) : m_file(std::make_unique<QSaveFile>(path)) {}

// After a commit QSaveFile is closed, so only an uncommitted file is cancelled here. The
// destructor has to stand in this file because the header only forward-declares QSaveFile, and
// unique_ptr needs the full type to delete it.
ExportTextFile::~ExportTextFile() {
    if (m_file->isOpen()) m_file->cancelWriting();
}

// Opened without QIODevice::Text, so Qt leaves line ends alone and the CR LF from WriteLine
// reaches the file unchanged.
bool ExportTextFile::Open() { return m_file->open(QIODevice::WriteOnly); }

void ExportTextFile::WriteLine(const QString& line) {
    // QIODevice::write reports failure as -1. The exception unwinds through the writer, whose file
    // object then discards what was written so far.
    if (m_file->write(Ansi::FromUnicode(line + kCrLf)) < 0) throw FileError(75, m_file->errorString());
}

// Call it once, after the last line: QSaveFile closes the file here and renames it to its final
// name.
void ExportTextFile::Commit() {
    if (!m_file->commit()) throw FileError(75, m_file->errorString());
}

// ---------------------------------------------------------------- ADIF

QString ADIFString(const Station& station, const QString& contestText) {
    QString contest = contestText;
    if (contest.isEmpty()) {
        const auto log = station.CurrentContestInstance();
        // With neither a contest text nor a current log, the header line simply ends after
        // "Contest Name: ".
        if (log) contest = log->ContestName() + QStringLiteral(" - ") + TovoLoggerCommon::FormatDate(log->StartDate());
    }
    return QStringLiteral("ADIF Export from ") + CommonWithVemb::RunTimeVersionDescription() + kCrLf +
           station.MyCall() + QStringLiteral(" logs generated @ ") + TovoLoggerCommon::FormatDateTime(CW::UtcNow()) +
           QStringLiteral("Z") + kCrLf + QStringLiteral("Contest Name: ") + contest + kCrLf + QStringLiteral("<EOH>") +
           kCrLf;
}

bool ExportADIFToFile(DBInterface::Recordset& rs, const QString& contestText, const QString& givenPath) {
    Station& station = RequireStation();
    const QString title = QStringLiteral("ADIF Export");
    // Tested before the file dialog, so the operator is not asked for a name or an overwrite when
    // there is nothing to write.
    if (IsEmpty(rs)) {
        MsgBox(QStringLiteral("Nothing to export"), vbExclamation, title);
        return false;
    }
    TovoLoggerCommon::Hourglass hourglass;
    const QString path = ChooseFile(givenPath, station.MyCallAsFileName() + QStringLiteral(".ADI"), title,
                                    QStringLiteral("%1 already exists.  Overwrite?"), QStringLiteral("File Exists"),
                                    true);
    if (path.isEmpty()) return false;
    ExportTextFile file(path);
    if (!file.Open()) {
        OpenError(path);
        return false;
    }
    // The header already ends in CR LF and WriteLine adds another, which leaves an empty line
    // between <EOH> and the first contact.
    file.WriteLine(ADIFString(station, contestText));
    int count = 0;
    Contact contact;
    TovoLoggerCommon::LongWork work(title, QStringLiteral("Writing contact # %1"), true);
    work.SetTotal(rs.RecordCount());
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
        contact.FromRow(rs, true);
        // The position runs over all rows and so matches the total from RecordCount, while count
        // holds only the contacts written. After one contact and one QTC row, the third row has
        // position 2 but count 1.
        if (!work.Step(rs.AbsolutePosition(), count)) return Cancelled(path);
        // Skipped before the count is raised, so the final message counts written contacts only. A
        // recordset of nothing but QTC rows still gives a file with just the header and returns
        // true.
        if (contact.IsQTC()) continue;
        Progress(++count);
        file.WriteLine(contact.ADIFString());
    }
    // Commit comes before the success message: if it throws, neither the message nor the caller's
    // time stamp update happens.
    file.Commit();
    Exported(count, path);
    return true;
}

// sqlTail is placed after "and", so it must begin with a condition; an "Order by" may follow it.
void ExportADIFFromDate(const QString& prompt, const QString& sqlTail, const QString& path) {
    const bool ok = CommonWithVemb::Guard("EntryWindow", "ExportADIFFromDate", [&] {
        const QString stored = CommonWithVemb::GetSetting(kTimestampKey, QStringLiteral("1900-01-01"));
        QDateTime start(QDate(1900, 1, 1), QTime(0, 0), Qt::UTC);
        if (!prompt.isEmpty()) {
            const QString answer = InputBox(prompt, QStringLiteral("Export QSOs by Date"), stored);
            // Cancelling the box leaves the block normally, so the error message at the end does
            // not appear.
            if (answer.isEmpty()) return;
            start = VB::CDate(answer);
        }
        TovoLoggerCommon::Hourglass hourglass;
        const QString from = TovoLoggerCommon::FormatDateTime(start);
        // For station number 3 the query reads: ts >= the start time, and the log's own condition,
        // and NetworkedCompNr = 3, ordered by ts.
        DBInterface::Recordset rs = RequireDatabase().OpenRecordset(
            QStringLiteral("select * from zuzor where ts >= ") + DBInterface::SqlDateTime(start) +
            QStringLiteral(" and ") + sqlTail);
        // The time stamp moves only when the contacts are in a file.
        if (ExportADIFToFile(rs, QStringLiteral("All Logs since ") + from, path))
            CommonWithVemb::SaveSetting(kTimestampKey, TovoLoggerCommon::FormatDateTime(CW::UtcNow()));
    });
    if (!ok) MsgBox(QStringLiteral("Error exporting data"), vbInformation, QStringLiteral("Export Error"));
}

void ExportADIF(const QString& path) {
    CommonWithVemb::Guard("EntryWindow", "mnu_FileExportADIF_Click", [&] {
        gSuspendRadioTimeout = true;
        TovoLoggerCommon::Hourglass hourglass;
        DBInterface::Recordset rs = LogWindowRows();
        // The empty contest text makes ADIFString name the current log in the header.
        ExportADIFToFile(rs, QString(), path);
    });
}

void ExportADIFByDate(bool allLogs, const QString& path) {
    gSuspendRadioTimeout = true;
    const QString head = QStringLiteral("Enter the starting date & time for the export. The default timestamp is the "
                                        "last time you exported or 1900-01-01 if you have never used this function.") +
                         kCrLf + kCrLf;
    if (allLogs) {
        ExportADIFFromDate(head + QStringLiteral("ALL contacts from all logs will be exported."),
                           QStringLiteral(" ContestNR <> -1  Order by ts"), path);
        return;
    }
    QString where;
    // Needs its own Guard because RequireLog runs before the one in ExportADIFFromDate; without an
    // open log the command ends here and no date is asked.
    if (!CommonWithVemb::Guard("EntryWindow", "mnu_FileExportADIF_Click", [&] { where = RequireLog().SQLWhereString(); }))
        return;
    ExportADIFFromDate(head + QStringLiteral("ONLY this contest will be exported."), where + QStringLiteral(" Order by ts"),
                       path);
}

void ExportADIFByStationNumber(const QString& path) {
    CommonWithVemb::Guard("EntryWindow", "mnu_FileExportADIFByMultiUserNumber_Click", [&] {
        gSuspendRadioTimeout = true;
        // Station 1 is proposed unless multi-operator mode is on and the network knows this
        // station's number.
        int mine = 1;
        if (gMultiOpMode)
            if (const auto nr = RunningNetworkStationNr()) mine = *nr;
        const QString answer = InputBox(QStringLiteral("Enter the MultiUser Station Number for for the export.") +
                                            kCrLf + kCrLf,
                                        QStringLiteral("Export by Station Number"), QString::number(mine));
        if (answer.isEmpty()) return;
        // Val takes the number at the start of the text, so "3 b" gives 3 and text without a
        // number gives 0; only an integer gets into the SQL.
        const int number = VB::CInt(VB::Val(answer));
        ExportADIFFromDate(QString(),
                           RequireLog().SQLWhereString() + QStringLiteral(" and NetworkedCompNr = ") +
                               QString::number(number) + QStringLiteral(" Order by ts"),
                           path);
    });
}

// ---------------------------------------------------------------- generic

bool ExportToFile(DBInterface::Recordset& rs, const QString& givenPath) {
    Station& station = RequireStation();
    if (IsEmpty(rs)) {
        MsgBox(QStringLiteral("Nothing to export"), vbExclamation, QStringLiteral("Generic Export"));
        return false;
    }
    // Declared outside the block because the editor needs it afterwards. The block's end removes
    // the hourglass, the progress display and the file object before the editor opens.
    QString path;
    {
        TovoLoggerCommon::Hourglass hourglass;
        path = ChooseFile(givenPath, station.MyCallAsFileName() + QStringLiteral(".TXT"),
                          QStringLiteral("Generic Log File Export"),
                          QStringLiteral("File: %1 already exists.  Overwrite?"), QStringLiteral("Save File"), false);
        if (path.isEmpty()) return false;
        ExportTextFile file(path);
        if (!file.Open()) {
            OpenError(path);
            return false;
        }
        // The header and the row loop test the same flag, so the operator column has a heading
        // exactly when the rows carry it.
        const QString operatorColumn = gMultiOpMode ? QStringLiteral("  Operator") : QString();
        file.WriteLine(Contact::GenericPrintStringHeader() + operatorColumn);
        int count = 0;
        Contact contact;
        TovoLoggerCommon::LongWork work(QStringLiteral("Generic Log File Export"), QStringLiteral("Writing contact # %1"),
                                        true);
        work.SetTotal(rs.RecordCount());
        for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
            contact.FromRow(rs, true);
            // No row is skipped in this listing, QTC rows included, so the count serves as the
            // position too.
            if (!work.Step(count, count)) return Cancelled(path);
            Progress(++count);
            QString line = contact.GenericPrintString();
            if (gMultiOpMode) line += QStringLiteral("    ") + contact.Operator();
            file.WriteLine(line);
        }
        file.Commit();
        Exported(count, path);
    }
    CabrilloFile::OpenFileForEditing(path);
    return true;
}

void ExportGeneric(bool byBand, const QString& path) {
    CommonWithVemb::Guard("EntryWindow", "mnu_FileExportToFile_Click", [&] {
        gSuspendRadioTimeout = true;
        {
            TovoLoggerCommon::Hourglass hourglass;
            DBInterface::Recordset rs =
                byBand ? RequireDatabase().OpenRecordset(QStringLiteral("Select * from ZUZOR where ") +
                                                         RequireLog().SQLWhereString() +
                                                         QStringLiteral(" Order by band, ts"))
                       : LogWindowRows();
            ExportToFile(rs, path);
        }
        // Reached whatever ExportToFile returned, so the instructions also appear after a
        // cancelled or empty export.
        CabrilloFile::ShowSpecialInstructions(RequireContest());
    });
}

}  // namespace LogExport
