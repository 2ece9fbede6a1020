#include "logdb/walked_rows.h"

#include <sqlite3.h>

#include <QDateTime>
#include <QMetaType>
#include <QVarLengthArray>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "core/call_checks.h"
#include "core/table_sort.h"
#include "core/text_utils.h"
#include "logdb/database.h"
#include "logdb/dupe_mult_queries.h"
#include "logdb/sql_internal.h"

namespace DBInterface {

namespace {

WalkedRows* gActiveWalk = nullptr;
quint64 gWalkSteps = 0;

// The tests compare a row with no more than this many combinations of alternatives.
constexpr int kMaxCombinations = 64;

// The case folding of COLLATE NOCASE: ASCII letters only.
QString FoldCase(const QString& text) {
    const auto lower = [](QChar c) { return c.unicode() >= 'a' && c.unicode() <= 'z'; };
    if (std::none_of(text.cbegin(), text.cend(), lower)) return text;
    QString s = text;
    for (QChar& c : s)
        if (lower(c)) c = QChar(c.unicode() - 32);
    return s;
}

// A number by its bits: equal numbers, equal keys (both zeros are one).
void AppendNumberKey(QString* key, double value) {
    if (value == 0) value = 0;
    quint64 bits;
    std::memcpy(&bits, &value, sizeof bits);
    const QChar part[] = {QLatin1Char('n'), QLatin1Char(':'), QChar(char16_t(bits)), QChar(char16_t(bits >> 16)),
                          QChar(char16_t(bits >> 32)), QChar(char16_t(bits >> 48))};
    key->append(part, 6);
}

// The text as COLLATE NOCASE compares it, appended.
void AppendFolded(QString* key, QStringView text) {
    const qsizetype at = key->size();
    key->append(text);
    char16_t* c = reinterpret_cast<char16_t*>(key->data()) + at;
    for (qsizetype i = 0; i < text.size(); ++i)
        if (c[i] >= u'a' && c[i] <= u'z') c[i] = char16_t(c[i] - 32);
}

QString NumberKey(double value) {
    QString key;
    AppendNumberKey(&key, value);
    return key;
}

using TovoLoggerCommon::IsNumberVariant;

// A text that a column of numeric affinity stores as a number.
bool LooksNumeric(const QString& text, double* value) {
    bool ok = false;
    *value = text.toDouble(&ok);
    return ok && !text.isEmpty() && !text.front().isSpace() && !text.back().isSpace();
}

struct Token {
    enum Kind { Word, Text, Number, Param, Equal, Less, Open, Close, End } kind = End;
    QString text;
};

// The condition after WHERE, as tokens; false for anything a plain condition does not hold.
bool Tokenize(QStringView s, QVector<Token>* out) {
    int i = 0;
    const int n = int(s.size());
    while (i < n) {
        const QChar c = s[i];
        if (c.isSpace()) {
            ++i;
        } else if (c.isLetter() || c == QLatin1Char('_')) {
            const int start = i;
            while (i < n && (s[i].isLetterOrNumber() || s[i] == QLatin1Char('_'))) ++i;
            out->append(Token{Token::Word, s.mid(start, i - start).toString()});
        } else if (c.isDigit() || ((c == QLatin1Char('-') || c == QLatin1Char('.')) && i + 1 < n && s[i + 1].isDigit())) {
            const int start = i;
            ++i;
            while (i < n && (s[i].isDigit() || s[i] == QLatin1Char('.'))) ++i;
            out->append(Token{Token::Number, s.mid(start, i - start).toString()});
        } else if (c == QLatin1Char('\'')) {
            QString text;
            ++i;
            for (;;) {
                if (i >= n) return false;
                if (s[i] == QLatin1Char('\'')) {
                    if (i + 1 < n && s[i + 1] == QLatin1Char('\'')) {
                        text += QLatin1Char('\'');
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                text += s[i++];
            }
            out->append(Token{Token::Text, text});
        } else if (c == QLatin1Char('?')) {
            out->append(Token{Token::Param, {}});
            ++i;
        } else if (c == QLatin1Char('=')) {
            out->append(Token{Token::Equal, {}});
            ++i;
        } else if (c == QLatin1Char('<') && !(i + 1 < n && (s[i + 1] == QLatin1Char('=') || s[i + 1] == QLatin1Char('>')))) {
            out->append(Token{Token::Less, {}});
            ++i;
        } else if (c == QLatin1Char('(')) {
            out->append(Token{Token::Open, {}});
            ++i;
        } else if (c == QLatin1Char(')')) {
            out->append(Token{Token::Close, {}});
            ++i;
        } else {
            return false;
        }
    }
    out->append(Token{Token::End, {}});
    return true;
}

bool IsWord(const Token& t, const char* word) {
    return t.kind == Token::Word && t.text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
}

QString TimeTextOf(const QVariant& v) {
    return v.typeId() == QMetaType::QDateTime ? DateTimeToSql(v.toDateTime()) : v.toString();
}

}  // namespace

bool IsNotWorkableType(const QString& contactType) { return contactType.compare(QLatin1String("N"), Qt::CaseInsensitive) == 0; }

int ModeKindOf(const QString& text) {
    // Asked for every row and question of a rescore: the usual modes without a copy.
    const QStringView trimmed = QStringView(text).trimmed();
    if (trimmed.isEmpty()) return 0;
    for (const char16_t* cw : {u"CW", u"CW-R"})
        if (trimmed.compare(QStringView(cw), Qt::CaseInsensitive) == 0) return 1;
    for (const char16_t* phone : {u"USB", u"LSB", u"SSB"})
        if (trimmed.compare(QStringView(phone), Qt::CaseInsensitive) == 0) return 2;
    const QString mode = trimmed.toString().toUpper();
    if (TovoLoggerCommon::IsPhoneMode(mode) || mode == QLatin1String("SSB")) return 2;
    return 4;
}

WalkedRows::WalkedRows(Database& db, const Recordset& rows, const QString& where, bool deferWrites)
    : m_db(db), m_rows(rows.Clone()), m_where(where.trimmed()), m_outer(gActiveWalk) {
    const QStringList names = m_rows.FieldNames();
    QHash<QString, QString> declared;
    Recordset info = db.OpenRecordset(QStringLiteral("SELECT name, type FROM pragma_table_info('ZUZOR')"),
                                      RecordsetKind::Snapshot);
    for (; !info.Eof(); info.MoveNext())
        declared.insert(info.Field(0).toString().toLower(), info.Field(1).toString().toUpper());
    for (int i = 0; i < names.size(); ++i) {
        const QString lower = names[i].toLower();
        m_columnOf.insert(lower, i);
        // The affinity rules of the database engine, from the declared type.
        const auto it = declared.constFind(lower);
        Affinity a = Affinity::Other;
        if (it != declared.cend()) {
            const QString& t = *it;
            if (t.contains(QLatin1String("INT")))
                a = Affinity::Numeric;
            else if (t.contains(QLatin1String("CHAR")) || t.contains(QLatin1String("CLOB")) ||
                     t.contains(QLatin1String("TEXT")))
                a = Affinity::Text;
            else if (t.isEmpty() || t.contains(QLatin1String("BLOB")))
                a = Affinity::Other;
            else
                a = Affinity::Numeric;
        }
        m_affinity << a;
        m_real << (it != declared.cend() && !it->contains(QLatin1String("INT")) && !it->contains(QLatin1String("CHAR")) &&
                   !it->contains(QLatin1String("CLOB")) && !it->contains(QLatin1String("TEXT")) &&
                   !it->contains(QLatin1String("BLOB")) &&
                   (it->contains(QLatin1String("REAL")) || it->contains(QLatin1String("FLOA")) ||
                    it->contains(QLatin1String("DOUB"))));
    }
    m_tsColumn = m_columnOf.value(QStringLiteral("ts"), -1);
    // The call's mobile-off-land flag as one more column, numeric, after the rows' own.
    m_callColumn = m_columnOf.value(QStringLiteral("call"), -1);
    if (m_callColumn >= 0) {
        m_offLandColumn = int(names.size());
        m_affinity << Affinity::Numeric;
        m_real << false;
    }
    // The row's not-workable flag likewise, after them.
    m_typeColumn = m_columnOf.value(QStringLiteral("contacttype"), -1);
    if (m_typeColumn >= 0) {
        m_notWorkableColumn = int(m_affinity.size());
        m_affinity << Affinity::Numeric;
        m_real << false;
    }
    // And the kind of its mode.
    m_modeColumn = m_columnOf.value(QStringLiteral("mode"), -1);
    if (m_modeColumn >= 0) {
        m_modeKindColumn = int(m_affinity.size());
        m_affinity << Affinity::Numeric;
        m_real << false;
    }
    // Rows are deferred only where writing them later changes nothing but the time: no
    // trigger sees the order of the writes, and the changes that may fail are written at
    // once. A walk inside another writes at once too (the outer one watches the connection).
    if (deferWrites && !m_outer && !db.IsReadOnly() && m_rows.RecordCount() > 0) {
        m_inKey.fill(false, names.size());
        m_notNull.fill(false, names.size());
        bool plainKeys = true;
        Recordset keys = db.OpenRecordset(
            QStringLiteral("SELECT ii.name FROM pragma_index_list('ZUZOR') il, pragma_index_info(il.name) ii "
                           "WHERE il.\"unique\" <> 0"),
            RecordsetKind::Snapshot);
        for (; !keys.Eof(); keys.MoveNext()) {
            const QVariant name = keys.Field(0);
            const int c = name.isNull() ? -1 : m_columnOf.value(name.toString().toLower(), -1);
            if (c < 0)
                plainKeys = false;  // a key on an expression or on a column the rows lack
            else
                m_inKey[c] = true;
        }
        Recordset required = db.OpenRecordset(
            QStringLiteral("SELECT name FROM pragma_table_info('ZUZOR') WHERE \"notnull\" <> 0"), RecordsetKind::Snapshot);
        for (; !required.Eof(); required.MoveNext()) {
            const int c = m_columnOf.value(required.Field(0).toString().toLower(), -1);
            if (c >= 0) m_notNull[c] = true;
        }
        const int triggers =
            db.Scalar(QStringLiteral("SELECT count(*) FROM (SELECT tbl_name, sql FROM sqlite_master WHERE type = "
                                     "'trigger' UNION ALL SELECT tbl_name, sql FROM sqlite_temp_master WHERE type = "
                                     "'trigger') WHERE tbl_name = 'ZUZOR' COLLATE NOCASE OR sql LIKE '%zuzor%'"))
                .toInt();
        m_defer = plainKeys && triggers == 0;
        // The names by which a statement reaches the rows: the table and every view.
        m_readers.push_back("zuzor");
        Recordset views = db.OpenRecordset(
            QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'view' UNION ALL "
                           "SELECT name FROM sqlite_temp_master WHERE type = 'view'"),
            RecordsetKind::Snapshot);
        for (; !views.Eof(); views.MoveNext())
            m_readers.push_back(views.Field(0).toString().toLower().toStdString());
        if (m_defer) m_waiting.assign(size_t(m_rows.RecordCount()), 0);
    }
    m_step = ++gWalkSteps;
    gActiveWalk = this;
}

struct WalkedRows::Statement {
    sqlite3_stmt* statement = nullptr;
    ~Statement() { sqlite3_finalize(statement); }
};

WalkedRows::~WalkedRows() {
    // Rows still waiting belong to a walk that failed: its transaction is rolled back.
    if (m_hooked && m_handle) sqlite3_trace_v2(m_handle, 0, nullptr, nullptr);
    gActiveWalk = m_outer;
}

WalkedRows* WalkedRows::Active() { return gActiveWalk; }

namespace {

// Rows waiting before they are written together.
constexpr int kBulkRows = 256;

// The rows of the bulk statement running now, for the connection's function walked_value.
struct BulkRows {
    const qint64* rowids = nullptr;  // ascending
    const int* rows = nullptr;       // their rows in the pending values
    const QVariant* values = nullptr;
    int width = 0;
    int count = 0;
    int last = 0;  // the last row asked for: the statement asks row by row, column by column
    // The position of a rowid among the rows; -1 when it is none of them.
    int Find(qint64 rowid) {
        if (last < count && rowids[last] == rowid) return last;
        if (last + 1 < count && rowids[last + 1] == rowid) return ++last;
        const qint64* at = std::lower_bound(rowids, rowids + count, rowid);
        if (at == rowids + count || *at != rowid) return -1;
        return last = int(at - rowids);
    }
};
thread_local BulkRows* gBulkRows = nullptr;

// The function's result as BindValue binds the value.
void ResultValue(sqlite3_context* context, const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::Int:
        sqlite3_result_int64(context, *static_cast<const int*>(value.constData()));
        return;
    case QMetaType::LongLong:
        sqlite3_result_int64(context, *static_cast<const qlonglong*>(value.constData()));
        return;
    case QMetaType::Double:
        sqlite3_result_double(context, *static_cast<const double*>(value.constData()));
        return;
    default:
        break;
    }
    const QVariant v = Internal::ToSqlValue(value);
    if (v.isNull()) {
        sqlite3_result_null(context);
    } else if (Internal::IsIntegerType(v.typeId())) {
        sqlite3_result_int64(context, v.toLongLong());
    } else if (v.typeId() == QMetaType::Double) {
        sqlite3_result_double(context, v.toDouble());
    } else if (v.typeId() == QMetaType::QByteArray) {
        const QByteArray b = v.toByteArray();
        sqlite3_result_blob(context, b.constData(), int(b.size()), SQLITE_TRANSIENT);
    } else {
        const QByteArray t = v.toString().toUtf8();
        sqlite3_result_text(context, t.constData(), int(t.size()), SQLITE_TRANSIENT);
    }
}

// walked_value(rowid, i): the new value i of a row of the bulk statement; with i = -1 whether
// the row is one of its rows.
void WalkedValue(sqlite3_context* context, int, sqlite3_value** args) {
    BulkRows* bulk = gBulkRows;
    const int at = bulk ? bulk->Find(sqlite3_value_int64(args[0])) : -1;
    const int i = sqlite3_value_int(args[1]);
    if (i < 0) {
        sqlite3_result_int(context, at >= 0 ? 1 : 0);
    } else if (at < 0 || i >= bulk->width) {
        sqlite3_result_null(context);
    } else {
        ResultValue(context, bulk->values[size_t(bulk->rows[at]) * size_t(bulk->width) + size_t(i)]);
    }
}

}  // namespace

void Internal::RegisterWalkFunctions(sqlite3* db) {
    sqlite3_create_function_v2(db, "walked_value", 2, SQLITE_UTF8 | SQLITE_DIRECTONLY, nullptr, WalkedValue,
                               nullptr, nullptr, nullptr);
}

void WalkedRows::Current(int position) {
    if (m_writeFailed) throw DeferredWritesFailed();
    if (m_pendingRows >= kBulkRows) Flush();
    m_final = std::clamp(position, 0, m_rows.RecordCount());
    m_step = ++gWalkSteps;
}

void WalkedRows::Flush() {
    if (!m_writeFailed && m_pendingRows > 0) FlushQuietly();
    if (m_writeFailed) throw DeferredWritesFailed();
}

// Any statement of the connection, as it starts: the waiting rows are written before it can
// read them. A statement that names neither the table nor a view leaves them waiting (the
// look-up lists' questions of a rescore, say).
int WalkedRows::BeforeStatement(unsigned type, void* walk, void*, void* text) {
    auto* self = static_cast<WalkedRows*>(walk);
    if (type != SQLITE_TRACE_STMT || self->m_writing || self->m_pendingRows == 0) return 0;
    const char* sql = static_cast<const char*>(text);
    bool reads = !sql || std::strncmp(sql, "--", 2) == 0;  // a trigger's statement: unknown
    if (!reads) {
        std::string lower(sql);
        for (char& c : lower)
            if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
        for (const std::string& name : self->m_readers)
            if (lower.find(name) != std::string::npos) {
                reads = true;
                break;
            }
    }
    if (reads) self->FlushQuietly();
    return 0;
}

void WalkedRows::FlushQuietly() {
    try {
        WritePending();
    } catch (...) {
        m_writeFailed = true;
        DropPending();
    }
}

void WalkedRows::DropPending() {
    for (Pending& p : m_pending) {
        p.rowids.clear();
        p.values.clear();
    }
    std::fill(m_waiting.begin(), m_waiting.end(), 0);
    m_pendingRows = 0;
}

bool WalkedRows::Deferrable(const QVector<Change>& changes, const QVarLengthArray<QVariant, 8>& kept) const {
    if (!m_defer) return false;
    for (int i = 0; i < changes.size(); ++i) {
        const int c = changes[i].column;
        if (m_inKey[c] || (m_notNull[c] && kept[i].isNull())) return false;
    }
    return true;
}

void WalkedRows::Defer(int position, const QVector<Change>& changes) {
    // A row stored twice goes in the order it was stored.
    if (m_waiting[size_t(position)]) FlushQuietly();
    m_rows.SetAbsolutePosition(position);
    const qint64 rowid = m_rows.Bookmark();
    Pending* pending = nullptr;
    for (Pending& p : m_pending)
        if (p.columns.size() == changes.size() &&
            std::equal(changes.cbegin(), changes.cend(), p.columns.cbegin(),
                       [](const Change& c, int column) { return c.column == column; })) {
            pending = &p;
            break;
        }
    if (!pending) {
        m_pending.emplace_back();
        pending = &m_pending.back();
        for (const Change& c : changes) pending->columns << c.column;
    }
    pending->rowids << rowid;
    for (const Change& c : changes) pending->values << c.value;
    m_waiting[size_t(position)] = 1;
    ++m_pendingRows;
    if (!m_hooked) {
        sqlite3_trace_v2(m_handle, SQLITE_TRACE_STMT, &WalkedRows::BeforeStatement, this);
        m_hooked = true;
    }
}

WalkedRows::Statement* WalkedRows::PrepareBulk(const QVector<int>& columns) {
    QString signature;
    for (int c : columns) signature += QString::number(c) + QLatin1Char(',');
    std::shared_ptr<Statement>& prepared = m_bulk[signature];
    if (!prepared) {
        // The rows of a span of identities, those of the statement's rows only, each given
        // its new values by the connection's function.
        const QStringList names = m_rows.FieldNames();
        QString sql = QStringLiteral("UPDATE ZUZOR SET ");
        for (qsizetype i = 0; i < columns.size(); ++i)
            sql += (i ? QStringLiteral(", ") : QString()) + QLatin1Char('"') + names[columns[i]] +
                   QStringLiteral("\" = walked_value(rowid, ") + QString::number(i) + QLatin1Char(')');
        sql += QStringLiteral(" WHERE rowid >= ? AND rowid <= ? AND walked_value(rowid, -1)");
        auto made = std::make_shared<Statement>();
        const QByteArray utf8 = sql.toUtf8();
        if (sqlite3_prepare_v2(m_handle, utf8.constData(), int(utf8.size()), &made->statement, nullptr) != SQLITE_OK) {
            m_bulk.remove(signature);
            throw DatabaseError(QString::fromUtf8(sqlite3_errmsg(m_handle)));
        }
        prepared = made;
    }
    return prepared.get();
}

void WalkedRows::WritePending() {
    if (m_pendingRows == 0) return;
    struct Writing {
        bool& flag;
        explicit Writing(bool& f) : flag(f) { flag = true; }
        ~Writing() {
            flag = false;
            gBulkRows = nullptr;
        }
    } writing(m_writing);
    auto run = [&](sqlite3_stmt* statement, int rows) {
        const int rc = sqlite3_step(statement);
        const bool all = rc == SQLITE_DONE && sqlite3_changes(m_handle) == rows;
        sqlite3_reset(statement);
        // Fewer rows written than waited: one was deleted meanwhile.
        if (!all) throw DatabaseError(QStringLiteral("Deferred rows not written."), DbErrNumber::Failure);
    };
    for (Pending& p : m_pending) {
        const int width = int(p.columns.size());
        const int count = int(p.rowids.size());
        // The rows by identity, so that a statement covers a span of the table.
        std::vector<int> order(static_cast<size_t>(count));
        for (int r = 0; r < count; ++r) order[size_t(r)] = r;
        std::sort(order.begin(), order.end(), [&](int a, int b) { return p.rowids[a] < p.rowids[b]; });
        std::vector<qint64> rowids(static_cast<size_t>(count));
        for (int r = 0; r < count; ++r) rowids[size_t(r)] = p.rowids[order[size_t(r)]];
        for (int from = 0; from < count;) {
            const int n = std::min(kBulkRows, count - from);
            const qint64 first = rowids[size_t(from)], last = rowids[size_t(from + n - 1)];
            if (n > 1 && last - first < 4 * qint64(n)) {
                // Few rows of the span are not the statement's: one statement for all.
                BulkRows bulk{rowids.data() + from, order.data() + from, p.values.constData(), width, n, 0};
                gBulkRows = &bulk;
                sqlite3_stmt* statement = PrepareBulk(p.columns)->statement;
                sqlite3_bind_int64(statement, 1, first);
                sqlite3_bind_int64(statement, 2, last);
                run(statement, n);
                gBulkRows = nullptr;
            } else {
                QVector<Change> changes;
                QString signature;
                for (int c : p.columns) {
                    changes.append({c, QVariant()});
                    signature += QString::number(c) + QLatin1Char(',');
                }
                sqlite3_stmt* statement = Prepare(signature, changes, false)->statement;
                for (int r = from; r < from + n; ++r) {
                    const int row = order[size_t(r)];
                    sqlite3_reset(statement);
                    for (int i = 0; i < width; ++i) Internal::BindValue(statement, i + 1, p.values[row * width + i]);
                    sqlite3_bind_int64(statement, width + 1, rowids[size_t(r)]);
                    run(statement, 1);
                }
            }
            from += n;
        }
        p.rowids.clear();
        p.values.clear();
    }
    std::fill(m_waiting.begin(), m_waiting.end(), 0);
    m_pendingRows = 0;
}

const QVariant& WalkedRows::Value(int position, int column) const {
    if (column < int(m_stored.size()) && m_stored[column]) {
        const std::optional<QVariant>& stored = (*m_stored[column])[position];
        if (stored) return *stored;
    }
    return m_rows.ReadValue(position, column);
}

int WalkedRows::ColumnOf(const QString& name) const { return m_columnOf.value(name.toLower(), -1); }

std::optional<QVariant> WalkedRows::PlainStoredValue(int column, const QVariant& value) const {
    // The writer's whole numbers, read without a converted copy; stored as below.
    const int type = value.typeId();
    if (type == QMetaType::Int || type == QMetaType::LongLong) {
        const qlonglong i = type == QMetaType::Int ? qlonglong(*static_cast<const int*>(value.constData()))
                                                   : *static_cast<const qlonglong*>(value.constData());
        if (m_affinity[column] == Affinity::Text) return QVariant(QString::number(i));
        if (m_real[column]) return QVariant(double(i));
        return QVariant(i);
    }
    const QVariant v = Internal::ToSqlValue(value);
    if (v.isNull()) return QVariant();
    const Affinity a = m_affinity[column];
    if (Internal::IsIntegerType(v.typeId())) {
        const qlonglong i = v.toLongLong();
        if (a == Affinity::Text) return QVariant(QString::number(i));
        // A REAL column reads a whole number back as a real.
        if (m_real[column]) return QVariant(double(i));
        return QVariant(i);
    }
    switch (v.typeId()) {
    case QMetaType::Double: {
        const double d = v.toDouble();
        // The engine spells reals in text columns its own way; a negative zero, an infinity
        // and whole numbers past exact doubles are left to it too.
        constexpr double kExact = 9007199254740992.0;  // 2^53
        if (a == Affinity::Text || !(std::fabs(d) < kExact) || (d == 0 && std::signbit(d))) return std::nullopt;
        // Number columns keep a whole real as a whole number (REAL ones read it back as real).
        if (a == Affinity::Numeric && !m_real[column] && std::trunc(d) == d) return QVariant(qlonglong(d));
        return QVariant(d);
    }
    case QMetaType::QString: {
        // A number column turns texts that look like numbers into numbers.
        if (a == Affinity::Numeric) return std::nullopt;
        QString t = v.toString();
        if (!t.isValidUtf16()) return std::nullopt;
        return QVariant(t);
    }
    default:
        return std::nullopt;
    }
}

void WalkedRows::Keep(int position, int column, const QVariant& value) {
    if (int(m_stored.size()) <= column) m_stored.resize(column + 1);
    auto& stored = m_stored[column];
    if (!stored) stored = std::make_unique<std::vector<std::optional<QVariant>>>(m_rows.RecordCount());
    (*stored)[position] = value;
    if (column == m_tsColumn && position < m_times.size()) m_times[position].clear();
}

WalkedRows::Statement* WalkedRows::Prepare(const QString& signature, const QVector<Change>& changes, bool readBack) {
    std::shared_ptr<Statement>& prepared = m_updates[signature];
    if (!prepared) {
        // The row is written by its identity.
        const QStringList names = m_rows.FieldNames();
        QStringList sets, back;
        for (const Change& c : changes) {
            const QString name = QLatin1Char('"') + names[c.column] + QLatin1Char('"');
            sets << name + QStringLiteral(" = ?");
            back << name;
        }
        QString sql = QStringLiteral("UPDATE ZUZOR SET ") + sets.join(QStringLiteral(", ")) +
                      QStringLiteral(" WHERE rowid = ?");
        if (readBack) sql += QStringLiteral(" RETURNING ") + back.join(QStringLiteral(", "));
        auto made = std::make_shared<Statement>();
        const QByteArray utf8 = sql.toUtf8();
        if (sqlite3_prepare_v2(m_handle, utf8.constData(), int(utf8.size()), &made->statement, nullptr) != SQLITE_OK) {
            m_updates.remove(signature);
            throw DatabaseError(QString::fromUtf8(sqlite3_errmsg(m_handle)) + QStringLiteral(" [") + sql + QLatin1Char(']'));
        }
        prepared = made;
    }
    return prepared.get();
}

void WalkedRows::Store(int position, const QVector<Change>& changes) {
    if (changes.isEmpty()) return;
    // A row is written by its identity: rows read without it (a query the recordset cannot
    // trace to one table) would be written to whichever rows their positions name.
    if (!m_rows.IsUpdatable())
        throw DatabaseError(QStringLiteral("Operation is not supported for this type of object."),
                            DbErrNumber::NotSupported);
    if (!m_handle) m_handle = Internal::HandleOf(m_db.ConnectionName());
    sqlite3* handle = m_handle;
    if (!handle) throw DatabaseError(QStringLiteral("No log database is open."), DbErrNumber::Failure);
    // Plain values are kept as the database's rules store them; any other makes the statement
    // give back what was stored.
    QVarLengthArray<QVariant, 8> kept;
    bool readBack = false;
    for (const Change& c : changes) {
        std::optional<QVariant> v = PlainStoredValue(c.column, c.value);
        if (!v) {
            readBack = true;
            break;
        }
        kept.append(std::move(*v));
    }
    if (!readBack && Deferrable(changes, kept)) {
        Defer(position, changes);
        for (int i = 0; i < changes.size(); ++i) Keep(position, changes[i].column, kept[i]);
        return;
    }
    // The rows written so far go first.
    if (m_pendingRows > 0) FlushQuietly();
    // Row after row writes the same columns: the last statement is likely the one.
    const bool sameAsLast = m_lastUpdate && m_lastReadBack == readBack && m_lastColumns.size() == changes.size() &&
                            std::equal(changes.cbegin(), changes.cend(), m_lastColumns.cbegin(),
                                       [](const Change& c, int column) { return c.column == column; });
    if (!sameAsLast) {
        QString signature = readBack ? QStringLiteral("r") : QString();
        for (const Change& c : changes) signature += QString::number(c.column) + QLatin1Char(',');
        m_lastUpdate = Prepare(signature, changes, readBack);
        m_lastReadBack = readBack;
        m_lastColumns.clear();
        for (const Change& c : changes) m_lastColumns << c.column;
    }
    sqlite3_stmt* statement = m_lastUpdate->statement;
    sqlite3_reset(statement);
    for (int i = 0; i < changes.size(); ++i) Internal::BindValue(statement, i + 1, changes[i].value);
    m_rows.SetAbsolutePosition(position);
    sqlite3_bind_int64(statement, int(changes.size()) + 1, m_rows.Bookmark());
    int rc = sqlite3_step(statement);
    if (rc == SQLITE_DONE && (readBack || sqlite3_changes(handle) == 0)) {
        sqlite3_reset(statement);
        throw DatabaseError(QStringLiteral("Record is deleted."), DbErrNumber::RecordDeleted);
    }
    if (rc == SQLITE_ROW) {
        for (int i = 0; i < changes.size(); ++i) {
            QVariant value = Internal::ColumnValue(statement, i);
            // A whole number in a column of REAL affinity is stored as a whole number and read
            // as a real; what the statement gives back is the former.
            if (m_real[changes[i].column] && value.typeId() == QMetaType::LongLong) value = value.toDouble();
            Keep(position, changes[i].column, value);
        }
        rc = sqlite3_step(statement);
    } else if (rc == SQLITE_DONE) {
        for (int i = 0; i < changes.size(); ++i) Keep(position, changes[i].column, kept[i]);
    }
    if (rc != SQLITE_DONE) {
        const QString text = QString::fromUtf8(sqlite3_errmsg(handle));
        const bool keyViolation = (sqlite3_extended_errcode(handle) & 0xff) == SQLITE_CONSTRAINT &&
                                  (text.contains(QLatin1String("UNIQUE constraint failed")) ||
                                   text.contains(QLatin1String("PRIMARY KEY constraint failed")));
        sqlite3_reset(statement);
        throw DatabaseError(text, keyViolation ? DbErrNumber::DuplicateKey : DbErrNumber::Failure);
    }
    sqlite3_reset(statement);
}

std::optional<QString> WalkedRows::RememberedLookup(const QString& question) const {
    const auto it = m_lookups.constFind(question);
    if (it == m_lookups.cend()) return std::nullopt;
    return *it;
}

void WalkedRows::RememberLookup(const QString& question, const QString& answer) { m_lookups.insert(question, answer); }

const QString& WalkedRows::TimeText(int row) const {
    if (m_times.isEmpty()) m_times.resize(m_rows.RecordCount());
    QString& time = m_times[row];
    if (time.isNull()) time = TimeTextOf(Value(row, m_tsColumn));
    return time;
}

bool WalkedRows::RowKey(const Index& index, int row, QString* key) const {
    key->resize(0);
    for (int column : index.columns) {
        if (column == m_notWorkableColumn) {
            const QVariant& type = Value(row, m_typeColumn);
            AppendNumberKey(key, !type.isNull() && IsNotWorkableType(type.toString()) ? 1 : 0);
            key->append(QChar(0x1f));
            continue;
        }
        if (column == m_modeKindColumn) {
            const QVariant& mode = Value(row, m_modeColumn);
            AppendNumberKey(key, mode.isNull() ? 0 : ModeKindOf(mode.toString()));
            key->append(QChar(0x1f));
            continue;
        }
        if (column == m_offLandColumn) {
            const QVariant& call = Value(row, m_callColumn);
            if (call.isNull()) return false;
            AppendNumberKey(key, TovoLoggerCommon::IsMobileOffLand(call.toString()) ? 1 : 0);
            key->append(QChar(0x1f));
            continue;
        }
        const QVariant& v = Value(row, column);
        // NULL equals nothing.
        if (v.isNull()) return false;
        if (m_affinity[column] == Affinity::Text) {
            key->append(QLatin1String("t:"));
            if (v.typeId() == QMetaType::QString)
                AppendFolded(key, *static_cast<const QString*>(v.constData()));
            else
                AppendFolded(key, v.toString());
        } else if (v.typeId() == QMetaType::LongLong) {
            // The database's own whole numbers and reals, read without a conversion.
            AppendNumberKey(key, double(*static_cast<const qlonglong*>(v.constData())));
        } else if (v.typeId() == QMetaType::Double) {
            AppendNumberKey(key, *static_cast<const double*>(v.constData()));
        } else if (IsNumberVariant(v)) {
            AppendNumberKey(key, v.toDouble());
        } else {
            key->append(QLatin1String("s:"));
            key->append(v.toString());
        }
        key->append(QChar(0x1f));
    }
    return true;
}

void WalkedRows::Bring(Index& index) {
    // One text for the keys of every row: most rows share their key with an earlier one, and
    // only a new key is copied into the index.
    QString& key = m_rowKey;
    for (; index.rowsIndexed < m_final; ++index.rowsIndexed) {
        if (!RowKey(index, index.rowsIndexed, &key)) continue;
        auto found = index.firstRows.find(key);
        if (found == index.firstRows.end()) found = index.firstRows.insert(QString(key.constData(), key.size()), {});
        FirstRows& first = *found;
        // Rows come in time order: the first three are the earliest.
        if (first.count < 3) first.rows[first.count++] = index.rowsIndexed;
    }
}

std::optional<QString> WalkedRows::LiteralKey(int column, const QVariant& value, bool isNumberLiteral) const {
    if (value.isNull()) return std::nullopt;
    const Affinity a = m_affinity[column];
    const bool number = isNumberLiteral || IsNumberVariant(value);
    if (a == Affinity::Text) {
        // A number against a text column would compare as the engine spells it: not here.
        if (number) return std::nullopt;
        return QStringLiteral("t:") + FoldCase(value.toString());
    }
    if (a != Affinity::Numeric) return std::nullopt;
    if (number) {
        bool ok = false;
        const double d = value.toDouble(&ok);
        if (!ok) return std::nullopt;
        return NumberKey(d);
    }
    if (value.typeId() != QMetaType::QString) return std::nullopt;
    double d = 0;
    if (LooksNumeric(value.toString(), &d)) return NumberKey(d);
    return QStringLiteral("s:") + value.toString();
}

WalkedRows::Plan WalkedRows::Compile(const QString& sql) {
    Plan plan;
    const int from = int(sql.indexOf(QLatin1String(" from ZUZOR where "), 0, Qt::CaseInsensitive));
    if (from < 0 || !sql.startsWith(QLatin1String("select "), Qt::CaseInsensitive)) return plan;
    // Rows of the walk's log only.
    if (!m_where.isEmpty() && !sql.contains(m_where)) return plan;
    QVector<Token> tokens;
    if (!Tokenize(QStringView(sql).mid(from + 18), &tokens)) return plan;
    int p = 0;
    auto value = [&](int column, Alternative* alternative) {
        const Token& t = tokens[p++];
        std::optional<QString> key;
        if (t.kind == Token::Text) {
            key = LiteralKey(column, t.text, false);
        } else if (t.kind == Token::Number) {
            key = LiteralKey(column, t.text, true);
        } else if (t.kind == Token::Param) {
            alternative->param = plan.params++;
            return true;
        }
        if (!key) return false;
        alternative->key = *key;
        return true;
    };
    auto column = [&](int* c) {
        const Token& t = tokens[p];
        if (t.kind != Token::Word) return false;
        // A database function of one of the rows' columns that the walk keeps as a column of
        // its own: a call's mobile-off-land flag, a row's not-workable flag, its mode's kind.
        const struct {
            const char* name;
            int column;
            int argument;
        } functions[] = {{TovoLoggerCommon::kMobileOffLandFunction, m_offLandColumn, m_callColumn},
                         {kNotWorkableFunction, m_notWorkableColumn, m_typeColumn},
                         {kModeKindFunction, m_modeKindColumn, m_modeColumn}};
        for (const auto& f : functions) {
            if (f.column < 0 || t.text.compare(QLatin1String(f.name), Qt::CaseInsensitive) != 0) continue;
            if (p + 3 >= tokens.size() || tokens[p + 1].kind != Token::Open || tokens[p + 3].kind != Token::Close ||
                tokens[p + 2].kind != Token::Word || m_columnOf.value(tokens[p + 2].text.toLower(), -1) != f.argument)
                return false;
            *c = f.column;
            p += 4;
            return true;
        }
        const auto it = m_columnOf.constFind(t.text.toLower());
        if (it == m_columnOf.cend()) return false;
        *c = *it;
        ++p;
        return true;
    };
    for (;;) {
        if (tokens[p].kind == Token::Open) {
            ++p;
            TermPlan term{-1, {}};
            for (;;) {
                int c = -1;
                Alternative alternative;
                if (!column(&c) || tokens[p++].kind != Token::Equal || !value(c, &alternative)) return plan;
                if (term.column >= 0 && term.column != c) return plan;
                term.column = c;
                term.alternatives << alternative;
                if (tokens[p].kind == Token::Close) {
                    ++p;
                    break;
                }
                if (!IsWord(tokens[p++], "or")) return plan;
            }
            plan.terms.append(term);
        } else {
            int c = -1;
            if (!column(&c)) return plan;
            if (tokens[p].kind == Token::Less && c == m_tsColumn) {
                ++p;
                const Token& t = tokens[p++];
                if (plan.beforeParam >= 0 || !plan.before.isEmpty()) return plan;
                if (t.kind == Token::Param)
                    plan.beforeParam = plan.params++;
                else if (t.kind == Token::Text && !t.text.isEmpty())
                    plan.before = t.text;
                else
                    return plan;
            } else {
                Alternative alternative;
                if (tokens[p++].kind != Token::Equal || !value(c, &alternative)) return plan;
                plan.terms.append(TermPlan{c, {alternative}});
            }
        }
        if (tokens[p].kind == Token::End) break;
        if (!IsWord(tokens[p++], "and")) return plan;
    }
    // A time bound that only finished rows can meet.
    if (plan.beforeParam < 0 && plan.before.isEmpty()) return plan;
    std::sort(plan.terms.begin(), plan.terms.end(),
              [](const TermPlan& a, const TermPlan& b) { return a.column < b.column; });
    QString signature;
    int combinations = 1;
    for (int i = 0; i < plan.terms.size(); ++i) {
        // One column tested twice is left to the database.
        if (i > 0 && plan.terms[i].column == plan.terms[i - 1].column) return plan;
        signature += QString::number(plan.terms[i].column) + QLatin1Char(',');
        combinations *= int(plan.terms[i].alternatives.size());
        if (combinations > kMaxCombinations) return plan;
    }
    std::shared_ptr<Index>& index = m_indexes[signature];
    if (!index) {
        index = std::make_shared<Index>();
        for (const TermPlan& t : plan.terms) index->columns << t.column;
    }
    plan.index = index;
    plan.usable = true;
    return plan;
}

std::optional<int> WalkedRows::CountRows(const Database& db, const LogQuery& q, int limit) {
    if (&db != &m_db || m_tsColumn < 0) return std::nullopt;
    auto found = m_plans.find(q.sql);
    if (found == m_plans.end()) found = m_plans.insert(q.sql, Compile(q.sql));
    Plan& plan = *found;
    if (!plan.usable || plan.params != q.params.size()) return std::nullopt;
    // Scoring one contact asks the same question several times: the rows it sees are the same.
    if (plan.lastFinal == m_final && plan.lastLimit == limit && plan.lastParams == q.params) return plan.lastCount;
    QString before = plan.before;
    if (plan.beforeParam >= 0) {
        const QVariant& bound = q.params[plan.beforeParam];
        if (bound != m_lastBound) {
            m_lastBound = bound;
            m_lastBoundText = TimeTextOf(Internal::ToSqlValue(bound));
        }
        before = m_lastBoundText;
    }
    if (before.isEmpty()) return std::nullopt;
    // Rows not yet final must lie at or after the bound.
    if (m_final < m_rows.RecordCount() && CompareNoCase(TimeText(m_final), before) < 0)
        return std::nullopt;
    // The keys of every combination of the alternatives; a question without parameters in
    // its equalities has the same ones each time.
    QVarLengthArray<QString, 4> combined;
    const QString* keysOf = plan.fixedKeys.constData();
    qsizetype keyCount = plan.fixedKeys.size();
    if (keyCount == 0) {
        // The alternatives' keys, the parameters' among them: term i has keys[first[i]] up to
        // keys[first[i + 1]].
        const int terms = int(plan.terms.size());
        QVarLengthArray<QString, 16> keys;
        QVarLengthArray<int, 9> first;
        bool fromParams = false;
        for (int i = 0; i < terms; ++i) {
            first.append(int(keys.size()));
            for (const Alternative& a : plan.terms[i].alternatives) {
                if (a.param < 0) {
                    keys.append(a.key);
                    continue;
                }
                fromParams = true;
                std::optional<QString> key =
                    LiteralKey(plan.terms[i].column, Internal::ToSqlValue(q.params[a.param]), false);
                if (!key) return std::nullopt;
                keys.append(std::move(*key));
            }
        }
        first.append(int(keys.size()));
        QVarLengthArray<int, 8> pick(terms, 0);
        for (;;) {
            QString key;
            key.reserve(64);
            for (int i = 0; i < terms; ++i) {
                key += keys[first[i] + pick[i]];
                key += QChar(0x1f);
            }
            combined.append(std::move(key));
            int i = 0;
            for (; i < terms; ++i) {
                if (first[i] + ++pick[i] < first[i + 1]) break;
                pick[i] = 0;
            }
            if (i == terms) break;
        }
        if (!fromParams) {
            plan.fixedKeys = QVector<QString>(combined.cbegin(), combined.cend());
            keysOf = plan.fixedKeys.constData();
        } else {
            keysOf = combined.constData();
        }
        keyCount = combined.size();
    }
    Index& index = *plan.index;
    Bring(index);
    int count = 0;
    for (qsizetype k = 0; k < keyCount && count < limit; ++k) {
        const auto rows = index.firstRows.constFind(keysOf[k]);
        if (rows != index.firstRows.cend())
            for (int r = 0; r < rows->count; ++r)
                if (CompareNoCase(TimeText(rows->rows[r]), before) < 0) ++count;
    }
    plan.lastFinal = m_final;
    plan.lastLimit = limit;
    plan.lastParams = q.params;
    plan.lastCount = std::min(count, limit);
    return plan.lastCount;
}

}  // namespace DBInterface
