// A contest file written by hand, opened in rulesmith, every key set again and the file saved
// under a new name: the logger reads the same contest from both.

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "contest-file-editor/rulesmith_window.h"
#include "contests/user_def_contest.h"
#include "core/globals.h"
#include "platform/file_dialog.h"
#include "tests/support/program_state_fixture.h"

namespace {

// The keys take several written forms: an indented lower-case name with blanks around its value, a
// quoted value, a number followed by a word. [Contest] holds twelve keys and the test checks that
// count, so adding or dropping a key here means changing the number there too.
const QByteArray kRoundTripHandWritten =
    "; written by hand\r\n"
    "[Contest]\r\n"
    "  name = club run \r\n"
    "DisplayName=\"Club Sprint\"\r\n"
    "PointsPerContact = MYCOUNTRY, 1, CW, 3\r\n"
    "MultSqlString=country band\r\n"
    "IsMultPer=1\r\n"
    "NumMults=2 mults\r\n"
    "ShowWarcBands=True\r\n"
    "ResetMultsEverySession=1\r\n"
    "StartOfContest=7, 36\r\n"
    "CabrilloFormat=99\r\n"
    "CabrilloString=SNT, 3, SentNR, 4, CallSign, 13\r\n"
    "MultMult2=3\r\n"
    "[Author]\r\n"
    "AuthorName=Club\r\n";

class UdcRoundTripTest : public TestSupport::ProgramStateTest {
protected:
    // The dialog recorder, the loaded contest and gMultsEverySession are global, so they outlive
    // the test; they are put back here, before the base fixture takes down its own state.
    void TearDown() override {
        Platform::FileDialogRecorder::Clear();
        UserDefContest::Reset();
        gMultsEverySession = true;
        ProgramStateTest::TearDown();
    }
    // The loader takes no path argument and reads CurrentFile, so that is set first. The settings
    // are returned by value: a second Load overwrites UdcSettings but leaves the earlier result as
    // it was, which is what lets two files be compared.
    static UserDefContest::Settings Load(const QString& path) {
        UserDefContest::CurrentFile = path;
        UserDefContest::LoadUserDefinedContest();
        return UserDefContest::UdcSettings;
    }
};

TEST_F(UdcRoundTripTest, AFileSavedByRulesmithLoadsAsTheHandWrittenOne) {
    const QString original = WriteDataFile("UserDefinedContests/club.udc", kRoundTripHandWritten);
    const QString saved = DataFile("UserDefinedContests/saved.udc");
    {
        // The quotation marks are part of the argument, as around a path on a command line. The
        // enclosing block ends the editor's life before either file is loaded.
        Rulesmith editor("\"" + original + "\"");
        // Every key of [Contest] is chosen and set again with the value the editor shows.
        QStringList keys;
        // Each section heading sets the flag anew, so AuthorName under [Author] is not collected.
        bool inContest = false;
        for (int i = 0; i < editor.lstIni->count(); ++i) {
            const QString line = editor.lstIni->item(i)->text();
            if (line.startsWith('[')) inContest = line == "[Contest]";
            else if (inContest && line.contains('=')) keys << line.section('=', 0, 0);
        }
        ASSERT_EQ(keys.size(), 12);
        // The row is looked up again for each key, so the test does not depend on row numbers
        // staying the same after a value is set.
        for (const QString& key : keys) {
            bool inSection = false;
            for (int i = 0; i < editor.lstIni->count(); ++i) {
                const QString line = editor.lstIni->item(i)->text();
                if (line.startsWith('[')) inSection = line == "[Contest]";
                if (inSection && line.section('=', 0, 0) == key) {
                    editor.lstIni->setCurrentRow(i);
                    break;
                }
            }
            // Were a key not found, the previous row would stay selected; this check stops the
            // test before the wrong key is set.
            ASSERT_EQ(editor.txtInfo[2]->text(), key);
            QTest::mouseClick(editor.cmdSetValue, Qt::LeftButton);
        }
        // Queued before the click, because the dialog opens while the click is being handled.
        Platform::FileDialogRecorder::QueueAnswer(saved);
        QTest::mouseClick(editor.cmdSaveAs, Qt::LeftButton);
        ASSERT_EQ(editor.CONFileName(), saved);
    }
    const UserDefContest::Settings fromSaved = Load(saved);
    const UserDefContest::Settings fromHand = Load(original);
    EXPECT_TRUE(fromSaved == fromHand);
    // The name is trimmed and put in capitals on loading, while DisplayName keeps its case and
    // loses only its quotes.
    EXPECT_EQ(fromSaved.Name.toStdString(), "CLUB RUN");
    EXPECT_EQ(fromSaved.DisplayName.toStdString(), "Club Sprint");
    EXPECT_EQ(fromSaved.NumMults, 2);
    // The array counts from zero: the key MultMult2 fills element 1.
    EXPECT_EQ(fromSaved.MultMult[1], 3);
    EXPECT_TRUE(UserDefContest::LastProblems().isEmpty());
}

}  // namespace
