/*
 * Checks that message and input boxes get their answers without a user: from the default button or
 * text, or from answers queued beforehand. The recorder keeps the boxes shown, so a test can look
 * at their number, titles and texts afterwards.
 */
#include <gtest/gtest.h>

#include "platform/msg_box.h"
#include "tests/support/program_state_fixture.h"

using Platform::MsgBoxRecorder;

namespace {

class MsgBoxTest : public TestSupport::ProgramStateTest {};

TEST_F(MsgBoxTest, RecordsAndAnswersWithDefaultButton) {
    struct Case { int style; int expected; };
    const Case cases[] = {
        {vbOKOnly, vbOK},
        {vbYesNo, vbYes},
        {vbYesNo + vbDefaultButton2, vbNo},
        {vbYesNoCancel + vbDefaultButton3, vbCancel},
        {vbRetryCancel + vbCritical, vbRetry},
        {vbAbortRetryIgnore + vbDefaultButton3, vbIgnore},
    };
    for (const auto& c : cases) EXPECT_EQ(MsgBox("q", c.style, "T"), c.expected) << c.style;
    EXPECT_EQ(MsgBoxRecorder::Boxes().size(), std::size(cases));
    EXPECT_EQ(MsgBoxRecorder::Boxes().front().title, "T");
}

TEST_F(MsgBoxTest, ScriptedAnswersAreUsedInOrder) {
    MsgBoxRecorder::QueueAnswer(vbNo);
    MsgBoxRecorder::QueueInput("QA1BC");
    EXPECT_EQ(MsgBox("Log it?", vbYesNo), vbNo);
    EXPECT_EQ(InputBox("Call?", "", "x"), "QA1BC");
    // The one queued input went to the first InputBox, so this one falls back to its own default
    // text.
    EXPECT_EQ(InputBox("Again?", "", "dflt"), "dflt");
    EXPECT_EQ(MsgBoxRecorder::Texts(), QStringList({"Log it?", "Call?", "Again?"}));
}

}  // namespace
