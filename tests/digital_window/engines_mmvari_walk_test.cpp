// The real program with MMVARI as window 1's last engine: Window > Digital Interface opens the
// window and its MMVARI engine window "PSK Engine" with its controls; the program has no MMVARI
// modem, so the status line says so and nothing is sent. Tools > Save Window Positions keeps
// the engine window's place with the other windows. Multi-channel receive left on at the last
// end opens the browser again, on the program's own browser services.

#include <gtest/gtest.h>

#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <csignal>

#include "platform/ini_file.h"
#include "tests/digital_window/digital_walk.h"

namespace {

using EndToEnd::ProgramDriver;

class EnginesMmvariWalk : public DigitalWalk {
protected:
    static bool Listed(const QJsonObject& state, const QString& entry) {
        for (const auto& w : state.value(QStringLiteral("windows")).toArray())
            if (w.toString() == entry) return true;
        return false;
    }
};

TEST_F(EnginesMmvariWalk, WindowOneWithMmvariShowsPskEngineWithItsControlsAndKeepsItsPlace) {
    SetSetting("Radio", "Digital 1 Type", "Soundcard");
    SetSetting("Configurer", "DI1LastUsedInterface", "MMVARI");
    // No fldigi either: with no engine that runs here the stored MMVARI stays and says so.
    SetSetting("Radio", "Fldigi1Path", QStringLiteral("/nonexistent/fldigi"));
    // Multi-channel receive was on when the program last ended.
    SetSetting("Configurer", "PSKUseMultiRX", "True");
    ProgramDriver program(home.path());
    StartUntilReady(program);
    ASSERT_FALSE(HasFailure());
    EXPECT_TRUE(program.Services().value(QStringLiteral("MmvariMultiRXServices")).toBool());
    Menu(program, QStringLiteral("mnu_Window"), QStringLiteral("mnu_WindowDigitalInterface1"));
    ASSERT_TRUE(program.WaitFor([&](const QJsonObject& s) {
        return Listed(s, QStringLiteral("PskEngineWindow:PSK Engine")) && Shown(program, QStringLiteral("PSKEngine"));
    })) << ProgramDriver::ModalText(program.LastState()).toStdString();
    // The engine window opens its browser again, on the program's own services for its text; the
    // status line still says that no modem runs.
    ASSERT_TRUE(program.WaitFor([&](const QJsonObject& s) {
        return Listed(s, QStringLiteral("MMVARIRXBrowser:MMVARI Multi-RX Browser-1")) && Shown(program, QStringLiteral("rtfRX10"));
    })) << ProgramDriver::ModalText(program.LastState()).toStdString();
    for (const char* control : {"XMMVView", "BtnTX", "BtnAFC0", "ModeSelect0"})
        EXPECT_TRUE(Shown(program, QString::fromLatin1(control))) << control;
    EXPECT_TRUE(Shows(program, QStringLiteral("StatusPanel1"), QStringLiteral("MMVARI: not available")))
        << TextOf(program, QStringLiteral("StatusPanel1")).toStdString();
    EXPECT_TRUE(ProgramDriver::ModalClass(program.State()).isEmpty());

    // The digital window hands the keyboard back to the entry window, whose menu is used.
    ASSERT_TRUE(program.WaitFor(EndToEnd::IsEntryWindowReady, 30000));
    Menu(program, QStringLiteral("mnu_Tools"), QStringLiteral("mnu_ToolsSaveWindowPositions"));
    ASSERT_TRUE(EndToEnd::Eventually([&] {
        for (const QString& f : QDir(home.path()).entryList({QStringLiteral("Tovo Logger.ini *")}, QDir::Files))
            if (!Platform::IniFile(home.path() + QLatin1Char('/') + f).Read("PSKEngine", "Left").isEmpty()) return true;
        return false;
    })) << QDir(home.path()).entryList(QDir::Files).join(", ").toStdString();
    ASSERT_TRUE(program.Signal(SIGTERM, 30000));
    EXPECT_NE(Setting("PSKEngine", "Left"), "") << "the engine window's place is kept at its close";
}

}  // namespace
