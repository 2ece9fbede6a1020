/*
 * Checks the file dialog layer without a user: requests are recorded and answered from a queue,
 * filter strings are turned into name filters, and icon and type lookups must leave listed files
 * unopened. The last check takes a record lock and asks a child process whether it still holds,
 * because a process cannot see its own locks by asking.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QAbstractFileIconProvider>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "platform/file_dialog.h"
#include "tests/support/program_state_fixture.h"

using Platform::FileDialogRecorder;

namespace {

class FileDialogTest : public TestSupport::ProgramStateTest {
protected:
    void TearDown() override {
        // Queued answers and recorded requests are static and would otherwise leak into the next
        // test.
        FileDialogRecorder::Clear();
        ProgramStateTest::TearDown();
    }
};

TEST_F(FileDialogTest, RecordsRequestsAndAnswersFromScript) {
    FileDialogRecorder::QueueAnswer("/tmp/x.TRC");
    Platform::FileDialogRequest r{"Trace Debug", "TRC files|*.TRC|All files (*.*)|*.*", 1, "QV.TRC", false};
    EXPECT_EQ(Platform::ShowFileDialog(r), "/tmp/x.TRC");
    EXPECT_EQ(Platform::ShowFileDialog(r), "") << "nothing queued: cancelled";
    ASSERT_EQ(FileDialogRecorder::Requests().size(), 2u);
    EXPECT_EQ(FileDialogRecorder::Requests()[0].title, "Trace Debug");
    EXPECT_FALSE(Platform::ShowFontDialog(QFont()).has_value());
}

TEST(FileDialogFilters, PairsBecomeNameFilters) {
    EXPECT_EQ(Platform::NameFiltersFrom("TRC files|*.TRC|All files (*.*)|*.*"),
              QStringList({"TRC files (*.TRC)", "All files (*.*)"}));
    // Several patterns are separated by semicolons in the input and by spaces in the result.
    EXPECT_EQ(Platform::NameFiltersFrom("Logs|*.log;*.txt"), QStringList({"Logs (*.log *.txt)"}));
}

// Whether another process finds the first byte of the file write-locked.
bool LockedForOthers(const QString& path) {
    // F_GETLK reports only locks held by other processes, so the question has to come from a
    // child.
    const pid_t child = fork();
    if (child == 0) {
        const int fd = ::open(path.toLocal8Bit().constData(), O_RDWR);
        struct flock probe {};
        probe.l_type = F_WRLCK;
        probe.l_whence = SEEK_SET;
        probe.l_start = 0;
        probe.l_len = 1;
        // F_GETLK sets l_type to F_UNLCK when nothing is in the way. Exit code 0 means locked; a
        // failed open gives 1. _exit keeps the child from running the test program's exit
        // handlers.
        _exit(fd >= 0 && fcntl(fd, F_GETLK, &probe) == 0 && probe.l_type != F_UNLCK ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The dialog lists the data folder beside the open log database and its write-ahead log.
// Opening and closing such a file drops every lock this process holds on it, and the
// database then stops keeping other readers from removing its log files.
TEST(FileDialogIcons, ListedFilesAreNeverOpened) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const char* name : {"ham.db-wal", "ham.db", "notes"}) {
        const QString path = dir.filePath(QString::fromLatin1(name));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("SQLite format 3\0 and some bytes", 32);
        // Closed before the lock is taken, since closing it later would itself drop the lock.
        file.close();
        const int fd = ::open(path.toLocal8Bit().constData(), O_RDWR);
        ASSERT_GE(fd, 0);
        struct flock lock {};
        lock.l_type = F_WRLCK;
        lock.l_whence = SEEK_SET;
        lock.l_start = 0;
        lock.l_len = 1;
        ASSERT_EQ(fcntl(fd, F_SETLK, &lock), 0);
        // Shows that the probe sees the lock before the lookups, so a failure afterwards is due to
        // them.
        ASSERT_TRUE(LockedForOthers(path)) << name;

        const QFileInfo info(path);
        Platform::FileDialogIcons().icon(info);
        const QString type = Platform::FileDialogIcons().type(info);
        EXPECT_TRUE(LockedForOthers(path)) << name << " was opened to find its type (" << type.toStdString() << ")";
        ::close(fd);
    }
    EXPECT_FALSE(Platform::FileDialogIcons().type(QFileInfo(dir.path())).isEmpty());
}

}  // namespace
