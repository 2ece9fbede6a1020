/*
 * Runs a query, holds all its rows in memory and offers them through a cursor that can move, find,
 * seek, sort and write. Load adds a row identity to the query where it reads a single table or a
 * fitting view, and Fill copies the result into one flat block. The rows live in a Data object
 * that clones share, while position, edit state and edit buffer belong to each Recordset. A write
 * needs AddNew or Edit first, then SetField, then Update, which writes by rowid and reads the row
 * back. Find asks the database for matches, whereas Seek searches the rows in memory.
 */
#include "logdb/recordset.h"

#include "core/text_utils.h"

#include <numeric>

#include <sqlite3.h>

#include <QRegularExpression>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "logdb/sql_internal.h"

namespace DBInterface {

using namespace Internal;

namespace {

// The types that SameStoredValue and OrderBy compare with one another as reals, so that an Int 5
// equals a Double 5.0.
bool IsNumber(const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Short:
    case QMetaType::UShort:
        return true;
    default:
        return false;
    }
}

}  // namespace

bool Internal::IsIntegerType(int typeId) {
    switch (typeId) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::UShort:
        return true;
    default:
        return false;
    }
}

// Binds parameter i, counted from 1, and returns SQLite's result code for the caller to check.
// Types without a fast case go through ToSqlValue first, and whatever is then neither null,
// integer, real nor bytes is stored as its text.
int Internal::BindValue(sqlite3_stmt* statement, int i, const QVariant& value) {
    // The usual numbers without a converted copy.
    switch (value.typeId()) {
    case QMetaType::Int:
        return sqlite3_bind_int64(statement, i, *static_cast<const int*>(value.constData()));
    case QMetaType::LongLong:
        return sqlite3_bind_int64(statement, i, *static_cast<const qlonglong*>(value.constData()));
    case QMetaType::Double:
        return sqlite3_bind_double(statement, i, *static_cast<const double*>(value.constData()));
    default:
        break;
    }
    const QVariant v = ToSqlValue(value);
    // Tested before the type, because a null value can still carry a type and would otherwise be
    // bound as 0 or as an empty text.
    if (v.isNull()) return sqlite3_bind_null(statement, i);
    if (IsIntegerType(v.typeId())) return sqlite3_bind_int64(statement, i, v.toLongLong());
    switch (v.typeId()) {
    case QMetaType::Double:
        return sqlite3_bind_double(statement, i, v.toDouble());
    case QMetaType::QByteArray: {
        const QByteArray b = v.toByteArray();
        // SQLITE_TRANSIENT makes SQLite take its own copy during the call. The bytes belong to a
        // local that is gone before the statement is stepped; the text below is bound the same way
        // for the same reason.
        return sqlite3_bind_blob(statement, i, b.constData(), b.size(), SQLITE_TRANSIENT);
    }
    default: {
        const QByteArray t = v.toString().toUtf8();
        return sqlite3_bind_text(statement, i, t.constData(), t.size(), SQLITE_TRANSIENT);
    }
    }
}

// Picks the value's type by what this row stores, not by the column's declared type, since SQLite
// lets the rows of one column differ. Whole numbers come back as LongLong, which the fast paths of
// SameStoredValue count on.
QVariant Internal::ColumnValue(sqlite3_stmt* statement, int i) {
    switch (sqlite3_column_type(statement, i)) {
    case SQLITE_INTEGER:
        return QVariant(static_cast<qlonglong>(sqlite3_column_int64(statement, i)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(statement, i));
    case SQLITE_TEXT:
        return QVariant(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, i)),
                                          sqlite3_column_bytes(statement, i)));
    case SQLITE_BLOB:
        return QVariant(QByteArray(static_cast<const char*>(sqlite3_column_blob(statement, i)),
                                   sqlite3_column_bytes(statement, i)));
    default:
        return QVariant();
    }
}

// Tells whether writing value would leave the stored one as it is; SetField uses the answer to
// skip unchanged fields. Values of unlike classes differ, so the text "5" is not the number 5 and
// the field is written.
bool Internal::SameStoredValue(const QVariant& stored, const QVariant& value) {
    // The common cases without a converted copy: texts, and whole numbers against the whole
    // numbers the database gives back (compared as below).
    const int storedType = stored.typeId(), valueType = value.typeId();
    if (storedType == QMetaType::QString && valueType == QMetaType::QString)
        return *static_cast<const QString*>(stored.constData()) == *static_cast<const QString*>(value.constData());
    if (storedType == QMetaType::LongLong && valueType == QMetaType::Int)
        return double(*static_cast<const qlonglong*>(stored.constData())) ==
               double(*static_cast<const int*>(value.constData()));
    // Reals against stored numbers, and numbers against stored reals: compared as reals.
    const auto real = [](const QVariant& v, int type, double* d) {
        switch (type) {
        case QMetaType::Double:
            *d = *static_cast<const double*>(v.constData());
            return true;
        case QMetaType::LongLong:
            *d = double(*static_cast<const qlonglong*>(v.constData()));
            return true;
        case QMetaType::Int:
            *d = double(*static_cast<const int*>(v.constData()));
            return true;
        default:
            return false;
        }
    };
    // When only one side is a number the lambda fails for the other, and the comparison goes on to
    // the general rules below.
    if (storedType == QMetaType::Double || valueType == QMetaType::Double) {
        double a = 0, b = 0;
        if (real(stored, storedType, &a) && real(value, valueType, &b)) return a == b;
    }
    // From here on the value is compared in the form in which BindValue would store it.
    const QVariant v = ToSqlValue(value);
    // Two nulls are the same whatever types they carry; a null never equals a value.
    if (stored.isNull() || v.isNull()) return stored.isNull() && v.isNull();
    if (stored.typeId() == v.typeId()) return stored == v;
    if (IsNumber(stored) && IsNumber(v)) return stored.toDouble() == v.toDouble();
    return false;
}

// The rows and their source, held in common by a recordset and its clones. The size of values is
// rowCount times the number of columns, and rowids, when there are any, run parallel to the rows:
// whoever adds, removes or moves a row must do the same to both and clear rowidPosValid.
struct Recordset::Data {
    std::shared_ptr<Database> db;
    QString sql;  // as run, with the identity column when there is one
    // Kept so that Requery can bind the same values again.
    QVariantList params;
    RecordsetKind kind = RecordsetKind::Dynaset;
    // The column that Seek searches; the rows must ascend by it.
    QString indexColumn;
    bool readOnly = false;

    QStringList columns;
    QHash<QString, int> columnIndex;  // lower-case name -> column
    QHash<QString, int> columnExact;  // name as the columns spell it -> column
    // The rows one after the other, each as wide as the columns: one block for a whole log
    // rather than a list per row.
    QVector<QVariant> values;
    int rowCount = 0;
    QVector<qint64> rowids;  // empty when the rows have no identity
    // Empty makes the recordset read-only. For a view it differs from findSource: rows are written
    // to the table below the view, while criteria are tested against the view with its own
    // columns.
    QString baseTable;       // the table that rows are written to
    QString findSource;      // table or view that the finds query
    QString findRowid;       // its identity column
    // The rowid of the row last added or edited; 0 until then.
    qint64 lastModified = 0;
    // Rowid -> row, built by IndexOfRowid at the first lookup, which is const, hence mutable.
    mutable QHash<qint64, int> rowidPos;
    mutable bool rowidPosValid = false;
    // The base table's columns (lower case) and the defaults a new row starts with.
    bool baseLoaded = false;
    QSet<QString> baseColumns;
    // One value for each column of the recordset, in the recordset's order, so that AddNew can
    // take the list as its buffer.
    QVector<QVariant> defaults;

    bool HasIdentity() const { return !findSource.isEmpty(); }

    int Width() const { return int(columns.size()); }
    // Does no range check, so callers test row and column first. In rows of 5 columns, row 2 and
    // column 3 stand at 2 * 5 + 3 = 13. The product is taken as qsizetype because it can outgrow
    // an int in a large log.
    const QVariant& Value(int row, int column) const {
        return values.constData()[qsizetype(row) * Width() + column];
    }
    QVector<QVariant> Row(int row) const { return values.mid(qsizetype(row) * Width(), Width()); }
    // The list must hold exactly Width() values; a longer one would run into the next row.
    void SetRow(int row, const QVector<QVariant>& value) {
        std::copy(value.cbegin(), value.cend(), values.begin() + qsizetype(row) * Width());
    }
    void AppendRow(const QVector<QVariant>& value) {
        values.append(value);
        ++rowCount;
    }
    // Leaves rowids to the caller, as AppendRow does.
    void RemoveRow(int row) {
        values.remove(qsizetype(row) * Width(), Width());
        --rowCount;
    }
};

namespace {

DatabaseError NoCurrentRecord() {
    return DatabaseError(QStringLiteral("No current record."), DbErrNumber::NoCurrentRecord);
}

// Load gives an identity only to a "table" or a "view"; with any other answer the query runs as it
// was written.
QString ObjectType(Database& db, const QString& name) {
    return db.Scalar(QStringLiteral("SELECT type FROM sqlite_master WHERE name = ? COLLATE NOCASE"), {name})
        .toString();
}

// The table a view over one table reads from.
QString BaseTableOfView(Database& db, const QString& view) {
    const QString sql =
        db.Scalar(QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'view' AND name = ? COLLATE NOCASE"), {view})
            .toString();
    // Takes the first plain name after FROM. When nothing matches, the base table stays empty:
    // such a recordset can still be searched through the view but not written.
    static const QRegularExpression from(QStringLiteral("\\bfrom\\s+([A-Za-z_][A-Za-z0-9_]*)"),
                                         QRegularExpression::CaseInsensitiveOption);
    const auto m = from.match(sql);
    return m.hasMatch() ? m.captured(1) : QString();
}

// Orders index keys as the NOCASE collation does: ASCII letters folded, numbers before texts.
int CompareKeys(const QVariant& a, const QVariant& b) {
    // Nulls come before everything else and equal one another, as SQLite orders them.
    if (a.isNull() || b.isNull()) return a.isNull() ? (b.isNull() ? 0 : -1) : 1;
    // Whatever is neither null nor a text counts as a number here.
    const bool an = a.typeId() != QMetaType::QString, bn = b.typeId() != QMetaType::QString;
    if (an && bn) {
        const double x = a.toDouble(), y = b.toDouble();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    if (an != bn) return an ? -1 : 1;
    return CompareNoCase(a.toString(), b.toString());
}

}  // namespace

// Works out where the rows come from before running the query. A plain select from one table gets
// the table's rowid as an extra first column, a view must bring its own identity column, and any
// other query runs unchanged, its rows then being neither writable nor searchable by criteria.
Recordset Recordset::Load(std::shared_ptr<Database> db, const QString& sql, const QVariantList& params,
                          RecordsetKind kind, const QString& indexColumn, bool readOnly) {
    auto data = std::make_shared<Data>();
    data->db = std::move(db);
    data->params = params;
    data->kind = kind;
    data->indexColumn = indexColumn;
    data->readOnly = readOnly || data->db->IsReadOnly();

    QString text = Database::Normalize(sql);
    if (const auto single = SingleSourceOf(text)) {
        const QString type = ObjectType(*data->db, single->source);
        if (type == QLatin1String("table")) {
            QString list = single->selectList;
            // "SELECT Call FROM Log" becomes "SELECT Log.rowid AS" the identity name, then ", Call
            // FROM Log". The original columns keep their order, since Fill takes the extra one out
            // again.
            text = QStringLiteral("SELECT ") + single->source + QStringLiteral(".rowid AS ") + kRowidColumn +
                   QStringLiteral(", ") + list + QStringLiteral(" FROM ") + single->source + QLatin1Char(' ') +
                   single->rest;
            data->baseTable = single->source;
            data->findSource = single->source;
            data->findRowid = QStringLiteral("rowid");
        } else if (type == QLatin1String("view") && data->db->HasColumn(single->source, kRowidColumn)) {
            // A "*" already brings the view's identity column along; adding it here would select
            // it twice.
            if (single->selectList != QLatin1String("*"))
                text = QStringLiteral("SELECT ") + kRowidColumn + QStringLiteral(", ") + single->selectList +
                       QStringLiteral(" FROM ") + single->source + QLatin1Char(' ') + single->rest;
            data->baseTable = BaseTableOfView(*data->db, single->source);
            data->findSource = single->source;
            data->findRowid = kRowidColumn;
        }
    }
    // Fill reads the query and the find source from the shared data, so they must be complete
    // before it runs.
    data->sql = text;
    Recordset rs;
    rs.m_data = std::move(data);
    rs.Fill();
    return rs;
}

namespace {

// A statement of the connection, stepped directly: a recordset reads every row at once, and
// this is several times quicker than stepping through QSqlQuery.
class Statement {
public:
    // Prepares exactly one statement and throws on anything else.
    Statement(sqlite3* db, const QString& sql) : m_db(db) {
        const QByteArray utf8 = sql.toUtf8();
        const char* tail = nullptr;
        if (sqlite3_prepare_v2(db, utf8.constData(), utf8.size(), &m_stmt, &tail) != SQLITE_OK) Fail(sql);
        // SQLite compiles only the first statement and points tail behind it. In "SELECT 1; SELECT
        // 2" the rest is " SELECT 2", which would be dropped without a word; blanks alone are
        // accepted.
        if (tail && !QByteArray(tail).trimmed().isEmpty()) {
            // Finalized by hand, because the destructor does not run for an object whose
            // constructor throws.
            sqlite3_finalize(m_stmt);
            m_stmt = nullptr;
            throw DatabaseError(QStringLiteral("Unable to execute multiple statements at a time [") + sql.simplified() +
                                QLatin1Char(']'));
        }
    }
    ~Statement() { sqlite3_finalize(m_stmt); }
    // Two copies would finalize the same handle twice.
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // The list counts from 0 and SQLite from 1. A value too many fails with a range error, while a
    // parameter without a value stays NULL.
    void Bind(const QVariantList& params, const QString& sql) {
        for (int i = 0; i < params.size(); ++i)
            if (BindValue(m_stmt, i + 1, params[i]) != SQLITE_OK) Fail(sql);
    }

    // True with a row to read, false after the last one; an error throws, so a broken read cannot
    // pass for a short result.
    bool Step(const QString& sql) {
        const int rc = sqlite3_step(m_stmt);
        if (rc == SQLITE_ROW) return true;
        if (rc != SQLITE_DONE) Fail(sql);
        return false;
    }

    int ColumnCount() const { return sqlite3_column_count(m_stmt); }
    QString ColumnName(int i) const { return QString::fromUtf8(sqlite3_column_name(m_stmt, i)); }
    qint64 Int(int i) const { return sqlite3_column_int64(m_stmt, i); }

    // A column's text, shared with the previous row's when it is the same: the rows of a log
    // repeat their modes, reports and names, and each fresh copy costs an allocation.
    struct LastText {
        // The raw bytes are kept beside the finished text so that a repeat is recognised without
        // converting it first.
        std::string utf8;
        QString text;
        // Tells "no text seen yet" from an empty text. Without it a first empty text would match
        // the empty bytes and text would never be set from a column.
        bool valid = false;
    };
    // The column's value as ColumnValue gives it, built in place of the empty value at slot
    // (an empty value owns nothing, so nothing is lost). The column is looked up once and its
    // value read directly: the rows are read on this thread before the next step, and a log's
    // rows have some forty columns each.
    void Read(int i, LastText* last, QVariant* slot) const {
        sqlite3_value* v = sqlite3_column_value(m_stmt, i);
        switch (sqlite3_value_type(v)) {
        case SQLITE_INTEGER:
            new (slot) QVariant(static_cast<qlonglong>(sqlite3_value_int64(v)));
            return;
        case SQLITE_FLOAT:
            new (slot) QVariant(sqlite3_value_double(v));
            return;
        case SQLITE_TEXT: {
            const char* text = reinterpret_cast<const char*>(sqlite3_value_text(v));
            // Asked after the text: the count belongs to the UTF-8 form that sqlite3_value_text
            // has just provided.
            const size_t size = size_t(sqlite3_value_bytes(v));
            // With "CW", "CW", "SSB" in successive rows, the second row shares the first one's
            // string and the third makes a new one. A Null between them leaves the remembered text
            // in place.
            if (!last->valid || last->utf8.size() != size || std::memcmp(last->utf8.data(), text, size) != 0) {
                last->utf8.assign(text, size);
                last->text = QString::fromUtf8(text, qsizetype(size));
                last->valid = true;
            }
            new (slot) QVariant(last->text);
            return;
        }
        case SQLITE_BLOB:
            new (slot) QVariant(QByteArray(static_cast<const char*>(sqlite3_value_blob(v)), sqlite3_value_bytes(v)));
            return;
        default:
            return;  // Null: the empty value stays
        }
    }

private:
    // Reads the connection's latest error message, so it has to be called before anything else
    // uses the connection.
    [[noreturn]] void Fail(const QString& sql) {
        throw DatabaseError(QString::fromUtf8(sqlite3_errmsg(m_db)) + QStringLiteral(" [") + sql.simplified() +
                            QLatin1Char(']'));
    }

    sqlite3* m_db;
    sqlite3_stmt* m_stmt = nullptr;
};

}  // namespace

// Runs the stored query and replaces columns, rows and cursor state. Load and Requery both end
// here, so whatever is derived from the rows or columns has to be reset here as well.
void Recordset::Fill() {
    Data& d = *m_data;
    Statement q(HandleOf(d.db->ConnectionName()), d.sql);
    q.Bind(d.params, d.sql);
    int identity = -1;
    d.columns.clear();
    d.columnIndex.clear();
    d.columnExact.clear();
    // The query's column numbers that stay visible. With the identity in column 0 of four columns
    // this is 1, 2, 3, and row slot 0 is read from query column 1.
    QVector<int> keep;
    for (int i = 0; i < q.ColumnCount(); ++i) {
        const QString name = q.ColumnName(i);
        // Only the first column of this name is hidden, and only when Load set up an identity;
        // otherwise it stays an ordinary column.
        if (identity < 0 && d.HasIdentity() && name == kRowidColumn) {
            identity = i;
            continue;
        }
        // When two columns share a name, the later one wins the lookup by name; both can still be
        // read by index.
        d.columnIndex.insert(name.toLower(), d.columns.size());
        d.columnExact.insert(name, d.columns.size());
        d.columns << name;
        keep << i;
    }
    if (identity < 0) {
        // No identity column came back: the rows cannot be written or found by identity.
        d.findSource.clear();
        d.baseTable.clear();
    }
    d.values = QVector<QVariant>();
    d.rowCount = 0;
    d.rowids.clear();
    // The position map and the base table's columns and defaults refer to the former rows and
    // column numbers, so they are worked out again when next needed.
    d.rowidPosValid = false;
    d.baseLoaded = false;
    d.baseColumns.clear();
    const int width = int(keep.size());
    // One remembered text per column, since values repeat down a column rather than across a row.
    std::vector<Statement::LastText> last(width);
    const int* columns = keep.constData();
    while (q.Step(d.sql)) {
        const qsizetype end = d.values.size();
        d.values.resize(end + width);  // grows geometrically, moving the values by memory copy
        // Taken anew for each row, after the resize, which may have moved the block.
        QVariant* row = d.values.data() + end;
        for (int k = 0; k < width; ++k) q.Read(columns[k], &last[k], row + k);
        ++d.rowCount;
        if (identity >= 0) d.rowids << q.Int(identity);
    }
    // Starts on the first row; with no rows Bof and Eof are both true.
    m_pos = d.rowCount == 0 ? -1 : 0;
    m_currentDeleted = false;
    m_noMatch = false;
    m_editMode = EditMode::None;
}

// Lets go of the shared data only: a clone keeps its rows. Afterwards the counts read 0 and Bof
// and Eof throw.
void Recordset::Close() {
    m_data.reset();
    m_pos = -1;
    m_editMode = EditMode::None;
}

bool Recordset::Bof() const {
    if (!m_data) throw DatabaseError(QStringLiteral("Object invalid or no longer set."), DbErrNumber::NotSupported);
    return m_data->rowCount == 0 || m_pos < 0;
}

bool Recordset::Eof() const {
    if (!m_data) throw DatabaseError(QStringLiteral("Object invalid or no longer set."), DbErrNumber::NotSupported);
    return m_data->rowCount == 0 || m_pos >= m_data->rowCount;
}

int Recordset::RecordCount() const { return m_data ? m_data->rowCount : 0; }

// Gives -1 before the first row, past the last one and on a deleted row, whose place the following
// row has already taken.
int Recordset::AbsolutePosition() const {
    if (!m_data || m_pos < 0 || m_pos >= m_data->rowCount || m_currentDeleted) return -1;
    return m_pos;
}

// Accepts only an existing row; the places before the first and after the last are reached by
// moving.
void Recordset::SetAbsolutePosition(int position) {
    if (!m_data || position < 0 || position >= m_data->rowCount)
        throw DatabaseError(QStringLiteral("Invalid argument."), DbErrNumber::NoCurrentRecord);
    m_pos = position;
    m_currentDeleted = false;
}

void Recordset::MoveFirst() {
    if (!m_data || m_data->rowCount == 0) throw NoCurrentRecord();
    m_pos = 0;
    m_currentDeleted = false;
}

void Recordset::MoveLast() {
    if (!m_data || m_data->rowCount == 0) throw NoCurrentRecord();
    m_pos = m_data->rowCount - 1;
    m_currentDeleted = false;
}

// From the last row this goes to rowCount, where Eof becomes true; one more call throws.
void Recordset::MoveNext() {
    if (Eof()) throw NoCurrentRecord();
    if (m_currentDeleted)
        m_currentDeleted = false;  // the row after the deleted one already sits at this position
    else
        ++m_pos;
}

void Recordset::MovePrevious() {
    if (Bof()) throw NoCurrentRecord();
    // No special case is needed after a delete: the row before the deleted one still stands one
    // position lower.
    m_currentDeleted = false;
    --m_pos;
}

int Recordset::FieldCount() const { return m_data ? m_data->columns.size() : 0; }

QStringList Recordset::FieldNames() const { return m_data ? m_data->columns : QStringList(); }

bool Recordset::HasField(const QString& name) const {
    return m_data && m_data->columnIndex.contains(name.toLower());
}

// Finds a column by name without regard to case and throws for an unknown one. The exact spelling
// is tried first because it spares the lower-case copy.
int Recordset::ColumnIndex(const QString& name) const {
    if (!m_data) throw DatabaseError(QStringLiteral("Object invalid or no longer set."), DbErrNumber::NotSupported);
    // Most callers spell the name as the columns do.
    if (const auto exact = m_data->columnExact.constFind(name); exact != m_data->columnExact.constEnd()) return *exact;
    const auto it = m_data->columnIndex.constFind(name.toLower());
    if (it == m_data->columnIndex.constEnd())
        throw DatabaseError(QStringLiteral("Item not found in this collection: %1").arg(name),
                            DbErrNumber::ItemNotFound);
    return it.value();
}

void Recordset::RequireCurrent() const {
    // The position is tested before the deleted mark, so after deleting the last row the error is
    // "No current record."
    if (!m_data || m_pos < 0 || m_pos >= m_data->rowCount) throw NoCurrentRecord();
    if (m_currentDeleted) throw DatabaseError(QStringLiteral("Record is deleted."), DbErrNumber::RecordDeleted);
}

QVariant Recordset::Field(const QString& name) const { return Field(ColumnIndex(name)); }

// Reads any row without moving the cursor, and ignores a running edit. The reference points into
// the shared block and holds only until rows are added, removed, moved or read anew.
const QVariant& Recordset::ReadValue(int position, int column) const {
    // The casts cover negative numbers too: -1 becomes 4294967295, which is beyond any count.
    if (!m_data || unsigned(position) >= unsigned(m_data->rowCount) || unsigned(column) >= unsigned(m_data->Width()))
        throw DatabaseError(QStringLiteral("Item not found in this collection."), DbErrNumber::ItemNotFound);
    return m_data->Value(position, column);
}

// Gives a pointer into the stored rows, or nullptr whenever a plain read would be wrong: during an
// edit, on a deleted row or outside the rows. Field then takes its slower path, which reads the
// buffer or throws the fitting error.
const QVariant* Recordset::ReadField(int index) const {
    const Data* d = m_data.get();
    if (d && m_editMode == EditMode::None && !m_currentDeleted && unsigned(index) < unsigned(d->Width()) &&
        unsigned(m_pos) < unsigned(d->rowCount))
        return &d->Value(m_pos, index);
    return nullptr;
}

// Points to the first value of the current row; the others follow it directly, as many as there
// are columns. The same conditions and lifetime hold as for ReadField.
const QVariant* Recordset::ReadRow() const {
    const Data* d = m_data.get();
    if (d && m_editMode == EditMode::None && !m_currentDeleted && d->Width() > 0 && unsigned(m_pos) < unsigned(d->rowCount))
        return &d->Value(m_pos, 0);
    return nullptr;
}

QVariant Recordset::Field(int index) const {
    // A walk reads every field of every row: the usual case first, in one test.
    if (const QVariant* read = ReadField(index)) return *read;
    if (!m_data || index < 0 || index >= m_data->columns.size())
        throw DatabaseError(QStringLiteral("Item not found in this collection."), DbErrNumber::ItemNotFound);
    // The buffer comes before the check for a current row, because AddNew works on an empty
    // recordset too.
    if (m_editMode != EditMode::None) return m_buffer[index];
    RequireCurrent();
    return m_data->Value(m_pos, index);
}

// Changes only the buffer and notes whether Update must write the field. If 5 is stored, setting 7
// marks the field and setting 5 again takes the mark off. In a new row each field that is set is
// marked, as there is no stored row to compare with.
void Recordset::SetField(const QString& name, const QVariant& value) {
    const int i = ColumnIndex(name);
    if (m_editMode == EditMode::None)
        throw DatabaseError(QStringLiteral("Update or CancelUpdate without AddNew or Edit."),
                            DbErrNumber::UpdateWithoutEdit);
    m_buffer[i] = value;
    // An edited field that keeps its stored value is not written: its indexes stay untouched.
    m_changed[i] = m_editMode == EditMode::AddNew || !SameStoredValue(m_data->Value(m_pos, i), value);
}

RecordsetKind Recordset::Kind() const { return m_data ? m_data->kind : RecordsetKind::Snapshot; }

// Needs a base table as well as the right kind, so a query over several sources stays read-only
// even as a Dynaset.
bool Recordset::IsUpdatable() const {
    return m_data && !m_data->readOnly && !m_data->baseTable.isEmpty() &&
           (m_data->kind == RecordsetKind::Table || m_data->kind == RecordsetKind::Dynaset);
}

void Recordset::RequireUpdatable() const {
    if (!IsUpdatable())
        throw DatabaseError(QStringLiteral("Cannot update. Database or object is read-only."), DbErrNumber::ReadOnly);
}

// Reads a written row back from the base table, so that memory holds what the database stored,
// including defaults and converted values, rather than what was set.
QVector<QVariant> Recordset::ReadRow(qint64 rowid) const {
    const Data& d = *m_data;
    QSqlQuery q = d.db->PreparedQuery(QStringLiteral("SELECT * FROM ") + d.baseTable + QStringLiteral(" WHERE rowid = ?"));
    q.bindValue(0, rowid);
    if (!q.exec() || !q.next()) {
        // Ends the read before throwing, so that the statement does not stay active on the
        // connection.
        q.finish();
        throw DatabaseError(QStringLiteral("Record is deleted."), DbErrNumber::RecordDeleted);
    }
    const QSqlRecord record = q.record();
    QVector<QVariant> row(d.columns.size());
    for (int i = 0; i < d.columns.size(); ++i) {
        // "SELECT *" of the base table usually lists the columns in the recordset's order.
        const int j = i < record.count() && record.fieldName(i).compare(d.columns[i], Qt::CaseInsensitive) == 0
                          ? i
                          : record.indexOf(d.columns[i]);
        // A column that the base table lacks, such as one a view computes, keeps the buffer's
        // value. Update must therefore clear the buffer only after this call.
        row[i] = j >= 0 ? q.value(j) : m_buffer.value(i);
    }
    q.finish();
    return row;
}

// Leaves the position alone: the new row is not among the rows until Update has inserted it.
void Recordset::AddNew() {
    RequireUpdatable();
    LoadBase();
    m_editMode = EditMode::AddNew;
    // A new row shows the table's defaults until its fields are set.
    m_buffer = m_data->defaults;
    // Defaults in the buffer count as unchanged, so Update leaves them out and the database fills
    // them in itself.
    m_changed = QVector<bool>(m_buffer.size(), false);
}

// Reads the base table's columns and defaults once for each filling of the recordset, when the
// first write needs them.
void Recordset::LoadBase() {
    Data& d = *m_data;
    if (d.baseLoaded) return;
    d.defaults = QVector<QVariant>(d.columns.size());
    QSqlQuery q(d.db->Connection());
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT name, dflt_value FROM pragma_table_info(?)"));
    q.addBindValue(d.baseTable);
    if (!q.exec()) throw DatabaseError(q.lastError().databaseText());
    QVector<QPair<int, QString>> literals;
    while (q.next()) {
        const QString name = q.value(0).toString().toLower();
        d.baseColumns.insert(name);
        const auto it = d.columnIndex.constFind(name);
        // A base column that the query did not select still counts as a base column but has no
        // place in defaults. A column without a default keeps an empty value.
        if (it != d.columnIndex.constEnd() && !q.value(1).isNull()) literals.append({it.value(), q.value(1).toString()});
    }
    // The defaults are the schema's own literals.
    for (const auto& [column, literal] : literals) d.defaults[column] = d.db->Scalar(QStringLiteral("SELECT ") + literal);
    // Set last, so that a load that threw is tried again at the next write.
    d.baseLoaded = true;
}

void Recordset::Edit() {
    RequireUpdatable();
    RequireCurrent();
    m_editMode = EditMode::Edit;
    // Works on a copy, so CancelUpdate only has to drop it and readers of a clone see the old row
    // until Update.
    m_buffer = m_data->Row(m_pos);
    m_changed = QVector<bool>(m_buffer.size(), false);
}

void Recordset::CancelUpdate() {
    if (m_editMode == EditMode::None)
        throw DatabaseError(QStringLiteral("Update or CancelUpdate without AddNew or Edit."),
                            DbErrNumber::UpdateWithoutEdit);
    m_editMode = EditMode::None;
    m_buffer.clear();
    m_changed.clear();
}

// Writes the marked fields by rowid, then reads the row back into memory. For an added row that
// means a new last row, whatever order the query asked for.
void Recordset::Update() {
    if (m_editMode == EditMode::None)
        throw DatabaseError(QStringLiteral("Update or CancelUpdate without AddNew or Edit."),
                            DbErrNumber::UpdateWithoutEdit);
    // AddNew has done this already, but Edit has not.
    LoadBase();
    Data& d = *m_data;
    QStringList names;
    QVariantList values;
    for (int i = 0; i < d.columns.size(); ++i) {
        if (!m_changed[i]) continue;
        // Thrown before anything is written; the edit stays open, so the caller can still cancel
        // it.
        if (!d.baseColumns.contains(d.columns[i].toLower()))
            throw DatabaseError(QStringLiteral("Field '%1' cannot be updated.").arg(d.columns[i]),
                                DbErrNumber::ReadOnly);
        // Quoted so that a column named like an SQL keyword still works. Names and values grow
        // together, which keeps each mark beside its value.
        names << QLatin1Char('"') + d.columns[i] + QLatin1Char('"');
        values << m_buffer[i];
    }
    qint64 rowid;
    if (m_editMode == EditMode::AddNew) {
        // SQLite accepts no empty column list, so a row without any set field needs its own form
        // of INSERT.
        if (names.isEmpty()) {
            d.db->ExecuteStrict(QStringLiteral("INSERT INTO ") + d.baseTable + QStringLiteral(" DEFAULT VALUES"));
        } else {
            QStringList marks;
            for (int i = 0; i < names.size(); ++i) marks << QStringLiteral("?");
            d.db->ExecuteStrict(QStringLiteral("INSERT INTO ") + d.baseTable + QStringLiteral(" (") +
                                    names.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (") +
                                    marks.join(QStringLiteral(", ")) + QLatin1Char(')'),
                                values);
        }
        // Must be asked right after the insert, since another insert on the connection would
        // change the answer.
        rowid = d.db->LastInsertRowid();
        // The row count before the append tells whether the cursor was past the end. With 5 rows
        // and the cursor at 5 it moves on to 6; at 2 it stays.
        const int oldSize = d.rowCount;
        d.AppendRow(ReadRow(rowid));
        d.rowids << rowid;
        d.rowidPosValid = false;
        // The current row stays current; a recordset at its end stays at its end.
        if (m_pos >= oldSize) m_pos = d.rowCount;
    } else {
        // There is a rowid for each row here: Fill clears the base table when no identity came
        // back, and Edit would then have refused.
        rowid = d.rowids[m_pos];
        if (!names.isEmpty()) {
            QStringList sets;
            for (const QString& n : names) sets << n + QStringLiteral(" = ?");
            // Comes last because its mark stands in the WHERE clause, after those of the fields.
            values << rowid;
            d.db->ExecuteStrict(QStringLiteral("UPDATE ") + d.baseTable + QStringLiteral(" SET ") +
                                    sets.join(QStringLiteral(", ")) + QStringLiteral(" WHERE rowid = ?"),
                                values);
        }
        // Read back even when no field changed, which also brings in what others wrote to the row
        // meanwhile.
        d.SetRow(m_pos, ReadRow(rowid));
    }
    d.lastModified = rowid;
    // Reached only when the write and the reading back succeeded; after an exception the edit is
    // still open with its buffer.
    m_editMode = EditMode::None;
    m_buffer.clear();
    m_changed.clear();
}

// Deletes in the database first, so that a refusal leaves the rows in memory as they were.
void Recordset::Delete() {
    RequireUpdatable();
    RequireCurrent();
    Data& d = *m_data;
    d.db->ExecuteStrict(QStringLiteral("DELETE FROM ") + d.baseTable + QStringLiteral(" WHERE rowid = ?"),
                        {d.rowids[m_pos]});
    d.RemoveRow(m_pos);
    d.rowids.remove(m_pos);
    d.rowidPosValid = false;
    // The position now names the following row, if there is one. With rows A, B, C and the cursor
    // on B, C moves to position 1; the mark keeps it from being read as current until MoveNext
    // steps onto it.
    m_currentDeleted = true;
}

// The value suits SetBookmark, which takes a rowid in a recordset with identity. It lies in the
// shared data, so an Update through a clone changes it too, while a Delete leaves it.
qint64 Recordset::LastModified() const {
    if (!m_data || m_data->lastModified == 0) throw NoCurrentRecord();
    return m_data->lastModified;
}

int Recordset::IndexOfRowid(qint64 rowid) const {
    const Data& d = *m_data;
    // Built in one pass and kept until a row is added, removed or moved, so that a series of
    // bookmark lookups costs a single pass.
    if (!d.rowidPosValid) {
        d.rowidPos.clear();
        for (int i = 0; i < d.rowids.size(); ++i) d.rowidPos.insert(d.rowids[i], i);
        d.rowidPosValid = true;
    }
    return d.rowidPos.value(rowid, -1);
}

// A rowid still finds its row after a sort or a requery. Without identity the bookmark is the
// position plus 1, so the first row gives 1, and it is good only while the order stays.
qint64 Recordset::Bookmark() const {
    RequireCurrent();
    return m_data->HasIdentity() ? m_data->rowids[m_pos] : m_pos + 1;
}

void Recordset::SetBookmark(qint64 bookmark) {
    if (!m_data) throw NoCurrentRecord();
    const int pos = m_data->HasIdentity() ? IndexOfRowid(bookmark) : static_cast<int>(bookmark - 1);
    if (pos < 0 || pos >= m_data->rowCount)
        throw DatabaseError(QStringLiteral("Not a valid bookmark."), DbErrNumber::RecordDeleted);
    m_pos = pos;
    m_currentDeleted = false;
}

// Later writes and finds go to the given database, also those of clones, as they share the data.
// The rows are not read again.
void Recordset::HandTo(std::shared_ptr<Database> db) {
    if (!m_data) return;
    m_data->db = std::move(db);
}

// Shares the rows but has a cursor of its own, on the first row. Rows changed through one show in
// the other, whose position number is not adjusted.
Recordset Recordset::Clone() const {
    Recordset rs;
    rs.m_data = m_data;
    rs.m_pos = (m_data && m_data->rowCount > 0) ? 0 : -1;
    return rs;
}

void Recordset::Requery() {
    if (!m_data) throw NoCurrentRecord();
    // A copy of the data is refilled instead of the shared one, so clones keep the rows they had.
    auto fresh = std::make_shared<Data>(*m_data);
    m_data = fresh;
    Fill();
}

// Sorts the shared rows in memory, without a new query, and ends on the first row. Nulls come
// first, then numbers, then texts; equal rows keep their order.
void Recordset::OrderBy(const QString& column) {
    if (!m_data) throw NoCurrentRecord();
    // A running edit is tied to its row by position, which the sort would change.
    if (m_editMode != EditMode::None)
        throw DatabaseError(QStringLiteral("Update or CancelUpdate without AddNew or Edit."),
                            DbErrNumber::UpdateWithoutEdit);
    Data& d = *m_data;
    const int col = ColumnIndex(column);
    const int n = d.rowCount, width = d.Width();
    // Each row's sort value read once: its class (0 Null, 1 number, 2 text, 3 other) and value.
    struct Key {
        int kind;
        double number;
        // Looks into the text held by the row, without a copy, so the keys are good only while the
        // rows stay unchanged.
        QStringView text;
        quint64 stamp;  // a time stamp text's digits plus 1; 0 for any other text
    };
    // Texts of the stored time stamp form order as their digits do, which compare as one
    // number: a log's rows are put in time order.
    QVector<Key> keys(n);
    for (int r = 0; r < n; ++r) {
        const QVariant& v = d.Value(r, col);
        Key& k = keys[r];
        if (v.isNull()) {
            k = {0, 0, {}, 0};
        } else if (v.typeId() == QMetaType::QString) {
            const QStringView text = *static_cast<const QString*>(v.constData());
            k = {2, 0, text, TimeStampNumber(text)};
        } else if (IsNumber(v)) {
            k = {1, v.toDouble(), {}, 0};
        } else {
            // Values of other types all tie, so they end up last in the order they had.
            k = {3, 0, {}, 0};
        }
    }
    const auto before = [&](int a, int b) {
        const Key &x = keys[a], &y = keys[b];
        if (x.kind != y.kind) return x.kind < y.kind;
        if (x.kind == 1) return x.number < y.number;
        if (x.kind != 2) return false;
        // Only when both texts are time stamps do the numbers decide; a pair with any other text
        // is compared as text.
        if (x.stamp && y.stamp) return x.stamp < y.stamp;
        return CompareNoCase(x.text, y.text) < 0;
    };
    // Rows are mostly stored in the order they are asked for (a log by its time): then the
    // stable sort would keep every row where it is.
    bool ordered = true;
    for (int r = 1; r < n && ordered; ++r) ordered = !before(r, r - 1);
    // Nothing moves here, so the position map stays valid and the rows shared with others are not
    // copied.
    if (ordered) {
        m_pos = n > 0 ? 0 : -1;
        m_currentDeleted = false;
        return;
    }
    QVector<int> order(n);
    // The rows in order stay a run; the few out of place (a contact logged late, or with its
    // time edited) are sorted apart and merged in: the same order as the stable sort of all.
    std::vector<int> kept, aside;
    kept.reserve(size_t(n));
    for (int r = 0; r < n; ++r) {
        // With keys 1, 2, 5, 3, 6 the rows of 1, 2, 5 and 6 are kept and that of 3 is set aside.
        if (kept.empty() || !before(r, kept.back()))
            kept.push_back(r);
        else
            aside.push_back(r);
    }
    // One high key near the start can push most rows aside: 9, 1, 2, 3 keeps only the 9. Beyond an
    // eighth of the rows, sorting everything is the simpler way.
    if (aside.size() > size_t(n) / 8) {
        std::iota(order.begin(), order.end(), 0);
        std::stable_sort(order.begin(), order.end(), before);
    } else {
        std::stable_sort(aside.begin(), aside.end(), before);
        // Equal keys keep the rows' first order.
        const auto first = [&](int a, int b) { return before(a, b) || (!before(b, a) && a < b); };
        // On a tie std::merge takes from its first range, here the rows set aside. With keys 2, 5,
        // 2 that would put row 2 before row 0; the row number in the comparison gives 0, 2, 1.
        std::merge(aside.begin(), aside.end(), kept.begin(), kept.end(), order.begin(), first);
    }
    keys.clear();
    // Position k takes the row now at order[k]. The rows move in place along the cycles of the
    // order, each row once: a log with a few rows out of time moves only the rows between.
    QVariant* values = d.values.data();
    // Null without identity; otherwise the rowids must make each swap along with their rows.
    qint64* rowids = d.rowids.isEmpty() ? nullptr : d.rowids.data();
    for (int start = 0; start < n; ++start) {
        // A negative entry marks a position that already has its final row.
        if (order[start] < 0) continue;
        int k = start;
        // With order 2, 0, 1 the rows A, B, C become C, B, A after the first swap and C, A, B
        // after the second; then the cycle is back at its start. A row that is already in place
        // makes no swap.
        while (order[k] != start) {
            const int next = order[k];
            for (int c = 0; c < width; ++c) values[qsizetype(k) * width + c].swap(values[qsizetype(next) * width + c]);
            if (rowids) std::swap(rowids[k], rowids[next]);
            order[k] = -1;
            k = next;
        }
        order[k] = -1;
    }
    d.rowidPosValid = false;
    m_pos = n > 0 ? 0 : -1;
    m_currentDeleted = false;
}

// Lets the database pick the rowids that fit the criteria, then walks the rows from the given
// position until one of them turns up. The result thus follows the recordset's own order and
// filter, though the criteria are tested against the whole source as it is now.
bool Recordset::Find(const QString& criteria, int from, int step) {
    if (!m_data) throw NoCurrentRecord();
    const Data& d = *m_data;
    if (!d.HasIdentity())
        throw DatabaseError(QStringLiteral("Operation is not supported for this type of object."),
                            DbErrNumber::NotSupported);
    QSet<qint64> matches;
    QSqlQuery q(d.db->Connection());
    q.setForwardOnly(true);
    const QString sql = Database::Normalize(QStringLiteral("SELECT ") + d.findRowid + QStringLiteral(" FROM ") +
                                            d.findSource + QStringLiteral(" WHERE (") + criteria + QLatin1Char(')'));
    if (!q.exec(sql)) throw DatabaseError(q.lastError().databaseText() + QStringLiteral(" [") + sql + QLatin1Char(']'));
    while (q.next()) matches.insert(q.value(0).toLongLong());
    // A start outside the rows, such as -1 in an empty recordset, skips the loop and counts as no
    // match.
    for (int i = from; i >= 0 && i < d.rowCount; i += step) {
        if (matches.contains(d.rowids[i])) {
            m_pos = i;
            m_currentDeleted = false;
            m_noMatch = false;
            return true;
        }
    }
    // Position and deleted mark stay as they were, so the caller is still on the row it started
    // from.
    m_noMatch = true;
    return false;
}

bool Recordset::FindFirst(const QString& criteria) { return Find(criteria, 0, 1); }

bool Recordset::FindLast(const QString& criteria) { return Find(criteria, RecordCount() - 1, -1); }

bool Recordset::FindNext(const QString& criteria) {
    // After a delete the following row already stands at the position, and starting one further
    // would miss it.
    return Find(criteria, m_currentDeleted ? m_pos : m_pos + 1, 1);
}

bool Recordset::FindPrevious(const QString& criteria) { return Find(criteria, m_pos - 1, -1); }

// Binary search over the rows in memory, for the Table kind only. The rows must ascend by the
// index column in the order of CompareKeys; the search relies on this and does not check it.
bool Recordset::Seek(const QString& op, const QVariant& key) {
    if (!m_data || m_data->kind != RecordsetKind::Table || m_data->indexColumn.isEmpty())
        throw DatabaseError(QStringLiteral("Operation is not supported for this type of object."),
                            DbErrNumber::NotSupported);
    const Data& d = *m_data;
    const int col = ColumnIndex(d.indexColumn);
    const int n = d.rowCount;
    // First row whose key is >= key (lower) and first row whose key is > key (upper).
    auto bound = [&](bool strict) {
        // Rows before lo lie below the bound and rows from hi on do not. For keys 10, 20, 20, 30
        // and the key 20, bound(false) is 1 and bound(true) is 3; with no rows both are 0.
        int lo = 0, hi = n;
        while (lo < hi) {
            const int mid = (lo + hi) / 2;
            const int c = CompareKeys(d.Value(mid, col), key);
            if (c < 0 || (strict && c == 0))
                lo = mid + 1;
            else
                hi = mid;
        }
        return lo;
    };
    int pos = -1;
    if (op == QLatin1String("=")) {
        const int i = bound(false);
        // The bound is only the first row not below the key, so equality still has to be tested.
        // Among equal keys the first row is taken.
        if (i < n && CompareKeys(d.Value(i, col), key) == 0) pos = i;
    } else if (op == QLatin1String(">=")) {
        const int i = bound(false);
        if (i < n) pos = i;
    } else if (op == QLatin1String(">")) {
        const int i = bound(true);
        if (i < n) pos = i;
    } else if (op == QLatin1String("<=")) {
        // The row before the upper bound is the last one not above the key: 3 - 1 = 2 in the
        // example. A bound of 0 gives -1, which is already the sign for no match.
        pos = bound(true) - 1;
    } else if (op == QLatin1String("<")) {
        pos = bound(false) - 1;
    } else {
        throw DatabaseError(QStringLiteral("Invalid seek operator '%1'.").arg(op), DbErrNumber::NotSupported);
    }
    m_noMatch = pos < 0;
    // Without a match the cursor stays where it was.
    if (!m_noMatch) {
        m_pos = pos;
        m_currentDeleted = false;
    }
    return !m_noMatch;
}

}  // namespace DBInterface
