// The info window of a networked station in the running program: the operator of computer 0
// opens Window > Info and reads a row per computer: its glyph and state colour, the other
// computer's frequency in red where its harmonic falls on this receiver, and the operator
// cell in red with the message's caption while a computer transmits.

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QHostAddress>
#include <QJsonObject>
#include <QTcpSocket>
#include <QThread>

#include "tests/support/networked_programs.h"

namespace {

using EndToEnd::ProgramDriver;
using TestSupport::NetworkedPrograms;

bool InfoWalkConnected(const QString& connections, int other) {
    return NetworkedPrograms::StationLine(connections, other).contains(QStringLiteral("Status: Connected"));
}

// Waits until the cell's text begins with text (empty: any) and shows in that colour.
bool WaitForCell(ProgramDriver& program, const QString& name, const QString& text, const QString& colour,
                 QJsonObject* last, int ms = 40000) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
        *last = program.Text(name);
        if (last->value(QStringLiteral("found")).toBool() &&
            (text.isEmpty() || last->value(QStringLiteral("text")).toString().startsWith(text)) &&
            last->value(QStringLiteral("color")).toString() == colour)
            return true;
        QThread::msleep(200);
    }
    return false;
}

std::string Shown(const QJsonObject& o) {
    return (o.value(QStringLiteral("text")).toString() + QStringLiteral(" in ") + o.value(QStringLiteral("color")).toString())
        .toStdString();
}

TEST(InfoWindowWalk, StationRowsFollowTheOtherComputers) {
    NetworkedPrograms net(3);
    for (int n : {0, 1}) ASSERT_TRUE(net.Prepare(n)) << net.Error().toStdString();
    for (int n : {0, 1}) ASSERT_TRUE(net.Start(n)) << net.Error().toStdString();
    ASSERT_TRUE(net.WaitForConnections(0, [](const QString& text) { return InfoWalkConnected(text, 1); }, 90000));

    // Computer 1 works 80 m; computer 0 listens on 40 m, where 1's second harmonic lands.
    for (const auto& [n, kHz] : std::vector<std::pair<int, QString>>{{1, "3502"}, {0, "7005"}}) {
        ASSERT_TRUE(net.WaitForEntryWindow(n));
        net.Program(n).Type(kHz);
        net.Program(n).Key(QStringLiteral("Return"));
    }

    ProgramDriver& zero = net.Program(0);
    zero.Click(QStringLiteral("mnu_Window"));
    ASSERT_TRUE(zero.WaitFor([](const QJsonObject& s) {
        return s.value(QStringLiteral("popup")).toObject().contains(QStringLiteral("class"));
    }));
    zero.Click(QStringLiteral("mnu_WindowInfo"));

    QJsonObject last;
    const QString green = QStringLiteral("#00ff00"), red = QStringLiteral("#ff0000"), black = QStringLiteral("#000000");
    EXPECT_TRUE(WaitForCell(zero, "NetStatus0", QString(QChar(0x24FF)), green, &last)) << Shown(last);
    EXPECT_TRUE(WaitForCell(zero, "NetStatus1", QString(QChar(0x2776)), green, &last)) << Shown(last);
    EXPECT_TRUE(WaitForCell(zero, "StationName1", "Mult", black, &last)) << Shown(last);
    // Computer 2 is not running.
    EXPECT_TRUE(WaitForCell(zero, "NetStatus2", QString(QChar(0x2777)), red, &last)) << Shown(last);
    // The frequency (followed by the mode in a mixed-mode log).
    EXPECT_TRUE(WaitForCell(zero, "StationFreq1", "3502.00", red, &last)) << Shown(last);

    // Computer 2 comes up (the test plays it) and transmits a CQ.
    QTcpSocket two;
    ASSERT_TRUE(two.bind(QHostAddress(net.Address(2)), 0));
    two.connectToHost(QHostAddress(net.Address(0)), 12070);
    ASSERT_TRUE(two.waitForConnected(5000)) << two.errorString().toStdString();
    two.write("IAM% 2%~");
    ASSERT_TRUE(two.waitForBytesWritten(2000));
    EXPECT_TRUE(WaitForCell(zero, "NetStatus2", QString(), green, &last)) << Shown(last);
    two.write("XMIT%-1%0%CQ TEST SPARE%0%~");
    ASSERT_TRUE(two.waitForBytesWritten(2000));
    EXPECT_TRUE(WaitForCell(zero, "StationOperator2", "CQ TEST SPARE", red, &last, 10000)) << Shown(last);
    two.write("XMIT%0%0%%0%~");
    ASSERT_TRUE(two.waitForBytesWritten(2000));
    EXPECT_TRUE(WaitForCell(zero, "StationOperator2", QString(), black, &last, 10000)) << Shown(last);
    EXPECT_NE(last.value(QStringLiteral("text")).toString(), QStringLiteral("CQ TEST SPARE"));
    two.abort();
}

}  // namespace
