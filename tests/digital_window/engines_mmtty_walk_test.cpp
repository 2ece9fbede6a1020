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
#include <mutex>

#include "tests/digital_engines/fldigi_fake_server.h"
#include "tests/support/program_walk.h"

namespace {

using EndToEnd::ProgramDriver;
using FldigiTest::FakeServer;
using FldigiTest::RecordedCall;

// The window whose caption contains the text is shown.
bool EnginesWalkWindowShows(const QJsonObject& state, const QString& part) {
    for (const auto& w : state.value(QStringLiteral("windows")).toArray())
        if (w.toString().startsWith(QLatin1String("DigitalWindow:")) && w.toString().contains(part)) return true;
    return false;
}

class EnginesMmttyWalk : public EndToEnd::ProgramWalk {};

TEST_F(EnginesMmttyWalk, StoredMmttyThatCannotRunGivesWayToFldigi) {
    // The stand-in fldigi answers once its program runs (it notes its pid in its folder).
    const QString pidFile = QDir(home.path()).absoluteFilePath(QStringLiteral("fldigi1/pid.txt"));
    std::mutex mutex;
    QString modem = QStringLiteral("RTTY");
    FakeServer server([&](const RecordedCall& call) -> QByteArray {
        std::lock_guard<std::mutex> lock(mutex);
        const QString& m = call.method;
        if (m == QLatin1String("fldigi.name"))
            return QFile::exists(pidFile) ? FakeServer::Untyped(QStringLiteral("fldigi")) : FakeServer::Http("", 503);
        if (m == QLatin1String("modem.set_by_name")) modem = call.params.value(0).text;
        if (m == QLatin1String("modem.set_by_name") || m == QLatin1String("modem.get_name")) return FakeServer::Untyped(modem);
        if (m == QLatin1String("main.get_trx_status")) return FakeServer::Untyped(QStringLiteral("rx"));
        if (m == QLatin1String("text.get_rx_length")) return FakeServer::Answer(FldigiXmlRpc::Value::Int(0));
        if (m == QLatin1String("rx.get_data") || m == QLatin1String("tx.get_data") || m == QLatin1String("text.get_rx"))
            return FakeServer::Answer(FldigiXmlRpc::Value::Base64(QByteArray()));
        if (m == QLatin1String("fldigi.terminate")) {
            QFile f(pidFile);
            if (f.open(QIODevice::ReadOnly)) ::kill(pid_t(f.readAll().trimmed().toLongLong()), SIGTERM);
            QFile::remove(pidFile);
        }
        return FakeServer::Untyped(QString());
    });
    const QString program = QDir(home.path()).absoluteFilePath(QStringLiteral("bin/fake-fldigi"));
    QDir().mkpath(QFileInfo(program).absolutePath());
    {
        QFile f(program);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\necho $$ > pid.txt\nexec sleep 120\n");
    }
    QFile::setPermissions(program, QFile::permissions(program) | QFileDevice::ExeOwner);
    SetSetting("Radio", "Digital 1 Type", "Soundcard");
    SetSetting("Radio", "Fldigi1Path", program);
    SetSetting("Configurer", "DI1LastUsedInterface", "MMTTY");

    ProgramDriver logger(home.path());
    logger.SetEnvironment(QStringLiteral("TOVO_TEST_PORTS"), QStringLiteral("13010:%1,12040:%2,7362:%3,7366:%3")
                                                                  .arg(logger.Port(13010))
                                                                  .arg(logger.Port(12040))
                                                                  .arg(server.Port()));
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
