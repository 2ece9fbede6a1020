#pragma once
// A recordset in the classic style over one query result: a current row, BOF/EOF, moves,
// clones, bookmarks, finds and seeks, and AddNew/Edit/Update on rows of one table.
//
// The result is read in full when the recordset opens (or requeries); rows added through the
// recordset are appended, edited rows are read back. A recordset keeps no statement open on
// the database, so schema changes and checkpoints are never blocked by a loop.
// RecordCount is the full count at once (no MoveLast needed). Bookmarks are rowids when the
// rows come from one table, otherwise positions.

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <memory>

#include "logdb/database.h"

namespace DBInterface {

class Recordset {
public:
    Recordset() = default;  // closed

    bool IsOpen() const { return static_cast<bool>(m_data); }
    void Close();

    // Beginning and end of file ("EOF" is a C macro, hence the spelling).
    bool Bof() const;
    bool Eof() const;
    int RecordCount() const;
    // 0-based position of the current row; -1 when there is none.
    int AbsolutePosition() const;
    void SetAbsolutePosition(int position);

    void MoveFirst();
    void MoveLast();
    void MoveNext();
    void MovePrevious();

    int FieldCount() const;
    QStringList FieldNames() const;
    bool HasField(const QString& name) const;
    // Value of a field of the current row (of the edit buffer while adding or editing);
    // names are matched without regard to case.
    QVariant Field(const QString& name) const;
    QVariant Field(int index) const;
    // The value a row was read with, by position and column; no edit buffer, no checks
    // beyond the bounds. For walks over many rows.
    const QVariant& ReadValue(int position, int column) const;
    // The current row's value as read, without a copy; null when Field(index) would give
    // something else (an edit buffer) or fail.
    const QVariant* ReadField(int index) const;
    // The current row's values as read (FieldNames().size() of them), without a copy; null
    // where ReadField would be.
    const QVariant* ReadRow() const;
    void SetField(const QString& name, const QVariant& value);

    // Adding and editing: AddNew or Edit, SetField..., Update (or CancelUpdate).
    // Update of a new row keeps the current position; LastModified gives the new row.
    void AddNew();
    void Edit();
    void Update();
    void CancelUpdate();
    bool IsEditing() const { return m_editMode != EditMode::None; }
    bool IsAdding() const { return m_editMode == EditMode::AddNew; }
    // Deletes the current row; it stays current (unreadable) until the next move.
    void Delete();
    qint64 LastModified() const;

    qint64 Bookmark() const;
    void SetBookmark(qint64 bookmark);

    // A second recordset on the same rows with its own position (at the first row).
    Recordset Clone() const;
    // Reads the rows again from the database and moves to the first.
    void Requery();
    // Puts the rows in the order "ORDER BY column" gives on a column of COLLATE NOCASE texts
    // (Null first, then numbers, then texts with ASCII letters folded); equal values keep
    // their order. Clones share the new order; the first row becomes current.
    void OrderBy(const QString& column);

    // Finds by an SQL condition on the row's table, from the first row, the row after the
    // current one, the last row, or the row before the current one. On no match the current
    // row stays and NoMatch is true.
    bool FindFirst(const QString& criteria);
    bool FindNext(const QString& criteria);
    bool FindLast(const QString& criteria);
    bool FindPrevious(const QString& criteria);
    // Seek on a table-type recordset's index column: op is "=", ">=", ">", "<=" or "<".
    bool Seek(const QString& op, const QVariant& key);
    bool NoMatch() const { return m_noMatch; }

    // The rows, read through another connection to the same file, belong to db from now on:
    // edits, finds and requeries go there.
    void HandTo(std::shared_ptr<Database> db);

    RecordsetKind Kind() const;
    bool IsUpdatable() const;

private:
    friend class Database;
    struct Data;
    enum class EditMode { None, AddNew, Edit };

    static Recordset Load(std::shared_ptr<Database> db, const QString& sql, const QVariantList& params,
                          RecordsetKind kind, const QString& indexColumn, bool readOnly);
    void Fill();
    void LoadBase();
    void RequireCurrent() const;
    void RequireUpdatable() const;
    int ColumnIndex(const QString& name) const;
    int IndexOfRowid(qint64 rowid) const;
    bool Find(const QString& criteria, int from, int step);
    QVector<QVariant> ReadRow(qint64 rowid) const;

    std::shared_ptr<Data> m_data;
    int m_pos = -1;  // -1: BOF, count: EOF
    bool m_currentDeleted = false;
    bool m_noMatch = false;
    EditMode m_editMode = EditMode::None;
    QVector<QVariant> m_buffer;
    QVector<bool> m_changed;
};

}  // namespace DBInterface
