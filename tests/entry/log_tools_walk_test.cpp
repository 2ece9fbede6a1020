// The operator corrects the log from the Log window: Window > Log, a right click on the grid
// and an item of the Tools menu, or Ctrl+T for the Edit Contact dialog. The log is read back
// with sqlite3.

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTableView>
#include <QTest>

#include "core/band_plan.h"
#include "entry/entry_fields.h"
#include "entry/entry_keys.h"
#include "entry/entry_menus.h"
#include "entry/entry_wiring.h"
#include "logdb/edit_contact.h"
#include "windows/log_window.h"
#include "logdb/transaction_log.h"
#include "tests/entry/logging_road_fixture.h"
#include "tests/support/modal_dialog.h"

namespace {

using LoggingRoadTest::RoadTest;
using Platform::MsgBoxRecorder;

// Plays the operator at the log window and checks what ends up in the database. A test inserts its
// rows, opens the window, clicks grid rows, queues the answers that message boxes will take, and
// then triggers a menu item or shortcut. The results are read by a separate sqlite3 process, which
// sees committed data only, so a change still inside an open transaction does not count as saved.
// The order matters: the window sets the pointer that the click and menu helpers use, and answers
// must be queued before the action that asks for them.
class LogToolsWalk : public RoadTest {
protected:
    void SetUp() override {
        RoadTest::SetUp();
        // A fatal assertion in the base SetUp returns from that function only, so the failure has
        // to be checked here before a log is opened on a half-built fixture.
        if (HasFatalFailure()) return;
        EntryWiring::Install();
        OpenLog(QStringLiteral("CQWPXCW"));
    }
    void TearDown() override {
        LogWindow::UnloadLog();
        // These globals outlive the fixture. Putting default values back keeps whatever was set in
        // them from carrying over into the next test of the same process.
        gEntryMenuTargets = EntryMenuTargets{};
        gEntryFieldHooks = EntryFieldHooks{};
        gEntryKeyTargets = EntryKeyTargets{};
        RoadTest::TearDown();
    }

    // Writes a contact straight into the table, without the entry window. Freq and QSXFreq get the
    // same value and Band is derived from it. Points starts at 0 and NetworkedCompNr at 0, which
    // the rescore and network tests build on. Another logNr puts the row into a different log of
    // the same database.
    void Row(const QString& ts, const QString& call, double kHz = 14025, const QString& mode = QStringLiteral("CW"),
             int logNr = kLogNr) {
        db->ExecuteStrict(QStringLiteral("insert into ZUZOR (TS, Call, Freq, QSXFreq, Band, Mode, ContestNR, "
                                         "ContestName, NR, Points, NetworkedCompNr) values (?, ?, ?, ?, ?, ?, ?, "
                                         "'CQWPXCW', 1, 0, 0)"),
                          {ts, call, kHz, kHz, TovoLoggerCommon::BandFromFreq(kHz), mode, logNr});
    }

    // Window > Log.
    void OpenLogWindow() {
        EntryMenus::Click(*w, QStringLiteral("mnu_WindowLog"));
        log = LogWindow::LoadedInstance();
        ASSERT_NE(log, nullptr);
        // A known size and a round of events let the grid lay itself out before clicks are aimed
        // at row positions.
        log->resize(700, 500);
        QCoreApplication::processEvents();
    }

    // A right click on the log grid opens the Tools menu.
    QMenu* OpenTools() {
        QTest::mouseClick(log->grd_log->viewport(), Qt::RightButton, {}, QPoint(5, 5));
        // Null when no popup is open or the popup is not a QMenu, so callers check the result
        // before using it.
        return qobject_cast<QMenu*>(QApplication::activePopupWidget());
    }
    // Triggers an item by keyboard, as an operator would, after checking that it is enabled. The
    // item's work is done by the time this returns, so input and answers for its boxes must
    // already be queued.
    void Tools(QAction* item) {
        QMenu* popup = OpenTools();
        ASSERT_EQ(popup, log->mnu_Tools);
        ASSERT_TRUE(item->isEnabled()) << item->text().toStdString();
        // An item of the Copy submenu cannot be reached from the Tools popup directly: the Right
        // key opens the submenu, which then becomes the active popup and receives Return.
        if (item->parent() == log->mnu_ToolsCopy) {
            popup->setActiveAction(log->mnu_ToolsCopy->menuAction());
            QTest::keyClick(popup, Qt::Key_Right);
            popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            ASSERT_EQ(popup, log->mnu_ToolsCopy);
        }
        popup->setActiveAction(item);
        QTest::keyClick(popup, Qt::Key_Return);
        QCoreApplication::processEvents();
    }
    // A click on a row of the log grid, with Ctrl or Shift when asked.
    void Click(int row, Qt::KeyboardModifiers keys = Qt::NoModifier) {
        const QModelIndex index = log->grd_log->model()->index(row, 1);
        // A row outside the viewport has a rectangle outside it too, and the click would miss, so
        // the row is scrolled into view first.
        log->grd_log->scrollTo(index);
        QTest::mouseClick(log->grd_log->viewport(), Qt::LeftButton, keys, log->grd_log->visualRect(index).center());
    }

    // sqlite3 on the log database: rows by lines, columns by "|".
    QStringList Sql(const QString& statement) const {
        // Empty lines are dropped, so a query without rows gives an empty list and the final
        // newline adds no entry. A row whose only column is empty would vanish as well; queries on
        // columns that may be blank therefore select the call beside them.
        QProcess p;
        p.start(QStandardPaths::findExecutable(QStringLiteral("sqlite3")), {DBInterface::gDatabaseName, statement});
        EXPECT_TRUE(p.waitForFinished(10000));
        return QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    // Gives an empty string when no box was shown, so a comparison fails normally instead of
    // calling back() on an empty container.
    QString LastBox() const { return MsgBoxRecorder::Boxes().empty() ? QString() : MsgBoxRecorder::Boxes().back().text; }

    // Null until OpenLogWindow has run; the click and menu helpers use it without a check.
    LogWindow::Log* log = nullptr;
};

TEST_F(LogToolsWalk, ChangeTimestampsMovesTheWholeLogOrNothing) {
    ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("sqlite3")).isEmpty());
    Row("2026-05-30 10:00:00", "K1ABC");
    Row("2026-05-30 10:30:00", "DL1AAA");
    // Moved by -60 minutes, this row takes the time and call that the first row held. That pair is
    // unique in the database, so the change must not trip over a row that has yet to move.
    Row("2026-05-30 11:00:00", "K1ABC");  // exactly an hour after the first
    Row("2026-05-30 11:10:00", "G4AAA");
    // Belongs to log 99, not the open one, and must keep its time through every change below.
    Row("2026-05-30 09:30:00", "OTHER", 14025, "CW", 99);
    OpenLogWindow();
    const QString byRow = QStringLiteral("select TS, Call from ZUZOR order by rowid");
    const QStringList before = Sql(byRow);
    ASSERT_EQ(before.size(), 5);

    MsgBoxRecorder::QueueInput("1.5");
    Tools(log->mnu_ChangeTime);
    EXPECT_EQ(LastBox(), "Fractional minute input is not allowed. ");
    EXPECT_EQ(MsgBoxRecorder::Boxes().back().title, "Input Error");
    EXPECT_EQ(Sql(byRow), before);

    // A row that cannot be written half-way leaves every row as it was.
    db->ExecuteStrict("create trigger RefuseOne before update on ZUZOR when NEW.Call = 'G4AAA' "
                      "begin select raise(abort, 'refused'); end");
    // The trigger aborts the update of G4AAA. Rows already moved by then must be back at their old
    // times, which comparing all five rows shows.
    MsgBoxRecorder::QueueInput("-60");
    Tools(log->mnu_ChangeTime);
    EXPECT_EQ(Sql(byRow), before);
    db->ExecuteStrict("drop trigger RefuseOne");

    MsgBoxRecorder::QueueInput("-60");
    Tools(log->mnu_ChangeTime);
    // Rowid order keeps the rows in the order of insertion even though their times change. The
    // open log moves by an hour, for example 11:10 to 10:10, while OTHER stays at 09:30.
    EXPECT_EQ(Sql(byRow), (QStringList{"2026-05-30 09:00:00|K1ABC", "2026-05-30 09:30:00|DL1AAA",
                                       "2026-05-30 10:00:00|K1ABC", "2026-05-30 10:10:00|G4AAA",
                                       "2026-05-30 09:30:00|OTHER"}));
    // The window's own data must show the new time as well, without being reopened.
    EXPECT_EQ(log->Data_Log->Value(0, "TS").toString(), "2026-05-30 09:00:00");

    // At a networked computer the bulk changes are not offered.
    gMultiOpMode = true;
    // The mode is switched on while the window is already loaded, so the items have to pick it up
    // by the time the menu opens.
    QMenu* popup = OpenTools();
    ASSERT_NE(popup, nullptr);
    for (QAction* a : {log->mnu_ChangeTime, log->mnu_ToolsChangeOperator, log->mnu_ToolsChangeMode,
                       log->mnu_ToolsChangeFrequency, log->mnu_ToolsChangeStationNumber,
                       log->mnu_SetStartInterpolationTime})
        EXPECT_FALSE(a->isEnabled()) << a->text().toStdString();
    popup->close();
}

TEST_F(LogToolsWalk, InterpolationSpreadsTheRowsEvenly) {
    // One contact a minute from 11:00 to 11:15, so the grid row number equals the number in the
    // call: row 10 is K10ABC.
    for (int i = 0; i < 16; ++i)
        Row(QStringLiteral("2026-05-30 11:%1:00").arg(i, 2, 10, QLatin1Char('0')), QStringLiteral("K%1ABC").arg(i));
    OpenLogWindow();

    // A cancelled start leaves the stop item disabled.
    Click(10);
    // Empty input stands for a cancelled input box.
    MsgBoxRecorder::QueueInput("");
    Tools(log->mnu_SetStartInterpolationTime);
    Click(14);
    QMenu* popup = OpenTools();
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(log->mnu_SetStopInterpolationTime->isEnabled());
    popup->close();

    Click(10);
    MsgBoxRecorder::QueueInput("2026-05-30 12:00:00");
    Tools(log->mnu_SetStartInterpolationTime);
    EXPECT_EQ(MsgBoxRecorder::Boxes().back().answerText, "2026-05-30 12:00:00");
    Click(14);
    MsgBoxRecorder::QueueInput("2026-05-30 12:00:12");
    MsgBoxRecorder::QueueAnswer(vbYes);
    Tools(log->mnu_SetStopInterpolationTime);
    EXPECT_TRUE(LastBox().contains("between contacts 10 and 14")) << LastBox().toStdString();
    // Rows 10 to 14 have four gaps between them, and 12 seconds over four gaps gives steps of 3
    // seconds. Both end rows take exactly the times entered.
    EXPECT_EQ(Sql("select TS from ZUZOR where Call in ('K10ABC','K11ABC','K12ABC','K13ABC','K14ABC') order by Call"),
              (QStringList{"2026-05-30 12:00:00", "2026-05-30 12:00:03", "2026-05-30 12:00:06", "2026-05-30 12:00:09",
                           "2026-05-30 12:00:12"}));
    // The row just before the range keeps its logged time.
    EXPECT_EQ(Sql("select TS from ZUZOR where Call = 'K9ABC'"), QStringList{"2026-05-30 11:09:00"});
    // -1 means that no start row is set: a completed run clears it, so the next one needs a new
    // start.
    EXPECT_EQ(log->InterpolationStartRow(), -1);

    // A stop time that is not after the start time is refused.
    Click(2);
    MsgBoxRecorder::QueueInput("2026-05-30 13:00:00");
    Tools(log->mnu_SetStartInterpolationTime);
    Click(3);
    // Equal start and stop times are the boundary case: they leave no span to spread rows over and
    // are refused like an earlier stop.
    MsgBoxRecorder::QueueInput("2026-05-30 13:00:00");
    Tools(log->mnu_SetStopInterpolationTime);
    EXPECT_EQ(LastBox(), "Invalid time entered");
    EXPECT_EQ(Sql("select TS from ZUZOR where Call = 'K2ABC'"), QStringList{"2026-05-30 11:02:00"});
}

TEST_F(LogToolsWalk, CopiedAdifRowsPasteIntoAnotherLog) {
    Row("2026-05-30 10:00:00", "DL1AAA", 7050, "LSB");
    Row("2026-05-30 10:01:00", "K1ABC", 14250, "USB");
    Row("2026-05-30 10:02:00", "G4AAA", 21300, "USB");
    Row("2026-05-30 10:03:00", "F5AAA", 14025, "CW");
    OpenLogWindow();
    Click(0);
    Click(1, Qt::ControlModifier);
    Click(2, Qt::ControlModifier);
    Tools(log->mnu_ToolsCopyADIFString);
    const QString copied = QApplication::clipboard()->text();
    EXPECT_EQ(copied.count("<EOR>"), 3);
    // The program's own copy begins with a space, while the outside text pasted below begins with
    // "<". Pasting has to cope with both without losing the first record.
    EXPECT_TRUE(copied.startsWith(' '));

    // Delete Contact with three rows selected does nothing.
    MsgBoxRecorder::Clear();
    QTest::keyClick(log->grd_log, Qt::Key_D, Qt::ControlModifier);
    EXPECT_TRUE(MsgBoxRecorder::Boxes().empty());

    // The same contacts into another log of the database (a contact's time and call are
    // unique in the whole database, so the first log lets them go).
    db->ExecuteStrict("delete from ZUZOR where ContestNR = ? and Call <> 'F5AAA'", {kLogNr});
    db->ExecuteStrict("insert into ContestInstance (ContestName, StartDate, OperatorCategory, BandCategory, "
                      "PowerCategory, ModeCategory, StationCategory, SentExchange, SubType, ContestNR) values "
                      "('CQWPXCW', '2026-05-31', 'SINGLE-OP', 'ALL', 'HIGH', 'CW', 'FIXED', 'NONE', 'NONE', 8)");
    // Makes log 8 the current one, so the paste goes there and not into the log the rows were
    // copied from. Its ContestInstance row has to exist by then.
    gStation->ContestChanged("CQWPXCW", 8);
    MsgBoxRecorder::Clear();
    Tools(log->mnu_ToolsPasteContacts);
    EXPECT_EQ(LastBox(), "Tools/Rescore is recommended after pasting contacts");
    EXPECT_EQ(Sql("select Call, Mode, ContestNR from ZUZOR where ContestNR = 8 order by TS"),
              (QStringList{"DL1AAA|LSB|8", "K1ABC|USB|8", "G4AAA|USB|8"}));
    // The grid's data has followed to log 8: three pasted contacts, without F5AAA, which is still
    // in the first log.
    EXPECT_EQ(log->Data_Log->RowCount(), 3);

    // Text from another program begins with "<" and pastes whole.
    QApplication::clipboard()->setText(
        "<CALL:5>W9XYZ<QSO_DATE:8>20260530<TIME_ON:6>130000<FREQ:6>14.020<MODE:2>CW<EOR>");
    Tools(log->mnu_ToolsPasteContacts);
    EXPECT_EQ(Sql("select Call, TS from ZUZOR where ContestNR = 8 and Call like 'W9%'"),
              QStringList{"W9XYZ|2026-05-30 13:00:00"});

    // A paste is one transaction: a record the reader cannot take keeps every record out.
    QApplication::clipboard()->setText("<CALL:5>W8AAA<QSO_DATE:8>20260530<TIME_ON:6>130100<FREQ:6>14.020<EOR>"
                                       "<CALL:5>W8BBB<QSO_DATE:8>2026XX30<TIME_ON:6>130200<EOR>");
    MsgBoxRecorder::Clear();
    Tools(log->mnu_ToolsPasteContacts);
    // W8AAA is a complete record and comes before the one with the bad date, so its absence shows
    // that records already read are not kept either.
    EXPECT_TRUE(Sql("select Call from ZUZOR where Call like 'W8%'").isEmpty());
    EXPECT_EQ(MsgBoxRecorder::Boxes().back().title, "ADIF Paste");
    EXPECT_TRUE(LastBox().endsWith("Nothing was pasted.")) << LastBox().toStdString();
}

TEST_F(LogToolsWalk, ChangeDataTouchesTheSelectedRowsOnly) {
    Row("2026-05-30 10:00:00", "DL1AAA");
    Row("2026-05-30 10:01:00", "K1ABC");
    Row("2026-05-30 10:02:00", "G4AAA");
    OpenLogWindow();

    // With no row selected the current row is the one changed.
    log->ClearBookmarks();
    // Opening the window leaves the last row current, so G4AAA is the one that changes. The
    // operator is typed in lower case and stored in upper case.
    MsgBoxRecorder::QueueInput("dl9op");
    MsgBoxRecorder::QueueAnswer(vbYes);
    Tools(log->mnu_ToolsChangeOperator);
    EXPECT_EQ(LastBox(), "You are applying this change to 1 row(s). This operation is not reversible - continue?");
    EXPECT_EQ(Sql("select Call, ifnull(Operator, '') from ZUZOR order by TS"),
              (QStringList{"DL1AAA|", "K1ABC|", "G4AAA|DL9OP"}));

    Click(0);
    Click(1, Qt::ControlModifier);
    // 16 and -1 lie outside the accepted range, and letters or empty input are no number. The 15
    // entered next is accepted, which puts the upper limit there.
    for (const char* wrong : {"16", "-1", "A", ""}) {
        MsgBoxRecorder::QueueInput(wrong);
        Tools(log->mnu_ToolsChangeStationNumber);
        EXPECT_EQ(LastBox(), "Invalid station number") << wrong;
    }
    MsgBoxRecorder::QueueInput("15");
    MsgBoxRecorder::QueueAnswer(vbYes);
    Tools(log->mnu_ToolsChangeStationNumber);
    // The two rows are still selected after the station number change, so they are not clicked
    // again. The new frequency goes into both Freq and QSXFreq.
    MsgBoxRecorder::QueueInput("14025.5");
    MsgBoxRecorder::QueueAnswer(vbYes);
    Tools(log->mnu_ToolsChangeFrequency);
    EXPECT_EQ(Sql("select Call, ifnull(RadioNr, 0), Freq, QSXFreq, Band from ZUZOR order by TS"),
              (QStringList{"DL1AAA|15|14025.5|14025.5|14.0", "K1ABC|15|14025.5|14025.5|14.0",
                           "G4AAA|0|14025.0|14025.0|14.0"}));

    // No is the default answer: nothing changes.
    MsgBoxRecorder::QueueInput("SSB");
    Tools(log->mnu_ToolsChangeMode);
    EXPECT_EQ(Sql("select count(*) from ZUZOR where Mode = 'SSB'"), QStringList{"0"});
}

TEST_F(LogToolsWalk, RescoreStartsAtTheRowsTimeWhateverTheOrder) {
    Row("2026-05-30 10:00:00", "JA1AAA");
    Row("2026-05-30 10:01:00", "VK2AAA");
    Row("2026-05-30 10:02:00", "AA1AAA");
    Row("2026-05-30 10:03:00", "ZS6AAA");
    OpenLogWindow();
    log->ClickColumn(1);  // by call: AA1AAA JA1AAA VK2AAA ZS6AAA
    Click(2);             // VK2AAA, the second row in time
    Tools(log->mnu_ToolsRescore);
    // Rows start with 0 points, so a non-zero value marks a rescored contact. In the sorted grid
    // AA1AAA stands above the clicked row, yet it is later in time and must be scored; JA1AAA is
    // earlier and stays at 0.
    EXPECT_EQ(Sql("select Call from ZUZOR where Points <> 0 order by TS"),
              (QStringList{"VK2AAA", "AA1AAA", "ZS6AAA"}));
}

TEST_F(LogToolsWalk, EditContactChecksAndSavesTheRow) {
    Row("2026-05-30 10:00:00", "DL1AAA");
    Row("2026-05-30 10:04:00", "K1ABC");
    OpenLogWindow();
    QSignalSpy changed(gStation, &Station::ContactChanged);
    // Holds a pointer to member, so the table can name a dialog's box before the dialog exists.
    // The word is the part of the refusal message that differs between boxes.
    struct Refusal {
        QLineEdit* EditContact::*box;
        const char* text;
        const char* word;
    };
    // The last NR value does not fit even a 64-bit integer, so a number that fails to convert must
    // be refused just like one that is merely too large.
    const Refusal refusals[] = {{&EditContact::Freq, "1", "frequency"},
                                {&EditContact::QSXFreq, "1", "QSX frequency"},
                                {&EditContact::Mode, "SSB", "mode"},
                                {&EditContact::GridSquare, "FN4", "Grid"},
                                {&EditContact::NR, "40000", "Nr Received"},
                                {&EditContact::NR, "-199999999999999999999", "Nr Received"}};
    // Shows that the dialog really opened. Without it, a shortcut that did nothing would skip
    // every check in the callback unnoticed.
    bool seen = false;
    // Registered before the shortcut is sent, because the modal dialog holds that call until it
    // closes; the checks run while it is open.
    TestSupport::OnModalDialog<EditContact>([&](EditContact* d) {
        seen = true;
        EXPECT_EQ(d->CallSign->text(), "K1ABC");
        for (const Refusal& r : refusals) {
            QLineEdit* box = d->*r.box;
            const QString was = box->text();
            box->setText(QLatin1String(r.text));
            d->UpdateBtn->click();
            EXPECT_EQ(LastBox(), QStringLiteral("Invalid ") + r.word + QStringLiteral(" chosen.  Reenter"));
            EXPECT_EQ(d->focusWidget(), box) << r.word;
            // The valid text goes back so that the next refusal comes from its own box and not
            // from this one.
            box->setText(was);
        }
        // Exit asks; Cancel keeps the dialog and its edits, so the next Exit asks again.
        MsgBoxRecorder::Clear();
        MsgBoxRecorder::QueueAnswer(vbCancel);
        MsgBoxRecorder::QueueAnswer(vbCancel);
        d->ExitBtn->click();
        d->ExitBtn->click();
        EXPECT_EQ(MsgBoxRecorder::Texts(),
                  QStringList(2, "Contact data has been changed.  Do you want to save this contact?"));
        EXPECT_TRUE(d->isVisible());

        // Typed letters turn upper case; a comma is refused.
        d->CallSign->clear();
        d->CallSign->setFocus();
        QTest::keyClicks(d->CallSign, "w1x,yz/p");
        EXPECT_EQ(d->CallSign->text(), "W1XYZ/P");
        d->Comment->setText("edited");
        d->NR->setText("123");
        d->UpdateBtn->click();
    });
    log->grd_log->setFocus();
    QTest::keyClick(log->grd_log, Qt::Key_T, Qt::ControlModifier);
    ASSERT_TRUE(seen);
    // The row is looked up by time because its call has just been changed.
    EXPECT_EQ(Sql("select Call, Comment, NR from ZUZOR where TS = '2026-05-30 10:04:00'"),
              QStringList{"W1XYZ/P|edited|123"});
    // Only the successful save signals a change; the refused updates and the cancelled exits do
    // not.
    EXPECT_EQ(changed.count(), 1);
    QFile journal(TovoLoggerCommon::TransactionLogFileName());
    // The edit must also reach the transaction log file, as a ReEditQSO entry carrying the
    // contact's time.
    ASSERT_TRUE(journal.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(journal.readAll()).contains("ReEditQSO%2026-05-30 10:04:00%"));
}

// A network manager that knows stations 0 to 3, of which only 2 is connected.
class EditNetwork : public LoggingRoadTest::FakeNetwork {
public:
    bool IsStationWorking(int stationNr) override {
        // Throwing on an unknown number exposes a caller that asks about a station such as -1,
        // where a plain false would pass unnoticed.
        if (stationNr < 0 || stationNr > 3) throw TovoError(5, QStringLiteral("Unknown station"));
        return stationNr == 2;
    }
    void SendReEditQSO(Contact& contact, int stationNr, const QDateTime& oldTimestamp) override {
        // Keeps call, station argument and old time in one string, so a test can compare every
        // sent edit and its order in one list.
        reEdits << contact.CallSign() + QLatin1Char('@') + QString::number(stationNr) + QLatin1Char('@') +
                       oldTimestamp.toString(QStringLiteral("HH:mm"));
    }
    QStringList reEdits;
};

TEST_F(LogToolsWalk, NetworkedEditsGoOutWhenSavedAndOthersContactsStayLocked) {
    Row("2026-05-30 10:00:00", "DL1AAA");
    Row("2026-05-30 10:01:00", "K1ABC");
    Row("2026-05-30 10:02:00", "G4AAA");
    db->ExecuteStrict("update ZUZOR set NetworkedCompNr = 3 where Call = 'K1ABC'");
    db->ExecuteStrict("update ZUZOR set NetworkedCompNr = 2 where Call = 'G4AAA'");
    // With this station as number 0, DL1AAA is its own contact. K1ABC belongs to station 3, which
    // is not connected, and G4AAA to station 2, which is.
    EditNetwork network;
    gMultiOpManager = &network;
    gMultiOpMode = true;
    gMyNetworkedNr = 0;
    OpenLogWindow();
    Click(0);
    TestSupport::OnModalDialog<EditContact>([&](EditContact* d) {
        // Saved while stepping: each edit goes out as it is saved.
        d->Comment->setText("one");
        MsgBoxRecorder::QueueAnswer(vbYes);
        d->NextBtn->click();
        EXPECT_EQ(d->CallSign->text(), "K1ABC");
        d->Comment->setText("two");
        // The operator agrees to save, but the contact's station is off the network, so the edit
        // is dropped with a message and the dialog still moves on.
        MsgBoxRecorder::QueueAnswer(vbYes);
        d->NextBtn->click();
        EXPECT_EQ(LastBox(), "You may not edit other stations contacts! (Station 3 is not on the network)");
        EXPECT_EQ(d->CallSign->text(), "G4AAA");
        d->Comment->setText("three");
        MsgBoxRecorder::QueueAnswer(vbYes);
        d->NextBtn->click();  // on the last row Next shows the last row again
        EXPECT_EQ(d->CallSign->text(), "G4AAA");
        d->ExitBtn->click();
    });
    QTest::keyClick(log->grd_log, Qt::Key_T, Qt::ControlModifier);
    // K1ABC has no entry because its edit was never saved. Both other edits go out with -1 as the
    // station, even G4AAA's, which belongs to station 2.
    EXPECT_EQ(network.reEdits, (QStringList{"DL1AAA@-1@10:00", "G4AAA@-1@10:02"}));
    EXPECT_EQ(Sql("select Call, ifnull(Comment, '') from ZUZOR order by TS"),
              (QStringList{"DL1AAA|one", "K1ABC|", "G4AAA|three"}));
    gMultiOpMode = false;
    // The manager is a local object of this test, so the global pointer must be cleared before it
    // goes out of scope and TearDown unloads the window.
    gMultiOpManager = nullptr;
}

}  // namespace
