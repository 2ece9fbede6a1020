// The score summary and the dupe sheets as the operator reaches them: the Window menu by
// keyboard, contacts typed and logged, a contact deleted, and the windows back after a restart.

#include <QApplication>
#include <QTest>

#include "windows/score_summary_window.h"
#include "windows/visible_dupesheet.h"
#include "core/settings_store.h"
#include "core/window_persistence.h"
#include "entry/entry_fields.h"
#include "entry/entry_keys.h"
#include "entry/entry_menus.h"
#include "entry/entry_wiring.h"
#include "windows/log_window.h"
#include "platform/ini_file.h"
#include "tests/entry/logging_road_fixture.h"

namespace {

using LoggingRoadTest::RoadTest;
using Platform::MsgBoxRecorder;

class ScoreWindowsWalkTest : public RoadTest {
protected:
    void SetUp() override {
        RoadTest::SetUp();
        if (HasFatalFailure()) return;
        EntryWiring::Install();
        OpenLog("CQWPXCW");
        gContestType = "CQWPXCW";
        CommonWithVemb::SaveSetting("Contest Type", gContestType);
        CommonWithVemb::SaveSetting("Contest NR", kLogNr);
        w->show();
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
        w->CallSign->setFocus();
        MsgBoxRecorder::Clear();
    }
    void TearDown() override {
        LogWindow::UnloadLog();
        gEntryMenuTargets = EntryMenuTargets{};
        gEntryFieldHooks = EntryFieldHooks{};
        gEntryKeyTargets = EntryKeyTargets{};
        RoadTest::TearDown();
    }
    static void Key(Qt::Key key, Qt::KeyboardModifiers m = Qt::NoModifier) {
        QWidget* popup = QApplication::activePopupWidget();
        QTest::keyClick(popup ? popup : QApplication::focusWidget(), key, m);
        QCoreApplication::processEvents();
    }
    // Window menu, then the item's first letter.
    void WindowMenu(Qt::Key item) {
        Key(Qt::Key_N, Qt::AltModifier);
        ASSERT_NE(QApplication::activePopupWidget(), nullptr);
        Key(item);
    }
    void Contact(const QString& call, const QString& number) {
        ASSERT_EQ(QApplication::focusWidget(), w->CallSign);
        QTest::keyClicks(w->CallSign, call);
        Key(Qt::Key_Space);
        QTest::keyClicks(QApplication::focusWidget(), number);
        Key(Qt::Key_Return);
    }
    // The claimed score of the total row as the contest computes it.
    static QString ContestScore() {
        const auto total = gScore->TotalRow();
        return QLocale::system().toString(qint64(gStation->CurrentContest()->ComputeScore(
            total->TotalPoints(), total->Mult1(), total->Mult2(), total->Mult3())));
    }
    // Ends the run as the operator's exit does and starts it again on the same data folder.
    void Restart() {
        SharedCode::EndProgram();
        QCoreApplication::processEvents();
        ASSERT_EQ(ScoreSummaryWindow::LoadedInstance(), nullptr);
        ASSERT_TRUE(SharedCode::Main());
        w = dynamic_cast<EntryWindow*>(SharedCode::FirstEntryWindow());
        ASSERT_NE(w, nullptr);
        QCoreApplication::processEvents();
    }
};

TEST_F(ScoreWindowsWalkTest, ScoreSummaryFollowsTheLogAndComesBackAfterARestart) {
    WindowMenu(Qt::Key_S);
    ScoreSummary* summary = ScoreSummaryWindow::LoadedInstance();
    ASSERT_NE(summary, nullptr);
    EXPECT_TRUE(summary->isVisible());
    EXPECT_EQ(summary->windowTitle(), "Score - 0 Points");
    // The keys stay with the entry window.
    EXPECT_EQ(QApplication::focusWidget(), w->CallSign);

    Contact("dl1abc", "5");
    const std::shared_ptr<Score> kept = gScore;
    now = now.addSecs(40);
    Contact("k1abc", "17");
    // Logged into the kept table; the window shows it without rebuilding.
    EXPECT_EQ(gScore, kept);
    EXPECT_EQ(gScore->TotalRow()->ValidQs(), 2);
    EXPECT_EQ(summary->windowTitle(), "Score - " + ContestScore() + " Points");
    EXPECT_NE(summary->windowTitle(), "Score - 0 Points");
    EXPECT_EQ(summary->Scorelbl->text(), gScore->Description());

    // A deleted contact rebuilds the table from the log.
    auto last = LogWindow::Instance()->LastContact();
    ASSERT_NE(last, nullptr);
    MsgBoxRecorder::QueueAnswer(vbYes);
    ASSERT_TRUE(last->DeleteContact());
    EXPECT_NE(gScore, kept);
    EXPECT_EQ(gScore->TotalRow()->ValidQs(), 1);
    EXPECT_EQ(summary->windowTitle(), "Score - " + ContestScore() + " Points");

    Restart();
    summary = ScoreSummaryWindow::LoadedInstance();
    ASSERT_NE(summary, nullptr);
    EXPECT_TRUE(summary->isVisible());
    EXPECT_EQ(summary->windowTitle(), "Score - " + ContestScore() + " Points");
}

TEST_F(ScoreWindowsWalkTest, DupeSheetsOnePerRadioFontKeptOverARestart) {
    CommonWithVemb::SaveSetting("IsNeverShow2ndWindow", false);
    CommonWithVemb::SaveSetting("SO2R", false);
    Restart();
    ASSERT_FALSE(gSO1V);
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    w->CallSign->setFocus();
    Tune(1, 14025, "CW");
    Contact("dl1abc", "5");

    WindowMenu(Qt::Key_V);
    VisibleDupesheet* one = VisibleDupesheets::Loaded(1);
    VisibleDupesheet* two = VisibleDupesheets::Loaded(2);
    ASSERT_NE(one, nullptr);
    ASSERT_NE(two, nullptr);
    EXPECT_TRUE(one->isVisible() && two->isVisible());
    EXPECT_EQ(one->Callarea[1]->toPlainText(), "DL1\tABC");
    // A contact logged is on the sheet of its band.
    now = now.addSecs(40);
    w->activateWindow();
    w->CallSign->setFocus();
    Contact("k1abc", "17");
    EXPECT_EQ(one->Callarea[1]->toPlainText(), "DL1\tABC\nK1\tABC");
    two->mnu_largefont_Click();

    Restart();
    one = VisibleDupesheets::Loaded(1);
    two = VisibleDupesheets::Loaded(2);
    ASSERT_NE(one, nullptr);
    ASSERT_NE(two, nullptr);
    EXPECT_TRUE(one->IsSmallFont());
    EXPECT_FALSE(two->IsSmallFont());

    // With one entry window only, one sheet.
    CommonWithVemb::SaveSetting("IsNeverShow2ndWindow", true);
    Restart();
    EXPECT_EQ(VisibleDupesheets::Loaded(2), nullptr);
    for (int nr : {1, 2}) delete VisibleDupesheets::Loaded(nr);
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    w->CallSign->setFocus();
    WindowMenu(Qt::Key_V);
    EXPECT_NE(VisibleDupesheets::Loaded(1), nullptr);
    EXPECT_EQ(VisibleDupesheets::Loaded(2), nullptr);
}

}  // namespace
