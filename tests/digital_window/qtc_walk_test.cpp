// The WAE QTC panel in the real program: a new RTTY WAE log, the digital window opened from
// the Window menu, Ctrl+Z in the entry window opens the receive panel, and its Cancel closes it
// again. (Typing into the panel needs the digital window in front, which the test control's
// click does not bring about; the window tests type into it.)

#include <gtest/gtest.h>

#include <QJsonObject>
#include <csignal>

#include "tests/digital_window/digital_walk.h"

namespace {

using EndToEnd::ProgramDriver;

class QtcPanelWalk : public DigitalWalk {};

TEST_F(QtcPanelWalk, CtrlZInAnRttyWaeLogOpensTheReceivePanelAndCancelClosesIt) {
    SetSetting("Radio", "Digital 1 Type", "Soundcard");
    SetSetting("Configurer", "PSKMODE1", "5");  // the sound-card engine on its RTTY entry
    ProgramDriver program(home.path());
    StartAndFillStation(program);  // DL1ABC, in Europe
    ASSERT_FALSE(HasFailure());
    NewLog(program, QStringLiteral("WAERTTY"));
    ASSERT_FALSE(HasFailure());
    Menu(program, QStringLiteral("mnu_Window"), QStringLiteral("mnu_WindowDigitalInterface1"));
    ASSERT_TRUE(program.WaitFor([&](const QJsonObject&) {
        return program.Text(QStringLiteral("DigitalInterface")).value(QStringLiteral("found")).toBool();
    })) << ProgramDriver::ModalText(program.LastState()).toStdString();
    // The digital window hands the keyboard back to the entry window.
    ASSERT_TRUE(program.WaitFor([](const QJsonObject& s) {
        return s.value(QStringLiteral("active")).toObject().value(QStringLiteral("class")).toString() ==
               QLatin1String("EntryWindow");
    }));

    program.Click(QStringLiteral("CallSign"));
    program.Type(QStringLiteral("K1XYZ"));
    program.Key(QStringLiteral("Ctrl+Z"));
    ASSERT_TRUE(Shows(program, QStringLiteral("frQTC"), QStringLiteral("Receive QTC")))
        << TextOf(program, QStringLiteral("StatusPanel1")).toStdString();

    EXPECT_TRUE(Shows(program, QStringLiteral("StatusPanel1"), QStringLiteral("RQTC Mode")));
    EXPECT_TRUE(Shows(program, QStringLiteral("RXReady"), QStringLiteral("RX Ready")));
    // Cancel leaves the QTC mode and closes the panel.
    program.Click(QStringLiteral("cmdCancel"));
    EXPECT_TRUE(Shows(program, QStringLiteral("StatusPanel1"), QStringLiteral("QSO Mode")));
    EXPECT_TRUE(program.WaitFor([&](const QJsonObject&) {
        return !program.Text(QStringLiteral("frQTC")).value(QStringLiteral("found")).toBool();
    }));
    ASSERT_TRUE(program.Signal(SIGTERM, 30000));
}

}  // namespace
