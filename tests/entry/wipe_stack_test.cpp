// The operator's corrections in the entry window: the wipe and its undo, quick edit of his own
// logged contacts, notes on the current or the last contact, the call stack at the run
// frequency, and the dupe sessions typed as "start/duration".

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QTest>

#include "entry/entry_fields.h"
#include "core/globals.h"
#include "contest/rules_kit.h"
#include "core/day_number.h"
#include "core/settings_store.h"
#include "entry/entry_fields.h"
#include "entry/entry_keys.h"
#include "entry/entry_menus.h"
#include "entry/entry_wiring.h"
#include "entry/globals.h"
#include "entry/logging_road.h"
#include "logdb/dupe_mult_queries.h"
#include "logdb/log_table_model.h"
#include "windows/log_window.h"
#include "network/globals.h"
#include "network/packet.h"
#include "logdb/packet_spot.h"
#include "network/packet_spot_manager.h"
#include "tests/core/qstring_print.h"
#include "tests/entry/logging_road_fixture.h"

namespace {

using LoggingRoadTest::FakeNetwork;
using LoggingRoadTest::RoadTest;
using Platform::MsgBoxRecorder;

// Opens a log on top of RoadTest and shows an active entry window, so that simulated keys reach
// real fields. Tests move the clock in now themselves, and check results in the window, through db
// and through the outside sqlite3 program.
class WipeStackTest : public RoadTest {
protected:
    void SetUp() override {
        RoadTest::SetUp();
        // A fatal failure in the base SetUp returns from that function alone; without this check
        // the lines below would go on with a window that may not be there.
        if (HasFatalFailure()) return;
        EntryWiring::Install();
        OpenLog("CQWPXCW");
        w->show();
        w->activateWindow();
        // QApplication::focusWidget() is null while no window of the program is active, and Keys()
        // and Key() would then have no target.
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
        w->CallSign->setFocus();
        QCoreApplication::processEvents();
        MsgBoxRecorder::Clear();
    }
    void TearDown() override {
        LogWindow::UnloadLog();
        // The targets and hooks are globals that lead into this test's window, so they are emptied
        // before the base class takes its own things down.
        gEntryMenuTargets = EntryMenuTargets{};
        gEntryFieldHooks = EntryFieldHooks{};
        gEntryKeyTargets = EntryKeyTargets{};
        gMyNetworkedNr = 0;
        gStackedCallPopped = false;
        RoadTest::TearDown();
    }
    // Typing goes to whatever has the focus at that moment, not to a fixed field, so a test sets
    // the focus first whenever an earlier step may have moved it.
    static void Keys(const QString& text) { QTest::keyClicks(QApplication::focusWidget(), text); }
    static void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
        QCoreApplication::processEvents();
    }
    // A contact logged a minute after the one before.
    void LogAt(const QString& call, const QString& nr) {
        // The step gives each contact its own TS, so the order by time equals the order of
        // logging, on which stepping back through the log and LogBySqlite() rely.
        now = now.addSecs(60);
        ASSERT_TRUE(Log(call, {{w->RcvNrText, nr}})) << call.toStdString() << ": " << Status().toStdString();
    }
    // The whole log as text, read by the sqlite3 program from the database file.
    QString LogBySqlite() const {
        // A separate process sees what has really reached the database file, not what the program
        // holds in memory. Fields come out parted by "|", so an empty comment shows as two bars in
        // a row.
        QProcess sqlite;
        sqlite.start(QStringLiteral("sqlite3"),
                     QStringList{db->Path(), QStringLiteral("select Call, NR, Comment, TS from ZUZOR where ContestNR = 7 order by TS")});
        if (!sqlite.waitForFinished(10000)) return QStringLiteral("sqlite3 did not answer");
        return QString::fromUtf8(sqlite.readAllStandardOutput());
    }
    QColor Back(QLineEdit* box) const { return box->palette().color(QPalette::Base); }
};

// ================================================================ wipe, undo and quick edit

TEST_F(WipeStackTest, WipeUndoAndQuickEditWalk) {
    for (const auto& [call, nr] : {std::pair{"DL1AAA", "1"}, {"DL2BBB", "2"}, {"DL3CCC", "3"}, {"DL4DDD", "4"}})
        LogAt(call, nr);
    // Kept for the comparison at the end of the walk: stepping through old contacts and escaping
    // must leave the log text unchanged.
    const QString logBefore = LogBySqlite();
    ASSERT_TRUE(logBefore.contains("DL4DDD")) << logBefore.toStdString();

    // A call and an exchange typed; Ctrl+W wipes, Wipe brings everything back, Wipe again wipes.
    w->CallSign->setFocus();
    Keys("G4XYZ");
    w->RcvNrText->setText("57");
    Key(Qt::Key_W, Qt::ControlModifier);
    EXPECT_EQ(w->CallSign->text(), "");
    EXPECT_EQ(w->RcvNrText->text(), "");
    QTest::mouseClick(w->Wipe, Qt::LeftButton);
    EXPECT_EQ(w->CallSign->text(), "G4XYZ");
    EXPECT_EQ(w->RcvNrText->text(), "57");
    // The undo has to refill the contact behind the window as well as the boxes; otherwise the
    // screen and the contact would disagree.
    EXPECT_EQ(gStation->CurrentContact(1)->CallSign(), "G4XYZ");
    QTest::mouseClick(w->Wipe, Qt::LeftButton);
    EXPECT_EQ(w->CallSign->text(), "");
    QTest::mouseClick(w->Wipe, Qt::LeftButton);
    // Fatal, because the Esc step further down expects this half-typed contact to have been in
    // progress when quick edit began.
    ASSERT_EQ(w->CallSign->text(), "G4XYZ");

    // Ctrl+Q three times: the third-last own contact, light cyan, "QuickEdit" in the frame.
    w->CallSign->setFocus();
    // The first press shows DL4DDD, the newest, the second DL3CCC and the third DL2BBB.
    for (int i = 0; i < 3; ++i) Key(Qt::Key_Q, Qt::ControlModifier);
    EXPECT_EQ(w->CallSign->text(), "DL2BBB");
    EXPECT_EQ(w->RcvNrText->text(), "2");
    EXPECT_EQ(w->CallFrame->title(), "QuickEdit");
    EXPECT_EQ(Back(w->CallSign), QColor(192, 255, 255));
    EXPECT_EQ(Back(w->RcvNrText), QColor(192, 255, 255));
    EXPECT_EQ(gQuickEditRadioNr, 1);
    EXPECT_EQ(gQuickEditSentNr, 2);
    EXPECT_FALSE(w->EditBtn->isEnabled());
    EXPECT_EQ(Status(), "Press Esc to escape Quick Edit");
    // Forward steps on one.
    Key(Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(w->CallSign->text(), "DL3CCC");

    // Esc gives back the half-typed contact.
    Key(Qt::Key_Escape);
    EXPECT_EQ(gQuickEditRadioNr, 0);
    EXPECT_EQ(w->CallSign->text(), "G4XYZ");
    EXPECT_EQ(w->RcvNrText->text(), "57");
    EXPECT_EQ(gStation->CurrentContact(1)->CallSign(), "G4XYZ");
    EXPECT_NE(Back(w->CallSign), QColor(192, 255, 255));
    EXPECT_NE(w->CallFrame->title(), "QuickEdit");
    EXPECT_TRUE(w->EditBtn->isEnabled());
    EXPECT_EQ(LogBySqlite(), logBefore);
}

TEST_F(WipeStackTest, EnterInQuickEditRewritesTheRowAndGivesBackTheContactInProgress) {
    LogAt("DL1AAA", "1");
    LogAt("DL2BBB", "2");
    // Read before the edit, since the row must keep the time of the contact and not take that of
    // the correction.
    const QString ts = db->Scalar("select TS from ZUZOR where Call = 'DL1AAA'").toString();
    w->CallSign->setFocus();
    Keys("G4XYZ");
    Key(Qt::Key_Q, Qt::ControlModifier);
    // Two contacts are logged, so the second press reaches DL1AAA, the older one.
    Key(Qt::Key_Q, Qt::ControlModifier);
    ASSERT_EQ(w->CallSign->text(), "DL1AAA");
    w->RcvNrText->setText("77");
    // Enter is sent to the call field, as the operator would after moving back from the exchange.
    w->CallSign->setFocus();
    Key(Qt::Key_Return);
    EXPECT_EQ(gQuickEditRadioNr, 0);
    // Still two rows: Enter updated the old one instead of logging the contact again.
    EXPECT_EQ(Rows(), 2);
    EXPECT_EQ(db->Scalar("select NR from ZUZOR where Call = 'DL1AAA'").toInt(), 77);
    EXPECT_EQ(db->Scalar("select TS from ZUZOR where Call = 'DL1AAA'").toString(), ts) << "the time stamp stays";
    EXPECT_EQ(w->CallSign->text(), "G4XYZ");
    EXPECT_NE(w->CallFrame->title(), "QuickEdit");
}

TEST_F(WipeStackTest, QuickEditSkipsOtherComputersAndNeedsOwnContacts) {
    // An empty log: nothing happens.
    w->mnu_EditQuickEditBack_Click();
    EXPECT_EQ(gQuickEditRadioNr, 0);
    EXPECT_EQ(w->CallFrame->title(), "");

    // The number is changed between the two contacts, so the log holds DL1AAA from station 2 and
    // the later DL2BBB from station 3.
    gMyNetworkedNr = 2;
    LogAt("DL1AAA", "1");
    gMyNetworkedNr = 3;
    LogAt("DL2BBB", "2");
    FakeNetwork network;  // this computer is station -1 to it: no contact is its own
    gMultiOpManager = &network;
    gMultiOpMode = true;
    w->mnu_EditQuickEditBack_Click();
    EXPECT_EQ(gQuickEditRadioNr, 0) << "only others' contacts";

    struct Station2 : FakeNetwork {
        int MyStationNr() const override { return 2; }
    } station2;
    // Now the program is station 2, so stepping back has to pass over the newest row to find one
    // of its own.
    gMultiOpManager = &station2;
    w->mnu_EditQuickEditBack_Click();
    EXPECT_EQ(w->CallSign->text(), "DL1AAA") << "the partner's later contact is skipped";
    // In quick edit a wipe also ends the edit, which is why the radio number goes back to 0 and
    // the frame loses its title.
    w->mnu_EditWipe_Click();
    EXPECT_EQ(gQuickEditRadioNr, 0);
    EXPECT_EQ(w->CallFrame->title(), "");
}

TEST_F(WipeStackTest, WipeKeepsTheQtcHeaderInRqtcAndEditCurrentContactDoesNotSave) {
    LogAt("DL1AAA", "1");
    const int rows = Rows();
    // In this state a wipe keeps the call and MiscText, clears SNTText and puts the focus there,
    // ready for the next entry under the same header.
    gQTCState = "RQTC";
    w->CallSign->setText("DL1AAA");
    w->MiscText->setText("12/3");
    w->SNTText->setText("1200");
    w->mnu_EditWipe_Click();
    EXPECT_EQ(w->CallSign->text(), "DL1AAA");
    EXPECT_EQ(w->MiscText->text(), "12/3");
    EXPECT_EQ(w->SNTText->text(), "");
    EXPECT_EQ(w->lbl_Dupe->text(), "");
    EXPECT_EQ(QApplication::focusWidget(), w->SNTText);
    // Back to the ordinary state before the second half, which edits a normal contact.
    gQTCState = "QSO";

    // Edit Current Contact: the dialog edits the window's contact, nothing is written.
    w->CallSign->setText("G4XYZ");
    // Queued before the dialog opens, because the call below blocks until it is closed; the
    // dialog's own event loop runs the lambda.
    QTimer::singleShot(0, [] {
        if (QWidget* dialog = QApplication::activeModalWidget()) dialog->close();
    });
    w->mnu_EditCurrentContact_Click();
    EXPECT_EQ(Rows(), rows);
    EXPECT_EQ(w->CallSign->text(), "G4XYZ");
}

// ================================================================ notes

TEST_F(WipeStackTest, NoteGoesOnTheLastOwnContactCutTo60AndToEveryStation) {
    gMyNetworkedNr = 1;
    LogAt("DL1AAA", "1");
    LogAt("DL2BBB", "2");
    // A networked partner's contact logged later.
    db->Execute("update ZUZOR set NetworkedCompNr = 4, TS = '2026-05-30 12:30:00' where Call = 'DL2BBB'");
    // The update above went straight to the database, so the log window must read its rows again
    // to see the changed station number and time.
    LogWindow::Instance()->Data_Log->Requery();
    struct Station1 : FakeNetwork {
        int MyStationNr() const override { return 1; }
    } network;
    gMultiOpManager = &network;
    gMultiOpMode = true;

    // Ten characters over the limit of 60, so the note must be cut and the cut reported.
    const QString note = QString(70, QLatin1Char('n'));
    // The answer has to be waiting before the key is sent, as the input box is asked for while the
    // key is handled.
    MsgBoxRecorder::QueueInput(note);
    // An empty call field is what sends the note to a logged contact. DL2BBB is newer but now
    // belongs to station 4, so DL1AAA gets it.
    w->CallSign->clear();
    w->CallSign->setFocus();
    Key(Qt::Key_N, Qt::ControlModifier);
    // The prompt and the truncation notice; fatal, because the lines below index into the list.
    ASSERT_GE(MsgBoxRecorder::Boxes().size(), 2u);
    EXPECT_EQ(MsgBoxRecorder::Boxes()[0].text, "Enter note (comment)");
    EXPECT_TRUE(MsgBoxRecorder::Boxes()[0].title.startsWith("DL1AAA @ ")) << MsgBoxRecorder::Boxes()[0].title.toStdString();
    EXPECT_EQ(MsgBoxRecorder::Boxes()[1].text, "Notes are limited to 60 characters. Note truncated to: " + note.left(60));
    const QString log = LogBySqlite();
    // The bar after the 60 characters proves that the comment ends there.
    EXPECT_TRUE(log.contains("DL1AAA|1|" + note.left(60) + "|")) << log.toStdString();
    EXPECT_TRUE(log.contains("DL2BBB|2||")) << log.toStdString();
    // The changed contact goes out once, and the partner's row is not sent along.
    EXPECT_EQ(network.sent, QStringList{"DL1AAA"});
    EXPECT_EQ(network.sentTo, QList<int>{-1});
    EXPECT_EQ(gQuickEditRadioNr, 0);

    // With a call in the field the note waits on the current contact until it is logged.
    gMultiOpMode = false;
    gMultiOpManager = nullptr;
    w->CallSign->setText("G4XYZ");
    MsgBoxRecorder::QueueInput("tnx fer call");
    w->mnu_EditNote_Click();
    EXPECT_EQ(MsgBoxRecorder::Boxes().back().title, "Current Contact");
    now = now.addSecs(60);
    w->RcvNrText->setText("3");
    w->LogContact(false, true);
    ASSERT_FALSE(w->LogFailed) << Status().toStdString();
    // The comment was held with the contact in progress and reached the database together with its
    // row.
    EXPECT_EQ(db->Scalar("select Comment from ZUZOR where Call = 'G4XYZ'").toString(), "tnx fer call");
}

// ================================================================ call stack

class CallStackTest : public WipeStackTest {
protected:
    // Starts from a running station, because stacked calls are spots on the run frequency and the
    // tests read them from the current PacketSpotManager.
    void SetUp() override {
        WipeStackTest::SetUp();
        if (HasFatalFailure()) return;
        w->RunBox->click();  // Running on the radio's frequency: the run frequency is marked
        ASSERT_TRUE(w->RunBox->isChecked());
        ASSERT_NE(PacketSpotManager::Current(), nullptr);
    }
    // The operator pushes the typed call onto the stack (the {STACKANOTHER} key).
    void Stack(const QString& call) {
        w->CallSign->setText(call);
        // The call is taken from the call field, which is empty again afterwards, ready for the
        // next caller.
        w->StackAnother();
    }
    // Lists the calls of the spots at 14025, the run frequency's own marker "CQ-Frequency" among
    // them. Sorting makes the result independent of the order in which the manager keeps them.
    QStringList CallsAtRunFrequency() const {
        QStringList calls;
        for (const auto& spot : PacketSpotManager::Current()->Spots())
            if (spot->Freq() == 14025) calls << spot->CallSign();
        calls.sort();
        return calls;
    }
};

TEST_F(CallStackTest, PopSwapAndLogThenPop) {
    Stack("DL1AAA");
    Stack("DL2BBB");
    EXPECT_TRUE(w->CallsStacked);
    EXPECT_EQ(w->CallSign->text(), "");
    EXPECT_EQ(CallsAtRunFrequency(), (QStringList{"CQ-Frequency", "DL1AAA", "DL2BBB"}));
    ASSERT_FALSE(w->CallFrameCall().isEmpty());
    // Which of the two callers is framed first is read, not assumed; the expectations that follow
    // are derived from it.
    const QString first = w->CallFrameCall();

    // A pop: the framed call into the call field, the frame shows the next one.
    w->SOCallStack(true, false);
    EXPECT_EQ(w->CallSign->text(), first);
    EXPECT_FALSE(w->NoCallPopped);
    const QString second = first == "DL1AAA" ? "DL2BBB" : "DL1AAA";
    EXPECT_EQ(w->CallFrameCall(), second);
    EXPECT_FALSE(CallsAtRunFrequency().contains(first));

    // A typed call swaps with the framed one.
    w->CallSign->setText("G4XYZ");
    // The typed G4XYZ takes the framed caller's place in both the frame and the spots, so the
    // number of waiting calls stays the same.
    w->SOCallStack(false, false);
    EXPECT_EQ(w->CallSign->text(), second);
    EXPECT_EQ(w->CallFrameCall(), "G4XYZ");
    EXPECT_TRUE(CallsAtRunFrequency().contains("G4XYZ"));
    EXPECT_FALSE(CallsAtRunFrequency().contains(second));

    // Logging the contact pops the next caller; with none left the frame is the run frequency.
    w->RcvNrText->setText("5");
    now = now.addSecs(60);
    // Logs the call in the field, then pops G4XYZ, the last one waiting. CallsStacked is false
    // from then on although G4XYZ is still to be worked, since it has left the stack.
    w->LogThenPop();
    ASSERT_FALSE(w->LogFailed) << Status().toStdString();
    EXPECT_EQ(db->Scalar("select count(*) from ZUZOR where Call = ?", {second}).toInt(), 1);
    EXPECT_EQ(w->CallSign->text(), "G4XYZ");
    EXPECT_FALSE(w->NoCallPopped);
    EXPECT_EQ(w->CallFrame->title(), "CQ-Frequency");
    EXPECT_FALSE(w->CallsStacked);
    w->RcvNrText->setText("6");
    now = now.addSecs(60);
    // This logs G4XYZ and finds nobody left, so the field stays empty and NoCallPopped reports it.
    w->LogThenPop();
    EXPECT_TRUE(w->NoCallPopped);
    EXPECT_EQ(w->CallSign->text(), "");
}

TEST_F(CallStackTest, OnlyOwnCallOrBusySpotsAtTheFrequencyReportNoCall) {
    // The null entry stands for the station's own call, which is known only at run time.
    const struct {
        const char* call;
    } cases[] = {{"Busy@12:00:00"}, {nullptr}};
    for (const auto& c : cases) {
        const QString call = c.call ? QString::fromLatin1(c.call) : gStation->MyCall();
        ASSERT_FALSE(call.isEmpty());
        QString stamp = now.toString("yyyy-MM-dd HH:mm:ss");
        Packet::AddRow(call, stamp, 14025, QString(), 0, gStation->MyCall(), true, false, nullptr);
        // The frame is set by hand to the spot just added, so the pop starts from a call that must
        // not be worked.
        w->SetCallFrameCall(call);
        w->SOCallStack(true, false);
        EXPECT_TRUE(w->NoCallPopped) << call.toStdString();
        EXPECT_EQ(w->CallSign->text(), "") << call.toStdString();
        // The spot is removed although it was not popped, so it cannot be offered again.
        EXPECT_FALSE(CallsAtRunFrequency().contains(call)) << call.toStdString();
        EXPECT_EQ(w->CallFrame->title(), "CQ-Frequency");
    }
}

TEST_F(CallStackTest, WipeWithCallsStackedWipesInsteadOfUndoing) {
    w->CallSign->setText("G4XYZ");
    w->Wipe_Click();  // keeps G4XYZ for the undo
    Stack("DL1AAA");
    ASSERT_TRUE(w->CallsStacked);
    ASSERT_EQ(w->CallSign->text(), "");
    w->Wipe_Click();
    // An undo would bring G4XYZ back, and that alone is ruled out; what else the field may hold is
    // left open.
    EXPECT_NE(w->CallSign->text(), "G4XYZ") << "no undo while calls are stacked";
}

TEST_F(CallStackTest, PreloadsIgnoreBusyAndRunFrequencySpots) {
    // One spot object serves all the steps, each setting just the fields it needs.
    auto spot = std::make_shared<PacketSpot>();
    for (const char* call : {"Busy@12:00:00", "CQ-Frequency"}) {
        spot->SetCallSign(call);
        // The signal is sent by hand in place of a click on a spot. Its second argument is the
        // radio number, and this window answers to radio 1.
        emit gStation->SpotSelectedForPreload(spot, 1);
        EXPECT_EQ(w->CallSign->text(), "") << call;
    }
    spot->SetCallSign("JA1ABC");
    spot->SetFreq(14030);
    spot->SetNR(123);
    emit gStation->SpotSelectedForPreload(spot, 2);
    EXPECT_EQ(w->CallSign->text(), "") << "another radio's spot";
    // The same spot with the other radio number is accepted, so the number alone made the
    // difference. Call, received number and frequency are all carried over.
    emit gStation->SpotSelectedForPreload(spot, 1);
    EXPECT_EQ(w->CallSign->text(), "JA1ABC");
    EXPECT_EQ(w->RcvNrText->text(), "123");
    EXPECT_EQ(gStation->CurrentContact(1)->Freq(), 14030);
}

TEST_F(WipeStackTest, AutoCompletionNeverRefillsDeletedCharacters) {
    // Completion depends on this setting, so it is switched on before anything is typed.
    CommonWithVemb::SaveSetting("Auto Completion Mode", "True");
    w->CallSign->setFocus();
    Keys("DL");
    w->SetProspectiveCall("DL1AAA", false);
    EXPECT_EQ(w->CallSign->text(), "DL1AAA");
    // The added part is left selected, so the operator's next key replaces it: "DL" was typed and
    // "1AAA" was offered.
    EXPECT_EQ(w->CallSign->selectedText(), "1AAA");
    // The operator deletes back to "DL1": the offer of the same call does not refill it.
    w->CallSign->setText("DL1");
    // The field's own text is reported first, as after an edit, and then the full call is offered
    // again.
    w->SetProspectiveCall("DL1", true);
    w->SetProspectiveCall("DL1AAA", false);
    EXPECT_EQ(w->CallSign->text(), "DL1");
    // A popped call is never completed.
    w->CallSign->setText("DL");
    // Clears what the earlier offers left behind, so that the refusal below is due to
    // gStackedCallPopped.
    w->ProspectLen = 0;
    gStackedCallPopped = true;
    w->SetProspectiveCall("DL1AAA", false);
    EXPECT_EQ(w->CallSign->text(), "DL");
}

// ================================================================ sessions

TEST_F(WipeStackTest, ResetDupesSessions) {
    // Sessions follow one another from the typed start, and the one holding the current time is
    // taken. At 10:30 "0800/120" gives 8:00, 9:20 and 10:40, so 9:20 is current. "1700/0400"
    // counts from the evening before: 17:00, 21:00, 1:00, 5:00, 9:00. With no start, "/60" goes
    // back an hour from 10:30:20 and up to the next full minute, 9:31.
    const struct {
        const char* at;  // UTC time of the command
        const char* typed;
        const char* status;  // "" when a box answers
        const char* began;   // the session start afterwards, "" for none
        // The length expected after the command. A refused command leaves the old one, so these
        // rows repeat the 60 of the row before.
        int minutes;
    } cases[] = {
        // the length as minutes, hours and minutes, or HHMM: "120" is 1 h 20, "200" two hours
        {"10:30:00", "0800/120", "This session began at 9:20:00. Session duration = 80 minutes.", "09:20:00", 80},
        {"10:30:00", "0100/200", "This session began at 9:00:00. Session duration = 120 minutes.", "09:00:00", 120},
        {"10:30:00", "1700/0400", "This session began at 9:00:00. Session duration = 240 minutes.", "09:00:00", 240},
        {"10:30:20", "/60", "This session began at 9:31:00. Session duration = 60 minutes.", "09:31:00", 60},
        {"10:30:20", "1000/05", "Value is too high (> 2400) or < 10 - 05", "09:31:00", 60},
        {"10:30:20", "2500/60", "Value is too high (> 2400) - 2500", "09:31:00", 60},
        {"10:30:20", "1000", "Wrong parameter (missing /) - 1000", "09:31:00", 60},
        {"10:30:20", "10x0/60", "Wrong parameter for contest start time - 10x0", "", 60},
        {"11:45:00", "1000/5", "This session began at 11:00:00. Session duration = 60 minutes.", "11:00:00", 60},
    };
    // The rows share one window and build on each other, so their order matters. "10x0/60" clears
    // the start but keeps the length, and "1000/5" in the last row uses that kept 60: from 10:00
    // in hours, 11:45 falls into the session of 11:00.
    for (const auto& c : cases) {
        now = QDateTime(QDate(2026, 5, 30), QTime::fromString(c.at, "HH:mm:ss"), Qt::UTC);
        w->SNTText->setText(c.typed);
        w->ResetDupes();
        EXPECT_EQ(Status(), c.status) << c.typed;
        EXPECT_TRUE(StatusIsRed()) << c.typed;
        // Read through the source functions of the database side, so the check covers the session
        // as the dupe queries get it, not just the window's field.
        const QDateTime start = DBInterface::gResetDupesTimeSource();
        // A ResetDupesTime of 2.0 means that no session is set, so there is no start to compare.
        if (QString(c.began).isEmpty())
            EXPECT_EQ(w->ResetDupesTime, 2.0) << c.typed;
        else
            EXPECT_EQ(start, QDateTime(QDate(2026, 5, 30), QTime::fromString(c.began, "HH:mm:ss"), Qt::UTC)) << c.typed;
        EXPECT_EQ(DBInterface::gTourDurationMinSource(), c.minutes) << c.typed;
    }

    // "599" is a report: the box tells the session; with none set it says so.
    w->SNTText->setText("599");
    w->ResetDupes();
    // The session is the one left by the last row of the table.
    EXPECT_EQ(MsgBoxRecorder::Texts().last(),
              "Current session began at 11:00:00. Session duration = 60 minutes.");
    w->ResetDupesTime = 2.0;
    w->SNTText->clear();
    w->ResetDupes();
    EXPECT_EQ(MsgBoxRecorder::Texts().last(), "Sessions parameters are not set !!!");
}

TEST_F(WipeStackTest, SessionWithoutLengthIsRefusedAndTourCommandAndRulesReachTheWindow) {
    // A one-character duration keeps the old length, which is none at first.
    now = QDateTime(QDate(2026, 5, 30), QTime(10, 30), Qt::UTC);
    // The same one-character form passed in the table above, where 60 minutes were already set;
    // here the length is still 0, so there is nothing to fall back on.
    w->SNTText->setText("0800/5");
    w->ResetDupes();
    EXPECT_EQ(Status(), "Wrong parameter for session duration - 5");
    EXPECT_EQ(w->ResetDupesTime, 2.0);
    EXPECT_EQ(w->TourDurationMin, 0);

    // "TOUR" typed in the call field and Enter.
    w->SNTText->setText("0800/200");
    w->CallSign->setFocus();
    Keys("TOUR");
    Key(Qt::Key_Return);
    EXPECT_EQ(w->CallSign->text(), "");
    EXPECT_EQ(DayNumber::ToDateTime(w->ResetDupesTime), QDateTime(QDate(2026, 5, 30), QTime(10, 0), Qt::UTC));

    // The rules of session contests set up the first window when it has no session yet.
    w->ResetDupesTime = 2.0;
    // Hhmm{100} is one hour, not 100 minutes. Hourly sessions from midnight give 10:00 again, so
    // it is the length, 60 instead of the earlier 120, that shows the rules took effect.
    EXPECT_TRUE(RulesKit::SetUpSessions("0000", RulesKit::Hhmm{100}));
    EXPECT_EQ(DayNumber::ToDateTime(w->ResetDupesTime), QDateTime(QDate(2026, 5, 30), QTime(10, 0), Qt::UTC));
    EXPECT_EQ(w->TourDurationMin, 60);
    // This flag is global and would otherwise carry over into later tests.
    gMultsEverySession = false;
}

}  // namespace
