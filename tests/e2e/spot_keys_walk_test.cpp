// The real program with radio 1 on hamlib's TS-2000 emulation and its cluster window connected
// to a node the test runs on loopback: the spots the node sends land in the program's spot
// store, and the operator steps through them with Ctrl+Down and Ctrl+Up (the rig follows, the
// call frame names the spot, "No more spots." shows in red past the last, the rig at the sub-band's
// edge) and deletes the framed one with Alt+D.

#include <gtest/gtest.h>

#include <QDateTime>
#include <QJsonObject>
#include <QTcpServer>
#include <QTcpSocket>
#include <csignal>
#include <memory>

#include "entry/status_colours.h"
#include "tests/support/program_walk.h"
#include "tests/support/ts2000_emulation.h"
#include "tests/support/peer_skip.h"

namespace {

using EndToEnd::ActiveCaption;
using EndToEnd::Eventually;
using EndToEnd::ProgramDriver;

class SpotKeysWalk : public EndToEnd::ProgramWalk {
protected:
    void SetUp() override {
        if (const QString why = TestSupport::Ts2000Emulation::Unavailable(); !why.isEmpty())
            TOVO_SKIP_WITHOUT_PEER() << why.toStdString();
        ProgramWalk::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(node.listen(QHostAddress::LocalHost, 0)) << node.errorString().toStdString();
        // The cluster window logs on to the chosen node by itself when it opens on its telnet tab.
        SetSetting("Network", "Telnet Port", "Walk node");
        SetSetting("Network", "Packet Tab", "1");
        SetSetting("Network", "Packet Telnet Auto Logon", "True");
        SetSetting("Network", "IsRandomizeSpots", "False");
    }
    // A cluster's spot line, spotted now.
    static QByteArray DxLine(const char* kHz, const char* call) {
        const QString time = QDateTime::currentDateTimeUtc().toString(QStringLiteral("HHmm"));
        return QStringLiteral("DX de N0XYZ:     %1  %2                                  %3Z\r\n")
            .arg(QLatin1String(kHz), -9)
            .arg(QLatin1String(call), -12)
            .arg(time)
            .toLatin1();
    }
    // Window > Packet/Telnet, with the node in the program's node list: the window connects.
    std::unique_ptr<QTcpSocket> OpenClusterWindow(ProgramDriver& program) {
        const QString added = Sqlite(QStringLiteral("insert into Lookup (Type, Key, Abbreviation) values "
                                                    "('NODE', '127.0.0.1:%1', 'Walk node')")
                                         .arg(node.serverPort()));
        EXPECT_TRUE(added.isEmpty()) << added.toStdString();
        program.Click(QStringLiteral("mnu_Window"));
        EXPECT_TRUE(program.WaitFor([](const QJsonObject& s) {
            return s.value(QStringLiteral("popup")).toObject().contains(QStringLiteral("class"));
        }));
        program.Click(QStringLiteral("mnu_WindowPacket"));
        if (!node.waitForNewConnection(20000)) return nullptr;
        return std::unique_ptr<QTcpSocket>(node.nextPendingConnection());
    }
    QString Frame(ProgramDriver& program) { return TextOf(program, QStringLiteral("CallFrame")); }

    QTcpServer node;
};

TEST_F(SpotKeysWalk, CtrlDownAndUpStepThroughTheClustersSpotsAndAltDDeletesOne) {
    TestSupport::Ts2000Emulation rig;
    ASSERT_TRUE(rig.Start(14020, "CW")) << rig.Error().toStdString();
    BindRadio(1, 130, "TS-2000", rig.RadioDevice());
    ProgramDriver program(home.path());
    StartUntilReady(program);
    ASSERT_FALSE(HasFailure());
    ASSERT_TRUE(CaptionShows(program, "14020.00 CW")) << ActiveCaption(program.LastState()).toStdString();

    std::unique_ptr<QTcpSocket> link = OpenClusterWindow(program);
    ASSERT_TRUE(link) << "the cluster window never connected to the node";
    link->write("Welcome to the walk node\r\n" + DxLine("14025.0", "JA1ABC") + DxLine("14030.0", "DL1ABC"));
    ASSERT_TRUE(link->waitForBytesWritten(5000));
    ASSERT_TRUE(Eventually([&] { return TextOf(program, QStringLiteral("TelnetText")).contains("DL1ABC"); }))
        << TextOf(program, QStringLiteral("TelnetText")).toStdString();

    // Ctrl+Down: the next spot above; Alt+D deletes it, so that Ctrl+Up finds nothing below: the
    // rig goes to the bottom of the sub-band and the status line says so in red.
    program.Click(QStringLiteral("CallSign#1"));
    const auto stepsTo = [&](const char* key, const char* hz, const char* call) {
        program.Key(QString::fromLatin1(key));
        return Eventually([&] { return rig.Reads("f") == QLatin1String(hz) && Frame(program) == QLatin1String(call); });
    };
    const auto noMoreSpots = [&] {
        return Shows(program, QStringLiteral("StatusPanel1"), QStringLiteral("No more spots.")) &&
               program.Text(QStringLiteral("StatusPanel1")).value(QStringLiteral("color")).toString() == EntryStatusColours::Refusal().name();
    };
    const auto where = [&] { return rig.Reads("f").toStdString() + " " + Frame(program).toStdString(); };
    EXPECT_TRUE(stepsTo("Ctrl+Down", "14025000", "JA1ABC")) << where();
    program.Key(QStringLiteral("Alt+D"));
    EXPECT_TRUE(Eventually([&] { return Frame(program) != QLatin1String("JA1ABC"); })) << where();
    program.Key(QStringLiteral("Ctrl+Up"));
    EXPECT_TRUE(noMoreSpots()) << TextOf(program, QStringLiteral("StatusPanel1")).toStdString();
    EXPECT_TRUE(Eventually([&] { return rig.Reads("f").toLongLong() < 14025000; })) << where();

    // Ctrl+Down from the bottom clears the message and passes the deleted spot; past the last
    // spot the rig goes to the top of the sub-band.
    EXPECT_TRUE(stepsTo("Ctrl+Down", "14030000", "DL1ABC")) << where();
    EXPECT_NE(TextOf(program, QStringLiteral("StatusPanel1")), "No more spots.");
    program.Key(QStringLiteral("Ctrl+Down"));
    EXPECT_TRUE(noMoreSpots()) << TextOf(program, QStringLiteral("StatusPanel1")).toStdString();
    EXPECT_TRUE(Eventually([&] { return rig.Reads("f").toLongLong() > 14030000; })) << where();

    EXPECT_TRUE(rig.IsRunning());
    link->abort();
    ASSERT_TRUE(program.Signal(SIGTERM, 30000));
}

}  // namespace
