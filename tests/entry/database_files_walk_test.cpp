// An operator starts a fresh database, copies the current one and switches between them from
// the File menu of a program started on an empty data folder; the files are checked with the
// sqlite3 tool and the settings file with crudini, as an outside reader sees them.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QProcess>
#include <QStandardPaths>
#include <csignal>
#include <functional>
#include <sys/resource.h>

#include "contest/contest_instance.h"
#include "core/globals.h"
#include "app/program_startup.h"
#include "core/settings_store.h"
#include "station/station.h"
#include "core/status_trace.h"
#include "entry/entry_menus.h"
#include "entry/entry_window.h"
#include "entry/globals.h"
#include "logdb/contact_persistence.h"
#include "logdb/database_init.h"
#include "logdb/globals.h"
#include "logdb/shared_routines.h"
#include "platform/file_dialog.h"
#include "platform/instance_lock.h"
#include "platform/msg_box.h"
#include "tests/support/program_state_fixture.h"
#include "tests/support/peer_skip.h"

using Platform::FileDialogRecorder;
using Platform::MsgBoxRecorder;

namespace {

// Drives the File menu by queuing an answer for the recorded file dialog, triggering the action
// and comparing the program's globals, the recorded message boxes and the files on disk. SetUp
// starts the program, keeps the path of its database in current and fills that database with rows
// that the tests later count or hash. TearDown ends the program and resets the process-wide hooks,
// recorders and database handles, since they would otherwise reach into the next test. An answer
// has to be queued before the action is triggered, and the message recorder has to be cleared
// before a step whose boxes are counted.
bool HaveTool(const char* name) { return !QStandardPaths::findExecutable(name).isEmpty(); }

class DatabaseFilesWalk : public TestSupport::ProgramStateTest {
protected:
    void SetUp() override {
        // This check stands before the base SetUp, so a skipped test leaves w null and TearDown
        // returns without ending a program that was never started.
        if (!HaveTool("sqlite3") || !HaveTool("crudini")) TOVO_SKIP_WITHOUT_PEER() << "sqlite3 or crudini is not installed";
        ProgramStateTest::SetUp();
        MsgBoxRecorder::Clear();
        FileDialogRecorder::Clear();
        EntryWindowStart::Install();
        // Set before Main runs, because the first entry window is asked for right after it and has
        // to be an EntryWindow.
        SharedCode::gLoadFirstEntryWindowHook = EntryWindowStart::LoadFirstEntryWindow;
        ASSERT_TRUE(SharedCode::Main());
        w = dynamic_cast<EntryWindow*>(SharedCode::FirstEntryWindow());
        ASSERT_NE(w, nullptr);
        w->show();
        QCoreApplication::processEvents();
        // Taken before any menu command, so it goes on naming the database of the start after
        // gDatabaseName has moved to another file.
        current = DBInterface::gDatabaseName;
        // What a database in use holds: contacts of two logs, spots, call history, a list.
        auto& db = *DBInterface::gLogDatabase;
        // Clears whatever logs the start made except number -1, so that the numbers 3 and 4
        // inserted next are free and the log list is known.
        db.Execute("delete from ContestInstance where ContestNR <> -1");
        // Log 3 becomes the log in use and holds both contacts. Log 4 stays empty; it is there so
        // that the first test can see a further log disappear from a new database.
        for (int nr : {3, 4})
            db.Execute("insert into ContestInstance (ContestName, StartDate, ContestNR, OperatorCategory, "
                       "BandCategory, PowerCategory, ModeCategory, OverlayCategory, SentExchange, SubType) values "
                       "('CQWWCW', '2026-11-28 00:00:00', ?, 'SINGLE-OP', 'ALL', 'LOW', 'CW', 'N/A', '14', ' ')",
                       {nr});
        for (const char* call : {"K1ABC", "DL1AA"})
            db.Execute("insert into ZUZOR (TS, Call, ContestNR, Band, Mode) values ('2026-11-28 00:01:00', ?, 3, 14, "
                       "'CW')",
                       {QString(call)});
        // This one spot matters to the failure test: its delete trigger fires per row, so an empty
        // PacketSpots table would let the removal succeed.
        db.Execute("insert into PacketSpots (Call, Freq, TS) values ('W1AW', 14025, '2026-11-28 00:00:00')");
        for (const char* call : {"K1ABC", "DL1AA"})
            db.Execute("insert into CallHist (Call, Name) values (?, 'OP')", {QString(call)});
        db.Execute("insert into Lookup (Type, Abbreviation, Key) values ('NODE', 'DX1', 'node.example:7300')");
        // The call is changed by SQL, past the station object, so the load that follows is what
        // brings gStation in line with the table.
        db.Execute("update Station set Call = 'K1TEST'");
        gStation->LoadStationInfo();
        gStation->SetCurrentContestInstance(DBInterface::GetContestInstance({}, {}, 3));
        // Set to something other than DX, so that the change to DX after creating a database can
        // be seen.
        gContestType = "CQWWCW";
        // Boxes shown during the start are dropped; the tests count only their own.
        MsgBoxRecorder::Clear();
    }
    void TearDown() override {
        if (!w) return;
        SharedCode::EndProgram();
        SharedCode::gLoadFirstEntryWindowHook = nullptr;
        // The open-database test puts lambdas here that refer to its local counters, so neither
        // hook may outlive that test.
        DBInterface::gShowLogTypeSelectionHook = nullptr;
        DBInterface::gLoadSectionListsHook = nullptr;
        gEntryWindowHooks = EntryWindowHooks{};
        gEntryMenuTargets = EntryMenuTargets{};
        DBInterface::CloseLogDatabaseHandles();
        // Opening the database that was initialized last does only the first half of the work, as
        // the open test shows. Forgetting it lets the next test begin with a full opening.
        DBInterface::ForgetLastInitializedDatabase();
        TovoLoggerCommon::ResetTrace();
        gIniFilePath.clear();
        MsgBoxRecorder::Clear();
        FileDialogRecorder::Clear();
        ProgramStateTest::TearDown();
    }

    // The menu item chosen, its file dialog answered by path ("" cancels it).
    void Choose(const char* name, const QString& path) {
        // An empty path queues nothing, and the recorder then answers the dialog as cancelled.
        if (!path.isEmpty()) FileDialogRecorder::QueueAnswer(path);
        QAction* item = w->MenuItem(name);
        // A fatal failure here leaves only this helper; the calling test carries on with its next
        // line.
        ASSERT_NE(item, nullptr) << name;
        item->trigger();
    }
    // A query answered by the sqlite3 tool, lines joined by ";".
    static QString Sql(const QString& path, const QString& query) {
        QProcess p;
        p.start("sqlite3", {path, query});
        EXPECT_TRUE(p.waitForFinished(20000));
        // The tool prints one row per line with columns parted by "|", so the rows (a, 1) and (b,
        // 2) become "a|1;b|2". Trimming comes first, as the last newline would otherwise turn into
        // a closing semicolon.
        return QString::fromUtf8(p.readAllStandardOutput()).trimmed().replace('\n', ';');
    }
    // The content of a table in a fixed order: the count and a checksum of every value.
    static QString Content(const QString& path, const QString& query) {
        QProcess p;
        p.start("sqlite3", {"-csv", path, query});
        EXPECT_TRUE(p.waitForFinished(20000));
        const QByteArray out = p.readAllStandardOutput();
        // Two one-line rows give "2 " and forty hex digits. The checksum depends on row order, so
        // two results can be compared only if the query fixes that order; the count tells a reader
        // of a failure whether rows are missing or values differ.
        return QString::number(out.count('\n')) + " " +
               QCryptographicHash::hash(out, QCryptographicHash::Sha1).toHex();
    }
    // The kept lists, station data, contests and call history of a database.
    static QStringList KeptContent(const QString& path) {
        return {Content(path, "select Type, Key, Abbreviation, SubType from Lookup order by 1, 2, 3, 4"),
                Content(path, "select * from Contest order by Name"), Content(path, "select * from Station"),
                Content(path, "select * from CallHist order by Call")};
    }
    static QString Crudini(const QString& section, const QString& key) {
        QProcess p;
        // Reads the settings file itself, so a value that the program holds only in memory does
        // not count as stored.
        p.start("crudini", {"--get", gIniFilePath, section, key});
        EXPECT_TRUE(p.waitForFinished(10000));
        return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    }
    // The lock is a file whose path is derived from the database's path, so the tests look for
    // that file to tell which database is held.
    static QString LockOf(const QString& path) { return Platform::InstanceLock::LockPathFor(path); }
    QStringList Titles() const {
        QStringList titles;
        for (const auto& b : MsgBoxRecorder::Boxes()) titles << b.title;
        return titles;
    }
    // The current database is still the one in use, with its lock, and works.
    void ExpectStillInUse() {
        EXPECT_EQ(DBInterface::gDatabaseName, current);
        ASSERT_TRUE(DBInterface::gLogDatabase);
        // Comparing QFileInfo objects compares the files they refer to, so another spelling of the
        // same path still passes.
        EXPECT_EQ(QFileInfo(DBInterface::gLogDatabase->Path()), QFileInfo(current));
        EXPECT_TRUE(QFile::exists(LockOf(current)));
        // One changed row shows that the handle is open and writable. The value is the one SetUp
        // wrote, so the check leaves the data as it was and can be repeated after each refused
        // command.
        EXPECT_EQ(DBInterface::gLogDatabase->Execute("update Station set Call = 'K1TEST'"), 1);
        EXPECT_EQ(CommonWithVemb::GetSetting("Database Name", ""), current);
    }
    // No working file of the operations is left in the data folder.
    void ExpectNoWorkFiles() {
        // The two patterns cover the temporary names looked for here, such as hamtemp.db, whatever
        // their ending.
        const QStringList left = QDir(DataDir()).entryList({"hamtemp*", "temp$$$$*"}, QDir::Files);
        EXPECT_TRUE(left.isEmpty()) << left.join(" ").toStdString();
    }

    // Null until SetUp has found the window. The fixture never deletes it; TearDown ends the
    // program instead.
    EntryWindow* w = nullptr;
    QString current;
};

TEST_F(DatabaseFilesWalk, NewDatabaseKeepsListsStationAndCallHistoryAndStartsWithOneDxLog) {
    // Hashed before the command runs, so the new file is measured against what the old one held at
    // that moment.
    const QStringList kept = KeptContent(current);
    const QString x = DataFile("x.db");
    Choose("mnu_FileCreate", x);
    EXPECT_TRUE(MsgBoxRecorder::Boxes().empty()) << MsgBoxRecorder::Texts().join(" / ").toStdString();
    ASSERT_EQ(FileDialogRecorder::Requests().size(), 1u);
    EXPECT_EQ(FileDialogRecorder::Requests()[0].title, "Create New Database");
    EXPECT_EQ(FileDialogRecorder::Requests()[0].fileName, "New.db");
    EXPECT_TRUE(FileDialogRecorder::Requests()[0].save);

    EXPECT_EQ(Sql(x, "select count(*) from ZUZOR"), "0");
    EXPECT_EQ(Sql(x, "select count(*) from PacketSpots"), "0");
    // The current log (number 3) became the new database's DX log; the deleted-contacts log is back.
    EXPECT_EQ(Sql(x, "select ContestName, StartDate, ContestNR, PowerCategory from ContestInstance order by ContestNR"),
              "DELETEDQS|1900-01-01 00:00:00|-1|HIGH;DX|1900-01-01 00:00:00|3|LOW");
    EXPECT_EQ(KeptContent(x), kept);
    EXPECT_EQ(Sql(x, "PRAGMA integrity_check"), "ok");

    // The program works on x.db from now on, and the next start opens it.
    EXPECT_EQ(DBInterface::gDatabaseName, x);
    EXPECT_EQ(Crudini("Configurer", "Database Name"), x);
    EXPECT_EQ(gStation->CurrentContestInstance()->ContestNR(), 3);
    EXPECT_EQ(gContestType, "DX");
    EXPECT_EQ(w->mnuSetLogType->text(), "New Log in Database: " + x);
    EXPECT_EQ(w->mnu_FileOpenLog->text(), "Open Log in Database: " + x);
    EXPECT_EQ(w->StatusPanels[0]->text(), x + " created.");
    // Written through the program's own handle and read back by a separate process, which shows
    // both that the handle points to x.db and that the row is committed.
    DBInterface::gLogDatabase->Execute("insert into ZUZOR (TS, Call, ContestNR, Band, Mode) values "
                                       "('2026-12-01 00:00:00', 'W9NEW', 3, 7, 'CW')");
    EXPECT_EQ(Sql(x, "select Call from ZUZOR"), "W9NEW");
    // The lock went with the database; the old one is as it was.
    EXPECT_TRUE(QFile::exists(LockOf(x)));
    EXPECT_FALSE(QFile::exists(LockOf(current)));
    // Both contacts of SetUp are still there, so the emptying was done on the new file and not on
    // the one it came from.
    EXPECT_EQ(Sql(current, "select count(*) from ZUZOR"), "2");
    EXPECT_TRUE(gSuspendRadioTimeout);
    ExpectNoWorkFiles();
}

// The cases run in order against one running program, so what a case leaves behind is still there
// for the next. After each one x.db must be absent and the current database must still work.
TEST_F(DatabaseFilesWalk, ARefusedOrFailedNewDatabaseLeavesTheCurrentOneInUse) {
    struct Case {
        const char* name;
        std::function<void()> before;
        QString target;
        QString title;  // "" for no message
        QString text;   // the message's beginning
    };
    const QString x = DataFile("x.db");
    const Case cases[] = {
        {"cancelled", [] {}, "", "", ""},
        {"exists", [&] { WriteDataFile("exists.db", "mine"); }, DataFile("exists.db"), "Create New Database Error",
         DataFile("exists.db") + " already exists. \r\r Can not create a new database with the same name."},
        {"working file present", [&] { WriteDataFile("hamtemp.db", "someone's"); }, x, "Error copying database",
         "'hamtemp.db' already exists.  Please rename it before proceeding"},
        // The spots cannot be removed from the new file: the step fails half-way.
        {"fails half-way",
         [&] {
             // The file left by the case before would stop this one at the working-file check,
             // before it reaches the step that is meant to fail.
             QFile::remove(DataFile("hamtemp.db"));
             // The trigger is created in the current database, yet it makes the clearing of the
             // new file fail, because the new file starts with the same schema.
             DBInterface::gLogDatabase->Execute(
                 "create trigger KeepSpots before delete on PacketSpots begin select raise(abort, 'kept'); end");
         },
         x, "Create New Database Error", "The new database " + x + " could not be created: removing the logs from"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MsgBoxRecorder::Clear();
        c.before();
        Choose("mnu_FileCreate", c.target);
        if (c.title.isEmpty()) {
            EXPECT_TRUE(MsgBoxRecorder::Boxes().empty());
        } else {
            ASSERT_EQ(MsgBoxRecorder::Boxes().size(), 1u) << MsgBoxRecorder::Texts().join(" / ").toStdString();
            EXPECT_EQ(MsgBoxRecorder::Boxes()[0].title, c.title);
            // Only the beginning is compared, as the half-way failure goes on with details of the
            // failed step.
            EXPECT_TRUE(MsgBoxRecorder::Boxes()[0].text.startsWith(c.text))
                << MsgBoxRecorder::Boxes()[0].text.toStdString();
            // The style combines several flags in one number, so the icon is masked out and the
            // button bits do not matter.
            EXPECT_EQ(MsgBoxRecorder::Boxes()[0].style & vbCritical, vbCritical);
        }
        EXPECT_FALSE(QFile::exists(x));
        ExpectStillInUse();
    }
    // The recorder is cleared at the top of the loop, not at its end, so this still reads the box
    // of the last case, the half-way failure.
    EXPECT_TRUE(MsgBoxRecorder::Boxes()[0].text.endsWith("The database " + current + " stays in use."));
    EXPECT_EQ(Sql(current, "select count(*) from ZUZOR"), "2");
    EXPECT_EQ(Sql(current, "select count(*) from PacketSpots"), "1");
    ExpectNoWorkFiles();
}

TEST_F(DatabaseFilesWalk, CopyWritesACompactedCopyAndTheCurrentDatabaseStaysCurrent) {
    const QString copy = DataFile("copy.db");
    Choose("mnu_FileCopyDatabase", copy);
    EXPECT_TRUE(MsgBoxRecorder::Boxes().empty()) << MsgBoxRecorder::Texts().join(" / ").toStdString();
    EXPECT_EQ(FileDialogRecorder::Requests().at(0).title, "Database Copy");
    EXPECT_EQ(w->StatusPanels[0]->text(), "DB copied - File/Open to use");
    for (const char* table : {"ZUZOR", "PacketSpots", "ContestInstance", "Lookup", "CallHist", "Contest", "Station"}) {
        // SQLite promises no row order without a sort, and the copy is a rewritten file, so both
        // sides are sorted by their first two columns before they are hashed.
        const QString all = QString("select * from %1 order by 1, 2").arg(table);
        EXPECT_EQ(Content(copy, all), Content(current, all)) << table;
    }
    EXPECT_EQ(Sql(copy, "PRAGMA integrity_check"), "ok");
    ExpectStillInUse();
    // The copy is only written, not taken into use, so it must not hold a lock.
    EXPECT_FALSE(QFile::exists(LockOf(copy)));

    // The copy's name taken: refused.
    MsgBoxRecorder::Clear();
    Choose("mnu_FileCopyDatabase", copy);
    EXPECT_EQ(MsgBoxRecorder::Texts(), QStringList{copy + " already exists.  Choose another name."});
    EXPECT_EQ(Titles(), QStringList{"Can 't Copy Database!"});
    // Cancelled: nothing.
    MsgBoxRecorder::Clear();
    Choose("mnu_FileCopyDatabase", "");
    EXPECT_TRUE(MsgBoxRecorder::Boxes().empty());
    ExpectNoWorkFiles();
}

TEST_F(DatabaseFilesWalk, ACopyThatFailsHalfWayLeavesNoFileAndTheCurrentDatabaseInUse) {
    // The disk fills up half-way through the copy: no file may grow past half the database.
    const qint64 size = QFileInfo(current).size();
    // Keeps the limit set below above 32 KiB, which leaves room for small files while the copy of
    // the whole database cannot fit.
    ASSERT_GT(size, 64 * 1024);
    // Passing the file size limit raises this signal, whose default action ends the process.
    // Ignored, it lets the write fail with an error that the copy can report.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit half = old;
    // Only the soft limit is lowered: a database of 200000 bytes gives a limit of 100000. The hard
    // limit stays, so the old value can be put back without special rights.
    half.rlim_cur = rlim_t(size / 2);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &half), 0);
    const QString copy = DataFile("copy.db");
    Choose("mnu_FileCopyDatabase", copy);
    // Put back before the first assertion, which could leave the test early and keep the limit for
    // the rest of the process.
    setrlimit(RLIMIT_FSIZE, &old);

    ASSERT_EQ(MsgBoxRecorder::Boxes().size(), 1u);
    EXPECT_EQ(Titles(), QStringList{"Can 't Copy Database!"});
    EXPECT_TRUE(MsgBoxRecorder::Boxes()[0].text.startsWith("The copy " + copy + " could not be written: copying"))
        << MsgBoxRecorder::Boxes()[0].text.toStdString();
    EXPECT_FALSE(QFile::exists(copy));
    ExpectNoWorkFiles();
    ExpectStillInUse();
    // The panel is still empty, so the "DB copied" text is not shown for a failed copy.
    EXPECT_EQ(w->StatusPanels[0]->text(), "");
}

TEST_F(DatabaseFilesWalk, OpenDatabaseSwitchesToAnotherAndRefusesTheTemplateAndMissingFiles) {
    const QString other = DataFile("other.db");
    // The second database is made with the program's own copy command, so it has a full schema and
    // a log to choose.
    Choose("mnu_FileCopyDatabase", other);
    {
        // The inner scope ends this handle before the menu opens the same file.
        auto db = DBInterface::Database::Open(other);
        // A copy would otherwise carry K1TEST like the current database, and the switch could not
        // be told from the station's call.
        db->Execute("update Station set Call = 'W1OTHER'");
    }
    int logDialogs = 0;
    DBInterface::gShowLogTypeSelectionHook = [&] { ++logDialogs; };
    // Counts the loading of the section lists, which stands for the second half of an opening: it
    // runs for a newly opened database and not for the same one again.
    int secondHalves = 0;
    DBInterface::gLoadSectionListsHook = [&] { ++secondHalves; };

    // Refused before anything changes.
    WriteDataFile("MyHamNew.db", "");
    struct Case {
        QString path;
        QString text;
        QString title;
    };
    const Case refused[] = {
        {DataFile("MyHamNew.db"), "Hamnew.db may be not be opened as a database.", ""},
        {DataFile("gone.db"),
         "The database that you are trying to open does not exist: " + DataFile("gone.db") +
             "\rTo create a new database, use the menu selection \"File, New Database\".",
         "Database File Open Error"},
        {"", "", ""},
    };
    for (const Case& c : refused) {
        MsgBoxRecorder::Clear();
        Choose("mnu_FileOpen", c.path);
        if (c.text.isEmpty()) {
            EXPECT_TRUE(MsgBoxRecorder::Boxes().empty());
        } else {
            EXPECT_EQ(MsgBoxRecorder::Texts(), QStringList{c.text});
            // An empty title in the table means that the title is not compared, not that it must
            // be empty.
            if (!c.title.isEmpty()) EXPECT_EQ(Titles(), QStringList{c.title});
        }
        ExpectStillInUse();
    }
    // A file that is no database: its opening fails and the current database stays.
    MsgBoxRecorder::Clear();
    Choose("mnu_FileOpen", WriteDataFile("junk.db", "not a database"));
    ASSERT_FALSE(MsgBoxRecorder::Boxes().empty());
    // Only the last box is compared, since the failed opening may report more before it.
    EXPECT_EQ(MsgBoxRecorder::Texts().last(), "Error opening " + DataFile("junk.db"));
    EXPECT_EQ(Titles().last(), "Open Error");
    ExpectStillInUse();
    EXPECT_TRUE(QFile::exists(LockOf(current)));
    EXPECT_FALSE(QFile::exists(LockOf(DataFile("junk.db"))));
    // Still zero after the refusals, the cancel and the failed opening: none of them got as far as
    // choosing a log.
    EXPECT_EQ(logDialogs, 0);
    EXPECT_EQ(FileDialogRecorder::Requests().back().title, "Open Existing Database");
    EXPECT_EQ(FileDialogRecorder::Requests().back().filter, "Log databases (*.db)|*.db|");
    EXPECT_FALSE(FileDialogRecorder::Requests().back().save);

    // Another database: its station, a log chosen, its name stored, its lock held.
    MsgBoxRecorder::Clear();
    Choose("mnu_FileOpen", other);
    EXPECT_TRUE(MsgBoxRecorder::Boxes().empty()) << MsgBoxRecorder::Texts().join(" / ").toStdString();
    EXPECT_EQ(DBInterface::gDatabaseName, other);
    EXPECT_EQ(QFileInfo(DBInterface::gLogDatabase->Path()), QFileInfo(other));
    EXPECT_EQ(gStation->MyCall(), "W1OTHER");
    EXPECT_EQ(w->StatusPanels[0]->text(), "This database is for W1OTHER");
    EXPECT_EQ(Crudini("Configurer", "Database Name"), other);
    EXPECT_TRUE(QFile::exists(LockOf(other)));
    EXPECT_FALSE(QFile::exists(LockOf(current)));
    EXPECT_EQ(logDialogs, 1);
    EXPECT_EQ(secondHalves, 1);

    // The same database again: only the first half of its opening.
    Choose("mnu_FileOpen", other);
    // The log choice is offered once more, while the section lists, already loaded for this
    // database, are not loaded again.
    EXPECT_EQ(logDialogs, 2);
    EXPECT_EQ(secondHalves, 1);
    EXPECT_EQ(DBInterface::gDatabaseName, other);
}

}  // namespace
