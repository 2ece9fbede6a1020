// The message editor on a started program: line colours and the bold message part, which
// lines an edit colours again, the smallest size, Save into the file and the button set,
// Cancel after a change, Restore Default Messages and a missing file.

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>

#include "contest/contest.h"
#include "core/file_utils.h"
#include "core/window_persistence.h"
#include "logdb/contest_table.h"
#include "logdb/message_files.h"
#include "messages/msg_form.h"
#include "platform/data_folder.h"
#include "platform/msg_box.h"
#include "tests/entry/logging_road_fixture.h"

namespace {

using LoggingRoadTest::RoadTest;
using Platform::MsgBoxRecorder;

// Runs the message editor against a contest log opened by the RoadTest fixture. Open writes a
// message file, names it as the contest's CW file and loads it into a form; the tests then edit
// the text, press the buttons and compare the file, the send buttons and the recorded message
// boxes. Message boxes are answered from MsgBoxRecorder, so an answer must be queued before the
// click that asks for it. The form's type and mode are set before LoadMessages is called.
class MsgFormTest : public RoadTest {
protected:
    void SetUp() override {
        RoadTest::SetUp();
        // A fatal failure in the base SetUp only returns from that function, so it has to be
        // tested here before the log is opened.
        if (HasFatalFailure()) return;
        OpenLog("CQWWCW");
        w->RunBox->setChecked(true);
    }
    void TearDown() override {
        // The form goes first, while the program that the base class takes down is still there.
        form.reset();
        RoadTest::TearDown();
    }
    // The CW editor on the file, shown without modality so the test can work in it.
    MsgForm* Open(const QByteArray& contents, const QString& name = "edit cw.mc") {
        WriteDataFile(name, contents);
        gStation->CurrentContest()->SetCWMessages(name);
        form = std::make_unique<MsgForm>();
        form->SetMsgFormType(1);
        form->SetMode("CW");
        // A fatal ASSERT needs a function returning void, so a failed load is only noted here and
        // the test goes on. The returned pointer is borrowed; the fixture's form member owns the
        // editor.
        EXPECT_TRUE(form->LoadMessages());
        form->show();
        return form.get();
    }
    // Colour and boldness of each character of a line: "c" normal, "B" bold; the line's colour.
    std::pair<QColor, QString> Look(int line) const {
        const QTextBlock block = form->MessageText->document()->findBlockByNumber(line);
        QColor colour;
        QString weights;
        // Each fragment is a stretch of equal formatting and adds one letter per character, so
        // "R1,CQ" with a bold message part gives "cccBB". The first fragment sets the line's
        // colour and the others must match it. An empty line gives an invalid colour and an empty
        // string.
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            if (!colour.isValid()) colour = f.charFormat().foreground().color();
            EXPECT_EQ(f.charFormat().foreground().color(), colour) << line;
            weights += QString(f.length(), f.charFormat().fontWeight() >= QFont::Bold ? 'B' : 'c');
        }
        return {colour, weights};
    }
    QByteArray ReadBytes(const QString& name) {
        QFile f(DataFile(name));
        // The marker keeps a file that cannot be opened apart from an empty one.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    std::unique_ptr<MsgForm> form;
};

TEST_F(MsgFormTest, LinesShowCommentsRunAndSearchAndPounceKeys) {
    QByteArray file = "# Run\r\n";
    for (int i = 1; i <= 12; ++i) file += "R" + QByteArray::number(i) + ",CQ\r\n";
    file += "# S&P\r\nSP1,TU 5NN\r\nNOCOMMA\r\n";
    Open(file);
    EXPECT_EQ(Look(0), std::make_pair(MsgForm::CommentColor(), QString(5, 'c')));
    EXPECT_EQ(Look(1), std::make_pair(MsgForm::RunColor(), QString("cccBB")));
    EXPECT_EQ(Look(12).first, MsgForm::RunColor());
    EXPECT_EQ(Look(13).first, MsgForm::CommentColor());  // comments are not counted
    EXPECT_EQ(Look(14), std::make_pair(MsgForm::SearchAndPounceColor(), QString("ccccBBBBBB")));
    // Without a comma there is no message part, so nothing is bold.
    EXPECT_EQ(Look(15), std::make_pair(MsgForm::SearchAndPounceColor(), QString(7, 'c')));
    EXPECT_EQ(MsgForm::CommentColor(), QColor(0, 124, 1));
    EXPECT_TRUE(form->windowTitle().startsWith("CW Message Editor - File: ")) << form->windowTitle().toStdString();
    EXPECT_FALSE(form->IsModified());

    // A typed character colours its line again; a paste of several lines colours them all.
    QTextCursor c(form->MessageText->document()->findBlockByNumber(1));
    c.movePosition(QTextCursor::EndOfBlock);
    form->MessageText->setTextCursor(c);
    QTest::keyClick(form->MessageText, Qt::Key_Q);
    EXPECT_EQ(form->LinesColouredAtLastChange(), 1);
    EXPECT_EQ(Look(1), std::make_pair(MsgForm::RunColor(), QString("cccBBB")));
    EXPECT_TRUE(form->IsModified());
    QApplication::clipboard()->setText("# new\nX,Y");
    form->MessageText->paste();
    EXPECT_EQ(form->LinesColouredAtLastChange(), form->MessageText->document()->blockCount());
    EXPECT_EQ(Look(2).first, MsgForm::RunColor());  // "X,Y", the pasted second line
}

TEST_F(MsgFormTest, TheWindowKeepsItsSmallestSize) {
    Open("CQ,CQ\r\n");
    form->resize(40, 30);
    // Lets pending resize events run before the sizes are read.
    QCoreApplication::processEvents();
    EXPECT_EQ(form->width(), SharedCode::TwipsToPixels(MsgForm::kMinSize));
    EXPECT_EQ(form->height(), SharedCode::TwipsToPixels(MsgForm::kMinSize));
    EXPECT_GE(SharedCode::PixelsToTwips(form->CloseBtn->x()), MsgForm::kCancelMinLeft);
    form->resize(SharedCode::TwipsToPixels(9000), SharedCode::TwipsToPixels(5000));
    QCoreApplication::processEvents();
    EXPECT_EQ(form->CloseBtn->y(), form->SaveBtn->y());
    // A twip is 1/1440 inch, so the tolerance of 15 twips is one pixel at 96 dots per inch. The
    // next check allows one pixel for the same rounding.
    EXPECT_NEAR(SharedCode::PixelsToTwips(form->SaveBtn->y() - form->Legend->y()), 125, 15);
    EXPECT_NEAR(form->MessageText->width(), SharedCode::TwipsToPixels(9000 - 200), 1);
}

TEST_F(MsgFormTest, SaveWritesTheFileAndTheButtonSetAndListsMacroProblems) {
    Open("CQ,CQ TEST * TEST\r\nTU,TU\r\n");
    QTextCursor c(form->MessageText->document()->findBlockByNumber(1));
    c.movePosition(QTextCursor::EndOfBlock);
    // The blanks on both sides matter: the inner one is kept and the one at the end of the line
    // must be gone from the file, the button set and the button's Tag.
    c.insertText(" {NOSUCHMACRO} ");
    form->SaveBtn->click();
    EXPECT_EQ(ReadBytes("edit cw.mc"), "CQ,CQ TEST * TEST\r\nTU,TU {NOSUCHMACRO}\r\n");
    const auto rows = TovoLoggerCommon::MacroRows(TovoLoggerCommon::kCWButtons);
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[1].message, "TU {NOSUCHMACRO}");
    EXPECT_EQ(w->sendBtn[1]->property("Tag").toString(), "TU {NOSUCHMACRO}");
    EXPECT_FALSE(form->IsModified());
    ASSERT_EQ(MsgBoxRecorder::Boxes().size(), 1u);
    EXPECT_EQ(MsgBoxRecorder::Boxes()[0].title, "Macro Problems");
    // Lines and columns count from 1 here, and the column covers the whole line: in "TU,TU
    // {NOSUCHMACRO}" the brace is the seventh character. The problem is only reported; the file
    // has been written all the same.
    EXPECT_TRUE(MsgBoxRecorder::Boxes()[0].text.contains("Line 2, column 7: ")) << MsgBoxRecorder::Boxes()[0].text.toStdString();
}

// The shipped digital messages hold the digital window's {TX} and {RX} on every line: the
// digital editor knows them and saves without a word; a CW message holding {RX} is told.
TEST_F(MsgFormTest, ShippedDigitalMessagesKeyAndSaveWithoutMacroProblems) {
    QFile shipped(qEnvironmentVariable("TOVO_SOURCE_DIR") + QStringLiteral("/data/Digi Default Messages.mc"));
    ASSERT_TRUE(shipped.open(QIODevice::ReadOnly)) << shipped.fileName().toStdString();
    const QByteArray messages = shipped.readAll();
    int sending = 0;
    for (const QByteArray& line : messages.split('\n')) {
        if (line.startsWith('#') || !line.contains(',')) continue;
        ++sending;
        EXPECT_TRUE(line.contains(",{TX}") && line.trimmed().endsWith("{RX}")) << line.constData();
    }
    // The count makes sure the loop did check lines, since a file with no commas would pass it
    // without a single comparison.
    EXPECT_EQ(sending, 24);
    WriteDataFile("edit digi.mc", messages);
    gStation->CurrentContest()->SetDigiMessages("edit digi.mc");
    form = std::make_unique<MsgForm>();
    form->SetMsgFormType(1);
    form->SetMode("Digi");
    ASSERT_TRUE(form->LoadMessages());
    form->show();
    form->SaveBtn->click();
    EXPECT_TRUE(MsgBoxRecorder::Boxes().empty()) << MsgBoxRecorder::Texts().join(" | ").toStdString();
    // Destroys the digital editor before Open builds the next one; assigning over the pointer
    // would create the new form while the old one still existed.
    form.reset();
    Open("TU,TU {RX}\r\n");
    form->SaveBtn->click();
    ASSERT_EQ(MsgBoxRecorder::Boxes().size(), 1u);
    EXPECT_TRUE(MsgBoxRecorder::Boxes()[0].text.contains("\"{RX}\" is not a macro")) << MsgBoxRecorder::Boxes()[0].text.toStdString();
}

TEST_F(MsgFormTest, CancelAfterAChangeAsksAndNoKeepsFileAndButtons) {
    Open("CQ,CQ TEST\r\n");
    // Taken after loading, so that the later comparison shows the effect of Cancel alone.
    const auto before = TovoLoggerCommon::MacroRows(TovoLoggerCommon::kCWButtons);
    form->MessageText->insertPlainText("X");
    MsgBoxRecorder::QueueAnswer(vbNo);
    form->CloseBtn->click();
    ASSERT_EQ(MsgBoxRecorder::Boxes().size(), 1u);
    EXPECT_EQ(MsgBoxRecorder::Boxes()[0].title, "Save Changes?");
    EXPECT_EQ(ReadBytes("edit cw.mc"), "CQ,CQ TEST\r\n");
    EXPECT_EQ(TovoLoggerCommon::MacroRows(TovoLoggerCommon::kCWButtons), before);
    // Open set the type to 1; closing the editor puts it back to 0.
    EXPECT_EQ(form->MsgFormType(), 0);
}

TEST_F(MsgFormTest, RestoreDefaultMessagesAsksFirstForAContestWithItsOwnFile) {
    Open("MINE,MINE\r\n", "own cw.mc");
    MsgBoxRecorder::QueueAnswer(vbNo);
    form->mnu_RestoreDefaultMessages_Click();
    ASSERT_EQ(MsgBoxRecorder::Boxes().size(), 1u);
    EXPECT_EQ(MsgBoxRecorder::Boxes()[0].title, "Do you want to replace the file association?");
    EXPECT_EQ(gStation->CurrentContest()->CWMessages(), "own cw.mc");

    MsgBoxRecorder::Clear();
    MsgBoxRecorder::QueueAnswer(vbYes);
    form->mnu_RestoreDefaultMessages_Click();
    const QByteArray master = ReadBytes("Donotedit1.CW");
    // Without this check two missing files would both read as "<missing>" and compare equal below.
    ASSERT_NE(master, "<missing>");
    EXPECT_EQ(ReadBytes("CW Default Messages.mc"), master);
    EXPECT_EQ(ReadBytes("own cw.mc"), "MINE,MINE\r\n");
    // Yes changes the association both in the contest object and in the log database, and leaves
    // the contest's own file as it was. The first button must then read "CQ" from the default
    // file, where the own file had "MINE".
    EXPECT_EQ(gStation->CurrentContest()->CWMessages(), "CW Default Messages.mc");
    EXPECT_EQ(DBInterface::GetMessageFileName("CQWWCW", DBInterface::kCWMessages), "CW Default Messages.mc");
    EXPECT_EQ(w->sendBtn[0]->text(), "CQ");
    EXPECT_FALSE(form->IsModified());

    // On the default file itself the other question is asked.
    MsgBoxRecorder::Clear();
    MsgBoxRecorder::QueueAnswer(vbNo);
    form->mnu_RestoreDefaultMessages_Click();
    ASSERT_EQ(MsgBoxRecorder::Boxes().size(), 1u);
    EXPECT_EQ(MsgBoxRecorder::Boxes()[0].title, "Do you want to reset your default messages?");
}

TEST_F(MsgFormTest, AMissingFileKeepsTheEditorClosed) {
    gStation->CurrentContest()->SetCWMessages("gone.mc");
    // Built locally because Open writes the file first and expects the load to succeed.
    MsgForm editor;
    editor.SetMsgFormType(1);
    editor.SetMode("CW");
    EXPECT_FALSE(editor.LoadMessages());
    ASSERT_EQ(MsgBoxRecorder::Boxes().size(), 1u);
    EXPECT_EQ(MsgBoxRecorder::Boxes()[0].title, "Missing File");
    EXPECT_EQ(MsgBoxRecorder::Boxes()[0].text,
              "File: " + Platform::DataPath("gone.mc") +
                  " not found or invalid. Open Contest Setup, select Associated Files tab to correct.");
}

}  // namespace
