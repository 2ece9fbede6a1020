/*
 * Gives one SQLite file a connection of its own and runs SQL on it through Qt's driver. Run and
 * Scalar pass each statement through Normalize, which adapts foreign syntax, and each value
 * through ToSqlValue, and turn failures into DatabaseError. Execute and ExecuteStrict differ only
 * in how Run treats rows that break a key. The nesting level m_depth links the transaction methods
 * with Run's prepared statements, which are kept only while a transaction is open and dropped
 * before it ends. Recordsets are loaded with a shared pointer to the database, so the object must
 * be held by one.
 */
#include "logdb/database.h"

#include <sqlite3.h>

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUrl>
#include <atomic>
#include <cmath>

#include "core/date_utils.h"
#include "logdb/recordset.h"
#include "logdb/sql_internal.h"

namespace DBInterface {

namespace Internal {

// Names of tables, views and aliases cannot be bound as parameters. Methods that paste such a name
// into their SQL ask this first.
bool IsPlainIdentifier(const QString& name) {
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return re.match(name).hasMatch();
}

// Splits a simple select into its parts: "SELECT Call FROM ZUZOR WHERE Band = 20" gives the list
// "Call", the source "ZUZOR" and the rest "WHERE Band = 20". Only "where" or "order" may follow
// the table name, so a second table or a join right behind it does not match.
std::optional<SingleSource> SingleSourceOf(const QString& sql) {
    static const QRegularExpression re(
        QStringLiteral("^\\s*select\\s+(.+?)\\s+from\\s+([A-Za-z_][A-Za-z0-9_]*)\\s*((?:where|order)\\b.*)?$"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression grouped(QStringLiteral("\\b(group\\s+by|having|union|join)\\b"),
                                            QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression plainList(
        QStringLiteral("^(\\*|[A-Za-z_][A-Za-z0-9_.]*(\\s*,\\s*[A-Za-z_][A-Za-z0-9_.]*)*)$"));
    const auto m = re.match(sql.trimmed());
    if (!m.hasMatch()) return std::nullopt;
    SingleSource s{m.captured(1).trimmed(), m.captured(2), m.captured(3)};
    // Only plain column lists keep a row per source row; distinct, functions and groups do not.
    if (!plainList.match(s.selectList).hasMatch()) return std::nullopt;
    // "distinct Call" has already failed as a column list because of its blank; this catches the
    // word standing alone, which looks like a column name.
    if (s.selectList.compare(QLatin1String("distinct"), Qt::CaseInsensitive) == 0) return std::nullopt;
    // Grouping or a union may stand behind a condition, as in "WHERE a = 1 GROUP BY b", which the
    // first pattern lets through.
    if (grouped.match(s.rest).hasMatch()) return std::nullopt;
    return s;
}

QVariant ToSqlValue(const QVariant& value) {
    // Null is passed on before the switch, so that an empty date is not turned into a text.
    if (value.isNull()) return value;
    switch (value.typeId()) {
    case QMetaType::QDateTime:
        return DateTimeToSql(value.toDateTime());
    case QMetaType::QDate:
        // The midnight time gives a pure date the same 19 characters as a stored time stamp, so
        // the two compare and sort correctly as text.
        return value.toDate().toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 00:00:00");
    case QMetaType::Float:
        // A single-precision value stands for the decimal it was made from (1.8, not 1.7999999523).
        return QString::number(value.toFloat(), 'g', 7).toDouble();
    case QMetaType::Bool:
        return value.toBool() ? 1 : 0;
    default:
        return value;
    }
}

// Looks the connection up without opening it and gives null when it has no SQLite handle. The
// handle still belongs to the driver, so callers must not close it.
sqlite3* HandleOf(const QString& connectionName) {
    QSqlDatabase db = QSqlDatabase::database(connectionName, false);
    const QVariant v = db.driver() ? db.driver()->handle() : QVariant();
    if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0) return nullptr;
    // The variant stores the pointer itself, so its data is the address of a pointer and has to be
    // followed once.
    return *static_cast<sqlite3* const*>(v.constData());
}

}  // namespace Internal

using namespace Internal;

QString SqlText(const QString& value) {
    // Built in one piece: the dupe and multiplier conditions quote a value for every contact.
    const qsizetype quotes = value.count(QLatin1Char('\''));
    QString s;
    // Room for the text, one more character for each quote and the two quotes around it: "it's"
    // needs 4 + 1 + 2 = 7 for 'it''s'.
    s.reserve(value.size() + quotes + 2);
    s += QLatin1Char('\'');
    if (quotes == 0) {
        s += value;
    } else {
        for (const QChar c : value) {
            s += c;
            if (c == QLatin1Char('\'')) s += c;
        }
    }
    s += QLatin1Char('\'');
    return s;
}

// The value is moved to UTC before it is written. An invalid time gives an empty text, which
// SqlDateTime then quotes as ''.
QString DateTimeToSql(const QDateTime& value) {
    const QDateTime utc = value.toUTC();
    return utc.isValid() ? TovoLoggerCommon::FormatDateTime(utc) : QString();
}

QString SqlDateTime(const QDateTime& value) { return SqlText(DateTimeToSql(value)); }

namespace {

// The stored form "yyyy-MM-dd HH:mm:ss" (or with a 'T' between date and time) read digit by
// digit; an invalid result when the text has another form or names no real date and time.
QDateTime StoredDateTime(const QString& text) {
    // The length is tested before anything else, because the lines below read fixed positions up
    // to 18.
    if (text.size() != 19) return {};
    const char16_t* c = reinterpret_cast<const char16_t*>(text.constData());
    if (c[4] != u'-' || c[7] != u'-' || (c[10] != u' ' && c[10] != u'T') || c[13] != u':' || c[16] != u':') return {};
    bool digits = true;
    const auto number = [&](int from, int length) {
        int n = 0;
        for (int i = from; i < from + length; ++i) {
            // The subtraction is unsigned: a character below '0' wraps round to a huge number, so
            // the one comparison catches characters on both sides of the digits.
            const unsigned d = unsigned(c[i]) - u'0';
            if (d > 9) {
                // One flag serves all six calls. A failed call returns 0, which could pass for a
                // real number, so the flag must be tested before the numbers are used.
                digits = false;
                return 0;
            }
            n = n * 10 + int(d);
        }
        return n;
    };
    const int year = number(0, 4), month = number(5, 2), day = number(8, 2);
    const int hour = number(11, 2), minute = number(14, 2), second = number(17, 2);
    if (!digits) return {};
    const QDate date(year, month, day);
    const QTime time(hour, minute, second);
    // Digits in the right places may still name no real day, such as 2023-02-30.
    if (!date.isValid() || !time.isValid()) return {};
    return QDateTime(date, time, Qt::UTC);
}

}  // namespace

// Tries the cheapest reading first: a ready time value, the last text read, the stored form, a
// tidied copy of the text, and at last Qt's patterns. The result is in UTC, or invalid for Null
// and for text that none of them can read.
QDateTime SqlToDateTime(const QVariant& value) {
    if (value.isNull()) return {};
    if (value.typeId() == QMetaType::QDateTime) return value.toDateTime().toUTC();
    // Nearly every value read is a time stamp as the log stores it.
    if (value.typeId() == QMetaType::QString) {
        // A row's time stamp is read again while the row is worked on (a rescore reads it and
        // writes it back): the last one read is kept.
        const QString& text = *static_cast<const QString*>(value.constData());
        // Each thread has its own pair, so no lock is needed. Only texts in the stored form get in
        // here; the slower readings below are not kept.
        thread_local QString lastText;
        thread_local QDateTime lastTime;
        // Strings that share one buffer are recognised by address, without comparing characters.
        // Because lastText holds on to its buffer, that address cannot come to stand for another
        // text. The null test covers the first call, when there is no time to return yet.
        if (!lastText.isNull() && text.size() == lastText.size() &&
            (text.constData() == lastText.constData() || text == lastText))
            return lastTime;
        if (QDateTime stored = StoredDateTime(text); stored.isValid()) {
            lastText = text;
            lastTime = stored;
            return stored;
        }
    }
    QString text = value.toString().trimmed();
    text.replace(QLatin1Char('T'), QLatin1Char(' '));
    // A closing "Z" only says UTC, which is how the text is read in any case.
    if (text.endsWith(QLatin1Char('Z'))) text.chop(1);
    // The stored form is read directly: parsing by pattern goes through the local time zone
    // and costs tens of microseconds, which every look-up and export row would pay.
    if (text.size() == 19 || text.size() == 10) {
        static constexpr int kDigits[] = {0, 1, 2, 3, 5, 6, 8, 9, 11, 12, 14, 15, 17, 18};
        // The length test above guarantees that the positions read here exist; the time separators
        // are looked at only in the long form.
        bool plain = text[4] == QLatin1Char('-') && text[7] == QLatin1Char('-') &&
                     (text.size() == 10 || (text[10] == QLatin1Char(' ') && text[13] == QLatin1Char(':') &&
                                            text[16] == QLatin1Char(':')));
        // In a text of 10 characters the positions from 11 on are skipped, so "2024-05-01" is
        // tested on its eight date digits alone.
        for (int i : kDigits)
            if (plain && i < text.size()) plain = text[i].unicode() >= '0' && text[i].unicode() <= '9';
        if (plain) {
            const auto number = [&](int from, int length) { return QStringView(text).mid(from, length).toInt(); };
            const QDate date(number(0, 4), number(5, 2), number(8, 2));
            // A date without a time stands for midnight.
            const QTime time = text.size() == 10 ? QTime(0, 0) : QTime(number(11, 2), number(14, 2), number(17, 2));
            if (date.isValid() && time.isValid()) return QDateTime(date, time, Qt::UTC);
        }
    }
    // What is left for the patterns is mainly times with milliseconds or without seconds.
    for (const char* format : {"yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd HH:mm:ss.zzz", "yyyy-MM-dd HH:mm", "yyyy-MM-dd"}) {
        QDateTime dt = QDateTime::fromString(text, QLatin1String(format));
        if (dt.isValid()) {
            // This relabels the clock reading as UTC without shifting it; a conversion would move
            // it by the local offset.
            dt.setTimeSpec(Qt::UTC);
            return dt;
        }
    }
    return {};
}

namespace {

// Qt keeps connections in one register by name, so each Database needs a name of its own. The
// counter is atomic because databases may be opened from several threads.
std::atomic<int> gConnectionCounter{0};

DatabaseError ErrorFrom(const QSqlError& error, const QString& sql) {
    const QString text = error.databaseText().isEmpty() ? error.text() : error.databaseText();
    // SQLite's message is what marks a broken key here. Callers get DuplicateKey for it and can
    // tell it from other failures.
    const bool keyViolation = text.contains(QLatin1String("UNIQUE constraint failed")) ||
                              text.contains(QLatin1String("PRIMARY KEY constraint failed"));
    return DatabaseError(text + QStringLiteral(" [") + sql.simplified() + QLatin1Char(']'),
                         keyViolation ? DbErrNumber::DuplicateKey : DbErrNumber::Failure);
}

// The path is percent-encoded because a "?" or "#" in a file name would otherwise end the path
// part of the URI. The slash is left alone as the separator of folders.
QString UriFor(const QString& path, const char* mode) {
    const QString absolute = QFileInfo(path).absoluteFilePath();
    return QStringLiteral("file:") + QString::fromUtf8(QUrl::toPercentEncoding(absolute, "/")) +
           QStringLiteral("?mode=") + QLatin1String(mode);
}

// INSERT and UPDATE skip a row that would break a key instead of failing.
QString WithSkippedKeyFailures(const QString& sql) {
    // A statement with its own "OR" clause does not match and keeps it. "INSERT INTO T ..."
    // becomes "INSERT OR IGNORE INTO T ...", and other kinds of statement come back unchanged.
    static const QRegularExpression re(QStringLiteral("^(\\s*)(insert|update)\\s+(?!or\\b)"),
                                       QRegularExpression::CaseInsensitiveOption);
    const auto m = re.match(sql);
    if (!m.hasMatch()) return sql;
    return m.captured(1) + m.captured(2) + QStringLiteral(" OR IGNORE ") + sql.mid(m.capturedEnd());
}

}  // namespace

QString Database::Normalize(const QString& sql) {
    // Walks the statement outside literals and quoted names.
    QString out;
    out.reserve(sql.size() + 8);
    const int n = sql.size();
    auto isIdentStart = [](QChar c) { return c.isLetter() || c == QLatin1Char('_'); };
    auto isIdent = [](QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); };
    int i = 0;
    while (i < n) {
        const QChar c = sql[i];
        // Literals and quoted names are copied whole, so words inside them are never rewritten. If
        // the closing mark is missing, the rest of the text is copied and the walk ends.
        if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('[') || c == QLatin1Char('`')) {
            const QChar close = c == QLatin1Char('[') ? QLatin1Char(']') : c;
            int j = i + 1;
            while (j < n) {
                if (sql[j] == close) {
                    // A doubled quote stands for one quote inside the literal, so 'it''s' is one
                    // piece. Square brackets have no such doubling.
                    if (close != QLatin1Char(']') && j + 1 < n && sql[j + 1] == close) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            out += sql.mid(i, j + 1 - i);
            i = j + 1;
            continue;
        }
        // A comment is copied up to its line end; the line end itself goes through the ordinary
        // path below.
        if (c == QLatin1Char('-') && i + 1 < n && sql[i + 1] == QLatin1Char('-')) {
            int j = sql.indexOf(QLatin1Char('\n'), i);
            if (j < 0) j = n;
            out += sql.mid(i, j - i);
            i = j;
            continue;
        }
        // The look at the character before keeps a word from starting in the middle of a number,
        // such as the "e" in 1e5.
        if (isIdentStart(c) && (i == 0 || !isIdent(sql[i - 1]))) {
            int j = i;
            while (j < n && isIdent(sql[j])) ++j;
            const QString word = sql.mid(i, j - i);
            // k only looks ahead past blanks to the next sign. Copying goes on from j, so the
            // blanks themselves are kept.
            int k = j;
            while (k < n && sql[k].isSpace()) ++k;
            const QString lower = word.toLower();
            // SQLite reads these three as keywords of its own; in double quotes they are taken as
            // function names. Left(Call, 2) becomes "left"(Call, 2), while LEFT JOIN, with no
            // bracket behind the word, stays as written.
            if (k < n && sql[k] == QLatin1Char('(') &&
                (lower == QLatin1String("left") || lower == QLatin1String("right") || lower == QLatin1String("isnull"))) {
                out += QLatin1Char('"') + lower + QLatin1Char('"');
                i = j;
                continue;
            }
            if (lower == QLatin1String("delete") && k < n && sql[k] == QLatin1Char('*')) {
                out += word;
                i = k + 1;  // drops the "*" of DELETE * FROM
                continue;
            }
            out += word;
            i = j;
            continue;
        }
        out += c;
        ++i;
    }
    return out;
}

Database::Database(QString path, Access access) : m_path(std::move(path)), m_access(access) {}

// Nothing is created here: a missing file is refused, and the connection is opened in a mode that
// requires the file to exist.
std::shared_ptr<Database> Database::Open(const QString& path, Access access) {
    if (!QFileInfo(path).isFile())
        throw DatabaseError(QStringLiteral("Could not find file '%1'.").arg(path));
    std::shared_ptr<Database> db(new Database(path, access));
    db->OpenConnection(true);
    return db;
}

// Refuses an existing path, so the mode that creates files is only used for a new one.
std::shared_ptr<Database> Database::CreateEmpty(const QString& path) {
    if (QFileInfo::exists(path)) throw DatabaseError(QStringLiteral("Database '%1' already exists.").arg(path));
    std::shared_ptr<Database> db(new Database(path, Access::ReadWrite));
    db->OpenConnection(false);
    return db;
}

// Returns an empty text when no fault is found. The tests go from cheap to costly: file, size,
// first bytes, and only then SQLite's own check of the contents.
QString Database::FileFault(const QString& path) {
    const QFileInfo info(path);
    if (!info.isFile()) return QStringLiteral("it is not a file");
    if (info.size() == 0) return QStringLiteral("the file is empty");
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) return QStringLiteral("it cannot be read (") + file.errorString() + QLatin1Char(')');
        // The length is given because the 16 bytes include the closing zero, which a plain C
        // string would leave out.
        static const QByteArray kMagic("SQLite format 3\0", 16);
        if (file.read(kMagic.size()) != kMagic) return QStringLiteral("it is not a database file");
    }
    sqlite3* handle = nullptr;
    // Without a write-ahead log beside it the file alone is the database: read as it stands,
    // so the check leaves no new files beside it either.
    QString location = UriFor(path, "ro");
    if (!QFileInfo::exists(path + QStringLiteral("-wal"))) location += QStringLiteral("&immutable=1");
    const QByteArray uri = location.toUtf8();
    QString fault;
    if (sqlite3_open_v2(uri.constData(), &handle, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) != SQLITE_OK) {
        fault = QStringLiteral("it cannot be opened (") + QString::fromUtf8(sqlite3_errmsg(handle)) + QLatin1Char(')');
    } else {
        // Waits up to 5000 ms for a lock held by another connection before the check gives up.
        sqlite3_busy_timeout(handle, 5000);
        // The first problem the check finds is enough to tell.
        sqlite3_stmt* check = nullptr;
        int rc = sqlite3_prepare_v2(handle, "PRAGMA quick_check(1)", -1, &check, nullptr);
        QString result;
        // rc ends as SQLITE_ROW only when both preparing and stepping worked. Any other value
        // means the check itself could not run, and the connection's message tells why.
        if (rc == SQLITE_OK && (rc = sqlite3_step(check)) == SQLITE_ROW)
            result = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(check, 0)));
        if (rc != SQLITE_ROW)
            fault = QStringLiteral("it is damaged (") + QString::fromUtf8(sqlite3_errmsg(handle)) + QLatin1Char(')');
        else if (result != QLatin1String("ok"))
            fault = QStringLiteral("it is damaged (") + result + QLatin1Char(')');
        // The message has to be read before this, and the statement released before the connection
        // is closed.
        sqlite3_finalize(check);
    }
    // This also runs after a failed open, since SQLite normally hands out a handle even then;
    // closing a null one does nothing.
    sqlite3_close_v2(handle);
    return fault;
}

// Registers, opens and tests the connection. Only the tests below show whether the file can be
// used, and a failure in them takes the connection out of Qt's register again.
void Database::OpenConnection(bool mustExist) {
    m_connectionName = QStringLiteral("tovo-logdb-%1").arg(++gConnectionCounter);
    const bool readOnly = m_access == Access::ReadOnly;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connectionName);
        // "rw" fails on a missing file, while "rwc" creates it; CreateEmpty is the caller that
        // asks for the second.
        db.setDatabaseName(UriFor(m_path, readOnly ? "ro" : (mustExist ? "rw" : "rwc")));
        QString options = QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=5000");
        if (readOnly) options += QStringLiteral(";QSQLITE_OPEN_READONLY");
        db.setConnectOptions(options);
        if (!db.open()) {
            const QString text = db.lastError().text();
            // Qt wants no QSqlDatabase object to refer to a connection that is being removed, so
            // this copy is let go first. The inner blocks around the other copies serve the same
            // purpose.
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(m_connectionName);
            throw DatabaseError(QStringLiteral("Cannot open database '%1': %2").arg(m_path, text));
        }
    }
    sqlite3* handle = HandleOf(m_connectionName);
    if (!handle) throw DatabaseError(QStringLiteral("The database driver offers no handle."));
    try {
        // Reading the schema fails at once for a file that is no database.
        Scalar(QStringLiteral("PRAGMA schema_version"));
        if (!readOnly) {
            const QString mode = Scalar(QStringLiteral("PRAGMA journal_mode=WAL")).toString();
            if (mode.compare(QLatin1String("wal"), Qt::CaseInsensitive) != 0)
                throw DatabaseError(QStringLiteral("Cannot use a write-ahead log on '%1'.").arg(m_path));
        }
        Run(QStringLiteral("PRAGMA synchronous=FULL"), {}, false);
    } catch (...) {
        // The checks above went through Scalar, which keeps its statements. They must be gone
        // before the connection is closed and removed.
        m_scalarQueries.clear();
        {
            QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(m_connectionName);
        // The destructor takes an empty name to mean that nothing is left to close.
        m_connectionName.clear();
        throw;
    }
    // SQLite functions belong to one connection, so they are registered again for each Database
    // that is opened.
    RegisterJetFunctions(handle);
    RegisterWalkFunctions(handle);
}

Database::~Database() {
    if (m_connectionName.isEmpty()) return;
    {
        QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
        if (db.isOpen()) {
            // Undoes open levels from the inside out. RollbackTransaction lowers m_depth before it
            // runs its statement, and a failure leaves the loop, because a destructor must not
            // throw.
            while (m_depth > 0) {
                try {
                    RollbackTransaction();
                } catch (...) {
                    break;
                }
            }
            // Statements still alive would keep the connection in use, so both stores are emptied
            // before it is closed.
            m_prepared.clear();
            m_scalarQueries.clear();
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(m_connectionName);
}

QSqlDatabase Database::Connection() const { return QSqlDatabase::database(m_connectionName, false); }

// Returns the number of rows affected. Inside a transaction, statements with parameters use a kept
// prepared statement; all others, among them BEGIN and COMMIT, are run once and forgotten.
int Database::Run(const QString& sql, const QVariantList& params, bool skipKeyFailures) {
    QString text = Normalize(sql);
    if (skipKeyFailures) text = WithSkippedKeyFailures(text);
    if (!params.isEmpty() && m_depth > 0) {
        QSqlQuery q = PreparedQuery(text);
        for (int i = 0; i < params.size(); ++i) q.bindValue(i, ToSqlValue(params[i]));
        const bool ok = q.exec();
        const int rows = ok ? q.numRowsAffected() : 0;
        const QSqlError error = q.lastError();
        // Ends the statement so that it does not stay active on the connection while it waits in
        // the store. The row count and the error are read first.
        q.finish();
        if (!ok) throw ErrorFrom(error, text);
        return rows;
    }
    QSqlQuery q(Connection());
    q.setForwardOnly(true);
    bool ok;
    if (params.isEmpty()) {
        ok = q.exec(text);
    } else {
        ok = q.prepare(text);
        if (ok) {
            for (const QVariant& p : params) q.addBindValue(ToSqlValue(p));
            ok = q.exec();
        }
    }
    if (!ok) throw ErrorFrom(q.lastError(), text);
    return q.numRowsAffected();
}

// Copies of a QSqlQuery share one statement, so the copy returned is the kept one and needs only
// new values. The key is the rewritten text, so "OR IGNORE" and strict forms are kept apart.
QSqlQuery Database::PreparedQuery(const QString& text) {
    if (m_depth > 0) {
        const auto it = m_prepared.constFind(text);
        if (it != m_prepared.cend()) return *it;
    }
    QSqlQuery q(Connection());
    q.setForwardOnly(true);
    if (!q.prepare(text)) throw ErrorFrom(q.lastError(), text);
    if (m_depth > 0) m_prepared.insert(text, q);
    return q;
}

// The number of the last row really inserted on this connection. An insert that Execute skipped
// leaves the earlier number standing, so check the row count first.
qint64 Database::LastInsertRowid() { return sqlite3_last_insert_rowid(HandleOf(m_connectionName)); }

// A row that would break a key is left out without an exception and shows only as a lower row
// count. Use ExecuteStrict where such a row must be an error.
int Database::Execute(const QString& sql, const QVariantList& params) { return Run(sql, params, true); }

int Database::ExecuteStrict(const QString& sql, const QVariantList& params) { return Run(sql, params, false); }

// Goes straight to SQLite, which runs several statements from one text. Normalize is not applied,
// and statements before a failing one keep their effect unless the caller has opened a
// transaction.
void Database::ExecuteScript(const QString& script) {
    sqlite3* handle = HandleOf(m_connectionName);
    char* message = nullptr;
    const QByteArray utf8 = script.toUtf8();
    if (sqlite3_exec(handle, utf8.constData(), nullptr, nullptr, &message) != SQLITE_OK) {
        const QString text = QString::fromUtf8(message ? message : "unknown error");
        // SQLite allocated the message, so it is returned to SQLite, after the copy has been made.
        sqlite3_free(message);
        throw DatabaseError(text);
    }
}

// shared_from_this needs an object that a shared pointer already owns, which is how Open and
// CreateEmpty hand it out.
Recordset Database::OpenRecordset(const QString& sql, RecordsetKind kind, const QVariantList& params) {
    return Recordset::Load(shared_from_this(), sql, params, kind, {}, false);
}

Recordset Database::OpenRecordset(const QString& sql, const QVariantList& params) {
    return OpenRecordset(sql, RecordsetKind::Dynaset, params);
}

// Both names are pasted into the SQL, hence the test. Without an index column the rows have no
// promised order.
Recordset Database::OpenTable(const QString& table, const QString& indexColumn, Access access) {
    if (!IsPlainIdentifier(table) || (!indexColumn.isEmpty() && !IsPlainIdentifier(indexColumn)))
        throw DatabaseError(QStringLiteral("Invalid table or index name."), DbErrNumber::ItemNotFound);
    QString sql = QStringLiteral("SELECT * FROM ") + table;
    if (!indexColumn.isEmpty()) sql += QStringLiteral(" ORDER BY ") + indexColumn;
    return Recordset::Load(shared_from_this(), sql, {}, RecordsetKind::Table, indexColumn,
                           access == Access::ReadOnly);
}

QVariant Database::Scalar(const QString& sql, const QVariantList& params) {
    // Texts that embed their values would fill the memory with statements used once.
    constexpr qsizetype kMaxKeptStatements = 256;
    QSqlQuery q;
    // The key is the text as the caller wrote it, so a hit saves the rewriting as well as the
    // preparing.
    const auto kept = m_scalarQueries.constFind(sql);
    // A statement in use (a question asked while the same one is being answered) is not shared.
    const bool reuse = kept != m_scalarQueries.cend() && !kept->isActive();
    if (reuse) {
        q = *kept;
    } else {
        q = QSqlQuery(Connection());
        q.setForwardOnly(true);
        const QString text = Normalize(sql);
        if (!q.prepare(text)) throw ErrorFrom(q.lastError(), text);
        // When the kept statement is busy, the new one serves this call only and the kept one
        // stays. A full store is emptied as a whole, not entry by entry.
        if (kept == m_scalarQueries.cend()) {
            if (m_scalarQueries.size() >= kMaxKeptStatements) m_scalarQueries.clear();
            m_scalarQueries.insert(sql, q);
        }
    }
    for (int i = 0; i < params.size(); ++i) q.bindValue(i, ToSqlValue(params[i]));
    if (!q.exec()) {
        const QSqlError error = q.lastError();
        q.finish();
        throw ErrorFrom(error, q.lastQuery());
    }
    // No row gives an invalid variant, which reads as 0 or as an empty text. The value is fetched
    // before finish, which makes the statement free for the next call.
    QVariant value = q.next() ? q.value(0) : QVariant();
    q.finish();
    return value;
}

// Saves a select as a view under the given name, replacing a view of that name. The text is
// normalized before it is taken apart.
void Database::CreateSavedQuery(const QString& name, const QString& selectSql, bool temporary) {
    if (!IsPlainIdentifier(name)) throw DatabaseError(QStringLiteral("Invalid query name '%1'.").arg(name));
    QString body = Normalize(selectSql);
    // A query over one table carries the rows' identity, so recordsets on it stay editable.
    if (const auto single = SingleSourceOf(body); single && HasTable(single->source) &&
                                                  Scalar(QStringLiteral("SELECT type FROM sqlite_master WHERE name = ? "
                                                                        "COLLATE NOCASE"),
                                                         {single->source})
                                                          .toString() == QLatin1String("table")) {
        // "SELECT Call FROM ZUZOR" is rebuilt as a select of ZUZOR.rowid, named kRowidColumn,
        // followed by Call. The condition above asks for a real table because a view has no rowid
        // of its own.
        QString list = single->selectList;
        if (list == QLatin1String("*")) list = single->source + QStringLiteral(".*");
        body = QStringLiteral("SELECT ") + single->source + QStringLiteral(".rowid AS ") + kRowidColumn +
               QStringLiteral(", ") + list + QStringLiteral(" FROM ") + single->source + QLatin1Char(' ') +
               single->rest;
    }
    DeleteSavedQuery(name);
    Run((temporary ? QStringLiteral("CREATE TEMP VIEW ") : QStringLiteral("CREATE VIEW ")) + name +
            QStringLiteral(" AS ") + body,
        {}, false);
}

// A name not in use is no error, which lets CreateSavedQuery call this without asking first.
void Database::DeleteSavedQuery(const QString& name) {
    if (!IsPlainIdentifier(name)) throw DatabaseError(QStringLiteral("Invalid query name '%1'.").arg(name));
    Run(QStringLiteral("DROP VIEW IF EXISTS ") + name, {}, false);
}

// Counts views as well as tables and ignores case, as SQLite does for names. sqlite_master
// describes the main file, so temporary views and attached files are not found.
bool Database::HasTable(const QString& name) {
    return Scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type IN ('table', 'view') AND name = ? "
                                 "COLLATE NOCASE"),
                  {name})
               .toInt() > 0;
}

bool Database::HasColumn(const QString& table, const QString& column) {
    return Scalar(QStringLiteral("SELECT count(*) FROM pragma_table_info(?) WHERE name = ? COLLATE NOCASE"),
                  {table, column})
               .toInt() > 0;
}

// The alias must be pasted in, but the path is bound. It is a URI, which the connection accepts
// because of its open option, and its mode keeps a missing file from being created.
void Database::Attach(const QString& path, const QString& alias) {
    if (!IsPlainIdentifier(alias)) throw DatabaseError(QStringLiteral("Invalid alias '%1'.").arg(alias));
    if (!QFileInfo(path).isFile()) throw DatabaseError(QStringLiteral("Could not find file '%1'.").arg(path));
    Run(QStringLiteral("ATTACH DATABASE ? AS ") + alias, {UriFor(path, "rw")}, false);
}

void Database::Detach(const QString& alias) {
    if (!IsPlainIdentifier(alias)) throw DatabaseError(QStringLiteral("Invalid alias '%1'.").arg(alias));
    Run(QStringLiteral("DETACH DATABASE ") + alias, {}, false);
}

// Counts from the opening of the connection, so what a piece of work changed is the difference
// between two readings.
qint64 Database::TotalChanges() { return sqlite3_total_changes64(HandleOf(m_connectionName)); }

// Lists statements that were started and neither ran to their end nor were reset.
QStringList Database::ActiveStatements() const {
    QStringList active;
    sqlite3* handle = HandleOf(m_connectionName);
    for (sqlite3_stmt* s = sqlite3_next_stmt(handle, nullptr); s; s = sqlite3_next_stmt(handle, s))
        if (sqlite3_stmt_busy(s)) active << QString::fromUtf8(sqlite3_sql(s));
    return active;
}

Database::ReadCounters Database::ReadStatistics() const {
    ReadCounters c;
    sqlite3* handle = HandleOf(m_connectionName);
    int current = 0, high = 0;
    // The last argument 0 leaves SQLite's counters running, so these are totals for the
    // connection. A counter that cannot be read keeps its initial value.
    if (sqlite3_db_status(handle, SQLITE_DBSTATUS_CACHE_MISS, &current, &high, 0) == SQLITE_OK) c.diskReads = current;
    if (sqlite3_db_status(handle, SQLITE_DBSTATUS_CACHE_HIT, &current, &high, 0) == SQLITE_OK) c.cacheReads = current;
    return c;
}

// Only the outermost level is a real transaction; it takes the write lock at once, so a conflict
// shows here and not at a later statement. Inner levels are savepoints: a begin at depth 1 sets
// "level1". The depth rises only after the statement has worked.
void Database::BeginTransaction() {
    if (m_depth == 0)
        Run(QStringLiteral("BEGIN IMMEDIATE"), {}, false);
    else
        Run(QStringLiteral("SAVEPOINT level%1").arg(m_depth), {}, false);
    ++m_depth;
}

void Database::CommitTransaction() {
    if (m_depth == 0) throw DatabaseError(QStringLiteral("Commit without a transaction."));
    // Only the outermost commit drops the kept statements; an inner one leaves them for the work
    // still to come.
    if (m_depth == 1) m_prepared.clear();
    if (m_depth == 1)
        Run(QStringLiteral("COMMIT"), {}, false);
    else
        Run(QStringLiteral("RELEASE level%1").arg(m_depth - 1), {}, false);
    // Lowered only after success, so a failed commit still counts as open and can be rolled back.
    // At depth 2 the statement was RELEASE level1, which merges the work into the outer level and
    // makes nothing final yet.
    --m_depth;
}

void Database::RollbackTransaction() {
    if (m_depth == 0) throw DatabaseError(QStringLiteral("Rollback without a transaction."));
    // Lowered before the statement, the reverse of a commit: the depth falls even if the statement
    // fails. It also gives the savepoint's number: from depth 2 it becomes 1, matching the
    // "level1" set by the begin.
    --m_depth;
    if (m_depth == 0) {
        m_prepared.clear();
        Run(QStringLiteral("ROLLBACK"), {}, false);
    } else {
        Run(QStringLiteral("ROLLBACK TO level%1").arg(m_depth), {}, false);
        // Rolling back to a savepoint undoes its changes but leaves it in place, so it is released
        // as well.
        Run(QStringLiteral("RELEASE level%1").arg(m_depth), {}, false);
    }
}

// Writes a compacted copy and leaves the open file as it is. SQLite refuses this inside a
// transaction, so call it at depth 0.
void Database::CompactInto(const QString& path) {
    if (QFileInfo::exists(path)) throw DatabaseError(QStringLiteral("Database '%1' already exists.").arg(path));
    Run(QStringLiteral("VACUUM INTO ?"), {QFileInfo(path).absoluteFilePath()}, false);
}

// If the begin throws, the object never comes into being and its destructor does not run, so
// nothing is rolled back by mistake.
Transaction::Transaction(Database& db) : m_db(&db) { db.BeginTransaction(); }

// Leaving the scope without a Commit, by return or by exception, undoes the work. Guards must end
// in reverse order of their making, because a rollback acts on the innermost level.
Transaction::~Transaction() {
    if (!m_open) return;
    try {
        m_db->RollbackTransaction();
    } catch (...) {
        // The connection reports its own failure on the next statement.
    }
}

void Transaction::Commit() {
    if (!m_open) return;
    m_db->CommitTransaction();
    // Cleared only after the commit has worked: if it throws, the destructor still rolls back. A
    // second Commit does nothing.
    m_open = false;
}

}  // namespace DBInterface
