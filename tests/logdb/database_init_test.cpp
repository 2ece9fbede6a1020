// Opening the log database: creation from the template, the once-per-run second half, the
// version bookkeeping and the upgrades of older databases.

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>

#include "core/globals.h"
#include "core/settings_store.h"
#include "core/status_trace.h"
#include "core/version.h"
#include "logdb/contest_table.h"
#include "logdb/database_init.h"
#include "logdb/globals.h"
#include "logdb/lookup_table.h"
#include "logdb/shared_routines.h"
#include "logdb/template_database.h"
#include "platform/ini_file.h"
#include "platform/msg_box.h"
#include "tests/support/program_state_fixture.h"

namespace {

using DBInterface::gLogDatabase;

// A file that cannot be opened and an empty file both give an empty array, so a caller that must
// tell them apart has to check for the file itself.
QByteArray ReadFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Gives each test a data folder without a log database and with no open handle. Within a test,
// CloseLogDatabaseHandles followed by ForgetLastInitializedDatabase plays the end of a program
// run: without the second call, Database_Initialize on the same name stops after its first steps.
class DatabaseInitTest : public TestSupport::ProgramStateTest {
protected:
    void SetUp() override {
        ProgramStateTest::SetUp();
        DBInterface::CloseLogDatabaseHandles();
        DBInterface::ForgetLastInitializedDatabase();
        DBInterface::gDatabaseName = DataFile("ham.db");
        gIniFilePath = DataFile("Tovo Logger.ini");
        WriteDefaults(140);
        gIsShuttingDown = false;
        // The hook stands in for the program's list of contests. It counts its calls, which shows
        // whether the once-per-run half ran, and saves one real row. It captures this, so it must
        // not outlive the fixture object.
        DBInterface::gRegisterBuiltInContestsHook = [this] {
            ++registrations;
            DBInterface::SaveContestDefinition("CQWW", "CQ WW", "CQ-WW-CW", "CW", 3, "CountryPrefix", "ZN", "N/A", 1,
                                               1, "3.0");
        };
    }
    void TearDown() override {
        gIsShuttingDown = false;
        // The hook holds a pointer to this fixture and is cleared before the object goes away. The
        // handles are closed before the base class tears down, so that no connection outlasts the
        // test's own state.
        DBInterface::gRegisterBuiltInContestsHook = nullptr;
        DBInterface::CloseLogDatabaseHandles();
        DBInterface::ForgetLastInitializedDatabase();
        ProgramStateTest::TearDown();
    }

    int Count(const QString& sql) { return gLogDatabase->Scalar(sql).toInt(); }
    // The data folder's table of settings keys, of the given version.
    void WriteDefaults(int version) {
        // The version fills %1, so WriteDefaults(140) ends the file with "General, Version, 140".
        // That row is loaded into Settings like the other keys, and TableVersion reads it back
        // from there.
        WriteDataFile("Default Settings.txt", QString("; test table\r\n"
                                                      "Configurer, Database Name, ./ham.db\r\n"
                                                      "Network, IsBroadcastContact, False\r\n"
                                                      "General, Version, %1\r\n")
                                                  .arg(version)
                                                  .toUtf8());
    }
    // The release of the settings table the database holds.
    QString TableVersion() {
        // Default is a keyword of SQL, so the column name needs its double quotes.
        return gLogDatabase->Scalar("select \"Default\" from Settings where Keyy = 'Version'").toString();
    }
    QString Version() {
        return gLogDatabase->Scalar("select Abbreviation from Lookup where Type = 'DBVersion'").toString();
    }
    // A database from an earlier run of the program, up to date.
    void MakeUpToDateDatabase() {
        // The first call creates ham.db and runs everything. Afterwards the run is ended, and the
        // recorded boxes and the registration count are cleared, so that a test sees what its own
        // calls cause and not what the creation caused.
        DBInterface::Database_Initialize();
        DBInterface::CloseLogDatabaseHandles();
        DBInterface::ForgetLastInitializedDatabase();
        Platform::MsgBoxRecorder::Clear();
        registrations = 0;
    }
    // Changes the stored database directly, as an older program would have left it.
    void Prepare(const QStringList& statements) {
        // Uses a connection of its own instead of gLogDatabase. It is local, so it is gone when
        // Database_Initialize opens the file. Call this while the program's own handles are
        // closed.
        auto db = DBInterface::Database::Open(DBInterface::gDatabaseName);
        for (const QString& s : statements) db->ExecuteStrict(s);
    }

    int registrations = 0;
};

// Follows the creation from nothing: the rows from the template and those added after it, the
// loaded settings, one registration of contests, and the remembered name. Last, a separate program
// reads the file.
TEST_F(DatabaseInitTest, EmptyDataFolderGetsANewUpToDateDatabase) {
    DBInterface::Database_Initialize();
    ASSERT_TRUE(QFile::exists(DataFile("ham.db")));
    ASSERT_TRUE(gLogDatabase);
    EXPECT_EQ(DBInterface::gLogDatabaseRef, gLogDatabase);
    // Log number -1 is set aside for deleted contacts. It needs both an instance row here and a
    // contest definition of the same name in Contest, which the next check looks for.
    EXPECT_EQ(Count("select count(*) from ContestInstance where ContestNR = -1 and ContestName = 'DELETEDQS'"), 1);
    EXPECT_EQ(Count("select count(*) from Contest where Name = 'DELETEDQS' and DisplayName = 'Deleted Qs' and "
                    "CabrilloVersion = '2.0' and Multiplier3Name = 'N/A'"),
              1);
    EXPECT_EQ(Count("select count(*) from Lookup where Type = 'CWBANDS'"), 26);
    EXPECT_EQ(Count("select count(*) from Lookup where Type = 'SSBBANDS'"), 26);
    EXPECT_EQ(Count("select count(*) from Antennas"), 16);
    // DX, DELETEDQS and the ARRL DX, ARRL 10 m, Sweepstakes, Field Day and All Asian rows the new database brings.
    EXPECT_EQ(Count("select count(*) from Contest where CWMessages = 'CW Default Messages.mc'"), 10);
    EXPECT_EQ(TableVersion(), "140");  // the settings table was loaded
    EXPECT_EQ(registrations, 1);
    EXPECT_EQ(DBInterface::LastInitializedDatabase(), DataFile("ham.db"));
    // The template carries no country data and the data folder no country file; the ARRL
    // sections, missing from this data folder, are passed over without a box.
    EXPECT_EQ(Platform::MsgBoxRecorder::Texts().size(), 2);
    EXPECT_EQ(Platform::MsgBoxRecorder::Boxes()[0].title, "Country file import required");
    EXPECT_EQ(Platform::MsgBoxRecorder::Boxes()[1].title, "Missing Country File");

    // This test and the program must both let go of the database before another process reads it,
    // so that the tool sees what is in the file and not what an open connection holds.
    gLogDatabase.reset();
    DBInterface::CloseLogDatabaseHandles();
    // The sqlite3 command line tool has to be on the search path, otherwise the test fails here.
    const QString tool = QStandardPaths::findExecutable("sqlite3");
    ASSERT_FALSE(tool.isEmpty());
    QProcess p;
    p.start(tool, {DataFile("ham.db"), "select Abbreviation from Lookup where Type='DBVersion'"});
    ASSERT_TRUE(p.waitForFinished(10000));
    // The tool ends its output with a line break, which trimmed() removes before the comparison
    // with the decimal version number.
    EXPECT_EQ(p.readAllStandardOutput().trimmed(), QByteArray::number(CommonWithVemb::VersionNumber()));
}

TEST_F(DatabaseInitTest, OpeningAnUpToDateDatabaseRewritesNothing) {
    MakeUpToDateDatabase();
    // A later run of the program: the second half runs, but finds nothing to change.
    DBInterface::Database_Initialize();
    // The hook did run, as the count below shows, and it saved its contest again. Zero changed
    // rows therefore also means that SaveContestDefinition leaves a row alone when it already
    // holds the same values.
    EXPECT_EQ(gLogDatabase->TotalChanges(), 0);
    EXPECT_EQ(registrations, 1);

    // The same database again in the same run: only the first steps.
    WriteDataFile("wl_cty.dat", "x");
    // From here nothing is closed or forgotten, so the next call finds the database it has already
    // initialized. The registration count must stay at 1, and the country file just placed must
    // not bring up a box.
    Platform::MsgBoxRecorder::Clear();
    // Tracing is on for this one call, so that TraceDepth can show that each trace entry opened on
    // the short path was closed again.
    gTraceLevel = TovoLoggerCommon::kTraceGeneral;
    DBInterface::Database_Initialize();
    gTraceLevel = 0;
    EXPECT_EQ(TovoLoggerCommon::TraceDepth(), 0);  // the early end closes its trace too
    EXPECT_EQ(gLogDatabase->TotalChanges(), 0);
    EXPECT_EQ(registrations, 1);
    EXPECT_TRUE(Platform::MsgBoxRecorder::Texts().isEmpty());
    // With a database open, its name is stored as a setting.
    EXPECT_EQ(Platform::IniFile(gIniFilePath).Read("Configurer", "Database Name"), DataFile("ham.db"));
}

// Each case starts from the same finished database, takes away one column and stores a different
// version. If the column is back after the start, the upgrade ran.
TEST_F(DatabaseInitTest, VersionDecidesWhetherTheSchemaIsUpgraded) {
    const QString current = QString::number(CommonWithVemb::VersionNumber());
    const QString newer = QString::number(CommonWithVemb::VersionNumber() + 1);
    const struct {
        QString stored;  // empty: no version row
        bool upgraded;
        QString after;
    } cases[] = {
        {current, false, current},
        {newer, false, newer},          // a newer program's database is not lowered
        {"10012010", true, current},    // always upgraded again
        {"1", true, current},
        {"abc", true, current},         // not a number: counts as 0
        {"", true, current},            // no row
    };
    MakeUpToDateDatabase();
    const QString pristine = DataFile("pristine.db");
    // MakeUpToDateDatabase has closed the handles, and SQLite folds its write-ahead log into the
    // main file when the last connection closes. Copying the one file is therefore enough.
    ASSERT_TRUE(QFile::copy(DataFile("ham.db"), pristine));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored.toStdString());
        // The handles must be closed before the file beneath them is replaced, and the name
        // forgotten, or the next start would take the short path and never look at the version.
        DBInterface::CloseLogDatabaseHandles();
        DBInterface::ForgetLastInitializedDatabase();
        QFile::remove(DataFile("ham.db"));
        QFile::copy(pristine, DataFile("ham.db"));
        // A column that only the upgrade brings back shows whether it ran.
        Prepare({"ALTER TABLE PacketSpots DROP COLUMN SunSet", "delete from Lookup where Type = 'DBVersion'"});
        // The old row was deleted above, so an empty entry simply leaves the database without a
        // version. For "1" the row is put back with that text, the upgrade runs and the row ends
        // up with the current number.
        if (!c.stored.isEmpty())
            Prepare({"insert into Lookup (Type, Key, Abbreviation) values ('DBVersion', 'DBVersion', '" + c.stored + "')"});
        DBInterface::Database_Initialize();
        EXPECT_EQ(gLogDatabase->HasColumn("PacketSpots", "SunSet"), c.upgraded);
        EXPECT_EQ(Version(), c.after);
        // The version row is replaced, not added to: it stays one row where there was one, and
        // becomes one row where there was none.
        EXPECT_EQ(Count("select count(*) from Lookup where Type = 'DBVersion'"), 1);
    }
}

// Three ways in which opening fails, and two ways of reporting it. A missing or read-only database
// shows a box, sets gIsShuttingDown and returns. A file that is no database shows a box and throws
// TovoError 2000.
TEST_F(DatabaseInitTest, MissingReadOnlyAndDamagedDatabases) {
    // Another database that cannot be found: back to the default one, and the program ends.
    DBInterface::gDatabaseName = DataFile("contest.db");
    DBInterface::Database_Initialize();
    EXPECT_TRUE(gIsShuttingDown);  // the program is asked to end
    EXPECT_FALSE(gLogDatabase);
    EXPECT_EQ(Platform::MsgBoxRecorder::Texts(),
              QStringList{"Reverting to ham.db because this database can not be found: " + DataFile("contest.db")});
    // Read back from the ini file itself, because the next start takes its database and contest
    // from there. All three values go back together: a contest number of the lost database would
    // mean nothing in ham.db.
    Platform::IniFile ini(gIniFilePath);
    EXPECT_EQ(ini.Read("Configurer", "Database Name"), "./ham.db");
    EXPECT_EQ(ini.Read("Configurer", "Contest NR"), "0");
    EXPECT_EQ(ini.Read("Configurer", "Contest Type"), "DX");

    // A read-only file.
    gIsShuttingDown = false;
    Platform::MsgBoxRecorder::Clear();
    DBInterface::gDatabaseName = DataFile("ro.db");
    // The file must be complete before its write permission is taken away. Since it exists, this
    // case gets past the check for a missing database and reaches the read-only one.
    DBInterface::CreateTemplateDatabase(DBInterface::gDatabaseName);
    QFile::setPermissions(DBInterface::gDatabaseName, QFile::ReadOwner | QFile::ReadUser);
    DBInterface::Database_Initialize();
    EXPECT_TRUE(gIsShuttingDown);
    EXPECT_EQ(Platform::MsgBoxRecorder::Texts(),
              QStringList{DataFile("ro.db") + " is read-only. Change its properties to remove this attribute"});

    // A file that is no database.
    Platform::MsgBoxRecorder::Clear();
    // 8192 bytes of "x" are not empty, but they lack the header text with which an SQLite file
    // begins.
    DBInterface::gDatabaseName = WriteDataFile("broken.db", QByteArray(8192, 'x'));
    try {
        DBInterface::Database_Initialize();
        FAIL() << "a damaged database opened";
    } catch (const TovoError& e) {
        EXPECT_EQ(e.Number(), 2000);
    }
    ASSERT_EQ(Platform::MsgBoxRecorder::Boxes().size(), 1u);
    EXPECT_EQ(Platform::MsgBoxRecorder::Boxes()[0].title, "Database Error");
    EXPECT_TRUE(Platform::MsgBoxRecorder::Boxes()[0].text.startsWith(
        DataFile("broken.db") + " cannot be opened as a log database: it is not a database file."));
}

TEST_F(DatabaseInitTest, DatabaseWithoutLogNumbersIsNumberedOnce) {
    DBInterface::CreateTemplateDatabase(DBInterface::gDatabaseName);
    // SQLite refuses to drop a column that an index or a view still uses, so CurrentContest and
    // ZUZORLog have to go before ContestNR can.
    Prepare({"DROP VIEW CurrentContest", "DROP INDEX ZUZORLog", "ALTER TABLE ZUZOR DROP COLUMN ContestNR",
             "ALTER TABLE ContestInstance DROP COLUMN ContestNR", "delete from ContestInstance",
             "insert into ContestInstance (ContestName, StartDate) values ('DX', '2020-01-01 00:00:00'), "
             "('CQWW', '2019-10-26 00:00:00'), ('ARRLDX', '2021-02-20 00:00:00')",
             "insert into ZUZOR (TS, Call, ContestName) values ('2019-10-26 01:00:00', 'W1AW', 'CQWW'), "
             "('2020-03-01 01:00:00', 'K1ABC', 'DX'), ('2021-02-20 01:00:00', 'DL1ABC', 'ARRLDX')",
             // The old list numbered its rows in a column "index".
             "DROP TABLE Lookup", "CREATE TABLE Lookup (\"index\" INTEGER, Type TEXT, Key TEXT, Abbreviation TEXT)",
             "insert into Lookup values (7, 'NODE', 'dxc.example.net', 'First'), (9, 'NODE', 'b.example.net', 'Second')"});
    // The answer must be queued before the start, since the question whether to upgrade comes up
    // inside Database_Initialize.
    Platform::MsgBoxRecorder::QueueAnswer(vbOK);
    DBInterface::Database_Initialize();
    EXPECT_FALSE(gIsShuttingDown);
    // DX gets 0 whatever its date. The others are numbered from 1 by start date, not by the order
    // of their rows: CQWW of 2019 becomes 1 and ARRLDX of 2021 becomes 2, although DX of 2020 lies
    // between them. Contacts take the number of the log that carries their ContestName.
    const struct {
        const char* name;
        int number;
    } logs[] = {{"CQWW", 1}, {"DX", 0}, {"ARRLDX", 2}};
    for (const auto& l : logs) {
        EXPECT_EQ(Count(QString("select ContestNR from ContestInstance where ContestName = '%1'").arg(l.name)), l.number);
        EXPECT_EQ(Count(QString("select ContestNR from ZUZOR where ContestName = '%1'").arg(l.name)), l.number);
    }
    // The old "index" value is carried over into AutoNR, so the second node keeps its 9 and is not
    // renumbered to 2.
    EXPECT_EQ(Count("select AutoNR from Lookup where Abbreviation = 'Second'"), 9);
    EXPECT_TRUE(gLogDatabase->HasColumn("Lookup", "SubType"));
    EXPECT_EQ(Platform::MsgBoxRecorder::Boxes().front().title, "DB Upgrade");
    EXPECT_TRUE(Platform::MsgBoxRecorder::Texts().contains("The database upgrade is complete."));

    // An operator who does not want the upgrade ends the program.
    DBInterface::CloseLogDatabaseHandles();
    DBInterface::ForgetLastInitializedDatabase();
    QFile::remove(DBInterface::gDatabaseName);
    DBInterface::CreateTemplateDatabase(DBInterface::gDatabaseName);
    // A ZUZOR table without ContestNR is enough to bring up the question; ContestInstance keeps
    // its column here.
    Prepare({"DROP VIEW CurrentContest", "DROP INDEX ZUZORLog", "ALTER TABLE ZUZOR DROP COLUMN ContestNR"});
    Platform::MsgBoxRecorder::QueueAnswer(vbCancel);
    DBInterface::Database_Initialize();
    EXPECT_TRUE(gIsShuttingDown);
}

// Each damaged file must give exactly one box with its own reason, throw error 2000, leave
// gLogDatabase empty and keep every byte. The last point matters because the operator may still
// recover contacts from the file.
TEST_F(DatabaseInitTest, DamagedFilesAreRefusedWithOneMessageAndLeftAsTheyWere) {
    DBInterface::CreateTemplateDatabase(DataFile("good.db"));
    const QByteArray good = ReadFile(DataFile("good.db"));
    // The loop below overwrites bytes 16384 to 49151, the fifth to the twelfth block of 4096. The
    // template must be larger than 16 such blocks, which keeps the loop inside the array and
    // leaves intact data behind the damage.
    ASSERT_GT(good.size(), 16 * 4096);
    QByteArray random(20000, '\0');
    // A fixed seed gives the same bytes on each run, so a failure can be repeated.
    QRandomGenerator generator(38);
    for (char& c : random) c = static_cast<char>(generator.bounded(256));
    QByteArray overwritten = good;  // the header intact, tables behind it scrambled
    for (qsizetype i = 4 * 4096; i < 12 * 4096; ++i) overwritten[i] = static_cast<char>(0xA5 ^ (i & 0x3F));
    {
        // The inner block closes this connection before the file is read into the table of cases
        // below. The result is a sound SQLite file that is refused only for what it lacks.
        auto other = DBInterface::Database::CreateEmpty(DataFile("other.db"));
        other->ExecuteStrict("create table Notes (Line TEXT)");
    }
    // Two reasons end in an open bracket because the detail that follows comes from the damage
    // found. The text is compared by its beginning, so that detail is left open.
    const struct {
        const char* what;
        QByteArray bytes;
        QString reason;
    } cases[] = {
        {"zero bytes", QByteArray(), "the file is empty."},
        {"random bytes", random, "it is not a database file."},
        {"cut in half", good.left(good.size() / 2), "it is damaged ("},
        {"pages overwritten", overwritten, "it is damaged ("},
        {"another program's database", ReadFile(DataFile("other.db")), "it holds no log (there is no table ZUZOR)."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DBInterface::CloseLogDatabaseHandles();
        DBInterface::ForgetLastInitializedDatabase();
        Platform::MsgBoxRecorder::Clear();
        QFile::remove(DataFile("ham.db"));
        DBInterface::gDatabaseName = WriteDataFile("ham.db", c.bytes);
        try {
            DBInterface::Database_Initialize();
            // ADD_FAILURE records the failure and goes on, so the remaining checks and cases still
            // run; FAIL would leave the whole test.
            ADD_FAILURE() << "opened";
        } catch (const TovoError& e) {
            EXPECT_EQ(e.Number(), 2000);
        }
        EXPECT_FALSE(gLogDatabase);
        ASSERT_EQ(Platform::MsgBoxRecorder::Boxes().size(), 1u) << Platform::MsgBoxRecorder::Texts().join("|").toStdString();
        const Platform::RecordedBox& box = Platform::MsgBoxRecorder::Boxes()[0];
        EXPECT_EQ(box.title, "Database Error");
        EXPECT_EQ(box.style, vbCritical);
        EXPECT_TRUE(box.text.startsWith(DataFile("ham.db") + " cannot be opened as a log database: " + c.reason))
            << box.text.toStdString();
        EXPECT_TRUE(box.text.contains("The program has not changed the file."));
        EXPECT_TRUE(box.text.contains("move or rename the file: the next start makes a new, empty ham.db."));
        EXPECT_TRUE(box.text.contains("sqlite3 \"" + DataFile("ham.db") + "\" .recover | sqlite3 recovered.db"));
        // Compares the whole content, so a repaired header or a template written into the empty
        // file would show up here.
        EXPECT_EQ(ReadFile(DataFile("ham.db")), c.bytes);
    }
}

// The upgrade has to be one transaction. The logs can be numbered, but the step for the Lookup
// table fails, and everything done before it must be undone with it.
TEST_F(DatabaseInitTest, AFailedUpgradeLeavesTheDatabaseAsItWas) {
    DBInterface::CreateTemplateDatabase(DBInterface::gDatabaseName);
    // Logs to number, but a list table without the old "index" column: the last step fails.
    Prepare({"DROP VIEW CurrentContest", "DROP INDEX ZUZORLog", "ALTER TABLE ZUZOR DROP COLUMN ContestNR",
             "ALTER TABLE ContestInstance DROP COLUMN ContestNR",
             "insert into ContestInstance (ContestName, StartDate) values ('CQWW', '2019-10-26 00:00:00')",
             "insert into ZUZOR (TS, Call, ContestName) values ('2019-10-26 01:00:00', 'W1AW', 'CQWW')"});
    // Counted through a connection that closes when the lambda returns, before the upgrade. This
    // is the number of rows that the Lookup table must still have after the failure.
    const int lookupRows = [&] {
        auto db = DBInterface::Database::Open(DBInterface::gDatabaseName);
        return db->Scalar("select count(*) from Lookup").toInt();
    }();
    Platform::MsgBoxRecorder::QueueAnswer(vbOK);
    DBInterface::Database_Initialize();
    EXPECT_TRUE(gIsShuttingDown);
    // Unlike a start with a missing database, this one leaves the database open, so the checks
    // below can read it through gLogDatabase.
    ASSERT_TRUE(gLogDatabase);
    // Depth 0 shows that the transaction was ended and not left open. The missing ContestNR
    // columns and the missing OldLookup table show that it was rolled back rather than committed
    // halfway.
    EXPECT_EQ(gLogDatabase->TransactionDepth(), 0);
    EXPECT_FALSE(gLogDatabase->HasColumn("ZUZOR", "ContestNR"));
    EXPECT_FALSE(gLogDatabase->HasColumn("ContestInstance", "ContestNR"));
    EXPECT_FALSE(gLogDatabase->HasTable("OldLookup"));
    EXPECT_EQ(Count("select count(*) from Lookup"), lookupRows);
    const QStringList texts = Platform::MsgBoxRecorder::Texts();
    // The two boxes are the question before the upgrade and the report of its failure; no message
    // of success may come between them.
    ASSERT_EQ(texts.size(), 2) << texts.join("|").toStdString();
    EXPECT_TRUE(texts[1].startsWith("The database upgrade failed: ")) << texts[1].toStdString();
    EXPECT_TRUE(texts[1].endsWith(DBInterface::gDatabaseName + " was left as it was. The program ends."));
}

TEST_F(DatabaseInitTest, ANewDatabaseHoldsTheCountryListOfTheDataFolder) {
    // TOVO_SOURCE_DIR must name the root of the source tree, or the fixture is not found and the
    // test stops at the next line.
    QFile fixture(qEnvironmentVariable("TOVO_SOURCE_DIR") + "/tests/logdb/fixtures/country_small.dat");
    ASSERT_TRUE(fixture.open(QIODevice::ReadOnly));
    const QString countryFile = WriteDataFile("wl_cty.dat", fixture.readAll());
    DBInterface::Database_Initialize();
    ASSERT_TRUE(gLogDatabase);
    EXPECT_EQ(Count("select count(*) from CTYDAT"), 11);
    EXPECT_EQ(Count("select count(*) from CtyPrefix"), 9);
    // No reload asked for at start, nor by the entry window's check.
    EXPECT_TRUE(Platform::MsgBoxRecorder::Texts().isEmpty()) << Platform::MsgBoxRecorder::Texts().join("|").toStdString();
    EXPECT_FALSE(DBInterface::IsCountryFileOutOfDate());
    EXPECT_TRUE(Platform::MsgBoxRecorder::Texts().isEmpty());

    // A newer file placed later is offered for import.
    QFile file(countryFile);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // Qt can set a file's time only while the file is open. One day ahead makes it newer than the
    // list that was just imported, whatever the clock's resolution.
    ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTimeUtc().addDays(1), QFileDevice::FileModificationTime));
    file.close();
    Platform::MsgBoxRecorder::QueueAnswer(vbNo);
    // The file is out of date, yet the result is false because the operator answered No. True
    // means that an import is wanted now, not merely that the file is newer.
    EXPECT_FALSE(DBInterface::IsCountryFileOutOfDate());
    ASSERT_EQ(Platform::MsgBoxRecorder::Boxes().size(), 1u);
    EXPECT_EQ(Platform::MsgBoxRecorder::Boxes()[0].title, "Out of Date Country File");

    // A country file that cannot be imported leaves the new database without a list, and
    // the start asks for an import.
    DBInterface::CloseLogDatabaseHandles();
    DBInterface::ForgetLastInitializedDatabase();
    QFile::remove(DataFile("ham.db"));
    // The bracket after ZZ1A is never closed, so the import fails on the second line, after a
    // country line that is well formed.
    WriteDataFile("wl_cty.dat", "Zed:  1: 2: EU: 0: 0: 0: ZZ:\n    ZZ,=ZZ1A(4;\n");
    Platform::MsgBoxRecorder::Clear();
    DBInterface::Database_Initialize();
    ASSERT_TRUE(gLogDatabase);
    // Nothing of the failed import may remain, neither the country read before the error nor the
    // CTYDAT row in Lookup.
    EXPECT_EQ(Count("select count(*) from CTYDAT"), 0);
    EXPECT_EQ(Count("select count(*) from Lookup where Type = 'CTYDAT'"), 0);
    ASSERT_FALSE(Platform::MsgBoxRecorder::Boxes().empty());
    EXPECT_EQ(Platform::MsgBoxRecorder::Boxes()[0].title, "Country file import required");
}

TEST_F(DatabaseInitTest, UpgradeRepairsListsAntennasAndMultiplierNames) {
    DBInterface::CreateTemplateDatabase(DBInterface::gDatabaseName);
    // An older database: none of the rows a new one brings.
    Prepare({"DROP TABLE Antennas", "DROP TABLE CallHist", "DROP TABLE Settings", "delete from Lookup",
             "delete from Contest",
             "insert into Contest (Name, Mode, Multiplier1Name, Multiplier2Name) values "
             "('AAA', 'CW', 'Section', 'Country'), ('IARU', 'CW', 'IARUZone', 'CQZone')",
             "insert into Contest (Name, Mode, Multiplier3Name) values ('BBB', 'SSB', 'N/A'), ('CCC', 'SSB', 'Zone')"});
    DBInterface::Database_Initialize();
    // All 16 antenna outputs, whatever the list table holds.
    EXPECT_EQ(Count("select count(*) from Antennas"), 16);
    // With 16 rows and 15 as the highest code, the outputs are counted from 0.
    EXPECT_EQ(Count("select max(Code) from Antennas"), 15);
    EXPECT_TRUE(gLogDatabase->HasTable("CallHist"));
    EXPECT_EQ(Count("select count(*) from pragma_index_list('CallHist') where name = 'Locator1'"), 1);
    EXPECT_TRUE(gLogDatabase->HasTable("Settings"));
    // The third multiplier name is filled up to the first row that has one.
    EXPECT_EQ(gLogDatabase->Scalar("select Multiplier3Name from Contest where Name = 'AAA'").toString(), "N/A");
    EXPECT_EQ(gLogDatabase->Scalar("select Multiplier3Name from Contest where Name = 'CCC'").toString(), "Zone");
    EXPECT_EQ(gLogDatabase->Scalar("select Multiplier1Name || ',' || Multiplier2Name from Contest where Name = 'AAA'")
                  .toString(),
              "Sect,CountryPrefix");
    // IARU has renames of its own: IARUZone becomes Sect and CQZone becomes ZN, and its mode
    // changes from CW to Both. That mode is also the mark that the renames have been done.
    EXPECT_EQ(gLogDatabase->Scalar("select Mode || ',' || Multiplier1Name || ',' || Multiplier2Name from Contest "
                                   "where Name = 'IARU'")
                  .toString(),
              "Both,Sect,ZN");

    // Once IARU says "Both", the renames are done for good.
    gLogDatabase->Execute("update Contest set Multiplier1Name = 'Section' where Name = 'AAA'");
    // Called directly, so the stored version, by now current, cannot hold the upgrade back. The
    // old name put in above must survive, because IARU already says Both.
    DBInterface::UpgradeDatabaseSchema();
    EXPECT_EQ(gLogDatabase->Scalar("select Multiplier1Name from Contest where Name = 'AAA'").toString(), "Section");
}

TEST_F(DatabaseInitTest, SettingsDefaultsAreReloadedWhenOlderThanTheProgram) {
    const struct {
        const char* tableVersion;
        int fileVersion;
        const char* after;
        bool warned;
    } cases[] = {
        {"150", 150, "150", false},  // current: left alone
        {"140", 150, "150", false},  // of an earlier release, 137 or above: reloaded too
        {"130", 140, "140", false},  // older: reloaded from the newer file
        {"130", 136, "130", true},   // older, but so is the file: a warning
    };
    MakeUpToDateDatabase();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tableVersion);
        DBInterface::CloseLogDatabaseHandles();
        DBInterface::ForgetLastInitializedDatabase();
        Platform::MsgBoxRecorder::Clear();
        // Each case writes its own table version over what the case before it left, so one
        // database serves all four.
        Prepare({QString("update Settings set \"Default\" = '%1' where Keyy = 'Version'").arg(c.tableVersion)});
        WriteDefaults(c.fileVersion);
        DBInterface::Database_Initialize();
        EXPECT_EQ(TableVersion(), c.after);
        bool warned = false;
        // Other boxes, such as those about the missing country file, may appear in the same start,
        // so the warning is looked for by its title and not by a count.
        for (const auto& box : Platform::MsgBoxRecorder::Boxes()) warned |= box.title == "Warning: File out of date";
        EXPECT_EQ(warned, c.warned);
    }
    // A database without the settings rows loads them at once.
    DBInterface::CloseLogDatabaseHandles();
    DBInterface::ForgetLastInitializedDatabase();
    Prepare({"delete from Settings"});
    // Version 120 would be too old to replace existing rows, but an empty table takes whatever the
    // file offers.
    WriteDefaults(120);
    DBInterface::Database_Initialize();
    EXPECT_EQ(TableVersion(), "120");
}

// A database made by an earlier build: the keys the defaults file gained since reach it, with
// or without a new release number, and what the operator set stays.
TEST_F(DatabaseInitTest, OldSettingsTableGetsTheKeysAddedSinceAndKeepsTheOperatorsValues) {
    // Writes the defaults file with or without one extra key. QString::arg fills the lowest marker
    // first, so the version goes to %1 although %2 stands earlier in the text.
    const auto defaults = [this](int version, bool withNewKey) {
        WriteDataFile("Default Settings.txt",
                      QString("Configurer, Database Name, ./ham.db\r\n"
                              "Configurer, Operator Beep, True\r\n"
                              "%2"
                              "Network, IsBroadcastContact, False\r\n"
                              "General, Version, %1\r\n")
                          .arg(version)
                          .arg(withNewKey ? "Configurer, Later Key, 7\r\n" : "")
                          .toUtf8());
    };
    // 139 is the release the table already holds and 141 is a later one; the new key has to arrive
    // in both cases.
    for (const int later : {139, 141}) {
        SCOPED_TRACE(later);
        defaults(139, false);
        DBInterface::Database_Initialize();
        CommonWithVemb::SaveSetting("Operator Beep", "False");
        DBInterface::CloseLogDatabaseHandles();
        DBInterface::ForgetLastInitializedDatabase();
        Platform::MsgBoxRecorder::Clear();

        defaults(later, true);
        DBInterface::Database_Initialize();
        EXPECT_EQ(TableVersion(), QString::number(later));
        // The fallback passed in is 0, so "7" can only have come from the row that was added. In
        // the same way, "False" for Operator Beep below wins over the fallback true.
        EXPECT_EQ(CommonWithVemb::GetSetting("Later Key", 0), "7");
        CommonWithVemb::SaveSetting("Later Key", 9);
        EXPECT_EQ(CommonWithVemb::GetSetting("Later Key", 0), "9");
        EXPECT_EQ(CommonWithVemb::GetSetting("Operator Beep", true), "False");
        EXPECT_FALSE(Platform::MsgBoxRecorder::Texts().join(" | ").contains("Can't find default"))
            << Platform::MsgBoxRecorder::Texts().join(" | ").toStdString();
        // Puts the key back to its default, because the next round expects to read "7" again.
        CommonWithVemb::SaveSetting("Later Key", 7);
        DBInterface::CloseLogDatabaseHandles();
        DBInterface::ForgetLastInitializedDatabase();
        QFile::remove(DataFile("ham.db"));
    }
}

TEST_F(DatabaseInitTest, CountryDataChecks) {
    MakeUpToDateDatabase();
    DBInterface::Database_Initialize();
    gLogDatabase->Execute("insert into Prefixes (Prefix, MasterPrefix) values ('K', 'K'), ('W', 'K')");
    gLogDatabase->Execute("insert into CTYDAT (MasterPrefix) values ('K')");
    // The inserts above leave IsStarred unset. The check turns the unset marks into 0 in both
    // tables and returns true as long as no prefix is starred; one row with 1, as set below, makes
    // it false.
    EXPECT_TRUE(DBInterface::CheckStarredPrefixes());
    EXPECT_EQ(Count("select count(*) from Prefixes where IsStarred = 0"), 2);
    EXPECT_EQ(Count("select count(*) from CTYDAT where IsStarred = 0"), 1);
    gLogDatabase->Execute("update Prefixes set IsStarred = 1 where Prefix = 'W'");
    EXPECT_FALSE(DBInterface::CheckStarredPrefixes());

    // No country file: the warning, and no question.
    Platform::MsgBoxRecorder::Clear();
    EXPECT_FALSE(DBInterface::IsCountryFileOutOfDate());
    ASSERT_EQ(Platform::MsgBoxRecorder::Boxes().size(), 1u);
    EXPECT_EQ(Platform::MsgBoxRecorder::Boxes()[0].title, "Country File Import Required");

    // A country file newer than the imported data: the operator is asked.
    WriteDataFile("wl_cty.dat", "K: ...");
    // The stored date is compared with that of the file. 2001 lies before the file just written,
    // so the operator is asked, and his Yes makes the result true. With 2999 the file counts as
    // older and no box appears.
    DBInterface::SetCountryFileDate("2001-01-01 00:00:00");
    Platform::MsgBoxRecorder::Clear();
    Platform::MsgBoxRecorder::QueueAnswer(vbYes);
    EXPECT_TRUE(DBInterface::IsCountryFileOutOfDate());
    EXPECT_EQ(Platform::MsgBoxRecorder::Boxes()[0].title, "Out of Date Country File");
    DBInterface::SetCountryFileDate("2999-01-01 00:00:00");
    Platform::MsgBoxRecorder::Clear();
    EXPECT_FALSE(DBInterface::IsCountryFileOutOfDate());
    EXPECT_TRUE(Platform::MsgBoxRecorder::Texts().isEmpty());
}

// The reminder comes up while Station still holds the club name from the template, and it stops as
// soon as any other name is stored.
TEST_F(DatabaseInitTest, ClubCheckNamesTheTemplateClub) {
    MakeUpToDateDatabase();
    DBInterface::Database_Initialize();
    Platform::MsgBoxRecorder::Clear();
    DBInterface::CheckClubName();
    ASSERT_EQ(Platform::MsgBoxRecorder::Boxes().size(), 1u);
    EXPECT_EQ(Platform::MsgBoxRecorder::Boxes()[0].title, "Check your club information");
    EXPECT_TRUE(Platform::MsgBoxRecorder::Boxes()[0].text.startsWith("Your current club is " +
                                                                     DBInterface::kTemplateClubName + "."));
    gLogDatabase->Execute("update Station set Club = 'Potomac Valley'");
    Platform::MsgBoxRecorder::Clear();
    DBInterface::CheckClubName();
    EXPECT_TRUE(Platform::MsgBoxRecorder::Texts().isEmpty());
}

}  // namespace
