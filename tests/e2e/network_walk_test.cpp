// Three logging computers of one station, each a real tovo-logger on its own data folder and
// loop-back address: they find each other, a raw peer sees the documented ports, the operator
// reads the connections in "Show Connections", one computer dies and comes back by itself,
// and a frequency change reaches the others again.

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QUdpSocket>

#include "tests/support/networked_programs.h"

namespace {

using TestSupport::NetworkedPrograms;

bool IsConnectedTo(const QString& connections, int other) {
    return NetworkedPrograms::StationLine(connections, other).contains(QStringLiteral("Status: Connected"));
}

QByteArray ReadFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class NetworkWalk : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(QProcess::execute(QStringLiteral("sqlite3"), {QStringLiteral("-version")}), 0)
            << "the sqlite3 tool is missing (scripts/install-deps installs it)";
    }

    // Every running station in the list lists each other one as connected.
    void ExpectMesh(NetworkedPrograms& net, const QList<int>& stations, const char* when, int ms = 90000) {
        for (int n : stations) {
            QString last;
            const bool ok = net.WaitForConnections(
                n,
                [&](const QString& text) {
                    for (int other : stations)
                        if (other != n && !IsConnectedTo(text, other)) return false;
                    return true;
                },
                ms, &last);
            EXPECT_TRUE(ok) << when << ": station " << n << " shows\n" << last.toStdString();
        }
    }
};

TEST_F(NetworkWalk, ThreeComputersConnectLoseOneAndGetItBack) {
    NetworkedPrograms net(3);
    for (int n = 0; n < 3; ++n) ASSERT_TRUE(net.Prepare(n)) << net.Error().toStdString();

    // Before station 1 runs, the test listens in its place: station 0 connects to 12070 + 1
    // from its own local port 12086 + 0.
    QTcpServer standIn;
    ASSERT_TRUE(standIn.listen(QHostAddress(net.Address(1)), 12071)) << standIn.errorString().toStdString();
    ASSERT_TRUE(net.Start(0)) << net.Error().toStdString();
    ASSERT_TRUE(standIn.waitForNewConnection(20000));
    std::unique_ptr<QTcpSocket> fromZero(standIn.nextPendingConnection());
    EXPECT_EQ(fromZero->peerPort(), 12086);
    EXPECT_EQ(QHostAddress(fromZero->peerAddress().toIPv4Address()).toString(), net.Address(0));
    fromZero->abort();
    standIn.close();
    // Station 0 listens on 12070 + 0 and greets a listed computer with its number.
    {
        QTcpSocket raw;
        ASSERT_TRUE(raw.bind(QHostAddress(net.Address(2)), 0));
        raw.connectToHost(QHostAddress(net.Address(0)), 12070);
        ASSERT_TRUE(raw.waitForConnected(5000)) << raw.errorString().toStdString();
        QByteArray greeting;
        for (int i = 0; i < 30 && greeting.count('~') < 2; ++i)
            if (raw.waitForReadyRead(200)) greeting += raw.readAll();
        EXPECT_EQ(greeting, QByteArray("WHOAREU%~IAM% 0%~"));
        raw.abort();
    }

    ASSERT_TRUE(net.Start(1)) << net.Error().toStdString();
    ExpectMesh(net, {0, 1}, "two computers");
    ASSERT_TRUE(net.Start(2)) << net.Error().toStdString();
    ExpectMesh(net, {0, 1, 2}, "a third joins");
    ASSERT_FALSE(HasFailure());

    // Stations 0 and 2 trace what they receive.
    const QString trace0 = QDir(net.Home(0)).filePath(QStringLiteral("zero.TRC"));
    const QString trace2 = QDir(net.Home(2)).filePath(QStringLiteral("two.TRC"));
    ASSERT_TRUE(net.StartTrace(0, trace0)) << net.Error().toStdString();
    ASSERT_TRUE(net.StartTrace(2, trace2)) << net.Error().toStdString();

    // A stranger, a listed computer that claims another's number and a wake-up from outside the
    // list change nothing on station 0.
    const QString before = NetworkedPrograms::StationLine(net.ShowConnections(0), 1);
    {
        QTcpSocket stranger;
        ASSERT_TRUE(stranger.bind(QHostAddress(net.Address(88)), 0));
        stranger.connectToHost(QHostAddress(net.Address(0)), 12070);
        QByteArray greeting;
        for (int i = 0; i < 50 && stranger.state() != QAbstractSocket::UnconnectedState; ++i) {
            stranger.waitForReadyRead(100);
            greeting += stranger.readAll();
        }
        EXPECT_EQ(stranger.state(), QAbstractSocket::UnconnectedState);
        EXPECT_TRUE(greeting.isEmpty()) << greeting.constData();
        QTcpSocket impostor;
        ASSERT_TRUE(impostor.bind(QHostAddress(net.Address(2)), 0));
        impostor.connectToHost(QHostAddress(net.Address(0)), 12070);
        ASSERT_TRUE(impostor.waitForConnected(5000));
        impostor.write("IAM% 1%~FREQ%2100000%~");
        impostor.flush();
        QUdpSocket wakeUp;
        ASSERT_TRUE(wakeUp.bind(QHostAddress(net.Address(88)), 0));
        wakeUp.writeDatagram("1", QHostAddress(net.Address(0)), 12070);
        QThread::msleep(500);
        EXPECT_EQ(NetworkedPrograms::StationLine(net.ShowConnections(0), 1), before);
        EXPECT_FALSE(ReadFile(trace0).contains(">0   FREQ%2100000%")) << "the impostor's bytes were taken";
        impostor.abort();
    }

    // Station 1 dies: both others show it closed.
    ASSERT_TRUE(net.Kill(1));
    for (int n : {0, 2}) {
        QString last;
        EXPECT_TRUE(net.WaitForConnections(
            n, [](const QString& text) { return !IsConnectedTo(text, 1) && !NetworkedPrograms::StationLine(text, 1).isEmpty(); },
            30000, &last))
            << "station " << n << " still shows station 1 connected:\n" << last.toStdString();
    }

    // Restarted on its data folder it finds both again without help.
    ASSERT_TRUE(net.Start(1)) << net.Error().toStdString();
    // The others retry every 20 s; the restarted one connects at its start.
    ExpectMesh(net, {0, 1, 2}, "after the restart", 150000);

    // A frequency typed on station 1 reaches the others.
    net.Program(1).Type(QStringLiteral("14033"));
    net.Program(1).Key(QStringLiteral("Return"));
    for (const QString& trace : {trace0, trace2}) {
        QElapsedTimer t;
        t.start();
        while (!ReadFile(trace).contains("FREQ%1403300%") && t.elapsed() < 20000) QThread::msleep(200);
        EXPECT_TRUE(ReadFile(trace).contains("FREQ%1403300%")) << trace.toStdString() << ":\n"
                                                               << ReadFile(trace).right(3000).constData();
    }
}

}  // namespace
