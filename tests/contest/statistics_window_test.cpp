// The statistics window: the crosstab shown as a grid with a running total for time rows,
// written to a text file.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QProcess>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>

#include "contest/stats_grid.h"
#include "core/window_registry.h"
#include "platform/file_dialog.h"
#include "platform/key_codes.h"
#include "platform/msg_box.h"
#include "printing/text_printer.h"
#include "tests/contest/score_fixture.h"
#include "tests/support/peer_skip.h"

namespace {

using Platform::FileDialogRecorder;
using Platform::MsgBoxRecorder;

// Drives the statistics window as a user would: contacts go straight into the ZUZOR table, the row
// and column choices are set in the combo boxes, Refresh is clicked, and the cells are read back
// as text. What is shown, printed or written is then compared with the database, a golden file or
// the text of a PDF. Dialogs, message boxes and printer answers come from shared queues, so an
// answer must be queued before the menu action that uses it. The window is created by the test
// itself, after the log is filled where contacts are needed, and deleted in TearDown.
class StatsGridTest : public ScoreTest::ScoreStateTest {
protected:
    void SetUp() override {
        // The base class goes first because the next line already uses its log object. The
        // recorders are shared by the whole process, so answers and boxes left by an earlier test
        // would otherwise show up in this one.
        ScoreStateTest::SetUp();
        log->SetStartDate(QDateTime(QDate(2026, 12, 5), QTime(0, 0), Qt::UTC));
        FileDialogRecorder::Clear();
        MsgBoxRecorder::Clear();
    }
    void TearDown() override {
        // The window goes before the base class takes down the state it was built on. A test that
        // ends before creating one leaves a null pointer here, which delete accepts.
        delete grid;
        FileDialogRecorder::Clear();
        Printing::ClearPrinterAnswers();
        ScoreStateTest::TearDown();
    }

    void Add(const char* ts, double band, const char* op, int mult1, int contestNr = 1) {
        // Points and ContactType stay null. The counter gives each contact its own call, so no two
        // rows of a test repeat one.
        db->Execute(QStringLiteral("insert into ZUZOR (TS, Call, Band, Mode, Operator, IsMultiplier1, ContestNR) "
                                   "values (?, ?, ?, 'CW', ?, ?, ?)"),
                    {QString::fromLatin1(ts), QStringLiteral("K%1AA").arg(++calls), band, QString::fromLatin1(op),
                     mult1, contestNr});
    }
    // Contest 1 gets six contacts: one on 3.5, one on 7 and four on 14, three for each operator,
    // three of them new multipliers. They fall into three hours, 09 and 11 on the first day and 00
    // on the next, so date and hour must both take part in the grouping.
    void AddLog() {
        Add("2026-12-05 09:10:00", 14, "K1AB", 1);
        Add("2026-12-05 09:20:00", 14, "K1AB", 0);
        Add("2026-12-05 09:40:00", 7, "W2CD", 1);
        Add("2026-12-05 11:00:00", 14, "W2CD", 1);
        Add("2026-12-05 11:30:00", 3.5, "K1AB", 0);
        Add("2026-12-06 00:05:00", 14, "W2CD", 0);
        Add("2026-12-05 10:00:00", 14, "K1AB", 1, 2);  // another log
    }
    void Choose(const QString& row, const QString& column) {
        // The names must be spelled as in the choice lists: an unknown one gives index -1, which
        // clears the selection instead of failing here.
        grid->RowLabelCB->setCurrentIndex(StatsGrid::RowChoices().indexOf(row));
        grid->ColumnLabelCB->setCurrentIndex(StatsGrid::ColumnChoices().indexOf(column));
        grid->RefreshBtn->click();
    }
    QStringList Row(int r) const {
        QStringList cells;
        // TextMatrix counts columns one higher than the table widget, so its columns 1 to
        // columnCount() inclusive are the visible ones. Row 0 holds the headings.
        for (int c = 1; c < grid->StatGrid->columnCount() + 1; ++c) cells << grid->TextMatrix(r, c);
        return cells;
    }
    // A count straight from the database file, by the sqlite3 program.
    QString Sqlite(const QString& sql) const {
        QProcess p;
        // A separate process reads the file, so it sees only committed rows. Its default output is
        // one line per row with the columns split by '|', which the caller relies on.
        p.start(QStringLiteral("sqlite3"), {db->Path(), sql});
        p.waitForFinished(10000);
        return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    }
    static QByteArray Golden(const QString& name) {
        QFile f(qEnvironmentVariable("TOVO_SOURCE_DIR") + QStringLiteral("/tests/contest/golden/") + name);
        if (!f.open(QIODevice::ReadOnly)) return {};
        QByteArray text = f.readAll();
        // Line ends are first reduced to LF and then widened to CRLF, so a checkout with either
        // form gives the same bytes. Without the first step a CRLF would become CR CR LF. A file
        // that cannot be opened gives an empty array.
        text.replace("\r\n", "\n");
        text.replace("\n", "\r\n");
        return text;
    }

    StatsGrid* grid = nullptr;
};

TEST_F(StatsGridTest, FirstShowIsBandByOperatorAndTimeRowsRunAToTotal) {
    AddLog();
    grid = new StatsGrid;
    EXPECT_EQ(grid->windowTitle().right(QStringLiteral("Operator by Band").size()), "Operator by Band");
    EXPECT_TRUE(grid->windowTitle().startsWith("Statistics for TEST - "));
    EXPECT_EQ(Row(0), QStringList({"Band", "Total", "K1AB", "W2CD"}));  // no running total for bands
    EXPECT_EQ(Row(1), QStringList({"3.5", "1", "1", ""}));
    // Four and not five: the contact of contest 2 is also on 14 and must stay out of the counts.
    EXPECT_EQ(Row(3), QStringList({"14", "4", "2", "2"}));
    EXPECT_EQ(Row(grid->Rows() - 1), QStringList({"Total", "6", "3", "3"}));
    // Counts right-aligned; the total row and column bold.
    EXPECT_TRUE(grid->StatGrid->item(2, 1)->textAlignment() & Qt::AlignRight);
    EXPECT_TRUE(grid->StatGrid->item(grid->StatGrid->rowCount() - 1, 2)->font().bold());

    Choose("Hour", "Mult1");
    EXPECT_EQ(Row(0), QStringList({"Date", "Hour", "Total", "False", "True", "Running Total"}));
    // The headings, three hours and the total row.
    ASSERT_EQ(grid->Rows(), 5);
    // Every cell is the database's own count; the running total adds up the new multipliers.
    const QString counts = Sqlite(
        "select strftime('%Y-%m-%d', TS), cast(strftime('%H', TS) as integer), count(*), "
        "sum(IsMultiplier1 = 0), sum(IsMultiplier1 <> 0) from ZUZOR where ContestNR = 1 group by 1, 2 order by 1, 2");
    QStringList expected;
    int running = 0;
    for (const QString& line : counts.split('\n')) {
        QStringList cells = line.split('|');
        // Starts at the counts, so the hour of the midnight contact stays "0" while zero counts
        // become empty like the grid's cells.
        for (int i = 2; i < cells.size(); ++i) cells[i] = cells[i] == "0" ? QString() : cells[i];  // empty cells
        // Column 4 holds the new multipliers of the hour: 2, 1 and none, which makes the running
        // total 2, 3 and 3. A blanked cell converts to 0 and leaves the sum as it was.
        running += cells[4].toInt();
        expected << (cells.join('|') + '|' + QString::number(running));
    }
    QStringList shown;
    for (int r = 1; r < 4; ++r) shown << Row(r).join('|');
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(Row(4), QStringList({"Total", "All Hours", "6", "3", "3", ""}));
}

TEST_F(StatsGridTest, EmptyLogAndTypedTextKeepWhatIsShown) {
    AddLog();
    grid = new StatsGrid;
    const QStringList before = Row(3);
    // Setting the edit text leaves the current index alone, so Refresh has a valid earlier choice
    // to put back.
    grid->RowLabelCB->setEditText("Zone");  // typed, not chosen
    grid->RefreshBtn->click();
    EXPECT_EQ(grid->RowLabelCB->currentText(), "Band");
    EXPECT_EQ(Row(3), before);
    db->Execute("delete from ZUZOR");
    // With no contacts left the refresh keeps the old cells on screen. The print below must still
    // find nothing, so visible cells alone are not enough to print.
    Choose("Mode", "Band");
    EXPECT_EQ(Row(3), before);
    grid->mnu_PrintToFile->trigger();
    ASSERT_EQ(MsgBoxRecorder::Boxes().size(), 1u);
    EXPECT_EQ(MsgBoxRecorder::Boxes()[0].text, "Nothing to print");
    EXPECT_EQ(MsgBoxRecorder::Boxes()[0].title, "Statistics Print");
    // The empty log is noticed before a file name is asked for.
    EXPECT_TRUE(FileDialogRecorder::Requests().empty());
}

TEST_F(StatsGridTest, PrintToFileWritesZonesAndAsksBeforeOverwriting) {
    AddLog();
    grid = new StatsGrid;
    Choose("Hour", "Mult1");
    QTemporaryDir dir;
    const QString path = dir.filePath("TEST.TXT");
    FileDialogRecorder::QueueAnswer(path);
    grid->mnu_PrintToFile->trigger();
    ASSERT_EQ(FileDialogRecorder::Requests().size(), 1u);
    EXPECT_EQ(FileDialogRecorder::Requests()[0].title, "Print to File");
    EXPECT_EQ(FileDialogRecorder::Requests()[0].fileName, "TEST.TXT");
    EXPECT_TRUE(FileDialogRecorder::Requests()[0].save);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll().toStdString(), Golden("statistics_hour_mult1.txt").toStdString());
    // The same QFile object is opened again below, and open() fails on a file that is already
    // open.
    f.close();

    // An existing file: No keeps it, the cancelled box changes nothing.
    Choose("Band", "Operator");
    MsgBoxRecorder::QueueAnswer(vbNo);
    FileDialogRecorder::QueueAnswer(path);
    grid->mnu_PrintToFile->trigger();
    ASSERT_FALSE(MsgBoxRecorder::Boxes().empty());
    EXPECT_EQ(MsgBoxRecorder::Boxes().back().text, path + " already exists.  Overwrite?");
    // The second button, No, is the default, so pressing Enter by reflex keeps the file.
    EXPECT_EQ(MsgBoxRecorder::Boxes().back().style, vbYesNo | vbDefaultButton2);
    grid->mnu_PrintToFile->trigger();  // no answer queued: cancelled
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), Golden("statistics_hour_mult1.txt"));
}

// Print: the font, then the printer; the rows come out as the grid shows them, the title once
// before the first copy. A PDF file stands in for the printer and pdftotext reads it back.
TEST_F(StatsGridTest, PrintPutsTheTitleAndEveryRowOnThePage) {
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        TOVO_SKIP_WITHOUT_PEER() << "pdftotext (poppler-utils) is not installed";
    AddLog();
    grid = new StatsGrid;
    Choose("Hour", "Mult1");
    QTemporaryDir dir;
    const QString pdf = dir.filePath("stats.pdf");
    FileDialogRecorder::QueueFont(QFont(QStringLiteral("DejaVu Sans"), 10));
    // Two copies: each row must then appear twice in the PDF, but the title once.
    Printing::QueuePrinterAnswer(2, pdf);
    grid->mnu_Print->trigger();
    EXPECT_TRUE(MsgBoxRecorder::Boxes().empty()) << MsgBoxRecorder::Boxes()[0].text.toStdString();

    QProcess p;
    // The layout option keeps the cells of a grid row on one text line, and the final dash sends
    // the text to standard output.
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(p.waitForFinished(20000));
    const QStringList lines = QString::fromUtf8(p.readAllStandardOutput()).split('\n');
    // Splitting at white space makes the comparison independent of column spacing. Empty cells
    // vanish and "All Hours" becomes two words, so the total row is compared as Total, All, Hours,
    // 6, 3, 3.
    auto words = [](const QString& line) { return line.split(QRegularExpression("\\s+"), Qt::SkipEmptyParts); };
    EXPECT_EQ(lines.filter("Mult1 by Hour").size(), 1) << lines.join('\n').toStdString();
    // Every grid row, twice, its cells in order on one line.
    for (int r = 0; r < grid->Rows(); ++r) {
        QStringList cells;
        for (int c = 1; c < grid->ColCount(); ++c) cells << words(grid->TextMatrix(r, c));
        int found = 0;
        // The whole line must equal the row's words, and each match adds one.
        for (const QString& line : lines) found += words(line) == cells;
        EXPECT_EQ(found, 2) << cells.join('|').toStdString();
    }

    // Cancelled at the font or at the printer: nothing printed.
    const QString other = dir.filePath("other.pdf");
    FileDialogRecorder::QueueFont(std::nullopt);
    Printing::QueuePrinterAnswer(1, other);
    grid->mnu_Print->trigger();
    // The font was cancelled, so the printer answer may still be queued. Left there, it would be
    // taken by the next print in place of the cancel and would create the file.
    Printing::ClearPrinterAnswers();
    FileDialogRecorder::QueueFont(QFont(QStringLiteral("DejaVu Sans"), 10));
    Printing::QueuePrinterAnswer(0);
    grid->mnu_Print->trigger();
    EXPECT_FALSE(QFileInfo::exists(other));

    // An empty log: the job is dropped.
    db->Execute("delete from ZUZOR");
    Choose("Band", "Operator");
    FileDialogRecorder::QueueFont(QFont(QStringLiteral("DejaVu Sans"), 10));
    Printing::QueuePrinterAnswer(1, other);
    grid->mnu_Print->trigger();
    // The recorder has not been cleared since the test began, so a single box also shows that
    // neither cancelled print put up a message.
    ASSERT_EQ(MsgBoxRecorder::Boxes().size(), 1u);
    EXPECT_EQ(MsgBoxRecorder::Boxes()[0].text, "Nothing to print");
    EXPECT_FALSE(QFileInfo::exists(other));
}

// A printer that fails after the dialog is reported, not passed over.
TEST_F(StatsGridTest, APrinterFailureReachesTheErrorHandler) {
    AddLog();
    grid = new StatsGrid;
    QTemporaryDir dir;
    FileDialogRecorder::QueueFont(QFont(QStringLiteral("DejaVu Sans"), 10));
    Printing::QueuePrinterAnswer(1, dir.filePath("no/such/folder/stats.pdf"));
    // The log is looked up in the working directory. Removing an old one first ensures that the
    // text read below comes from this print.
    QFile::remove(QStringLiteral("ErrorLog.txt"));
    grid->mnu_Print->trigger();
    // This local hides the fixture's log object for the rest of the test.
    QFile log(QStringLiteral("ErrorLog.txt"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(log.readAll());
    EXPECT_TRUE(text.contains("mnu_Print_Click") && text.contains("could not be written")) << text.toStdString();
    log.close();
    QFile::remove(QStringLiteral("ErrorLog.txt"));
}

// A key pressed in the grid goes to the focus entry window, with its shift state.
TEST_F(StatsGridTest, KeysGoToTheFocusEntryWindow) {
    struct EntryKeys : ToolWindowServices {
        QList<QPair<int, int>> keys;
        int HandleKey(int keyCode, int shift) override {
            keys << qMakePair(keyCode, shift);
            return 0;
        }
        void RefocusEntryWindow() override {}
        void ShowHelpPage(int) override {}
    } entry;
    ToolWindowServices* const installed = gToolWindowServices;
    gToolWindowServices = &entry;
    grid = new StatsGrid;
    QKeyEvent f5(QEvent::KeyPress, Qt::Key_F5, Qt::ShiftModifier);
    QApplication::sendEvent(grid, &f5);
    // The expected code comes from the same event through the platform's own translation, and 1 is
    // the shift state for Shift alone.
    EXPECT_EQ(entry.keys, (QList<QPair<int, int>>{{Platform::KeyStrokeFromEvent(f5).KeyCode, 1}}));
    gToolWindowServices = installed;
}

}  // namespace
