// The shared routines of the log database.

#include <gtest/gtest.h>

#include "logdb/shared_routines.h"
#include "tests/logdb/logdb_fixture.h"

namespace {

using LogDbTest::LogDatabaseTest;

TEST_F(LogDatabaseTest, ExecuteSqlOnDatabaseDefaultsToTheLogDatabase) {
    // Starts out null: the call runs on the log database and also stores that database in the
    // caller's pointer.
    std::shared_ptr<DBInterface::Database> target;
    DBInterface::ExecuteSQLOnDatabase("insert into TestCalls (CallSign) values (?)", target, {"W1AW"});
    EXPECT_EQ(target, DBInterface::gLogDatabase);
    EXPECT_EQ(Count("select count(*) from TestCalls"), 1);

    // With a target given, the row goes there alone: the second database counts 1 and the log
    // database still has its single row.
    const QString otherPath = DataFile("second.db");
    DBInterface::CreateTemplateDatabase(otherPath);
    auto other = DBInterface::Database::Open(otherPath);
    DBInterface::ExecuteSQLOnDatabase("insert into TestCalls (CallSign) values ('K1ABC')", other);
    EXPECT_EQ(other->Scalar("select count(*) from TestCalls").toInt(), 1);
    EXPECT_EQ(Count("select count(*) from TestCalls"), 1);

    // Once the handles are closed, a statement must fail with an error instead of opening the
    // database again unnoticed.
    DBInterface::CloseLogDatabaseHandles();
    EXPECT_THROW(DBInterface::ExecuteSQL("delete from TestCalls"), DBInterface::DatabaseError);
}

TEST_F(LogDatabaseTest, GetElementReadsTheLastRow) {
    // A recordset without rows gives an empty string and no exception, and it is left as empty as
    // it was.
    auto empty = db->OpenRecordset("select * from ZUZOR where Call = 'W1AW'");
    EXPECT_EQ(DBInterface::GetElement("W1AW", "Sect", empty), "");
    EXPECT_TRUE(empty.Bof() && empty.Eof());

    AddContact("2024-02-01 10:00:00", "W1AW", 14);
    AddContact("2024-02-01 10:01:00", "W1AW", 7);
    AddContact("2024-02-01 10:02:00", "W1AW", 3.5);
    // Only the newest contact gets a section and a zone, so the answers "CT" and "5" can come from
    // no row but the last. The query finds the calls although it spells them in lower case.
    DBInterface::ExecuteSQL("update ZUZOR set Sect = 'CT', ZN = 5 where TS = '2024-02-01 10:02:00'");
    auto rs = db->OpenRecordset("select * from ZUZOR where Call = 'w1aw' order by TS");
    EXPECT_EQ(DBInterface::GetElement("", "Sect", rs), "CT");
    EXPECT_EQ(rs.AbsolutePosition(), 2);
    EXPECT_EQ(DBInterface::GetElement("", "ZN", rs), "5");
    EXPECT_EQ(DBInterface::GetElement("", "Exchange1", rs), "");  // Null
    EXPECT_THROW(DBInterface::GetElement("", "NoSuchField", rs), DBInterface::DatabaseError);
}

TEST_F(LogDatabaseTest, FirstContactDayOfYearKeepsTheCallersPosition) {
    AddContact("2023-02-01 23:59:59", "W1AW", 14);
    AddContact("2023-03-01 00:00:00", "K1ABC", 14);
    auto rs = db->OpenRecordset("select * from ZUZOR order by TS");
    // The caller stands on the second row while the answer comes from the first: 1 February is day
    // 31 + 1 = 32, where 1 March would give 60. The position must be 1 again afterwards.
    rs.MoveLast();
    EXPECT_EQ(DBInterface::FirstContactDayOfYear(rs), 32);
    EXPECT_EQ(rs.AbsolutePosition(), 1);

    auto empty = db->OpenRecordset("select * from ZUZOR where Call = 'none'");
    EXPECT_THROW(DBInterface::FirstContactDayOfYear(empty), DBInterface::DatabaseError);
    // Without contacts the start of the contest decides, and 31 December of the leap year 2024 is
    // day 366. The hook is global, so it is taken out again below to keep it from reaching other
    // tests.
    DBInterface::gCurrentContestStartHook = [] { return QDateTime(QDate(2024, 12, 31), QTime(0, 0), Qt::UTC); };
    EXPECT_EQ(DBInterface::FirstContactDayOfYear(empty), 366);
    DBInterface::gCurrentContestStartHook = nullptr;
}

TEST_F(LogDatabaseTest, DatabaseReadStatsReportsCountersAndChanges) {
    const QString first = DBInterface::DatabaseReadStats();
    const QStringList lines = first.split("\r\n");
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[0], "Number of reads/Reads since last");
    EXPECT_TRUE(lines[1].startsWith("Regular reads: "));
    EXPECT_TRUE(lines[2].startsWith("Cached reads: "));
    EXPECT_EQ(lines[3], "Cached reads from read-ahead cache: 0 / 0");
    // The first call shows each counter twice: its value and its change since 0.
    for (int i = 1; i < 3; ++i) {
        const QStringList parts = lines[i].section(": ", 1).split(" / ");
        ASSERT_EQ(parts.size(), 2);
        EXPECT_EQ(parts[0], parts[1]);
    }
    // Gives the counters something to count between the two calls. The total now less the change
    // since then must equal the total of the first call.
    for (int i = 0; i < 20; ++i) AddContact(QString("2024-02-01 10:%1:00").arg(i, 2, 10, QChar('0')), "W1AW", 14);
    Count("select count(*) from ZUZOR where Comment is null");
    const QStringList second = DBInterface::DatabaseReadStats().split("\r\n");
    const qint64 cached = second[2].section(": ", 1).section(" / ", 0, 0).toLongLong();
    const qint64 since = second[2].section(" / ", 1).toLongLong();
    EXPECT_GT(since, 0);
    EXPECT_EQ(cached - since, lines[2].section(": ", 1).section(" / ", 0, 0).toLongLong());
}

}  // namespace
