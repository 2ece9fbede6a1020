#pragma once
// The transaction log: a plain text journal of every contact the program stores, one file
// per log, one line per stored contact ("QSO%" or "ReEditQSO%", the time stamp the row had
// before the write, "%", the contact's network record). It can be imported into a log again.

#include <QFile>
#include <QString>
#include <memory>

namespace TovoLoggerCommon {

// Path of the open journal ("" when none) and the open file (null when closed).
inline QString gTransactionLogPath;
inline std::unique_ptr<QFile> gTransactionLogFile;

// The journal of the current log: beside the log database, named after the database (without
// its extension), "DB - ", the contest's short name, the log's start date and its number.
QString TransactionLogFileName();

// Appends the line (and CR LF) to the current log's journal and puts it on disk at once.
// Nothing when journals are not kept. Throws FileError when the file cannot be written.
void WriteTransactionLog(const QString& line);

// Closes the journal; the next line opens the file of the log current then.
void CloseTransactionLog();

// Applies the lines of a journal to the current log. A missing file, a line of an unknown kind
// or of another contest ends the import with a message; lines applied before stay applied.
void ImportTransactionLog(const QString& path);

// The open or save dialog for journal files; "" when cancelled.
QString ChooseTransactionLogFile(const QString& fileName, bool save);

}  // namespace TovoLoggerCommon
