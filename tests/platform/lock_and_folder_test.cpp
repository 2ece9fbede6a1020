#include <gtest/gtest.h>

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
    EXPECT_EQ(Platform::DataPath("/abs/x.db"), "/abs/x.db");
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

TEST(PtyPairTest, BytesCrossTheTerminal) {
    TestSupport::PtyPair pty;
    ASSERT_TRUE(pty.IsOpen());
    const int fd = ::open(pty.SlaveName().toLocal8Bit().constData(), O_RDWR | O_NOCTTY);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, "FA;", 3), 3);
    EXPECT_EQ(pty.Read(3), QByteArray("FA;"));
    pty.Write("FA00014025000;");
    char buf[32] = {};
    usleep(20000);
    EXPECT_EQ(::read(fd, buf, sizeof buf), 14);
    ::close(fd);
}

}  // namespace
