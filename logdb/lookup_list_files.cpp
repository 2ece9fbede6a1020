/*
 * Moves three Type lists of table Lookup between the log database and text files chosen in a file
 * dialog. The exports share ExportList, which runs a query, asks for a path and writes one line
 * per row. The imports share ImportList, which reads the file, then deletes and refills the Type
 * inside one transaction, while a small line reader for each list decides whether a line becomes a
 * row, is skipped or stops the import. Both helpers report through a count in which -1 means
 * nothing was completed, and the public functions turn that count into status bar text and window
 * reloads.
 */
#include "logdb/lookup_list_files.h"

#include <QDate>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <functional>
#include <optional>

#include "core/ansi_text.h"
#include "core/date_utils.h"
#include "core/dialog_helpers.h"
#include "core/errors.h"
#include "core/globals.h"
#include "core/status_trace.h"
#include "core/text_utils.h"
#include "logdb/globals.h"
#include "logdb/section_lists.h"
#include "platform/msg_box.h"

namespace TovoLoggerCommon {

namespace {

const QString kCrLf = QStringLiteral("\r\n");
// Built from kCrLf, so it has to stay below it: constants of one source file are initialised in
// the order they are written.
const QString kNoDelimiter = QStringLiteral("No delimiter found in one of the lines to import.") + kCrLf +
                             QStringLiteral("Please update the file to import and try again.");

// One row on its way into Lookup; the Type is added by ImportList, so the line readers need not
// know it.
struct ListRow {
    QString abbreviation;
    QString key;
};

// A line that stops the import, with its message.
struct LookupListFilesBadLine {
    // Shown as the first line of the message box; ImportList adds the file and line number below
    // it.
    QString text;
};

// What a line of the file gives: a row, or nothing for a skipped line; throws LookupListFilesBadLine.
using LineReader = std::function<std::optional<ListRow>(const QString& line)>;

// Fills the dialog request for both directions: save chooses between asking for a file to write
// and one to read. The literals are taken as UTF-8, and an empty fileName proposes no name.
Platform::FileDialogRequest Request(const char* title, const char* filter, const char* fileName, bool save) {
    Platform::FileDialogRequest r;
    r.title = QString::fromUtf8(title);
    r.filter = QString::fromUtf8(filter);
    r.fileName = QString::fromUtf8(fileName);
    r.save = save;
    return r;
}

const char* const kBlacklistFilter = "Blacklist file (*.txt)|*.txt|All files (*.*)|*.*";
const char* const kClustersFilter = "Clusters file (*.txt)|*.txt|All files (*.*)|*.*";
const char* const kMacroFilter = "Macro files (*.mc)|*.mc|All files (*.*)|*.*";

// Writes one line per row of the list's query into the chosen file; the number of rows, or
// -1 when the operator cancelled or the file could not be written.
int ExportList(const QString& sql, const Platform::FileDialogRequest& request,
               const std::function<QString(const QSqlQuery&)>& lineOf) {
    // The -1 exits of this function show no message, so a missing database, a failed query and a
    // cancelled dialog look alike to the caller.
    if (!DBInterface::gLogDatabase) return -1;
    QSqlQuery rows(DBInterface::gLogDatabase->Connection());
    rows.setForwardOnly(true);
    // The query runs before the dialog opens, so the operator is not asked for a file when the
    // list can not be read.
    if (!rows.exec(sql)) return -1;
    const QString path = FileDialog(request);
    if (path.isEmpty()) return -1;
    QFile file(path);
    // The file is opened without text translation because the lines already end in CR LF;
    // translating would double the CR on Windows.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return -1;
    int count = 0;
    QByteArray bytes;
    while (rows.next()) {
        // Lines are converted one at a time but collected in memory, so a single write with a
        // single size check covers the whole file.
        bytes += Ansi::FromUnicode(lineOf(rows) + kCrLf);
        ++count;
    }
    if (file.write(bytes) != bytes.size()) return -1;
    // Zero is a valid result: the list was empty and an empty file was written.
    return count;
}

// Replaces the rows of the Type by the rows of the chosen file, all or nothing. The number
// of rows added, or -1 when the operator cancelled or the import stopped (it said why).
int ImportList(const Platform::FileDialogRequest& request, const QString& type, const LineReader& rowOf) {
    const QString path = FileDialog(request);
    if (path.isEmpty()) return -1;
    // Declared outside the try block so that the handlers can name the line. It is still 0 when
    // the import stops before the first line is reached.
    int lineNr = 0;
    int count = 0;
    try {
        if (!DBInterface::gLogDatabase) throw ObjectNotSetError();
        DBInterface::Database& db = *DBInterface::gLogDatabase;
        // The file is read completely before the transaction starts, so an unreadable file is
        // reported without the list being touched.
        const QStringList lines = ReadAnsiLines(path);
        DBInterface::OneTransaction(db, [&] {
            // The old rows go first, inside the transaction. A file with nothing but skipped lines
            // therefore leaves an empty list and returns 0, not -1.
            db.ExecuteStrict(QStringLiteral("delete from Lookup where Type = ?"), {type});
            QSqlQuery insert(db.Connection());
            if (!insert.prepare(QStringLiteral("insert into Lookup (Type, Abbreviation, Key) values (?, ?, ?)")))
                throw DatabaseError(insert.lastError().text());
            for (const QString& line : lines) {
                // Counted before the line is judged, so skipped lines count too and the number in
                // a message matches the line in a text editor.
                ++lineNr;
                const std::optional<ListRow> row = rowOf(line);
                if (!row) continue;
                // Rows are inserted in file order without setting AutoNR, the column by which the
                // exports sort.
                insert.bindValue(0, type);
                insert.bindValue(1, row->abbreviation);
                insert.bindValue(2, row->key);
                if (!insert.exec()) throw DatabaseError(insert.lastError().text());
                ++count;
            }
        });
    } catch (const LookupListFilesBadLine& bad) {
        // LookupListFilesBadLine does not derive from std::exception, so the general handler below
        // would not catch it; it needs this one.
        MsgBox(bad.text + kCrLf + ImportStoppedAt(path, lineNr), vbCritical);
        return -1;
    } catch (const FileError& e) {
        // A file error carries its own description and concerns the file as a whole, so no line
        // number is added.
        MsgBox(e.Description(), vbCritical);
        return -1;
    } catch (const std::exception&) {
        const ErrorInfo info = DescribeError(std::current_exception());
        MsgBox(info.description + kCrLf + ImportStoppedAt(path, lineNr), vbCritical);
        return -1;
    }
    return count;
}

// The "#" counts as a comment mark in the first column alone; a line with a space before it is
// treated as data.
bool IsSkippedListLine(const QString& line) { return line.isEmpty() || line.startsWith(QLatin1Char('#')); }

// The pointer stays null until a packet window installs itself, and then there are no buttons to
// reload.
void ReloadPacketButtons() {
    if (gPacketWindowServices) gPacketWindowServices->LoadButtons();
}

}  // namespace

ClusterLine SplitClusterLine(const QString& line) {
    const QString upper = line.toUpper();
    QChar delimiter = QLatin1Char(',');
    if (upper.contains(QLatin1Char('=')))
        delimiter = QLatin1Char('=');
    else if (upper.contains(QLatin1Char(';')))
        delimiter = QLatin1Char(';');
    // Splitting at one delimiter leaves the weaker ones inside the parts: "w1x = a;b" contains
    // "=", so it gives name "W1X" and address "A;B".
    const QStringList parts = upper.split(delimiter);
    ClusterLine c;
    c.hasDelimiter = parts.size() >= 2;
    c.name = parts.value(0).trimmed();
    // Asking for a part that does not exist yields an empty string, so a line without a delimiter
    // needs no separate branch.
    c.address = parts.value(1).trimmed();
    return c;
}

void ExportBlacklist() {
    StatusBarMessage(QString());
    // The Key column, which holds who blacklisted the call and when, is left out of the file; an
    // import stamps the rows anew.
    const int n = ExportList(QStringLiteral("select Abbreviation from Lookup where Type = 'BADSPOTS' order by AutoNR"),
                             Request("Save Blacklist Calls File", kBlacklistFilter, "Blacklist.txt", true),
                             [](const QSqlQuery& q) { return q.value(0).toString().trimmed(); });
    if (n > 0) StatusBarMessage(QString::number(n) + QStringLiteral(" blacklist calls exported"));
}

void ExportTelnetClusters() {
    StatusBarMessage(QString());
    const int n =
        ExportList(QStringLiteral("select Abbreviation, Key from Lookup where Type = 'NODE' order by AutoNR"),
                   Request("Save Telnet Clusters File", kClustersFilter, "Clusters.txt", true), [](const QSqlQuery& q) {
                       // Writes the "name,address" form that SplitClusterLine takes apart at the
                       // comma when neither "=" nor ";" occurs.
                       return q.value(0).toString().trimmed() + QLatin1Char(',') + q.value(1).toString().trimmed();
                   });
    if (n > 0) StatusBarMessage(QString::number(n) + QStringLiteral(" telnet clusters exported"));
}

void ExportPacketButtons() {
    const int n =
        ExportList(QStringLiteral("select Abbreviation, Key from Lookup where Type = 'PACKET' order by AutoNR"),
                   Request("Save Packet/Telnet Buttons File", kMacroFilter, "", true), [](const QSqlQuery& q) {
                       // The command is written untrimmed, unlike the caption, so spaces at its
                       // ends survive the trip through the file.
                       return q.value(0).toString().trimmed() + QLatin1Char(',') + q.value(1).toString();
                   });
    if (n > 0) StatusBarMessage(QStringLiteral("Packet/Telnet buttons exported"));
}

void ImportBlacklist() {
    StatusBarMessage(QString());
    // Who blacklisted the calls, and when.
    const QString key = gOperator + QLatin1Char(' ') + QDate::currentDate().toString(ShortDateFormat());
    const int n = ImportList(Request("Open Blacklist Calls File", kBlacklistFilter, "Blacklist.txt", false),
                             QStringLiteral("BADSPOTS"), [&](const QString& line) -> std::optional<ListRow> {
                                 if (IsSkippedListLine(line)) return std::nullopt;
                                 return ListRow{line.toUpper(), key};
                             });
    if (n >= 0) StatusBarMessage(QString::number(n) + QStringLiteral(" blacklist calls imported"));
}

void ImportTelnetClusters() {
    StatusBarMessage(QString());
    const int n = ImportList(Request("Open Telnet Clusters File", kClustersFilter, "Clusters.txt", false),
                             QStringLiteral("NODE"), [](const QString& line) -> std::optional<ListRow> {
                                 if (IsSkippedListLine(line)) return std::nullopt;
                                 const ClusterLine c = SplitClusterLine(line);
                                 // Without a delimiter the whole import stops and the old list
                                 // stays. With one but an empty half the line is merely skipped:
                                 // "AB" stops the import, "AB," does not.
                                 if (!c.hasDelimiter) throw LookupListFilesBadLine{kNoDelimiter};
                                 if (c.name.isEmpty() || c.address.isEmpty()) return std::nullopt;
                                 return ListRow{c.name, c.address};
                             });
    // At this point a successful import is already stored. Without a loaded packet window there is
    // nothing to refresh, and the count is not shown either.
    if (n < 0 || !gPacketWindowServices || !gPacketWindowServices->IsLoaded()) return;
    gPacketWindowServices->LoadButtons();
    StatusBarMessage(QString::number(n) + QStringLiteral(" telnet clusters imported"));
    gPacketWindowServices->RefreshLookupData();
}

void ImportPacketButtons() {
    const int n = ImportList(Request("Import Packet/Telnet Button File", kMacroFilter, "", false),
                             QStringLiteral("PACKET"), [](const QString& line) -> std::optional<ListRow> {
                                 // Splits at the first comma, so the command may contain more of
                                 // them: "CQ,a,b" gives caption "CQ" and command "a,b". There is
                                 // no "#" rule here; lines without a comma are skipped.
                                 const qsizetype comma = line.indexOf(QLatin1Char(','));
                                 if (line.isEmpty() || comma < 0) return std::nullopt;
                                 const QString caption = line.left(comma);
                                 const QString command = line.mid(comma + 1);
                                 if (caption.isEmpty() || command.isEmpty()) return std::nullopt;
                                 return ListRow{caption, command};
                             });
    // A count of 0 goes on to the reload, because the old buttons have been deleted and must leave
    // the window.
    if (n < 0) return;
    ReloadPacketButtons();
    StatusBarMessage(QStringLiteral("Packet/Telnet buttons imported"));
}

}  // namespace TovoLoggerCommon
