// The operator's walk through call history in the merged program: the option switched on in
// the Config menu, a call-history file imported from the File menu, then calls typed with
// Space into the exchange.

#include <QAction>
#include <QFile>
#include <QApplication>
#include <QTest>

#include "entry/call_history_commands.h"
#include "entry/entry_fields.h"
#include "entry/entry_keys.h"
#include "entry/entry_menus.h"
#include "entry/entry_wiring.h"
#include "logdb/call_history.h"
#include "windows/log_window.h"
#include "platform/file_dialog.h"
#include "tests/entry/logging_road_fixture.h"
#include "tests/support/lookup_rows.h"

namespace {

using LoggingRoadTest::RoadTest;
using Platform::FileDialogRecorder;
using Platform::MsgBoxRecorder;

// Runs each test against an open CQWWRTTY log with the radio on 14085 RTTY and the entry window
// active. The tests drive that window through its menu actions and through Keys and Key, while
// file and message dialogs take queued answers. An answer must therefore be queued before the
// action that asks for it.
class CallHistoryWalk : public RoadTest {
protected:
    void SetUp() override {
        RoadTest::SetUp();
        // A fatal failure in the base SetUp only returns from that function, so without this check
        // the lines below would run on a half-built fixture.
        if (HasFatalFailure()) return;
        EntryWiring::Install();
        TestSupport::AddLookupRows("48S14P", {{"CT", "CT"}, {"EMA", "MA"}});
        OpenLog("CQWWRTTY");
        Tune(1, 14085, "RTTY");
        w->show();
        w->activateWindow();
        // Keys and Key type into the application's focus widget, which is null while no window is
        // active.
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
        w->CallSign->setFocus();
        QCoreApplication::processEvents();
    }
    // GoogleTest calls this even after SetUp fails. Assigning fresh hook and target tables drops
    // the callbacks this test installed, so the next test does not inherit them.
    void TearDown() override {
        LogWindow::UnloadLog();
        gEntryMenuTargets = EntryMenuTargets{};
        gEntryFieldHooks = EntryFieldHooks{};
        gEntryKeyTargets = EntryKeyTargets{};
        RoadTest::TearDown();
    }
    // The focus widget is looked up once per call, so a whole string goes to one box even if focus
    // moves meanwhile; Key looks it up again for each press.
    static void Keys(const QString& text) { QTest::keyClicks(QApplication::focusWidget(), text); }
    static void Key(Qt::Key key) { QTest::keyClick(QApplication::focusWidget(), key); }
};

TEST_F(CallHistoryWalk, AnImportedFilePreFillsTheExchangeOnSpace) {
    QAction* lookupOption = w->MenuItem("mnu_ConfigCallHistoryLookup");
    ASSERT_NE(lookupOption, nullptr);
    ASSERT_FALSE(lookupOption->isChecked());
    lookupOption->trigger();
    EXPECT_TRUE(lookupOption->isChecked());

    // Four lines give two stations: the # line and the !!Order!! line, which names the columns,
    // are not counted as rows.
    const QString file = WriteDataFile("history.txt", "# my stations\r\n!!Order!!,Call,Name,Sect\r\n"
                                                      "K1ABC,Joe,CT\r\nW1XYZ,Ann,EMA\r\n");
    FileDialogRecorder::QueueAnswer(file);
    w->MenuItem("mnu_FileImportDynamic", 0)->trigger();
    ASSERT_EQ(db->Scalar("select count(*) from CallHist").toInt(), 2);

    // An unknown call leaves the box empty.
    Keys("k2xyz");
    Key(Qt::Key_Space);
    EXPECT_EQ(w->SectionText->text(), "");
    // Shows that the box is empty because K2XYZ has no entry, not because the contest hides it.
    EXPECT_FALSE(w->SectionText->isHidden());

    // A call of the file fills it.
    w->CallSign->setFocus();
    // One Backspace for each of the five characters of K2XYZ; anything left over would show up in
    // the CallSign check below.
    for (int i = 0; i < 5; ++i) Key(Qt::Key_Backspace);
    Keys("k1abc");
    Key(Qt::Key_Space);
    EXPECT_EQ(w->CallSign->text(), "K1ABC");
    EXPECT_EQ(w->SectionText->text(), "CT");
    EXPECT_TRUE(MsgBoxRecorder::Boxes().empty()) << MsgBoxRecorder::Texts().join('|').toStdString();
}

TEST_F(CallHistoryWalk, TheExportedFileHoldsTheLoggedStations) {
    QAction* lookupOption = w->MenuItem("mnu_ConfigCallHistoryLookup");
    lookupOption->trigger();
    // Logged contacts go into the call history from the Tools menu.
    db->ExecuteStrict("insert into ZUZOR (TS, Call, Band, ContestNR, Sect, Name) values "
                      "('2026-05-30 11:00:00', 'K1ABC', 14, ?, 'CT', 'JOE')",
                      {kLogNr});
    w->MenuItem("mnu_ToolsUpdateCallHistory", 1)->trigger();
    EXPECT_EQ(db->Scalar("select Name from CallHist where Call = 'K1ABC'").toString(), "JOE");
    // The update writes K1ABC to the table, but the current contact's own history record does not
    // take on that call.
    EXPECT_EQ(w->contact()->CallHist()->CallSign(), "X0XXXX");

    const QString out = DataFile("export.txt");
    FileDialogRecorder::QueueAnswer(out);
    w->MenuItem("mnu_FileExportDynamic", 0)->trigger();
    QFile f(out);
    // Opened without the Text flag, so the \r\n line ends searched for below stay as written.
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray text = f.readAll();
    // The contest's section column holds states, so CT went to the State column.
    EXPECT_TRUE(text.contains("\r\nK1ABC,JOE,,,,CT,,1900-01-01,,,,Log update new entry\r\n")) << text.toStdString();
}

TEST_F(CallHistoryWalk, TheContestsOwnFileIsOfferedWhenItsLogOpens) {
    const QString file = WriteDataFile("ww.txt", "K1ABC,JOE\r\n");
    QString subtype = "NONE";
    DBInterface::SetCallHistFileName("CQWWRTTY", subtype, file);
    // Drops boxes recorded while the log was opened, so the count of one below covers this offer
    // alone.
    MsgBoxRecorder::Clear();
    MsgBoxRecorder::QueueAnswer(vbNo);
    CallHistoryCommands::OfferContestCallHistory(*w);
    ASSERT_EQ(MsgBoxRecorder::Boxes().size(), 1u);
    EXPECT_EQ(MsgBoxRecorder::Boxes()[0].title, "Load Associated Call History File");
    EXPECT_EQ(MsgBoxRecorder::Boxes()[0].text, "\r\nLarge call history file imports can take several minutes. \r\n\r\n"
                                               "Should the associated Call History file be imported now?\r\n" +
                                                   file + "\r\n\r\n");
    // Answering No imports nothing and keeps the file associated, so the second call can offer it
    // again and Yes loads it.
    EXPECT_EQ(db->Scalar("select count(*) from CallHist").toInt(), 0);
    MsgBoxRecorder::QueueAnswer(vbYes);
    CallHistoryCommands::OfferContestCallHistory(*w);
    EXPECT_EQ(db->Scalar("select Name from CallHist where Call = 'K1ABC'").toString(), "JOE");
}

}  // namespace
