// The real program started on a fresh data folder and on bad ground: a damaged log database,
// one that needs an upgrade, a data folder it cannot write. Each run is a separate tovo-logger
// process on its own data folder; its message boxes are answered and written down through
// the environment.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QThread>
#include <functional>
#include <unistd.h>

#include "logdb/template_database.h"
#include "platform/msg_box.h"
#include "tests/support/program_process.h"
#include "tests/support/program_state_fixture.h"
#include "tests/support/peer_skip.h"

namespace {

// A file that is missing or cannot be opened reads as empty, just as an empty file does. Boxes()
// counts on this: no log yet means no boxes yet.
QByteArray ReadFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// One line of the box log. The answer is the button's number written as text, so tests compare it
// with QString::number(vbCancel).
struct Box {
    QString answer, title, text;
};

// The defaults describe a run that never started: not ended, CrashExit and code -1, so none of
// them can pass for an ordinary end.
struct ProcessRun {
    bool ended = false;  // by itself, within the time allowed
    QProcess::ExitStatus status = QProcess::CrashExit;
    int code = -1;
    QList<Box> boxes;
    QString errors;
};

class StartProcessTest : public TestSupport::ProgramStateTest {
protected:
    QString Program() const { return QCoreApplication::applicationDirPath() + "/tovo-logger"; }
    // The log has a fixed place apart from the home folder given to Environment(), so boxes can be
    // recorded even when that home cannot be written.
    QString BoxLog() const { return DataFile("boxes.log"); }

    // Builds on the environment of the test process and overrides what matters here.
    // TOVO_DEVELOPMENT is taken out so that a setting in the developer's shell does not reach the
    // program.
    QProcessEnvironment Environment(const QString& home, const QString& answers = {}) const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("TOVO_LOGGER_HOME", home);
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("TOVO_TESTING", "1");
        env.insert("TOVO_MSGBOX_LOG", BoxLog());
        env.remove("TOVO_DEVELOPMENT");
        if (!answers.isEmpty()) env.insert("TOVO_MSGBOX_ANSWERS", answers);
        return env;
    }

    // Reads the log anew at each call, so it can be polled while the program runs. The first two
    // tabs separate the fields and later ones belong to the text: "1<tab>Title<tab>a<tab>b" gives
    // answer "1", title "Title" and text "a<tab>b". value() yields an empty string for a field
    // that is not there.
    QList<Box> Boxes() const {
        QList<Box> boxes;
        for (const QString& line : QString::fromUtf8(ReadFile(BoxLog())).split('\n', Qt::SkipEmptyParts)) {
            const QStringList f = line.split('\t');
            boxes << Box{f.value(0), f.value(1), f.mid(2).join('\t')};
        }
        return boxes;
    }

    // Starts the program and waits for it to end by itself.
    ProcessRun Start(const QString& home, const QString& answers = {}) {
        // Runs of one test share the log; without this the boxes of an earlier run would be
        // counted again.
        QFile::remove(BoxLog());
        QProcess p;
        p.setProcessEnvironment(Environment(home, answers));
        p.start(Program(), {});
        ProcessRun run;
        if (!p.waitForStarted(5000)) return run;
        // Taken before KillProgram, so that an end brought about there does not count as the
        // program ending by itself. A program still running after 30 s, for example one waiting at
        // a box, leaves this false.
        run.ended = p.waitForFinished(30000);
        TestSupport::KillProgram(p, home);
        run.status = p.exitStatus();
        run.code = p.exitCode();
        run.boxes = Boxes();
        run.errors = QString::fromUtf8(p.readAllStandardError());
        return run;
    }

    // Shortens the boxes for failure messages: title and the first 80 characters of the text,
    // joined by " | ".
    static QString Titles(const QList<Box>& boxes) {
        QStringList t;
        for (const Box& b : boxes) t << b.title + ": " + b.text.left(80);
        return t.join(" | ");
    }

    // A log database as the program makes it, in a folder of its own.
    QByteArray TemplateDatabase() {
        const QString path = DataFile("template/ham.db");
        QDir().mkpath(DataFile("template"));
        // Made at the first call only; later calls return the bytes of the same file. Tests write
        // these bytes to their own ham.db, so the template itself is not the database a run works
        // on.
        if (!QFileInfo::exists(path)) DBInterface::CreateTemplateDatabase(path);
        return ReadFile(path);
    }
};

TEST_F(StartProcessTest, AFreshStartHoldsTheShippedCountryListAndOffersANewerFile) {
    const QString shipped = QCoreApplication::applicationDirPath() + "/data/wl_cty.dat.init";
    if (!QFileInfo::exists(shipped)) TOVO_SKIP_WITHOUT_PEER() << "no shipped country file (package hamradio-files)";
    const QString home = DataFile("fresh");
    QDir().mkpath(home);
    // The station dialog of the placeholder call stays closed, so the load runs to its end.
    QFile(home + "/I am QQ0QQQ.txt").open(QIODevice::WriteOnly);
    const QString sqlite3 = QStandardPaths::findExecutable("sqlite3");
    ASSERT_FALSE(sqlite3.isEmpty());
    // Opens the database read-only, so that looking cannot change it. Missing or unreadable output
    // becomes 0, which fails each of the checks below.
    auto count = [&](const QString& sql) {
        QProcess p;
        p.start(sqlite3, {"-readonly", home + "/ham.db", sql});
        p.waitForFinished(10000);
        return QString::fromUtf8(p.readAllStandardOutput()).trimmed().toInt();
    };
    // Runs the program until done() holds, at most 30 s or until it ends early, then asks it to
    // terminate and returns its boxes. Start() does not fit here, because this program keeps
    // running after a good start.
    auto runUntil = [&](const std::function<bool()>& done) {
        QFile::remove(BoxLog());
        QProcess p;
        p.setProcessEnvironment(Environment(home));
        p.start(Program(), {});
        EXPECT_TRUE(p.waitForStarted(5000));
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 30000 && p.state() == QProcess::Running && !done()) QThread::msleep(50);
        // Calls done() once more, so a condition must stay true once it has been met. The
        // condition with the 1500 ms pause therefore waits twice, about 3 s in all, before the
        // program is told to end.
        EXPECT_TRUE(done()) << Titles(Boxes()).toStdString();
        p.terminate();
        EXPECT_TRUE(p.waitForFinished(10000));
        // A process killed by the signal would report CrashExit, so NormalExit shows that the
        // program handled the request and left by itself.
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
        TestSupport::KillProgram(p, home);
        return Boxes();
    };
    auto hasBox = [&](const QString& title) {
        for (const Box& b : Boxes())
            if (b.title == title) return true;
        return false;
    };
    // Past the opening of the database once it notes the version run; the rest of the load
    // (the entry window's own country check) follows within moments.
    QList<Box> boxes = runUntil([&] {
        // Until the program has written its settings the file may not exist, which counts as not
        // ready yet.
        QFile ini(home + "/Tovo Logger.ini");
        if (!ini.open(QIODevice::ReadOnly) || !ini.readAll().contains("LastVersionExecuted")) return false;
        QThread::msleep(1500);
        return true;
    });
    // Titles are compared with case, so the two spellings of the import box need a check each.
    for (const Box& b : boxes) {
        EXPECT_NE(b.title, "Country file import required");
        EXPECT_NE(b.title, "Out of Date Country File");
        EXPECT_NE(b.title, "Country File Import Required");
    }
    // Lower bounds instead of exact numbers, because the counts depend on the country file that is
    // installed.
    EXPECT_GT(count("select count(*) from CTYDAT"), 300);
    EXPECT_GT(count("select count(*) from CtyPrefix"), 10);  // the call-area zone entries
    EXPECT_EQ(count("select count(*) from Lookup where Type = 'CTYDAT'"), 1);

    // A newer country file placed later: the entry window's load offers it.
    {
        QFile cty(home + "/wl_cty.dat");
        // ReadWrite keeps the content, where WriteOnly would empty the file. It has to be open for
        // setFileTime to work, and a time one day ahead makes it newer than anything the first run
        // recorded.
        ASSERT_TRUE(cty.open(QIODevice::ReadWrite));
        ASSERT_TRUE(cty.setFileTime(QDateTime::currentDateTimeUtc().addDays(1), QFileDevice::FileModificationTime));
    }
    // The result is not needed: runUntil itself fails the test when the box does not appear.
    runUntil([&] { return hasBox("Out of Date Country File"); });
}

TEST_F(StartProcessTest, DamagedDatabasesEndTheStartWithOneMessage) {
    ASSERT_TRUE(QFileInfo(Program()).isExecutable());
    const QByteArray good = TemplateDatabase();
    QByteArray random(50000, '\0');
    // A fixed seed gives the same bytes in each run, so a failure can be repeated.
    QRandomGenerator generator(38);
    for (char& c : random) c = static_cast<char>(generator.bounded(256));
    // Each reason is the start of the expected text. The last one stops at the open bracket
    // because the detail after it is not checked.
    const struct {
        const char* what;
        QByteArray bytes;
        const char* reason;
    } cases[] = {
        {"zero bytes", QByteArray(), "the file is empty."},
        {"random bytes", random, "it is not a database file."},
        {"cut in half", good.left(good.size() / 2), "it is damaged ("},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString home = DataFile(QString::fromUtf8(c.what).replace(' ', '_'));
        QDir().mkpath(home);
        const QString database = home + "/ham.db";
        {
            // The inner block closes the file, so its bytes are on disk before the program opens
            // it.
            QFile f(database);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(c.bytes);
        }
        const ProcessRun run = Start(home);
        ASSERT_TRUE(run.ended) << "no end within 30 s";
        EXPECT_EQ(run.status, QProcess::NormalExit) << run.errors.toStdString();
        EXPECT_EQ(run.code, 1);
        // Has to stop the test here, since the lines below index the first box.
        ASSERT_EQ(run.boxes.size(), 1) << Titles(run.boxes).toStdString();
        EXPECT_EQ(run.boxes[0].title, "Database Error");
        EXPECT_TRUE(run.boxes[0].text.startsWith(database + " cannot be opened as a log database: " + c.reason))
            << run.boxes[0].text.toStdString();
        EXPECT_TRUE(run.boxes[0].text.contains(".recover"));
        EXPECT_EQ(ReadFile(database), c.bytes);  // byte for byte
        // A refused start must leave neither lock behind.
        EXPECT_FALSE(QFileInfo::exists(home + "/ham.db.lock"));
        EXPECT_FALSE(QFileInfo::exists(home + "/Tovo Logger.lock"));
    }
}

// Three runs use the same database in turn. The first two must leave it in its old form, because
// the third needs something to upgrade.
TEST_F(StartProcessTest, TheUpgradeQuestionEndsTheStartOrUpgradesWhole) {
    const QString home = DataFile("old");
    QDir().mkpath(home);
    const QString database = home + "/ham.db";
    {
        QFile f(database);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(TemplateDatabase());
    }
    const QString sqlite3 = QStandardPaths::findExecutable("sqlite3");
    ASSERT_FALSE(sqlite3.isEmpty());
    // Opens the database for writing too, since it also brings it into the old form. A failed
    // query gives an empty string, which differs from the "0" expected below.
    auto query = [&](const QString& sql) {
        QProcess p;
        p.start(sqlite3, {database, sql});
        p.waitForFinished(10000);
        return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    };
    // A database from before log numbers, with one log; its list numbered its rows in "index".
    query("DROP VIEW CurrentContest; DROP INDEX ZUZORLog; ALTER TABLE ZUZOR DROP COLUMN ContestNR; "
          "ALTER TABLE ContestInstance DROP COLUMN ContestNR; "
          "insert into ContestInstance (ContestName, StartDate) values ('CQWW', '2019-10-26 00:00:00'); "
          "ALTER TABLE Lookup RENAME TO NewLookup; "
          "CREATE TABLE Lookup (\"index\" INTEGER, Type TEXT, Key TEXT, Abbreviation TEXT); "
          "insert into Lookup select AutoNR, Type, Key, Abbreviation from NewLookup; DROP TABLE NewLookup;");
    ASSERT_EQ(query("select count(*) from pragma_table_info('ZUZOR') where name = 'ContestNR'"), "0");

    // Cancel, the default button: the start ends the ordinary way, the database as it was.
    const ProcessRun declined = Start(home);
    ASSERT_TRUE(declined.ended);
    EXPECT_EQ(declined.status, QProcess::NormalExit) << declined.errors.toStdString();
    EXPECT_NE(declined.code, 0);
    ASSERT_EQ(declined.boxes.size(), 1) << Titles(declined.boxes).toStdString();
    EXPECT_EQ(declined.boxes[0].title, "DB Upgrade");
    EXPECT_EQ(declined.boxes[0].answer, QString::number(vbCancel));
    EXPECT_EQ(query("select count(*) from pragma_table_info('ZUZOR') where name = 'ContestNR'"), "0");
    EXPECT_FALSE(QFileInfo::exists(home + "/Tovo Logger.lock"));

    // A terminate request while the question is shown (not recorded: a real box that waits)
    // ends the start the same way.
    {
        // A shared-memory file left from an earlier connection would end the wait below at once,
        // before the program has opened the database.
        ASSERT_FALSE(QFileInfo::exists(database + "-shm"));
        QProcessEnvironment env = Environment(home);
        env.remove("TOVO_TESTING");
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(Program(), {});
        ASSERT_TRUE(p.waitForStarted(5000));
        QElapsedTimer t;
        t.start();
        // The database is open (its shared-memory file is there) just before the question.
        while (t.elapsed() < 30000 && p.state() == QProcess::Running && !QFileInfo::exists(database + "-shm"))
            QThread::msleep(20);
        // Time for the question to come up after the database is opened. Still running afterwards
        // means that the program is waiting at it.
        QThread::msleep(700);
        EXPECT_EQ(p.state(), QProcess::Running);
        p.terminate();
        EXPECT_TRUE(p.waitForFinished(10000));
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit) << p.readAllStandardError().toStdString();
        TestSupport::KillProgram(p, home);
        EXPECT_EQ(query("select count(*) from pragma_table_info('ZUZOR') where name = 'ContestNR'"), "0");
        EXPECT_FALSE(QFileInfo::exists(home + "/Tovo Logger.lock"));
    }

    // OK: upgraded whole, and the program runs on it until told to end.
    QFile::remove(BoxLog());
    // Not run through Start(), which would wait 30 s for an end that does not come: after the
    // upgrade the program stays open.
    QProcess p;
    p.setProcessEnvironment(Environment(home, QString::number(vbOK)));
    p.start(Program(), {});
    ASSERT_TRUE(p.waitForStarted(5000));
    QElapsedTimer t;
    t.start();
    auto upgraded = [&] {
        for (const Box& b : Boxes())
            if (b.text == "The database upgrade is complete.") return true;
        return false;
    };
    while (t.elapsed() < 30000 && p.state() == QProcess::Running && !upgraded()) QThread::msleep(50);
    EXPECT_TRUE(upgraded()) << Titles(Boxes()).toStdString();
    EXPECT_EQ(p.state(), QProcess::Running);
    p.terminate();
    EXPECT_TRUE(p.waitForFinished(10000));
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    TestSupport::KillProgram(p, home);
    EXPECT_EQ(query("select count(*) from pragma_table_info('ZUZOR') where name = 'ContestNR'"), "1");
    // The one log that was inserted without a number has received number 1.
    EXPECT_EQ(query("select ContestNR from ContestInstance where ContestName = 'CQWW'"), "1");
}

TEST_F(StartProcessTest, ADataFolderThatCannotBeWrittenIsNamed) {
    const QString file = WriteDataFile("plain-file", "not a folder");
    QString readOnly = DataFile("read-only");
    QDir().mkpath(readOnly);
    // Leaves reading and entering the folder but no writing, so only the creation of files fails.
    QFile::setPermissions(readOnly, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther);
    if (QFileInfo(readOnly).isWritable() || ::geteuid() == 0) {
        // The administrator writes everywhere a mode forbids; a kernel folder is read-only
        // for everyone.
        readOnly = QFileInfo("/sys/kernel").isDir() ? QStringLiteral("/sys/kernel") : QString();
    }
    // The second case fails for the administrator as well, because no folder can be made below a
    // plain file.
    const struct {
        const char* what;
        QString folder;
        const char* problem;
    } cases[] = {
        {"a file", file, "it is a file, not a folder"},
        {"below a file", file + "/logs", "it does not exist and cannot be made"},
        {"read-only", readOnly, "no file can be written in it"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Empty when neither the folder made above nor the kernel folder can serve as read-only;
        // that case is then left out.
        if (c.folder.isEmpty()) continue;
        const ProcessRun run = Start(c.folder);
        ASSERT_TRUE(run.ended);
        EXPECT_EQ(run.status, QProcess::NormalExit) << run.errors.toStdString();
        EXPECT_EQ(run.code, 1);
        ASSERT_EQ(run.boxes.size(), 1) << Titles(run.boxes).toStdString();
        EXPECT_EQ(run.boxes[0].title, "Shutting down.");
        EXPECT_TRUE(run.boxes[0].text.startsWith("Tovo Logger cannot write in the folder " + c.folder + ": " +
                                                 c.problem))
            << run.boxes[0].text.toStdString();
    }
    EXPECT_EQ(ReadFile(file), "not a folder");
    // Names the folder anew, because readOnly may by now point to the kernel folder.
    QFile::setPermissions(DataFile("read-only"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

}  // namespace
