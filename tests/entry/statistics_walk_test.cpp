// The operator's way to the statistics and the rate graph: contacts typed and logged, then
// View > Statistics, the row and column choices, File > Print to File, and the Log window's
// Tools item that graphs the rates up to a contact.

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QFile>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include "windows/rate_graph.h"
#include "contest/stats_grid.h"
#include "core/window_persistence.h"
#include "entry/entry_fields.h"
#include "entry/entry_keys.h"
#include "entry/entry_menus.h"
#include "entry/entry_wiring.h"
#include "windows/log_window.h"
#include "platform/file_dialog.h"
#include "tests/entry/logging_road_fixture.h"

namespace {

using LoggingRoadTest::RoadTest;
using Platform::MsgBoxRecorder;

// Drives the statistics grid through its menus with key presses, then opens the rate graph from
// the Log window, and compares both with three contacts logged at 12:00, 12:10 and 13:10. The
// fixture opens a CQWPXCW log, installs the entry wiring and waits until the entry window is
// active, because the menu keys need an active window. Forms and hooks are reached through
// globals, so the tear-down clears them before the base fixture takes down its own state.
class StatisticsWalkTest : public RoadTest {
protected:
    void SetUp() override {
        RoadTest::SetUp();
        // A fatal assertion in the base set-up returns only from that function, so without this
        // check the steps below would run on a half-built fixture.
        if (HasFatalFailure()) return;
        EntryWiring::Install();
        OpenLog("CQWPXCW");
        gContestType = "CQWPXCW";
        w->show();
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
        w->CallSign->setFocus();
        QCoreApplication::processEvents();
        MsgBoxRecorder::Clear();
    }
    void TearDown() override {
        // Deleting a null pointer does nothing, so this also holds when the test stopped before
        // the form was opened.
        delete SharedCode::FindLoadedForm("StatsGrid", QString());
        delete SharedCode::FindLoadedForm("LogRateGraph", QString());
        LogWindow::UnloadLog();
        gEntryMenuTargets = EntryMenuTargets{};
        gEntryFieldHooks = EntryFieldHooks{};
        gEntryKeyTargets = EntryKeyTargets{};
        RoadTest::TearDown();
    }
    // Opens a menu of the window by its Alt key and picks the item.
    static void Pick(QWidget* window, Qt::Key alt, QAction* item) {
        QTest::keyClick(window, alt, Qt::AltModifier);
        auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        // This assertion leaves only Pick; the calling test goes on with its next line.
        ASSERT_NE(popup, nullptr);
        popup->setActiveAction(item);
        QTest::keyClick(popup, Qt::Key_Return);
        QCoreApplication::processEvents();
    }
};

TEST_F(StatisticsWalkTest, ViewStatisticsThenPrintToFileAndGraphFromTheLog) {
    KeyInContact("dl1abc", "5");
    now = now.addSecs(600);
    KeyInContact("k1abc", "17");
    now = now.addSecs(3600);
    KeyInContact("k2abc", "3");

    Pick(w, Qt::Key_V, w->MenuItem("mnu_Statistics"));
    auto* stats = qobject_cast<StatsGrid*>(SharedCode::FindLoadedForm("StatsGrid", QString()));
    ASSERT_NE(stats, nullptr);
    EXPECT_TRUE(stats->isVisible());
    EXPECT_TRUE(stats->windowTitle().startsWith("Statistics for CQWPXCW - "));
    EXPECT_TRUE(stats->windowTitle().endsWith(" - Operator by Band"));
    EXPECT_EQ(stats->TextMatrix(0, 1), "Band");
    EXPECT_EQ(stats->TextMatrix(1, 1), "14");
    EXPECT_EQ(stats->TextMatrix(1, 2), "3");

    // The index is looked up by text, so the order of the choices does not matter. A text missing
    // from the list would give -1, which leaves the box without a selection.
    stats->RowLabelCB->setCurrentIndex(StatsGrid::RowChoices().indexOf("Hour"));
    stats->ColumnLabelCB->setCurrentIndex(StatsGrid::ColumnChoices().indexOf("Mult1"));
    QTest::mouseClick(stats->RefreshBtn, Qt::LeftButton);
    QStringList heads;
    for (int c = 1; c < stats->ColCount(); ++c) heads << stats->TextMatrix(0, c);
    EXPECT_EQ(heads, QStringList({"Date", "Hour", "Total", "True", "Running Total"}));
    EXPECT_EQ(stats->TextMatrix(1, 5), "2");  // 12h: two new prefixes
    // DL1 and K1 count in hour 12 and K2 in hour 13, so the running total goes from 2 to 3.
    EXPECT_EQ(stats->TextMatrix(2, 5), "3");
    EXPECT_EQ(stats->TextMatrix(3, 2), "All Hours");

    const QString path = QDir::current().absoluteFilePath("CQWPXCW.TXT");
    Platform::FileDialogRecorder::Clear();
    // The answer is queued first, because the file name is asked for while Pick is still running.
    Platform::FileDialogRecorder::QueueAnswer(path);
    stats->activateWindow();
    Pick(stats, Qt::Key_F, stats->mnu_PrintToFile);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << MsgBoxRecorder::Texts().join(" | ").toStdString();
    EXPECT_EQ(QString::fromLocal8Bit(file.readAll()), stats->TableText());
    // Each heading before the last is padded to 14 characters: Date is followed by 10 spaces,
    // Total by 9.
    EXPECT_TRUE(stats->TableText().startsWith("Date          Hour          Total         True          Running Total"));

    // The Log window's Tools item graphs the hour up to the selected contact.
    LogWindow::ShowLog();
    LogWindow::Log* log = LogWindow::Instance();
    // Row 1 is the contact of 12:10, so the one-hour period starts at 11:10 and leaves out the
    // contact of 13:10.
    log->SetCurrentRow(1);
    log->mnu_ToolsGraphQRates->trigger();
    auto* graph = LogRateGraph::Loaded();
    ASSERT_NE(graph, nullptr);
    EXPECT_TRUE(graph->isVisible());
    EXPECT_TRUE(graph->PeriodEndDate->text().endsWith("12:10:00Z")) << graph->PeriodEndDate->text().toStdString();
    EXPECT_TRUE(graph->PeriodStartDate->text().endsWith("11:10:00Z"));
}

}  // namespace
