// The function-key row of the entry window: which message set and rows F1-F12 show for the
// mode, Running and Shift; clicks and right clicks; the contest's message files at a log's
// opening; the CTRLFx option.

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "contest/contest.h"
#include "core/mode.h"
#include "core/settings_store.h"
#include "core/startup_settings.h"
#include "entry/entry_keys.h"
#include "entry/entry_wiring.h"
#include "logdb/message_files.h"
#include "messages/globals.h"
#include "messages/msg_form.h"
#include "entry/entry_menus.h"
#include "platform/msg_box.h"
#include "tests/entry/logging_road_fixture.h"

namespace {

using LoggingRoadTest::RoadTest;
using Platform::MsgBoxRecorder;

// Puts a CW contest log behind the entry window and swaps the sending of messages for a recorder,
// so a test can see which button asked to send without anything going out.
class FunctionKeysTest : public RoadTest {
protected:
    void SetUp() override {
        RoadTest::SetUp();
        // A failed ASSERT in the base SetUp only leaves that function, so without this check the
        // log would be opened on a half-built fixture.
        if (HasFatalFailure()) return;
        OpenLog("CQWWCW");
        // The radio's own mode decides the set.
        gMode->SetLogModeRule(0);
        // The recorder keeps the button's zero-based index, so F3 is noted as 2. It captures this
        // test object, which is why TearDown must drop it before the object goes away.
        gEntryKeyTargets.SendInfo = [this](EntryWindow&, int index, const QString&) { sent << index; };
    }
    void TearDown() override {
        gEntryKeyTargets = EntryKeyTargets{};
        gCtrlFxPending = false;
        RoadTest::TearDown();
    }
    // Rows "C1|M1" ... of a set, in order; a caption "#..." makes a comment row.
    static void SetRows(int kind, const QStringList& captions) {
        // Each message is its caption with every capital C turned into M: "C5" sends "M5" and
        // "CW1" sends "MW1", while "NEW" stays "NEW". A test can thus tell a button's caption from
        // the message in its Tag.
        QList<TovoLoggerCommon::MacroRow> rows;
        for (const QString& c : captions) rows << TovoLoggerCommon::MacroRow{c, QString(c).replace('C', 'M')};
        TovoLoggerCommon::ReplaceMacroRows(kind, rows);
    }
    static QStringList Numbered(int n, const QString& prefix = "C") {
        QStringList list;
        for (int i = 1; i <= n; ++i) list << prefix + QString::number(i);
        return list;
    }
    QStringList Captions() const {
        QStringList c;
        for (QPushButton* b : w->sendBtn) c << b->text();
        return c;
    }
    QList<int> sent;
};

// Run rows show when exactly one of Running and Shift is on; with both or neither the S&P rows
// show. Shift therefore always means "the other set", whichever state the window is in.
TEST_F(FunctionKeysTest, RunAndSearchAndPounceRowsByRunningAndShift) {
    // 16 CW rows with a comment among them, which takes no place.
    QStringList rows = Numbered(16);
    // Index 3 puts the comment between C3 and C4. If it took a place, F4 would show it and every
    // later caption would move down by one key.
    rows.insert(3, "# S&P keys follow later");
    SetRows(TovoLoggerCommon::kCWButtons, rows);
    const QStringList run = Numbered(12);
    // C13 to C16 lie over F1 to F4, and F5 to F12 keep C5 to C12, as there are only four rows past
    // the twelfth.
    const QStringList sp = Numbered(16).mid(12) + Numbered(12).mid(4);  // S&P rows over the Run rows
    const struct {
        bool running, shift;
        QStringList shown;
    } cases[] = {{true, false, run}, {true, true, sp}, {false, false, sp}, {false, true, run}};
    for (const auto& c : cases) {
        w->RunBox->setChecked(c.running);
        w->LoadButtons(c.shift, true);
        EXPECT_EQ(Captions(), c.shown) << c.running << c.shift;
    }
    // The last case left Running off, so it is set again before the Run row's messages are
    // checked.
    w->RunBox->setChecked(true);
    w->LoadButtons(false, true);
    EXPECT_EQ(w->sendBtn[0]->property("Tag").toString(), "M1");
    EXPECT_EQ(w->sendBtn[0]->toolTip(), "Send M1");

    // Holding Shift in the window shows the S&P keys; letting it go the Run keys again.
    w->show();
    QTest::keyPress(w->CallSign, Qt::Key_Shift, Qt::ShiftModifier);
    EXPECT_EQ(Captions(), sp);
    QTest::keyRelease(w->CallSign, Qt::Key_Shift, Qt::NoModifier);
    EXPECT_EQ(Captions(), run);

    // Five rows: F6-F12 are empty.
    SetRows(TovoLoggerCommon::kCWButtons, Numbered(5));
    w->LoadButtons(false, true);
    // Five captions and seven empty strings make up the twelve buttons; Tag and tooltip must be
    // emptied too, or a blank key would keep its old message.
    EXPECT_EQ(Captions(), Numbered(5) + QStringList(7, QString()));
    EXPECT_EQ(w->sendBtn[5]->property("Tag").toString(), "");
    EXPECT_EQ(w->sendBtn[5]->toolTip(), "");
}

TEST_F(FunctionKeysTest, TheModeChoosesTheSetAndAnUnchangedSetIsNotReadAgain) {
    SetRows(TovoLoggerCommon::kCWButtons, {"CW1"});
    SetRows(TovoLoggerCommon::kSSBButtons, {"PH1"});
    SetRows(TovoLoggerCommon::kDigitalButtons, {"RY1"});
    w->RunBox->setChecked(true);
    const struct {
        const char* mode;
        const char* first;
    } cases[] = {{"CW", "CW1"}, {"USB", "PH1"}, {"LSB", "PH1"}, {"RTTY", "RY1"}, {"CW-R", "CW1"}, {"AM", "PH1"}};
    for (const auto& c : cases) {
        Tune(1, 14025, c.mode);
        // With false as second argument the rows are read only when the set differs from the one
        // shown, so USB to LSB needs no reading while LSB to RTTY does.
        w->LoadButtons(false, false);
        EXPECT_EQ(w->sendBtn[0]->text(), c.first) << c.mode;
    }
    // The loop ended on AM, which shows the SSB set. Going back to CW makes CW1 the loaded caption
    // before its stored row is replaced.
    Tune(1, 14025, "CW");
    w->LoadButtons(false, false);
    SetRows(TovoLoggerCommon::kCWButtons, {"NEW"});
    w->LoadButtons(false, false);
    EXPECT_EQ(w->sendBtn[0]->text(), "CW1");
    // True forces the reading even though the set is the same, which is what a caller needs after
    // the stored rows have changed.
    w->LoadButtons(false, true);
    EXPECT_EQ(w->sendBtn[0]->text(), "NEW");
}

TEST_F(FunctionKeysTest, ClicksSendAndRightClicksOpenTheEditorOfTheMode) {
    w->show();
    QTest::mouseClick(w->sendBtn[2], Qt::LeftButton);
    EXPECT_EQ(sent, QList<int>{2});

    // AM has no message set of its own to edit.
    Tune(1, 7100, "AM");
    QTest::mouseClick(w->sendBtn[0], Qt::RightButton);
    ASSERT_EQ(MsgBoxRecorder::Boxes().size(), 1u);
    EXPECT_EQ(MsgBoxRecorder::Boxes()[0].title, "Unknown Operating Mode");
    EXPECT_EQ(MsgBoxRecorder::Boxes()[0].text,
              "The program is unable to open the Function Key editor because the operating Mode is not set or Mode "
              "Control is set to Always: RTTY.");
    // Alt+K is F1's right click from the keyboard.
    QTest::keyClick(w->CallSign, Qt::Key_K, Qt::AltModifier);
    ASSERT_EQ(MsgBoxRecorder::Boxes().size(), 2u);
    EXPECT_EQ(MsgBoxRecorder::Boxes()[1].title, "Unknown Operating Mode");

    const struct {
        const char* mode;
        const char* caption;
    } cases[] = {{"CW", "CW Message Editor - File: "}, {"USB", "SSB Message Editor - File: "}};
    for (const auto& c : cases) {
        Tune(1, 14025, c.mode);
        QString title;
        // The editor is modal, so the right click below does not return until it closes. The timer
        // has to be queued first: it fires inside the editor's own event loop, takes the title and
        // closes it. If no editor opens, the title stays empty and the check fails.
        QTimer::singleShot(0, [&] {
            if (auto* form = qobject_cast<MsgForm*>(QApplication::activeModalWidget())) {
                title = form->windowTitle();
                form->CloseBtn->click();
            }
        });
        QTest::mouseClick(w->sendBtn[0], Qt::RightButton);
        EXPECT_TRUE(title.startsWith(c.caption)) << title.toStdString();
    }
    // Still only the left click from the start: neither the right clicks nor Alt+K sent a message.
    EXPECT_EQ(sent, QList<int>{2});
}

TEST_F(FunctionKeysTest, OpeningALogLoadsItsMessageFiles) {
    WriteDataFile("my cw.mc", "MINE,CQ MINE\r\n");
    // The file is named in the log's own Contest row, so the row must exist, which OpenLog in
    // SetUp sees to.
    db->Execute("update Contest set CWMessages = 'my cw.mc' where Name = 'CQWWCW'");
    w->RunBox->setChecked(true);
    w->LoadFunctionKeysAndCallHist(false);
    EXPECT_EQ(w->sendBtn[0]->text(), "MINE");
    EXPECT_EQ(w->sendBtn[0]->property("Tag").toString(), "CQ MINE");
    // A file that is not there is passed over.
    db->Execute("update Contest set CWMessages = 'gone.mc' where Name = 'CQWWCW'");
    w->LoadFunctionKeysAndCallHist(false);
    // The buttons keep the rows loaded before, and the missing file raises no message box.
    EXPECT_EQ(w->sendBtn[0]->text(), "MINE");
    EXPECT_TRUE(MsgBoxRecorder::Boxes().empty());
}

TEST_F(FunctionKeysTest, CtrlFxToggleInOneWindow) {
    gTwoWindow = false;
    QAction* item = w->MenuItem("mnu_SO2RToggleCtrlFx");
    ASSERT_NE(item, nullptr);
    ASSERT_FALSE(item->isChecked());
    // Set beforehand so that the check below proves the menu click itself clears a pending CTRLFx.
    gCtrlFxPending = true;
    EntryMenus::Click(*w, "mnu_SO2RToggleCtrlFx");
    EXPECT_TRUE(item->isChecked());
    EXPECT_TRUE(gCTRLFXToggle);
    EXPECT_FALSE(gCtrlFxPending);
    EXPECT_EQ(w->StatusPanels[0]->text(), "CTRLFx Macro is on");
    // The second argument is the opposite of the expected answer here and below, so only a value
    // really stored can pass.
    EXPECT_EQ(CommonWithVemb::GetSetting("CTRLFX Toggle", "False"), "True");
    EntryMenus::Click(*w, "mnu_SO2RToggleCtrlFx");
    EXPECT_FALSE(item->isChecked());
    EXPECT_EQ(w->StatusPanels[0]->text(), "CTRLFx Macro is Off");
    EXPECT_EQ(CommonWithVemb::GetSetting("CTRLFX Toggle", "True"), "False");
}

}  // namespace
