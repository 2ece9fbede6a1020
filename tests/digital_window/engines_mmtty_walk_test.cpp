// The real program with MMTTY as digital window 1's last engine, which cannot run here: the
// window opens with fldigi, the engine that runs, and says so in the status line. fldigi is a
// stand-in here (a program that waits and a stand-in XML-RPC server on the port the program is
// given for it).

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <csignal>

#include "tests/digital_engines/fldigi_fake_server.h"
#include "tests/digital_window/switch_fldigi_standin.h"
#include "tests/support/program_walk.h"

namespace {

using EndToEnd::ProgramDriver;
using FldigiTest::FakeServer;

// The window whose caption contains the text is shown.
bool EnginesWalkWindowShows(const QJsonObject& state, const QString& part) {
    for (const auto& w : state.value(QStringLiteral("windows")).toArray())
        if (w.toString().startsWith(QLatin1String("DigitalWindow:")) && w.toString().contains(part)) return true;
    return false;
}

class EnginesMmttyWalk : public EndToEnd::ProgramWalk {};

TEST_F(EnginesMmttyWalk, StoredMmttyThatCannotRunGivesWayToFldigi) {
    // The stand-in fldigi answers once its program runs (it notes its pid in its folder).
    SwitchTest::FldigiStandIn standIn;
    const QString program = standIn.InstallProgramIn(home.path());
    ASSERT_FALSE(program.isEmpty());
    const QString pidFile = standIn.PidFile();
    FakeServer& server = standIn.server;
    SetSetting("Configurer", "DI1LastUsedInterface", "MMTTY");

    ProgramDriver logger(home.path());
    UseFldigi(logger, program, server.Port());
    StartUntilReady(logger);
    ASSERT_FALSE(HasFailure());
    Menu(logger, QStringLiteral("mnu_Window"), QStringLiteral("mnu_WindowDigitalInterface1"));
    EXPECT_TRUE(logger.WaitFor([](const QJsonObject& s) { return EnginesWalkWindowShows(s, QStringLiteral("DI1 Fldigi - RTTY")); }))
        << QJsonDocument(logger.LastState()).toJson().toStdString() << server.Methods().join(' ').toStdString();
    EXPECT_TRUE(Shows(logger, QStringLiteral("StatusPanel1#1"), QStringLiteral("Fldigi: running")))
        << TextOf(logger, QStringLiteral("StatusPanel1#1")).toStdString();
    EXPECT_TRUE(ProgramDriver::ModalClass(logger.LastState()).isEmpty()) << "no box";
    EXPECT_TRUE(server.Count(QStringLiteral("rig.take_control")) > 0);
    ASSERT_TRUE(logger.Signal(SIGTERM, 30000));
    // fldigi is the shipped default, so the settings file need not hold it.
    EXPECT_EQ(Setting("Configurer", "DI1LastUsedInterface", QStringLiteral("Fldigi")), "Fldigi");
    EXPECT_FALSE(QFile::exists(pidFile)) << "our fldigi was ended";
}

}  // namespace
