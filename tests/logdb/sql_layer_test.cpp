// The SQL contract of the log database: quoting, case-blind texts, band values, key
// conflicts, the classic functions, transactions and recordsets.

#include <gtest/gtest.h>

#include <QDateTime>

#include "logdb/shared_routines.h"
#include "logdb/sql_internal.h"
#include "tests/logdb/logdb_fixture.h"

namespace {

using DBInterface::DatabaseError;
using DBInterface::RecordsetKind;
using DBInterface::SqlText;
using LogDbTest::LogDatabaseTest;

// The apostrophe is the one character that changes. Each is doubled and the whole is then put
// between two more, so a text of two apostrophes becomes four inside and six in all. Percent and
// underscore pass as they are, because they are wildcards only under LIKE.
TEST(SqlTextTest, QuotesAndDoublesApostrophesOnly) {
    EXPECT_EQ(SqlText("W1AW"), "'W1AW'");
    EXPECT_EQ(SqlText("O'Brien"), "'O''Brien'");
    EXPECT_EQ(SqlText("''"), "''''''");
    EXPECT_EQ(SqlText("100% _x"), "'100% _x'");
    EXPECT_EQ(SqlText(""), "''");
    // The literal is quoted like a text and each part is filled to two digits: second 9 comes out
    // as 09. Without the zeros the stored texts would no longer sort in time order.
    EXPECT_EQ(DBInterface::SqlDateTime(QDateTime(QDate(2014, 9, 1), QTime(13, 5, 9), Qt::UTC)),
              "'2014-09-01 13:05:09'");
}

// Whether a field's new value leaves the stored one as it is, as the database would store it.
TEST(SameStoredValueTest, NumbersCompareAsNumbersTextsExactlyAndNullOnlyWithNull) {
    // As a double this number rounds to 2^53, which is exactly big - 1. The case of big against
    // big - 1 therefore tells a comparison of whole numbers from one that goes through reals and
    // would call them the same.
    const qlonglong big = 9007199254740993LL;  // 2^53 + 1: no exact real
    // There is no tolerance: adding 2e-17 to 0.1 gives the next double, and that already counts as
    // a change. A text "14" is not the number 14, since storing the number would change the kind
    // of value held. Null is not zero in either direction. A QDateTime is compared in the text
    // form it would be stored in, and true as 1.
    const struct {
        QVariant stored, value;
        bool same;
    } cases[] = {
        {QVariant(qlonglong(14)), QVariant(14), true},
        {QVariant(qlonglong(14)), QVariant(14.0), true},
        {QVariant(qlonglong(14)), QVariant(14.5), false},
        {QVariant(14025.5), QVariant(14025.5), true},
        {QVariant(0.1), QVariant(0.1 + 1e-17 * 2), false},
        {QVariant(1.0), QVariant(1), true},
        {QVariant(3.0), QVariant(qlonglong(3)), true},
        {QVariant(big), QVariant(big - 1), false},
        {QVariant(big), QVariant(big), true},
        {QVariant(QStringLiteral("14")), QVariant(14), false},
        {QVariant(QStringLiteral("14")), QVariant(14.0), false},
        {QVariant(QStringLiteral("K1ABC")), QVariant(QStringLiteral("k1abc")), false},
        {QVariant(), QVariant(), true},
        {QVariant(), QVariant(0.0), false},
        {QVariant(0.0), QVariant(), false},
        {QVariant(QStringLiteral("2024-02-01 10:00:00")),
         QVariant(QDateTime(QDate(2024, 2, 1), QTime(10, 0), Qt::UTC)), true},
        {QVariant(qlonglong(1)), QVariant(true), true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DBInterface::Internal::SameStoredValue(c.stored, c.value), c.same)
            << c.stored.toString().toStdString() << " / " << c.value.toString().toStdString();
}

// Each text is read twice, once as a string and once as bytes, so that the two ways of reading
// cannot drift apart in what they accept.
TEST(SqlDateTimeTest, StoredFormsReadAsUtcAndNonDatesAsInvalid) {
    // In Central Europe the clock jumps from 02:00 to 03:00 on this day, so 02:30:05 does not
    // exist there as local time. A reading that went through local time on such a machine would
    // not give this value back.
    const QDateTime utc(QDate(2023, 3, 26), QTime(2, 30, 5), Qt::UTC);
    // Blanks around the text, a trailing Z, zero fractions, missing seconds and a missing time are
    // all accepted, the missing parts counting as zero. A value out of range is refused, not
    // carried over: 30 February does not become 2 March, nor 24:00:00 the next midnight. The
    // separator may be a blank or an upper case T, but not a lower case one.
    const struct {
        const char* text;
        QDateTime expected;
    } cases[] = {
        {"2023-03-26 02:30:05", utc},
        {"2023-03-26T02:30:05Z", utc},
        {" 2023-03-26 02:30:05.000 ", utc},
        {"2023-03-26", QDateTime(QDate(2023, 3, 26), QTime(0, 0), Qt::UTC)},
        {"1900-01-01 00:00:00", QDateTime(QDate(1900, 1, 1), QTime(0, 0), Qt::UTC)},
        {"2023-03-26T02:30:05", utc},
        {"2023-03-26 02:30", QDateTime(QDate(2023, 3, 26), QTime(2, 30), Qt::UTC)},
        {"2023-02-30 00:00:00", QDateTime()},
        {"2023-01-01 24:00:00", QDateTime()},
        {"2023-13-01 00:00:00", QDateTime()},
        {"2023-03-26 02:60:05", QDateTime()},
        {"2023-03-26 02:30:60", QDateTime()},
        {"2023-03-26t02:30:05", QDateTime()},
        {"2023-03-26 0x:30:05", QDateTime()},
        {"2023/03/26 02:30:05", QDateTime()},
        {"2023-0a-01", QDateTime()},
        {"", QDateTime()},
        {"no date at all", QDateTime()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const QDateTime read = DBInterface::SqlToDateTime(QString::fromLatin1(c.text));
        EXPECT_EQ(read, c.expected);
        // Two QDateTime values are equal when they are the same instant, whatever their time
        // specification, so UTC has to be asked for separately.
        if (read.isValid()) EXPECT_EQ(read.timeSpec(), Qt::UTC);
        // A text that comes as bytes is read by the general path: both read it alike.
        const QDateTime general = DBInterface::SqlToDateTime(QByteArray(c.text));
        EXPECT_EQ(general, read);
        EXPECT_EQ(general.timeSpec(), read.timeSpec());
    }
    // A null field gives an invalid time, not some default date.
    EXPECT_FALSE(DBInterface::SqlToDateTime(QVariant()).isValid());
}

// The same value goes in and is looked up both as a bound parameter and as quoted text inside the
// statement. Both ways must find the same two rows and none of the decoys.
TEST_F(LogDatabaseTest, ValueWithApostrophePercentAndUnderscoreRoundTrips) {
    const QString value = "O'Brien 100% _x";
    // Decoys that a wrong quoting or a wildcard reading would also select.
    const QStringList decoys = {"O''Brien 100% _x", "OBrien 100% _x", "O'Brien 100X Yx", "x' OR '1'='1"};
    // All five rows have the call K1ABC, so each gets its own second, filled to two digits (00 to
    // 04). With equal times the key would refuse the second row.
    int second = 0;
    for (const QString& name : QStringList{value} + decoys)
        AddContact(QString("2024-02-01 10:00:%1").arg(second++, 2, 10, QChar('0')), "K1ABC", 7, 0, name);
    DBInterface::ExecuteSQL("insert into ZUZOR (TS, Call, Name, ContestNR) values (?, ?, ?, 0)",
                            {"2024-02-01 11:00:00", "K2ABC", value});

    auto bound = db->OpenRecordset("select Name from ZUZOR where Name = ?", {value});
    ASSERT_EQ(bound.RecordCount(), 2);
    EXPECT_EQ(bound.Field("Name").toString(), value);

    // The order by time makes the result fixed: K1ABC was logged at 10:00:00 and K2ABC at
    // 11:00:00.
    auto fragment = db->OpenRecordset("select Call from ZUZOR where Name = " + SqlText(value) + " order by TS");
    ASSERT_EQ(fragment.RecordCount(), 2);
    EXPECT_EQ(fragment.Field("Call").toString(), "K1ABC");
    fragment.MoveNext();
    EXPECT_EQ(fragment.Field("Call").toString(), "K2ABC");

    // An attempt to widen the condition selects only its own row.
    EXPECT_EQ(Count("select count(*) from ZUZOR where Name = " + SqlText("x' OR '1'='1")), 1);
}

// Case-blind comparison has to hold for a literal, a bound value, a list after IN and a LIKE
// pattern alike, since callers use all of these forms.
TEST_F(LogDatabaseTest, TextsCompareWithoutCaseAndBandsByTheirLiteral) {
    AddContact("2024-02-01 10:00:00", "W1AW", 1.8);
    AddContact("2024-02-01 10:01:00", "K1ABC", 3.5);
    auto rs = db->OpenRecordset("select * from ZUZOR");
    rs.AddNew();  // a band written as single precision, as the band plan once handed it
    rs.SetField("TS", QDateTime(QDate(2024, 2, 1), QTime(10, 2), Qt::UTC));
    rs.SetField("Call", "N1XYZ");
    // Widened to a double, 1.8f is about 1.79999995 and would not equal the literal 1.8. The count
    // of 2 for Band = 1.8 further down holds only if the write turns it into the double that 1.8
    // stands for.
    rs.SetField("Band", 1.8f);
    rs.Update();

    EXPECT_EQ(Count("select count(*) from ZUZOR where Call = 'w1aw'"), 1);
    EXPECT_EQ(Count("select count(*) from ZUZOR where Call = ?", {"w1Aw"}), 1);
    EXPECT_EQ(Count("select count(*) from ZUZOR where Call in ('w1aw', 'n1xyz')"), 2);
    EXPECT_EQ(Count("select count(*) from ZUZOR where Band = 1.8"), 2);
    EXPECT_EQ(Count("select count(*) from ZUZOR where Band = 1.80 and Call like 'n1%'"), 1);
    // The time was set as a QDateTime and is found by its text, so the recordset must have stored
    // it in the form the statements use.
    EXPECT_EQ(Count("select count(*) from ZUZOR where TS = '2024-02-01 10:02:00'"), 1);

    // Lookup types written in different case are one list.
    DBInterface::ExecuteSQL("insert into Lookup (Type, Key, Abbreviation) values ('Section', 'CT', 'CT')");
    DBInterface::ExecuteSQL("insert into Lookup (Type, Key, Abbreviation) values ('SECTION', 'EMA', 'EMA')");
    EXPECT_EQ(Count("select count(*) from Lookup where Type = 'SECTION'"), 2);
    EXPECT_EQ(Count("select count(*) from Lookup where Type = 'section' and Abbreviation = 'ema'"), 1);
}

// The same conflict has two outcomes. ExecuteSQL drops the offending row and goes on, while
// Recordset::Update and ExecuteStrict throw. Code that must know whether its row was stored cannot
// rely on ExecuteSQL.
TEST_F(LogDatabaseTest, RowBreakingAKeyIsSkippedSilentlyByStatementsOnly) {
    const QString insert = "insert into ZUZOR (TS, Call, ContestNR) values ('2024-02-01 10:00:00', 'W1AW', 0)";
    DBInterface::ExecuteSQL(insert);
    EXPECT_NO_THROW(DBInterface::ExecuteSQL(insert));
    // This row differs only in letter case and in leaving ContestNR out, and still meets the same
    // key.
    EXPECT_NO_THROW(DBInterface::ExecuteSQL("insert into ZUZOR (TS, Call) values ('2024-02-01 10:00:00', 'w1aw')"));
    EXPECT_EQ(Count("select count(*) from ZUZOR"), 1);

    // An update that would collide skips that row and changes the others.
    AddContact("2024-02-01 10:05:00", "W1AW", 14);
    AddContact("2024-02-01 10:06:00", "K1ABC", 14);
    // The condition takes in all three rows. W1AW of 10:05 would collide with W1AW of 10:00 and
    // keeps its time; K1ABC moves from 10:06 to 10:00. That leaves two rows at 10:00:00.
    DBInterface::ExecuteSQL("update ZUZOR set TS = '2024-02-01 10:00:00' where Call <> 'zzz'");
    EXPECT_EQ(Count("select count(*) from ZUZOR where TS = '2024-02-01 10:00:00'"), 2);

    // A recordset write and a strict statement report the conflict (number 3022).
    auto rs = db->OpenRecordset("select * from ZUZOR");
    rs.AddNew();
    rs.SetField("TS", "2024-02-01 10:00:00");
    rs.SetField("Call", "W1AW");
    try {
        rs.Update();
        FAIL() << "duplicate row stored";
    } catch (const DatabaseError& e) {
        EXPECT_EQ(e.Number(), DBInterface::DbErrNumber::DuplicateKey);
    }
    // This is the very text that ExecuteSQL passed over in silence above.
    EXPECT_THROW(db->ExecuteStrict(insert), DatabaseError);
    // A statement that cannot run at all is an error.
    EXPECT_THROW(DBInterface::ExecuteSQL("update ZUZOR set NoSuchColumn = 1"), DatabaseError);
    // A text with two statements is refused as a whole; that the table is still there afterwards
    // shows the second one did not run.
    EXPECT_THROW(DBInterface::ExecuteSQL("select 1; drop table ZUZOR"), DatabaseError);
    EXPECT_TRUE(db->HasTable("ZUZOR"));
}

TEST_F(LogDatabaseTest, ClassicFunctionsGiveTheClassicResults) {
    // val skips blanks between digits (' 1 2 3 Main St' is 123), stops at the first character that
    // does not fit and gives 0 when there is no number, but null for null. cint rounds a half to
    // the even neighbour, so 2.5 is 2 and 3.5 is 4. int goes down (-2.5 is -3), fix goes towards
    // zero (-2).
    const struct {
        // datepart 'y' is the day of the year, 31 + 1 = 32 for 1 February; 'w' counts from Sunday
        // as 1. len counts characters, not bytes. The last expression holds function names inside
        // quoted texts, which any rewriting of the statement must leave alone.
        const char* expr;
        QVariant expected;
    } cases[] = {
        {"val('12abc')", 12},
        {"val(' 1 2 3 Main St')", 123},
        {"val('&H1F')", 31},
        {"val('-1.5e1x')", -15.0},
        {"val('abc')", 0},
        {"val(Null) is null", 1},
        {"val('05') > 0", 1},
        {"left('W1AW/M', 4)", "W1AW"},
        {"right('VP2E/MM', 3)", "/MM"},
        {"Right(Call, 3)", "/MM"},
        {"mid('abcdef', 2, 3)", "bcd"},
        {"mid('abcdef', 4)", "def"},
        {"len('Grüß')", 4},
        {"ucase('ve3abc')", "VE3ABC"},
        {"lcase('W1AW')", "w1aw"},
        {"cint('2.5')", 2},
        {"cint(3.5)", 4},
        {"clng('70000')", 70000},
        {"int(-2.5)", -3},
        {"fix(-2.5)", -2},
        {"cstr(14)", "14"},
        {"isnull(Null)", 1},
        {"isnull(Call)", 0},
        {"datepart('y', '2024-02-01 10:11:12')", 32},
        {"datepart('h', TS)", 10},
        {"datepart('w', '2024-02-04 00:00:00')", 1},
        {"year(TS) * 100 + month(TS)", 202402},
        {"day(TS) * 10000 + hour(TS) * 100 + minute(TS)", 11011},
        {"second(TS)", 12},
        {"iif(Band = 1.8, 'top', 'other')", "top"},
        {"'left(x' || 'isnull(y'", "left(xisnull(y"},
    };
    // Exactly one row is needed: each expression is selected from the table, so without a row
    // there would be no value. The expressions on Call, TS and Band read this contact.
    AddContact("2024-02-01 10:11:12", "VP2E/MM", 1.8);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expr);
        const QVariant v = db->Scalar(QString("select %1 from ZUZOR").arg(c.expr));
        // Only -15.0 is compared as a real. The others are compared as texts, so it does not
        // matter whether the database hands back 12 as a number or as a string.
        if (c.expected.typeId() == QMetaType::Double)
            EXPECT_DOUBLE_EQ(v.toDouble(), c.expected.toDouble());
        else
            EXPECT_EQ(v.toString(), c.expected.toString());
    }
    // Conversion failures fail the statement, as they failed the classic query.
    EXPECT_THROW(db->Scalar("select cint('abc')"), DatabaseError);
    // cint has the range of a 16-bit integer, up to 32767, so 40000 overflows, while clng took
    // 70000 above.
    EXPECT_THROW(db->Scalar("select cint(40000)"), DatabaseError);
    // Classic statement forms that the layer accepts as written.
    DBInterface::ExecuteSQL("DELETE * from ZUZOR where left(Call, 2) = 'VP'");
    // The only contact is VP2E/MM, so the delete must have run and matched it.
    EXPECT_EQ(Count("select count(*) from ZUZOR"), 0);
}

// An exception leaving the function passed to OneTransaction undoes its work and is passed on to
// the caller. Nested calls are undone separately, so an outer part can survive a failed inner one
// if it catches the exception itself.
TEST_F(LogDatabaseTest, OneTransactionKeepsAllOrNothing) {
    AddContact("2024-02-01 10:00:00", "W1AW", 14);
    EXPECT_THROW(DBInterface::OneTransaction(*db,
                                             [&] {
                                                 AddContact("2024-02-01 10:01:00", "K1ABC", 14);
                                                 DBInterface::ExecuteSQL("delete from ZUZOR where Call = 'W1AW'");
                                                 throw DatabaseError("import failed");
                                             }),
                 DatabaseError);
    // Both changes are undone: the deleted W1AW is back and the added K1ABC is gone. The depth of
    // 0 shows that no transaction was left open for the next caller.
    EXPECT_EQ(Count("select count(*) from ZUZOR where Call = 'W1AW'"), 1);
    EXPECT_EQ(Count("select count(*) from ZUZOR"), 1);
    EXPECT_EQ(db->TransactionDepth(), 0);

    // A failing inner part rolls back only itself.
    const int added = DBInterface::OneTransaction(*db, [&] {
        // This contact belongs to the outer part and must outlive the failure below.
        AddContact("2024-02-01 10:02:00", "N1XYZ", 14);
        try {
            // The second contact repeats the key of the first W1AW and throws, which takes K9ZZZ
            // out again. The catch stands inside the outer function; if the exception got past it,
            // N1XYZ would be undone too.
            DBInterface::OneTransaction(*db, [&] {
                AddContact("2024-02-01 10:03:00", "K9ZZZ", 14);
                AddContact("2024-02-01 10:00:00", "W1AW", 14);  // duplicate key: fails
            });
        } catch (const DatabaseError&) {
        }
        // Counted while the outer transaction is still open: W1AW and N1XYZ make 2. OneTransaction
        // hands the function's result through to its caller.
        return Count("select count(*) from ZUZOR");
    });
    EXPECT_EQ(added, 2);
    EXPECT_EQ(Count("select count(*) from ZUZOR where Call in ('N1XYZ', 'K9ZZZ')"), 1);
}

// The calls of the recordset's rows from its current one on.
QStringList CallsFromHere(DBInterface::Recordset& rs) {
    // The recordset is taken by reference and left at its end, so a caller that goes on using it
    // has to call MoveFirst first.
    QStringList calls;
    for (; !rs.Eof(); rs.MoveNext()) calls << rs.Field("Call").toString();
    return calls;
}

// The calls of the rows a query gives, in its order.
QStringList CallsOf(DBInterface::Database& db, const char* sql) {
    auto rs = db.OpenRecordset(QString::fromLatin1(sql), RecordsetKind::Snapshot);
    return CallsFromHere(rs);
}

// Rows put in order in memory come in the order the database's ORDER BY gives, and stay
// writable by their own identity.
TEST_F(LogDatabaseTest, RecordsetOrderedInMemoryAsTheDatabaseOrders) {
    // K1A and K1C share a time, as do K1B and K1D; the different calls keep their keys apart. The
    // updates below then change every time stamp but K1A's.
    const char* rows[][2] = {{"2024-02-01 10:05:00", "K1A"}, {"2024-02-01 10:01:00", "K1B"},
                             {"2024-02-01 10:05:00", "K1C"}, {"2024-02-01 10:01:00", "K1D"},
                             {"2024-02-01 09:59:59", "K1E"}};
    for (const auto& r : rows) AddContact(r[0], r[1], 14);
    // Values of other classes and letter case, as an outside tool may have left them.
    db->Execute("update ZUZOR set TS = NULL where Call = 'K1E'");
    db->Execute("update ZUZOR set TS = 'x2024' where Call = 'K1D'");
    db->Execute("update ZUZOR set TS = 'X2023' where Call = 'K1B'");
    db->Execute("update ZUZOR set TS = 20240101 where Call = 'K1C'");
    auto rs = db->OpenRecordset("select * from ZUZOR");
    rs.OrderBy("ts");
    const QStringList inMemory = CallsFromHere(rs);
    // Null sorts first. K1A comes before K1C because in '2024-02-01' and '20240101' the fifth
    // characters differ and '-' sorts before '0'. The two texts with an x come last, 2023 before
    // 2024.
    EXPECT_EQ(inMemory, CallsOf(*db, "select Call from ZUZOR order by TS"));
    // A number in a text column is stored as its text.
    EXPECT_EQ(inMemory, (QStringList{"K1E", "K1A", "K1C", "K1B", "K1D"}));

    // The second row in the sorted order is K1A, while the second one stored is K1B. If the write
    // went by position instead of by the row's identity, it would change K1B.
    rs.MoveFirst();
    rs.MoveNext();
    rs.Edit();
    rs.SetField("Name", "MOVED");
    rs.Update();
    EXPECT_EQ(Count("select count(*) from ZUZOR where Name = 'MOVED'"), 1);
    EXPECT_EQ(Count("select count(*) from ZUZOR where Call = 'K1A' and Name = 'MOVED'"), 1);
    // The clone takes over the order made in memory: its last row is K1D, although K1E was stored
    // last.
    auto clone = rs.Clone();
    clone.MoveLast();
    EXPECT_EQ(clone.Field("Call").toString(), "K1D");
}

// Time stamps in their stored form among texts of other forms (cut short, longer, a digit
// missing, lower case) order exactly as the database orders them.
TEST_F(LogDatabaseTest, RecordsetOrdersStoredTimeStampsAmongOtherTextsAsTheDatabase) {
    // Text order is not time order here. A text that is cut short comes before the longer one it
    // begins, so 10:01 precedes 10:01:00, which precedes 10:01:00.5. The hour written 9:00:00
    // comes after all the 10 o'clock rows because '9' sorts after '1'. A shortcut for well-formed
    // stamps must not change any of this.
    const char* rows[][2] = {{"2024-02-01 10:01:00", "K1A"},   {"2024-02-01 10:01", "K1B"},
                             {"2024-02-01 10:01:00.5", "K1C"}, {"2024-02-01 9:00:00", "K1D"},
                             {"2024-02-01 10:00:59", "K1E"},   {"2023-12-31 23:59:59", "K1F"},
                             {"2024-02-01 10:01:01", "K1G"},   {"2024-02-01x10:00:00", "K1H"}};
    for (const auto& r : rows) AddContact(r[0], r[1], 14);
    auto rs = db->OpenRecordset("select * from ZUZOR");
    rs.OrderBy("ts");
    const QStringList inMemory = CallsFromHere(rs);
    EXPECT_EQ(inMemory, CallsOf(*db, "select Call from ZUZOR order by TS"));
    // Two empty or shortened lists could also be equal, so the size shows that all eight rows were
    // stored and read.
    EXPECT_EQ(inMemory.size(), 8);
}

// A long log in time order with a few rows out of place, some at the time of another row:
// ordered as the database orders by time and then by storage.
TEST_F(LogDatabaseTest, RecordsetOrdersALogWithAFewRowsOutOfPlace) {
    // Adding 10 keeps the minutes at two digits, from 10:10 to 10:49, so text order and time order
    // agree for these rows.
    for (int i = 0; i < 40; ++i)
        AddContact(QStringLiteral("2024-02-01 10:%1:00").arg(i + 10), QStringLiteral("K%1A").arg(i), 14);
    AddContact("2024-02-01 10:20:00", "LATE1", 14);  // the time of a row stored before it
    AddContact("2024-02-01 09:00:00", "LATE2", 14);
    AddContact("2024-02-01 10:20:00", "LATE3", 14);
    db->Execute("update ZUZOR set TS = '2024-02-01 10:05:00' where Call = 'K30A'");  // one row's time edited
    auto rs = db->OpenRecordset("select * from ZUZOR");
    rs.OrderBy("ts");
    const QStringList inMemory = CallsFromHere(rs);
    // The rowid settles equal times: at 10:20 the order is K10A, LATE1, LATE3, as they were
    // stored. K30A, moved from 10:40 to 10:05, comes right after LATE2.
    EXPECT_EQ(inMemory, CallsOf(*db, "select Call from ZUZOR order by TS, rowid"));
    EXPECT_EQ(inMemory.first(), QStringLiteral("LATE2"));
}

// Scalar keeps its statement per text and binds new values: none stays busy between questions
// (a busy one would keep a read transaction open), and a kept one answers after the table's
// columns changed.
TEST_F(LogDatabaseTest, ScalarKeepsItsStatementsWithoutHoldingTheDatabase) {
    AddContact("2024-02-01 10:05:00", "K1A", 14);
    AddContact("2024-02-01 10:06:00", "K1B", 14);
    const QString count = "select count(*) from ZUZOR where Call = ?";
    // The second round asks with the statement kept from the first. A value left over from the
    // previous call, or a statement not reset, would show as a wrong count; K1C was never logged
    // and must give 0.
    for (int round = 0; round < 2; ++round)
        for (const char* call : {"K1A", "K1B", "K1C"})
            EXPECT_EQ(db->Scalar(count, {call}).toInt(), QString(call) == "K1C" ? 0 : 1) << call;
    // Two rows match but Scalar takes only the first, so the statement stops before its end. It
    // must still not be active afterwards.
    EXPECT_EQ(db->Scalar("select Call from ZUZOR order by TS").toString(), "K1A") << "rows left unread";
    EXPECT_TRUE(db->ActiveStatements().isEmpty()) << db->ActiveStatements().join(", ").toStdString();
    db->Execute("alter table ZUZOR add column Extra TEXT");
    db->Execute("update ZUZOR set Extra = 'x' where Call = 'K1B'");
    // This statement was kept from before the column was added and has to go on working with the
    // changed table.
    EXPECT_EQ(db->Scalar(count, {"K1B"}).toInt(), 1);
    EXPECT_EQ(db->Scalar("select Extra from ZUZOR where Call = ?", {"K1B"}).toString(), "x");
    // Asked twice, so that a failed statement is seen to fail again the second time and not to
    // leave anything usable behind.
    for (int i = 0; i < 2; ++i) EXPECT_THROW(db->Scalar("select Nothing from ZUZOR"), DatabaseError);
    EXPECT_TRUE(db->ActiveStatements().isEmpty());
}

// Moving onto the end is allowed, moving beyond it is an error. A loop must therefore test Eof
// before each MoveNext, and an empty recordset must be tested before MoveFirst, which throws on
// it.
TEST_F(LogDatabaseTest, RecordsetMovesAndReportsItsEnds) {
    auto empty = db->OpenRecordset("select * from ZUZOR");
    EXPECT_TRUE(empty.Bof() && empty.Eof());
    EXPECT_EQ(empty.AbsolutePosition(), -1);
    EXPECT_THROW(empty.MoveFirst(), DatabaseError);
    EXPECT_THROW(empty.Field("Call"), DatabaseError);

    for (int i = 0; i < 3; ++i) AddContact(QString("2024-02-01 10:0%1:00").arg(i), QString("W%1AW").arg(i), 14);
    // The columns are named in the query as Call and TS; Field finds them in any letter case.
    auto rs = db->OpenRecordset("select Call, TS from ZUZOR order by TS", RecordsetKind::Snapshot);
    EXPECT_EQ(rs.RecordCount(), 3);
    EXPECT_FALSE(rs.Bof() || rs.Eof());
    EXPECT_EQ(rs.Field("call").toString(), "W0AW");
    rs.MoveLast();
    EXPECT_EQ(rs.AbsolutePosition(), 2);
    rs.MoveNext();
    EXPECT_TRUE(rs.Eof());
    EXPECT_THROW(rs.MoveNext(), DatabaseError);
    EXPECT_THROW(rs.Field("Call"), DBInterface::DatabaseError);
    // The end is not final: MoveFirst brings the recordset back to a row, and MovePrevious from
    // there reaches Bof.
    rs.MoveFirst();
    rs.MovePrevious();
    EXPECT_TRUE(rs.Bof());
    EXPECT_THROW(rs.Field("NoSuchField"), DatabaseError);

    // A clone has its own position; a bookmark brings a recordset back to its row.
    rs.MoveFirst();
    rs.MoveNext();
    // The mark is taken on the second row, W1AW. The clone nevertheless starts on the first row,
    // and since both share the same rows the mark is valid in it too.
    const qint64 mark = rs.Bookmark();
    auto clone = rs.Clone();
    EXPECT_EQ(clone.Field("Call").toString(), "W0AW");
    clone.MoveLast();
    EXPECT_EQ(rs.Field("Call").toString(), "W1AW");
    clone.SetBookmark(mark);
    EXPECT_EQ(clone.Field("Call").toString(), "W1AW");

    // Read-only kinds refuse changes.
    try {
        // The refusal comes at Edit already, before any field is set or Update is called.
        rs.Edit();
        FAIL() << "snapshot edited";
    } catch (const DatabaseError& e) {
        EXPECT_EQ(e.Number(), DBInterface::DbErrNumber::ReadOnly);
    }
}

TEST_F(LogDatabaseTest, RecordsetReadsEachStorageClassAsItsOwnType) {
    // One column whose rows change storage class; equal texts apart and side by side.
    db->Execute("create table Mixed (v)");
    // The column has no declared type, so SQLite keeps each value in the class it was written in.
    // The last number does not fit 32 bits, and the blob contains a zero byte.
    db->Execute("insert into Mixed (v) values (42), (2.5), ('CW'), ('CW'), (NULL), (X'00FF'), ('CW'), "
                "('\u00c4\u00d6 x'), (''), (-9000000000)");
    // Null is an invalid QVariant, but an empty text stays a text. The byte array is given its
    // length of 2, because its first byte would otherwise end it.
    const struct {
        int type;
        QVariant value;
    } expected[] = {
        {QMetaType::LongLong, qlonglong(42)},     {QMetaType::Double, 2.5},
        {QMetaType::QString, "CW"},               {QMetaType::QString, "CW"},
        {QMetaType::UnknownType, QVariant()},     {QMetaType::QByteArray, QByteArray("\x00\xff", 2)},
        {QMetaType::QString, "CW"},               {QMetaType::QString, QString::fromUtf8("\u00c4\u00d6 x")},
        {QMetaType::QString, ""},                 {QMetaType::LongLong, qlonglong(-9000000000)},
    };
    // The order by rowid matches the rows to the expected list, which is in the order of
    // insertion.
    auto rs = db->OpenRecordset("select v from Mixed order by rowid");
    ASSERT_EQ(rs.RecordCount(), int(std::size(expected)));
    for (const auto& e : expected) {
        SCOPED_TRACE(rs.AbsolutePosition());
        const QVariant v = rs.Field(0);
        // The type is checked apart from the value, since QVariant can call numbers of different
        // types equal.
        EXPECT_EQ(v.typeId(), e.type);
        EXPECT_EQ(v, e.value);
        rs.MoveNext();
    }
}

TEST_F(LogDatabaseTest, RecordsetAddsEditsAndDeletesRows) {
    AddContact("2024-02-01 10:00:00", "W1AW", 14);
    // The recordset is opened on CurrentContest, yet its writes arrive in ZUZOR, as the queries
    // below show. The row identity it needs for writing stays hidden from HasField.
    auto rs = db->OpenRecordset("select * from CurrentContest order by TS");
    ASSERT_TRUE(rs.IsUpdatable());
    EXPECT_FALSE(rs.HasField("__rowid"));

    rs.AddNew();
    EXPECT_EQ(rs.Field("TS").toString(), "1900-01-01 00:00:00");  // a new row's old time stamp
    EXPECT_EQ(rs.Field("Run1Run2").toInt(), 1);
    rs.SetField("TS", "2024-02-01 10:01:00");
    rs.SetField("Call", "K1ABC");
    rs.SetField("ContestNR", 0);
    rs.SetField("IsRunQSO", true);
    rs.Update();
    // Update after AddNew does not move to the new row, though the row is counted at once.
    // LastModified gives the bookmark that leads to it, and only then does Edit act on K1ABC.
    EXPECT_EQ(rs.Field("Call").toString(), "W1AW");  // the current row stays
    EXPECT_EQ(rs.RecordCount(), 2);
    rs.SetBookmark(rs.LastModified());
    EXPECT_EQ(rs.Field("Call").toString(), "K1ABC");
    EXPECT_EQ(rs.Field("IsRunQSO").toInt(), 1);

    rs.Edit();
    rs.SetField("Comment", "edited");
    rs.Update();
    EXPECT_EQ(db->Scalar("select Comment from ZUZOR where Call = 'K1ABC'").toString(), "edited");

    EXPECT_THROW(rs.Update(), DatabaseError);  // no AddNew or Edit

    rs.MoveFirst();
    ASSERT_TRUE(rs.FindFirst("Call = 'k1abc'"));
    EXPECT_EQ(rs.Field("Comment").toString(), "edited");
    // FindNext searches behind the current row and so does not find the same row twice.
    EXPECT_FALSE(rs.FindNext("Call = 'k1abc'"));
    EXPECT_TRUE(rs.NoMatch());

    rs.MoveFirst();
    // The position stays on the deleted row, whose fields can no longer be read. MoveNext leads to
    // the row after it, so a loop that deletes moves on in the usual way.
    rs.Delete();
    EXPECT_THROW(rs.Field("Call"), DatabaseError);
    rs.MoveNext();
    EXPECT_EQ(rs.Field("Call").toString(), "K1ABC");
    EXPECT_EQ(Count("select count(*) from ZUZOR"), 1);
}

// The index orders these prefixes as DL, K, VE, VP2E, W, whatever the order of insertion. With
// ">=" Seek takes the first entry not below the value, so vp2 finds VP2E; with "<" it takes the
// nearest one below, so K finds DL. Letter case does not count.
TEST_F(LogDatabaseTest, TableRecordsetSeeksOnItsIndex) {
    for (const char* p : {"K", "W", "VE", "DL", "VP2E"})
        DBInterface::ExecuteSQL("insert into Prefixes (Prefix, MasterPrefix) values (?, ?)", {p, p});
    auto t = db->OpenTable("Prefixes", "Prefix", DBInterface::Database::Access::ReadOnly);
    EXPECT_FALSE(t.IsUpdatable());
    ASSERT_TRUE(t.Seek(">=", "vp2"));
    EXPECT_EQ(t.Field("Prefix").toString(), "VP2E");
    ASSERT_TRUE(t.Seek("=", "ve"));
    EXPECT_EQ(t.Field("Prefix").toString(), "VE");
    ASSERT_TRUE(t.Seek("<", "K"));
    EXPECT_EQ(t.Field("Prefix").toString(), "DL");
    EXPECT_FALSE(t.Seek(">=", "ZZ"));
    EXPECT_TRUE(t.NoMatch());
    EXPECT_EQ(t.Field("Prefix").toString(), "DL");  // no match keeps the position
}

TEST_F(LogDatabaseTest, AttachedDatabaseTakesPartInStatements) {
    const QString other = DataFile("other.db");
    DBInterface::CreateTemplateDatabase(other);
    {
        // The block closes this connection before the file is attached to the other database.
        auto o = DBInterface::Database::Open(other);
        o->Execute("update ContestInstance set ContestNR = 3");
    }
    db->Attach(other, "other");
    EXPECT_EQ(Count("select max(ContestNR) from other.ContestInstance"), 3);
    db->Detach("other");
    // SQLite by default creates a database file that does not exist. Here a missing file must be
    // an error, for Attach as for Open, or a mistyped path would pass for an empty log.
    EXPECT_THROW(db->Attach(DataFile("missing.db"), "other"), DatabaseError);
    EXPECT_THROW(DBInterface::Database::Open(DataFile("missing.db")), DatabaseError);
    // These 4096 bytes lack the header of a database. SQLite itself may notice that only at the
    // first read, but Open has to report it.
    WriteDataFile("notadb.db", QByteArray(4096, 'x'));
    EXPECT_THROW(DBInterface::Database::Open(DataFile("notadb.db")), DatabaseError);
}

}  // namespace
