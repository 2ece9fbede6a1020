// The running program as an operator meets the digital window's keys: the entry windows are
// installed for the received-text windows, and Ctrl+K typed in a sound-card digital window is
// the "CW Key" command as digital transmit: the CW keyboard stays closed.

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <csignal>

#include "tests/digital_window/digital_walk.h"

namespace {

using EndToEnd::ProgramDriver;

class DigitalMouseWalk : public DigitalWalk {};

TEST_F(DigitalMouseWalk, TheEntryWindowsServeReceivedTextAndCtrlKLeavesTheCWKeyboardClosed) {
    SetSetting("Radio", "Digital 1 Type", "Soundcard");
    ProgramDriver program(home.path());
    StartUntilReady(program);
    ASSERT_FALSE(HasFailure());
    EXPECT_TRUE(program.Services().value(QStringLiteral("RxClickEntries")).toBool());
    Menu(program, QStringLiteral("mnu_Window"), QStringLiteral("mnu_WindowDigitalInterface1"));
    // The window gives the keyboard back to the entry window once its engine runs; the operator
    // clicks into its TX box to type there.
    ASSERT_TRUE(program.WaitFor([&](const QJsonObject& s) {
        // The caption names the port type and the engine once the engine runs.
        return EndToEnd::WindowCaptions(s, QStringLiteral("DigitalWindow"))
            .contains(QStringLiteral("Digital Interface Soundcard (MMVARI)"));
    })) << QJsonDocument(program.LastState()).toJson().toStdString();
    program.Click(QStringLiteral("rtfTx"));
    ASSERT_TRUE(program.WaitFor([&](const QJsonObject& s) {
        return ProgramDriver::ActiveClass(s) == QLatin1String("DigitalWindow");
    })) << QJsonDocument(program.LastState()).toJson().toStdString();
    program.Key(QStringLiteral("Ctrl+K"));
    const QJsonObject s = program.State();
    EXPECT_TRUE(EndToEnd::WindowCaptions(s, QStringLiteral("CWWindow")).isEmpty()) << QJsonDocument(s).toJson().toStdString();
    EXPECT_TRUE(ProgramDriver::ModalClass(s).isEmpty());
    EXPECT_EQ(ProgramDriver::ActiveClass(s), "DigitalWindow");
    ASSERT_TRUE(program.Signal(SIGTERM, 30000));
}

}  // namespace
