// A new log database against the documented schema: tables, columns, types, widths,
// collation, keys and indexes; and the file is a sound database other tools can read.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QProcess>
#include <QSet>
#include <QStandardPaths>

#include "logdb/sql_internal.h"
#include "tests/logdb/logdb_fixture.h"

namespace {

using LogDbTest::LogDatabaseTest;

// column kinds: t text, d date-time, i integer, r floating point, b yes/no, c currency;
// a number after t is the documented width.
struct TableSpec {
    const char* table;
    // Entries of the form name:kind, split at single spaces. A literal that continues on the next
    // line has to end in a space, or two columns would run together; a doubled space would count
    // as an extra, empty column. "RCV:t15" is a text column RCV with a width of 15.
    const char* columns;
};

// The column test compares in both directions, so a table or column added to the schema needs its
// entry here as well, and one that is dropped has to leave this list.
const TableSpec kSchema[] = {
    {"ZUZOR",
     "TS:d Call:t Freq:r QSXFreq:r Mode:t ContestName:t SNT:t RCV:t15 CountryPrefix:t StationPrefix:t15 QTH:t "
     "Name:t Comment:t NR:i Sect:t8 Prec:t CK:i ZN:i SentNR:i Points:i IsMultiplier1:i IsMultiplier2:i "
     "IsMultiplier3:i Power:t Band:r WPXPrefix:t Exchange1:t20 RadioNr:i Operator:t20 GridSquare:t6 ContestNR:i "
     "MiscText:t20 Continent:t2 IsRunQSO:b ContactType:t1 RoverLocation:t10 RadioInterfaced:i NetworkedCompNr:i "
     "Run1Run2:i"},
    {"ContestInstance",
     "ContestID:i ContestName:t StartDate:d OperatorCategory:t BandCategory:t PowerCategory:t ModeCategory:t "
     "OverlayCategory:t TransmitterCategory:t20 AssistedCategory:t20 StationCategory:t20 TimeCategory:t20 "
     "ClaimedScore:c Operators:t SentExchange:t50 Soapbox:t SubType:t9 ContestNR:i"},
    {"Contest",
     "Name:t DisplayName:t CabrilloName:t Mode:t DupeType:i Multiplier1Name:t15 Multiplier2Name:t15 "
     "Multiplier3Name:t15 Period:i PointsPerContact:i MasterDTA:t255 CWMessages:t255 SSBMessages:t255 "
     "DigiMessages:t255 CabrilloVersion:t20"},
    {"Station",
     "Call:t Name:t Street1:t Street2:t City:t Country:t PacketNode:t GridSquare:t LicenseClass:t ARRLSection:t "
     "Club:t State:t8 Zip:t25 Latitude:r Longitude:r IARUZone:i CQZone:i RoverQTH:t10 STXeq:t50 SPowe:t20 "
     "SAnte:t30 SAntH1:t15 SAntH2:t15"},
    {"Lookup", "AutoNR:i Type:t Key:t255 Abbreviation:t SubType:t9"},
    {"CTYDAT",
     "MasterPrefix:t Name:t CQZone:i IARUZone:i Continent:t Latitude:r Longitude:r GMTCorrection:r IsStarred:i"},
    {"Prefixes", "Prefix:t MasterPrefix:t IsCall:b CQZone:i IARUZone:i IsStarred:i"},
    {"CtyPrefix", "Prefix:t MasterPrefix:t IsCall:b CQZone:i IARUZone:i"},
    {"CallHist",
     "Call:t15 Locator1:t6 Locator2:t6 Name:t20 CK:i Sect:t8 State:t8 BirthDate:d Exchange1:t20 MiscText:t20 "
     "UserText:t60 LastUpdateNote:t40"},
    {"CallHistFileName", "Name:t10 SubType:t9 HistFileName:t255"},
    {"Settings", "Keyy:t30 Section:t20 Default:t50"},
    {"Antennas", "Code:i Antenna:t Bands:t Ports:t255 Offset:t255 Bidirectional:b"},
    {"BandModeFrequency", "RadioNr:i Mode:t Frequency:r"},
    {"PacketSpots",
     "Call:t TS:d Freq:r QSXFreq:r Comment:t Spotter:t Bearing:r CountryPrefix:t Sect:t8 ZN:i Exchange1:t20 "
     "GridSquare:t6 MiscText:t20 Continent:t2 Name:t20 NR:i SunRise:r SunSet:r"},
    {"PacketSpotTest",
     "Call:t TS:d Freq:r QSXFreq:r Comment:t Spotter:t Bearing:r CountryPrefix:t Sect:t8 ZN:i Exchange1:t20 "
     "GridSquare:t6 MiscText:t20 Continent:t2 Name:t20 NR:i SunRise:r SunSet:r"},
    {"TestCalls", "CallSign:t"},
};

// The storage class the engine gives a declared type.
QString Affinity(const QString& declared) {
    const QString t = declared.toUpper();
    // The first match wins, in the order of SQLite's own rules, so INT is tested before CHAR.
    // VARCHAR(15) gives text, while BOOLEAN and DATETIME match none of the words and fall through
    // to numeric.
    if (t.contains("INT")) return "integer";
    if (t.contains("CHAR") || t.contains("CLOB") || t.contains("TEXT")) return "text";
    if (t.contains("REAL") || t.contains("FLOA") || t.contains("DOUB")) return "real";
    return "numeric";
}

QString ExpectedAffinity(QChar kind) {
    // Date-times share the text case, so a date column has to be declared with a text type; a
    // plain DATETIME would come out as numeric and fail the test.
    switch (kind.toLatin1()) {
    case 't':
    case 'd':
        return "text";
    case 'i':
        return "integer";
    case 'r':
        return "real";
    default:
        return "numeric";  // yes/no and currency
    }
}

TEST_F(LogDatabaseTest, EveryTableHasTheDocumentedColumnsAndTypes) {
    sqlite3* handle = DBInterface::Internal::HandleOf(db->ConnectionName());
    QSet<QString> documented;
    for (const TableSpec& spec : kSchema) {
        SCOPED_TRACE(spec.table);
        documented << QString(spec.table).toLower();
        auto info = db->OpenRecordset(QString("select name, type from pragma_table_info('%1')").arg(spec.table),
                                      DBInterface::RecordsetKind::Snapshot);
        QMap<QString, QString> actual;  // lower-case name -> declared type
        for (; !info.Eof(); info.MoveNext())
            actual.insert(info.Field("name").toString().toLower(), info.Field("type").toString());
        const QStringList columns = QString(spec.columns).split(' ');
        // An equal count, together with each documented name being found below, means that the
        // table has no column beyond the list. The message prints the actual names to show which
        // one is off.
        EXPECT_EQ(actual.size(), columns.size()) << "columns: " << QStringList(actual.keys()).join(",").toStdString();
        for (const QString& c : columns) {
            // For "RCV:t15" the first section is "RCV" and the second "t15"; the kind is then the
            // letter, with the width behind it.
            const QString name = c.section(':', 0, 0);
            const QString kind = c.section(':', 1, 1);
            SCOPED_TRACE(name.toStdString());
            // Stops here, since the lookup below would give an empty type for a missing column and
            // add misleading failures.
            ASSERT_TRUE(actual.contains(name.toLower()));
            const QString declared = actual.value(name.toLower());
            EXPECT_EQ(Affinity(declared), ExpectedAffinity(kind[0]));
            // The width is everything after the letter: "t15" requires a declared type ending in
            // "(15)". SQLite doesn't enforce such a width, so only the declaration can be checked.
            // A kind without a number leaves the width open.
            if (kind.size() > 1) {
                EXPECT_TRUE(declared.endsWith("(" + kind.mid(1) + ")")) << declared.toStdString();
            }
            // Yes/no and currency columns both have numeric affinity, so the declared name is what
            // tells a yes/no column apart.
            if (kind[0] == 'b') {
                EXPECT_EQ(declared, "BOOLEAN");
            }
            // Text compares without regard to case, so a call typed in lower case finds its row.
            // Date-times are stored as text and carry the same collation.
            if (kind[0] == 't' || kind[0] == 'd') {
                const char* collation = nullptr;
                // The null database name lets SQLite search the attached databases. The collation
                // pointer belongs to the library, stays valid only while the statement is current,
                // and must not be freed.
                ASSERT_EQ(sqlite3_table_column_metadata(handle, nullptr, spec.table, name.toUtf8().constData(),
                                                        nullptr, &collation, nullptr, nullptr, nullptr),
                          SQLITE_OK);
                EXPECT_STREQ(collation, "NOCASE");
            }
        }
    }
    // No table beyond the documented ones (the engine's own bookkeeping aside).
    auto tables = db->OpenRecordset("select name from sqlite_master where type = 'table' and name not like 'sqlite%'",
                                    DBInterface::RecordsetKind::Snapshot);
    // The reverse check: a table that is in the file but not in kSchema fails here by name.
    for (; !tables.Eof(); tables.MoveNext())
        EXPECT_TRUE(documented.contains(tables.Field("name").toString().toLower()))
            << tables.Field("name").toString().toStdString();
}

struct IndexSpec {
    const char* table;
    const char* name;
    // Column names joined by commas in key order. The order matters, because an index on TS,Call
    // serves a search by TS but not one by Call alone.
    const char* columns;
    bool unique;
    bool ignoresNulls;
};

// Only the indexes listed here are looked up. One that exists in the file without an entry isn't
// noticed, unlike an extra table.
const IndexSpec kIndexes[] = {
    {"ZUZOR", "PrimaryKey", "TS,Call", true, false},
    {"ZUZOR", "ZNIndex", "ZN", false, true},
    {"Lookup", "TripleIndex", "Type,Abbreviation,AutoNR", true, false},
    {"Prefixes", "Prefix", "Prefix", false, false},
    {"CallHist", "Locator1", "Locator1", false, true},
    {"CallHist", "Locator2", "Locator2", false, true},
    {"CallHist", "CK", "CK", false, true},
    {"CallHist", "Sect", "Sect", false, true},
    {"CallHist", "State", "State", false, true},
    {"CallHist", "Birthdate", "BirthDate", false, true},
    {"CallHist", "Exchange1", "Exchange1", false, true},
    {"CallHist", "MiscText", "MiscText", false, true},
    {"CallHist", "UserText", "UserText", false, true},
    {"CallHist", "Name", "Name", false, true},
};

TEST_F(LogDatabaseTest, IndexesAndKeysAreThoseOfTheSchema) {
    for (const IndexSpec& ix : kIndexes) {
        SCOPED_TRACE(ix.name);
        // Looked up by table and name together, so an index of the right name on the wrong table
        // isn't found.
        auto list = db->OpenRecordset(QString("select * from pragma_index_list('%1') where name = '%2'")
                                          .arg(ix.table, ix.name),
                                      DBInterface::RecordsetKind::Snapshot);
        // Has to hold before the flags are read, as an empty result has no row to take them from.
        ASSERT_EQ(list.RecordCount(), 1);
        EXPECT_EQ(list.Field("unique").toInt() == 1, ix.unique);
        EXPECT_EQ(list.Field("partial").toInt() == 1, ix.ignoresNulls);
        // The seqno order is the order of the columns within the index, which makes the joined
        // names comparable with the text in IndexSpec.
        auto cols = db->OpenRecordset(QString("select name from pragma_index_info('%1') order by seqno").arg(ix.name),
                                      DBInterface::RecordsetKind::Snapshot);
        QStringList names;
        for (; !cols.Eof(); cols.MoveNext()) names << cols.Field("name").toString();
        EXPECT_EQ(names.join(","), QString(ix.columns));
    }
    // Primary keys: (table, columns in key order).
    const QList<QPair<QString, QString>> primaryKeys = {
        {"Lookup", "AutoNR"}, {"CtyPrefix", "MasterPrefix,Prefix"}, {"CallHist", "Call"},
        {"Settings", "Keyy"}, {"ContestInstance", "ContestID"}};
    for (const auto& [table, key] : primaryKeys) {
        auto pk = db->OpenRecordset(QString("select name from pragma_table_info('%1') where pk > 0 order by pk").arg(table),
                                    DBInterface::RecordsetKind::Snapshot);
        QStringList names;
        for (; !pk.Eof(); pk.MoveNext()) names << pk.Field("name").toString();
        EXPECT_EQ(names.join(","), key) << table.toStdString();
    }
    // Contest names are unique without regard to case; a second "DX" row is refused.
    db->ExecuteStrict("insert into Contest (Name) values ('DX')");
    // The refusal depends on the NOCASE collation of the name: under a binary comparison "DX" and
    // "dx" would be two different contests.
    EXPECT_THROW(db->ExecuteStrict("insert into Contest (Name) values ('dx')"), DBInterface::DatabaseError);
    // CurrentContest has no entry in kSchema, so the listing in the column test would reject it as
    // an ordinary table; HasTable has to find it all the same.
    EXPECT_TRUE(db->HasTable("CurrentContest"));
}

TEST_F(LogDatabaseTest, NewDatabaseIsSoundAndReadableByTheCommandLineTool) {
    // SQLite answers with the single word "ok" when it finds nothing wrong, and otherwise with a
    // list of problems.
    EXPECT_EQ(db->Scalar("PRAGMA integrity_check").toString(), "ok");
    // In this mode new rows go first to a separate -wal file and are copied into the database file
    // later, which matters for the handover to another program below.
    EXPECT_EQ(db->Scalar("PRAGMA journal_mode").toString(), "wal");
    EXPECT_EQ(db->Scalar("PRAGMA synchronous").toInt(), 2);  // FULL
    AddContact("2024-02-01 10:00:00", "W1AW", 14);
    // The fixture's connection and then the remaining handles are closed before the tool starts.
    // SQLite moves the -wal content into the main file when the last connection closes, so the
    // other process reads a complete file that nobody else holds.
    db.reset();
    DBInterface::CloseLogDatabaseHandles();

    const QString tool = QStandardPaths::findExecutable("sqlite3");
    // A missing tool fails the test instead of skipping it, because the install script is expected
    // to provide it.
    ASSERT_FALSE(tool.isEmpty()) << "the sqlite3 command-line tool is installed by scripts/install-deps";
    QProcess p;
    // Two queries in one call give two lines of output: the contact added above, then the call of
    // the one Station row.
    p.start(tool, {DataFile("ham.db"), "select Call || ' ' || Band from ZUZOR; select Call from Station;"});
    // A process that doesn't finish within ten seconds fails the test rather than blocking the
    // run.
    ASSERT_TRUE(p.waitForFinished(10000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    // Band is a floating-point column, so SQLite turns the 14 into "14.0" when it joins it to the
    // text.
    EXPECT_EQ(QString::fromUtf8(p.readAllStandardOutput()).trimmed(), "W1AW 14.0\nQQ0QQQ");
}

TEST_F(LogDatabaseTest, TemplateStartsWithItsSeedRows) {
    // Both values are bound as parameters and have to stand in the same row, so a call and a club
    // name in separate rows wouldn't count.
    EXPECT_EQ(Count("select count(*) from Station where Call = ? and Club = ?",
                    {DBInterface::kTemplateCall, DBInterface::kTemplateClubName}),
              1);
    EXPECT_EQ(Count("select count(*) from ContestInstance where ContestName = 'DX' and ContestNR = 0"), 1);
    EXPECT_EQ(Count("select count(*) from Antennas"), 16);
    // A span of 15 over 16 rows fits codes that run on without a gap, whatever number the first
    // one has.
    EXPECT_EQ(Count("select max(Code) - min(Code) from Antennas"), 15);
    EXPECT_EQ(Count("select count(*) from Lookup where Type = 'PACKET' and Abbreviation = 'Tovo'"), 1);
    // A second template at the same path is refused and the first one stays.
    EXPECT_THROW(DBInterface::CreateTemplateDatabase(DBInterface::gDatabaseName), DBInterface::DatabaseError);
    // Still a single row: the refused attempt neither replaced the station nor seeded it a second
    // time.
    EXPECT_EQ(Count("select count(*) from Station"), 1);
}

}  // namespace
