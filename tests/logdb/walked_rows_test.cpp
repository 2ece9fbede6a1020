// The rows of a rescore walk: what the walk writes is what the database stores, and the walk's
// own copy of the rows stays what the database would give back.

#include <gtest/gtest.h>

#include <QDateTime>

#include "logdb/dupe_mult_queries.h"
#include "logdb/recordset.h"
#include "logdb/walked_rows.h"
#include "tests/logdb/logdb_fixture.h"

namespace {

using DBInterface::WalkedRows;

class WalkedRowsTest : public LogDbTest::LogDatabaseTest {
protected:
    void SetUp() override {
        LogDatabaseTest::SetUp();
        AddContact("2026-03-07 10:00:00", "DL1AAA", 14, 1);
        AddContact("2026-03-07 10:01:00", "I1ABC", 7, 1);
        rows = db->OpenRecordset("select * from ZUZOR where ContestNR = 1 order by TS");
    }
    int Column(const WalkedRows& walk, const char* name) {
        const int c = walk.ColumnOf(name);
        EXPECT_GE(c, 0) << name;
        return c;
    }
    DBInterface::Recordset rows;
};

TEST_F(WalkedRowsTest, StoredValuesAreTheDatabasesOwn) {
    WalkedRows walk(*db, rows, " ContestNR = 1 ");
    walk.Current(1);
    // Values as the contact writer hands them: whole numbers, a double for an integer column,
    // a text number for a number column, a boolean, an empty and a null text, a time. The
    // first set follows the storage rules plainly; each of the second only the database can
    // tell (a real in a text column, a whole number past exact doubles, a negative zero).
    const QVector<QVector<WalkedRows::Change>> stores = {
        {
            {Column(walk, "Points"), 3},
            {Column(walk, "ZN"), 14.0},
            {Column(walk, "CK"), 14.5},
            {Column(walk, "IsMultiplier1"), true},
            {Column(walk, "Band"), 21},
            {Column(walk, "Freq"), 14000},
            {Column(walk, "QSXFreq"), 14025.5},
            {Column(walk, "QTH"), 599},
            {Column(walk, "Power"), QStringLiteral("0042")},
            {Column(walk, "Sect"), QStringLiteral("")},
            {Column(walk, "Comment"), QString()},
            {Column(walk, "Mode"), QStringLiteral("CW")},
            {Column(walk, "TS"), QDateTime(QDate(2026, 3, 7), QTime(10, 1), Qt::UTC)},
        },
        {
            {Column(walk, "NR"), QStringLiteral("0042")},
            {Column(walk, "Name"), 1.5},
            {Column(walk, "SentNR"), double(1LL << 60)},
            {Column(walk, "RadioNr"), -0.0},
        },
    };
    for (const auto& changes : stores) {
        walk.Store(1, changes);
        auto back = db->OpenRecordset("select * from ZUZOR where Call = 'I1ABC'");
        ASSERT_FALSE(back.Eof());
        for (const auto& c : changes) {
            const QVariant mine = walk.Value(1, c.column), stored = back.Field(c.column);
            const std::string name = back.FieldNames()[c.column].toStdString();
            EXPECT_EQ(mine.isNull(), stored.isNull()) << name;
            EXPECT_EQ(mine.typeId(), stored.typeId()) << name;
            if (!stored.isNull()) EXPECT_EQ(mine, stored) << name;
        }
    }
    // The other row is untouched, and a row without changes writes nothing.
    EXPECT_EQ(walk.Value(0, Column(walk, "Call")).toString(), "DL1AAA");
    const qint64 before = db->TotalChanges();
    walk.Store(0, {});
    EXPECT_EQ(db->TotalChanges(), before);
}

// A country multiplier leaves out the rows of maritime and aeronautical mobile calls: the walk
// answers that from its own rows, as the database does.
TEST_F(WalkedRowsTest, MobileCallsAreLeftOutAsTheDatabaseLeavesThemOut) {
    AddContact("2026-03-07 10:02:00", "DL2BBB/MM", 14, 1);
    AddContact("2026-03-07 10:03:00", "DL3CCC/AM", 7, 1);
    AddContact("2026-03-07 10:04:00", "DL4DDD", 7, 1);
    rows = db->OpenRecordset("select * from ZUZOR where ContestNR = 1 order by TS");
    WalkedRows walk(*db, rows, " ContestNR = 1 ");
    walk.Current(4);
    const QDateTime before(QDate(2026, 3, 7), QTime(10, 4), Qt::UTC);
    for (const char* band : {"14", "7", "21"}) {
        for (const char* mobile : {"0", "1"}) {
            DBInterface::LogQuery q{QStringLiteral("select ts from ZUZOR where band = %1 and MobileOffLand(Call) = %2 "
                                                   "and ContestNR = 1 and TS < ?")
                                        .arg(QLatin1String(band), QLatin1String(mobile)),
                                    {before}};
            const auto fromWalk = walk.CountRows(*db, q, 3);
            ASSERT_TRUE(fromWalk.has_value()) << band << " " << mobile;
            EXPECT_EQ(*fromWalk, Count(QStringLiteral("select count(*) from (") + q.sql + QLatin1Char(')'), q.params))
                << band << " " << mobile;
        }
    }
}

// A dupe or multiplier question leaves out the rows that count nothing, stations the contest
// does not allow (contact type "N") and dupes ("D"), a row of no type counting as every other:
// the walk answers that from its own rows, as the database does.
TEST_F(WalkedRowsTest, RowsThatCountNothingAreLeftOutAsTheDatabaseLeavesThemOut) {
    AddContact("2026-03-07 10:02:00", "EW2ABC", 14, 1);
    AddContact("2026-03-07 10:03:00", "EW3ABC", 7, 1);
    db->Execute("update ZUZOR set ContactType = 'N' where Call like 'EW%'");
    db->Execute("update ZUZOR set ContactType = null where Call = 'I1ABC'");
    db->Execute("update ZUZOR set ContactType = 'D' where Call = 'DL1AAA'");
    rows = db->OpenRecordset("select * from ZUZOR where ContestNR = 1 order by TS");
    WalkedRows walk(*db, rows, " ContestNR = 1 ");
    walk.Current(4);
    const QDateTime before(QDate(2026, 3, 7), QTime(10, 4), Qt::UTC);
    for (const char* band : {"14", "7", "21"}) {
        for (const char* flag : {"0", "1"}) {
            DBInterface::LogQuery q{QStringLiteral("select ts from ZUZOR where band = %1 and %2(ContactType) = %3 "
                                                   "and ContestNR = 1 and TS < ?")
                                        .arg(QLatin1String(band), QLatin1String(DBInterface::kCountsNothingFunction),
                                             QLatin1String(flag)),
                                    {before}};
            const auto fromWalk = walk.CountRows(*db, q, 3);
            ASSERT_TRUE(fromWalk.has_value()) << band << " " << flag;
            const int counted = Count(QStringLiteral("select count(*) from (") + q.sql + QLatin1Char(')'), q.params);
            EXPECT_EQ(*fromWalk, counted) << band << " " << flag;
            // On 14 MHz a dupe and a station not allowed; on 7 MHz one row that counts and one
            // station not allowed.
            const bool fourteen = QLatin1String(band) == QLatin1String("14");
            const int expected = QLatin1String(band) == QLatin1String("21") ? 0
                                 : fourteen ? (QLatin1String(flag) == QLatin1String("1") ? 2 : 0)
                                            : 1;
            EXPECT_EQ(counted, expected) << band << " " << flag;
        }
    }
}

// Rows read without their identity cannot be written back: a row would land on whichever
// row its position names.
TEST_F(WalkedRowsTest, RowsWithoutTheirIdentityAreNotWritten) {
    auto anonymous = db->OpenRecordset("select * from ZUZOR not indexed where ContestNR = 1 order by TS");
    ASSERT_FALSE(anonymous.IsUpdatable());
    WalkedRows walk(*db, anonymous, " ContestNR = 1 ", false);
    walk.Current(1);
    const qint64 before = db->TotalChanges();
    EXPECT_THROW(walk.Store(1, {{Column(walk, "Points"), 7}}), DBInterface::DatabaseError);
    EXPECT_EQ(db->TotalChanges(), before);
}

TEST_F(WalkedRowsTest, RefusalsAreThoseOfARecordsetUpdate) {
    WalkedRows walk(*db, rows, " ContestNR = 1 ");
    walk.Current(1);
    // The call and time of the first row: the key is taken.
    try {
        walk.Store(1, {{Column(walk, "Call"), QStringLiteral("DL1AAA")},
                       {Column(walk, "TS"), QStringLiteral("2026-03-07 10:00:00")}});
        ADD_FAILURE() << "a taken key was written";
    } catch (const DatabaseError& e) {
        EXPECT_EQ(e.Number(), DBInterface::DbErrNumber::DuplicateKey);
    }
    EXPECT_EQ(walk.Value(1, Column(walk, "Call")).toString(), "I1ABC");
    // A row deleted behind the walk's back.
    db->Execute("delete from ZUZOR where Call = 'I1ABC'");
    try {
        walk.Store(1, {{Column(walk, "Points"), 1}});
        ADD_FAILURE() << "a deleted row was written";
    } catch (const DatabaseError& e) {
        EXPECT_EQ(e.Number(), DBInterface::DbErrNumber::RecordDeleted);
    }
}

// A rescore's walk keeps the rows whose changes cannot be refused and writes them many at a
// time; any statement on the connection finds them written before it runs.
TEST_F(WalkedRowsTest, DeferredRowsAreWrittenBeforeAnyOtherStatementReads) {
    // Enough rows for each size of the walk's bulk statements, and some left over.
    for (int i = 0; i < 300; ++i)
        AddContact(QStringLiteral("2026-03-07 11:%1:%2").arg(i / 60, 2, 10, QLatin1Char('0')).arg(i % 60, 2, 10, QLatin1Char('0')),
                   QStringLiteral("K%1AA").arg(i), 14, 1);
    rows = db->OpenRecordset("select * from ZUZOR where ContestNR = 1 order by TS");
    ASSERT_EQ(rows.RecordCount(), 302);
    db->CreateSavedQuery("Calls", "select Call, Points from ZUZOR");
    WalkedRows walk(*db, rows, " ContestNR = 1 ", true);
    const int points = Column(walk, "Points"), mult = Column(walk, "IsMultiplier1"), name = Column(walk, "Name");
    walk.Current(0);
    walk.Store(0, {{points, 5}});
    // The walk's copy has the value at once; a query of the database too, also one that
    // reads the rows through a view, and one of another table between.
    EXPECT_EQ(walk.Value(0, points).toInt(), 5);
    EXPECT_EQ(Count("select count(*) from Lookup where Type = 'none'"), 0);
    EXPECT_EQ(Count("select Points from Calls where Call = 'DL1AAA'"), 5);
    walk.Store(1, {{points, 6}});
    EXPECT_EQ(Count("select Points from ZUZOR where Call = 'I1ABC'"), 6);

    // Rows of two sets of columns, then a key change: that one is written (and refused) at
    // once, after the rows stored before it.
    for (int r = 2; r < 302; ++r) {
        walk.Current(r);
        if (r % 3)
            walk.Store(r, {{points, r}, {mult, 1}});
        else
            walk.Store(r, {{points, r}, {name, QStringLiteral("N%1").arg(r)}});
    }
    try {
        walk.Store(2, {{Column(walk, "Call"), QStringLiteral("DL1AAA")},
                       {Column(walk, "TS"), QStringLiteral("2026-03-07 10:00:00")}});
        ADD_FAILURE() << "a taken key was written";
    } catch (const DatabaseError& e) {
        EXPECT_EQ(e.Number(), DBInterface::DbErrNumber::DuplicateKey);
    }
    walk.Flush();
    auto back = db->OpenRecordset("select * from ZUZOR where ContestNR = 1 order by TS");
    ASSERT_EQ(back.RecordCount(), 302);
    for (int r = 0; r < 302; ++r) {
        back.SetAbsolutePosition(r);
        EXPECT_EQ(back.Field(points).toInt(), r > 1 ? r : 5 + r) << r;
        EXPECT_EQ(back.Field(points), walk.Value(r, points)) << r;
        EXPECT_EQ(back.Field(mult), walk.Value(r, mult)) << r;
        EXPECT_EQ(back.Field(name), walk.Value(r, name)) << r;
    }
    EXPECT_EQ(Count("select count(*) from ZUZOR where IsMultiplier1 = 1"), 200);
    EXPECT_EQ(Count("select count(*) from ZUZOR where Name like 'N%'"), 100);
}

// A row deleted by another program after the walk read its rows: the waiting rows cannot all
// be written, and the walk says so rather than leaving some of them unwritten.
TEST_F(WalkedRowsTest, ADeferredRowDeletedBehindTheWalkFailsTheWalk) {
    WalkedRows walk(*db, rows, " ContestNR = 1 ", true);
    walk.Current(1);
    walk.Store(0, {{Column(walk, "Points"), 2}});
    walk.Store(1, {{Column(walk, "Points"), 3}});
    {
        auto other = DBInterface::Database::Open(DBInterface::gDatabaseName);
        other->Execute("delete from ZUZOR where Call = 'I1ABC'");
    }
    EXPECT_THROW(walk.Flush(), WalkedRows::DeferredWritesFailed);
    EXPECT_THROW(walk.Current(1), WalkedRows::DeferredWritesFailed);
}

}  // namespace
