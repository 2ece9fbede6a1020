// The lookup-table editor as the operator works it: typing rows into the grid, deleting them,
// the list files, and where the window opens.

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QAction>
#include <QTableView>
#include <QTest>

#include "core/globals.h"
#include "logdb/edit_lookup_table.h"
#include "logdb/shared_routines.h"
#include "platform/file_dialog.h"
#include "platform/ini_file.h"
#include "platform/msg_box.h"
#include "tests/logdb/logdb_fixture.h"
#include "tests/support/lookup_rows.h"

using Platform::FileDialogRecorder;
using Platform::MsgBoxRecorder;

namespace {

// Fixture that keeps one editor window at a time on top of the log database. Message boxes and
// file dialogs are recorded instead of shown, so a test queues its answer before the action that
// asks. Open has to come before the grid helpers, which go through the editor pointer unchecked.
class EditLookupTableTest : public LogDbTest::LogDatabaseTest {
protected:
    void SetUp() override {
        LogDatabaseTest::SetUp();
        // These tests bring their own cluster nodes in place of the shipped example.
        DBInterface::ExecuteSQL("delete from Lookup where Type = 'NODE'");
        // Set before a window is built: the editor takes its opening position from this ini file.
        gIniFilePath = DataFile("Tovo Logger.ini");
        MsgBoxRecorder::Clear();
        FileDialogRecorder::Clear();
    }
    void TearDown() override {
        // The window goes first, while the ini path and the database it was opened on are still in
        // place.
        editor.reset();
        gIniFilePath.clear();
        MsgBoxRecorder::Clear();
        FileDialogRecorder::Clear();
        LogDatabaseTest::TearDown();
    }

    // The editor on a list, shown as its opener shows it.
    EditLookupTable& Open(const QString& typ, const QString& subType = {}) {
        // The new window is built before the assignment destroys the previous one, so on a second
        // Open in a test both exist for a moment.
        editor = std::make_unique<EditLookupTable>();
        // The list and the labels are set before show(), since nothing afterwards tells the window
        // of a change.
        editor->Typ = typ;
        editor->SubType = subType;
        editor->AbbrevLabel = "Name";
        editor->KeyLabel = "Address";
        editor->setWindowTitle("Edit " + typ);
        editor->show();
        QCoreApplication::processEvents();
        return *editor;
    }
    QTableView* Grid() { return editor->grd_LookupTable; }

    // A click into a cell, as the operator makes it.
    void ClickCell(int row, int column) {
        // visualRect answers in viewport coordinates, so the click goes to the viewport and not to
        // the grid widget around it.
        const QRect cell = Grid()->visualRect(Grid()->model()->index(row, column));
        QTest::mouseClick(Grid()->viewport(), Qt::LeftButton, {}, cell.center());
    }
    // Keys to whatever has the keyboard: the grid, or the cell editor it opened.
    static void Type(const QString& text) {
        for (QChar c : text) {
            // Asked again for each key: the first key on a cell can open its editor, which then
            // holds the focus. A failed ASSERT leaves this helper but not the calling test.
            QWidget* target = QApplication::focusWidget();
            ASSERT_NE(target, nullptr);
            QTest::keyClick(target, c.toLatin1());
        }
    }
    static void Press(Qt::Key key) {
        QWidget* target = QApplication::focusWidget();
        ASSERT_NE(target, nullptr);
        QTest::keyClick(target, key);
        // The cell editor hands its text over once the key is handled.
        QCoreApplication::processEvents();
    }
    // The rows of a list as "Abbreviation=Key", in AutoNR order.
    QStringList Rows(const QString& type) {
        QStringList rows;
        auto rs = db->OpenRecordset("select Abbreviation, Key from Lookup where Type = ? order by AutoNR",
                                    DBInterface::RecordsetKind::Snapshot, {type});
        // A null and an empty field both read as nothing after the "=", while a stored blank stays
        // visible, as in "DX3= ".
        for (; !rs.Eof(); rs.MoveNext()) rows << rs.Field(0).toString() + "=" + rs.Field(1).toString();
        return rows;
    }
    // Each row is prefixed with its vertical header text, which is empty on stored rows and "*" on
    // the row to add. An empty list therefore reads "*=".
    QStringList GridRows() {
        QStringList rows;
        auto* m = Grid()->model();
        for (int r = 0; r < m->rowCount(); ++r)
            rows << m->headerData(r, Qt::Vertical).toString() + m->index(r, 0).data().toString() + "=" +
                        m->index(r, 1).data().toString();
        return rows;
    }

    std::unique_ptr<EditLookupTable> editor;
};

TEST_F(EditLookupTableTest, ARowTypedInTheGridIsStoredAsTheOperatorLeavesIt) {
    TestSupport::AddLookupRows("NODE", {{"DX1", "node1:7300"}, {"DX2", "node2:23"}});
    Open("NODE");
    EXPECT_EQ(Grid()->model()->headerData(0, Qt::Horizontal).toString(), "Name");
    EXPECT_EQ(Grid()->model()->headerData(1, Qt::Horizontal).toString(), "Address");
    EXPECT_EQ(GridRows(), (QStringList{"DX1=node1:7300", "DX2=node2:23", "*="}));
    EXPECT_EQ(Grid()->currentIndex().row(), 1);  // the last row

    // Only an abbreviation in the row to add: nothing is stored until the row is left.
    ClickCell(2, 0);
    Type("DX3");

    // Return closes the cell editor but does not leave the row. The grid already shows DX3 and a
    // fresh row to add, while the table still has two rows.
    Press(Qt::Key_Return);
    EXPECT_EQ(Rows("NODE").size(), 2);
    EXPECT_EQ(GridRows(), (QStringList{"DX1=node1:7300", "DX2=node2:23", "DX3=", "*="}));
    // Clicking into row 0 leaves row 2, and that stores it, its missing key as one blank. It also
    // makes the key of DX1 the current cell, which the typing below edits.
    ClickCell(0, 1);
    EXPECT_EQ(Rows("NODE"), (QStringList{"DX1=node1:7300", "DX2=node2:23", "DX3= "}));
    // Opened without a SubType, the editor stores null in that column for the new row, like the
    // two rows the helper added.
    EXPECT_EQ(Count("select count(*) from Lookup where Type = 'NODE' and SubType is null"), 3);

    // An edit of a stored row, cleaned; the row to add left untouched stores nothing.
    Type("n1");
    Press(Qt::Key_Return);
    // The first click leaves row 0 and so stores "n1"; the second leaves the untouched row to add.
    ClickCell(3, 0);
    ClickCell(1, 0);
    EXPECT_EQ(Rows("NODE"), (QStringList{"DX1=n1", "DX2=node2:23", "DX3= "}));

    // Ok writes the row still being typed in.
    ClickCell(2, 1);
    Type("x");
    // No Return was pressed, so "x" is still in the open cell editor when Ok is called.
    editor->cmd_Ok_Click();
    EXPECT_EQ(Rows("NODE"), (QStringList{"DX1=n1", "DX2=node2:23", "DX3=x"}));
    EXPECT_FALSE(editor->isVisible());
    EXPECT_TRUE(MsgBoxRecorder::Boxes().empty()) << MsgBoxRecorder::Texts().join("|").toStdString();
}

TEST_F(EditLookupTableTest, ValuesAreCleanedAndEmptyOnesStoredAsOneBlank) {
    using LookupEditor::CleanAbbreviation;
    using LookupEditor::CleanKey;
    // Leading blanks and the tab disappear without a replacement, and the result is cut to 30
    // characters.
    EXPECT_EQ(CleanAbbreviation("   AB\tC"), "ABC");
    EXPECT_EQ(CleanAbbreviation(QString(40, 'x')), QString(30, 'x'));
    // A key keeps its outer blanks and loses just the line break: six characters become four. Its
    // limit is 255.
    EXPECT_EQ(CleanKey(" a\r\nb "), " ab ");
    EXPECT_EQ(CleanKey(QString(300, 'k')), QString(255, 'k'));
    // Only a key in the row to add.
    Open("NODE");
    // The list is empty, so row 0 is the row to add.
    ClickCell(0, 1);
    Type("addr");
    editor->cmd_Ok_Click();
    EXPECT_EQ(Rows("NODE"), QStringList{" =addr"});
}

TEST_F(EditLookupTableTest, ARowIsDeletedWithTheRowSelectorOnlyAfterYes) {
    TestSupport::AddLookupRows("NODE", {{"DX1", "a"}, {"DX2", "b"}});
    Open("NODE");
    auto* header = Grid()->verticalHeader();
    // No comes first and must leave DX1 in place, so that Yes then deletes it. Had No deleted as
    // well, the second round would have taken DX2 and the list would end empty.
    for (int answer : {vbNo, vbYes}) {
        MsgBoxRecorder::Clear();
        MsgBoxRecorder::QueueAnswer(answer);
        // The click lands 3 pixels below the top edge of the first row's header, which selects the
        // whole row for the Delete key.
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->width() / 2, header->sectionViewportPosition(0) + 3));
        QTest::keyClick(Grid(), Qt::Key_Delete);
        ASSERT_EQ(MsgBoxRecorder::Boxes().size(), 1u);
        EXPECT_EQ(MsgBoxRecorder::Boxes()[0].text, "Are you sure you want to delete this row?");
        EXPECT_EQ(MsgBoxRecorder::Boxes()[0].title, "Delete a row?");
        // The second button is the default, so a hasty Return answers No.
        EXPECT_EQ(MsgBoxRecorder::Boxes()[0].style, vbYesNo | vbDefaultButton2 | vbInformation);
    }
    EXPECT_EQ(Rows("NODE"), QStringList{"DX2=b"});
    EXPECT_EQ(GridRows(), (QStringList{"DX2=b", "*="}));
    // The pop-up's Delete Row asks nothing; it is off on the row to add.
    Grid()->setCurrentIndex(Grid()->model()->index(1, 0));
    // This handler sets the state of Delete Row from the current row, so it is called again after
    // each move.
    editor->mnu_Edit_Click();
    EXPECT_FALSE(editor->mnu_EditDelete->isEnabled());
    Grid()->setCurrentIndex(Grid()->model()->index(0, 0));
    editor->mnu_Edit_Click();
    ASSERT_TRUE(editor->mnu_EditDelete->isEnabled());
    MsgBoxRecorder::Clear();
    editor->mnu_EditDelete->trigger();
    EXPECT_TRUE(Rows("NODE").isEmpty());
    EXPECT_TRUE(MsgBoxRecorder::Boxes().empty());
}

TEST_F(EditLookupTableTest, TypedLettersAreCapitalsInStateAndSectionListsOnly) {
    struct Case {
        const char* typ;
        const char* stored;
    };
    // Each list must start empty: the click goes to row 0 as the row to add, and exactly one
    // stored row is expected.
    for (const Case& c : {Case{"SECTION", "ABC=X"}, Case{"STATE", "ABC=X"}, Case{"NODE", "abc=x"}}) {
        SCOPED_TRACE(c.typ);
        Open(c.typ);
        ClickCell(0, 0);
        Type("abc");
        // Tab moves on to the key cell, so the next letter tests the capitals in the second column
        // too.
        Press(Qt::Key_Tab);
        Type("x");
        editor->cmd_Ok_Click();
        // Compared with case: the column itself ignores it.
        EXPECT_EQ(Rows(c.typ), QStringList{c.stored});
    }
}

TEST_F(EditLookupTableTest, AListWithASubTypeShowsItsRowsByKeyAndNewRowsJoinIt) {
    // Each text holds abbreviation, key and subtype. "b" goes in before "a" with the same key 2,
    // yet the grid shows "a" first, so equal keys are ordered by abbreviation. The CA row must not
    // appear.
    for (const char* row : {"b|2|NY", "a|2|NY", "c|1|NY", "z|0|CA"})
        db->Execute("insert into Lookup (Type, Abbreviation, Key, SubType) values ('QSOPARTY', ?, ?, ?)",
                    {QString(row).section('|', 0, 0), QString(row).section('|', 1, 1), QString(row).section('|', 2, 2)});
    Open("QSOPARTY", "NY");
    EXPECT_EQ(GridRows(), (QStringList{"c=1", "a=2", "b=2", "*="}));
    ClickCell(3, 0);
    Type("d");
    editor->cmd_Ok_Click();
    EXPECT_EQ(Count("select count(*) from Lookup where Type = 'QSOPARTY' and SubType = 'NY' and Abbreviation = 'd'"), 1);

    // No list: no rows, and nothing to add.
    Open("");
    // Zero rows means that even the "*" row is absent, unlike an empty list that has a name.
    EXPECT_EQ(Grid()->model()->rowCount(), 0);
    editor->cmd_Ok_Click();
    EXPECT_EQ(Count("select count(*) from Lookup where Type = ''"), 0);
}

TEST_F(EditLookupTableTest, ExportThenImportGivesBackTheSameRows) {
    TestSupport::AddLookupRows("NODE", {{"DX1", "node1:7300"}, {"DX2", "node2.example:23"}, {"DX3", "x"}});
    const QStringList before = Rows("NODE");
    Open("NODE");
    FileDialogRecorder::QueueAnswer(DataFile("nodes.txt"));
    editor->mnu_FileExport_Click();
    ASSERT_EQ(FileDialogRecorder::Requests().size(), 1u);
    EXPECT_EQ(FileDialogRecorder::Requests()[0].title, "Save Macros to File");
    EXPECT_EQ(FileDialogRecorder::Requests()[0].fileName, "Tovo File - NODE.txt");
    QFile file(DataFile("nodes.txt"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The exact bytes matter because import reads this format back: a header line, an empty line,
    // then abbreviation, one blank and key, each line ended by CR LF.
    EXPECT_EQ(file.readAll(), "Type=NODE  SubType=\r\n\r\nDX1 node1:7300\r\nDX2 node2.example:23\r\nDX3 x\r\n");
    EXPECT_EQ(MsgBoxRecorder::Texts(), QStringList{DataFile("nodes.txt") + " written."});

    db->Execute("delete from Lookup where Type = 'NODE'");
    // A row that is not in the file shows that import replaces the list: OLD must be gone
    // afterwards.
    TestSupport::AddLookupRows("NODE", {{"OLD", "row"}});
    MsgBoxRecorder::Clear();
    FileDialogRecorder::QueueAnswer(DataFile("nodes.txt"));
    editor->mnu_FileImport_Click();
    // The dialog recorder was not cleared after the export, so the import's request is the second
    // one.
    EXPECT_EQ(FileDialogRecorder::Requests()[1].title, "Open Files");
    EXPECT_EQ(Rows("NODE"), before);
    EXPECT_EQ(GridRows(), (QStringList{"DX1=node1:7300", "DX2=node2.example:23", "DX3=x", "*="}));
    EXPECT_EQ(MsgBoxRecorder::Texts(), QStringList{DataFile("nodes.txt") + " imported."});
}

TEST_F(EditLookupTableTest, AnEmptyListIsNotExportedButAnExistingFileIsAskedAboutFirst) {
    Open("MYLIST");
    // A new file: not made.
    FileDialogRecorder::QueueAnswer(DataFile("none.txt"));
    editor->mnu_FileExport_Click();
    EXPECT_FALSE(QFile::exists(DataFile("none.txt")));
    EXPECT_TRUE(MsgBoxRecorder::Boxes().empty());
    // An existing one: the question, then nothing written either way.
    const QString existing = WriteDataFile("old.txt", "kept");
    // Even after Yes the file keeps its contents, because an empty list writes nothing.
    for (int answer : {vbNo, vbYes}) {
        MsgBoxRecorder::Clear();
        MsgBoxRecorder::QueueAnswer(answer);
        FileDialogRecorder::QueueAnswer(existing);
        editor->mnu_FileExport_Click();
        ASSERT_EQ(MsgBoxRecorder::Boxes().size(), 1u);
        EXPECT_EQ(MsgBoxRecorder::Boxes()[0].text, "File already exits. Overwrite file?");
        EXPECT_EQ(MsgBoxRecorder::Boxes()[0].title, "Overwrite file");
        QFile f(existing);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), "kept");
    }
    // Cancelled dialogs: nothing asked.
    MsgBoxRecorder::Clear();
    // No answer is queued here, which the recorder treats as a cancelled dialog.
    editor->mnu_FileExport_Click();
    editor->mnu_FileImport_Click();
    EXPECT_TRUE(MsgBoxRecorder::Boxes().empty());
}

TEST_F(EditLookupTableTest, ImportAndExportAreOffForThePacketButtons) {
    // The lower-case spelling shows that the type is compared without regard to case; NODE is the
    // counterexample with both entries on.
    for (const char* typ : {"PACKET", "packet", "NODE"}) {
        Open(typ);
        // The entries are switched as the menu opens, so the signal is sent by hand in place of a
        // click.
        emit editor->mnu_File->aboutToShow();
        const bool on = QString(typ) == "NODE";
        EXPECT_EQ(editor->mnu_FileImport->isEnabled(), on) << typ;
        EXPECT_EQ(editor->mnu_FileExport->isEnabled(), on) << typ;
    }
}

TEST_F(EditLookupTableTest, ResetWindowPositionMakesTheNextOpeningStartTopLeft) {
    // A value far from the default, so the 300 read back can come only from the reset.
    Platform::IniFile(gIniFilePath).Write("EditLookupTable", "Left", "30000");
    EditLookupTable::ResetWindowPosition();
    Platform::IniFile ini(gIniFilePath);
    EXPECT_EQ(ini.Read("EditLookupTable", "Left", ""), "300");
    EXPECT_EQ(ini.Read("EditLookupTable", "Top", ""), "300");
    EXPECT_EQ(ini.Read("EditLookupTable", "Width", ""), "10500");
    EXPECT_EQ(ini.Read("EditLookupTable", "Height", ""), "6000");
    EditLookupTable next;
    // The ini values count 15 units to a pixel: 300 / 15 = 20, 10500 / 15 = 700 and 6000 / 15 =
    // 400.
    EXPECT_EQ(next.pos(), QPoint(20, 20));
    EXPECT_EQ(next.size(), QSize(700, 400));
}

}  // namespace
