// A newcomer's RTTY contest in the real program on a fresh data folder, with fldigi found and no
// other engine that runs here: File > New proposes the CQ WW RTTY zone as the sent exchange,
// "RTTY" in the call field opens the digital window with fldigi (no MMVARI, no "PSK Engine"),
// the status line names fldigi, and F2 of the shipped messages keys fldigi, sends the exchange
// and returns it to receive. fldigi is a stand-in here: a program that waits and a stand-in
// XML-RPC server that records what it is told.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <csignal>

#include "tests/digital_engines/fldigi_fake_server.h"
#include "tests/digital_window/switch_fldigi_standin.h"
#include "tests/digital_window/digital_walk.h"

namespace {

using EndToEnd::ProgramDriver;
using FldigiTest::FakeServer;
using FldigiTest::RecordedCall;

class ShippedMessagesWalk : public DigitalWalk {
protected:
    // The fresh data folder as it is: no engine settings at all.
    void SetUp() override { EndToEnd::ProgramWalk::SetUp(); }
    // What the stand-in fldigi was told to send and key, in order: "main.tx", "main.rx",
    // "main.abort" and the texts added to its transmit buffer.
    static QStringList Sent(const FakeServer& server) {
        QStringList out;
        for (const RecordedCall& call : server.Calls()) {
            if (call.method == QLatin1String("text.add_tx"))
                out << call.params.value(0).text;
            else if (call.method == QLatin1String("main.tx") || call.method == QLatin1String("main.rx") ||
                     call.method == QLatin1String("main.abort"))
                out << call.method;
        }
        return out;
    }
};

TEST_F(ShippedMessagesWalk, F2KeysFldigiSendsTheZoneAndReturnsToReceive) {
    SwitchTest::FldigiStandIn standIn;
    const QString program = standIn.InstallProgramIn(home.path());
    ASSERT_FALSE(program.isEmpty());
    const QString pidFile = standIn.PidFile();
    FakeServer& server = standIn.server;
    // The station's sound card is its digital port, and fldigi is where the operator put it;
    // nothing else is set up: the engines and messages are the shipped ones.
    ProgramDriver logger(home.path());
    UseFldigi(logger, program, server.Port());
    StartAndFillStation(logger);
    ASSERT_FALSE(HasFailure());

    // File > New, CQ WW RTTY: the station outside North America is offered its zone.
    Menu(logger, QStringLiteral("mnu_File"), QStringLiteral("mnuSetLogType"));
    ASSERT_TRUE(logger.WaitFor(
        [](const QJsonObject& s) { return ProgramDriver::ModalClass(s) == QLatin1String("LogTypeSelectionDialog"); }));
    ASSERT_TRUE(logger.ChooseContest(QStringLiteral("CQWWRTTY"))) << logger.Error().toStdString();
    EXPECT_TRUE(Shows(logger, QStringLiteral("SentExchange"), QStringLiteral("14"))) << TextOf(logger, QStringLiteral("SentExchange")).toStdString();
    logger.Click(QStringLiteral("OkButton"));
    ASSERT_TRUE(AnswerBoxesUntilReady(logger, QStringLiteral("LogTypeSelectionDialog"))) << ProgramDriver::ModalText(logger.LastState()).toStdString();

    // "RTTY" in the call field: the digital window opens with the engine that runs here.
    EnterCommand(logger, QStringLiteral("RTTY"));
    ASSERT_TRUE(logger.WaitFor([&](const QJsonObject&) { return Shown(logger, QStringLiteral("DigitalInterface#1")); }, 30000))
        << ProgramDriver::ModalText(logger.LastState()).toStdString();
    EXPECT_TRUE(Shows(logger, QStringLiteral("StatusPanel1#1"), QStringLiteral("Fldigi: running"), 30000))
        << TextOf(logger, QStringLiteral("StatusPanel1#1")).toStdString() << " " << server.Methods().join(' ').toStdString();
    EXPECT_FALSE(Shown(logger, QStringLiteral("PSKEngine"))) << "no MMVARI engine window";
    EXPECT_TRUE(ProgramDriver::ModalClass(logger.LastState()).isEmpty()) << ProgramDriver::ModalText(logger.LastState()).toStdString();
    ASSERT_TRUE(logger.WaitFor(EndToEnd::IsEntryWindowReady, 30000));

    // A station answers; F2 sends the exchange between keying and the return to receive.
    logger.Click(QStringLiteral("CallSign"));
    logger.Type(QStringLiteral("K1ABC"));
    server.ClearCalls();
    logger.Key(QStringLiteral("F2"));
    ASSERT_TRUE(EndToEnd::Eventually([&] { return Sent(server).size() >= 3; }))
        << Sent(server).join(" | ").toStdString() << " " << server.Methods().join(' ').toStdString();
    const QStringList sent = Sent(server);
    EXPECT_EQ(sent.value(0), "main.tx") << "keyed first";
    // The S&P key of a fresh log: the call, then the report and the zone twice.
    EXPECT_TRUE(sent.value(1).contains("K1ABC") && sent.value(1).contains("599 14 14")) << sent.value(1).toStdString();
    EXPECT_FALSE(sent.value(1).contains('{')) << "no macro goes on the air: " << sent.value(1).toStdString();
    EXPECT_EQ(sent.value(2).trimmed(), "^R") << "back to receive after the text";
    EXPECT_EQ(sent.size(), 3) << sent.join(" | ").toStdString();

    ASSERT_TRUE(logger.Signal(SIGTERM, 30000));
    EXPECT_FALSE(QFile::exists(pidFile)) << "our fldigi was ended";
}

}  // namespace
