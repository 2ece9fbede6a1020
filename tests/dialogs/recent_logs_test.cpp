// The recent-logs list in the settings, and the dialog that chooses a log of any database file.

#include <QLabel>
#include <QSignalSpy>
#include <QTableWidget>

#include "contest/choose_contest_dialog.h"
#include "contest/contest.h"
#include "core/recent_contests.h"
#include "core/settings_store.h"
#include "station/station.h"
#include "logdb/template_database.h"
#include "tests/dialogs/dialog_fixture.h"

namespace {

using namespace TovoLoggerCommon;

class RecentLogsTest : public DialogTest::StartedProgramTest {
protected:
    void SetUp() override {
        StartedProgramTest::SetUp();
        WriteDataFile("I am QQ0QQQ.txt", "");
        ASSERT_NE(Start(), nullptr);
        Platform::MsgBoxRecorder::Clear();
        gRecentContestsChangedHook = [this] { ++rebuilds; };
    }
    void TearDown() override {
        gRecentContestsChangedHook = nullptr;
        StartedProgramTest::TearDown();
    }
    // Slots 1-9 as "name:nr" (the path and date left out), "-" for a free slot.
    static QString Short() {
        QStringList out;
        for (const QString& slot : RecentContests())
            out << (slot == "None" ? QString("-") : RecentContestName(slot) + ":" + RecentContestNr(slot));
        return out.join(' ');
    }
    static void Add(const QString& name, int nr, const QString& db = "/logs/ham.db", const QString& date = "2026-11-28") {
        AddRecentContest(name, date, db, QString::number(nr));
    }
    static void Fill(int count) {
        for (int i = count; i >= 1; --i) Add(QString("L%1").arg(i), i);
    }
    int rebuilds = 0;
};

TEST_F(RecentLogsTest, AddingFollowsTheSlotRules) {
    Add("CQWWCW", 1);
    EXPECT_EQ(Short(), "CQWWCW:1 - - - - - - - -");
    EXPECT_EQ(RecentContests()[0], "CQWWCW:2026-11-28:/logs/ham.db:1");
    EXPECT_EQ(rebuilds, 1);

    // Already in slot 1: nothing changes, no menu is rebuilt (the date is not compared).
    Add("CQWWCW", 1, "/logs/ham.db", "2026-11-29");
    EXPECT_EQ(RecentContests()[0], "CQWWCW:2026-11-28:/logs/ham.db:1");
    EXPECT_EQ(rebuilds, 1);

    // The same contest and number in another database file is another log.
    Add("CQWWCW", 1, "/other/ham.db");
    EXPECT_EQ(Short(), "CQWWCW:1 CQWWCW:1 - - - - - - -");
    EXPECT_EQ(RecentContestDatabase(RecentContests()[0]), "/other/ham.db");
}

TEST_F(RecentLogsTest, ALogFromSlotFourMovesFirstAndTheTenthLogDropsSlotNine) {
    Fill(9);
    EXPECT_EQ(Short(), "L1:1 L2:2 L3:3 L4:4 L5:5 L6:6 L7:7 L8:8 L9:9");
    Add("L4", 4);
    EXPECT_EQ(Short(), "L4:4 L1:1 L2:2 L3:3 L5:5 L6:6 L7:7 L8:8 L9:9");
    Add("L10", 10);
    EXPECT_EQ(Short(), "L10:10 L4:4 L1:1 L2:2 L3:3 L5:5 L6:6 L7:7 L8:8");
}

TEST_F(RecentLogsTest, RemovalMatchesNameAndDate) {
    Add("CQWWSSB", 3, "/logs/ham.db", "2026-10-24");
    Add("CQWWCW", 2, "/logs/ham.db", "2026-11-28");
    Add("ARRLDXCW", 1, "/logs/ham.db", "2026-11-28");
    const int before = rebuilds;

    // Another log of the same date stays; unknown logs change nothing.
    RemoveRecentContest("CQWWCW", QDateTime(QDate(2026, 11, 28), QTime(0, 0), Qt::UTC));
    EXPECT_EQ(Short(), "ARRLDXCW:1 CQWWSSB:3 - - - - - - -");
    EXPECT_EQ(rebuilds, before + 1);
    RemoveRecentContest("CQWWCW", QDateTime(QDate(2026, 11, 28), QTime(0, 0), Qt::UTC));
    RemoveRecentContest("CQWWSSB", QDateTime(QDate(2026, 10, 25), QTime(0, 0), Qt::UTC));
    EXPECT_EQ(rebuilds, before + 1);

    // Two logs of one name and date: the first in list order goes.
    Add("IARU", 5, "/logs/a.db", "2026-07-11");
    Add("IARU", 6, "/logs/b.db", "2026-07-11");
    RemoveRecentContest("IARU", QDateTime(QDate(2026, 7, 11), QTime(0, 0), Qt::UTC));
    EXPECT_EQ(Short(), "IARU:5 ARRLDXCW:1 CQWWSSB:3 - - - - - -");
    EXPECT_EQ(RecentContestDatabase(RecentContests()[0]), "/logs/a.db");

    // An entry whose date is no date is never matched.
    CommonWithVemb::SaveSetting(RecentContestKey(4), "DX:soon:/logs/ham.db:0");
    RemoveRecentContest("DX", QDateTime(QDate(1899, 12, 30), QTime(0, 0), Qt::UTC));
    EXPECT_EQ(RecentContests()[3], "DX:soon:/logs/ham.db:0");
}

TEST_F(RecentLogsTest, RemovingSlotNineFreesItAndTheOnlyEntryEmptiesTheList) {
    Fill(9);
    RemoveRecentContest("L9", QDateTime(QDate(2026, 11, 28), QTime(0, 0), Qt::UTC));
    EXPECT_EQ(Short(), "L1:1 L2:2 L3:3 L4:4 L5:5 L6:6 L7:7 L8:8 -");
    for (int i = 1; i <= 8; ++i) RemoveRecentContest(QString("L%1").arg(i), QDateTime(QDate(2026, 11, 28), QTime(0, 0), Qt::UTC));
    EXPECT_EQ(Short(), "- - - - - - - - -");
}

TEST_F(RecentLogsTest, ChooseContestListsTheLogsOfAnotherDatabaseFile) {
    // A path that would break a statement built as text: it is bound.
    const QString other = DataFile("club's logs.db");
    DBInterface::CreateTemplateDatabase(other);
    {
        auto db = DBInterface::Database::Open(other);
        db->Execute("insert into ContestInstance (ContestName, StartDate, ContestNR) values ('CQWWCW', '2025-11-29', 4)");
        db->Execute("insert into ContestInstance (ContestName, StartDate, ContestNR) values ('CQWWCW', '2024-11-30', 2)");
        for (int i = 0; i < 3; ++i)
            db->Execute("insert into ZUZOR (Call, ContestNR) values (?, 4)", {QString("K%1AA").arg(i)});
    }
    gStation->CurrentContest()->Setname("CQWWCW");

    ChooseContest d;
    d.dbname = other;
    QSignalSpy chosen(gStation, &Station::SelectedContestNR);
    d.Form_Activate();
    ASSERT_EQ(d.ContestGrid->rowCount(), 3);  // with the template's DX log
    // The first log of the current contest, the newest first.
    EXPECT_EQ(d.ContestGrid->item(d.ContestGrid->currentRow(), 2)->text(), "4");
    EXPECT_EQ(d.ContestGrid->item(d.ContestGrid->currentRow(), 1)->text(), "2025-11-29");
    EXPECT_EQ(d.NumberOfContacts->text(), "3");
    d.ContestGrid->setCurrentCell(d.ContestGrid->currentRow() + 1, 0);
    EXPECT_EQ(d.NumberOfContacts->text(), "0");
    d.cmdOk_Click();
    ASSERT_EQ(chosen.size(), 1);
    EXPECT_EQ(chosen[0][0].toInt(), 2);
    EXPECT_TRUE(Boxes().isEmpty()) << Boxes().join("|").toStdString();
    // Nothing stays attached to the open log database.
    EXPECT_EQ(DBInterface::gLogDatabase->Scalar("select count(*) from pragma_database_list").toInt(), 1);
}

}  // namespace
