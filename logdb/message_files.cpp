/*
 * Loads function-key and digital macro sets from text files into table Lookup and saves them back.
 * A load reads the file into lines, refuses control characters, turns the lines into caption and
 * message rows, and replaces the stored set only when it differs; the entry windows then reload
 * their buttons. A save reads the rows, formats them and writes the file through a temporary one.
 * The lower steps throw, and LoadMacrosFromFile and SaveMacrosToFile catch: the first shows a
 * message, the second returns false.
 */
#include "logdb/message_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSqlError>
#include <QSqlQuery>
#include <stdexcept>

#include "core/ansi_text.h"
#include "core/dialog_helpers.h"
#include "core/errors.h"
#include "core/globals.h"
#include "station/station.h"
#include "core/station_services.h"
#include "core/vb_compat.h"
#include "logdb/database.h"
#include "logdb/globals.h"
#include "platform/data_folder.h"
#include "platform/msg_box.h"

namespace TovoLoggerCommon {

namespace {

const QString kMessageFilesCrLf = QStringLiteral("\r\n");
constexpr int kMaxButtonRow = 30;  // rows 0-30: 31 button lines at most
// Longer captions and messages are cut without a message. The caption length is also the column at
// which a "#" line is divided in two.
constexpr qsizetype kCaptionLength = 30;
constexpr qsizetype kMessageLength = 255;

DBInterface::Database& LogDatabase() {
    if (!DBInterface::gLogDatabase) throw ObjectNotSetError();
    return *DBInterface::gLogDatabase;
}

// The last row a digital window's macro set is filled up to; -1 for the entry-window sets.
int LastFillRow(int kind) {
    // Tested before the range below, which takes in this kind as well. Rows 0 to 26 make 27
    // buttons, against 24 for the others.
    if (kind == kRTTY2Buttons) return 26;
    if (kind >= kPSKButtons && kind <= kRTTY3Buttons) return 23;
    return -1;
}

// Names a button whose line has no caption. The argument is the row before the new one: -1 gives
// "F1 Added", 10 gives "F12 Added", and 11 starts the second dozen with "S&&P F1 Added".
QString AddedCaption(int lastRow) {
    return lastRow <= 10 ? QStringLiteral("F%1 Added").arg(lastRow + 2)
                         : QStringLiteral("S&&P F%1 Added").arg(lastRow - 10);
}

// A message file is text: a line holding a control character (tab apart) or a character the
// decoding could not read is no caption and no message, and would be sent as it stands.
class NotAMessageFile : public std::runtime_error {
public:
    NotAMessageFile(int lineNr, int column, ushort code)
        : std::runtime_error("not a message file"), lineNr(lineNr), column(column), code(code) {}
    // Both count from 1, ready to be shown to the operator.
    int lineNr, column;
    ushort code;
};

// Stops at the first bad character. Line ends are not seen here because ReadTextLines has already
// removed them.
void CheckIsText(const QStringList& lines) {
    for (int i = 0; i < lines.size(); ++i) {
        const QString& line = lines[i];
        for (int j = 0; j < line.size(); ++j) {
            const QChar c = line.at(j);
            if ((c.category() == QChar::Other_Control && c != QLatin1Char('\t')) || c == QChar::ReplacementCharacter ||
                c.isNonCharacter())
                throw NotAMessageFile(i + 1, j + 1, c.unicode());
        }
    }
}

// Either radio may be without an entry window, and without a station there are none.
void ReloadEntryWindowButtons() {
    if (!gStation) return;
    for (int radio : {1, 2})
        if (EntryWindowServices* w = gStation->EntryWindowFor(radio)) w->LoadButtons(false, true);
}

}  // namespace

QString MacroButtonType(int kind) {
    static const char* const kTypes[] = {"SSBBUTTON", "CWBUTTON", "RTTYBTN", "PSKBUTTON",
                                         "RTTY1BTN",  "RTTY2BTN", "RTTY3BTN"};
    // The kind is an index into the table, so the order of the names must follow the button
    // constants. An unknown kind gives an empty Type, which ReplaceMacroRows refuses.
    if (kind < 0 || kind > kRTTY3Buttons) return {};
    return QString::fromLatin1(kTypes[kind]);
}

QList<MacroRow> MacroRowsFromLines(const QStringList& lines, int kind) {
    QList<MacroRow> rows;
    // Index of the last button row, -1 before the first. Comment lines do not advance it, so they
    // take up no function key.
    int r = -1;
    for (const QString& line : lines) {
        if (VB::Trim(line).isEmpty()) continue;
        MacroRow row;
        if (line.startsWith(QLatin1Char('#'))) {
            row.caption = line.left(kCaptionLength);
            // A "#" line has no comma rule: the first 30 characters go into the caption and up to
            // 30 more into the message. A line of 45 characters is stored as 30 and 15.
            row.message = line.size() > kCaptionLength ? line.mid(kCaptionLength, 30) : QStringLiteral(" ");
        } else {
            const QStringList fields = line.split(QLatin1Char(','));
            row.caption = VB::Trim(fields[0]);
            // Here r still points at the previous button, as AddedCaption expects.
            if (row.caption.isEmpty()) row.caption = AddedCaption(r);
            if (fields.size() > 1) {
                // Commas inside the message are restored by joining the later fields, but blank
                // ones are dropped: "F1 CQ,CQ,,TEST" gives the message "CQ,TEST".
                row.message = fields[1];
                for (qsizetype i = 2; i < fields.size(); ++i)
                    if (!VB::Trim(fields[i]).isEmpty()) row.message += QLatin1Char(',') + fields[i];
            }
            // A missing or blank message is stored as one space, so the row never holds an empty
            // Key.
            if (VB::Trim(row.message).isEmpty()) row.message = QStringLiteral(" ");
            row.caption = row.caption.left(kCaptionLength);
            row.message = row.message.left(kMessageLength);
            ++r;
        }
        // Lines after the 31st button are ignored. Since r stays above the limit, comment lines
        // following them are ignored too.
        if (r > kMaxButtonRow) continue;
        rows << row;
    }
    // Pads a digital set up to its last row so that each button position exists; an empty file
    // yields nothing but filler rows.
    const int last = LastFillRow(kind);
    for (int fill = r + 1; fill <= last; ++fill) {
        static const char* const kTail[] = {"TX", "RX", "ESC"};
        // Rows 24 to 26 exist for the kRTTY2Buttons set alone and get the captions TX, RX and ESC.
        // A file with 25 button lines ends at row 24, so just RX and ESC are added.
        rows << MacroRow{fill >= 24 ? QString::fromLatin1(kTail[fill - 24]) : QStringLiteral(" "), QStringLiteral("-")};
    }
    return rows;
}

QByteArray MacroFileBytes(const QList<MacroRow>& rows) {
    QString text;
    for (const MacroRow& row : rows) {
        // The two halves of a comment line are joined without a comma, since MacroRowsFromLines
        // divides them by length.
        if (row.caption.startsWith(QLatin1Char('#')))
            text += VB::Trim(row.caption) + row.message + kMessageFilesCrLf;
        else
            text += VB::Trim(row.caption) + QLatin1Char(',') + row.message + kMessageFilesCrLf;
    }
    // Written as UTF-8, which ReadTextLines tries along with ANSI when the file is loaded again.
    return text.toUtf8();
}

// Throws on a failed query and does not return an empty set, which a load would take for a
// difference and a save would write as an empty file.
QList<MacroRow> MacroRows(int kind) {
    QSqlQuery q(LogDatabase().Connection());
    q.setForwardOnly(true);
    if (!q.prepare(QStringLiteral("select Abbreviation, Key from Lookup where Type = ? order by AutoNR")))
        throw DatabaseError(q.lastError().text());
    q.addBindValue(MacroButtonType(kind));
    if (!q.exec()) throw DatabaseError(q.lastError().text());
    QList<MacroRow> rows;
    while (q.next()) rows << MacroRow{q.value(0).toString(), q.value(1).toString()};
    return rows;
}

void ReplaceMacroRows(int kind, const QList<MacroRow>& rows) {
    const QString type = MacroButtonType(kind);
    // Checked before the transaction, so an unknown kind never reaches the delete.
    if (type.isEmpty()) throw InvalidCallError();
    DBInterface::Database& db = LogDatabase();
    DBInterface::OneTransaction(db, [&] {
        db.ExecuteStrict(QStringLiteral("delete from Lookup where Type = ?"), {type});
        QSqlQuery insert(db.Connection());
        if (!insert.prepare(QStringLiteral("insert into Lookup (Type, Key, Abbreviation) values (?, ?, ?)")))
            throw DatabaseError(insert.lastError().text());
        // The order of the rows is the order of the buttons, as MacroRows sorts by AutoNR.
        for (const MacroRow& row : rows) {
            insert.bindValue(0, type);
            insert.bindValue(1, row.message);
            insert.bindValue(2, row.caption);
            if (!insert.exec()) throw DatabaseError(insert.lastError().text());
        }
    });
}

QStringList ReadTextLines(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (!file.exists()) throw FileError::NotFound(path);
        throw FileError::Access(path);
    }
    const QByteArray bytes = file.readAll();
    // readAll returns whatever it got before an error, so the error state has to be checked or
    // half a file would pass as complete.
    if (file.error() != QFileDevice::NoError) throw FileError::Access(path);
    QString text = Ansi::Utf8OrAnsi(bytes);
    // CR LF is replaced first; treating each CR alone would make two line ends of it and add a
    // blank line after every line.
    text.replace(kMessageFilesCrLf, QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList lines = text.split(QLatin1Char('\n'));
    // Splitting leaves an empty piece after a final line end: "a\n" gives "a" and "". Removing it
    // keeps the count at one line, and an empty file gives no lines at all.
    if (text.isEmpty() || text.endsWith(QLatin1Char('\n'))) lines.removeLast();
    return lines;
}

// QSaveFile writes to a temporary file that takes the place of the target at commit, so a failure
// before that leaves the old file as it was.
void WriteFileSafely(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    // Unbuffered: a short write (disk full, size limit) is seen here; a buffered one would be
    // cut short at the flush without an error.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) throw FileError::Access(path);
    // A short write skips the commit, because the second test is not evaluated.
    if (file.write(bytes) != bytes.size() || !file.commit()) {
        file.cancelWriting();
        throw FileError::Access(path);
    }
}

void LoadMacrosFromFile(int kind, const QString& givenPath) {
    QString path = givenPath;
    if (path.isEmpty()) {
        Platform::FileDialogRequest request;
        request.title = QStringLiteral("Open Files");
        request.filter = QStringLiteral("Macro Files (*.mc)|*.mc|All files (*.*)|*.*");
        path = FileDialog(request);
        if (path.isEmpty()) return;
    }
    // The file dialog can change the working directory, so it is set back. A relative path given
    // by the caller is therefore looked up in the data folder.
    QDir::setCurrent(Platform::DataFolder());
    try {
        // Reading, checking and parsing come before any change to the table, so a refused file
        // leaves the stored messages alone.
        const QStringList lines = ReadTextLines(path);
        CheckIsText(lines);
        const QList<MacroRow> rows = MacroRowsFromLines(lines, kind);
        // Every start reads the files again: a set that is already there stays as it is, so
        // its rows keep their numbers.
        if (rows != MacroRows(kind)) ReplaceMacroRows(kind, rows);
    } catch (const NotAMessageFile& bad) {
        QDir::setCurrent(Platform::DataFolder());
        MsgBox(QStringLiteral("Macro file refused - ") + path + QStringLiteral("\r\rLine %1 is not text: column %2 holds "
                                                                               "the character code %3.")
                                                                    .arg(bad.lineNr)
                                                                    .arg(bad.column)
                                                                    .arg(bad.code) +
                   QStringLiteral("\r\rA message file holds lines of caption, comma and message. The function keys "
                                  "keep the messages they had."),
               vbCritical, QStringLiteral("Message File Refused"));
        // Returns without reloading the entry windows, as their buttons have not changed.
        return;
    } catch (...) {
        const ErrorInfo info = DescribeError(std::current_exception());
        QDir::setCurrent(Platform::DataFolder());
        MsgBox(QStringLiteral("Macro ") + info.description + QStringLiteral(" - ") + path, vbCritical);
        return;
    }
    // Reached after an unchanged set too, so the windows show the stored buttons after each
    // successful load.
    ReloadEntryWindowButtons();
}

bool SaveMacrosToFile(int kind, const QString& givenPath) {
    try {
        // Read before the dialog, so a database error ends the save before the operator is asked
        // for a name.
        const QList<MacroRow> rows = MacroRows(kind);
        QString path = givenPath;
        if (path.isEmpty()) {
            Platform::FileDialogRequest request;
            request.title = QStringLiteral("Save Macros to File");
            request.filter = QStringLiteral("Macro files (*.mc)|*.mc|All files (*.*)|*.*");
            request.save = true;
            path = FileDialog(request);
            if (path.isEmpty()) return false;
            // The question is asked for a path chosen in this dialog; a path given by the caller
            // is overwritten without asking.
            if (QFileInfo::exists(path) &&
                MsgBox(QStringLiteral("File already exits. Overwrite file?"), vbYesNo, QStringLiteral("Overwrite file")) ==
                    vbNo)
                return false;
        }
        WriteFileSafely(path, MacroFileBytes(rows));
        QDir::setCurrent(Platform::DataFolder());
        return true;
    } catch (...) {
        QDir::setCurrent(Platform::DataFolder());
        // Failure is silent and looks the same to the caller as a cancelled dialog; true means the
        // file was committed.
        return false;
    }
}

}  // namespace TovoLoggerCommon
