/*
 * Runs the program with the hooks of its parts installed and checks that an action in one window
 * takes effect in another. SetUp installs the hooks, starts the program and makes the first entry
 * window active, so the tests can press real keys. The keys and menu commands then travel through
 * the global hook tables to the log window, the sending code or the keyboard settings. Since those
 * tables outlive a test, TearDown ends the program and puts empty ones in their place.
 */
#include "entry/entry_wiring.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

#include "core/globals.h"
#include "app/program_startup.h"
#include "core/recent_contests.h"
#include "station/station.h"
#include "core/status_trace.h"
#include "entry/entry_fields.h"
#include "entry/entry_keys.h"
#include "entry/entry_menus.h"
#include "entry/entry_window.h"
#include "entry/globals.h"
#include "logdb/database_init.h"
#include "logdb/globals.h"
#include "windows/log_window.h"
#include "platform/file_dialog.h"
#include "platform/msg_box.h"
#include "tests/support/program_state_fixture.h"

namespace {

using Platform::FileDialogRecorder;
using Platform::MsgBoxRecorder;

// The program as it starts: every part's hooks connected to the others.
class EntryWiringTest : public TestSupport::ProgramStateTest {
protected:
    void SetUp() override {
        ProgramStateTest::SetUp();
        MsgBoxRecorder::Clear();
        FileDialogRecorder::Clear();
        EntryWindowStart::Install();
        SharedCode::gLoadFirstEntryWindowHook = EntryWindowStart::LoadFirstEntryWindow;
        // Has to come before Main, so that the first entry window already finds the parts
        // connected while it loads.
        EntryWiring::Install();
        ASSERT_TRUE(SharedCode::Main());
        w = dynamic_cast<EntryWindow*>(SharedCode::FirstEntryWindow());
        ASSERT_NE(w, nullptr);
        w->show();
        w->activateWindow();
        // Shortcuts and focus need an active window. A fatal failure here makes gtest skip the
        // test body, but TearDown still runs.
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
        w->CallSign->setFocus();
        QCoreApplication::processEvents();
        MsgBoxRecorder::Clear();  // the start's own notices
    }
    void TearDown() override {
        LogWindow::UnloadLog();
        SharedCode::EndProgram();
        SharedCode::gLoadFirstEntryWindowHook = nullptr;
        gEntryWindowHooks = EntryWindowHooks{};
        // Tests put lambdas that capture their own locals into these tables; an empty table keeps
        // the next test from calling them.
        gEntryMenuTargets = EntryMenuTargets{};
        gEntryFieldHooks = EntryFieldHooks{};
        gEntryKeyTargets = EntryKeyTargets{};
        TovoLoggerCommon::gRecentContestsChangedHook = nullptr;
        DBInterface::CloseLogDatabaseHandles();
        DBInterface::ForgetLastInitializedDatabase();
        TovoLoggerCommon::ResetTrace();
        gIniFilePath.clear();
        gTwoWindow = false;
        MsgBoxRecorder::Clear();
        FileDialogRecorder::Clear();
        ProgramStateTest::TearDown();
    }

    // Borrowed from the running program: SetUp fetches it after Main, and the fixture never
    // deletes it.
    EntryWindow* w = nullptr;
};

TEST_F(EntryWiringTest, WindowLogOpensTheLogWindowAndTypingReachesIt) {
    ASSERT_FALSE(LogWindow::IsLoaded());
    QTest::keyClick(w, Qt::Key_L, Qt::ControlModifier);  // Window > Log
    QCoreApplication::processEvents();
    ASSERT_TRUE(LogWindow::IsLoaded());
    EXPECT_TRUE(LogWindow::Instance()->isVisible());

    // Typing a call goes through the keyboard and the call field to the log window's
    // partial-match grid without an error.
    QTest::keyClicks(w->CallSign, "k1ab");
    // The keys were typed in lower case; the call field turns them into capitals.
    EXPECT_EQ(w->CallSign->text(), "K1AB");
    EXPECT_TRUE(MsgBoxRecorder::Texts().isEmpty()) << MsgBoxRecorder::Texts().join(" | ").toStdString();
}

TEST_F(EntryWiringTest, AFunctionKeyInTheLogWindowSendsFromTheEntryWindow) {
    QStringList sent;
    // Replaces the target installed in SetUp, so the key press is recorded and nothing is sent.
    gEntryKeyTargets.SendInfo = [&](EntryWindow& window, int keyIndex, const QString&) {
        sent << QString("%1:%2").arg(window.RadioNr()).arg(keyIndex);
    };
    LogWindow::ShowLog();
    QTest::keyClick(LogWindow::Instance()->grd_log, Qt::Key_F2);
    // Radio 1, key index 1: the index counts from 0, so F2 arrives as 1.
    EXPECT_EQ(sent, QStringList{"1:1"});
}

TEST_F(EntryWiringTest, MenuCommandsOfOtherPartsAreConnected) {
    for (const char* item : {"mnu_EnterSendsMessages", "mnu_ToolsBumpNR", "mnu_FileExportCabrillo"})
        EXPECT_TRUE(gEntryMenuTargets.Items.contains(item)) << item;
    // A hook converts to true when it holds a function; this shows that it is connected, not what
    // it does.
    EXPECT_TRUE(gEntryMenuTargets.LogTypeDialog);
    EXPECT_TRUE(gEntryMenuTargets.AddRecentContest);
    EXPECT_TRUE(gEntryFieldHooks.SpacePressed && gEntryFieldHooks.ReserveSerialNr);
    EXPECT_TRUE(gEntryKeyTargets.ReserveSerialNr && gEntryKeyTargets.ShowCallInfoLine);

    // Config > Enter Sends Messages reaches the keyboard's own switch.
    const bool before = w->IsESM();
    w->MenuItem("mnu_EnterSendsMessages")->trigger();
    EXPECT_NE(w->IsESM(), before);
}

}  // namespace
