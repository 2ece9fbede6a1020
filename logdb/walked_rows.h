#pragma once
// The rows a time-ordered rescore has already scored, kept in memory so that the dupe and
// multiplier tests of the next contact need not ask the database.
//
// A test can be answered here when its condition is a plain conjunction of column equalities
// (an equality may offer alternatives of one column: "(Mode = 'USB' or Mode = 'LSB')"), holds
// the walk's log condition and looks only at rows before a time no later than the contact
// being scored. The same condition then picks the same rows as the query would: the values
// compare as the database compares them (texts without regard to case, numbers as numbers).
// Any other test goes to the database as before.

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVarLengthArray>
#include <QVector>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "logdb/recordset.h"

struct sqlite3;

namespace DBInterface {

// A row logged as a station the contest does not allow (contact type "N").
bool IsNotWorkableType(const QString& contactType);
// The log database's function "CountsNothing(ContactType)", 1 or 0 (never Null): 1 for a row
// that is in the log but not in the contest, a station the contest does not allow ("N") or a
// dupe ("D"). The dupe and multiplier questions add "CountsNothing(ContactType) = 0": such a
// row makes no later contact a dupe and takes no multiplier from it.
inline constexpr char kCountsNothingFunction[] = "CountsNothing";
bool IsCountsNothingType(const QString& contactType);

// The log database's function "ModeKind(Mode)": the kind of a logged mode, never Null: 0 for
// none, 1 for CW, 2 for phone, 4 for any other (digital) mode. A contest that counts only some
// kinds asks "(ModeKind(Mode) = 0 or ModeKind(Mode) = 1 ...)", which a rescore's walk answers
// from its rows as it answers a question on a column.
inline constexpr char kModeKindFunction[] = "ModeKind";
int ModeKindOf(const QString& mode);

class Database;
struct LogQuery;

class WalkedRows {
public:
    // Deferred rows that could not be written (a row deleted by another program since the
    // walk's rows were read, a disk failure): nothing the walk wrote may stand, and the walk
    // runs again without deferring.
    class DeferredWritesFailed : public std::runtime_error {
    public:
        DeferredWritesFailed() : std::runtime_error("the deferred rows of a walk could not be written") {}
    };

    // rows: the walk's recordset (all rows meeting `where`, in time order); the tests of the
    // database answer from here while this object lives.
    // deferWrites: Store keeps rows whose new values cannot break a key or a NOT NULL rule and
    // writes them many at a time (one statement for many rows costs a fraction of one per
    // row). Whatever else runs a statement on the connection meanwhile finds them written
    // first. The caller runs the walk in one transaction, calls Flush before it commits,
    // and runs it again without deferring on DeferredWritesFailed.
    WalkedRows(Database& db, const Recordset& rows, const QString& where, bool deferWrites = false);
    ~WalkedRows();
    WalkedRows(const WalkedRows&) = delete;
    WalkedRows& operator=(const WalkedRows&) = delete;

    // The row at position is being scored: every row before it holds its final values.
    // Writes deferred rows once enough wait; throws DeferredWritesFailed.
    void Current(int position);
    // Writes every deferred row; throws DeferredWritesFailed.
    void Flush();
    // Changes with every Current(), in this walk and any other: answers taken from the walk
    // while it stays the same are still the walk's answers.
    quint64 Step() const { return m_step; }

    // A row's value as the database holds it now; column as FieldNames() counts. Valid until
    // the row is stored again.
    const QVariant& Value(int position, int column) const;
    // The column of a name (any letter case); -1 when the rows have none.
    int ColumnOf(const QString& name) const;

    // New values for some columns of a row.
    struct Change {
        int column;
        QVariant value;
    };
    // Writes the changes into the row's database row (one statement, inside the caller's
    // transaction) and keeps the values the database stored as the row's values. Fails as a
    // recordset's Update does: a taken key, a row deleted meanwhile.
    void Store(int position, const QVector<Change>& changes);

    // The number of rows the query returns, counted up to limit; none when the query cannot
    // be answered from memory.
    std::optional<int> CountRows(const Database& db, const LogQuery& query, int limit);

    // Answers of the lookup list, remembered for the walk: the list does not change while a
    // log is rescored, and many contacts ask the same question.
    std::optional<QString> RememberedLookup(const QString& question) const;
    void RememberLookup(const QString& question, const QString& answer);

    // The walk in progress, if any.
    static WalkedRows* Active();

private:
    enum class Affinity { Text, Numeric, Other };
    // The first rows (in time order) of one set of values; the tests count up to three.
    struct FirstRows {
        int count = 0;
        int rows[3] = {0, 0, 0};
    };
    // Rows by their values of a set of columns.
    struct Index {
        QVector<int> columns;
        QHash<QString, FirstRows> firstRows;
        int rowsIndexed = 0;
    };
    // One alternative of an equality: a literal's key, or the parameter that gives it.
    struct Alternative {
        QString key;
        int param = -1;
    };
    struct TermPlan {
        int column;
        QVector<Alternative> alternatives;
    };
    // A query text taken apart once: its equalities in column order and its time bound.
    struct Plan {
        bool usable = false;
        QVector<TermPlan> terms;
        QString before;
        int beforeParam = -1;
        int params = 0;
        std::shared_ptr<Index> index;
        // The index keys of a question without parameters in its equalities.
        QVector<QString> fixedKeys;
        // The last answer, for the same rows and values.
        int lastFinal = -1;
        int lastLimit = 0;
        QVariantList lastParams;
        int lastCount = 0;
    };

    struct Statement;

    // What the database stores of a bound value in a column, where its rules make that plain.
    std::optional<QVariant> PlainStoredValue(int column, const QVariant& value) const;
    void Keep(int position, int column, const QVariant& value);
    // The UPDATE of a set of columns (and RETURNING them when readBack), prepared once.
    Statement* Prepare(const QString& signature, const QVector<Change>& changes, bool readBack);
    // The key of a row's values in the index's columns, into key; false when a value is Null.
    bool RowKey(const Index& index, int row, QString* key) const;
    void Bring(Index& index);
    const QString& TimeText(int row) const;
    std::optional<QString> LiteralKey(int column, const QVariant& value, bool isNumberLiteral) const;
    Plan Compile(const QString& sql);

    Database& m_db;
    Recordset m_rows;
    QString m_where;
    QVector<Affinity> m_affinity;
    QVector<bool> m_real;  // columns of REAL affinity
    QHash<QString, int> m_columnOf;  // lower-case name
    int m_tsColumn = -1;
    int m_callColumn = -1;
    int m_offLandColumn = -1;  // not a column of the rows: whether the call is mobile off land
    int m_typeColumn = -1;
    int m_countsNothingColumn = -1;  // not a column of the rows: whether the row counts nothing
    int m_modeColumn = -1;
    int m_modeKindColumn = -1;  // not a column of the rows: the kind of the row's mode
    int m_final = 0;
    quint64 m_step = 0;
    QHash<QString, std::shared_ptr<Index>> m_indexes;  // by column set
    QHash<QString, Plan> m_plans;                      // by query text
    WalkedRows* m_outer = nullptr;
    // By column, then row: the values written by Store. Few columns are written, each in
    // many rows.
    std::vector<std::unique_ptr<std::vector<std::optional<QVariant>>>> m_stored;
    QHash<QString, QString> m_lookups;
    QVariant m_lastBound;  // the last time bound given as a value, and its text
    QString m_lastBoundText;
    mutable QVector<QString> m_times;  // the rows' time stamps as stored, filled on demand
    QHash<QString, std::shared_ptr<Statement>> m_updates;  // by the columns they write
    sqlite3* m_handle = nullptr;
    Statement* m_lastUpdate = nullptr;  // the statement of the last stored row, its columns
    QVector<int> m_lastColumns;
    bool m_lastReadBack = false;

    // Rows waiting to be written, by the columns they change.
    struct Pending {
        QVector<int> columns;
        QVector<qint64> rowids;
        QVector<QVariant> values;  // columns.size() per row, as given to Store
    };
    bool Deferrable(const QVector<Change>& changes, const QVarLengthArray<QVariant, 8>& kept) const;
    void Defer(int position, const QVector<Change>& changes);
    // Writes the waiting rows; throws DatabaseError. FlushQuietly notes a failure instead.
    void WritePending();
    void FlushQuietly();
    void DropPending();
    Statement* PrepareBulk(const QVector<int>& columns);
    static int BeforeStatement(unsigned type, void* walk, void* statement, void* sql);

    QString m_rowKey;  // Bring's key text, reused

    bool m_defer = false;
    QVector<bool> m_inKey;    // columns of a unique index: a change may collide
    QVector<bool> m_notNull;  // columns that refuse Null
    std::vector<Pending> m_pending;
    int m_pendingRows = 0;
    std::vector<char> m_waiting;  // by position: the row waits
    bool m_writing = false;       // the walk's own statements are running
    bool m_writeFailed = false;
    bool m_hooked = false;
    std::vector<std::string> m_readers;  // lower-case names that reach the rows
    QHash<QString, std::shared_ptr<Statement>> m_bulk;  // by columns
};

}  // namespace DBInterface
