// The additional receive windows as an operator reaches them in the real program: Window >
// Digital Interface, then Setup > Add. RX Windows > Open twice; after the program is closed and
// started again in RTTY the two come back in their slots.

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <csignal>

#include "tests/digital_window/digital_walk.h"

namespace {

using EndToEnd::ProgramDriver;

class AddRxWindowsWalk : public DigitalWalk {
};

TEST_F(AddRxWindowsWalk, TwoOpenedFromTheMenuComeBackAfterARestartInRtty) {
    SetSetting("Radio", "Digital 1 Type", "Soundcard");
    // The sound-card engine's RTTY entry: the windows come back only in RTTY.
    SetSetting("Configurer", "PSKMODE1", "5");
    {
        ProgramDriver program(home.path());
        StartUntilReady(program);
        ASSERT_FALSE(HasFailure());
        OpenDigitalWindow(program);
        ASSERT_FALSE(HasFailure());
        for (int k = 1; k <= 2; ++k) {
            AddRxMenu(program, QStringLiteral("mnuOpenRXWindows"));
            ASSERT_FALSE(HasFailure());
            const QString name = QStringLiteral("DigitalMultiRXWindow1%1").arg(k);
            ASSERT_TRUE(program.WaitFor([&](const QJsonObject&) { return Shown(program, name); }))
                << name.toStdString() << " " << QJsonDocument(program.LastState()).toJson().toStdString();
        }
        ASSERT_TRUE(program.Signal(SIGTERM, 30000));
    }
    EXPECT_EQ(Setting("DigitalMultiRXWindow11", "IsOpen"), "True");
    EXPECT_EQ(Setting("DigitalMultiRXWindow12", "IsOpen"), "True");
    EXPECT_EQ(Setting("DigitalMultiRXWindow13", "IsOpen", "False"), "False");

    ProgramDriver program(home.path());
    StartUntilReady(program);
    ASSERT_FALSE(HasFailure());
    OpenDigitalWindow(program);
    ASSERT_FALSE(HasFailure());
    for (const char* name : {"DigitalMultiRXWindow11", "DigitalMultiRXWindow12"})
        EXPECT_TRUE(program.WaitFor([&](const QJsonObject&) { return Shown(program, QString::fromLatin1(name)); })) << name;
    EXPECT_FALSE(Shown(program, QStringLiteral("DigitalMultiRXWindow13")));
    ASSERT_TRUE(program.Signal(SIGTERM, 30000));
}

}  // namespace
