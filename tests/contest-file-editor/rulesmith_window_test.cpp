/*
 * Drives the contest file editor window through its widgets and checks the list, the fields, the
 * messages and the file on disk. Open writes a contest file and hands its quoted path to a new
 * Rulesmith, which reads it during construction. Message boxes and file dialogs go to recorders,
 * so dialog answers are queued before the click that needs them and the requests are inspected
 * afterwards. Edits go straight to the file, which is why many tests compare its contents as well
 * as the window.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QTest>
#include <memory>

#include "contest-file-editor/rulesmith_window.h"
#include "platform/file_dialog.h"
#include "platform/ini_file.h"
#include "platform/msg_box.h"
#include "tests/support/program_state_fixture.h"

// Readable QString values in failure messages.
static void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

using Platform::FileDialogRecorder;
using Platform::MsgBoxRecorder;

namespace {

const QString kWarning =
    "WARNING: any changes will be saved immediately. Use Save File As... button to create new file for a new contest.";

// Mode holds one blank and Hidden holds nothing, so both count as empty and stay out of the list
// by default. That leaves eight rows, 0 to 7, from [Author] to [Empty], with Name=X on row 6.
// [File] has no LastUpdate, so that line appears only after a write.
const QByteArray kContestFile =
    "[Author]\nAuthorName=Contest Club\nCallsign=N0CALL\n"
    "[File]\nRevision=3\n"
    "[Contest]\nName=X\nMode= \n"
    "[Empty]\nHidden=\n";

class RulesmithTest : public TestSupport::ProgramStateTest {
protected:
    // The recorder's state is static and outlives a test, so an unused answer could reach the next
    // one. It is cleared on both sides.
    void SetUp() override {
        ProgramStateTest::SetUp();
        FileDialogRecorder::Clear();
    }
    void TearDown() override {
        FileDialogRecorder::Clear();
        ProgramStateTest::TearDown();
    }

    // The path is quoted because the default name contains a blank. A second call replaces the
    // path member, so path then refers to the newer file and not to the earlier window's.
    std::unique_ptr<Rulesmith> Open(const QByteArray& contents = kContestFile, const QString& name = "My Contest.udc") {
        path = WriteDataFile(name, contents);
        return std::make_unique<Rulesmith>("\"" + path + "\"");
    }

    // The index in the result equals the list row, so expected lists also document the numbers
    // given to setCurrentRow.
    static QStringList Lines(const Rulesmith& w) {
        QStringList out;
        for (int i = 0; i < w.lstIni->count(); ++i) out << w.lstIni->item(i)->text();
        return out;
    }
    // Section, key and value, in that order.
    static QStringList Fields(const Rulesmith& w) {
        return {w.txtInfo[1]->text(), w.txtInfo[2]->text(), w.txtInfo[3]->text()};
    }
    QByteArray Text(const QString& file) {
        QFile f(file);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }
    // The LastUpdate stamp is compared as text, so this must use the same short system date format
    // as the window.
    static QString Today() { return QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat); }

    QString path;
};

TEST_F(RulesmithTest, OpensTheFileNamedOnTheCommandLineAndListsIt) {
    EXPECT_EQ(Rulesmith::FileFromCommandLine("\"/home/op/My Contests/a b.udc\""), "/home/op/My Contests/a b.udc");
    // Quotes are dropped wherever they stand, not just around the whole path.
    EXPECT_EQ(Rulesmith::FileFromCommandLine("/x/\"odd\" name.udc"), "/x/odd name.udc");

    auto w = Open();
    EXPECT_EQ(w->CONFileName(), path);
    EXPECT_EQ(w->windowTitle(), "Rulesmith - " + path);
    EXPECT_EQ(MsgBoxRecorder::Texts(), QStringList{kWarning});
    EXPECT_EQ(MsgBoxRecorder::Boxes()[0].style, vbInformation);
    EXPECT_EQ(MsgBoxRecorder::Boxes()[0].title, "Rulesmith");
    EXPECT_TRUE(FileDialogRecorder::Requests().empty());

    EXPECT_EQ(Lines(*w), QStringList({"[Author]", "AuthorName=Contest Club", "Callsign=N0CALL", "[File]", "Revision=3",
                                      "[Contest]", "Name=X", "[Empty]"}));
    EXPECT_EQ(w->lblInfo[0]->text(), "Author Name: Contest Club");
    EXPECT_EQ(w->lblInfo[4]->text(), "Callsign: N0CALL");
    EXPECT_EQ(w->lblInfo[5]->text(), "File Rev.: 3");
    EXPECT_EQ(w->lblInfo[6]->text(), "Last Update:") << "no LastUpdate key: the design text stays";
    // The last line is selected; the fields show the last key read, hidden or not.
    EXPECT_EQ(w->lstIni->currentRow(), 7);
    // Row 7 is the header of [Empty], yet the fields name Hidden, because reading the file goes
    // through hidden keys too.
    EXPECT_EQ(Fields(*w), QStringList({"Empty", "Hidden", ""}));
    EXPECT_FALSE(w->cmdSetValue->isEnabled());

    // Switching the box on lists the file again, now with the empty keys. The blank stored for
    // Mode is not shown, so its line is "Mode=".
    QTest::mouseClick(w->chkShowDefault, Qt::LeftButton);
    EXPECT_TRUE(w->ShowDefault());
    EXPECT_EQ(Lines(*w), QStringList({"[Author]", "AuthorName=Contest Club", "Callsign=N0CALL", "[File]", "Revision=3",
                                      "[Contest]", "Name=X", "Mode=", "[Empty]", "Hidden="}));
}

TEST_F(RulesmithTest, SelectionFillsTheFields) {
    auto w = Open();
    w->lstIni->setCurrentRow(2);
    EXPECT_EQ(Fields(*w), QStringList({"Author", "Callsign", "N0CALL"}));
    EXPECT_TRUE(w->cmdSetValue->isEnabled());
    w->lstIni->setCurrentRow(5);
    // Selecting a header fills in the section and empties the key, but N0CALL from the row before
    // stays in the value field.
    EXPECT_EQ(Fields(*w), QStringList({"Contest", "", "N0CALL"})) << "a header keeps the value field";
    EXPECT_FALSE(w->cmdSetValue->isEnabled());

    // A section whose first key is hidden still starts with its header line.
    auto v = Open("[Contest]\nMode=\nName=X\n", "b.udc");
    EXPECT_EQ(Lines(*v), QStringList({"[Contest]", "Name=X"}));
    v->lstIni->setCurrentRow(0);
    EXPECT_EQ(v->txtInfo[1]->text(), "Contest");
    EXPECT_EQ(v->txtInfo[2]->text(), "");
}

TEST_F(RulesmithTest, SetValueWritesStampsAndReselects) {
    auto w = Open();
    w->lstIni->setCurrentRow(6);  // Name=X
    // Row 6 only supplies the section, Contest. The fields decide what is written, so changing the
    // key here sets Mode and leaves Name alone.
    w->txtInfo[2]->setText("Mode");
    w->txtInfo[3]->setText("CW");
    QTest::mouseClick(w->cmdSetValue, Qt::LeftButton);
    EXPECT_EQ(Platform::IniFile::ReadValue(path, "Contest", "Mode"), "CW");
    EXPECT_EQ(Platform::IniFile::ReadValue(path, "File", "LastUpdate"), Today());
    // The first write also adds LastUpdate below Revision. Rows 4 to 8 are compared: everything
    // after row 4 has moved down by one, and Mode is visible now that it has a value.
    EXPECT_EQ(Lines(*w).mid(4, 5),
              QStringList({"Revision=3", "LastUpdate=" + Today(), "[Contest]", "Name=X", "Mode=CW"}));
    // Row 6 was Name=X before the write and is the [Contest] header after it: the selection
    // follows the number, not the text.
    EXPECT_EQ(w->lstIni->currentRow(), 6) << "the same position is selected again";
    EXPECT_EQ(w->lblInfo[6]->text(), "Last Upd.: " + Today());

    // An empty value is written as one blank and then hidden.
    w->lstIni->setCurrentRow(8);
    ASSERT_EQ(w->txtInfo[2]->text(), "Mode");
    w->txtInfo[3]->clear();
    QTest::mouseClick(w->cmdSetValue, Qt::LeftButton);
    // The blank is checked in the raw bytes, since the list shows no difference between one blank
    // and nothing.
    EXPECT_TRUE(Text(path).contains("\nMode= \n"));
    EXPECT_FALSE(Lines(*w).contains("Mode="));

    // Sections and keys the file lacks are created.
    EXPECT_FALSE(w->cmdSetValue->isEnabled()) << "the last line is the header of [Empty]";
    // Hiding Mode moved [Empty] up to row 8, which was selected again and turned the button off. A
    // key row has to be selected before the button can be clicked.
    w->lstIni->setCurrentRow(1);
    w->txtInfo[1]->setText("Rules");
    w->txtInfo[2]->setText("NumMults");
    w->txtInfo[3]->setText("2");
    QTest::mouseClick(w->cmdSetValue, Qt::LeftButton);
    EXPECT_EQ(Platform::IniFile::ReadValue(path, "Rules", "NumMults"), "2");
    EXPECT_TRUE(MsgBoxRecorder::Texts().filter("Failed").isEmpty());

    // An empty key cannot be written. Row 1 is still a key line, so the button stays enabled and
    // the click reaches the failure message.
    w->txtInfo[2]->clear();
    QTest::mouseClick(w->cmdSetValue, Qt::LeftButton);
    EXPECT_EQ(MsgBoxRecorder::Texts().filter("Failed to set value.").size(), 1);
}

TEST_F(RulesmithTest, SaveAsCopiesAndSwitchesToTheCopy) {
    auto w = Open();
    const QByteArray original = Text(path);
    const QString copy = DataFile("New Contest.udc");

    // An empty answer stands for a cancelled dialog. The path must then stay as it was, while the
    // request itself is still recorded for the checks below.
    FileDialogRecorder::QueueAnswer("");  // cancelled
    QTest::mouseClick(w->cmdSaveAs, Qt::LeftButton);
    EXPECT_EQ(w->CONFileName(), path);
    ASSERT_EQ(FileDialogRecorder::Requests().size(), 1u);
    const auto& r = FileDialogRecorder::Requests()[0];
    EXPECT_TRUE(r.save);
    EXPECT_EQ(r.fileName, "User Contest.udc");
    EXPECT_EQ(r.title, "Select User Defined Contest file");
    EXPECT_EQ(Platform::NameFiltersFrom(r.filter).size(), 2);
    EXPECT_TRUE(MsgBoxRecorder::Texts().last().startsWith("You are creating new contest file."));

    FileDialogRecorder::QueueAnswer(copy);
    QTest::mouseClick(w->cmdSaveAs, Qt::LeftButton);
    EXPECT_EQ(w->CONFileName(), copy);
    EXPECT_EQ(w->windowTitle(), "Rulesmith - " + copy);
    EXPECT_EQ(Text(path), original) << "the old file is left as it was";
    // The copy differs from the original in one line: the date stamp, added at the end of [File]
    // directly after Revision=3. The blank after "Mode=" has to survive the copy.
    QByteArray expected = original;
    expected.replace("Revision=3\n", "Revision=3\nLastUpdate=" + Today().toUtf8() + "\n");
    EXPECT_EQ(Text(copy), expected);
    EXPECT_TRUE(Lines(*w).contains("LastUpdate=" + Today()));
}

TEST_F(RulesmithTest, FailedSaveAsSaysSoAndChangesNothing) {
    auto w = Open();
    const QByteArray original = Text(path);
    const QString unreachable = DataFile("no such folder/x.udc");
    // An ordinary file takes the folder's name, so the copy would fail even if missing folders
    // were created on the way.
    WriteDataFile("no such folder", "a file where a folder is needed");
    FileDialogRecorder::QueueAnswer(unreachable);
    QTest::mouseClick(w->cmdSaveAs, Qt::LeftButton);
    EXPECT_TRUE(MsgBoxRecorder::Texts().last().startsWith("The file could not be copied to " + unreachable));
    EXPECT_EQ(w->CONFileName(), path);
    // Title and path must both still name the old file, or later edits would go somewhere other
    // than the window says.
    EXPECT_EQ(w->windowTitle(), "Rulesmith - " + path);
    EXPECT_EQ(Text(path), original);
    EXPECT_FALSE(QFile::exists(unreachable));
}

TEST_F(RulesmithTest, WithoutCommandLineTheOpenDialogAsks) {
    const QString chosen = WriteDataFile("UserDefinedContests/c.udc", "[Contest]\nName=C\n");
    // One answer is queued for two windows. The first uses it up, so the second finds none and
    // behaves as cancelled.
    FileDialogRecorder::QueueAnswer(chosen);
    Rulesmith w("");
    ASSERT_EQ(FileDialogRecorder::Requests().size(), 1u);
    EXPECT_FALSE(FileDialogRecorder::Requests()[0].save);
    EXPECT_EQ(w.CONFileName(), chosen);
    EXPECT_EQ(Lines(w), QStringList({"[Contest]", "Name=C"}));

    Rulesmith cancelled("");
    // A cancelled opening still yields a usable window, with no path and an empty list.
    EXPECT_EQ(cancelled.CONFileName(), "");
    EXPECT_EQ(cancelled.lstIni->count(), 0);
}

TEST_F(RulesmithTest, WindowTakesItsPlaceFromTheFileAndFollowsResizing) {
    // Positions are in units of 1/15 pixel: Left and Top of 1500 give 100 pixels. Width and Height
    // of 3000 would give 200, which is below the design size.
    auto w = Open(kContestFile + "[Rulesmith]\nLeft=1500\nTop=1500\nWidth=3000\nHeight=3000\n");
    EXPECT_EQ(w->pos(), QPoint(100, 100));
    EXPECT_EQ(w->size(), QSize(Rulesmith::kDesignWidth / 15, Rulesmith::kDesignHeight / 15))
        << "raised to the design size";
    w->show();
    w->resize(700, 500);
    // The info frame keeps its width and sits 2 pixels from the right edge. The list takes the
    // rest: it starts at 2, so its width is left - 2, and its height is 500 less a margin of 2
    // above and below.
    const int left = 700 - w->fraInfo->width() - 2;
    EXPECT_EQ(w->lstIni->geometry(), QRect(2, 2, left - 2, 496));
    EXPECT_EQ(w->fraInfo->pos(), QPoint(left, 2));
    EXPECT_EQ(w->pnlButtons->x(), left);
    // With 20 by 3 pixels the same sums would give the list a negative size.
    w->resize(20, 3);  // too small for the list: skipped without a message
    EXPECT_EQ(MsgBoxRecorder::Texts(), QStringList{kWarning});
}

TEST_F(RulesmithTest, RefusesAFolderOrAMissingPathAndWritesNothing) {
    QDir(DataDir()).mkpath("Folder.udc");
    const struct { QString path; const char* reason; } cases[] = {
        {DataFile("Folder.udc"), "it is a folder, not a contest file."},
        {DataFile("Missing.udc"), "there is no such file."},
        {DataFile("No Folder/Missing.udc"), "there is no such file."},
    };
    for (const auto& c : cases) {
        // Clearing for each case keeps the refusal at index 0 and stops messages from the case
        // before being counted.
        MsgBoxRecorder::Clear();
        Rulesmith w("\"" + c.path + "\"");
        // The refusal comes first and the usual warning follows, although no file was opened.
        EXPECT_EQ(MsgBoxRecorder::Texts(), QStringList({"Cannot open " + c.path + ": " + c.reason, kWarning}));
        EXPECT_EQ(MsgBoxRecorder::Boxes()[0].style, vbExclamation);
        EXPECT_EQ(w.CONFileName(), "");
        EXPECT_EQ(w.windowTitle(), "Rulesmith - ");
        EXPECT_EQ(w.lstIni->count(), 0);
        // Typing a key in does not make the refused path into a file.
        w.txtInfo[1]->setText("Contest");
        w.txtInfo[2]->setText("Name");
        w.txtInfo[3]->setText("X");
        QTest::mouseClick(w.cmdSetValue, Qt::LeftButton);
        // One click reports two failures here, against the single one that an empty key causes
        // when a file is open.
        EXPECT_EQ(MsgBoxRecorder::Texts().filter("Failed to set value.").size(), 2) << c.path.toStdString();
    }
    EXPECT_TRUE(QFileInfo(DataFile("Folder.udc")).isDir());
    // The folder must not only survive but also stay empty, so that nothing was written inside it
    // instead.
    EXPECT_TRUE(QDir(DataFile("Folder.udc")).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(DataFile("Missing.udc")));
    // The parent folder must not have been created either.
    EXPECT_FALSE(QFileInfo::exists(DataFile("No Folder")));
}

TEST_F(RulesmithTest, NulInASectionNameIsShownAsAnInvalidCharacter) {
    // The explicit length of 42 is needed because the text contains NULs; without it the array
    // would end at the first one, after "AuthorName=A".
    const QByteArray text("[Author]\nAuthorName=A\0B\n[Con\0test]\nName=X\n", 42);
    auto w = Open(text);
    const QString shown = QString("Con") + QChar(QChar::ReplacementCharacter) + "test";
    // The two NULs are treated differently: the value ends at its NUL and shows "A", while the
    // section name keeps its full length with a replacement character in that place.
    EXPECT_EQ(Lines(*w), QStringList({"[Author]", "AuthorName=A", "[" + shown + "]", "Name=X"}));
    // The key below the odd section is still found and read, so the altered name is for display
    // and the lookup works with it.
    EXPECT_EQ(Fields(*w), QStringList({shown, "Name", "X"}));
    EXPECT_EQ(Text(path), text) << "opening changes nothing";
}

TEST_F(RulesmithTest, OneRefreshReadsTheFileOnce) {
    // The list is filled from one reading: a change made behind it while it is being filled
    // cannot mix two versions of the file into one list, and a write is read back at once.
    auto w = Open("[A]\nk=1\n");
    cInifile ini;
    ini.SetPath(path);
    ini.SetSection("A");
    ini.SetKey("k");
    {
        // While this object lives, reads through ini come from one held copy of the file. The
        // overwrite on the next line is therefore invisible: k is still 1 and j is not listed.
        const cInifile::HeldReading reading(ini);
        WriteDataFile("My Contest.udc", "[A]\nk=2\nj=3\n");
        EXPECT_EQ(ini.Value(), "1");
        QStringList keys;
        int count = 0;
        ini.EnumerateCurrentSection(keys, count);
        EXPECT_EQ(keys, QStringList{"k"});
        QString value = "4";
        // The write goes into the file as it is now on disk, not into the held copy. That is why
        // j=3, added behind the reading, is still there afterwards.
        ini.SetValue(value);
        EXPECT_EQ(ini.Value(), "4") << "a write ends the shared reading";
        ini.SetKey("j");
        EXPECT_EQ(ini.Value(), "3");
    }
    // With the held reading gone, the next read must see this new content at once.
    WriteDataFile("My Contest.udc", "[A]\nk=5\n");
    ini.SetKey("k");
    EXPECT_EQ(ini.Value(), "5");
}

}  // namespace
