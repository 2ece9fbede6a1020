// Goals import: hour codes from plain, dated and comma files, the goal table replaced only
// by a file read to its end, and goals counted from another database's log.

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

#include "windows/import_goals.h"
#include "logdb/template_database.h"
#include "platform/file_dialog.h"
#include "platform/msg_box.h"
#include "tests/contest/score_fixture.h"

namespace {

using Goals::GoalRow;
using Platform::FileDialogRecorder;
using Platform::MsgBoxRecorder;

// An hour code is the day times 100 plus the hour, so 23 on day 1 is 123 and 0 on day 2 is 200. In
// the plain cases the step from 23 to 0 starts day 2, while in the dated case the change of date
// does.
TEST(GoalLines, HourCodesAndGoalsOfEachKind) {
    struct Case {
        const char* name;
        QStringList lines;
        bool csv;
        // Picks the goal column: 0 is All, and 1 to 6 are the columns after it, 160 to 10. With
        // band 5, the row "105 50 1 2 3 4 5.6 6" gives 5.6, which is rounded to 6.
        int band;
        QVector<GoalRow> rows;
    };
    // Rows after the one that ends the table are dropped even when they are well formed: "3 12 1
    // 2" follows the short row "2 11 1" and yields no goal.
    const Case cases[] = {
        {"plain hours across midnight", {"Hour All 160 80 40 20 15 10", "22 50 1 2 3 4 5 6", "23\t60 1 2 3 4 5 6", "",
                                         "0  70 1 2 3 4 5 6", "1 80 1 2 3 4 5 6"},
         false, 0, {{122, 50}, {123, 60}, {200, 70}, {201, 80}}},
        {"plain, one band, whole codes kept", {"Hour All 160 80 40 20 15 10", "105 50 1 2 3 4 5.6 6", "6 50 1 2 3 4 5 6"},
         false, 5, {{105, 6}, {106, 5}}},
        {"dated: the second date is day 2", {"Date Hour All 160 80 40 20 15 10", "2026-11-28 23 40 1 2 3 4 5 6",
                                             "2026-11-29 0 41 1 2 3 4 5 6", "2026-11-29 5 42 1 2 3 4 5 6"},
         false, 4, {{123, 4}, {200, 4}, {205, 4}}},
        {"comma file, blanks inside fields", {"Hour,All,160", "22, 30 ,1", "23,  31,1"}, true, 0,
         {{122, 30}, {123, 31}}},
        {"too few fields end the rows", {"Hour All 160 80", "1 10 1 2", "2 11 1", "3 12 1 2"}, false, 2,
         {{101, 2}}},
        {"a heading word ends the rows", {"Hour All", "1 10", "Total 99", "3 12"}, false, 0, {{101, 10}}},
    };
    for (const Case& c : cases) {
        // Names the case in a failure message, since all of them share one assertion.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Goals::ParseGoalLines(c.lines, c.csv, c.band), c.rows);
    }
    // A word in the hour column quietly ends the rows, but a bad goal after a valid hour, or a bad
    // date, throws. The import relies on this to tell the end of a table from a broken file.
    EXPECT_THROW(Goals::ParseGoalLines({"Hour All", "1 ten"}, false, 0), TovoError);
    EXPECT_THROW(Goals::ParseGoalLines({"Date Hour All", "someday 1 10"}, false, 0), TovoError);
}

class ImportGoalsTest : public ScoreTest::ScoreStateTest {
protected:
    void SetUp() override {
        ScoreStateTest::SetUp();
        FileDialogRecorder::Clear();
        MsgBoxRecorder::Clear();
        // Goals that no import below produces, so a leftover 101=5 or 102=6 would show that the
        // table was added to and not replaced.
        Goals::ReplaceGoals(*db, {{101, 5}, {102, 6}});
    }
    void TearDown() override {
        FileDialogRecorder::Clear();
        ScoreStateTest::TearDown();
    }
    QString File(const QString& name, const QByteArray& text) {
        const QString path = dir.filePath(name);
        // Opened without text mode, so the line ends reach the importer exactly as each test
        // spells them. The file is closed when f goes out of scope, before the path is used.
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(text);
        return path;
    }
    // The goal table as the sqlite3 program reads it from the database file.
    QString GoalTable() const {
        QProcess p;
        // A separate process sees only what has been committed to the file, so a replacement left
        // in an open transaction would not show up here.
        p.start("sqlite3", {db->Path(), "select Abbreviation || '=' || Key from Lookup where Type = 'Goal' "
                                        "order by cast(Abbreviation as integer)"});
        p.waitForFinished(10000);
        return QString::fromUtf8(p.readAllStandardOutput()).trimmed().replace('\n', ' ');
    }
    void ImportFile(const QString& path, int band = 0) {
        auto* dialog = new ImportGoals;
        dialog->optSelectBand[band]->click();
        // The answer has to be queued before the click, because the click is what opens the file
        // box.
        FileDialogRecorder::QueueAnswer(path);
        dialog->cmdImportGoalsFromTextFile->click();
    }
    QTemporaryDir dir;
};

TEST_F(ImportGoalsTest, TextFilesReplaceTheGoalsOnlyWhenReadToTheEnd) {
    ImportFile(File("goals.txt", "Hour All\r\n22 50\r\n23 60\r\n0 70\r\n1 80\r\n"));
    EXPECT_EQ(GoalTable(), "122=50 123=60 200=70 201=80");
    ASSERT_EQ(FileDialogRecorder::Requests().size(), 1u);
    EXPECT_EQ(FileDialogRecorder::Requests()[0].title, "Import Goals");
    EXPECT_EQ(FileDialogRecorder::Requests()[0].filter, "Text files (*.txt)|*.txt|Text files (*.csv)|*.csv");

    // The upper-case extension still selects comma parsing. Fields count by position whatever the
    // heading says: in "1,10,20,30" the hour is 1, All is 10 and band 1 is 20, giving 101=20.
    ImportFile(File("goals.CSV", "Date,Hour,All,160\n"
                                 "1,10,20,30\n2,11,21,31\n"),
               1);
    EXPECT_EQ(GoalTable(), "101=20 102=21");  // a comma file is never of the dated kind

    ImportFile(File("dated.txt", "Date       Hour All\n2026-11-28 23 40\n2026-11-29 0 41\n"));
    EXPECT_EQ(GoalTable(), "123=40 200=41");

    // A broken line keeps the goals there were.
    ImportFile(File("broken.txt", "Hour All\n1 10\n2 lots\n"));
    // The good row "1 10" comes before the broken one, yet 101=10 is not stored: nothing is
    // written until the whole file has parsed.
    EXPECT_EQ(GoalTable(), "123=40 200=41");
    // One box in total also shows that the three successful imports before it raised none.
    ASSERT_EQ(MsgBoxRecorder::Boxes().size(), 1u);
    EXPECT_EQ(MsgBoxRecorder::Boxes()[0].text, "An error occurred during Goals Import.");
    EXPECT_EQ(MsgBoxRecorder::Boxes()[0].title, "Import Error");
    EXPECT_EQ(MsgBoxRecorder::Boxes()[0].style, vbCritical);

    // A cancelled file box changes nothing.
    auto* dialog = new ImportGoals;
    dialog->cmdImportGoalsFromTextFile->click();
    EXPECT_EQ(GoalTable(), "123=40 200=41");
}

TEST_F(ImportGoalsTest, AnotherDatabasesLogCountedPerHour) {
    const QString other = dir.filePath("old.db");
    DBInterface::CreateTemplateDatabase(other);
    auto odb = DBInterface::Database::Open(other);
    // The log crosses midnight and a year end: 31 December is day 1 and 1 January day 2. Hour 1 of
    // day 2 has no contacts, so it gets no row instead of a zero goal.
    const char* rows[][2] = {{"2025-12-31 23:10:00", "14"}, {"2025-12-31 23:50:00", "7"}, {"2026-01-01 00:05:00", "14"},
                             {"2026-01-01 00:06:00", "14"}, {"2026-01-01 02:00:00", "14"}};
    for (const auto& r : rows)
        odb->Execute("insert into ZUZOR (TS, Call, Band, Mode, ContestNR) values (?, ?, ?, 'CW', 3)",
                     {QString::fromLatin1(r[0]), QString::fromLatin1(r[0]).right(5), QString::fromLatin1(r[1]).toDouble()});
    // Same hour as two of the rows above but another contest number; if it were counted, 200 would
    // come to 3.
    odb->Execute("insert into ZUZOR (TS, Call, Band, Mode, ContestNR) values ('2026-01-01 00:00:00', 'X', 14, 'CW', 4)");
    EXPECT_EQ(Goals::CountGoalsFromLog(*odb, 3, Goals::BandCondition(0)),
              (QVector<GoalRow>{{123, 2}, {200, 2}, {202, 1}}));
    // Band 4 matches the rows stored as 14, so the 23:50 contact on 7 drops out and 123 falls from
    // 2 to 1. Band 3 below matches only that contact.
    EXPECT_EQ(Goals::CountGoalsFromLog(*odb, 3, Goals::BandCondition(4)),
              (QVector<GoalRow>{{123, 1}, {200, 2}, {202, 1}}));
    Goals::ReplaceGoals(*db, Goals::CountGoalsFromLog(*odb, 3, Goals::BandCondition(3)));
    EXPECT_EQ(GoalTable(), "123=1");
}

}  // namespace
