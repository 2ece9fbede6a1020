/*
 * Checks the file helpers on real files in the data folder that the fixture provides: existence
 * and read-only tests, path shortening, folder creation and free space. Relative names are
 * resolved against that data folder, not the working directory. Failures show up as return values,
 * or as a message box that the recorder holds for the test to read.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "core/file_utils.h"
#include "platform/msg_box.h"
#include "tests/support/program_state_fixture.h"

namespace {

using namespace SharedCode;

class FileUtilsTest : public TestSupport::ProgramStateTest {};

// A folder is not a file here, and neither is an empty name. Missing files and folders also count
// as not read-only, so a false answer does not mean that the path can be written.
TEST_F(FileUtilsTest, ExistsAndReadOnly) {
    const QString file = WriteDataFile(QStringLiteral("ham.db"), "x");
    const QString hidden = WriteDataFile(QStringLiteral(".hidden.db"), "x");
    QDir(DataDir()).mkdir(QStringLiteral("Recordings"));
    EXPECT_TRUE(FileExists(file));
    EXPECT_TRUE(FileExists(QStringLiteral("ham.db")));  // relative to the data folder
    EXPECT_FALSE(FileExists(DataFile(QStringLiteral("Recordings"))));
    EXPECT_FALSE(FileExists(DataFile(QStringLiteral("missing.db"))));
    EXPECT_FALSE(FileExists(QString()));

    EXPECT_FALSE(IsReadOnlyFile(file));
    QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::ReadGroup);
    QFile::setPermissions(hidden, QFileDevice::ReadOwner);
    EXPECT_TRUE(IsReadOnlyFile(file));
    // The same permissions as above, yet a file whose name begins with a dot is not reported as
    // read-only.
    EXPECT_FALSE(IsReadOnlyFile(hidden));
    EXPECT_FALSE(IsReadOnlyFile(DataFile(QStringLiteral("Recordings"))));
    EXPECT_FALSE(IsReadOnlyFile(DataFile(QStringLiteral("missing.db"))));
    // Leaves both files writable again, so that nothing after this test meets a read-only file.
    QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QFile::setPermissions(hidden, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

TEST_F(FileUtilsTest, PathsRelativeToTheDataFolder) {
    EXPECT_EQ(RelativeToAppPath(DataDir() + "/Recordings/a.wav"), "./Recordings/a.wav");
    // The folder is compared with regard to case, so an upper-case spelling is taken as a
    // different folder and the path comes back unshortened.
    EXPECT_EQ(RelativeToAppPath(DataDir().toUpper() + "/Recordings/a.wav"), DataDir().toUpper() + "/Recordings/a.wav");
    EXPECT_EQ(RelativeToAppPath(QStringLiteral("/elsewhere/a.wav")), "/elsewhere/a.wav");
    EXPECT_EQ(RelativeToAppPath(DataDir()), DataDir());  // the folder itself has no rest

    // Both slash and backslash separate folders, whatever the platform, since stored paths may
    // come from Windows.
    EXPECT_EQ(FileNameOfPath(QStringLiteral("/home/op/ham.db")), "ham.db");
    EXPECT_EQ(FileNameOfPath(QStringLiteral("C:\\Logs\\ham.mdb")), "ham.mdb");
    EXPECT_EQ(FileNameOfPath(QStringLiteral("ham.db")), "ham.db");
}

TEST_F(FileUtilsTest, MakeDirectoryCreatesParentsOrSaysWhy) {
    QDir(DataDir()).mkdir(QStringLiteral("a"));
    MakeDirectory(DataFile(QStringLiteral("a/b/c")));
    EXPECT_TRUE(QFileInfo(DataFile(QStringLiteral("a/b"))).isDir());
    EXPECT_TRUE(QFileInfo(DataFile(QStringLiteral("a/b/c"))).isDir());

    QString oldStyle = QStringLiteral("Backup\\2014\\CQWW");
    // Changes its argument: backslashes become slashes in the string of the caller, which must
    // therefore be a variable. The changed path is then used to look for the folder.
    CreateDirectoryTree(oldStyle);
    EXPECT_EQ(oldStyle, "Backup/2014/CQWW");
    EXPECT_TRUE(QFileInfo(DataFile(oldStyle)).isDir());
    EXPECT_TRUE(Platform::MsgBoxRecorder::Boxes().empty());

    // A plain file stands where the parent folder should be, so the creation fails whatever rights
    // the user has.
    const QString blocked = WriteDataFile(QStringLiteral("plainfile"), "x") + "/sub";
    MakeDirectory(blocked);
    // Must stop on a wrong count, as the first box is indexed next.
    ASSERT_EQ(Platform::MsgBoxRecorder::Boxes().size(), 1u);
    EXPECT_EQ(Platform::MsgBoxRecorder::Boxes()[0].text, "Unable to create directory: " + blocked);
    EXPECT_EQ(Platform::MsgBoxRecorder::Boxes()[0].title, "Make Directory Error");
    EXPECT_EQ(Platform::MsgBoxRecorder::Boxes()[0].style, vbCritical);
}

TEST_F(FileUtilsTest, DiskFreeBytes) {
    EXPECT_GT(DiskFreeBytes(DataDir()), 0);
    // An unknown path gives 0, so callers cannot tell it from a full disk.
    EXPECT_EQ(DiskFreeBytes(QStringLiteral("/no/such/disk/here")), 0);
}

}  // namespace
