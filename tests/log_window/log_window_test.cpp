// The Log window: columns per contest, the rows of the current log, sorting, the window's own
// selection, logged contacts, the partial-match grid and the splitter.

#include <gtest/gtest.h>

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>

#include "contest/contest_plugin_api.h"
#include "core/errors.h"
#include "core/vb_compat.h"
#include "core/window_registry.h"
#include "logdb/contact_persistence.h"
#include "logdb/edit_contact.h"
#include "logdb/log_queries.h"
#include "logdb/log_window_services.h"
#include "logdb/logged_calls.h"
#include "platform/msg_box.h"
#include "radio/cw/cw_timing.h"
#include "tests/log_window/log_window_fixture.h"
#include "tests/support/modal_dialog.h"

namespace {

using LogWindowTest::LogWindowFixture;
using Platform::MsgBoxRecorder;

// The window is not opened in SetUp, so that a test can first write rows, widths or categories
// that the window picks up when it opens.
class LogWindowLayout : public LogWindowFixture {};

TEST_F(LogWindowLayout, ColumnsFollowTheContestsListWithItsHeadings) {
    // The last argument sets the multiplier flag to 1, which the Mult column shows as "Yes".
    Row(QStringLiteral("2026-03-07 10:00:00"), QStringLiteral("K1ABC"), 1, QStringLiteral("JOE"), {}, {}, 1);
    Open();
    EXPECT_EQ(Headings(window->grd_log), (QStringList{"TS", "Call", "Freq", "SNT", "RCV", "Name", "Points", "Mult"}));
    EXPECT_TRUE(window->grd_Dupes->horizontalHeader()->isHidden());
    EXPECT_EQ(Headings(window->grd_Dupes).size(), 8);
    EXPECT_EQ(Cell(window->grd_log, 0, 2), QStringLiteral("14025.00"));
    EXPECT_EQ(Cell(window->grd_log, 0, 5), QStringLiteral("JOE"));
    EXPECT_EQ(Cell(window->grd_log, 0, 7), QStringLiteral("Yes"));
    // Widths are twips; without a width the operator set, a column is at least as wide as the
    // contest's list gives it, and wide enough for its heading and a typical value.
    EXPECT_GE(window->grd_log->columnWidth(1), SharedCode::TwipsToPixels(800));
    // A sample call stands for the typical value, so the column must be wide enough for it even
    // though the row holds only K1ABC.
    EXPECT_GE(window->grd_log->columnWidth(1), window->grd_log->fontMetrics().horizontalAdvance("DL0ABC/MM"));
    for (int c = 0; c < 8; ++c)
        EXPECT_GE(window->grd_log->columnWidth(c), window->grd_log->horizontalHeader()->sectionSizeHint(c)) << c;

    // The heading table depends on the contest's name.
    columnRules->columns = {{0, 1100}, {1, 800}, {2, 700}, {49, 500}, {25, 500}, {19, 500}, {26, 500}};
    for (const auto& [name, expected] :
         std::vector<std::pair<QString, QStringList>>{
             {QStringLiteral("CQWW"), {"TS", "Call", "Freq", "Misc", "Exch", "Points", "Grid"}},
             {QStringLiteral("WAEDC"), {"TS", "Call", "Freq", "QTC?", "Series", "Points", "Grid"}},
             {QStringLiteral("VHFREG1"), {"TS", "Call", "Freq", "Bearing", "Exch", "Km", "Grid"}}}) {
        // The name has to be set before the change is announced, because the headings are chosen
        // while the columns are laid out again.
        contest->Setname(name);
        window->stn_ContestChanged(contest, false);
        EXPECT_EQ(Headings(window->grd_log), expected) << name.toStdString();
    }
}

TEST_F(LogWindowLayout, OptionalColumnsFollowTheContestsOwn) {
    // Several operators on one transmitter with networked computers bring in three extra columns,
    // and SetShowMode adds a fourth: 8 + 4 gives 12.
    log->SetOperatorCategory(QStringLiteral("MULTI-OP"));
    log->SetTransmitterCategory(QStringLiteral("ONE"));
    gMultiOpMode = true;
    Open();
    window->SetShowMode(true);
    const QStringList headings = Headings(window->grd_log);
    ASSERT_EQ(headings.size(), 12);
    // The optional columns come after the contest's own eight, so they start at index 8.
    EXPECT_EQ(headings.mid(8), (QStringList{"NetworkedCompNr", "Run#", "Operator", "Mode"}));

    window->SetShowMode(false);
    gMultiOpMode = false;
    log->SetOperatorCategory(QStringLiteral("SINGLE-OP"));
    // The categories and the network flag are plain settings; the columns are laid out anew by
    // this call.
    window->stn_ContestChanged(contest, false);
    EXPECT_EQ(Headings(window->grd_log).size(), 8);
}

TEST_F(LogWindowLayout, StoredWidthsHaveAFloorAndOnlyTheContestsColumnsAreStored) {
    // Written before Open, which applies the stored widths. The value of 40 twips lies under the
    // floor, so the column comes out at 100.
    Platform::IniFile(gIniFilePath).Write(QStringLiteral("Log"), QStringLiteral("ColWidth Name"), QStringLiteral("40"));
    log->SetOperatorCategory(QStringLiteral("MULTI-OP"));
    Open();
    EXPECT_EQ(window->grd_log->columnWidth(5), SharedCode::TwipsToPixels(100));

    // Setting the width in code makes the header report a resize just as dragging does, so this
    // takes the same road to the ini file and to the lower grid.
    window->grd_log->setColumnWidth(3, SharedCode::TwipsToPixels(900));  // the operator drags SNT wider
    EXPECT_EQ(Ini(QStringLiteral("ColWidth SNT")), QStringLiteral("900"));
    EXPECT_EQ(window->grd_Dupes->columnWidth(3), SharedCode::TwipsToPixels(900));
    // With only the operator category set, Operator is the first optional column, right after the
    // contest's columns 0 to 7. Its width is not written.
    window->grd_log->setColumnWidth(8, SharedCode::TwipsToPixels(900));  // Operator: an optional column
    EXPECT_EQ(Ini(QStringLiteral("ColWidth Operator")), QStringLiteral("<none>"));
}

// Columns show their values whole: a VHF frequency, a name longer than the typical value, a
// wider one in view after a requery; a width the operator set stays his.
TEST_F(LogWindowLayout, ColumnsWidenToTheValuesTheyShow) {
    // Inserted directly because Row always writes 14025 as the frequency, and this test needs
    // longer ones.
    db->Execute(QStringLiteral("insert into ZUZOR (TS, Call, Freq, Band, ContestNR, Name, Points) values "
                               "('2026-03-07 10:00:00', 'OK1KHL', 144300, 144, 1, 'BARTHOLOMEW', 412)"));
    // The operator's own width is narrow on purpose: the 412 in Points must not widen the column.
    Platform::IniFile(gIniFilePath).Write(QStringLiteral("Log"), QStringLiteral("ColWidth Points"), QStringLiteral("300"));
    Open();
    // True if the column is wider than the text in every one of its rows; a width equal to the
    // text does not count.
    const auto whole = [&](int column) {
        for (const QString& text : ColumnTexts(window->grd_log, column))
            if (window->grd_log->columnWidth(column) <= window->grd_log->fontMetrics().horizontalAdvance(text)) return false;
        return true;
    };
    ASSERT_EQ(Cell(window->grd_log, 0, 2), QStringLiteral("144300.00"));
    EXPECT_TRUE(whole(2));
    EXPECT_TRUE(whole(5));
    EXPECT_EQ(window->grd_log->columnWidth(6), SharedCode::TwipsToPixels(300));
    // The second half is about values in view, so the window is really shown and made wide before
    // the longer row arrives.
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    window->resize(1000, 400);
    // An eight-digit frequency and a name of 21 characters outgrow the widths found when the
    // window opened.
    db->Execute(QStringLiteral("insert into ZUZOR (TS, Call, Freq, Band, ContestNR, Name, Points) values "
                               "('2026-03-07 10:01:00', 'S51A', 10368100, 10000, 1, 'MAXIMILIANUS-AUGUSTUS', 1)"));
    window->RefreshLogTable();
    EXPECT_TRUE(whole(2));
    EXPECT_TRUE(whole(5));
    // Both grids must keep the same widths, so that their columns stay in line.
    for (int c = 0; c < 8; ++c) EXPECT_EQ(window->grd_Dupes->columnWidth(c), window->grd_log->columnWidth(c)) << c;
    // Widening done by the window must not be stored, or the next start would take it for a width
    // set by the operator.
    EXPECT_EQ(Ini(QStringLiteral("ColWidth Name")), QStringLiteral("<none>"));
}

TEST_F(LogWindowLayout, ShowDateSwitchesTheTimeColumn) {
    Row(QStringLiteral("2026-03-07 10:00:00"), QStringLiteral("K1ABC"));
    Open();
    EXPECT_TRUE(window->ShowDate());
    EXPECT_TRUE(Cell(window->grd_log, 0, 0).endsWith(QStringLiteral(" 10:00:00")));
    // The time with its leading blank is 9 characters long, so a longer text proves that a date
    // stands before it.
    EXPECT_GT(Cell(window->grd_log, 0, 0).size(), 9);
    window->SetShowDate(false);
    EXPECT_EQ(Cell(window->grd_log, 0, 0), QStringLiteral("10:00:00"));
}

// Five contacts of the current log, with K1ABC twice under different names, and one of log 2. That
// one has the earliest time, so it would show up as the first row if the filter failed. The rows
// are written before Open, so the window loads them with its first query.
class LogWindowRows : public LogWindowFixture {
protected:
    void SetUp() override {
        LogWindowFixture::SetUp();
        Row(QStringLiteral("2026-03-07 10:00:00"), QStringLiteral("K1ABC"), 1, QStringLiteral("JOE"));
        Row(QStringLiteral("2026-03-07 10:01:00"), QStringLiteral("DL2XYZ"));
        Row(QStringLiteral("2026-03-07 10:02:00"), QStringLiteral("K1ABC"), 1, QStringLiteral("BOB"));
        Row(QStringLiteral("2026-03-07 10:03:00"), QStringLiteral("G4AAA"));
        Row(QStringLiteral("2026-03-07 10:04:00"), QStringLiteral("K1ABD"));
        Row(QStringLiteral("2026-03-07 09:00:00"), QStringLiteral("OTHER"), 2);
        Open();
    }
};

TEST_F(LogWindowRows, ShowsTheCurrentLogByTimeAndStandsOnTheLastRow) {
    EXPECT_EQ(ColumnTexts(window->grd_log, 1), (QStringList{"K1ABC", "DL2XYZ", "K1ABC", "G4AAA", "K1ABD"}));
    // Rows count from 0, so 4 is the last of the five.
    EXPECT_EQ(window->CurrentRow(), 4);
    EXPECT_TRUE(window->PositionedOnLast());
    EXPECT_TRUE(window->mnu_EditDelete->isEnabled());
    EXPECT_TRUE(window->mnu_EditComment->isEnabled());
    EXPECT_EQ(window->LogRecordset().RecordCount(), 5);
}

TEST_F(LogWindowRows, ClickingAColumnTogglesItsDirectionWithTimeAsSecondKey) {
    window->SetCurrentRow(1);  // DL2XYZ stays current through the sorts
    // The first click on a column sorts upwards and the next ones turn the direction round. Moving
    // to another column starts upwards again. The time stays the second key and is always upwards,
    // even after "TS DESC".
    const std::vector<std::pair<int, QString>> clicks = {
        {1, "Call, TS"}, {1, "Call DESC, TS"}, {1, "Call, TS"}, {0, "TS"}, {0, "TS DESC, TS"}};
    for (const auto& [column, order] : clicks) {
        window->ClickColumn(column);
        EXPECT_EQ(window->SortOrder(), order);
        // The window stands on a contact, not on a row number: DL2XYZ moves through the sorts, and
        // the current row must go with it.
        EXPECT_EQ(Cell(window->grd_log, window->CurrentRow(), 1), QStringLiteral("DL2XYZ")) << order.toStdString();
    }
    window->ClickColumn(1);
    EXPECT_EQ(ColumnTexts(window->grd_log, 1), (QStringList{"DL2XYZ", "G4AAA", "K1ABC", "K1ABC", "K1ABD"}));
    EXPECT_EQ(Cell(window->grd_log, 2, 5), QStringLiteral("JOE"));  // equal calls by time
    window->ClickColumn(1);
    EXPECT_EQ(ColumnTexts(window->grd_log, 1), (QStringList{"K1ABD", "K1ABC", "K1ABC", "G4AAA", "DL2XYZ"}));
    // A sort that failed would have been reported in a box.
    EXPECT_EQ(MsgBoxRecorder::Boxes().size(), 0u);
}

TEST_F(LogWindowRows, SelectionListFollowsShiftAndCtrl) {
    // The second argument holds the modifier keys: 0 for a plain click, 1 for Shift and 2 for
    // Ctrl.
    window->SelectRow(1, 0);
    EXPECT_EQ(SelectedRows(window->grd_log), (QList<int>{1}));
    window->SelectRow(3, 2);  // Ctrl adds rows one by one
    EXPECT_EQ(SelectedRows(window->grd_log), (QList<int>{1, 3}));
    window->SelectRow(0, 1);  // Shift: from the anchor (the last plain or Ctrl row) to here
    EXPECT_EQ(SelectedRows(window->grd_log), (QList<int>{0, 1, 2, 3}));
    // A Shift click leaves the anchor where it was, so a further Shift click would again reach
    // from row 3.
    EXPECT_EQ(window->Anchor(), 3);
    window->SelectRow(4, 0);
    EXPECT_EQ(SelectedRows(window->grd_log), (QList<int>{4}));
    window->ClearBookmarks();
    EXPECT_TRUE(SelectedRows(window->grd_log).isEmpty());
    EXPECT_TRUE(window->Bookmarks().isEmpty());
}

TEST_F(LogWindowRows, MouseClicksPickRowsAndAHeadingClickSorts) {
    window->show();
    auto click = [this](int row, Qt::KeyboardModifiers keys) {
        // visualRect gives coordinates within the viewport, so the click must go to the viewport
        // and not to the grid itself.
        const QRect cell = window->grd_log->visualRect(window->Data_Log->index(row, 1));
        QTest::mouseClick(window->grd_log->viewport(), Qt::LeftButton, keys, cell.center());
    };
    window->grd_log->scrollToTop();
    click(0, Qt::NoModifier);
    click(2, Qt::ControlModifier);
    EXPECT_EQ(SelectedRows(window->grd_log), (QList<int>{0, 2}));
    click(3, Qt::ShiftModifier);
    // The Ctrl click made row 2 the anchor. Shift selects 2 to 3 and drops row 0, because the
    // range replaces the earlier selection.
    EXPECT_EQ(SelectedRows(window->grd_log), (QList<int>{2, 3}));
    EXPECT_EQ(window->SortOrder(), QStringLiteral("TS"));

    QHeaderView* header = window->grd_log->horizontalHeader();
    // The click lands 5 pixels inside the Call heading, measured from the left edge of that
    // section.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(1) + 5, header->height() / 2));
    EXPECT_EQ(window->SortOrder(), QStringLiteral("Call, TS"));
}

TEST_F(LogWindowRows, KeysGoToTheToolsOrToTheEntryWindow) {
    QStringList& calls = entryWindows.calls;
    // Edit Contact opens the dialog on the current row; Delete Contact asks first.
    TestSupport::OnModalDialog<EditContact>([&](EditContact* dialog) {
        calls << "edit " + dialog->CallSign->text();
        // The dialog must be closed here, or the key click that opened it would not return.
        dialog->ExitBtn->click();
    });
    // One answer for Ctrl+D and one for Delete. Both are No, so K1ABD stays in the log and the
    // second question is about the same contact.
    MsgBoxRecorder::QueueAnswer(vbNo);
    MsgBoxRecorder::QueueAnswer(vbNo);
    QTest::keyClick(window->grd_log, Qt::Key_Return);
    QTest::keyClick(window->grd_log, Qt::Key_T, Qt::ControlModifier);
    QTest::keyClick(window->grd_log, Qt::Key_D, Qt::ControlModifier);
    QTest::keyClick(window->grd_log, Qt::Key_Delete);
    QTest::keyClick(window->grd_Dupes, Qt::Key_A);
    QTest::keyClick(window->grd_log, Qt::Key_Up);
    // The entry window gets the keys as key codes: Delete, A and Up.
    calls.removeAll(QStringLiteral("entry 11"));  // the Ctrl key itself
    // Handing the focus back may happen between the keys and is not what this list checks.
    calls.removeAll(QStringLiteral("refocus"));
    // Return asks for quick edit and Ctrl+T opens the dialog. Delete asks its question and is also
    // passed on to the entry window, as A and Up are.
    EXPECT_EQ(calls, (QStringList{"quick", "edit K1ABD", "entry 2e", "entry 41", "entry 26"}));
    EXPECT_EQ(MsgBoxRecorder::Texts(),
              (QStringList{"Are you sure you want to move to DELETEDQS this contact with K1ABD at " +
                               VB::FormatGeneralDate(At("2026-03-07 10:04:00")) + "?",
                           "Are you sure you want to move to DELETEDQS this contact with K1ABD at " +
                               VB::FormatGeneralDate(At("2026-03-07 10:04:00")) + "?"}));
    EXPECT_EQ(window->CurrentRow(), 4);  // the grid never saw the arrow key

    // Delete does nothing while an entry window is in quick edit.
    MsgBoxRecorder::Clear();
    // A radio number from this hook means that its entry window is in quick edit. Ctrl+D must then
    // not even ask.
    ContactHooks::QuickEditRadioNr = [] { return 1; };
    QTest::keyClick(window->grd_log, Qt::Key_D, Qt::ControlModifier);
    EXPECT_TRUE(MsgBoxRecorder::Boxes().empty());
}

TEST_F(LogWindowRows, FindContactsSelectsEveryRowOfTheCall) {
    window->FindContacts(QStringLiteral("K1ABC"));
    EXPECT_EQ(SelectedRows(window->grd_log), (QList<int>{0, 2}));
    ASSERT_EQ(MsgBoxRecorder::Boxes().size(), 1u);
    EXPECT_EQ(MsgBoxRecorder::Boxes()[0].text, QStringLiteral("2 contact(s) found."));
    EXPECT_EQ(MsgBoxRecorder::Boxes()[0].title, QStringLiteral("Find Call"));

    window->FindContacts(QStringLiteral("NOBODY"));
    EXPECT_TRUE(SelectedRows(window->grd_log).isEmpty());
    // With nothing found the selection is emptied and the window stands on the last row.
    EXPECT_EQ(window->CurrentRow(), 4);
    EXPECT_EQ(MsgBoxRecorder::Boxes()[1].text, QStringLiteral("0 contact(s) found."));

    window->SetCurrentRow(0);
    // The search starts below the current row. Row 0 is itself K1ABC, so the next match is row 2.
    window->FindNext(QStringLiteral("K1ABC"));
    EXPECT_EQ(window->CurrentRow(), 2);
}

TEST_F(LogWindowRows, LastContactIsTheLatestWhateverTheOrder) {
    window->ClickColumn(1);
    auto last = window->LastContact();
    EXPECT_EQ(last->CallSign(), QStringLiteral("K1ABD"));
    // Asking for the last contact has a side effect: the window goes back to time order.
    EXPECT_EQ(window->SortOrder(), QStringLiteral("TS"));

    // The loaded window answers the contest rules and the log's queries.
    ASSERT_EQ(gLogWindowServices, window);
    EXPECT_EQ(ContestPlugInAPI().LastContact()->CallSign(), QStringLiteral("K1ABD"));
    EXPECT_EQ(gLogWindowServices->LogRecordset().RecordCount(), 5);
}

TEST_F(LogWindowRows, IsTheLogsWindowServicesOnlyWhileLoaded) {
    ASSERT_EQ(gLogWindowServices, window);
    LogWindow::UnloadLog();
    // The fixture's pointer would otherwise still point to the unloaded window.
    window = nullptr;
    EXPECT_EQ(gLogWindowServices, nullptr);

    // The contest rules' look-up loads the window by its name, as the menus do.
    WindowRegistry::Register(QStringLiteral("Log"), []() -> QWidget* { return LogWindow::Instance(); });
    EXPECT_EQ(ContestPlugInAPI().LastContact()->CallSign(), QStringLiteral("K1ABD"));
    ASSERT_NE(LogWindow::LoadedInstance(), nullptr);
    EXPECT_EQ(gLogWindowServices, LogWindow::LoadedInstance());

    // With no window to load, the look-up is a fault of the program's wiring.
    LogWindow::UnloadLog();
    // With no factory under the name the look-up cannot load a window, so both calls must throw
    // and leave none loaded.
    WindowRegistry::Register(QStringLiteral("Log"), nullptr);
    EXPECT_THROW(ContestPlugInAPI().LastContact(), ObjectNotSetError);
    EXPECT_THROW(ContestPlugInAPI().LogGetColumn(QStringLiteral("K1ABC"), QStringLiteral("Name")), ObjectNotSetError);
    EXPECT_EQ(LogWindow::LoadedInstance(), nullptr);
    // Puts the window's factory back in place of the null one.
    WindowRegistry::Register(QStringLiteral("Log"), []() -> QWidget* { return LogWindow::Instance(); });
}

TEST_F(LogWindowRows, ALoggedContactIsAddedWithoutRunningTheQueryAgain) {
    // A new query resets the model, while a single added row only reports an insert. Counting both
    // signals tells the two ways apart.
    QSignalSpy resets(window->Data_Log, &QAbstractItemModel::modelReset);
    QSignalSpy inserts(window->Data_Log, &QAbstractItemModel::rowsInserted);
    Logged(QStringLiteral("W1NEW"), QStringLiteral("2026-03-07 10:05:00"));
    EXPECT_EQ(resets.count(), 0);
    EXPECT_EQ(inserts.count(), 1);
    EXPECT_EQ(window->Data_Log->RowCount(), 6);
    EXPECT_EQ(Cell(window->grd_log, 5, 1), QStringLiteral("W1NEW"));
    // In time order the new contact is last, and the window moves on to it.
    EXPECT_EQ(window->CurrentRow(), 5);

    // In call order a contact goes to its place.
    window->ClickColumn(1);
    Logged(QStringLiteral("F5ZZZ"), QStringLiteral("2026-03-07 10:06:00"));
    EXPECT_EQ(ColumnTexts(window->grd_log, 1),
              (QStringList{"DL2XYZ", "F5ZZZ", "G4AAA", "K1ABC", "K1ABC", "K1ABD", "W1NEW"}));
    // Seven rows are shown at this point. A limit of 8 leaves no room for reading the whole table
    // a second time after the insert.
    EXPECT_LE(window->Data_Log->RowsRead(), 8);

    // A dupe raises no event; the logging road hands it over.
    auto dupe = Make(QStringLiteral("K1ABC"), QStringLiteral("2026-03-07 10:08:00"));
    // Written by SQL alone, the row is unknown to the window until the contact is handed over on
    // the next line.
    db->Execute(QStringLiteral("insert into ZUZOR (TS, Call, ContestNR) values ('2026-03-07 10:08:00', 'K1ABC', 1)"));
    LogWindow::ContactWrittenIfLoaded(dupe);
    EXPECT_EQ(window->Data_Log->RowCount(), 8);

    // A contact of another log does not show.
    auto other = Make(QStringLiteral("XX1XX"), QStringLiteral("2026-03-07 10:07:00"));
    other->SetContestNR(2);
    Log(*other);
    // Still the eight rows from before: the contact belongs to log 2, though it was logged while
    // the window was open.
    EXPECT_EQ(window->Data_Log->RowCount(), 8);
}

TEST_F(LogWindowRows, AnEditedContactIsShownAndMovesWhenItsSortValueChanges) {
    window->ClickColumn(1);  // by call
    auto rs = db->OpenRecordset(QStringLiteral("select * from ZUZOR where Call = 'DL2XYZ'"));
    auto c = std::make_shared<Contact>();
    c->FromRow(rs, false);
    c->SetCallSign(QStringLiteral("ZL9AAA"));
    c->Setname(QStringLiteral("KIWI"));
    // The row must be opened for editing before ToRow writes the contact's fields into it.
    rs.Edit();
    ASSERT_TRUE(c->ToRow(&rs, true, true, true));
    // DL2XYZ was the first row by call. As ZL9AAA it must move to the end, with its new name in
    // the same row.
    EXPECT_EQ(ColumnTexts(window->grd_log, 1), (QStringList{"G4AAA", "K1ABC", "K1ABC", "K1ABD", "ZL9AAA"}));
    EXPECT_EQ(Cell(window->grd_log, 4, 5), QStringLiteral("KIWI"));
}

TEST_F(LogWindowRows, DeletedContactsReQueryAndContestChangesReLayOut) {
    QSignalSpy refreshed(station.get(), &Station::LogTableRefreshed);
    db->Execute(QStringLiteral("delete from ZUZOR where Call = 'G4AAA'"));
    // The SQL delete tells nobody. This signal makes the window query again and announce the
    // refreshed table.
    emit station->ContactDeleted(QStringLiteral("G4AAA"), 14025);
    EXPECT_EQ(window->Data_Log->RowCount(), 4);
    EXPECT_GE(refreshed.count(), 1);

    columnRules->columns = {{0, 1100}, {1, 800}, {2, 700}, {14, 500}};
    // The rules' list is changed first, since the layout asks for the columns when the signal
    // arrives.
    emit station->ContestChanged(contest, true);
    EXPECT_EQ(Headings(window->grd_log), (QStringList{"TS", "Call", "Freq", "Sect"}));
}

TEST_F(LogWindowRows, ClockWritesTheCaption) {
    // A fixed clock makes the caption predictable. It is taken away right after the tick, so that
    // later code reads the real time again.
    CW::SetUtcNowSource([] { return QDateTime(QDate(2026, 3, 7), QTime(12, 34, 56), Qt::UTC); });
    log->SetSubType(QStringLiteral("Single"));
    station->RaiseGMTTimer();
    CW::SetUtcNowSource(nullptr);
    EXPECT_TRUE(window->windowTitle().contains(QStringLiteral(" 12:34:56Z Single Test Contest - ham.db")))
        << window->windowTitle().toStdString();
}

TEST_F(LogWindowLayout, RowsAreReadOnlyAsTheGridShowsThem) {
    // One transaction spares a commit for each of the 2000 inserts. At ten seconds apart, the last
    // row falls at 05:33:10, still on the same day.
    DBInterface::OneTransaction(*db, [&] {
        for (int i = 0; i < 2000; ++i)
            Row(QDateTime(QDate(2026, 3, 7), QTime(0, 0), Qt::UTC).addSecs(i * 10).toString("yyyy-MM-dd HH:mm:ss"),
                QStringLiteral("K%1X").arg(i));
    });
    Open();
    window->show();
    // Lets the grid paint itself, since painting is what makes it ask for rows.
    QCoreApplication::processEvents();
    EXPECT_EQ(window->Data_Log->RowCount(), 2000);
    EXPECT_EQ(Cell(window->grd_log, 1999, 1), QStringLiteral("K1999X"));
    // The limit is far below 2000 even though the very last row was read as well, so the rows
    // between were skipped.
    EXPECT_LE(window->Data_Log->RowsRead(), 256);
}

TEST_F(LogWindowLayout, AnEmptyLogOffersNothing) {
    Open();
    EXPECT_EQ(window->Data_Log->RowCount(), 0);
    EXPECT_FALSE(window->mnu_EditDelete->isEnabled());
    EXPECT_FALSE(window->mnu_EditComment->isEnabled());
    window->ClickColumn(1);
    // A click on a heading of an empty log leaves the order as it was.
    EXPECT_EQ(window->SortOrder(), QStringLiteral("TS"));
    // An empty log gives an empty contact, not a null pointer.
    EXPECT_EQ(window->LastContact()->CallSign(), QString());
    window->FindContacts(QStringLiteral("K1ABC"));
    // No box at all here, whereas a log with rows reports "0 contact(s) found." when the call is
    // missing.
    EXPECT_TRUE(MsgBoxRecorder::Boxes().empty());
}

// ------------------------------------------------------------------ partial matches

class PartialMatches : public LogWindowFixture {
protected:
    void SetUp() override {
        LogWindowFixture::SetUp();
        Row(QStringLiteral("2026-03-07 10:00:00"), QStringLiteral("K1ABC"), 1, QStringLiteral("JOE"), QStringLiteral("FN42"));
        Row(QStringLiteral("2026-03-07 10:01:00"), QStringLiteral("DL2ABX"), 1, {}, QStringLiteral("JO62"));
        Row(QStringLiteral("2026-03-07 10:02:00"), QStringLiteral("K1ABC"), 1, QStringLiteral("JOEY"));
        Row(QStringLiteral("2026-03-07 10:03:00"), QStringLiteral("K1ABC"), 1, {});
        Row(QStringLiteral("2026-03-07 10:04:00"), QStringLiteral("W9XYZ"), 1, {}, QStringLiteral("FN42"));
        Row(QStringLiteral("2026-03-07 10:05:00"), QStringLiteral("K1ABCD"), 2);
        Open();
        // A frame text that differs from the empty call box, so that proposals are allowed; one
        // test clears it to switch them off.
        entryWindows.frameCall = QStringLiteral("CQ");
    }
    QStringList Calls() { return ColumnTexts(window->grd_Dupes, 1); }

    // Short names for the members of entryWindows. It belongs to the base class, so it exists
    // before these references are bound.
    QString& frameCall = entryWindows.frameCall;
    QStringList& proposed = entryWindows.proposed;
};

TEST_F(PartialMatches, FollowTheTypedCall) {
    EXPECT_TRUE(Calls().isEmpty());
    // The text may stand anywhere in the call. K1ABCD also contains it but belongs to log 2, so it
    // must not appear.
    window->RefreshDupeTable(QStringLiteral("ABC"));
    EXPECT_EQ(Calls(), (QStringList{"K1ABC", "K1ABC", "K1ABC"}));
    EXPECT_TRUE(proposed.isEmpty());  // no logged call begins with the text

    // One or two characters leave the grid as it is.
    window->RefreshDupeTable(QStringLiteral("W"));
    window->RefreshDupeTable(QStringLiteral("W9"));
    EXPECT_EQ(Calls().size(), 3);

    // Without wildcards the text is searched for inside the call and needs three characters. "?"
    // stands for one character and "*" for any run of them. An apostrophe or bracket matches only
    // itself, so those cases give an empty grid and no error.
    const std::vector<std::pair<QString, QStringList>> cases = {
        {QStringLiteral("AB"), {"K1ABC", "K1ABC", "K1ABC"}},  // too short: unchanged
        {QStringLiteral("2AB"), {"DL2ABX"}},
        {QStringLiteral("K?AB*"), {"K1ABC", "K1ABC", "K1ABC"}},
        {QStringLiteral("*X*"), {"DL2ABX", "W9XYZ"}},
        {QStringLiteral("QQQ"), {}},
        {QStringLiteral("A'B"), {}},  // an apostrophe is only text
        {QStringLiteral("[AB"), {}},
    };
    for (const auto& [text, calls] : cases) {
        window->RefreshDupeTable(text);
        EXPECT_EQ(Calls(), calls) << text.toStdString();
    }
    window->RefreshDupeTable(QStringLiteral("K1A"));
    // K1ABC begins with the typed text and is proposed once, though three rows hold it.
    EXPECT_EQ(proposed, (QStringList{"K1ABC"}));
    frameCall.clear();  // the frame shows what the call box holds: nothing proposed
    window->RefreshDupeTable(QStringLiteral("K1A"));
    EXPECT_EQ(proposed.size(), 1);
}

TEST_F(PartialMatches, AnEmptyCallListsTheFocusContactsGridSquare) {
    window->RefreshDupeTable(QStringLiteral("K1A"));
    // The K1A search above already proposed a call, which must not be counted below.
    proposed.clear();
    window->RefreshDupeTable(QString());  // no grid square: nothing happens
    EXPECT_EQ(Calls().size(), 3);
    auto focus = std::make_shared<Contact>();
    focus->SetGridSquare(QStringLiteral("FN42"));
    station->SetLeftContact(focus);
    window->RefreshDupeTable(QString());
    // Only the first K1ABC row carries FN42, so the call is listed once. The later match, W9XYZ,
    // is the one proposed.
    EXPECT_EQ(Calls(), (QStringList{"K1ABC", "W9XYZ"}));
    EXPECT_EQ(proposed, (QStringList{"W9XYZ"}));
}

// Only in the hidden developer mode does the grid react to the mouse: a click finds the contact
// in the log and hands the focus back; a double-click quick-edits in the active entry window.
TEST_F(PartialMatches, TheMouseOnTheGridActsOnlyInDeveloperMode) {
    window->RefreshDupeTable(QStringLiteral("*X*"));
    ASSERT_EQ(Calls(), (QStringList{"DL2ABX", "W9XYZ"}));
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    auto rowCentre = [&](int row) { return window->grd_Dupes->visualRect(window->grd_Dupes->model()->index(row, 1)).center(); };
    QStringList& calls = entryWindows.calls;
    // Normal mode runs first and must change nothing; the same clicks are then repeated in
    // developer mode.
    for (const bool developer : {false, true}) {
        SCOPED_TRACE(developer);
        gIsDeveloperMode = developer;
        calls.clear();
        // Log row 0 is K1ABC, which is not in the lower grid, so a jump to the clicked contact
        // always shows as a change of row.
        window->SetCurrentRow(0);
        const int logRowBefore = window->CurrentRow();
        // The row of the grid not current yet: a click on it is a row change.
        const int row = window->grd_Dupes->currentIndex().row() == 1 ? 0 : 1;
        const QString call = Cell(window->grd_Dupes, row, 1);
        QTest::mouseClick(window->grd_Dupes->viewport(), Qt::LeftButton, {}, rowCentre(row));
        QTest::mouseDClick(window->grd_Dupes->viewport(), Qt::LeftButton, {}, rowCentre(row));
        if (developer) {
            EXPECT_EQ(Cell(window->grd_log, window->CurrentRow(), 1), call);
            EXPECT_TRUE(calls.contains(QStringLiteral("refocus"))) << calls.join(',').toStdString();
            EXPECT_TRUE(calls.contains(QStringLiteral("quick active"))) << calls.join(',').toStdString();
        } else {
            EXPECT_EQ(window->CurrentRow(), logRowBefore);
            EXPECT_TRUE(calls.isEmpty()) << calls.join(',').toStdString();
        }
    }
}

TEST_F(PartialMatches, GetColumnGivesTheLatestNonEmptyValue) {
    window->RefreshDupeTable(QStringLiteral("ABC"));
    // The 10:03 contact has no name, so the value comes from 10:02. JOE from 10:00 is older and
    // loses.
    EXPECT_EQ(window->GetColumn(QStringLiteral("K1ABC"), QStringLiteral("Name")), QStringLiteral("JOEY"));
    EXPECT_EQ(window->GetColumn(QStringLiteral("K1ABC"), QStringLiteral("GridSquare")), QStringLiteral("FN42"));
    EXPECT_EQ(window->GetColumn(QStringLiteral("K1ABC"), QStringLiteral("Sect")), QString());
    EXPECT_EQ(window->GetColumn(QStringLiteral("k1abc"), QStringLiteral("Name")), QString());  // exact call
    // A field the table does not have is an error, unlike a field that is merely empty.
    EXPECT_THROW(window->GetColumn(QStringLiteral("K1ABC"), QStringLiteral("NoSuchField")), std::exception);

    ASSERT_EQ(gLogWindowServices, window);
    EXPECT_EQ(ContestPlugInAPI().LogGetColumn(QStringLiteral("K1ABC"), QStringLiteral("Name")), QStringLiteral("JOEY"));
}

TEST_F(PartialMatches, WaeShowsQsoRowsOrQtcRowsByTheEntryState) {
    Row(QStringLiteral("2026-03-07 11:00:00"), QStringLiteral("OK1WAE"), 1, {}, {}, QStringLiteral("QSO"));
    Row(QStringLiteral("2026-03-07 11:01:00"), QStringLiteral("OK1WAE"), 1, {}, {}, QStringLiteral("1/10"));
    // Only the name is changed, with no change signal, so the refresh itself must look at the
    // contest's name.
    contest->Setname(QStringLiteral("WAEDC"));
    gQTCState = QStringLiteral("QSO");
    window->RefreshDupeTable(QStringLiteral("WAE"));
    EXPECT_EQ(ColumnTexts(window->grd_Dupes, 0).size(), 1);
    // Both rows have the same call; Exchange1 tells a contact, "QSO", from a QTC row such as
    // "1/10", and the entry state decides which kind is listed.
    EXPECT_EQ(window->Data_Dupes->Value(0, QStringLiteral("Exchange1")).toString(), QStringLiteral("QSO"));
    gQTCState = QStringLiteral("SQTC");
    window->RefreshDupeTable(QStringLiteral("WAE"));
    ASSERT_EQ(window->Data_Dupes->RowCount(), 1);
    EXPECT_EQ(window->Data_Dupes->Value(0, QStringLiteral("Exchange1")).toString(), QStringLiteral("1/10"));
}

TEST_F(PartialMatches, TheListOfLoggedCallsAnswersAndItsCallsReachTheQueryQuoted) {
    // A call as a peer may send it: its apostrophe must not break the query.
    Row(QStringLiteral("2026-03-07 10:06:00"), QStringLiteral("Q'XYZ"), 1);
    window->RefreshDupeTable(QStringLiteral("XYZ"));
    // The grid is in call order: Q'XYZ comes first although W9XYZ was logged two minutes earlier.
    EXPECT_EQ(Calls(), (QStringList{"Q'XYZ", "W9XYZ"}));
    // Once loaded, the list (not the log) says which calls are logged: a row written behind
    // its back stays out until the list learns of it.
    db->Execute(QStringLiteral("insert into ZUZOR (TS, Call, Band, ContestNR) values ('2026-03-07 10:07:00', 'N0XYZ', 14, 1)"));
    window->RefreshDupeTable(QStringLiteral("XYZ"));
    EXPECT_EQ(Calls().size(), 2);
    // Once the list knows the call, the same search finds the row that was in the table before.
    DBInterface::AddLoggedCall(QStringLiteral("N0XYZ"));
    window->RefreshDupeTable(QStringLiteral("XYZ"));
    EXPECT_EQ(Calls(), (QStringList{"N0XYZ", "Q'XYZ", "W9XYZ"}));
}

// ------------------------------------------------------------------ splitter

TEST_F(LogWindowLayout, SplitterDropsMoveTheGridsAndAreStored) {
    Open();
    const int logHeight = window->grd_log->height();
    // A height this small is refused as a whole: the grids stay put and nothing is stored.
    window->DropSplitter(window->grd_log, 5);  // too small: ignored
    EXPECT_EQ(window->grd_log->height(), logHeight);
    EXPECT_EQ(Ini(QStringLiteral("Log Sizing Bar Top")), QStringLiteral("<none>"));

    window->DropSplitter(window->grd_log, 1500);
    EXPECT_EQ(window->grd_log->height(), SharedCode::TwipsToPixels(1500));
    // The log grid, the bar and the lower grid are stacked without gaps, so each top follows from
    // the one above.
    EXPECT_EQ(window->lbl_SizingBar->y(), window->grd_log->height());
    EXPECT_EQ(window->grd_Dupes->y(), window->lbl_SizingBar->y() + window->lbl_SizingBar->height());
    EXPECT_EQ(Ini(QStringLiteral("Log Sizing Bar Top")), QString::number(window->SizingBarTop()));
    EXPECT_GE(window->SplitRatio(), 0.1);
    EXPECT_LE(window->SplitRatio(), 0.85);

    window->DropSplitter(window->grd_Dupes, 150);
    // A drop on the lower grid is measured from that grid's top, so its 150 twips are added to the
    // 1500 the log grid already has.
    EXPECT_EQ(window->grd_log->height(), SharedCode::TwipsToPixels(1500) + SharedCode::TwipsToPixels(150));
    EXPECT_EQ(window->lbl_SizingBar->y(), window->grd_log->height());
}

TEST_F(LogWindowLayout, ShowAndToggleMakeOneWindow) {
    EXPECT_FALSE(LogWindow::IsLoaded());
    LogWindow::Log* shown = LogWindow::ShowLog();
    EXPECT_TRUE(shown->isVisible());
    EXPECT_EQ(LogWindow::Instance(), shown);
    EXPECT_EQ(Platform::IniFile(gIniFilePath).Read(QStringLiteral("Log"), QStringLiteral("IsOpen")), QStringLiteral("True"));
    LogWindow::ToggleLog();
    // The closed window is deleted through a posted event. With no event loop running here, it
    // must be delivered by hand before IsLoaded can turn false.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(LogWindow::IsLoaded());
    // With no window left, the same call makes a new one.
    LogWindow::ToggleLog();
    EXPECT_TRUE(LogWindow::IsLoaded());
}

}  // namespace
