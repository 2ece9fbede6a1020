// The log dialog: its OK checks, new and opened logs, the app-info document, deleting a log.

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include "contest/contest.h"
#include "contest/contest_instance.h"
#include "contest/new_log_dialog.h"
#include "core/recent_contests.h"
#include "station/station.h"
#include "core/station_services.h"
#include "logdb/contest_table.h"
#include "network/globals.h"
#include "platform/data_folder.h"
#include "platform/file_dialog.h"
#include "tests/dialogs/dialog_fixture.h"

namespace {

using Platform::MsgBoxRecorder;

// Drives the log dialog in a started program and checks what each action leaves behind: the
// recorded message boxes, the dialog's result and the rows in ContestInstance, ZUZOR and Lookup.
// Most tests call the dialog's handlers directly or send it clicks and keys without showing it, so
// they ask isVisibleTo or isHidden about its widgets. Rows are written through gLogDatabase and
// read back over the fixture's own connection. Answers to message boxes and file dialogs are
// queued before the action that asks for them. The broadcast double keeps the documents it is
// handed, for the test that installs it as gTovoInterface.
struct RecordingBroadcast : BroadcastServices {
    bool appInfo = false;
    bool radio = false;
    QStringList documents;
    bool IsBroadcastRadio() const override { return radio; }
    bool IsBroadcastAppInfo() const override { return appInfo; }
    void BroadcastApp(const QString& document) override { documents << document; }
};

// Starts the program for each test and offers builders for the dialog's two modes, direct inserts
// of logs, contacts and off times, and row counts by log number. The inserts go around the dialog,
// so a test can set up an existing log without relying on the code it checks.
class LogDialogTest : public DialogTest::StartedProgramTest {
protected:
    void SetUp() override {
        StartedProgramTest::SetUp();
        WriteDataFile("I am QQ0QQQ.txt", "");  // no station dialog at start
        PrepareCountries();
        window = Start();
        ASSERT_NE(window, nullptr);
        // Many tests compare the whole list of boxes, so anything recorded during the start must
        // be gone before they begin.
        MsgBoxRecorder::Clear();
    }
    void TearDown() override {
        // The pointer may refer to a local of the test body, which has already been destroyed
        // here; it is dropped before the base class ends the program.
        gTovoInterface = nullptr;
        StartedProgramTest::TearDown();
    }

    // A dialog in new-log mode with that contest chosen.
    std::unique_ptr<LogTypeSelectionDialog> NewLogDialog(const QString& contest) {
        auto d = std::make_unique<LogTypeSelectionDialog>(window);
        d->Option1_Click(0);
        // findText gives -1 for a contest the list lacks. This is only recorded as a failure,
        // because an ASSERT cannot be used in a function that returns a value.
        const int index = d->LogTypeCombo->findText(contest);
        EXPECT_GE(index, 0) << contest.toStdString();
        d->LogTypeCombo->setCurrentIndex(index);
        d->LogTypeCombo_Click();
        return d;
    }
    std::unique_ptr<LogTypeSelectionDialog> OpenLogDialog() {
        auto d = std::make_unique<LogTypeSelectionDialog>(window);
        d->Option1_Click(1);
        return d;
    }

    // The fixed values matter to the tests: power HIGH is what a test changes to QRP, and exchange
    // 14 and operator K1ABC are enough for OK to accept the log.
    void AddLog(int nr, const QString& name, const QString& start) {
        DBInterface::gLogDatabase->Execute(
            "insert into ContestInstance (ContestName, StartDate, OperatorCategory, BandCategory, PowerCategory, "
            "ModeCategory, OverlayCategory, StationCategory, AssistedCategory, TransmitterCategory, TimeCategory, "
            "SentExchange, Operators, ContestNR) values (?, ?, 'SINGLE-OP', 'ALL', 'HIGH', 'CW', 'N/A', 'FIXED', "
            "'ASSISTED', 'ONE', 'N/A', '14', 'K1ABC', ?)",
            {name, start, nr});
    }
    // Each contact gets its own call: AddContacts(7, 3) writes DL0AB7, DL1AB7 and DL2AB7. The
    // contest name is CQWWCW whatever the log, so only ContestNR tells the contacts of two logs
    // apart.
    void AddContacts(int nr, int count) {
        for (int i = 0; i < count; ++i)
            DBInterface::gLogDatabase->Execute(
                "insert into ZUZOR (Call, ContestNR, ContestName, TS) values (?, ?, 'CQWWCW', '2026-11-28 12:00:00')",
                {QString("DL%1AB%2").arg(i).arg(nr), nr});
    }
    // SubType holds the log number as text, so log 7 and log 78 differ only by an exact match, not
    // by how they begin.
    void AddOffTime(int nr, const QString& start) {
        DBInterface::gLogDatabase->Execute(
            "insert into Lookup (Type, SubType, Abbreviation, Key) values ('Off Times', ?, ?, '2026-11-28 1300')",
            {QString::number(nr), start});
    }
    int Contacts(int nr) { return Count("select count(*) from ZUZOR where ContestNR = ?", {nr}); }
    int OffTimes(int nr) {
        return Count("select count(*) from Lookup where Type = 'Off Times' and SubType = ?", {QString::number(nr)});
    }
    int Logs(int nr) { return Count("select count(*) from ContestInstance where ContestNR = ?", {nr}); }
    // Finds the first row whose column 0 has that contest name, or -1; with two logs of one
    // contest it would give the upper one.
    static int RowOf(LogTypeSelectionDialog& d, const QString& contest) {
        for (int r = 0; r < d.ContestGrid->rowCount(); ++r)
            if (d.ContestGrid->item(r, 0)->text() == contest) return r;
        return -1;
    }

    EntryWindow* window = nullptr;
};

TEST_F(LogDialogTest, OkChecksRefuseEmptyCategoriesByCabrilloVersion) {
    // A contest of each Cabrillo version (CQWWCW 3.0, GACW 2.0), the 3.0 lists emptied in turn.
    ASSERT_EQ(DBInterface::GetCabrilloVersion("CQWWCW", ""), "3.0");
    ASSERT_EQ(DBInterface::GetCabrilloVersion("GACW", ""), "2.0");
    struct Case {
        const char* contest;
        const char* emptied;
        QString message;  // "" when OK goes through
    };
    // Each row empties one category and leaves the rest as proposed. The first GACW row shows that
    // an empty station category passes under 2.0, the second that an empty band category is still
    // refused there.
    const Case cases[] = {
        {"CQWWCW", "StationCategory", "Invalid Station Category: "},
        {"CQWWCW", "AssistedCategory", "Invalid Assisted Category: "},
        {"CQWWCW", "TransmitterCategory", "Invalid transmitter Category: "},
        {"CQWWCW", "TimeCategory", "Invalid Time Category: "},
        {"CQWWCW", "OverlayCategory", "Invalid Overlay Category: "},
        {"GACW", "StationCategory", ""},
        {"GACW", "BandCategory", "Invalid Band Category: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.contest) + " " + c.emptied);
        MsgBoxRecorder::Clear();
        auto d = NewLogDialog(c.contest);
        // isVisibleTo tells whether the box would show if the dialog did; plain isVisible would be
        // false for every widget of a dialog that was never shown.
        EXPECT_EQ(d->StationCategory->isVisibleTo(d.get()), QString(c.contest) == "CQWWCW");
        // Index -1 leaves nothing selected, so the category's text is empty and the expected
        // messages end right after the colon. The box is found by its object name, which must
        // match the names in the table.
        d->findChild<QComboBox*>(c.emptied)->setCurrentIndex(-1);
        // A filled exchange leaves the emptied category as the only thing OK could refuse.
        d->SentExchange->setText("14");
        d->OkButton_Click();
        if (c.message.isEmpty()) {
            EXPECT_EQ(d->result(), QDialog::Accepted);
            EXPECT_TRUE(Boxes().isEmpty()) << Boxes().join("|").toStdString();
        } else {
            // Comparing the full list also proves that OK stops at its first complaint and shows
            // just one box.
            ASSERT_EQ(Boxes(), QStringList{c.message});
            EXPECT_EQ(Titles(), QStringList{"Please reenter"});
            EXPECT_NE(d->result(), QDialog::Accepted);
        }
    }
}

TEST_F(LogDialogTest, FieldDayIsMultiOpUnlimitedAndTheDateMustBeADate) {
    // Field Day's rules are not in this program: its row is enough for the dialog.
    DBInterface::SaveContestDefinition("FD", "ARRL Field Day", "ARRL-FD", "BOTH", 1, "", "", "", 0, 1, "3.0");
    auto d = NewLogDialog("FD");
    d->SentExchange->setText("2A EMA");
    d->StartDateText->setText("2026-13-45");
    MsgBoxRecorder::Clear();
    d->OkButton_Click();
    // Only boxes containing "Invalid" are compared, so other messages shown on the way do not
    // matter here.
    EXPECT_EQ(Boxes().filter("Invalid"), QStringList{"Invalid date: 2026-13-45"});
    // The date is checked before the accepted flag is set, unlike the operators, whose refusal
    // leaves the flag true.
    EXPECT_FALSE(gLogDialogAccepted);

    d->StartDateText->setText("2026-06-27");
    d->OkButton_Click();
    ASSERT_EQ(d->result(), QDialog::Accepted);
    const int nr = d->WorkingInstance().ContestNR();
    // The test chose neither category; both values come from the dialog's handling of this contest
    // and must reach the stored row.
    EXPECT_EQ(Sql("select OperatorCategory from ContestInstance where ContestNR = ?", {nr}).toString(), "MULTI-OP");
    EXPECT_EQ(Sql("select TransmitterCategory from ContestInstance where ContestNR = ?", {nr}).toString(), "UNLIMITED");
}

TEST_F(LogDialogTest, SignalReportInTheSentExchangeWarnsOnEveryChangeButDoesNotBlock) {
    auto d = NewLogDialog("CQWWCW");
    // The proposed exchange is removed first, so that the count of warnings depends on the typed
    // keys alone.
    d->SentExchange->clear();
    MsgBoxRecorder::Clear();
    QTest::keyClicks(d->SentExchange, "5nn 14");
    const QString warning = "Don't put signal report in the sent exchange. It will cause incorrect cabrillo output.";
    // Typed lower case arrives upper case; from the third character on, every change warns.
    EXPECT_EQ(d->SentExchange->text(), "5NN 14");
    // Six keys give six texts: 5, 5N, 5NN, 5NN and a space, 5NN 1, 5NN 14. The last four hold the
    // report, hence four warnings.
    EXPECT_EQ(Boxes(), QStringList(4, warning));
    EXPECT_EQ(Titles().first(), "Bad data entered");
    MsgBoxRecorder::Clear();
    d->OkButton_Click();
    EXPECT_EQ(d->result(), QDialog::Accepted);
}

TEST_F(LogDialogTest, NewLogNumbersFollowTheHighestLogAndTheAppInfoDocumentIsSent) {
    // Declared before the dialogs so that it outlives them; locals are destroyed in reverse order.
    RecordingBroadcast broadcast;
    broadcast.appInfo = true;
    gTovoInterface = &broadcast;

    auto first = NewLogDialog("DX");
    first->SentExchange->clear();  // a DX-type contest may send nothing
    first->OkButton_Click();
    ASSERT_EQ(first->result(), QDialog::Accepted);
    EXPECT_EQ(first->WorkingInstance().ContestNR(), 1);
    // Stops the test unless there is exactly one document, as the next check indexes the list.
    ASSERT_EQ(broadcast.documents.size(), 1);
    EXPECT_EQ(broadcast.documents[0], "<?xml version=\"1.0\"?>\r\n<appinfo>\r\n\t<dbname>" + DBInterface::gDatabaseName +
                                          "</dbname>\r\n\t<contestnr>1</contestnr>\r\n\t<contestname>DX</contestname>"
                                          "\r\n</appinfo>\r\n");

    // The number of a deleted highest log is given out again; only DELETEDQS left gives 0.
    LogDialogs::DeleteLogRows(1);
    // With log 1 gone the highest number is 0, and 0 + 1 gives 1 again.
    EXPECT_EQ(DBInterface::NextContestNR(), 1);
    // Removing log 0 as well leaves only DELETEDQS, whose number is -1, so the next log gets -1 +
    // 1 = 0.
    LogDialogs::DeleteLogRows(0);
    auto again = NewLogDialog("CQWWCW");
    again->SentExchange->setText("14");
    again->OkButton_Click();
    ASSERT_EQ(again->result(), QDialog::Accepted);
    EXPECT_EQ(again->WorkingInstance().ContestNR(), 0);
    EXPECT_EQ(Logs(0), 1);

    // An opened log is told only when radio broadcasting is on.
    broadcast.documents.clear();
    // The double still has appInfo on but radio off, so opening the log must leave the cleared
    // document list empty.
    auto open = OpenLogDialog();
    open->OkButton_Click();
    EXPECT_EQ(open->result(), QDialog::Accepted);
    EXPECT_TRUE(broadcast.documents.isEmpty());
}

TEST_F(LogDialogTest, OpeningALogWritesItsChangedCategoriesAndMakesItCurrent) {
    AddLog(5, "CQWWSSB", "2026-10-24 00:00:00");
    auto d = OpenLogDialog();
    ASSERT_GE(RowOf(*d, "CQWWSSB"), 0);
    // Making a row current loads that log into the dialog: its number, exchange and contact count
    // are checked before anything is edited.
    d->ContestGrid->setCurrentCell(RowOf(*d, "CQWWSSB"), 0);
    EXPECT_EQ(d->WorkingInstance().ContestNR(), 5);
    EXPECT_EQ(d->SentExchange->text(), "14");
    EXPECT_EQ(d->lblContacts->text(), "0 Contacts");
    d->PowerCategory->setCurrentIndex(d->PowerCategory->findText("QRP"));
    d->Soapbox->setPlainText("Fun");
    // Emptying the operators makes the first OK fail. The power and soapbox edits stay in the
    // dialog and are saved by the second OK.
    d->Operators->clear();
    d->OkButton_Click();
    EXPECT_EQ(Boxes(), QStringList{"Invalid Operators: "});
    EXPECT_TRUE(gLogDialogAccepted);  // set before the later checks
    d->Operators->setText("K1ABC");
    d->OkButton_Click();
    ASSERT_EQ(d->result(), QDialog::Accepted);
    EXPECT_EQ(Sql("select PowerCategory from ContestInstance where ContestNR = 5").toString(), "QRP");
    EXPECT_EQ(Sql("select Soapbox from ContestInstance where ContestNR = 5").toString(), "Fun");
    // Opening a log must move the whole program to it: the station's contest and instance, the
    // global contest type and the top entry of the recent list.
    EXPECT_EQ(gStation->CurrentContest()->name(), "CQWWSSB");
    EXPECT_EQ(gStation->CurrentContestInstance()->ContestNR(), 5);
    EXPECT_EQ(gContestType, "CQWWSSB");
    EXPECT_EQ(TovoLoggerCommon::RecentContestName(TovoLoggerCommon::RecentContests().first()), "CQWWSSB");
}

TEST_F(LogDialogTest, DeletingALogRemovesExactlyItsRowsContactsAndOffTimes) {
    AddLog(7, "CQWWCW", "2026-11-28 00:00:00");
    AddLog(8, "CQWWSSB", "2026-10-24 00:00:00");
    AddContacts(7, 3);
    AddContacts(8, 2);
    AddOffTime(7, "2026-11-28 1200");
    AddOffTime(8, "2026-10-24 1200");
    // Log number 78 has no ContestInstance row. Its off time is there to catch a delete that
    // matches SubType by its beginning, since 78 starts with 7.
    AddOffTime(78, "2026-10-24 1200");
    TovoLoggerCommon::AddRecentContest("CQWWSSB", TovoLoggerCommon::RecentContestDateText(QDateTime(QDate(2026, 10, 24), QTime(0, 0), Qt::UTC)),
                                       DBInterface::gDatabaseName, "8");
    // Added after log 8, so log 7 heads the recent list and its removal must move log 8 up to the
    // first place.
    TovoLoggerCommon::AddRecentContest("CQWWCW", TovoLoggerCommon::RecentContestDateText(QDateTime(QDate(2026, 11, 28), QTime(0, 0), Qt::UTC)),
                                       DBInterface::gDatabaseName, "7");
    // Taken after the inserts, and it includes the logs the started database already held, so the
    // later check can ask for exactly one fewer.
    const int logsBefore = Count("select count(*) from ContestInstance");

    auto d = OpenLogDialog();
    d->ContestGrid->setCurrentCell(RowOf(*d, "CQWWCW"), 0);
    // The answer has to be waiting before the key is sent, because the box is asked and answered
    // while the key is handled.
    MsgBoxRecorder::QueueAnswer(vbNo);
    QTest::keyClick(d->ContestGrid, Qt::Key_Delete);
    ASSERT_EQ(Boxes().size(), 1);
    EXPECT_TRUE(Boxes()[0].startsWith("Do you really want to delete CQWWCW(")) << Boxes()[0].toStdString();
    EXPECT_TRUE(Boxes()[0].endsWith(") and its 3 contacts?"));
    EXPECT_EQ(Titles(), QStringList{"Deleting Contest"});
    // Answering No must keep the log and leave Cancel usable.
    EXPECT_EQ(Logs(7), 1);
    EXPECT_TRUE(d->CancelButton->isEnabled());

    MsgBoxRecorder::Clear();
    MsgBoxRecorder::QueueAnswer(vbYes);
    QTest::keyClick(d->ContestGrid, Qt::Key_Delete);
    EXPECT_EQ(Logs(7), 0);
    EXPECT_EQ(Contacts(7), 0);
    EXPECT_EQ(OffTimes(7), 0);
    EXPECT_EQ(Count("select count(*) from ContestInstance"), logsBefore - 1);
    // Log 8 keeps its row, contacts and off time, and as the highest number it makes the next new
    // log 9; the freed 7 is not reused.
    EXPECT_EQ(Logs(8), 1);
    EXPECT_EQ(Contacts(8), 2);
    EXPECT_EQ(OffTimes(8), 1);
    EXPECT_EQ(OffTimes(78), 1);
    EXPECT_EQ(RowOf(*d, "CQWWCW"), -1);
    // Its recent-logs entry is gone, the other log's stays.
    const QStringList recent = TovoLoggerCommon::RecentContests();
    EXPECT_EQ(TovoLoggerCommon::RecentContestName(recent[0]), "CQWWSSB");
    // The slot after the last real entry reads "None", which shows that the deleted log left the
    // list rather than moving down it.
    EXPECT_EQ(recent[1], "None");
    // The next new log takes the free number without inheriting anything.
    EXPECT_EQ(DBInterface::NextContestNR(), 8 + 1);
    // After a deletion the dialog can no longer be cancelled, which is why reject below ends as an
    // accepted dialog.
    EXPECT_FALSE(d->CancelButton->isEnabled());

    // Closing the dialog now runs OK: the first log of the grid is opened.
    MsgBoxRecorder::Clear();
    d->reject();
    EXPECT_EQ(d->result(), QDialog::Accepted);
    EXPECT_TRUE(gLogDialogAccepted);
}

TEST_F(LogDialogTest, TheDeletedContactsLogCanNeverBeDeleted) {
    // No answer is queued: the refusal must come instead of the question, not after it.
    auto d = OpenLogDialog();
    const int row = RowOf(*d, "DELETEDQS");
    ASSERT_GE(row, 0);
    d->ContestGrid->setCurrentCell(row, 0);
    QTest::keyClick(d->ContestGrid, Qt::Key_Delete);
    EXPECT_EQ(Boxes(), QStringList{"You may not delete the DeletedQs contest!"});
    // DELETEDQS is stored under number -1, and its row must still be there.
    EXPECT_EQ(Logs(-1), 1);
    EXPECT_TRUE(d->CancelButton->isEnabled());
    MsgBoxRecorder::Clear();
    // The same refusal must hold when the command is called with the number directly, without the
    // dialog's grid.
    EXPECT_FALSE(DialogCommands::DeleteLog(-1, window));
    EXPECT_EQ(Boxes(), QStringList{"You may not delete the DeletedQs contest!"});
}

TEST_F(LogDialogTest, AssociatedFilesClearToTheDefaultAndTheMasterFileMustBeInTheDataFolder) {
    auto d = OpenLogDialog();
    d->ContestGrid->setCurrentCell(RowOf(*d, "DX"), 0);
    // Clearing sets the default name both in the dialog's field and in the contest's stored
    // setting, and then disables the clear button because nothing is left to clear.
    d->ClearFile_Click(DBInterface::kPhoneMessages);
    EXPECT_EQ(d->SSBFile->text(), "./SSB Default Messages.mc");
    EXPECT_EQ(DBInterface::GetMessageFileName("DX", DBInterface::kPhoneMessages), "./SSB Default Messages.mc");
    EXPECT_FALSE(d->ClearFile[DBInterface::kPhoneMessages]->isEnabled());

    // This path is only named, never created; its folder alone is enough for the refusal.
    const QString outside = QDir::tempPath() + "/elsewhere-master.dta";
    Platform::FileDialogRecorder::QueueAnswer(outside);
    d->ChangeMaster_Click();
    EXPECT_EQ(Boxes(), QStringList{"File must be in " + Platform::DataFolder()});
    WriteDataFile("Big.dta", "K1ABC\n");
    Platform::FileDialogRecorder::QueueAnswer(DataFile("Big.dta"));
    d->ChangeMaster_Click();
    // The stored value is the bare file name, although the file dialog answered with a full path.
    EXPECT_EQ(DBInterface::GetMasterDTA("DX"), "Big.dta");

    // The rules page of a contest by its name, of a QSO party by its state.
    EXPECT_TRUE(LogDialogs::SponsorsListAddress("CQWWCW", "").endsWith("?file=sponsors.csv&id=CQWWCW"));
    // For a QSO party the id is built from the state, so MI becomes QSOP_MI, where other contests
    // use their own name.
    EXPECT_TRUE(LogDialogs::SetupListAddress("QSOPARTY", "MI").endsWith("?file=setup.csv&id=QSOP_MI"));
}

// The party list shows its first party when the open log is of none of them: the proposed
// sent exchange and the new log are that party's, here the Mid-Atlantic party's serial.
TEST_F(LogDialogTest, ANewQsoPartyLogIsOfThePartyTheListShowsAndProposesItsExchange) {
    DBInterface::SaveContestDefinition("QSOPARTY", "State QSO Parties", "QSO-PARTY", "BOTH", 1, "", "", "", 0, 1,
                                       "2.0");
    // The list must hold only the two parties added next, so that MAQP is certain to be the one
    // shown first.
    DBInterface::gLogDatabase->Execute("delete from Lookup where Type = 'QSOPARTY'");
    for (const char* state : {"MAQP", "NC"})
        DBInterface::gLogDatabase->Execute(
            "insert into Lookup (Type, SubType, Abbreviation, Key) values ('QSOPARTY', ?, 'XX', 'A County')",
            {QString(state)});
    // The call and section are set before InitCountry and before the dialog is made, since the
    // proposed exchange depends on the station's data.
    gStation->SetMyCall("W1ZZC");
    gStation->SetARRLSection("EMA");
    gStation->InitCountry();

    auto d = NewLogDialog("QSOPARTY");
    // The test picks no party. The displayed one must already count as chosen, for the exchange as
    // well as for the new log's SubType.
    EXPECT_EQ(d->SectionCombo->currentText(), "MAQP");
    EXPECT_EQ(d->SentExchange->text(), "001 MA");
    EXPECT_EQ(d->WorkingInstance().SubType(), "MAQP");
}

TEST_F(LogDialogTest, ANewQsoPartyLogTellsHowTheStationTakesPartAndKeepsItsState) {
    DBInterface::SaveContestDefinition("QSOPARTY", "State QSO Parties", "QSO-PARTY", "BOTH", 1, "", "", "", 0, 1,
                                       "2.0");
    for (const char* state : {"MI", "NEWE"})
        DBInterface::gLogDatabase->Execute(
            "insert into Lookup (Type, SubType, Abbreviation, Key) values ('QSOPARTY', ?, 'XX', 'A County')",
            {QString(state)});
    gStation->SetMyCall("K1ABC");
    gStation->SetARRLSection("EMA");
    gStation->InitCountry();

    auto d = NewLogDialog("QSOPARTY");
    EXPECT_TRUE(d->SectionCombo->isVisibleTo(d.get()));
    EXPECT_TRUE(d->SectionCombo->isEnabled());
    // The station's section EMA makes it an in-state entrant for NEWE, which the message checked
    // below spells out.
    d->SectionCombo->setCurrentIndex(d->SectionCombo->findText("NEWE"));
    d->SectionCombo_Click();
    d->SentExchange->setText("EMA");
    MsgBoxRecorder::Clear();
    d->OkButton_Click();
    ASSERT_EQ(d->result(), QDialog::Accepted) << Boxes().join("|").toStdString();
    const qsizetype at = Titles().indexOf("Current QSO Party Configuration");
    // Titles and texts are recorded in the same order, so the title's position also finds its
    // text; -1 would index outside the list.
    ASSERT_GE(at, 0);
    EXPECT_EQ(Boxes()[at],
              "You are entering this QSO Party as an IN-STATE participant because\r\n your station callsign (K1ABC) "
              "country prefix is  'K'  and your ARRL Section is  'EMA'.\r\n\r\nIf this is not correct, change your "
              "Callsign and/or ARRL Section with Config, Change Your Station Data. ");
    const int nr = d->WorkingInstance().ContestNR();
    // The party is kept in the log's own SubType, from which the reopened log shows it again.
    EXPECT_EQ(Sql("select SubType from ContestInstance where ContestNR = ?", {nr}).toString(), "NEWE");

    // An existing party log shows its state but keeps it.
    auto open = OpenLogDialog();
    open->ContestGrid->setCurrentCell(RowOf(*open, "QSOPARTY"), 0);
    EXPECT_TRUE(open->SectionCombo->isVisibleTo(open.get()));
    // Visible but disabled: the state of an existing log can be read in the dialog but not
    // changed.
    EXPECT_FALSE(open->SectionCombo->isEnabled());
    EXPECT_EQ(open->SectionCombo->currentText(), "NEWE");
    EXPECT_EQ(open->WorkingSubTypeName(), "NEWE");
}

// Import Section List asks which file to read, opening on the data folder's copy: cancelled it
// reads nothing; the sponsor's newer list, kept anywhere, replaces the contest's list; OK on
// the offered copy reads that one. Each import says how many entries it read.
TEST_F(LogDialogTest, ImportSectionListReadsTheFileTheOperatorChoosesAndSaysHowManyEntries) {
    const QString shipped = WriteDataFile("HELVETIA.sec", "TYPE=HELVETIA\r\nAG AG\r\nBE BE\r\n");
    QTemporaryDir downloads;
    ASSERT_TRUE(downloads.isValid());
    const QString sponsors = downloads.filePath("helvetia-2026.sec");
    {
        // The inner block closes the file at its end, so the content is written out before the
        // dialog reads it.
        QFile f(sponsors);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("TYPE=HELVETIA\r\nAG AG\r\nBE BE\r\nzz ZZ\r\n");
    }
    // Gives the list as one sorted string, such as AG,BE. An empty list yields a null value, which
    // toString turns into an empty string.
    const auto rows = [this] {
        return Sql("select group_concat(Abbreviation, ',') from (select Abbreviation from Lookup where Type = 'HELVETIA' "
                   "order by Abbreviation)")
            .toString();
    };
    // Starting from an empty list makes it visible if a cancelled import reads anything.
    DBInterface::gLogDatabase->Execute("delete from Lookup where Type = 'HELVETIA'");
    auto d = NewLogDialog("HELVETIA");
    ASSERT_FALSE(d->ImportSectionList->isHidden());
    Platform::FileDialogRecorder::Clear();

    // Cancelled (as every dialog under test without an answer): nothing read, nothing said.
    d->ImportSectionList->click();
    ASSERT_EQ(Platform::FileDialogRecorder::Requests().size(), 1u);
    EXPECT_EQ(Platform::FileDialogRecorder::Requests()[0].title, "Import Section List");
    // Compared as QFileInfo, so that two spellings of the same path count as equal.
    EXPECT_EQ(QFileInfo(Platform::FileDialogRecorder::Requests()[0].fileName), QFileInfo(shipped));
    EXPECT_FALSE(Platform::FileDialogRecorder::Requests()[0].save);
    EXPECT_EQ(rows(), "");
    EXPECT_TRUE(MsgBoxRecorder::Boxes().empty()) << MsgBoxRecorder::Texts().join("|").toStdString();

    struct Case {
        QString file;
        const char* list;
        const char* said;
    };
    // The order matters: the longer list is read first, so AG,BE after the second import proves
    // that ZZ was removed and the list replaced, not added to.
    const Case cases[] = {
        {sponsors, "AG,BE,ZZ", "3 entries were read from %1 into the HELVETIA list."},
        {shipped, "AG,BE", "2 entries were read from %1 into the HELVETIA list."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        MsgBoxRecorder::Clear();
        Platform::FileDialogRecorder::QueueAnswer(c.file);
        d->ImportSectionList->click();
        EXPECT_EQ(rows(), c.list);
        ASSERT_EQ(MsgBoxRecorder::Boxes().size(), 1u) << MsgBoxRecorder::Texts().join("|").toStdString();
        // The message names the file that was really chosen, so %1 is filled from the case and not
        // from the offered copy.
        EXPECT_EQ(MsgBoxRecorder::Boxes()[0].text, QString::fromUtf8(c.said).arg(c.file));
        EXPECT_EQ(MsgBoxRecorder::Boxes()[0].title, "Import Complete");
    }

    // A file of another list is refused as such, and the contest's list stays.
    MsgBoxRecorder::Clear();
    const QString other = downloads.filePath("other.sec");
    {
        QFile f(other);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("TYPE=DOK\r\nA01 A01\r\n");
    }
    Platform::FileDialogRecorder::QueueAnswer(other);
    d->ImportSectionList->click();
    // The rows left by the last import are still there, so the DOK file was turned down before the
    // old list was deleted.
    EXPECT_EQ(rows(), "AG,BE");
    ASSERT_EQ(MsgBoxRecorder::Boxes().size(), 1u);
    EXPECT_TRUE(MsgBoxRecorder::Boxes()[0].text.contains("holds list DOK, not HELVETIA")) << MsgBoxRecorder::Boxes()[0].text.toStdString();
    EXPECT_TRUE(MsgBoxRecorder::Boxes()[0].text.contains("Nothing was imported.")) << MsgBoxRecorder::Boxes()[0].text.toStdString();
}

// A QSO party's standard lists: one box says how many entries each file gave.
TEST_F(LogDialogTest, ImportingAQsoPartysStandardListsSaysHowManyEntriesEachGave) {
    // The two lists in this file are counted together: MA and CT as states and ON as a province
    // make the 3 entries of the message.
    WriteDataFile("StatesAndProvinces.sec", "TYPE=STATE\r\nMA MA\r\nCT CT\r\nTYPE=PROVINCE\r\nON ON\r\n");
    WriteDataFile("QSOPARTY.sec", "TYPE=QSOPARTY SUBTYPE=NEWE\r\nMID MID\r\nESS ESS\r\n");
    auto d = NewLogDialog("QSOPARTY");
    MsgBoxRecorder::Clear();
    // The first box is a question and takes this Yes; the second, at index 1, is the report.
    MsgBoxRecorder::QueueAnswer(vbYes);
    d->ImportSectionList->click();
    ASSERT_EQ(MsgBoxRecorder::Boxes().size(), 2u) << MsgBoxRecorder::Texts().join("|").toStdString();
    EXPECT_EQ(MsgBoxRecorder::Boxes()[1].text,
              QString("3 entries were read from %1 into the state and province list.\r\n"
                      "2 entries were read from %2 into the QSOPARTY list.")
                  .arg(Platform::DataPath("StatesAndProvinces.sec"), Platform::DataPath("QSOPARTY.sec")));
    EXPECT_EQ(MsgBoxRecorder::Boxes()[1].title, "Import Complete");
}

}  // namespace

namespace {

// A placeholder the new log proposes never goes out: OK refuses it with what to put there,
// when the log is made and when it is opened again; the real value is taken.
TEST_F(LogDialogTest, AProposedPlaceholderIsRefusedWithWhatToPutThere) {
    auto d = NewLogDialog("FOCCW");
    EXPECT_EQ(d->SentExchange->text(), "MemberNr");
    // OK is pressed with the proposal untouched, the case the check exists for.
    d->OkButton_Click();
    EXPECT_NE(d->result(), QDialog::Accepted);
    ASSERT_EQ(Boxes().size(), 1);
    EXPECT_TRUE(Boxes().first().contains("\"MemberNr\"")) << Boxes().first().toStdString();
    EXPECT_TRUE(Boxes().first().contains("put your own membernr")) << Boxes().first().toStdString();
    MsgBoxRecorder::Clear();
    d->SentExchange->setText("1234");
    d->OkButton_Click();
    EXPECT_EQ(d->result(), QDialog::Accepted) << Boxes().join("|").toStdString();

    // A log stored with the placeholder (made before this check) is refused when opened.
    AddLog(7, "DIGCW", "2026-10-24 00:00:00");
    // AddLog writes exchange 14, so the placeholder is put in afterwards, directly in the table
    // where the dialog's OK check cannot stop it.
    DBInterface::gLogDatabase->Execute("update ContestInstance set SentExchange = 'MemberNr' where ContestNR = 7");
    MsgBoxRecorder::Clear();
    auto open = OpenLogDialog();
    ASSERT_GE(RowOf(*open, "DIGCW"), 0);
    open->ContestGrid->setCurrentCell(RowOf(*open, "DIGCW"), 0);
    EXPECT_EQ(open->SentExchange->text(), "MemberNr");
    open->OkButton_Click();
    EXPECT_NE(open->result(), QDialog::Accepted);
    ASSERT_EQ(Boxes().size(), 1);
    EXPECT_TRUE(Boxes().first().contains("\"MemberNr\""));
}

// The contest's key typed into the box finds it however long the operator pauses between keys
// (here every key comes as after a long pause): in any case, a key's beginning takes the first
// contest that begins so, a key no contest has gives back the contest chosen before, and the
// box's own list keeps every contest.
TEST_F(LogDialogTest, TheKeyTypedAtAnyPaceChoosesItsContest) {
    auto d = NewLogDialog("DX");
    // This test needs a window on screen, because its keys go through the window to whichever
    // widget has the focus.
    d->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(d.get()));
    const int all = d->LogTypeCombo->count();
    const int interval = QApplication::keyboardInputInterval();
    // With -1 every key counts as coming after the interval, so a search that joins only quick
    // keys would start afresh at each one. The setting belongs to the whole application and is put
    // back at the end.
    QApplication::setKeyboardInputInterval(-1);
    struct Case {
        const char* typed;
        const char* chosen;
        const char* mode;
    };
    // The cases build on each other in one dialog: CQWWRT is completed to CQWWRTTY, and QQQQQ
    // falls back to CQWWRTTY because the case before it chose that contest.
    for (const Case& c : {Case{"cqwwcw", "CQWWCW", "CW"}, Case{"CQWWRT", "CQWWRTTY", "RTTY"}, Case{"CQWWRTTY", "CQWWRTTY", "RTTY"},
                          Case{"QQQQQ", "CQWWRTTY", "RTTY"}}) {
        SCOPED_TRACE(c.typed);
        d->LogTypeCombo->lineEdit()->setFocus();
        // Selecting the old text lets the first key replace it; otherwise the new key would be
        // added to the previous contest's name.
        d->LogTypeCombo->lineEdit()->selectAll();
        // As the window system hands them over.
        for (const QChar k : QString::fromLatin1(c.typed)) QTest::keyClick(d->windowHandle(), k.toLatin1());
        QTest::keyClick(d->windowHandle(), Qt::Key_Return);
        EXPECT_EQ(d->LogTypeCombo->currentText(), c.chosen);
        // The text alone could be right while the selection still points to another contest, so
        // the item at the current index is checked too.
        EXPECT_EQ(d->LogTypeCombo->itemText(d->LogTypeCombo->currentIndex()), c.chosen);
        EXPECT_EQ(d->ModeCategory->currentText(), c.mode);
        // An editable combo box can add typed text as a new item on Return; the count shows that
        // even the unknown key was not added.
        EXPECT_EQ(d->LogTypeCombo->count(), all);
        EXPECT_TRUE(d->isVisible()) << "Return closed the dialog";
    }
    QApplication::setKeyboardInputInterval(interval);
}

}  // namespace
