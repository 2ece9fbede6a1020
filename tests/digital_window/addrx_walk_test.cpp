// The additional receive windows as an operator reaches them in the real program: Window >
// Digital Interface, then Setup > Add. RX Windows > Open twice; after the program is closed and
// started again in RTTY the two come back in their slots.

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <csignal>

#include "tests/support/program_walk.h"

namespace {

using EndToEnd::ProgramDriver;

class AddRxWindowsWalk : public EndToEnd::ProgramWalk {
protected:
    static bool Shown(ProgramDriver& program, const QString& name) {
        return program.Text(name).value(QStringLiteral("found")).toBool();
    }
    static void OpenDigitalWindow(ProgramDriver& program) {
        Menu(program, QStringLiteral("mnu_Window"), QStringLiteral("mnu_WindowDigitalInterface1"));
        ASSERT_TRUE(program.WaitFor([&](const QJsonObject&) { return Shown(program, QStringLiteral("DigitalInterface#1")); }))
            << ProgramDriver::ModalText(program.LastState()).toStdString();
    }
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
            program.ClickAt(QStringLiteral("MenuBar"), 18, 10);
            ASSERT_TRUE(program.WaitFor([](const QJsonObject& s) {
                return s.value(QStringLiteral("popup")).toObject().contains(QStringLiteral("class"));
            })) << "the Setup menu did not open";
            program.Click(QStringLiteral("Add. RX Windows"));
            ASSERT_TRUE(program.WaitFor([](const QJsonObject& s) {
                return s.value(QStringLiteral("popup")).toObject().value(QStringLiteral("name")).toString() == "mnuaddrxwin";
            })) << QJsonDocument(program.LastState()).toJson().toStdString();
            program.Click(QStringLiteral("mnuOpenRXWindows"));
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
