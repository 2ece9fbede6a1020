// The log dialog's list buttons open the lookup-table editor on the log's own list.

#include <QTableView>
#include <QTableWidget>

#include "contest/contest_instance.h"

#include "contest/new_log_dialog.h"
#include "logdb/edit_lookup_table.h"
#include "tests/dialogs/dialog_fixture.h"

namespace {

// Checks that the log dialog's off-times button opens the lookup-table editor on the list that
// belongs to the selected log. The test puts a log straight into ContestInstance, selects it in
// the dialog's grid and clicks the button, while a timer from WhenShown fills in the editor and
// presses its OK. The result is read back from the Lookup table, where the list is keyed by type
// and by the log's number as text.
class LogDialogListsTest : public DialogTest::StartedProgramTest {
protected:
    void SetUp() override {
        StartedProgramTest::SetUp();
        WriteDataFile("I am QQ0QQQ.txt", "");  // no station dialog at start
        PrepareCountries();
        window = Start();
        ASSERT_NE(window, nullptr);
        Platform::MsgBoxRecorder::Clear();
    }
    EntryWindow* window = nullptr;
};

TEST_F(LogDialogListsTest, EditOffTimesOpensTheEditorOnTheLogsOffTimes) {
    DBInterface::gLogDatabase->Execute(
        "insert into ContestInstance (ContestName, StartDate, OperatorCategory, BandCategory, PowerCategory, "
        "ModeCategory, OverlayCategory, SentExchange, Operators, ContestNR) values ('CQWWCW', '2026-11-28 00:00:00', "
        "'SINGLE-OP', 'ALL', 'HIGH', 'CW', 'N/A', '14', 'K1ABC', 5)");
    LogTypeSelectionDialog d(window);
    d.Option1_Click(1);
    for (int r = 0; r < d.ContestGrid->rowCount(); ++r)
        if (d.ContestGrid->item(r, 0)->text() == "CQWWCW") d.ContestGrid->setCurrentCell(r, 0);
    // The new row must be the selected one, since its number 5 is what the editor is expected to
    // get as SubType.
    ASSERT_EQ(d.WorkingInstance().ContestNR(), 5);

    bool shown = false;
    gSuspendRadioTimeout = false;
    // Registered before the click: the editor is modal, so the click does not return until this
    // action has closed it.
    WhenShown<EditLookupTable>([&](EditLookupTable& editor) {
        shown = true;
        EXPECT_EQ(editor.windowTitle(), "Edit Off Times For this Contest (if req'd) ");
        EXPECT_EQ(editor.Typ, "Off Times");
        EXPECT_EQ(editor.SubType, "5");
        auto* m = editor.grd_LookupTable->model();
        EXPECT_EQ(m->headerData(0, Qt::Horizontal).toString(), "Start Time (yyyy-mm-dd hhmm)");
        EXPECT_EQ(m->headerData(1, Qt::Horizontal).toString(), "Stop Time (yyyy-mm-dd hhmm)");
        editor.grd_LookupTable->setCurrentIndex(m->index(0, 0));
        m->setData(m->index(0, 0), "2026-11-28 1200");
        m->setData(m->index(0, 1), "2026-11-28 1300");
        editor.cmd_Ok_Click();
    });
    d.EditOffTimesButton->click();
    // Without this flag the test could pass the click without the editor ever opening, as the
    // checks inside the action would not run.
    EXPECT_TRUE(shown);
    EXPECT_TRUE(gSuspendRadioTimeout);
    EXPECT_EQ(Sql("select Abbreviation || '-' || Key from Lookup where Type = 'Off Times' and SubType = '5'").toString(),
              "2026-11-28 1200-2026-11-28 1300");
}

}  // namespace
