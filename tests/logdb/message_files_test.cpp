// Function-key message files: the lines a file gives, the sets they replace in table Lookup,
// and the files written back.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <csignal>
#include <sys/resource.h>

#include "core/globals.h"
#include "station/station.h"
#include "entry/globals.h"
#include "logdb/message_files.h"
#include "logdb/shared_routines.h"
#include "platform/file_dialog.h"
#include "platform/msg_box.h"
#include "tests/logdb/logdb_fixture.h"
#include "tests/support/fake_entry_window.h"

namespace {

using TovoLoggerCommon::MacroRow;
using TovoLoggerCommon::MacroRowsFromLines;

// Runs function-key message files through the parser, the Lookup table and the writer, checking
// each stage. File lines become caption and message rows through MacroRowsFromLines;
// LoadMacrosFromFile puts them in place of the rows of one button type and has the entry window
// redraw its keys, and SaveMacrosToFile writes the stored rows out again. The fixture sets the
// global station and window pointers that a load works with, and this window counts the redraws.
// Message boxes and file dialogs go to recorders shared by the whole process, so answers are
// queued before the call and old boxes are cleared before counting.
struct MessageFilesWindow : TestSupport::StatusWindow {
    // A good load leaves 2 here and a failed or cancelled one 0, which shows that the keys are
    // redrawn only once the new rows are in the table.
    int loads = 0;
    void LoadButtons(bool shift, bool force) override {
        EXPECT_FALSE(shift);
        EXPECT_TRUE(force);
        ++loads;
    }
};

// Each test gets its own log database from the base class, plus a station and a window that live
// exactly as long as the test.
class MessageFilesTest : public LogDbTest::LogDatabaseTest {
protected:
    // The base database comes up first. The recorder is cleared because it keeps its boxes between
    // tests, and the tests below count them from zero.
    void SetUp() override {
        LogDatabaseTest::SetUp();
        gStation = &station;
        gEntryWindow1 = &window;
        Platform::MsgBoxRecorder::Clear();
    }
    // The globals point at members of this fixture, so they are set to null before the fixture
    // goes away; otherwise the next test would find pointers to destroyed objects.
    void TearDown() override {
        gStation = nullptr;
        gEntryWindow1 = nullptr;
        LogDatabaseTest::TearDown();
    }
    // Turns a type name into the number of its button set by its position in the list below, so
    // the order of that list has to match the kind numbers MacroRows takes. Each row comes back as
    // "caption|message", in table order.
    QStringList Rows(const QString& type) {
        QStringList rows;
        for (const MacroRow& r : TovoLoggerCommon::MacroRows(
                 QStringList{"SSBBUTTON", "CWBUTTON", "RTTYBTN", "PSKBUTTON", "RTTY1BTN", "RTTY2BTN"}.indexOf(type)))
            rows << r.caption + "|" + r.message;
        return rows;
    }
    // Opens without text mode, so CR LF pairs stay visible in the result. A file that can't be
    // opened gives "<missing>", which keeps it distinct from an empty one.
    QByteArray ReadBytes(const QString& name) {
        QFile f(DataFile(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    Station station;
    MessageFilesWindow window;
};

TEST(MessageFileLinesTest, ButtonAndCommentLines) {
    // 2 + 43 = 45 characters. A comment line is cut at 30: the first 30 become the caption and the
    // other 15 the message.
    const QString comment45 = "# " + QString(43, 'c');
    // 30 + 30 + 10 = 70 characters, with a letter change at each cut. The caption takes the first
    // 30, the message the b's, and the z's are lost, so at most 60 characters of a comment
    // survive.
    const QString comment70 = "#" + QString(29, 'a') + QString(30, 'b') + QString(10, 'z');
    const QList<MacroRow> rows = MacroRowsFromLines(
        {"CQ,CQ TEST * TEST", "TU,TU,,73", "   ", ",{MYCALL}", "JUSTCAPTION", comment45, comment70, " AGN , AGN? ,  ",
         "", "x,   "},
        TovoLoggerCommon::kCWButtons);
    // Blank lines use up no key, which is why ",{MYCALL}" is the third row and is named F3. Blank
    // parts between commas drop out and the rest are joined again: "TU,TU,,73" has the message
    // "TU,73". Captions are trimmed but messages keep their spaces, and a line without a message
    // gets a single space.
    const QList<MacroRow> expected{
        {"CQ", "CQ TEST * TEST"}, {"TU", "TU,73"},       {"F3 Added", "{MYCALL}"},
        {"JUSTCAPTION", " "},     {comment45.left(30), comment45.mid(30)},
        {comment70.left(30), comment70.mid(30, 30)},     {"AGN", " AGN? "}, {"x", " "}};
    EXPECT_EQ(rows, expected);

    // Blank captions are named after their key: rows 0-11 Run, 12 on S&P.
    QStringList lines(13, ",MSG");
    // Only the first row has a caption of its own. The names below follow the row position, not a
    // count of the blanks: row 1 is the first blank one and is still called F2.
    lines[0] = "A,MSG";
    const QList<MacroRow> named = MacroRowsFromLines(lines, TovoLoggerCommon::kSSBButtons);
    EXPECT_EQ(named[1].caption, "F2 Added");
    EXPECT_EQ(named[11].caption, "F12 Added");
    // Row 12 is the first S&P key, so the number starts again at 1. The ampersand is stored
    // doubled.
    EXPECT_EQ(named[12].caption, "S&&P F1 Added");

    // Captions are cut to 30 characters, messages to 255; lines after the 31st button are
    // dropped, comments among them too.
    QStringList many;
    many << QString(40, 'C') + "," + QString(300, 'm');
    // With the long line above, K2 to K31 bring the list to exactly 31 buttons, so the two lines
    // added next are the first ones past the limit.
    for (int i = 2; i <= 31; ++i) many << QString("K%1,M%1").arg(i);
    many << "K32,M32" << "# too late";
    const QList<MacroRow> cut = MacroRowsFromLines(many, TovoLoggerCommon::kCWButtons);
    ASSERT_EQ(cut.size(), 31);
    EXPECT_EQ(cut[0].caption.size(), 30);
    EXPECT_EQ(cut[0].message.size(), 255);
    EXPECT_EQ(cut.last(), (MacroRow{"K31", "M31"}));
}

TEST(MessageFileLinesTest, DigitalWindowSetsAreFilledUpToTheirLastRow) {
    // Ten lines are fewer than the digital window sets hold, so all rows from index 10 on must
    // come from the filling.
    QStringList ten;
    for (int i = 1; i <= 10; ++i) ten << QString("B%1,T%1").arg(i);
    const struct {
        int kind;
        qsizetype rows;
        const char* tail;
    } cases[] = {{TovoLoggerCommon::kPSKButtons, 24, " "},
                 {TovoLoggerCommon::kRTTY1Buttons, 24, " "},
                 {TovoLoggerCommon::kRTTY2Buttons, 27, "ESC"},
                 {TovoLoggerCommon::kRTTY3Buttons, 24, " "},
                 {TovoLoggerCommon::kDigitalButtons, 10, "B10"}};
    for (const auto& c : cases) {
        const QList<MacroRow> rows = MacroRowsFromLines(ten, c.kind);
        ASSERT_EQ(rows.size(), c.rows) << c.kind;
        EXPECT_EQ(rows.last().caption, c.tail) << c.kind;
        // Row 10 is the first one past the file's own lines. The set with 10 rows has no such row,
        // so the check is left out there.
        if (c.rows > 10) EXPECT_EQ(rows[10], (MacroRow{" ", "-"})) << c.kind;
    }
    const QList<MacroRow> rtty2 = MacroRowsFromLines(ten, TovoLoggerCommon::kRTTY2Buttons);
    // The 27-row set ends in three named rows: 24 is TX, 25 is RX and 26 is the ESC checked in the
    // loop. The plain filler stops at row 23.
    EXPECT_EQ(rtty2[24], (MacroRow{"TX", "-"}));
    EXPECT_EQ(rtty2[25], (MacroRow{"RX", "-"}));
}

TEST_F(MessageFilesTest, LoadReplacesTheSetAndSaveWritesItBackWithCrLf) {
    const QByteArray c45 = "# Run keys follow, then the S&P keys of mine!";
    const QByteArray c70 = "#" + QByteArray(69, 'x');
    // The expected rows cut this text at 30, so its length is pinned before it is used.
    ASSERT_EQ(c45.size(), 45);
    // The CW row has to disappear with the load, while the SSB row shows that other button types
    // in the same table are left alone.
    DBInterface::ExecuteSQL("insert into Lookup (Type, Abbreviation, Key) values ('CWBUTTON', 'OLD', 'OLD MSG'), "
                            "('SSBBUTTON', 'CQ', 'cq.wav')");
    // Windows-1252 (not UTF-8): the e acute and the degree sign are read as such.
    WriteDataFile("mine.mc", "CQ,CQ TEST * TEST\n" + c45 + "\r\nTU,TU,,73\r\n,{MYCALL} 5NN\r\nCAF\xC9,73 \xB0\r\n" + c70 +
                                 "\r\n");
    TovoLoggerCommon::LoadMacrosFromFile(TovoLoggerCommon::kCWButtons, DataFile("mine.mc"));
    // The first line of the file ends in a bare LF and the others in CR LF; neither ending may
    // leave a character in a message.
    EXPECT_EQ(Rows("CWBUTTON"), (QStringList{"CQ|CQ TEST * TEST", QString(c45.left(30)) + "|" + QString(c45.mid(30)),
                                             "TU|TU,73", "F3 Added|{MYCALL} 5NN", QString::fromUtf8("CAFÉ|73 °"),
                                             QString(c70.left(30)) + "|" + QString(c70.mid(30, 30))}));
    EXPECT_EQ(Rows("SSBBUTTON"), QStringList{"CQ|cq.wav"});
    EXPECT_EQ(window.loads, 2);  // radio 1 and radio 2, the same window when there is one
    EXPECT_TRUE(Platform::MsgBoxRecorder::Texts().isEmpty());

    ASSERT_TRUE(TovoLoggerCommon::SaveMacrosToFile(TovoLoggerCommon::kCWButtons, DataFile("back.mc")));
    // Comment rows are written as caption and message run together without a comma, so the 45
    // characters come back whole and the 70 come back as 60. A caption made up at load, such as F3
    // Added, is now part of the file, and the text is written as UTF-8 even though it was read as
    // Windows-1252.
    EXPECT_EQ(ReadBytes("back.mc"), "CQ,CQ TEST * TEST\r\n" + c45 + "\r\nTU,TU,73\r\nF3 Added,{MYCALL} 5NN\r\n" +
                                        QString::fromUtf8("CAFÉ,73 °").toUtf8() + "\r\n" + c70.left(60) + "\r\n");
    // What was written reads back the same.
    TovoLoggerCommon::LoadMacrosFromFile(TovoLoggerCommon::kCWButtons, DataFile("back.mc"));
    ASSERT_TRUE(TovoLoggerCommon::SaveMacrosToFile(TovoLoggerCommon::kCWButtons, DataFile("again.mc")));
    // The second round reads UTF-8 where the first read Windows-1252. Equal bytes show that the
    // file written is stable from here on.
    EXPECT_EQ(ReadBytes("again.mc"), ReadBytes("back.mc"));

    // An empty set gives an empty file.
    ASSERT_TRUE(TovoLoggerCommon::SaveMacrosToFile(TovoLoggerCommon::kRTTY3Buttons, DataFile("empty.mc")));
    // ReadBytes would give "<missing>" if no file had been made, so this also proves that the file
    // exists.
    EXPECT_EQ(ReadBytes("empty.mc"), QByteArray());
}

TEST_F(MessageFilesTest, AFailedLoadKeepsTheOperatorsSet) {
    DBInterface::ExecuteSQL("insert into Lookup (Type, Abbreviation, Key) values ('CWBUTTON', 'CQ', 'CQ TEST'), "
                            "('CWBUTTON', 'TU', 'TU')");
    const QStringList before = Rows("CWBUTTON");
    // The store refuses the third row, after two were stored.
    db->ExecuteStrict("create trigger FailThird before insert on Lookup when new.Key = 'BOOM' "
                            "begin select raise(abort, 'disk is full'); end");
    // A and B go in before BOOM trips the trigger. To pass, the load must take back those two rows
    // and also the removal of the old set.
    WriteDataFile("broken.mc", "A,ONE\r\nB,TWO\r\nC,BOOM\r\nD,FOUR\r\n");
    TovoLoggerCommon::LoadMacrosFromFile(TovoLoggerCommon::kCWButtons, DataFile("broken.mc"));
    EXPECT_EQ(Rows("CWBUTTON"), before);
    // One failure gives one box, not one for each remaining row. The assertion also guards the
    // access to element 0 below.
    ASSERT_EQ(Platform::MsgBoxRecorder::Boxes().size(), 1u);
    const Platform::RecordedBox box = Platform::MsgBoxRecorder::Boxes()[0];
    EXPECT_TRUE(box.text.startsWith("Macro ")) << box.text.toStdString();
    EXPECT_TRUE(box.text.contains("disk is full")) << box.text.toStdString();
    EXPECT_TRUE(box.text.endsWith(" - " + DataFile("broken.mc"))) << box.text.toStdString();
    // The style is a set of flags, so only the critical bits are compared.
    EXPECT_EQ(box.style & vbCritical, vbCritical);
    EXPECT_EQ(window.loads, 0);

    // A missing file says so the same way.
    Platform::MsgBoxRecorder::Clear();
    TovoLoggerCommon::LoadMacrosFromFile(TovoLoggerCommon::kCWButtons, DataFile("nowhere.mc"));
    EXPECT_EQ(Rows("CWBUTTON"), before);
    // The path stands twice: once in the message itself and once in the " - path" ending that load
    // failures carry.
    EXPECT_EQ(Platform::MsgBoxRecorder::Texts(),
              QStringList{"Macro File not found: " + DataFile("nowhere.mc") + " - " + DataFile("nowhere.mc")});
}

TEST_F(MessageFilesTest, AFileThatIsNotTextIsRefusedWithItsLineAndTheKeysKeepTheirMessages) {
    DBInterface::ExecuteSQL("insert into Lookup (Type, Abbreviation, Key) values ('CWBUTTON', 'CQ', 'CQ TEST'), "
                            "('CWBUTTON', 'TU', 'TU')");
    const QStringList before = Rows("CWBUTTON");
    // 200 KB of bytes from a fixed seed: what a damaged or overwritten file holds.
    QByteArray random(200 * 1024, '\0');
    // A linear congruential generator, wrapping at 32 bits, gives the same bytes on every run, so
    // a failure can be repeated. Bits 16 to 23 of each state become the byte.
    quint32 seed = 12345;
    for (char& b : random) {
        seed = seed * 1103515245u + 12345u;
        b = char(seed >> 16);
    }
    struct Case {
        const char* what;
        QByteArray file;
        int line;    // the line the box names (0: any line)
        int column;  // and the column of the first character that is not text
    };
    const Case cases[] = {
        {"random bytes", random, 0, 0},
        {"a NUL inside the third line", QByteArray("CQ,CQ TEST\r\nTU,TU\r\nEX,5NN") + QByteArray(1, '\0') + "14\r\n", 3, 7},
        {"an escape in a caption", "CQ,CQ TEST\r\n\x1b[31mRED,TU\r\n", 2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Cleared in each round, so that the count of one below belongs to this case alone.
        Platform::MsgBoxRecorder::Clear();
        const QString path = WriteDataFile("CW Default Messages.mc", c.file);
        TovoLoggerCommon::LoadMacrosFromFile(TovoLoggerCommon::kCWButtons, path);
        EXPECT_EQ(Rows("CWBUTTON"), before);
        EXPECT_EQ(window.loads, 0);
        ASSERT_EQ(Platform::MsgBoxRecorder::Boxes().size(), 1u);
        const Platform::RecordedBox box = Platform::MsgBoxRecorder::Boxes()[0];
        EXPECT_EQ(box.title, "Message File Refused");
        EXPECT_EQ(box.style & vbCritical, vbCritical);
        // For the random bytes only the start of the place is compared. Elsewhere the space after
        // the column number keeps column 7 from matching 70.
        const QString place = c.line == 0 ? QString("\r\rLine ")
                                          : "\r\rLine " + QString::number(c.line) + " is not text: column " +
                                                QString::number(c.column) + " ";
        EXPECT_TRUE(box.text.startsWith("Macro file refused - " + path + place)) << box.text.toStdString();
        EXPECT_TRUE(box.text.endsWith("The function keys keep the messages they had.")) << box.text.toStdString();
    }

    // Text in either code page, with a byte-order mark or tabs, is a message file.
    Platform::MsgBoxRecorder::Clear();
    WriteDataFile("good.mc", "\xEF\xBB\xBF" + QString::fromUtf8("CQ,CQ TEST ° de {MYCALL}\r\nTU,TU\t73\r\n").toUtf8());
    TovoLoggerCommon::LoadMacrosFromFile(TovoLoggerCommon::kCWButtons, DataFile("good.mc"));
    EXPECT_TRUE(Platform::MsgBoxRecorder::Texts().isEmpty()) << Platform::MsgBoxRecorder::Texts().join('|').toStdString();
    // The byte-order mark must not end up in the first caption, and the tab stays in the message:
    // it counts as text, unlike the NUL and the escape above.
    EXPECT_EQ(Rows("CWBUTTON"), (QStringList{QString::fromUtf8("CQ|CQ TEST ° de {MYCALL}"), "TU|TU\t73"}));
}

TEST_F(MessageFilesTest, AFailedWriteLeavesTheOldFile) {
    WriteDataFile("keep.mc", "OLD,KEEP ME\r\n");
    // Inserted straight into the table, so the 255-character cut of the parser doesn't apply and
    // the file would need over 4000 bytes. The insert has to come before the limit, which holds
    // for the database files of this process too.
    DBInterface::ExecuteSQL("insert into Lookup (Type, Abbreviation, Key) values ('CWBUTTON', 'CQ', ?)",
                            {QString(4000, 'x')});
    // Files may grow no larger than 1000 bytes while the set is written.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    // Only the soft limit is lowered. The hard one stays as it was, so the process may raise the
    // soft limit again afterwards.
    small.rlim_cur = 1000;
    setrlimit(RLIMIT_FSIZE, &small);
    // The result is kept and checked only after the limit is lifted, so that a failing check can't
    // leave the limit on for later tests.
    const bool saved = TovoLoggerCommon::SaveMacrosToFile(TovoLoggerCommon::kCWButtons, DataFile("keep.mc"));
    setrlimit(RLIMIT_FSIZE, &old);
    EXPECT_FALSE(saved);
    EXPECT_EQ(ReadBytes("keep.mc"), "OLD,KEEP ME\r\n");
    // The pattern also catches names that begin with keep.mc and carry a suffix, as a temporary
    // file beside the target might.
    EXPECT_EQ(QDir(DataFile("")).entryList({"keep.mc*"}, QDir::Files), QStringList{"keep.mc"});  // no temporary left
}

TEST_F(MessageFilesTest, ExportAsksForTheFileAndBeforeOverwriting) {
    DBInterface::ExecuteSQL("insert into Lookup (Type, Abbreviation, Key) values ('SSBBUTTON', 'CQ', 'cq.wav')");
    WriteDataFile("there.mc", "OLD,X\r\n");
    Platform::FileDialogRecorder::Clear();
    Platform::FileDialogRecorder::QueueAnswer(DataFile("there.mc"));
    Platform::MsgBoxRecorder::QueueAnswer(vbNo);
    // An empty path makes the save ask for the file. The dialog names one that exists, so the
    // overwrite question follows; No gives false and leaves the file as it was.
    EXPECT_FALSE(TovoLoggerCommon::SaveMacrosToFile(TovoLoggerCommon::kSSBButtons, QString()));
    EXPECT_EQ(ReadBytes("there.mc"), "OLD,X\r\n");
    ASSERT_EQ(Platform::FileDialogRecorder::Requests().size(), 1u);
    EXPECT_EQ(Platform::FileDialogRecorder::Requests()[0].title, "Save Macros to File");
    EXPECT_EQ(Platform::MsgBoxRecorder::Boxes().at(0).title, "Overwrite file");

    Platform::FileDialogRecorder::QueueAnswer(DataFile("there.mc"));
    Platform::MsgBoxRecorder::QueueAnswer(vbYes);
    EXPECT_TRUE(TovoLoggerCommon::SaveMacrosToFile(TovoLoggerCommon::kSSBButtons, QString()));
    // After Yes the old line is gone: the file is replaced, not added to.
    EXPECT_EQ(ReadBytes("there.mc"), "CQ,cq.wav\r\n");

    // A cancelled open dialog changes nothing.
    TovoLoggerCommon::LoadMacrosFromFile(TovoLoggerCommon::kSSBButtons, QString());
    EXPECT_EQ(Rows("SSBBUTTON"), QStringList{"CQ|cq.wav"});
    // Neither the two saves nor the cancelled load redraws the keys.
    EXPECT_EQ(window.loads, 0);
}

}  // namespace
