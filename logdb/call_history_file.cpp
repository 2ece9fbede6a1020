/*
 * Reads a call-history text file into table CallHist and writes the table back out as such a file.
 * An import loads all lines, turns them into merged rows in memory, one per call, and only then
 * replaces the table's content in one transaction, so a line that ends the import is met before
 * the database is touched. Directive lines change how the lines after them are read, which makes
 * the order of lines matter. The export writes its columns under an order line that the import
 * understands. Both commands set the current directory back to the data folder when they end.
 */
#include "logdb/call_history_file.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QSaveFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <array>
#include <vector>

#include "contest/contest.h"
#include "contest/contest_instance.h"
#include "core/ansi_text.h"
#include "core/call_checks.h"
#include "core/date_utils.h"
#include "core/dialog_helpers.h"
#include "core/error_handler.h"
#include "core/file_utils.h"
#include "core/grid_square.h"
#include "core/region_tables.h"
#include "station/station.h"
#include "core/globals.h"
#include "core/status_trace.h"
#include "core/vb_compat.h"
#include "logdb/contact.h"
#include "logdb/globals.h"
#include "logdb/recordset.h"
#include "platform/data_folder.h"
#include "platform/msg_box.h"

namespace TovoLoggerCommon {

namespace {

// Throws ObjectNotSetError while no log database is open, so callers can use the reference without
// a test of their own.
DBInterface::Database& LogDb() {
    if (!DBInterface::gLogDatabase) throw ObjectNotSetError();
    return *DBInterface::gLogDatabase;
}

// The current directory belongs to the whole process and a file dialog can move it. Relative paths
// are resolved against it, so it is set again after each dialog and at the end of each command.
void ToDataFolder() { QDir::setCurrent(Platform::DataFolder()); }

// Stored for a new row without a usable birth date, in the text form the BirthDate column holds.
const QString kUnknownBirthDate = QStringLiteral("1900-01-01 00:00:00");

// The columns of a line, in the default order of a file.
enum Column { Call, Name, Loc1, Loc2, Sect, State, CK, BirthDate, Exch1, Misc, UserText, ColumnCount };

// Expects the name trimmed and in upper case. An unknown name gives -1 and its field is ignored,
// which is how LastUpdateNote in an exported file is passed over.
int ColumnNamed(const QString& name) {
    static const QHash<QString, int> names{{"CALL", Call},   {"NAME", Name},   {"LOC1", Loc1},
                                           {"LOC2", Loc2},   {"SECT", Sect},   {"STATE", State},
                                           {"CK", CK},       {"BIRTHDATE", BirthDate}, {"EXCH1", Exch1},
                                           {"MISC", Misc},   {"USERTEXT", UserText}};
    return names.value(name, -1);
}

// One CallHist row as the import builds it; a Null text is a column never written.
struct Row {
    QString call, name, locator1, locator2, sect, state, exchange1, misc, userText, note;
    int ck = -1;
    QString birthDate;
};

// A line that cannot be imported: the whole import is abandoned.
class BadLine : public TovoError {
public:
    // The base class gets the full text for the error log, while line number and reason are also
    // kept apart so that the message box can build its own sentence.
    BadLine(const QString& path, int lineNr, const QString& reason)
        : TovoError(ErrNumber::SubscriptOutOfRange, QStringLiteral("%1, line %2: %3").arg(path).arg(lineNr).arg(reason)),
          lineNr(lineNr),
          reason(reason) {}
    int lineNr;
    QString reason;
};

// A grid of the file cut to 4 or 6 characters; "" when it is too short or no grid.
QString ImportedGrid(const QString& value, bool fourCharacters) {
    // Five characters count as four: "JO62Q" becomes "JO62". "JO62QM" stays whole, or becomes
    // "JO62" when four characters are asked for. Three characters or fewer give an empty result,
    // which the caller takes as no grid.
    QString g = value;
    int length;
    if (g.size() == 4 || g.size() == 5)
        length = 4;
    else if (g.size() >= 6)
        length = fourCharacters ? 4 : 6;
    else
        return {};
    g = g.left(length);
    return IsValidGridSquare(g, length) ? g : QString();
}

// The comparison is exact, case included. The import uses it to drop a user text that is only an
// update note and not something an operator wrote.
bool IsNoteText(const QString& text) {
    return text == QLatin1String("File import data") || text == QLatin1String("File import edit") ||
           text == QLatin1String("Log update new entry") || text == QLatin1String("Log update edit fields");
}

// A throwaway Contact works out the prefix from the call, so the import needs no prefix logic of
// its own.
QString CountryPrefixOf(const QString& call) {
    Contact contact;
    contact.SetCallSign(call);
    return contact.CountryPrefix();
}

// The program's call-sign check, made on the station's own part: a portable prefix or suffix
// ("DL7V/DL7VTW") may make the whole longer than one call, never longer than the column.
bool IsHistoryCall(const QString& call) {
    // The limit of 15 applies to the whole text, the format check only to the longest part between
    // slashes. "DL7V/DL7VTW" has 11 characters and parts of 4 and 6, so "DL7VTW" is checked. Of
    // two parts with equal length the first is taken.
    if (call.size() > 15 || !IsCallCharacters(call)) return false;
    QString station;
    for (const QString& part : call.split(QLatin1Char('/')))
        if (part.size() > station.size()) station = part;
    return IsCallFormat(station);
}

// The reading state while a file is worked through. A directive holds from its line to the end of
// the file unless a later one changes it; only the column order and the appending of user text can
// be changed back.
struct Directives {
    std::array<int, ColumnCount> position{};  // field index of each column, -1 when absent
    bool mapStateToSect = false;
    bool fourCharGridSq = false;
    bool altGrid = true;
    bool appendUserText = true;
    bool validate50State = false;
    Directives() {
        // Without an order line each column sits at the place it has in the enum: Call is field 0,
        // Name field 1, UserText field 10.
        for (int c = 0; c < ColumnCount; ++c) position[c] = c;
    }
};

// What a read took and left: data lines read, lines that gave a row, lines skipped because
// their call is no call sign and values cut to their column, each with its first few lines.
struct ReadCount {
    // Limits only the line numbers kept for the message; the counts themselves go on.
    static constexpr int kNoted = 5;
    int lines = 0;
    int imported = 0;
    int skipped = 0;
    QList<int> skippedLines;
    int cut = 0;
    QList<int> cutLines;
};

// Reads the lines into rows in the order their calls first appear; throws BadLine.
std::vector<Row> ReadRows(const QString& path, const QStringList& lines, ReadCount& count) {
    int& n = count.lines;
    std::vector<Row> rows;
    rows.reserve(lines.size());
    // Maps a call to its index in rows, not to an address, so an entry does not depend on where
    // the vector keeps its elements.
    QHash<QString, int> rowOfCall;
    rowOfCall.reserve(lines.size());
    Directives d;
    for (int i = 0; i < lines.size(); ++i) {
        const int lineNr = i + 1;
        const QString& line = lines[i];
        // A comment needs its "#" in the very first column. Skipped lines still count for the line
        // number, which therefore matches what an editor shows.
        if (line.startsWith(QLatin1Char('#')) || line.trimmed().isEmpty()) continue;
        // The separator is chosen anew for each line: one "=" anywhere makes it the separator,
        // then ";", and the comma is used when neither occurs. Directive lines are split the same
        // way.
        const QChar separator = line.contains(QLatin1Char('=')) ? QLatin1Char('=')
                                : line.contains(QLatin1Char(';')) ? QLatin1Char(';')
                                                                  : QLatin1Char(',');
        const QStringList fields = line.split(separator);
        const QString first = fields[0].trimmed().toUpper();
        bool directive = true;
        if (first == QLatin1String("!!ORDER!!") && fields.size() > 1) {
            // Clears the old order first, so a column the new order does not name is absent from
            // here on and does not keep its earlier place.
            d.position.fill(-1);
            for (int f = 1; f < fields.size(); ++f) {
                const int column = ColumnNamed(fields[f].trimmed().toUpper());
                // Field 0 of this line is the directive itself, which data lines do not have,
                // hence the minus one. "!!Order!!,Call,Foo,Name" puts Call at 0 and Name at 2; the
                // unknown Foo still takes up place 1.
                if (column >= 0) d.position[column] = f - 1;
            }
        } else if (first == QLatin1String("!!MAPSTATETOSECT!!")) {
            d.mapStateToSect = true;
        } else if (first == QLatin1String("!!FOURCHARGRIDSQ!!")) {
            d.fourCharGridSq = true;
        } else if (first == QLatin1String("!!NOLOC2ALTGRID!!")) {
            d.altGrid = false;
        } else if (first == QLatin1String("!!APPENDUSERTEXT!!")) {
            d.appendUserText = true;
        } else if (first == QLatin1String("!!NOAPPENDUSERTEXT!!")) {
            d.appendUserText = false;
        } else if (first == QLatin1String("!!VALIDATE50STATE!!")) {
            d.validate50State = true;
        } else {
            directive = false;
        }
        if (directive) continue;
        // Counts each data line, also those left out below; it drives the progress display.
        ++n;
        if (n % 25 == 0) StatusBarMessage(QStringLiteral("Importing callsigns # ") + QString::number(n));

        // An order without Call makes the following data lines unusable; they are passed over
        // until another order names it.
        if (d.position[Call] < 0) continue;
        // Here the order does name a call, but the line is too short to hold it. This ends the
        // whole import, unlike an empty call field, which is passed over without being counted as
        // skipped.
        if (d.position[Call] >= fields.size())
            throw BadLine(path, lineNr, QStringLiteral("the line has no call field"));
        const QString call = fields[d.position[Call]].trimmed().toUpper();
        if (call.isEmpty()) continue;
        // A line whose call is no call sign (binary junk, a stray text) would become a station
        // that answers every look-up: it is left out and counted.
        if (!IsHistoryCall(call)) {
            ++count.skipped;
            if (count.skippedLines.size() < ReadCount::kNoted) count.skippedLines << lineNr;
            continue;
        }
        // Counts lines, not rows: two lines for the same call add two here but share one row.
        ++count.imported;

        // Gives a Null text for a column the order does not name and for a field beyond the end of
        // a short line, so lines may leave out trailing fields.
        auto field = [&](int column) {
            const int p = d.position[column];
            return p >= 0 && p < fields.size() ? fields[p] : QString();
        };
        const QString name = field(Name).toUpper();
        const QString loc1 = field(Loc1).trimmed().toUpper();
        const QString loc2 = field(Loc2).trimmed().toUpper();
        const QString sect = field(Sect).toUpper();
        const QString state = field(State).toUpper();
        const QString ckText = field(CK);
        const QString birthText = field(BirthDate).trimmed();
        const QString exchange = field(Exch1).trimmed().toUpper();
        const QString misc = field(Misc).trimmed().toUpper();
        QString userText = field(UserText).trimmed();
        if (IsNoteText(userText)) userText.clear();

        bool ckRead = false;
        int ck = -1;
        // Text that is not numeric counts as no check at all, while a number that cannot be
        // converted ends the import. ckRead keeps "nothing given" apart from a value that was
        // read, so that a later line without a check does not erase an earlier one.
        if (!ckText.trimmed().isEmpty() && VB::IsNumeric(ckText)) {
            try {
                ck = VB::CInt(VB::CDbl(ckText));
            } catch (const TovoError&) {
                throw BadLine(path, lineNr, QStringLiteral("the check ") + ckText.trimmed() + QStringLiteral(" is out of range"));
            }
            ckRead = true;
        }
        QString birthDate;
        if (!birthText.isEmpty()) {
            try {
                const QDateTime date = VB::CDate(birthText);
                // The date 1900-01-01 means unknown and is left empty here, as is a text that is
                // no date. Neither then overwrites a real birth date from an earlier line of the
                // same call.
                if (date.date() != QDate(1900, 1, 1)) birthDate = DBInterface::DateTimeToSql(date);
            } catch (const TovoError&) {
            }
        }

        // A value longer than its column is stored cut; the operator is told how many.
        const bool cut = name.trimmed().size() > 20 || sect.trimmed().size() > 8 || state.trimmed().size() > 8 ||
                         exchange.size() > 20 || misc.size() > 20 || userText.size() > 60;
        // A line is counted once, however many of its values are too long.
        if (cut) {
            ++count.cut;
            if (count.cutLines.size() < ReadCount::kNoted) count.cutLines << lineNr;
        }

        // The stored call is cut to 15 characters, so its longer spellings share one row.
        const QString key = call.left(15);
        const auto found = rowOfCall.constFind(key);
        const bool isNew = found == rowOfCall.constEnd();
        if (isNew) {
            // The index is taken before the row is appended, so the size at this moment is the
            // place of the new row.
            rowOfCall.insert(key, int(rows.size()));
            rows.emplace_back();
        }
        // found may be read only for a known call. For a new one it was the end iterator, and the
        // insert above may have moved the hash's content as well.
        Row& row = isNew ? rows.back() : rows[*found];
        QString note = isNew ? QStringLiteral("File import data") : QStringLiteral("File import edit");
        row.call = key;
        // A written column holds a text, never Null.
        auto put = [](QString& column, const QString& value) { column = value.isNull() ? QStringLiteral("") : value; };
        // The pattern for most columns below: an empty value never erases what an earlier line of
        // the call gave, but a new row has the column written even when empty. The grids differ,
        // as they stay Null until a valid one arrives.
        if (!name.trimmed().isEmpty() || isNew) put(row.name, name.trimmed().left(20));
        if (!sect.trimmed().isEmpty() || isNew) put(row.sect, sect.trimmed().left(8));
        if (!loc1.isEmpty() || isNew) {
            const QString g = ImportedGrid(loc1, d.fourCharGridSq);
            if (!g.isEmpty()) {
                // With the alternate grid on, a new first grid pushes the old one into the second
                // place. Lines with JO62, JN58 and JO61 leave JO61 first and JN58 second; JO62 is
                // gone. A repeated grid changes nothing, and a row whose two grids are equal keeps
                // both. With it off, the newest grid simply replaces the first.
                if (!d.altGrid || row.locator1.isEmpty()) {
                    row.locator1 = g;
                } else if (row.locator2 != row.locator1 && g != row.locator1) {
                    note = QStringLiteral("File import Loc2 edit");
                    row.locator2 = row.locator1;
                    row.locator1 = g;
                }
            }
        }
        // Comes after the first grid on purpose: a second grid given in the line itself wins over
        // one just moved there.
        if (!loc2.isEmpty() || isNew) {
            const QString g = ImportedGrid(loc2, d.fourCharGridSq);
            if (!g.isEmpty()) row.locator2 = g;
        }
        if (!state.trimmed().isEmpty() || isNew) {
            const QString s = state.trimmed().left(8);
            // A refused state leaves the column as it was, which for a new row is Null, so the
            // section may still supply the state in the next step.
            if (!d.validate50State || IsUSState(s)) put(row.state, s);
        }
        // Runs once the line's own section and state are in. State from section comes first,
        // section from state second, and each fills only an empty column, so a value given in the
        // file is not replaced by a derived one.
        if (row.state.isEmpty() && IsUSSection(row.sect)) put(row.state, StateFromSection(row.sect, CountryPrefixOf(call)));
        if (d.mapStateToSect && row.sect.isEmpty() && !row.state.isEmpty() && IsSingleSectionState(row.state))
            row.sect = row.state;
        // A new row without a check gets -1, the mark for unknown.
        if (ckRead || isNew) row.ck = ck;
        if (!birthDate.isEmpty() || isNew) row.birthDate = birthDate.isEmpty() ? kUnknownBirthDate : birthDate;
        if (!exchange.isEmpty() || isNew) put(row.exchange1, exchange.left(20));
        if (!misc.isEmpty() || isNew) put(row.misc, misc.left(20));
        if (!userText.isEmpty() || isNew) {
            // "QRP" followed by "Portable" gives "QRP Portable"; a further "qrp" adds nothing, as
            // the search ignores case. The joined text is cut to 60 characters. With appending
            // off, the last text that is not empty wins.
            if (d.appendUserText && !row.userText.isEmpty()) {
                if (!row.userText.contains(userText, Qt::CaseInsensitive))
                    row.userText = (row.userText + QLatin1Char(' ') + userText).left(60);
            } else {
                put(row.userText, userText.left(60));
            }
        }
        // Each line sets the note again, so the row carries the note of the last line that touched
        // it.
        row.note = note;
    }
    return rows;
}

// Keeps the difference between a column never written, stored as SQL NULL, and one written with an
// empty text.
QVariant TextOrNull(const QString& s) { return s.isNull() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(s); }

// The table carries ten indexes; with the connection's usual page cache, a full import spills
// pages to the file over and over. The cache is widened for the import only.
class WideCache {
public:
    // The old size is read before it is changed, so the destructor can put it back on every way
    // out.
    explicit WideCache(DBInterface::Database& db) : m_db(db), m_size(db.Scalar(QStringLiteral("PRAGMA cache_size"))) {
        // SQLite takes a negative size as KiB rather than pages: 131072 KiB are 128 MiB.
        m_db.Scalar(QStringLiteral("PRAGMA cache_size = -131072"));
    }
    ~WideCache() {
        // The destructor may run while another exception is on its way; one escaping from here
        // would end the program.
        try {
            m_db.Scalar(QStringLiteral("PRAGMA cache_size = ") + QString::number(m_size.toLongLong()));
        } catch (...) {
        }
    }
    WideCache(const WideCache&) = delete;
    WideCache& operator=(const WideCache&) = delete;

private:
    DBInterface::Database& m_db;
    QVariant m_size;
};

// Replaces the whole table by the given rows; with no rows the table ends up empty. The wide cache
// is created outside the transaction and so is restored only after that has ended. Any exception
// thrown inside leaves through the transaction.
void StoreRows(const std::vector<Row>& rows) {
    DBInterface::Database& db = LogDb();
    const WideCache cache(db);
    DBInterface::OneTransaction(db, [&] {
        db.ExecuteStrict(QStringLiteral("DELETE FROM CallHist"));
        // Building each secondary index once after the rows are in is several times quicker
        // than growing all of them row by row; the transaction keeps the table whole.
        QStringList indexes;
        {
            // The conditions skip indexes without SQL text, which SQLite makes itself for UNIQUE
            // and PRIMARY KEY constraints and does not allow to be dropped. The statements of the
            // others are kept, as they are needed to build the same indexes again.
            QSqlQuery list(db.Connection());
            list.setForwardOnly(true);
            if (!list.exec(QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type = 'index' AND "
                                          "tbl_name = 'CallHist' AND sql IS NOT NULL")))
                throw DatabaseError(list.lastError().text());
            QStringList names;
            while (list.next()) {
                names << list.value(0).toString();
                indexes << list.value(1).toString();
            }
            // The list is read to its end and closed before the first drop, because SQLite refuses
            // to drop an index while a SELECT is still active on the connection.
            list.finish();
            // A quote inside a name is doubled, as SQL demands within a quoted identifier.
            // SQLite's schema changes belong to the transaction, so a rollback brings the dropped
            // indexes back.
            for (const QString& name : names)
                db.ExecuteStrict(QStringLiteral("DROP INDEX \"") + QString(name).replace(QLatin1Char('"'), QStringLiteral("\"\"")) +
                                 QLatin1Char('"'));
        }
        QSqlQuery q(db.Connection());
        if (!q.prepare(QStringLiteral("INSERT INTO CallHist (Call, Locator1, Locator2, Name, CK, Sect, State, "
                                      "BirthDate, Exchange1, MiscText, UserText, LastUpdateNote) "
                                      "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")))
            throw DatabaseError(q.lastError().text());
        for (const Row& r : rows) {
            // The order must follow the column list of the INSERT exactly, since values are bound
            // by place. A new column needs a change in the list, the placeholders, this array and
            // the loop's limit.
            const QVariant values[] = {r.call,
                                       TextOrNull(r.locator1),
                                       TextOrNull(r.locator2),
                                       TextOrNull(r.name),
                                       r.ck,
                                       TextOrNull(r.sect),
                                       TextOrNull(r.state),
                                       TextOrNull(r.birthDate),
                                       TextOrNull(r.exchange1),
                                       TextOrNull(r.misc),
                                       TextOrNull(r.userText),
                                       r.note};
            for (int i = 0; i < 12; ++i) q.bindValue(i, values[i]);
            // The call is added to the message, since the database's own text does not tell which
            // row was refused.
            if (!q.exec()) throw DatabaseError(q.lastError().text() + QStringLiteral(" (") + r.call + QLatin1Char(')'));
        }
        // Closes the insert statement before the schema is changed again by building the indexes.
        q.finish();
        for (const QString& index : indexes) db.ExecuteStrict(index);
    });
}

// Reads the file as ANSI text and splits it into lines. Blank lines inside are kept so that line
// numbers stay right; only the empty piece after a final line break is removed. A carriage return
// left at a line's end, as in "\r\r\n", is cut off. An empty file gives an empty list.
QStringList ReadLines(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) throw FileError::Access(path);
    QString text = Ansi::ToUnicode(file.readAll());
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QStringList lines = text.split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.back().isEmpty()) lines.removeLast();
    for (QString& l : lines)
        if (l.endsWith(QLatin1Char('\r'))) l.chop(1);
    return lines;
}

// Written below the contest name at the top of an export. The names in the order line must stay in
// step with the SELECT of WriteCallHistFile, because this line tells a later import which field is
// which.
const char* const kHeader[] = {
    "#",
    "# These comment lines do not have to be removed for import. ",
    "#",
    "# Field names and size:",
    "# Call(15), Name(20), Loc1(6), Loc2(6), Sect(8), State(8), CK(#),",
    "#   Birthdate(date), Exch1(12), Misc(15), UserText(60),",
    "#   LastUpdateNote(export information, field ignored on import)",
    "#",
    "# It is not necessary to include all fields for import.",
    "#",
    "# Callsigns and import directive command lines may occur multiple",
    "# times in the import file. Import directives are:",
    "#  !!Order!! - defines the order of the input data that follows",
    "#  !!MapStateToSect!! - populate empty Sect from the State",
    "#  !!FourCharGridSq!! - truncates 6 character grid to 4",
    "#  !!NoLoc2AltGrid!! - disable the alternate grid (LOC2) feature during import",
    "#  !!AppendUserText!! - append additional user text (default)",
    "#  !!NoAppendUserText!! - last user text read is used",
    "#  !!Validate50State!! - ignore state data that isn't one of the 50 US states",
    "#",
    "!!Order!!, Call, Name, Loc1, Loc2, Sect, State, CK, BirthDate, Exch1, Misc, UserText, LastUpdateNote",
    "",
};

}  // namespace

void ImportCallHistFromFile(const QString& givenPath) {
    QString path = givenPath;
    CommonWithVemb::Guard(QStringLiteral("TovoLoggerCommon"), "ImportCallHistFromFile", [&] {
        if (path.isEmpty()) {
            path = FileDialog(QStringLiteral("Call Hist Files (*.txt)|*.txt|Call Hist Files (*.ini)|*.ini|All files (*.*)|*.*"),
                              QString(), false, QStringLiteral("Open Files"));
            // Cancelling the dialog ends the import without a message.
            if (path.isEmpty()) return;
        }
        // Must come before the look for the file, so that a relative path is searched in the data
        // folder.
        ToDataFolder();
        if (!SharedCode::FileExists(path)) {
            MsgBox(QStringLiteral("Call history file import aborted.\r\r Missing file: ") + path + QStringLiteral("  "),
                   vbCritical, QStringLiteral("Missing Call History File"));
            return;
        }
        ReadCount count;
        try {
            // Reading is finished before storing starts. The promise in the message below, that
            // the call history is unchanged, rests on this order.
            const std::vector<Row> rows = ReadRows(path, ReadLines(path), count);
            StoreRows(rows);
        } catch (const BadLine& bad) {
            CommonWithVemb::WriteErrorLog(QStringLiteral("ImportCallHistFromFile - ") + bad.Description());
            MsgBox(QStringLiteral("Call history file import aborted.\r\r") + path + QStringLiteral(", line ") +
                       QString::number(bad.lineNr) + QStringLiteral(": ") + bad.reason +
                       QStringLiteral(".\r\rThe call history is unchanged."),
                   vbCritical, QStringLiteral("Call History File Import"));
            ToDataFolder();
            return;
        }
        StatusBarMessage(QStringLiteral("Call history,  ") + QString::number(count.imported) +
                         QStringLiteral(" callsigns imported.") +
                         (count.skipped > 0 ? QStringLiteral(" %1 lines skipped.").arg(count.skipped) : QString()));
        if (count.skipped > 0 || count.cut > 0) {
            // Joins the noted numbers and adds dots when there were more: seven skipped lines show
            // as "3, 8, 9, 12, 20 ...".
            auto lineList = [](const QList<int>& lines, int all) {
                QStringList numbers;
                for (int l : lines) numbers << QString::number(l);
                return numbers.join(QStringLiteral(", ")) + (all > lines.size() ? QStringLiteral(" ...") : QString());
            };
            QString text = path + QStringLiteral("\r\r") + QString::number(count.imported) +
                           QStringLiteral(" lines imported, ") + QString::number(count.skipped) +
                           QStringLiteral(" lines skipped.");
            if (count.skipped > 0)
                text += QStringLiteral("\r\rSkipped because their call is not a call sign: line") +
                        (count.skipped > 1 ? QStringLiteral("s ") : QStringLiteral(" ")) +
                        lineList(count.skippedLines, count.skipped) + QLatin1Char('.');
            if (count.cut > 0)
                text += QStringLiteral("\r\r") + QString::number(count.cut) +
                        (count.cut > 1 ? QStringLiteral(" lines hold values") : QStringLiteral(" line holds a value")) +
                        QStringLiteral(" longer than the call history keeps, stored cut: line") +
                        (count.cut > 1 ? QStringLiteral("s ") : QStringLiteral(" ")) + lineList(count.cutLines, count.cut) +
                        QLatin1Char('.');
            MsgBox(text, vbInformation, QStringLiteral("Call History File Import"));
        }
        ToDataFolder();
    });
    // The returns above leave only the lambda, so this line also runs after a cancelled or
    // abandoned import.
    ToDataFolder();
}

// Writes through a temporary file that takes the target's place only at the commit; an exception
// before that leaves an existing file as it was. An empty table gives an empty file, without
// header, and the result 0.
int WriteCallHistFile(const QString& path) {
    const auto contest = gStation ? gStation->CurrentContest() : nullptr;
    const auto instance = gStation ? gStation->CurrentContestInstance() : nullptr;
    // In these contests the exchange column is written empty, but its comma stays so that the
    // later fields keep their places.
    const bool noExchange = contest && (contest->IsARRLSS() || contest->IsARRLRR());
    QSqlQuery q(LogDb().Connection());
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("SELECT Call, Name, Locator1, Locator2, Sect, State, CK, BirthDate, Exchange1, "
                               "MiscText, UserText, LastUpdateNote FROM CallHist")))
        throw DatabaseError(q.lastError().text());

    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) throw FileError::Access(path);
    QString text;
    int n = 0;
    // Most rows share a few birth dates (most of them the unknown one), and reading a date is
    // slow: each stored text is read and written once per export.
    QHash<QString, QString> birthDates;
    while (q.next()) {
        // The header waits for the first row. For a QSO party the subtype is put before the
        // contest name, as the name alone does not tell which party it is.
        if (n == 0) {
            QString name = contest ? contest->name() : QString();
            if (name == QLatin1String("QSOPARTY") && instance) name = instance->SubType() + QLatin1Char(' ') + name;
            text += QStringLiteral("#\r\n# Current contest: ") + name + QStringLiteral("\r\n");
            for (const char* line : kHeader) text += QLatin1String(line) + QStringLiteral("\r\n");
        }
        ++n;
        if (n % 25 == 0) StatusBarMessage(QStringLiteral("Exporting callsigns # ") + QString::number(n));
        const QString call = q.value(0).toString().trimmed();
        // Such a row would be read as an order directive at the next import. It is left out of the
        // file but is already in the returned count, which is that of rows read.
        if (call.toUpper() == QLatin1String("!!ORDER!!")) continue;
        for (int i = 0; i < 12; ++i) {
            const QVariant v = q.value(i);
            QString value;
            // Column 7 is BirthDate, the only one converted; a stored text that gives no valid
            // date is written as an empty field.
            if (i == 7) {
                if (!v.isNull()) {
                    const QString stored = v.toString();
                    auto known = birthDates.constFind(stored);
                    if (known == birthDates.constEnd()) {
                        const QDateTime date = DBInterface::SqlToDateTime(v);
                        known = birthDates.insert(stored, date.isValid() ? FormatDate(date) : QString());
                    }
                    value = *known;
                }
            } else if (!(i == 8 && noExchange) && !v.isNull()) {
                value = v.toString().trimmed();
            }
            if (i > 0) text += QLatin1Char(',');
            text += value;
        }
        text += QStringLiteral("\r\n");
        // Hands the text over in pieces of about a million characters, so a large table is not
        // held in memory as one string.
        if (text.size() > (1 << 20)) {
            file.write(Ansi::FromUnicode(text));
            text.clear();
        }
    }
    file.write(Ansi::FromUnicode(text));
    // QSaveFile remembers a failed write and then refuses the commit, so this one test also covers
    // the writes above.
    if (!file.commit()) throw FileError::Access(path);
    return n;
}

void ExportCallHistory() {
    // A cancelled dialog or a failure ends the command without a message.
    try {
        const QString path = FileDialog(QStringLiteral("Macro files (*.txt)|*.txt|All files (*.*)|*.*"), QString(), true,
                                        QStringLiteral("Save Call database to File"));
        if (!path.isEmpty()) {
            ToDataFolder();
            // The second button is the default, so pressing Enter without reading does not
            // overwrite the file.
            if (!SharedCode::FileExists(path) ||
                MsgBox(path + QStringLiteral(" already exists.  Overwrite?"), vbYesNo | vbDefaultButton2) == vbYes) {
                const int n = WriteCallHistFile(path);
                StatusBarMessage(QString::number(n) + QStringLiteral(" call history rows exported."));
            }
        }
    } catch (const std::exception&) {
    }
    ToDataFolder();
}

}  // namespace TovoLoggerCommon
