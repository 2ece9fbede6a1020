// The visible dupe sheet: which calls it reads for its radio's band and mode, how it lays
// them out in the ten call-area columns, and what it keeps per radio.

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include "windows/visible_dupesheet.h"
#include "core/mode.h"
#include "logdb/dupe_mult_queries.h"
#include "platform/ini_file.h"
#include "radio/radio_interface.h"
#include "tests/contest/contest_fixture.h"

namespace {

using Dupesheet::Call;

// The text lines of a column.
QStringList Lines(const DupesheetColumn* box) {
    // Splitting an empty text would give a list with one empty line, so an empty column is
    // answered with an empty list.
    const QString text = box->toPlainText();
    return text.isEmpty() ? QStringList() : text.split('\n');
}

// Prefix and suffix are joined with a tab, the form in which the window's columns show them, and a
// separator becomes "--".
QStringList Texts(const QVector<Dupesheet::Line>& lines) {
    QStringList texts;
    for (const auto& l : lines) texts << (l.separator ? QStringLiteral("--") : l.prefix + '\t' + l.suffix);
    return texts;
}

// Splitting and layout are plain functions on lists of calls, so they can be checked here without
// a window, a radio or a database.
TEST(DupesheetLayout, SplitsSortsAndOverflowsIntoTheNeighbourColumn) {
    // A call without a digit is filed under 1.
    EXPECT_EQ(Dupesheet::Split("K5ZD").digit, "5");
    // The prefix runs up to and includes the digit. RAEM has none, so the whole call becomes the
    // prefix and its suffix is empty.
    EXPECT_EQ(Dupesheet::Split("K5ZD").prefix, "K5");
    EXPECT_EQ(Dupesheet::Split("K5ZD").suffix, "ZD");
    EXPECT_EQ(Dupesheet::Split("RAEM").digit, "1");

    QVector<Call> calls;
    for (const char* c : {"K5ZZ", "N5AA", "W5MM", "K4XX", "RAEM", "K1AB", "VE0XX"}) calls << Dupesheet::Split(c);
    const Dupesheet::Columns columns = Dupesheet::Layout(calls, 2);
    // Digit 5 holds its first two by suffix; the third goes under a separator in column 4.
    EXPECT_EQ(Texts(columns[5]), (QStringList{"N5\tAA", "W5\tMM"}));
    EXPECT_EQ(Texts(columns[4]), (QStringList{"K4\tXX", "--", "K5\tZZ"}));
    // Sorting goes by suffix, and the empty suffix of RAEM comes before AB.
    EXPECT_EQ(Texts(columns[1]), (QStringList{"RAEM\t", "K1\tAB"}));
    EXPECT_EQ(Texts(columns[0]), (QStringList{"VE0\tXX"}));

    // The neighbour of each digit.
    const int neighbours[10] = {9, 2, 1, 2, 3, 4, 7, 8, 7, 8};
    for (int d = 0; d < 10; ++d) EXPECT_EQ(Dupesheet::OverflowColumn(d), neighbours[d]) << d;
    // Without overflow no separator anywhere.
    for (const auto& column : Dupesheet::Layout(calls, 10))
        for (const auto& line : column) EXPECT_FALSE(line.separator);
}

TEST(DupesheetLayout, LinesPerColumnRoundHalvesToEven) {
    // With the small font the count is (twips - 825) / 162, rounded, less 2. The half cases show
    // the rounding: 4.5 goes to 4 and gives 2 lines, 5.5 goes to 6 and gives 4. With the large
    // font it is (twips - 770) / 225, rounded, less 1. A window that is too low gives a negative
    // count, which is not raised to 0.
    const struct {
        int twips;
        bool small;
        int lines;
    } cases[] = {{4500, true, 21}, {825 + 162 * 4 + 81, true, 2}, {825 + 162 * 5 + 81, true, 4},
                 {4500, false, 16}, {770 + 225 * 3 + 112, false, 2}, {300, true, -5}};
    for (const auto& c : cases) EXPECT_EQ(Dupesheet::LinesPerColumn(c.twips, c.small), c.lines) << c.twips;
}

// Two radios stand on 14025 kHz CW in a contest with dupes per band. The tests write contacts
// straight into the log table, open a sheet and read its columns back, in places against the
// answer of the sqlite3 tool.
class VisibleDupesheetTest : public ContestTest::ContestStateTest {
protected:
    void SetUp() override {
        ContestStateTest::SetUp();
        // The radio numbers serve as indexes, so entry 0 of the array stays empty.
        for (int nr : {1, 2}) {
            radios[nr] = std::make_shared<RadioInterface>(nr);
            radios[nr]->SetVFOAFrequency(14025);
            radios[nr]->SetMode("CW");
        }
        station->Setleftradio(radios[1]);
        station->Setrightradio(radios[2]);
        UseContest("TESTBAND", "3.0");  // dupes per band
        log->SetContestNR(1);
        log->SetContestName("TESTBAND");
        log->SetModeCategory("CW");
        TovoLoggerCommon::SetContestModeSettings(contest.get());
        // With this flag on, no sheet opens for the second radio.
        gSO1V = false;
        // The sheets keep their font choice in this file, so it is placed in the test's own data
        // folder.
        gIniFilePath = DataFile("Tovo Logger.ini");
    }
    void TearDown() override {
        // The sheets go first, while the radios, the station and the settings they work with are
        // still there.
        for (int nr : {1, 2}) delete VisibleDupesheets::Loaded(nr);
        DBInterface::gResetDupesTimeSource = nullptr;
        TovoLoggerCommon::SetContestModeSettings(nullptr);
        gSO1V = true;
        gIniFilePath.clear();
        ContestStateTest::TearDown();
    }
    // The band in MHz also gives the frequency in kHz: 14 is stored with 14000 and 1.8 with 1800.
    // The contest number is fixed at 1, the log that SetUp selects.
    void Add(const QString& call, double band, const QString& mode, const QString& ts = "2026-12-05 10:00:00",
             const QString& rover = "") {
        db->Execute("insert into ZUZOR (TS, Call, Freq, Band, Mode, ContestNR, RoverLocation) values (?, ?, ?, ?, ?, 1, ?)",
                    {ts + QString(), call, band * 1000, band, mode, rover});
    }
    void DupeType(int type) {
        // Changing the table is not enough; the contest has to be loaded again to take over the
        // new dupe rule.
        db->Execute("update Contest set DupeType = ? where Name = 'TESTBAND'", {type});
        LoadContest("TESTBAND");
    }
    VisibleDupesheet* Sheet(int nr = 1) {
        // The result is null when no sheet may be opened, so it is checked before it is shown.
        VisibleDupesheet* sheet = VisibleDupesheets::Open(nr);
        if (sheet) sheet->show();
        return sheet;
    }
    // Every call of the ten columns, without the separators.
    static QStringList Shown(const VisibleDupesheet* sheet) {
        // Taking out the tab joins prefix and suffix to the whole call again. The list is sorted,
        // so this checks which calls are shown, not where.
        QStringList calls;
        for (const DupesheetColumn* box : sheet->Callarea)
            for (const QString& line : Lines(box))
                if (!line.startsWith("---")) calls << QString(line).remove('\t');
        calls.sort();
        return calls;
    }
    // The same calls, as the database tool itself reads them from the file.
    QStringList Sqlite3(const QString& where) {
        const QString tool = QStandardPaths::findExecutable("sqlite3");
        // Without the tool the message itself is returned as the list, so the comparison fails and
        // shows the reason.
        if (tool.isEmpty()) return {"sqlite3 is not installed (package sqlite3)"};
        QProcess p;
        // The tool opens the file in a process of its own and sees only what has been committed.
        // The condition goes into the SQL text as it is, so pass fixed text only.
        p.start(tool, {"-readonly", db->Path(),
                       "select distinct Call from ZUZOR where ContestNR = 1 and " + where + " order by Call"});
        p.waitForFinished(10000);
        QStringList calls = QString::fromUtf8(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
        // This second sort uses the string order of Shown, so the two lists can be compared
        // directly.
        calls.sort();
        return calls;
    }
    std::shared_ptr<RadioInterface> radios[3];
};

TEST_F(VisibleDupesheetTest, ColumnsHoldTheCallsOfTheRadiosBand) {
    for (const char* c : {"K1AB", "W1AW", "DL1ABC", "JA2XYZ", "K5ZD", "VE0XX", "RAEM", "N7AA"}) Add(c, 14, "CW");
    Add("K1AB", 14, "CW", "2026-12-05 10:05:00");  // worked twice: shown once
    Add("G3XYZ", 7, "CW");
    Add("F5AAA", 14, "CW", "2026-12-05 10:00:00");
    db->Execute("update ZUZOR set ContestNR = 2 where Call = 'F5AAA'");  // another log
    VisibleDupesheet* sheet = Sheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(Shown(sheet), Sqlite3("Band = 14"));
    EXPECT_EQ(Shown(sheet).size(), 8);
    EXPECT_EQ(sheet->windowTitle(), "Dupesheet - Manual - A");
    // Columns by digit, sorted by suffix; no digit under 1.
    EXPECT_EQ(Lines(sheet->Callarea[1]), (QStringList{"RAEM\t", "K1\tAB", "DL1\tABC", "W1\tAW"}));
    EXPECT_EQ(Lines(sheet->Callarea[0]), QStringList{"VE0\tXX"});
    // The status bar says which radio's sheet it is.
    EXPECT_EQ(sheet->StatusText(), "Worked on Manual - A");
    EXPECT_FALSE(sheet->IsStatusWarning());

    // The radio moves to 40 m: the timer follows it.
    radios[1]->SetVFOAFrequency(7010);
    // The timer's handler is called directly, so the test need not wait for the timer.
    sheet->VisbleDupesheetTimer_Timer();
    EXPECT_EQ(Shown(sheet), QStringList{"G3XYZ"});
    // A logged contact is shown at once.
    Add("OH2BH", 7, "CW");
    // The contact sent along is empty, so the new call can only come from the table. The row
    // therefore has to be there before the signal.
    emit station->ContactLogged(std::make_shared<Contact>());
    EXPECT_EQ(Shown(sheet), (QStringList{"G3XYZ", "OH2BH"}));
    EXPECT_EQ(Shown(sheet), Sqlite3("Band = 7"));
}

// Each column is headed by its call-area digit, whole and right above it.
TEST_F(VisibleDupesheetTest, EachColumnIsHeadedByItsDigit) {
    Add("K1AB", 14, "CW");
    VisibleDupesheet* sheet = Sheet();
    ASSERT_NE(sheet, nullptr);
    // Positions and visibility are only reliable once the window is really on the screen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(sheet));
    for (int digit = 0; digit < 10; ++digit) {
        SCOPED_TRACE(digit);
        const QLabel* heading = sheet->lblCallarea[digit];
        ASSERT_NE(heading, nullptr);
        EXPECT_TRUE(heading->isVisible());
        EXPECT_EQ(heading->text(), QString::number(digit));
        const QRect column = sheet->Callarea[digit]->geometry();
        const QRect over = heading->geometry();
        EXPECT_LE(over.bottom(), column.top());
        // The middle of the heading must lie within the width of its column, and the next check
        // makes sure that the digit is not cut off in height.
        EXPECT_TRUE(column.left() <= over.center().x() && over.center().x() <= column.right());
        EXPECT_GE(over.height(), heading->sizeHint().height());
    }
}

TEST_F(VisibleDupesheetTest, TopBandPhoneGroupingSessionAndRover) {
    // Between 1.7 and 2 MHz the band is 1.8.
    Add("K1TB", 1.8, "CW");
    radios[1]->SetVFOAFrequency(1999);
    EXPECT_EQ(Shown(Sheet()), QStringList{"K1TB"});

    // Per band and mode on a multi-mode log: a phone radio shows all phone contacts of the band.
    DupeType(3);
    log->SetModeCategory("MIXED");
    radios[1]->SetVFOAFrequency(14200);
    radios[1]->SetMode("USB");
    Add("W1USB", 14, "USB");
    Add("W1LSB", 14, "LSB");
    Add("W1FM", 14, "FM");
    Add("W1CW", 14, "CW");
    VisibleDupesheet* sheet = Sheet();
    EXPECT_EQ(Shown(sheet), (QStringList{"W1FM", "W1LSB", "W1USB"}));
    radios[1]->SetMode("CW");
    // Changing the radio's mode does not redraw the sheet in this test, so the update is asked for
    // directly.
    sheet->UpdateDupesheet();
    EXPECT_EQ(Shown(sheet), QStringList{"W1CW"});
    // A single-mode log ignores the mode.
    log->SetModeCategory("CW");
    sheet->UpdateDupesheet();
    // These are the USB, LSB, FM and CW contacts on 14 MHz; K1TB stays out because of its band.
    EXPECT_EQ(Shown(sheet).size(), 4);

    // With a dupe session only later contacts.
    Add("W1NEW", 14, "CW", "2026-12-05 12:00:00");
    // The earlier contacts carry 10:00 as their time and fall before this start; W1NEW at 12:00
    // remains.
    DBInterface::gResetDupesTimeSource = [] { return QDateTime(QDate(2026, 12, 5), QTime(11, 0), Qt::UTC); };
    sheet->UpdateDupesheet();
    EXPECT_EQ(Shown(sheet), QStringList{"W1NEW"});
    DBInterface::gResetDupesTimeSource = nullptr;

    // A rover log shows the contacts of the station's location; the location is a value, not SQL.
    log->SetStationCategory("ROVER");
    station->SetRoverQTH("O'Hare");
    Add("W1ROV", 14, "CW", "2026-12-05 12:01:00", "O'Hare");
    sheet->UpdateDupesheet();
    EXPECT_EQ(Shown(sheet), QStringList{"W1ROV"});
    QVariantList params;
    // The apostrophe in the location would end a quoted text in SQL, so the value has to be among
    // the parameters and not in the statement.
    EXPECT_FALSE(sheet->DupesheetSql(params).contains("Hare"));
    EXPECT_TRUE(params.contains(QVariant("O'Hare")));
}

TEST_F(VisibleDupesheetTest, AtMost800CallsWithTheRedDot) {
    // One transaction covers the 900 inserts. It must be committed before Sqlite3 is asked, which
    // reads the file from outside.
    db->BeginTransaction();
    for (int i = 0; i < 900; ++i) {
        const int n = i / 10;
        // The first two letters stand for n and the digit for the rest of i, so the 900 calls are
        // all different.
        const QString suffix = QString(QChar('A' + n % 26)) + QChar('A' + n / 26) + QChar('A' + i % 7);
        Add(QStringLiteral("K%1").arg(i % 10) + suffix, 14, "CW");
    }
    db->CommitTransaction();
    VisibleDupesheet* sheet = Sheet();
    EXPECT_EQ(sheet->Calls().size(), 800);
    EXPECT_EQ(Shown(sheet).size(), 800);
    // The first 800 in call order.
    EXPECT_EQ(sheet->Calls().last().call, Sqlite3("Band = 14").value(799));
    EXPECT_EQ(sheet->StatusText(), "Visible Dupesheet displays 800 calls maximum. Additional calls are not be displayed.");
    EXPECT_TRUE(sheet->IsStatusWarning());

    // A screenshot: black prefixes and red suffixes are drawn.
    const QImage shot = sheet->grab().toImage();
    int red = 0, dark = 0;
    for (int y = 0; y < shot.height(); y += 1)
        for (int x = 0; x < shot.width(); x += 1) {
            const QColor c = shot.pixelColor(x, y);
            // A pixel counts as red when red exceeds both other colours by more than 80, which
            // leaves out grey, black and white.
            if (c.red() - std::max(c.green(), c.blue()) > 80) ++red;
            if (c.red() < 100 && c.green() < 100 && c.blue() < 100) ++dark;
        }
    EXPECT_GT(red, 200);
    EXPECT_GT(dark, 200);
    if (!qEnvironmentVariableIsEmpty("TOVO_SCREENSHOT")) shot.save(qEnvironmentVariable("TOVO_SCREENSHOT"));
}

TEST_F(VisibleDupesheetTest, FontChoiceIsKeptPerRadioAndOneWindowMeansOneSheet) {
    VisibleDupesheet* two = Sheet(2);
    ASSERT_NE(two, nullptr);
    EXPECT_TRUE(two->IsSmallFont());
    two->mnu_largefont_Click();
    EXPECT_FALSE(two->IsSmallFont());
    EXPECT_TRUE(two->mnu_largefont->isChecked());
    EXPECT_FALSE(two->mnu_smallfont->isChecked());
    Sheet(1);
    for (int nr : {1, 2}) VisibleDupesheets::Loaded(nr)->close();
    // Events still waiting after the close are handled before the settings file is read.
    QCoreApplication::processEvents();
    // The large font is stored as 2 and the small one as 1, under a section for each radio.
    EXPECT_EQ(Platform::IniFile(gIniFilePath).Read("VisibleDupesheet 2", "FontSize", ""), "2");
    EXPECT_EQ(Platform::IniFile(gIniFilePath).Read("VisibleDupesheet 1", "FontSize", ""), "1");
    EXPECT_TRUE(Sheet(1)->IsSmallFont());
    EXPECT_FALSE(Sheet(2)->IsSmallFont());
    EXPECT_EQ(Sheet(2)->property("RadioNr").toInt(), 2);

    // The sheet is removed first, so that Open(2) has no existing window to hand back when the
    // flag refuses a new one.
    delete VisibleDupesheets::Loaded(2);
    gSO1V = true;
    EXPECT_EQ(VisibleDupesheets::Open(2), nullptr);
    EXPECT_NE(VisibleDupesheets::Open(1), nullptr);
}

TEST_F(VisibleDupesheetTest, SmallWindowOverflowsUnderASeparatorAndRightClickOpensTheViewMenu) {
    for (const char* c : {"K5AA", "K5BB", "K5CC", "K5DD", "K4ZZ"}) Add(c, 14, "CW");
    VisibleDupesheet* sheet = Sheet();
    // Two lines per column with the small font.
    sheet->resize(sheet->width(), (825 + 162 * 4) / 15);
    QCoreApplication::processEvents();
    ASSERT_EQ(sheet->LinesPerColumn(), 2);
    EXPECT_EQ(Lines(sheet->Callarea[5]), (QStringList{"K5\tAA", "K5\tBB"}));
    // Column 4 takes the overflow below its own call even though this goes past two lines; the
    // overflow is not passed on to a further column.
    EXPECT_EQ(Lines(sheet->Callarea[4]), (QStringList{"K4\tZZ", "---------", "K5\tCC", "K5\tDD"}));
    sheet->mnu_largefont_Click();
    // The separator is shorter with the large font, seven dashes instead of nine. The list is
    // searched for a whole line, so the longer one would not match.
    EXPECT_TRUE(Lines(sheet->Callarea[4]).contains("-------"));

    // The click goes to the viewport, the inner widget of the scrolling text box that receives the
    // mouse.
    QTest::mouseClick(sheet->Callarea[3]->viewport(), Qt::RightButton, {}, QPoint(5, 5));
    EXPECT_EQ(QApplication::activePopupWidget(), sheet->mnu_view);
    // The menu is closed again so that the open popup does not reach into the clean-up.
    sheet->mnu_view->close();
}

}  // namespace
