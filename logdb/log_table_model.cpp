/*
 * Shows the rows of a ZUZOR query in a grid while holding only row ids, sort values and recently
 * used rows. Setting a query parses its order first and then loads the ids; a cell request goes
 * from the view through the field look-up to the row cache, which reads a page when the row is
 * missing. Row ids and sort values are parallel lists when the order could be parsed, so every
 * insertion or removal must touch both. The cache is keyed by row id, not position, so moving a
 * row leaves it usable, but a rewritten row has to be dropped from it.
 */
#include "logdb/log_table_model.h"

#include <QRegularExpression>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>

#include "core/table_sort.h"
#include "core/text_utils.h"
#include "logdb/aside_query.h"
#include "logdb/database.h"
#include "logdb/db_error.h"
#include "logdb/recordset.h"

namespace {

// Rows read together when the view reaches a row that is not held.
constexpr int kPageRows = 128;
// Held rows beyond which the cache starts afresh (a view shows a few dozen at a time).
constexpr int kCacheLimit = 8192;

// Parameters are bound by position, so their order must match the question marks. The result can
// only be walked forward once. A failure in prepare or exec becomes a DatabaseError that carries
// the normalized SQL.
QSqlQuery RunQuery(const DBInterface::Database& db, const QString& sql, const QVariantList& params = {}) {
    QSqlQuery q(db.Connection());
    q.setForwardOnly(true);
    const QString text = DBInterface::Database::Normalize(sql);
    bool ok = q.prepare(text);
    if (ok) {
        for (const QVariant& p : params) q.addBindValue(p);
        ok = q.exec();
    }
    if (!ok) throw DBInterface::DatabaseError(q.lastError().text() + QStringLiteral(" (") + text + QLatin1Char(')'));
    return q;
}


// The database's order of two values: Null, then numbers, then texts.
int CompareValues(const QVariant& a, const QVariant& b) {
    // Two nulls are equal here, so the next sort key decides between them.
    const bool an = a.isNull(), bn = b.isNull();
    if (an || bn) return an == bn ? 0 : (an ? -1 : 1);
    const bool anum = TovoLoggerCommon::IsNumberVariant(a), bnum = TovoLoggerCommon::IsNumberVariant(b);
    if (anum && bnum) {
        const double x = a.toDouble(), y = b.toDouble();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    // Any number stands before any text, so 599 precedes "5".
    if (anum != bnum) return anum ? -1 : 1;
    return CompareNoCase(a.toString(), b.toString());
}

// Fifteen significant digits hide binary rounding: a stored 0.30000000000000004 shows as 0.3.
// Integers and texts keep their own text.
QString GeneralNumber(const QVariant& v) {
    if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float)
        return QString::number(v.toDouble(), 'g', 15);
    return v.toString();
}

}  // namespace

LogTableModel::LogTableModel(QObject* parent) : QAbstractTableModel(parent) {}

LogTableModel::~LogTableModel() = default;

// The condition must not be empty, because WHERE is always written. The order is parsed before
// loading because the load selects the sort columns that parsing found.
void LogTableModel::SetQuery(std::shared_ptr<DBInterface::Database> db, const QString& where, const QString& orderBy) {
    m_db = std::move(db);
    m_where = where;
    m_orderBy = orderBy;
    m_orderParsed = ParseOrder();
    Load();
}

void LogTableModel::Requery() {
    if (m_db) Load();
}

void LogTableModel::Clear() {
    beginResetModel();
    m_db.reset();
    m_where.clear();
    m_orderBy.clear();
    m_rowids.clear();
    m_keys.clear();
    m_cache.clear();
    m_rowsRead = 0;
    endResetModel();
}

QString LogTableModel::SqlText() const {
    QString sql = QStringLiteral("select * From ZUZor WHERE ") + m_where;
    if (!m_orderBy.isEmpty()) sql += QStringLiteral(" ORDER BY ") + m_orderBy;
    return sql;
}

DBInterface::Recordset LogTableModel::OpenRecordset() const {
    if (!m_db) return {};
    return m_db->OpenRecordset(SqlText());
}

// Splits the order into plain column names with an optional direction: "TS DESC, Call" gives TS
// descending and Call ascending. One piece of another form, such as an expression, rejects the
// whole order, since a partial key would misplace rows. An empty order also returns false; rows
// then cannot be placed singly and a written contact causes a full reload.
bool LogTableModel::ParseOrder() {
    m_sortKeys.clear();
    static const QRegularExpression piece(QStringLiteral(R"(^\s*([A-Za-z_][A-Za-z0-9_]*)(\s+(ASC|DESC))?\s*$)"),
                                          QRegularExpression::CaseInsensitiveOption);
    if (m_orderBy.trimmed().isEmpty()) return false;
    for (const QString& part : m_orderBy.split(QLatin1Char(','))) {
        const QRegularExpressionMatch m = piece.match(part);
        if (!m.hasMatch()) {
            m_sortKeys.clear();
            return false;
        }
        m_sortKeys.append({m.captured(1), m.captured(3).compare(QLatin1String("DESC"), Qt::CaseInsensitive) == 0});
    }
    return true;
}

void LogTableModel::Load() {
    // The row id is column 0 and the sort values follow it, which is why they are read at i + 1.
    QString select = QStringLiteral("SELECT rowid");
    if (m_orderParsed)
        for (const SortKey& k : m_sortKeys) select += QStringLiteral(", ") + k.field;
    QString sql = select + QStringLiteral(" From ZUZor WHERE ") + m_where;
    if (!m_orderBy.isEmpty()) sql += QStringLiteral(" ORDER BY ") + m_orderBy;

    QVector<qint64> rowids;
    QVector<QVector<QVariant>> keys;
    // A big log's sort runs aside while long work (the window's first fill) runs.
    const int nKeys = m_orderParsed ? int(m_sortKeys.size()) : 0;
    // Only local lists are filled here; the model changes after the query has succeeded, so an
    // error leaves the rows shown before in place.
    DBInterface::RunAside(*m_db, [&](DBInterface::Database& db) {
        QSqlQuery q = RunQuery(db, sql);
        while (q.next()) {
            rowids.append(q.value(0).toLongLong());
            if (nKeys) {
                QVector<QVariant> k(nKeys);
                for (int i = 0; i < nKeys; ++i) k[i] = q.value(i + 1);
                keys.append(std::move(k));
            }
        }
    });
    beginResetModel();
    m_rowids = std::move(rowids);
    m_keys = std::move(keys);
    m_cache.clear();
    m_rowsRead = 0;
    endResetModel();
}

// The names are read once and kept. While there is no database the list stays empty, and a later
// call tries again.
void LogTableModel::LoadFieldNames() const {
    if (!m_fieldNames.isEmpty() || !m_db) return;
    const QSqlRecord record = m_db->Connection().record(QStringLiteral("ZUZOR"));
    for (int i = 0; i < record.count(); ++i) {
        m_fieldNames.append(record.fieldName(i));
        m_fieldIndex.insert(record.fieldName(i).toUpper(), i);
    }
}

// Upper-casing both the stored name and the request makes field names match in any letter case.
int LogTableModel::FieldIndex(const QString& field) const {
    LoadFieldNames();
    return m_fieldIndex.value(field.toUpper(), -1);
}

bool LogTableModel::HasField(const QString& field) const { return FieldIndex(field) >= 0; }

// Pages are aligned to multiples of kPageRows: row 300 gives first = 300 - 44 = 256 and reads up
// to row 383, or to the last row. The row must be in range. The limit is tested before reading, so
// the cache can reach 8192 + 128 rows.
void LogTableModel::LoadPage(int row) const {
    if (m_cache.size() > kCacheLimit) m_cache.clear();
    const int first = row - row % kPageRows;
    const int last = std::min(first + kPageRows, RowCount());
    QVariantList ids;
    QString marks;
    for (int r = first; r < last; ++r) {
        // Held rows are left out of the query; when all of them are held, no query runs.
        if (m_cache.contains(m_rowids[r])) continue;
        ids.append(m_rowids[r]);
        marks += marks.isEmpty() ? QStringLiteral("?") : QStringLiteral(",?");
    }
    if (ids.isEmpty()) return;
    LoadFieldNames();
    QString columns;
    for (const QString& name : m_fieldNames) columns += QStringLiteral(", \"") + name + QLatin1Char('"');
    // The result may come in any order because each row is stored under its own id. The values
    // follow the order of m_fieldNames, so FieldIndex can address them.
    QSqlQuery q = RunQuery(*m_db, QStringLiteral("SELECT rowid") + columns + QStringLiteral(" FROM ZUZOR WHERE rowid IN (") +
                                      marks + QLatin1Char(')'),
                           ids);
    const int n = int(m_fieldNames.size());
    while (q.next()) {
        Row values(n);
        for (int i = 0; i < n; ++i) values[i] = q.value(i + 1);
        m_cache.insert(q.value(0).toLongLong(), std::move(values));
        ++m_rowsRead;
    }
}

// The pointer is valid only until the cache next changes, so callers copy what they need at once.
const LogTableModel::Row* LogTableModel::CachedRow(int row) const {
    if (row < 0 || row >= RowCount()) return nullptr;
    auto it = m_cache.constFind(m_rowids[row]);
    if (it == m_cache.constEnd()) {
        LoadPage(row);
        it = m_cache.constFind(m_rowids[row]);
        if (it == m_cache.constEnd()) return nullptr;  // deleted since the query
    }
    return &it.value();
}

// An unknown field or a row out of range throws, whereas a row deleted since the query gives a
// null value.
QVariant LogTableModel::Value(int row, const QString& field) const {
    const int index = FieldIndex(field);
    if (index < 0)
        throw DBInterface::DatabaseError(QStringLiteral("Item not found in this collection."),
                                         DBInterface::DbErrNumber::ItemNotFound);
    if (row < 0 || row >= RowCount())
        throw DBInterface::DatabaseError(QStringLiteral("No current record."), DBInterface::DbErrNumber::NoCurrentRecord);
    const Row* values = CachedRow(row);
    return values ? values->value(index) : QVariant();
}

QVector<int> LogTableModel::RowsWhere(const QString& condition, const QVariantList& params) const {
    QVector<int> rows;
    if (!m_db || m_rowids.isEmpty()) return rows;
    QSet<qint64> matching;
    // Both conditions are in parentheses so that an OR inside one cannot escape the AND.
    QSqlQuery q = RunQuery(*m_db,
                           QStringLiteral("SELECT rowid From ZUZor WHERE (") + condition + QStringLiteral(") AND (") +
                               m_where + QLatin1Char(')'),
                           params);
    while (q.next()) matching.insert(q.value(0).toLongLong());
    if (matching.isEmpty()) return rows;
    // The ids arrive in no promised order; walking the model's own list gives the rows in grid
    // order and skips matches the model does not hold.
    for (int r = 0; r < m_rowids.size(); ++r)
        if (matching.contains(m_rowids[r])) rows.append(r);
    return rows;
}

int LogTableModel::RowOfRowid(qint64 rowid) const {
    // Newly logged rows are near the end.
    for (int r = RowCount() - 1; r >= 0; --r)
        if (m_rowids[r] == rowid) return r;
    return -1;
}

// The first key that differs decides, with its sign turned for a descending one. The result must
// agree with the database's sorting, because InsertOrUpdate searches the loaded keys with it.
int LogTableModel::CompareKeys(const QVector<QVariant>& a, const QVector<QVariant>& b) const {
    for (int i = 0; i < m_sortKeys.size(); ++i) {
        int c = CompareValues(a.value(i), b.value(i));
        if (m_sortKeys[i].descending) c = -c;
        if (c) return c;
    }
    return 0;
}

int LogTableModel::InsertOrUpdate(qint64 rowid) {
    if (!m_db) return -1;
    // Without this the grid would go on showing the values from before the edit.
    m_cache.remove(rowid);
    const int existing = RowOfRowid(rowid);

    QString select = QStringLiteral("SELECT rowid");
    if (m_orderParsed)
        for (const SortKey& k : m_sortKeys) select += QStringLiteral(", ") + k.field;
    QSqlQuery q = RunQuery(*m_db, select + QStringLiteral(" From ZUZor WHERE rowid = ? AND (") + m_where + QLatin1Char(')'),
                           {rowid});
    // The row was deleted or no longer meets the condition, so it leaves the model if it was
    // there.
    if (!q.next()) {
        if (existing >= 0) {
            beginRemoveRows({}, existing, existing);
            m_rowids.removeAt(existing);
            if (m_orderParsed) m_keys.removeAt(existing);
            endRemoveRows();
        }
        return -1;
    }
    if (!m_orderParsed) {
        // An order that cannot be followed row by row: the query runs again.
        Load();
        return RowOfRowid(rowid);
    }
    QVector<QVariant> key(m_sortKeys.size());
    for (int i = 0; i < key.size(); ++i) key[i] = q.value(i + 1);

    if (existing >= 0) {
        // An edited row stays where it is while its new key still fits between its neighbours;
        // equal keys count as fitting.
        const bool afterPrevious = existing == 0 || CompareKeys(m_keys[existing - 1], key) <= 0;
        const bool beforeNext = existing == RowCount() - 1 || CompareKeys(key, m_keys[existing + 1]) <= 0;
        if (afterPrevious && beforeNext) {
            m_keys[existing] = key;
            emit dataChanged(index(existing, 0), index(existing, std::max(0, ColumnCount() - 1)));
            return existing;
        }
        // Otherwise it is taken out and placed like a new row, so its old key cannot disturb the
        // search.
        beginRemoveRows({}, existing, existing);
        m_rowids.removeAt(existing);
        m_keys.removeAt(existing);
        endRemoveRows();
    }
    // A key not below the last one goes to the end without a search, the usual case for a new
    // contact in time order.
    int position = RowCount();
    if (position > 0 && CompareKeys(key, m_keys.last()) < 0) {
        // Equal keys keep the newcomer behind them: 20 put into 10, 20, 20, 30 lands at position
        // 3.
        const auto it = std::upper_bound(m_keys.cbegin(), m_keys.cend(), key,
                                         [this](const QVector<QVariant>& k, const QVector<QVariant>& e) {
                                             return CompareKeys(k, e) < 0;
                                         });
        position = int(it - m_keys.cbegin());
    }
    beginInsertRows({}, position, position);
    m_rowids.insert(position, rowid);
    m_keys.insert(position, key);
    endInsertRows();
    return position;
}

void LogTableModel::SetColumns(const QVector<Column>& columns) {
    beginResetModel();
    m_columns = columns;
    endResetModel();
}

// An index past the end also creates the columns between: with two columns, index 4 adds 2 and 3
// with no field, and these show empty cells.
void LogTableModel::SetColumn(int index, const Column& column) {
    if (index < 0) return;
    if (index >= m_columns.size()) {
        beginInsertColumns({}, int(m_columns.size()), index);
        m_columns.resize(index + 1);
        m_columns[index] = column;
        endInsertColumns();
        return;
    }
    m_columns[index] = column;
    emit headerDataChanged(Qt::Horizontal, index, index);
    // Without rows there are no valid cell indexes to announce.
    if (RowCount() > 0) emit dataChanged(this->index(0, index), this->index(RowCount() - 1, index));
}

// A null gives an empty text, and a value that does not convert falls back to its own text.
QString LogTableModel::FormatValue(const QVariant& value, const Column& column) {
    if (value.isNull()) return QString();
    switch (column.format) {
        case Format::DateTime: {
            const QDateTime dt = DBInterface::SqlToDateTime(value);
            return dt.isValid() ? dt.toString(column.dateFormat) : value.toString();
        }
        case Format::Fixed2: {
            bool ok = false;
            const double d = value.toDouble(&ok);
            return ok ? QString::number(d, 'f', 2) : value.toString();
        }
        case Format::TwoDigits: {
            bool ok = false;
            const qlonglong n = value.toLongLong(&ok);
            // Pads but never cuts: 7 becomes "07" and 123 stays "123".
            return ok ? QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')) : value.toString();
        }
        case Format::YesNo: {
            bool ok = false;
            const double d = value.toDouble(&ok);
            if (!ok) return value.toString();
            return d != 0 ? QStringLiteral("Yes") : QStringLiteral("No");
        }
        case Format::General:
            break;
    }
    return GeneralNumber(value);
}

// The table is flat, so a valid parent, meaning a cell, has no children.
int LogTableModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : RowCount(); }

int LogTableModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : ColumnCount(); }

QVariant LogTableModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !index.isValid() || index.column() >= ColumnCount()) return {};
    const Column& column = m_columns[index.column()];
    if (column.field.isEmpty()) return {};
    // A row out of range or an unknown field throws in Value and ends as an empty cell.
    try {
        return FormatValue(Value(index.row(), column.field), column);
    } catch (const std::exception&) {
        // A view cannot take a failure; the cell stays empty.
        return {};
    }
}

QVariant LogTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) return {};
    if (orientation == Qt::Vertical) return {};
    if (section < 0 || section >= ColumnCount()) return {};
    return m_columns[section].caption;
}

Qt::ItemFlags LogTableModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;  // read-only
}
