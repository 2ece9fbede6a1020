// The digital window's menus as an operator reaches them in the real program: Window > Digital
// Interface, then the window's own Setup menu with the mouse: the text output started, the
// settings dialog saved (both windows' engines start again, the running output goes on), the
// output stopped.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <csignal>

#include "tests/digital_window/digital_walk.h"

namespace {

using EndToEnd::ProgramDriver;

class DigitalMenusWalk : public DigitalWalk {
protected:
    // The day's output file of window 1 (whatever the day), or "" while there is none.
    QByteArray OutputFile() const {
        const QStringList found = QDir(home.path()).entryList({QStringLiteral("*DigitalInterface1Output.txt")}, QDir::Files);
        if (found.size() != 1) return {};
        QFile f(home.filePath(found.first()));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

TEST_F(DigitalMenusWalk, TheSetupMenuStartsTheTextOutputSavesTheSettingsAndStopsTheOutput) {
    SetSetting("Radio", "Digital 1 Type", "Soundcard");
    ProgramDriver program(home.path());
    StartUntilReady(program);
    ASSERT_FALSE(HasFailure());
    Menu(program, QStringLiteral("mnu_Window"), QStringLiteral("mnu_WindowDigitalInterface1"));
    ASSERT_TRUE(program.WaitFor([&](const QJsonObject&) { return Shown(program, QStringLiteral("DigitalInterface#1")); }))
        << ProgramDriver::ModalText(program.LastState()).toStdString();

    SetupMenu(program, QStringLiteral("mnuTextOutput"));
    ASSERT_FALSE(HasFailure());
    ASSERT_TRUE(EndToEnd::Eventually([&] { return OutputFile().count("Output Started: ") == 1; }))
        << OutputFile().toStdString();
    EXPECT_TRUE(OutputFile().startsWith("\r\n\r\nOutput Started: "));

    // Settings: the dialog, its Save, and both windows' engines started again; the window
    // stays, and so does its running output.
    SetupMenu(program, QStringLiteral("mnusettings"));
    ASSERT_FALSE(HasFailure());
    ASSERT_TRUE(program.WaitFor([](const QJsonObject& s) { return ProgramDriver::ModalClass(s) == "DigitalInterfaceSetup"; }))
        << QJsonDocument(program.LastState()).toJson().toStdString();
    program.Click(QStringLiteral("cmdSave0"));
    ASSERT_TRUE(program.WaitFor([](const QJsonObject& s) { return ProgramDriver::ModalClass(s).isEmpty(); }));
    ASSERT_TRUE(program.WaitFor([&](const QJsonObject&) { return Shown(program, QStringLiteral("DigitalInterface#1")); }));
    EXPECT_EQ(Setting("Configurer", "DI1TextOutput"), "True");

    SetupMenu(program, QStringLiteral("mnuTextOutput"));
    ASSERT_FALSE(HasFailure());
    ASSERT_TRUE(EndToEnd::Eventually([&] { return OutputFile().count("Output Stopped: ") == 1; }))
        << OutputFile().toStdString();
    EXPECT_EQ(OutputFile().count("Output Started: "), 1) << "one output from its start to its stop";
    EXPECT_TRUE(OutputFile().endsWith("Z \r\n\r\n\r\n"));
    EXPECT_EQ(Setting("Configurer", "DI1TextOutput", "False"), "False");
    ASSERT_TRUE(program.Signal(SIGTERM, 30000));
}

}  // namespace
