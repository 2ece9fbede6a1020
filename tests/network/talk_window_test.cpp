// The talk window: the target typed first is remembered for the next message, and a message
// to this computer itself stays in the box.

#include <gtest/gtest.h>

#include <QPlainTextEdit>
#include <QTest>

#include "network/globals.h"
#include "network/multi_op_manager.h"
#include "network/talk_window.h"

namespace {

// Each test types into the real talk box and sends with Return, then reads back the box and the
// global last target. Both globals the window works with are set before a test and cleared after
// it, so a target remembered in one test cannot start the next.
class TalkWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        gLastTalkTarget.clear();
        manager.SetMyStationNr(1);
        gMultiOpManager = &manager;
    }
    void TearDown() override {
        // The window outlives the test body, so it is looked up and deleted here, while the
        // manager global is still set.
        if (Talk* talk = Talk::Loaded()) delete talk;
        gMultiOpManager = nullptr;
        gLastTalkTarget.clear();
    }
    static void Send(Talk& talk, const QString& text) {
        talk.txtMessage->setPlainText(text);
        QTest::keyClick(talk.txtMessage, Qt::Key_Return);
    }
    MultiOpManager manager;
};

TEST_F(TalkWindowTest, TheTargetIsKeptAndAMessageToThisComputerStays) {
    Talk* talk = Talk::ShowTalk();
    EXPECT_EQ(talk->txtMessage->toPlainText(), QStringLiteral("*  "));
    EXPECT_EQ(talk->txtMessage->textCursor().position(), 3);

    Send(*talk, QStringLiteral("3 hello"));
    EXPECT_EQ(gLastTalkTarget, QStringLiteral("3 "));
    EXPECT_EQ(talk->txtMessage->toPlainText(), QStringLiteral("3  "));
    EXPECT_EQ(talk->txtMessage->textCursor().position(), 3);

    Send(*talk, QStringLiteral("* ok"));
    EXPECT_EQ(talk->txtMessage->toPlainText(), QStringLiteral("*  "));
    // Showing the open window again leaves one blank more than sending does: three after the star
    // instead of two.
    EXPECT_EQ(Talk::ShowTalk()->txtMessage->toPlainText(), QStringLiteral("*   "));

    Send(*talk, QStringLiteral("1 to myself"));
    EXPECT_EQ(talk->txtMessage->toPlainText(), QStringLiteral("1 to myself"));
}

}  // namespace
