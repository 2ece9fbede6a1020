/*
 * Tests the log commands behind the File menu: copying the open log into another database,
 * reopening a recent log, opening or creating a log, and refusing contacts when the open log has
 * no row. The fixture starts the whole program with a real entry window and fills its database
 * with four known logs. A test queues the answers to the file dialog and message boxes, runs the
 * command, then compares the recorded boxes, the settings, the station's log and the database
 * rows. Answers have to be queued before the command, because it runs to its end in one call.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QStandardPaths>

#include "contest/contest_instance.h"
#include "core/globals.h"
#include "app/program_startup.h"
#include "core/settings_store.h"
#include "station/station.h"
#include "core/status_trace.h"
#include "entry/entry_menus.h"
#include "entry/globals.h"
#include "logdb/adif_import.h"
#include "logdb/contact.h"
#include "logdb/contact_persistence.h"
#include "logdb/database_init.h"
#include "logdb/globals.h"
#include "logdb/template_database.h"
#include "platform/file_dialog.h"
#include "platform/msg_box.h"
#include "tests/support/program_state_fixture.h"
#include "tests/support/peer_skip.h"

using CommonWithVemb::GetSetting;
using CommonWithVemb::SaveSetting;
using Platform::FileDialogRecorder;
using Platform::MsgBoxRecorder;

namespace {

// Shared start for the tests. Log 3 is the open log in three places that must agree: the station's
// contest instance, the "Contest NR" setting and the row in ContestInstance. Tests that change the
// open log have to set both the station and the setting.
class LogDbCommandsTest : public TestSupport::ProgramStateTest {
protected:
    // A failed ASSERT here leaves SetUp at once. GoogleTest then skips the test body but still
    // runs TearDown, which therefore has to cope with a program that only partly started.
    void SetUp() override {
        ProgramStateTest::SetUp();
        MsgBoxRecorder::Clear();
        FileDialogRecorder::Clear();
        EntryWindowStart::Install();
        // The hook has to be in place before Main runs, since the first entry window is fetched
        // right after it.
        SharedCode::gLoadFirstEntryWindowHook = EntryWindowStart::LoadFirstEntryWindow;
        ASSERT_TRUE(SharedCode::Main());
        // The cast gives null when no window was made or it is of another type; the assertion then
        // stops the test before w is used.
        w = dynamic_cast<EntryWindow*>(SharedCode::FirstEntryWindow());
        ASSERT_NE(w, nullptr);
        db = DBInterface::gLogDatabase;
        current = DBInterface::gDatabaseName;
        // Logs 1, 2, 3 and 4 of the current database; 3 is open, with three contacts and two
        // off times (log 2 has one of each).
        db->Execute("DELETE FROM ContestInstance");
        db->Execute("DELETE FROM ZUZOR");
        // Only the off times are removed. Other types of Lookup rows stay as startup left them.
        db->Execute("DELETE FROM Lookup WHERE Type = 'Off Times'");
        // All four logs are called DX, so the date alone tells log 3 from the rest. The search by
        // name and date in a later test depends on that.
        for (int nr : {1, 2, 3, 4}) AddLog(*db, nr, nr == 3 ? "2024-11-23 00:00:00" : "2023-01-01 00:00:00");
        AddContact(*db, 3, "2024-11-23 00:01:00", "K1ABC");
        AddContact(*db, 3, "2024-11-23 00:02:00", "W2XYZ");
        AddContact(*db, 3, "2024-11-23 00:03:00", "DL1AA");
        // The same call as in log 3 but at another time, so the two rows do not collide on time
        // and call.
        AddContact(*db, 2, "2023-01-01 00:01:00", "K1ABC");
        // SubType holds the log number as text: two off times for log 3 and one for log 2. Log 2's
        // row shows whether a renumbering touches other logs.
        for (const char* sub : {"3", "3", "2"})
            db->Execute("INSERT INTO Lookup (Type, SubType, Abbreviation, Key) VALUES ('Off Times', ?, 'a', 'b')",
                        {QString(sub)});
        // The instance is looked up by number, so the rows must have been added before this.
        gStation->SetCurrentContestInstance(DBInterface::GetContestInstance({}, {}, 3));
        gContestType = "DX";
        SaveSetting("Contest Type", "DX");
        SaveSetting("Contest NR", 3);
        // Drops any box shown during startup, because the tests count boxes from zero.
        MsgBoxRecorder::Clear();
    }
    // Ends the program first, then puts back the globals that startup and the tests changed, so
    // that the next test does not inherit hooks, paths or a county line list.
    void TearDown() override {
        SharedCode::EndProgram();
        SharedCode::gLoadFirstEntryWindowHook = nullptr;
        gEntryWindowHooks = EntryWindowHooks{};
        // Tests store lambdas here that capture their local variables by reference. Those
        // variables are gone once the test body ends, so the lambdas must not stay for a later
        // test.
        gEntryMenuTargets = EntryMenuTargets{};
        DBInterface::CloseLogDatabaseHandles();
        DBInterface::ForgetLastInitializedDatabase();
        gIniFilePath.clear();
        gTwoWindow = false;
        gCountyLine.clear();
        MsgBoxRecorder::Clear();
        FileDialogRecorder::Clear();
        ProgramStateTest::TearDown();
    }

    // Adds a log row with fixed categories. The copy test compares some of these values in the
    // target (ASSISTED, ONE, 5NN 05), so changing them here means changing the expected text
    // there. The values are bound in the order name, start, number.
    static void AddLog(DBInterface::Database& d, int nr, const QString& start, const QString& name = "DX") {
        d.Execute("INSERT INTO ContestInstance (ContestName, StartDate, ContestNR, OperatorCategory, BandCategory, "
                  "PowerCategory, ModeCategory, OverlayCategory, AssistedCategory, TransmitterCategory, Operators, "
                  "Soapbox, SentExchange, SubType) VALUES (?, ?, ?, 'SINGLE-OP', 'ALL', 'HIGH', 'CW', ' ', "
                  "'ASSISTED', 'ONE', ' ', ' ', '5NN 05', ' ')",
                  {name, start, nr});
    }
    static void AddContact(DBInterface::Database& d, int nr, const QString& ts, const QString& call) {
        d.Execute("INSERT INTO ZUZOR (TS, Call, ContestNR, Band, Mode) VALUES (?, ?, ?, 14, 'CW')", {ts, call, nr});
    }

    // A second log database whose logs end at number 6.
    QString MakeTarget(const QString& name, int lastNr = 6) {
        // Replaces the template's logs with numbers 1 to lastNr, all named CQWW, so a DX row found
        // in the target can only come from a copy. With lastNr 6 the next free number is 7; with
        // 2, number 3 is still free.
        const QString path = DataFile(name);
        DBInterface::CreateTemplateDatabase(path);
        auto target = DBInterface::Database::Open(path);
        target->Execute("DELETE FROM ContestInstance");
        for (int nr = 1; nr <= lastNr; ++nr) AddLog(*target, nr, "2022-05-05 00:00:00", "CQWW");
        return path;
    }

    // A query answered by the sqlite3 tool, rows joined by "|" and lines by ";".
    static QString Sql(const QString& path, const QString& query) {
        // A separate process sees only what has been committed to the file, not what the program's
        // own connection holds in an open transaction. If the tool does not finish within 10
        // seconds the expectation fails, but the function still returns the output it has.
        QProcess p;
        p.start("sqlite3", {path, query});
        EXPECT_TRUE(p.waitForFinished(10000));
        // Trimming comes before the replacement, otherwise the last line break would become a
        // trailing ";". Output of 1, 2, 4 and 7 on four lines becomes "1;2;4;7".
        return QString::fromUtf8(p.readAllStandardOutput()).trimmed().replace('\n', ';');
    }

    // Set from the program's first entry window in SetUp; the fixture does not delete it.
    EntryWindow* w = nullptr;
    std::shared_ptr<DBInterface::Database> db;
    QString current;
};

TEST_F(LogDbCommandsTest, CopyingALogWhoseNumberIsTakenRenumbersItEverywhereFirst) {
    if (QStandardPaths::findExecutable("sqlite3").isEmpty()) TOVO_SKIP_WITHOUT_PEER() << "sqlite3 is not installed";
    const QString other = DataFile("other.db");
    // A recent entry is name, date, database path and log number joined by colons. This one means
    // the open log and must follow its new number; the next has the same number but another path
    // and must stay as it is.
    SaveSetting("Recent Contest 1", "DX:2024-11-23:" + current + ":3");
    SaveSetting("Recent Contest 2", "DX:2024-11-23:" + other + ":3");  // another database's log 3
    // An apostrophe in the path: the path is bound, never part of the statement.
    const QString target = MakeTarget("O'Hara log.db");

    FileDialogRecorder::QueueAnswer(target);
    MsgBoxRecorder::QueueAnswer(vbYes);
    LogDbCommands::CopyContestToDatabase(*w);
    // Exactly one box, the question. A failed copy would add an error box, so the texts are
    // printed when the count is wrong.
    ASSERT_EQ(MsgBoxRecorder::Boxes().size(), 1u) << MsgBoxRecorder::Texts().join(" / ").toStdString();
    EXPECT_EQ(MsgBoxRecorder::Boxes()[0].text, "Do you want to Export contacts for " + current + " into " + target + "?");
    EXPECT_EQ(MsgBoxRecorder::Boxes()[0].title, "Export contacts into " + target);
    EXPECT_EQ(FileDialogRecorder::Requests().at(0).title, "Copy Contest to an Existing Database");
    EXPECT_EQ(w->StatusPanels[0]->text(), "Contacts exported successfully");

    // Current 3 < the target's next free 7 (own next free 5): the log becomes 7 in its own
    // database: log row, contacts and off times, in the settings and in its recent entry.
    EXPECT_EQ(Sql(current, "select ContestNR from ContestInstance order by 1"), "1;2;4;7");
    // Log number, then its contacts: log 2 keeps its one contact, and the three of log 3 are now
    // under 7, with none left under 3.
    EXPECT_EQ(Sql(current, "select ContestNR, count(*) from ZUZOR group by 1 order by 1"), "2|1;7|3");
    EXPECT_EQ(Sql(current, "select SubType, count(*) from Lookup where Type = 'Off Times' group by 1 order by 1"),
              "2|1;7|2");
    EXPECT_EQ(GetSetting("Contest NR", 0), "7");
    EXPECT_EQ(gStation->CurrentContestInstance()->ContestNR(), 7);
    EXPECT_EQ(GetSetting("Recent Contest 1", "None"), "DX:2024-11-23:" + current + ":7");
    EXPECT_EQ(GetSetting("Recent Contest 2", "None"), "DX:2024-11-23:" + other + ":3");
    // The target has the log under the same number, with all its categories and contacts.
    EXPECT_EQ(Sql(target, "select ContestName, StartDate, AssistedCategory, TransmitterCategory, SentExchange from "
                          "ContestInstance where ContestNR = 7"),
              "DX|2024-11-23 00:00:00|ASSISTED|ONE|5NN 05");
    // The inner query puts the contacts in time order before the calls are joined.
    EXPECT_EQ(Sql(target, "select group_concat(Call) from (select Call from ZUZOR where ContestNR = 7 order by TS)"),
              "K1ABC,W2XYZ,DL1AA");
    // Only the open log's three contacts went over; the contact of log 2 did not.
    EXPECT_EQ(Sql(target, "select count(*) from ZUZOR"), "3");
}

TEST_F(LogDbCommandsTest, ALogWithAFreeNumberKeepsItAndAFailedCopyChangesNothing) {
    if (QStandardPaths::findExecutable("sqlite3").isEmpty()) TOVO_SKIP_WITHOUT_PEER() << "sqlite3 is not installed";
    // Target logs end at 2: number 3 is free there, no renumbering.
    const QString free = MakeTarget("free.db", 2);
    // Called directly, without the file dialog and the question. The result is the number the log
    // has in the target, and no box may appear here because the count further down includes this
    // call.
    EXPECT_EQ(LogDbCommands::CopyCurrentLogTo(free), 3);
    EXPECT_EQ(Sql(free, "select count(*) from ZUZOR where ContestNR = 3"), "3");

    // A contact that the target already holds (same time and call) fails the whole copy,
    // renumbering included.
    const QString clash = MakeTarget("clash.db");
    {
        // The block lets go of this handle before the copy opens the same file.
        auto target = DBInterface::Database::Open(clash);
        // Stored under log 1, not 3: the collision is on time and call and does not depend on the
        // log number.
        AddContact(*target, 1, "2024-11-23 00:02:00", "W2XYZ");
    }
    FileDialogRecorder::QueueAnswer(clash);
    MsgBoxRecorder::QueueAnswer(vbYes);
    LogDbCommands::CopyContestToDatabase(*w);
    // First the question, then the error.
    ASSERT_EQ(MsgBoxRecorder::Boxes().size(), 2u);
    EXPECT_EQ(MsgBoxRecorder::Boxes()[1].title, "An error occured importing contacts");
    EXPECT_EQ(GetSetting("Contest NR", 0), "3");
    EXPECT_EQ(gStation->CurrentContestInstance()->ContestNR(), 3);
    // Number 3 is taken in the target, so the copy needed a new number. The contacts are still
    // under 3, which shows that the renumbering was undone too.
    EXPECT_EQ(Sql(current, "select ContestNR, count(*) from ZUZOR group by 1 order by 1"), "2|1;3|3");
    EXPECT_EQ(Sql(current, "select count(*) from Lookup where Type = 'Off Times' and SubType = '3'"), "2");
    // The target's own logs are all CQWW, so zero DX rows means the copied log row did not stay
    // behind.
    EXPECT_EQ(Sql(clash, "select count(*) from ContestInstance where ContestName = 'DX'"), "0");
    EXPECT_EQ(Sql(clash, "select count(*) from ZUZOR"), "1");
    // The other database is not left attached.
    EXPECT_TRUE(db->Scalar("select count(*) from pragma_database_list where name = 'target'").toInt() == 0);
}

TEST_F(LogDbCommandsTest, CopyRefusesTheOpenDatabaseAMissingFileAndANo) {
    // One refused copy: the path chosen, the answer to the question (0 when no question is
    // expected, so none is queued), and the box and status text that must follow.
    struct Case {
        QString path;
        int answer;
        QString text;
        QString title;
        QString status;
    };
    const QString target = MakeTarget("target.db");
    const Case cases[] = {
        {current, 0, "The target database can not be the current open database.", "Database Selection Error",
         "No contacts were exported."},
        {DataFile("gone.db"), 0,
         "Export contest aborted because the database does not exist.\r\r Can not find: " + DataFile("gone.db") + "  ",
         "Export Into An Existing Database", ""},
        {target, vbNo, "Do you want to Export contacts for " + current + " into " + target + "?",
         "Export contacts into " + target, "No contacts were exported."},
    };
    for (const Case& c : cases) {
        MsgBoxRecorder::Clear();
        // Emptied for each case, or the text of the previous refusal would pass for this one. The
        // missing file expects an empty panel.
        w->StatusPanels[0]->clear();
        FileDialogRecorder::QueueAnswer(c.path);
        if (c.answer) MsgBoxRecorder::QueueAnswer(c.answer);
        LogDbCommands::CopyContestToDatabase(*w);
        ASSERT_EQ(MsgBoxRecorder::Boxes().size(), 1u) << c.text.toStdString();
        EXPECT_EQ(MsgBoxRecorder::Boxes()[0].text, c.text);
        EXPECT_EQ(MsgBoxRecorder::Boxes()[0].title, c.title);
        EXPECT_EQ(w->StatusPanels[0]->text(), c.status);
    }
    // Checked once after all the cases: the three contacts are still there under number 3.
    EXPECT_EQ(db->Scalar("select count(*) from ZUZOR where ContestNR = 3").toInt(), 3);
    // Cancelled file dialog: nothing at all.
    MsgBoxRecorder::Clear();
    LogDbCommands::CopyContestToDatabase(*w);
    EXPECT_TRUE(MsgBoxRecorder::Boxes().empty());
}

TEST_F(LogDbCommandsTest, RecentLogItemsShowTheirLogsAndOtherDatabases) {
    const QString other = MakeTarget("other.db");
    SaveSetting("Recent Contest 1", "DX:2024-11-23:" + current + ":3");
    // Setting n fills menu item n - 1, so this entry appears at index 2 with the shortcut "&3".
    SaveSetting("Recent Contest 3", "CQWW:2022-05-05:" + other + ":6");
    w->LoadRecentContests();
    // The expected date is built with the short format of the current locale, so the test does not
    // depend on the machine's language.
    const QString day1 = QDateTime(QDate(2024, 11, 23), QTime(0, 0)).toString(QLocale().dateFormat(QLocale::ShortFormat));
    const QString day3 = QDateTime(QDate(2022, 5, 5), QTime(0, 0)).toString(QLocale().dateFormat(QLocale::ShortFormat));
    EXPECT_EQ(w->mnu_FileContests[0]->text(), "&1 DX (" + day1 + ")");
    // The path is added only for a log in another database; the first item, in the open database,
    // has none.
    EXPECT_EQ(w->mnu_FileContests[2]->text(), "&3 CQWW (" + day3 + ") in " + other);
    EXPECT_TRUE(w->mnu_FileContests[2]->isVisible());
    EXPECT_TRUE(w->mnu_FileContests[2]->isEnabled());
    EXPECT_FALSE(w->mnu_FileContests[1]->isVisible());  // "None" leaves the item as it was
    EXPECT_EQ(w->mnuSetLogType->text(), "New Log in Database: " + current);
    EXPECT_EQ(w->mnu_FileOpenLog->text(), "Open Log in Database: " + current);
}

TEST_F(LogDbCommandsTest, ARecentEntryWithoutNumberIsFoundByNameAndDate) {
    QStringList added;
    // Stands in for the menu's own handler and notes what the command reports, including the
    // number it found.
    gEntryMenuTargets.AddRecentContest = [&](const QString& name, const QDateTime& start, const QString& path, int nr) {
        added << QStringLiteral("%1 %2 %3 %4").arg(name, start.toString("yyyy-MM-dd"), path).arg(nr);
    };
    // Log 1 is made the open one first; otherwise log 3 would already be open and the test could
    // not see a change.
    SaveSetting("Contest NR", 1);
    gStation->SetCurrentContestInstance(DBInterface::GetContestInstance({}, {}, 1));
    SaveSetting("Recent Contest 2", "DX:2024-11-23:" + current);
    // The index counts from 0, so 1 means "Recent Contest 2". Of the four DX logs only log 3
    // starts on 2024-11-23.
    LogDbCommands::OpenRecentLog(*w, 1);
    EXPECT_TRUE(MsgBoxRecorder::Boxes().empty()) << MsgBoxRecorder::Texts().join(" / ").toStdString();
    EXPECT_EQ(gStation->CurrentContestInstance()->ContestNR(), 3);
    EXPECT_EQ(GetSetting("Contest NR", 0), "3");
    EXPECT_EQ(added, QStringList{"DX 2024-11-23 " + current + " 3"});

    // A vanished database is refused before anything changes.
    SaveSetting("Recent Contest 4", "DX:2024-11-23:" + DataFile("gone.db") + ":3");
    LogDbCommands::OpenRecentLog(*w, 3);
    ASSERT_EQ(MsgBoxRecorder::Boxes().size(), 1u);
    EXPECT_EQ(MsgBoxRecorder::Boxes()[0].text, "Database file not found.");
    EXPECT_EQ(MsgBoxRecorder::Boxes()[0].title, "Open error");
    EXPECT_EQ(DBInterface::gDatabaseName, current);
}

TEST_F(LogDbCommandsTest, OpenLogAsksToKeepTheCountyLineList) {
    std::vector<int> options;
    gEntryMenuTargets.LogTypeDialog = [&](EntryWindow&, int option) {
        options.push_back(option);
        return true;
    };
    gCountyLine = "WAS,KIN";
    // The text differs from the list on purpose: an answer that is not blank only approves the
    // list and is not written into it.
    MsgBoxRecorder::QueueInput("edited text");
    LogDbCommands::OpenLog(*w);
    EXPECT_EQ(gCountyLine, "WAS,KIN");  // kept as it was
    ASSERT_EQ(MsgBoxRecorder::Boxes().size(), 1u);
    EXPECT_EQ(MsgBoxRecorder::Boxes()[0].title, "County Line Mode Enabled");
    EXPECT_EQ(MsgBoxRecorder::Boxes()[0].text, "\rApprove existing county line counties.\r");
    // An answer of spaces counts as blank and clears both the list and the flag set below.
    MsgBoxRecorder::QueueInput("   ");
    gCountyLineIncrementNrs = true;
    LogDbCommands::OpenLog(*w);
    EXPECT_TRUE(gCountyLine.isEmpty());
    EXPECT_FALSE(gCountyLineIncrementNrs);
    // New log: the list goes first, the dialog opens with its first option.
    gCountyLine = "WAS";
    LogDbCommands::NewLog(*w);
    EXPECT_TRUE(gCountyLine.isEmpty());
    // Open Log passed option 2 both times, New Log passed 1.
    EXPECT_EQ(options, (std::vector<int>{2, 2, 1}));
    EXPECT_TRUE(gLogDialogAccepted);
    EXPECT_EQ(gStation->CurrentContestInstance()->ContestNR(), 3);
}

TEST_F(LogDbCommandsTest, ALogNumberWithoutItsRowIsToldAndNoContactIsStoredUnderIt) {
    std::vector<int> options;
    // The operator closes the log dialog without choosing a log.
    gEntryMenuTargets.LogTypeDialog = [&](EntryWindow&, int option) {
        options.push_back(option);
        return false;
    };
    // Log 3 is open and has its row: nothing to say.
    EXPECT_TRUE(LogDbCommands::CheckOpenLog(*w));
    EXPECT_TRUE(MsgBoxRecorder::Boxes().empty());
    EXPECT_TRUE(options.empty());

    // A hand-edited database: log 3's row is gone, its contacts are still there.
    db->Execute("DELETE FROM ContestInstance WHERE ContestNR = 3");
    // False because the row is missing and the dialog, closed without a choice, opened no other
    // log.
    EXPECT_FALSE(LogDbCommands::CheckOpenLog(*w));
    ASSERT_FALSE(MsgBoxRecorder::Boxes().empty());
    EXPECT_EQ(MsgBoxRecorder::Boxes()[0].title, "Log Not Found");
    EXPECT_EQ(MsgBoxRecorder::Boxes()[0].text,
              "The open log (log number 3) is not in the log database " + current +
                  ": its row in the table of logs is gone.\r\rNo contact is stored until a log is open. Choose a log "
                  "of this database or make a new one.");
    EXPECT_EQ(options, std::vector<int>{2});  // the log dialog, on the logs of the database

    // Cancelled: a contact logged now is refused with a box, and no row is written.
    MsgBoxRecorder::Clear();
    auto contact = std::make_shared<Contact>();
    contact->SetCallSign("K9XYZ");
    contact->SetTimestamp(QDateTime(QDate(2024, 11, 23), QTime(0, 9), Qt::UTC));
    contact->SetContestNR(3);
    // The condition is never true, so the recordset has the table's columns but no rows: something
    // to add a contact to without reading the log.
    auto rs = db->OpenRecordset("SELECT * FROM ZUZOR WHERE 0 = 1");
    contact->LogContact(rs);
    EXPECT_EQ(Sql(current, "SELECT count(*) FROM ZUZOR WHERE Call = 'K9XYZ'"), "0");
    // The three contacts left from the deleted log are neither removed nor added to.
    EXPECT_EQ(Sql(current, "SELECT count(*) FROM ZUZOR WHERE ContestNR = 3"), "3");
    ASSERT_EQ(MsgBoxRecorder::Boxes().size(), 1u) << MsgBoxRecorder::Texts().join('|').toStdString();
    EXPECT_EQ(MsgBoxRecorder::Boxes()[0].title, "No Log Open");
    EXPECT_TRUE(MsgBoxRecorder::Boxes()[0].text.endsWith("K9XYZ is not stored. File > Open Log in Database or File > "
                                                         "New Log in Database opens a log."));

    // An ADIF file is not taken into it either.
    QFile adif(DataFile("one.adi"));
    ASSERT_TRUE(adif.open(QIODevice::WriteOnly));
    // The number in a tag is the length of its value, as in CALL:5 for K8XYZ. The record is well
    // formed, so its refusal comes from the missing log and not from the file.
    adif.write("<EOH>\r\n<CALL:5>K8XYZ <QSO_DATE:8>20241123 <TIME_ON:4>0010 <FREQ:6>14.025 <MODE:2>CW <EOR>\r\n");
    // Closing writes the buffered bytes out before the import reads the file.
    adif.close();
    MsgBoxRecorder::Clear();
    TovoLoggerCommon::ImportADIF(adif.fileName());
    EXPECT_EQ(Sql(current, "SELECT count(*) FROM ZUZOR WHERE Call = 'K8XYZ'"), "0");
    ASSERT_EQ(MsgBoxRecorder::Boxes().size(), 1u) << MsgBoxRecorder::Texts().join('|').toStdString();
    EXPECT_EQ(MsgBoxRecorder::Boxes()[0].title, "ADIF Import Error");
    EXPECT_TRUE(MsgBoxRecorder::Boxes()[0].text.endsWith("Nothing was imported from " + adif.fileName() + "."));

    // A log with its row takes the contact.
    MsgBoxRecorder::Clear();
    // The same contact, with only its log number changed, is now stored. The earlier refusal
    // therefore depended on the log's row and not on the contact.
    contact->SetContestNR(2);
    auto again = db->OpenRecordset("SELECT * FROM ZUZOR WHERE 0 = 1");
    contact->LogContact(again);
    EXPECT_EQ(Sql(current, "SELECT ContestNR FROM ZUZOR WHERE Call = 'K9XYZ'"), "2");
}

TEST_F(LogDbCommandsTest, RecoveringATransactionLogNeedsAnEmptyDatabase) {
    // SetUp left contacts in the database, so it is not empty. The command has to stop before it
    // asks for a file, which the last check confirms.
    LogDbCommands::RecoverTransactionLog(*w);
    ASSERT_EQ(MsgBoxRecorder::Boxes().size(), 1u);
    EXPECT_EQ(MsgBoxRecorder::Boxes()[0].title, "Recover QSOs from a Transaction Log");
    EXPECT_TRUE(MsgBoxRecorder::Boxes()[0].text.startsWith("Recovery must be made into an empty database."));
    EXPECT_TRUE(FileDialogRecorder::Requests().empty());
}

TEST_F(LogDbCommandsTest, RecentQsoPartyLogsNameTheirParty) {
    // The party is read from the log's own database, whose name may hold a quote.
    db->Execute("UPDATE ContestInstance SET ContestName = 'QSOPARTY', SubType = 'PA' WHERE ContestNR = 2");
    const QString other = MakeTarget("o'brien.db");
    auto target = DBInterface::Database::Open(other);
    target->Execute("UPDATE ContestInstance SET ContestName = 'QSOPARTY', SubType = 'NEWE' WHERE ContestNR = 4");
    // Lets go of the test's handle before the menu reads the party from this file.
    target.reset();
    SaveSetting("Recent Contest 1", "QSOPARTY:2023-01-01:" + current + ":2");
    SaveSetting("Recent Contest 2", "QSOPARTY:2022-05-05:" + other + ":4");
    SaveSetting("Recent Contest 3", "QSOPARTY:2022-05-05:" + DataFile("gone.db") + ":4");
    // The file exists, but its logs end at 6, so number 9 has no row. The entry before it has no
    // file at all; both must give "?".
    SaveSetting("Recent Contest 4", "QSOPARTY:2022-05-05:" + other + ":9");
    w->LoadRecentContests();
    const QString day1 = QDateTime(QDate(2023, 1, 1), QTime(0, 0)).toString(QLocale().dateFormat(QLocale::ShortFormat));
    const QString day2 = QDateTime(QDate(2022, 5, 5), QTime(0, 0)).toString(QLocale().dateFormat(QLocale::ShortFormat));
    // The party comes after the date and before any "in" path, as the second item shows.
    EXPECT_EQ(w->mnu_FileContests[0]->text(), "&1 QSOPARTY (" + day1 + ") (PA)");
    EXPECT_EQ(w->mnu_FileContests[1]->text(), "&2 QSOPARTY (" + day2 + ") (NEWE) in " + other);
    // A database that is gone, or holds no such log: "?".
    EXPECT_EQ(w->mnu_FileContests[2]->text(), "&3 QSOPARTY (" + day2 + ") (?) in " + DataFile("gone.db"));
    EXPECT_EQ(w->mnu_FileContests[3]->text(), "&4 QSOPARTY (" + day2 + ") (?) in " + other);
}

}  // namespace
