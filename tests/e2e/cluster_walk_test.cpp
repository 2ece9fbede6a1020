// The real program and a cluster node that refuses the connection: the operator opens
// Window > Packet/Telnet on a node of the node list whose port nobody listens on. The status
// bar tells it in one line that names the node and the reason, red, and no box stops the work.

#include <gtest/gtest.h>

#include <QJsonObject>
#include <QTcpServer>
#include <csignal>

#include "entry/status_colours.h"
#include "tests/support/program_walk.h"

namespace {

using EndToEnd::Eventually;
using EndToEnd::ProgramDriver;

class ClusterWalk : public EndToEnd::ProgramWalk {};

TEST_F(ClusterWalk, ARefusedNodeIsNamedWithItsReasonOnOneStatusLine) {
    quint16 closedPort;
    {
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
        closedPort = probe.serverPort();
    }
    // The cluster window logs on to the chosen node by itself when it opens on its telnet tab.
    SetSetting("Network", "Telnet Port", "Walk node");
    SetSetting("Network", "Packet Tab", "1");
    SetSetting("Network", "Packet Telnet Auto Logon", "True");
    ProgramDriver program(home.path());
    StartUntilReady(program);
    ASSERT_FALSE(HasFailure());
    const QString added = Sqlite(QStringLiteral("insert into Lookup (Type, Key, Abbreviation) values "
                                                "('NODE', '127.0.0.1:%1', 'Walk node')")
                                     .arg(closedPort));
    ASSERT_TRUE(added.isEmpty()) << added.toStdString();

    Menu(program, QStringLiteral("mnu_Window"), QStringLiteral("mnu_WindowPacket"));
    const QString expected = QStringLiteral("Telnet failed! Walk node: Connection refused at 127.0.0.1:%1 (Winsock State = 9)")
                                 .arg(closedPort);
    EXPECT_TRUE(Shows(program, QStringLiteral("StatusPanel1"), expected, 30000))
        << TextOf(program, QStringLiteral("StatusPanel1")).toStdString();
    const QJsonObject panel = program.Text(QStringLiteral("StatusPanel1"));
    EXPECT_EQ(panel.value(QStringLiteral("color")).toString(), EntryStatusColours::Refusal().name());
    EXPECT_FALSE(TextOf(program, QStringLiteral("StatusPanel1")).contains(QLatin1Char('\n')));
    EXPECT_TRUE(ProgramDriver::ModalClass(program.State()).isEmpty());
    ASSERT_TRUE(program.Signal(SIGTERM, 30000));
}

}  // namespace
