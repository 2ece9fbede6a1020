#pragma once
// The rows of a ZUZOR query as a table model for the log window's grids.
//
// A log reaches ten thousand contacts and more, and the window follows every logged contact
// and every keystroke of the call field, so the model never holds the whole result: a query
// loads only the row ids in the query's order (with the values of the ORDER BY columns),
// and the rows themselves are read in pages as the view asks for them. A contact written
// after the query is placed into the order by its sort values (InsertOrUpdate) without
// running the query again.

#include <QAbstractTableModel>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <memory>

namespace DBInterface {
class Database;
class Recordset;
}  // namespace DBInterface

class LogTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // How a column shows its value.
    enum class Format { General, Fixed2, TwoDigits, YesNo, DateTime };

    struct Column {
        QString field;    // the ZUZOR field (DataField)
        QString caption;  // the heading
        Format format = Format::General;
        QString dateFormat;  // for Format::DateTime: the QDateTime pattern
    };

    explicit LogTableModel(QObject* parent = nullptr);
    ~LogTableModel() override;

    // The query: "select * From ZUZor WHERE " + where + " ORDER BY " + orderBy (orderBy may
    // be empty). Runs it at once; the rows are read later, page by page.
    void SetQuery(std::shared_ptr<DBInterface::Database> db, const QString& where, const QString& orderBy);
    // Runs the same query again.
    void Requery();
    // No rows and no query.
    void Clear();
    const QString& Where() const { return m_where; }
    const QString& OrderBy() const { return m_orderBy; }
    // The query's text as a recordset would run it.
    QString SqlText() const;
    // A recordset on the same query (all its rows read), at its first row.
    DBInterface::Recordset OpenRecordset() const;

    // ---- rows ----
    int RowCount() const { return int(m_rowids.size()); }
    qint64 RowidAt(int row) const { return m_rowids.at(row); }
    // The row of that row id; -1 when the query does not hold it.
    int RowOfRowid(qint64 rowid) const;
    // A field of a row, read from the database when its page is not held. Throws
    // DatabaseError (item not found) for a field that ZUZOR lacks.
    QVariant Value(int row, const QString& field) const;
    bool HasField(const QString& field) const;
    // The rows, in order, that meet an SQL condition on ZUZOR (values bound as parameters).
    QVector<int> RowsWhere(const QString& condition, const QVariantList& params) const;

    // A contact row was written (new or edited): the row of that row id is placed where the
    // query's order puts it, or taken out when it no longer meets the query's condition.
    // Returns the row it now has (-1: not in the query).
    int InsertOrUpdate(qint64 rowid);
    // Rows read from the database since the last query (tests and benchmarks watch it).
    int RowsRead() const { return m_rowsRead; }

    // ---- columns ----
    void SetColumns(const QVector<Column>& columns);
    void SetColumn(int index, const Column& column);
    const Column& ColumnAt(int index) const { return m_columns.at(index); }
    int ColumnCount() const { return int(m_columns.size()); }
    // The shown text of a value under a column's format.
    static QString FormatValue(const QVariant& value, const Column& column);

    // ---- QAbstractTableModel ----
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    struct SortKey {
        QString field;
        bool descending = false;
    };
    using Row = QVector<QVariant>;

    void Load();
    void LoadPage(int row) const;
    const Row* CachedRow(int row) const;
    int FieldIndex(const QString& field) const;
    bool ParseOrder();
    // -1, 0, 1 as the query's ORDER BY would place the two key lists.
    int CompareKeys(const QVector<QVariant>& a, const QVector<QVariant>& b) const;
    void LoadFieldNames() const;

    std::shared_ptr<DBInterface::Database> m_db;
    QString m_where, m_orderBy;
    QVector<SortKey> m_sortKeys;
    bool m_orderParsed = false;
    QVector<qint64> m_rowids;
    QVector<QVector<QVariant>> m_keys;  // the ORDER BY values per row, when the order is parsed
    mutable QHash<qint64, Row> m_cache;
    mutable QStringList m_fieldNames;            // ZUZOR's columns, in order
    mutable QHash<QString, int> m_fieldIndex;    // upper-case name -> index
    mutable int m_rowsRead = 0;
    QVector<Column> m_columns;
};
