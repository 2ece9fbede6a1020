// A contact that the program has written survives the end of the program at any moment after
// the write: a child process logs a contact and dies at once.

#include <gtest/gtest.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <csignal>
#include <cstdio>

#include "logdb/database.h"
#include "logdb/recordset.h"
#include "tests/logdb/logdb_fixture.h"

namespace {

constexpr char kChildDb[] = "TOVO_CRASH_CHILD_DB";
constexpr char kChildMode[] = "TOVO_CRASH_CHILD_MODE";

// Runs only as the child of the test below: logs one contact, then ends without any cleanup
// (_exit), or waits to be killed.
TEST(CrashSafetyChild, LogsAContactAndDies) {
    const QString path = qEnvironmentVariable(kChildDb);
    if (path.isEmpty()) GTEST_SKIP() << "runs as the child process of CrashSafety";
    auto db = DBInterface::Database::Open(path);
    auto rs = db->OpenRecordset("select * from ZUZOR where ContestNR = 0");
    rs.AddNew();
    rs.SetField("TS", "2024-02-01 10:00:00");
    rs.SetField("Call", "W1AW");
    rs.SetField("Band", 1.8);
    rs.SetField("ContestNR", 0);
    rs.Update();
    std::fputs("written\n", stdout);
    std::fflush(stdout);
    if (qEnvironmentVariable(kChildMode) == "kill") ::pause();
    ::_exit(0);
}

class CrashSafety : public LogDbTest::LogDatabaseTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(CrashSafety, ContactWrittenBeforeTheProcessDiesIsInTheLog) {
    db.reset();
    DBInterface::CloseLogDatabaseHandles();
    const QString path = DataFile("ham.db");

    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(kChildDb, path);
    env.insert(kChildMode, GetParam());
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(),
                {"--gtest_filter=CrashSafetyChild.LogsAContactAndDies", "--gtest_brief=1"});
    ASSERT_TRUE(child.waitForStarted(10000));
    QByteArray out;
    while (!out.contains("written") && child.waitForReadyRead(20000)) out += child.readAllStandardOutput();
    ASSERT_TRUE(out.contains("written")) << out.toStdString() << child.readAllStandardError().toStdString();
    if (QString(GetParam()) == "kill") ::kill(static_cast<pid_t>(child.processId()), SIGKILL);
    ASSERT_TRUE(child.waitForFinished(20000));

    // The write-ahead log still holds the contact: nothing closed the database cleanly.
    EXPECT_TRUE(QFile::exists(path + "-wal"));
    auto reopened = DBInterface::Database::Open(path);
    EXPECT_EQ(reopened->Scalar("select count(*) from ZUZOR where Call = 'W1AW' and Band = 1.8").toInt(), 1);
    EXPECT_EQ(reopened->Scalar("PRAGMA integrity_check").toString(), "ok");
}

INSTANTIATE_TEST_SUITE_P(EndsOfTheProcess, CrashSafety, ::testing::Values("exit", "kill"));

}  // namespace
