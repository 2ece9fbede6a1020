/*
 * Keeps a text journal of logged contacts beside the database and can read such a journal back
 * into the current contest. WriteTransactionLog works out the file name for each line, opens the
 * file when needed and forces the line to disk. gTransactionLogPath and gTransactionLogFile carry
 * the open journal between calls, and CloseTransactionLog resets both together.
 * ImportTransactionLog decodes a whole file, then applies it line by line inside one transaction.
 */
#include "logdb/transaction_log.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QStringDecoder>
#include <unistd.h>

#include "contest/contest.h"
#include "contest/contest_instance.h"
#include "core/ansi_text.h"
#include "core/date_utils.h"
#include "core/dialog_helpers.h"
#include "core/error_handler.h"
#include "core/errors.h"
#include "core/globals.h"
#include "core/startup_settings.h"
#include "station/station.h"
#include "core/status_trace.h"
#include "logdb/globals.h"
#include "logdb/network_record.h"
#include "logdb/recordset.h"
#include "platform/msg_box.h"

namespace TovoLoggerCommon {

namespace {

std::shared_ptr<Contest> CurrentContest() { return gStation ? gStation->CurrentContest() : nullptr; }

QString TransactionLogCurrentContestName() {
    const auto contest = CurrentContest();
    return contest ? contest->name() : QString();
}

void OpenForAppend() {
    auto file = std::make_unique<QFile>(gTransactionLogPath);
    if (!file->open(QIODevice::WriteOnly | QIODevice::Append))
        throw FileError::Access(gTransactionLogPath);
    // The global takes the file only after a successful open, so a failed attempt leaves no
    // half-usable handle and the next write tries again.
    gTransactionLogFile = std::move(file);
}

// Journals written by this program are UTF-8; older ones in the single-byte code page read too.
QString DecodeLines(const QByteArray& bytes) {
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8.decode(bytes);
    // The choice covers the whole file: one invalid UTF-8 sequence has everything read in the code
    // page. Plain ASCII lines come out the same either way.
    if (utf8.hasError()) text = Ansi::ToUnicode(bytes);
    return text;
}

}  // namespace

QString TransactionLogFileName() {
    const QFileInfo db(DBInterface::gDatabaseName);
    QString base = DBInterface::gDatabaseName;
    // The extra 1 is the dot: /logs/my.s3db loses five characters, and contest ABC with number 3
    // gives /logs/myDB - ABC - then the date, then - 3.TRN. WriteTransactionLog compares this name
    // to notice a change of log, so it must stay the same for one contest.
    if (!db.suffix().isEmpty()) base.chop(db.suffix().size() + 1);
    const auto log = gStation ? gStation->CurrentContestInstance() : nullptr;
    return base + QStringLiteral("DB - ") + TransactionLogCurrentContestName() + QStringLiteral(" - ") +
           FormatDate(log ? log->StartDate() : QDateTime()) + QStringLiteral(" - ") +
           QString::number(log ? log->ContestNR() : 0) + QStringLiteral(".TRN");
}

void WriteTransactionLog(const QString& line) {
    if (!gKeepTransactionLog) return;
    // A line always goes to the journal of the log that is current now, even when a contest
    // change was not followed by a close.
    const QString current = TransactionLogFileName();
    if (gTransactionLogFile && gTransactionLogPath != current) CloseTransactionLog();
    if (gTransactionLogPath.isEmpty()) gTransactionLogPath = current;
    if (!gTransactionLogFile) OpenForAppend();

    const QByteArray bytes = (line + QStringLiteral("\r\n")).toUtf8();
    if (gTransactionLogFile->write(bytes) != bytes.size() || !gTransactionLogFile->flush()) {
        // Copied because CloseTransactionLog clears the global, and the error still has to name
        // the file. Closing makes the next write open the journal afresh.
        const QString path = gTransactionLogPath;
        CloseTransactionLog();
        throw FileError::Access(path);
    }
    // On disk before the next contact is handled.
    ::fsync(gTransactionLogFile->handle());
}

void CloseTransactionLog() {
    if (gTransactionLogFile) gTransactionLogFile->close();
    gTransactionLogFile.reset();
    gTransactionLogPath.clear();
}

void ImportTransactionLog(const QString& path) {
    int lineNr = 0;
    QString line;
    CommonWithVemb::Guard(
        "TovoLoggerCommon", "ImportTransactionLog",
        [&] {
            const auto contest = CurrentContest();
            if (!contest || !DBInterface::gLogDatabase) throw ObjectNotSetError();
            if (!QFileInfo::exists(path)) {
                MsgBox(path + QStringLiteral(" not found."), vbCritical, QStringLiteral("File not found"));
                return;
            }
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly)) throw FileError::Access(path);
            // Read whole before anything is applied: storing a contact appends to the current
            // log's journal, which may be the very file being imported.
            QStringList lines = DecodeLines(file.readAll()).split(QLatin1Char('\n'));
            file.close();
            // Text ending in a line break leaves an empty last piece: two lines ending in CR LF
            // split into three. An empty file gives a single empty piece, so nothing remains and
            // the next check reports it.
            if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
            if (lines.isEmpty()) throw FileError(62, QStringLiteral("Input past end of file"));
            for (QString& l : lines)
                if (l.endsWith(QLatin1Char('\r'))) l.chop(1);

            auto& db = *DBInterface::gLogDatabase;
            // Limited to the current contest; every line of the import is applied through this one
            // recordset.
            DBInterface::Recordset view =
                db.OpenRecordset(QStringLiteral("select * from ZUZOR where ") + contest->SQLWhereString());
            const QString contestName = contest->name();
            DBInterface::Transaction transaction(db);
            const auto stopWith = [&](const QString& why) {
                MsgBox(why + line + QStringLiteral("\r\nAborting import"), vbOKOnly);
                // A stop is not a rollback: the contacts applied so far are committed.
                transaction.Commit();
            };
            for (lineNr = 1; lineNr <= lines.size() && lineNr <= 10000000; ++lineNr) {
                line = lines[lineNr - 1];
                // The first three letters, in either case, choose the form: QSO lines carry their
                // data from the fifth character, REE lines from the eleventh. Anything else stops
                // the import, an empty line in the middle included.
                const QString kind = line.left(3).toUpper();
                if (kind == QLatin1String("QSO")) {
                    ApplyQSOString(line.mid(4), view, -1, false, true, false);
                } else if (kind == QLatin1String("REE")) {
                    ApplyQSOString(line.mid(10), view, -1, true, false, false);
                } else {
                    stopWith(QStringLiteral("Error in input file: "));
                    return;
                }
                if (!line.contains(contestName)) {
                    stopWith(QStringLiteral("Importing into wrong type of contest: "));
                    return;
                }
                // Keeps the windows responsive, but it also means other handlers can run between
                // two lines while the transaction is still open.
                QCoreApplication::processEvents();
                if (lineNr % 25 == 0) StatusBarMessage(QStringLiteral("Importing contact # ") + QString::number(lineNr));
            }
            transaction.Commit();
            // The loop ends one past the last line: after 40 lines lineNr is 41, and 40 is
            // reported.
            StatusBarMessage(QString::number(lineNr - 1) + QStringLiteral(" rows read."));
        },
        line);
}

QString ChooseTransactionLogFile(const QString& fileName, bool save) {
    return FileDialog(QStringLiteral("Transaction Log Files (*.TRN)|*.TRN|All files (*.*)|*.*"), fileName, save);
}

}  // namespace TovoLoggerCommon
