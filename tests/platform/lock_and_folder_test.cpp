/*
 * Covers where the data folder lies and whether it can be written, the lock that keeps a second
 * instance off the same database, and the pseudo-terminal helper used by the port tests. The lock
 * tests hold two InstanceLock objects in one process, which must exclude each other as two
 * programs would.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "platform/data_folder.h"
#include "platform/instance_lock.h"
#include "tests/support/program_state_fixture.h"
#include "tests/support/pty_pair.h"

#include <fcntl.h>
#include <unistd.h>

namespace {

class PlatformTest : public TestSupport::ProgramStateTest {};

TEST_F(PlatformTest, DataFolderFollowsEnvironment) {
    EXPECT_EQ(Platform::DataFolder(), DataDir());
    EXPECT_EQ(Platform::DataPath("ham.db"), DataDir() + "/ham.db");
    // An absolute path is returned as it is, without the data folder in front.
    EXPECT_EQ(Platform::DataPath("/abs/x.db"), "/abs/x.db");
    // Without this variable the folder is derived from XDG_DATA_HOME, with the program's own
    // subfolder added.
    qunsetenv("TOVO_LOGGER_HOME");
    qputenv("XDG_DATA_HOME", "/tmp/xdg");
    EXPECT_EQ(Platform::DataFolder(), "/tmp/xdg/tovo-logger");
}

TEST_F(PlatformTest, SecondLockOnSameFileIsRefusedUntilReleased) {
    const QString path = Platform::InstanceLock::LockPathFor(DataFile("ham.db"));
    Platform::InstanceLock first, second;
    ASSERT_TRUE(first.TryLock(path));
    EXPECT_FALSE(second.TryLock(path));
    first.Unlock();
    EXPECT_TRUE(second.TryLock(path));
}

TEST_F(PlatformTest, ARefusedLockTellsAHolderFromAFolderThatCannotBeWritten) {
    const QString path = Platform::InstanceLock::LockPathFor(DataFile("ham.db"));
    Platform::InstanceLock first, second;
    ASSERT_TRUE(first.TryLock(path));
    EXPECT_FALSE(second.TryLock(path));
    EXPECT_TRUE(second.HeldByOther());
    const QString file = WriteDataFile("plain", "x");
    // A path below a plain file can never be created, so this refusal has nothing to do with a
    // holder. It must also clear the answer left by the refusal before it.
    EXPECT_FALSE(second.TryLock(file + "/ham.db.lock"));
    EXPECT_FALSE(second.HeldByOther());
}

TEST_F(PlatformTest, FolderWriteProblemSaysWhatIsWrong) {
    const QString file = WriteDataFile("plain", "x");
    // The administrator may write where the mode forbids it; a kernel folder no one can.
    const QString readOnly = ::geteuid() == 0 ? QStringLiteral("/sys/kernel") : DataFile("ro");
    if (::geteuid() != 0) {
        QDir().mkpath(readOnly);
        QFile::setPermissions(readOnly, QFile::ReadOwner | QFile::ExeOwner);
    }
    const struct {
        QString folder;
        QString problem;  // start of the text
    } cases[] = {
        {DataDir(), ""},
        {DataFile("new/sub"), ""},  // made
        {file, "it is a file, not a folder"},
        {file + "/sub", "it does not exist and cannot be made"},
        {readOnly, "no file can be written in it"},
    };
    for (const auto& c : cases) {
        // The kernel folder may be absent on some systems, so its case is skipped there.
        if (!QFileInfo(c.folder).exists() && c.folder == readOnly) continue;
        const QString problem = Platform::FolderWriteProblem(c.folder);
        // Every string starts with the empty string, so cases that expect no problem need the
        // separate isEmpty check.
        EXPECT_TRUE(c.problem.isEmpty() ? problem.isEmpty() : problem.startsWith(c.problem))
            << c.folder.toStdString() << ": " << problem.toStdString();
    }
    EXPECT_TRUE(QFileInfo(DataFile("new/sub")).isDir());
    // The test file is gone again.
    EXPECT_EQ(QDir(DataDir()).entryList(QDir::Files | QDir::Hidden), QStringList{"plain"});
    // Gives the owner write permission back, without which nothing could be created or deleted in
    // the folder.
    if (::geteuid() != 0) QFile::setPermissions(readOnly, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

TEST(PtyPairTest, BytesCrossTheTerminal) {
    TestSupport::PtyPair pty;
    ASSERT_TRUE(pty.IsOpen());
    // O_NOCTTY keeps the terminal from becoming the controlling terminal of the test process.
    const int fd = ::open(pty.SlaveName().toLocal8Bit().constData(), O_RDWR | O_NOCTTY);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, "FA;", 3), 3);
    EXPECT_EQ(pty.Read(3), QByteArray("FA;"));
    pty.Write("FA00014025000;");
    char buf[32] = {};
    // Gives the bytes 20 ms to cross, so that one read can return all 14.
    usleep(20000);
    EXPECT_EQ(::read(fd, buf, sizeof buf), 14);
    ::close(fd);
}

}  // namespace
