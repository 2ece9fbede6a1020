// An operator moves lists between computers and loads spots without a cluster, from the
// program's menus and call field, in a program started on an empty data folder.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QTest>

#include "core/globals.h"
#include "app/program_startup.h"
#include "core/status_trace.h"
#include "entry/entry_menus.h"
#include "entry/entry_window.h"
#include "entry/globals.h"
#include "logdb/database_init.h"
#include "logdb/globals.h"
#include "platform/file_dialog.h"
#include "platform/msg_box.h"
#include "tests/support/program_state_fixture.h"

using Platform::FileDialogRecorder;
using Platform::MsgBoxRecorder;

namespace {

class ListFilesWalk : public TestSupport::ProgramStateTest {
protected:
    void SetUp() override {
        ProgramStateTest::SetUp();
        EntryWindowStart::Install();
        SharedCode::gLoadFirstEntryWindowHook = EntryWindowStart::LoadFirstEntryWindow;
    }
    void TearDown() override {
        SharedCode::EndProgram();
        SharedCode::gLoadFirstEntryWindowHook = nullptr;
        gEntryWindowHooks = EntryWindowHooks{};
        gEntryMenuTargets = EntryMenuTargets{};
        DBInterface::CloseLogDatabaseHandles();
        DBInterface::ForgetLastInitializedDatabase();
        TovoLoggerCommon::ResetTrace();
        gIniFilePath.clear();
        ProgramStateTest::TearDown();
    }
    EntryWindow* Start() {
        EXPECT_TRUE(SharedCode::Main());
        auto* w = dynamic_cast<EntryWindow*>(SharedCode::FirstEntryWindow());
        if (w) {
            w->show();
            w->CallSign->setFocus();
            QCoreApplication::processEvents();
        }
        MsgBoxRecorder::Clear();  // the start's own questions
        return w;
    }
    // Chooses the menu item with the file dialog answered by path.
    static void Choose(EntryWindow* w, const char* name, int index, const QString& path) {
        FileDialogRecorder::QueueAnswer(path);
        QAction* item = w->MenuItem(name, index);
        ASSERT_NE(item, nullptr) << name;
        item->trigger();
    }
    int Count(const QString& sql) { return DBInterface::gLogDatabase->Scalar(sql).toInt(); }
    QByteArray Read(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

TEST_F(ListFilesWalk, ListsTravelThroughFilesAndSpotsLoadFromTheCallField) {
    EntryWindow* w = Start();
    ASSERT_NE(w, nullptr);

    // The packet buttons of the new database out and in again.
    const int buttons = Count("select count(*) from Lookup where Type = 'PACKET'");
    ASSERT_GT(buttons, 0);
    Choose(w, "mnu_FileExportDynamic", 1, DataFile("buttons.mc"));
    EXPECT_EQ(Read(DataFile("buttons.mc")).count("\r\n"), buttons);
    DBInterface::gLogDatabase->Execute("delete from Lookup where Type = 'PACKET'");
    Choose(w, "mnu_FileImportDynamic", 1, DataFile("buttons.mc"));
    EXPECT_EQ(Count("select count(*) from Lookup where Type = 'PACKET'"), buttons);

    // A cluster list and a blacklist written by hand.
    WriteDataFile("Clusters.txt", "dx1=node.example:7300\r\n");
    Choose(w, "mnu_FileImportDynamic", 2, DataFile("Clusters.txt"));
    EXPECT_EQ(Count("select count(*) from Lookup where Type = 'NODE' and Key = 'NODE.EXAMPLE:7300'"), 1);
    WriteDataFile("Blacklist.txt", "k1bad\r\nd'l1x\r\n");
    Choose(w, "mnu_FileImportDynamic", 3, DataFile("Blacklist.txt"));
    EXPECT_EQ(Count("select count(*) from Lookup where Type = 'BADSPOTS'"), 2);
    Choose(w, "mnu_FileExportDynamic", 3, DataFile("out.txt"));
    EXPECT_EQ(Read(DataFile("out.txt")), "K1BAD\r\nD'L1X\r\n");
    EXPECT_TRUE(gSuspendRadioTimeout);

    // The states file of the data folder into its lists.
    WriteDataFile("StatesAndProvinces.sec", "TYPE=STATE\r\nCT CONNECTICUT\r\n");
    w->MenuItem("mnu_FileImportStateAndProvince")->trigger();
    EXPECT_EQ(Count("select count(*) from Lookup where Type = 'STATE' and Key = 'CONNECTICUT'"), 1);

    // Typed commands: the shipped beacons (twice: one set) and the test spots.
    for (int i = 0; i < 2; ++i) {
        FileDialogRecorder::QueueAnswer(DataFile("Beacons.txt"));
        w->CallSign->clear();
        QTest::keyClicks(w->CallSign, "BEACONS");
    }
    EXPECT_EQ(Count("select count(*) from PacketSpots where Spotter like '%/B' and Bearing is not null"), 90);
    QTest::keyClicks(w->CallSign, "LOADSPOTS");
    EXPECT_EQ(Count("select count(*) from PacketSpots"), 90 + Count("select count(*) from PacketSpotTest"));
    EXPECT_EQ(w->CallSign->text(), "");
    EXPECT_TRUE(MsgBoxRecorder::Boxes().empty()) << MsgBoxRecorder::Texts().join("\n").toStdString();
}

}  // namespace
