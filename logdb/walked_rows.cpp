#include "logdb/walked_rows.h"

#include <sqlite3.h>

#include <QDateTime>
#include <QMetaType>
#include <QVarLengthArray>
#include <algorithm>
#include <cmath>
#include <cstring>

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

WalkedRows::WalkedRows(Database& db, const Recordset& rows, const QString& where)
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
    m_step = ++gWalkSteps;
    gActiveWalk = this;
}

struct WalkedRows::Statement {
    sqlite3_stmt* statement = nullptr;
    ~Statement() { sqlite3_finalize(statement); }
};

WalkedRows::~WalkedRows() { gActiveWalk = m_outer; }

WalkedRows* WalkedRows::Active() { return gActiveWalk; }

void WalkedRows::Current(int position) {
    m_final = std::clamp(position, 0, m_rows.RecordCount());
    m_step = ++gWalkSteps;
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

QString WalkedRows::RowKey(const Index& index, int row, bool* usable) const {
    QString key;
    key.reserve(16 * index.columns.size());
    *usable = true;
    for (int column : index.columns) {
        const QVariant& v = Value(row, column);
        // NULL equals nothing.
        if (v.isNull()) {
            *usable = false;
            return {};
        }
        if (m_affinity[column] == Affinity::Text) {
            key += QLatin1String("t:");
            key += FoldCase(v.toString());
        } else if (v.typeId() == QMetaType::LongLong) {
            // The database's own whole numbers and reals, read without a conversion.
            AppendNumberKey(&key, double(*static_cast<const qlonglong*>(v.constData())));
        } else if (v.typeId() == QMetaType::Double) {
            AppendNumberKey(&key, *static_cast<const double*>(v.constData()));
        } else if (IsNumberVariant(v)) {
            AppendNumberKey(&key, v.toDouble());
        } else {
            key += QLatin1String("s:");
            key += v.toString();
        }
        key += QChar(0x1f);
    }
    return key;
}

void WalkedRows::Bring(Index& index) {
    for (; index.rowsIndexed < m_final; ++index.rowsIndexed) {
        bool usable = false;
        const QString key = RowKey(index, index.rowsIndexed, &usable);
        if (!usable) continue;
        FirstRows& first = index.firstRows[key];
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
