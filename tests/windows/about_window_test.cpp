/*
 * Checks the About window's texts, height and OK button, and the message boxes that ask for a
 * station's role. The About tests use a settings fixture with an open database and a global
 * station, and build a new window after changing what it should show. The box tests switch the
 * message box recorder off, so that real modal boxes appear and a timer armed beforehand reads and
 * clicks them. The last part switches recording on again and works with a queued answer instead.
 */
#include "windows/about_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

#include "core/custom_msg_box.h"
#include "core/globals.h"
#include "station/station.h"
#include "core/version.h"
#include "core/window_persistence.h"
#include "logdb/lookup_table.h"
#include "platform/msg_box.h"
#include "tests/core/qstring_print.h"
#include "tests/core/settings_fixture.h"

namespace {

using Platform::MsgBoxRecorder;

class AboutTest : public SettingsTest::SettingsFixture {
protected:
    // The base fixture comes first, as the database is opened on top of it. gStation then points
    // at this fixture's own member.
    void SetUp() override {
        SettingsFixture::SetUp();
        OpenDatabase();
        station.SetMyCall("K1ABC");
        gStation = &station;
    }
    void TearDown() override {
        // Cleared before the station member is destroyed, so the global is not left pointing at a
        // dead object.
        gStation = nullptr;
        SettingsFixture::TearDown();
    }
    Station station;
};

TEST_F(AboutTest, ShowsVersionCallAndTheDataFilesState) {
    {
        About about;
        EXPECT_EQ(about.windowTitle(), "About Tovo Logger");
        EXPECT_EQ(about.Label4->text(), "K1ABC");
        EXPECT_TRUE(about.Label1[1]->text().startsWith(CommonWithVemb::VersionString()));
        EXPECT_TRUE(about.Label2->text().startsWith(station.StationDescription() + "\r\n"));
        EXPECT_TRUE(about.Label2->text().endsWith("\r\nMaster.DTA is missing.\r\nUsing CTYDAT dated: Unknown - use "
                                                  "Tools/Reload CTY.DAT to set"))
            << about.Label2->text().toStdString();
        EXPECT_FALSE(about.Label1[2]->text().isEmpty());
        EXPECT_EQ(about.Label3->text().count("+ "), 3);
    }
    // The earlier window is gone with its scope; a new one is built after the file and date exist.
    // The 1234 bytes written here are the size expected in the text.
    WriteDataFile("Master.DTA", QByteArray(1234, 'x'));
    DBInterface::SetCountryFileDate("2026-11-30 08:15:00");
    About about;
    const QString text = about.Label2->text();
    EXPECT_TRUE(text.contains("\r\nMaster.DTA: ")) << text.toStdString();
    EXPECT_TRUE(text.contains("- 1234 Bytes\r\nUsing CTYDAT dated: 2026-11-30 08:15:00")) << text.toStdString();
}

TEST_F(AboutTest, IsShorterWhileTheLogWindowIsClosedAndClosesWithOK) {
    // Built before any widget named "Log" exists, and the second window after one does. The log
    // widget is never shown: its existence under that name is enough for the full height.
    About without;
    QWidget log;
    log.setObjectName("Log");
    About with;
    // Heights are whole pixels, so the difference converted to twips may be off by up to one
    // pixel's worth.
    EXPECT_NEAR(SharedCode::PixelsToTwips(with.height() - without.height()), About::kShortenedByTwips,
                SharedCode::kTwipsPerPixel);
    // The shortened window hides its lower part; the full one shows the OK button whole.
    EXPECT_LE(with.Command1[0]->geometry().bottom(), with.height());

    with.show();
    QTest::mouseClick(with.Command1[0], Qt::LeftButton);
    EXPECT_FALSE(with.isVisible());
}

// Seen in a box that was shown, and the button clicked there.
struct SeenBox {
    QString title, text, defaultLabel;
    QStringList labels;
};

// Must be called before the box is opened, since a modal box blocks its caller until answered. The
// timer fires inside the box's own event loop; if no message box is up yet, it arms itself again
// for 10 ms later. The seen object has to outlive the click.
void ClickWhenShown(int buttonIndex, SeenBox* seen) {
    QTimer::singleShot(10, [=] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) {
            ClickWhenShown(buttonIndex, seen);
            return;
        }
        // Everything is read before the click, because the click ends the box.
        seen->title = box->windowTitle();
        seen->text = box->text();
        seen->defaultLabel = box->defaultButton() ? box->defaultButton()->text() : QString();
        for (QAbstractButton* b : box->buttons()) seen->labels << b->text();
        QTest::mouseClick(box->buttons().value(buttonIndex), Qt::LeftButton);
    });
}

class StationAssignmentBox : public ::testing::Test {
protected:
    // With recording on, a box is noted and answered without being shown, so it is off here to get
    // real ones; TearDown restores it for the tests that follow.
    void SetUp() override { MsgBoxRecorder::SetRecording(false); }
    void TearDown() override {
        MsgBoxRecorder::SetRecording(true);
        MsgBoxRecorder::Clear();
    }
};

TEST_F(StationAssignmentBox, ShowsTheProgramsWordingAndAnswersThreeFourFive) {
    struct Case {
        std::function<int()> ask;
        QString title, text;
        QStringList labels;
    };
    const Case cases[] = {
        {CustomMsgBox::AskRun1OrRun2, "Multi-Two Station Assignment",
         "Choose whether this Multi-Two station is Run 1 or Run 2", {"Run 1", "Run 2", "Last Used"}},
        {CustomMsgBox::AskRunOrMult, "Multi-Single Station Assignment",
         "Choose whether this Multi-Single station is Run or Mult", {"Run", "Mult", "Last Used"}},
    };
    for (const Case& c : cases) {
        for (int button = 0; button < 3; ++button) {
            SCOPED_TRACE(c.title.toStdString() + " button " + std::to_string(button));
            SeenBox seen;
            ClickWhenShown(button, &seen);
            // The buttons answer as vbAbort, vbRetry and vbIgnore, 3 to 5 from left to right:
            // clicking "Mult", index 1, returns 4.
            EXPECT_EQ(c.ask(), 3 + button);
            EXPECT_EQ(seen.title, c.title);
            EXPECT_EQ(seen.text, c.text);
            EXPECT_EQ(seen.labels, c.labels);
            EXPECT_EQ(seen.defaultLabel, "Last Used");
        }
    }
    // Recorded (a test of the whole program scripts it): the box's texts and the scripted answer.
    MsgBoxRecorder::SetRecording(true);
    // vbRetry is 4, so the recorded call gives the same answer as a click on the middle button.
    MsgBoxRecorder::QueueAnswer(vbRetry);
    EXPECT_EQ(CustomMsgBox::AskRunOrMult(), 4);
    ASSERT_EQ(MsgBoxRecorder::Boxes().size(), 1u);
    EXPECT_EQ(MsgBoxRecorder::Boxes()[0].title, "Multi-Single Station Assignment");
    EXPECT_EQ(MsgBoxRecorder::Boxes()[0].labels, QStringList({"Run", "Mult", "Last Used"}));
    // The one queued answer was used up above, so this box falls back to its default button, whose
    // answer is vbIgnore, 5.
    EXPECT_EQ(CustomMsgBox::ShowRelabelledBox(), vbIgnore) << "the third button is the default";
}

}  // namespace
