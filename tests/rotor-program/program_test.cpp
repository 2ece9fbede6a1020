// The tovorotor executable itself: started with and without its settings, steered over UDP
// on loopback, reporting headings to port 13010 and ending on the logger's stop command.
#include <gtest/gtest.h>
#include <signal.h>

#include <QNetworkDatagram>
#include <QRegularExpression>
#include <QProcess>
#include <QUdpSocket>

#include "tests/rotor-program/rotor_test_support.h"
#include "tests/support/reserved_ports.h"

using namespace RotorTest;

namespace {

class ProgramTest : public RotorStateTest {
protected:
    void SetUp() override {
        RotorStateTest::SetUp();
        program = QCoreApplication::applicationDirPath() + "/tovorotor";
        ASSERT_TRUE(QFile::exists(program)) << program.toStdString();
        // Ports of this run in place of 12040 and 13010, which another run or the operator's own
        // rotor program may hold.
        commandPort = TestSupport::ReservedPort();
        ASSERT_NE(commandPort, 0);
        ASSERT_TRUE(reports.bind(QHostAddress::LocalHost, 0, QUdpSocket::DontShareAddress));
    }
    void TearDown() override {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(3000);
        }
        RotorStateTest::TearDown();
    }

    void Start() {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("TOVO_LOGGER_HOME", DataDir());
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("TOVO_COM3", Pty(3).SlaveName());
        env.insert("TOVO_TESTING", "1");
        env.insert("TOVO_TEST_PORTS", QStringLiteral("12040:%1,13010:%2").arg(commandPort).arg(reports.localPort()));
        process.setProcessEnvironment(env);
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.start(program, {});
        ASSERT_TRUE(process.waitForStarted(5000));
    }
    void Send(const QByteArray& text) {
        QUdpSocket sender;
        sender.writeDatagram(text, QHostAddress::LocalHost, commandPort);
    }
    // Waits for bytes on COM3, leaving out the once-a-second polls.
    QByteArray Command(int timeoutMs = 5000) {
        QElapsedTimer t;
        t.start();
        QByteArray got;
        while (t.elapsed() < timeoutMs) {
            got += Pty(3).Read(1, 100);
            got.replace("C\r", "");
            if (got.endsWith('\r')) return got;
        }
        return got;
    }
    bool Ends() { return process.waitForFinished(8000) && process.exitStatus() == QProcess::NormalExit; }

    // A DCU-1 on COM3 has no poll: the program is up once a turn reaches the port.
    void StartWithDCU1() {
        WriteDataFile("TovoRotor.ini", "[Rotors]\nCom3=0-1-Tower\n");
        Start();
        QElapsedTimer t;
        t.start();
        QByteArray got;
        while (got.isEmpty() && t.elapsed() < 8000) {
            Send(Turn(0));
            got = Pty(3).Read(1, 200);
        }
        ASSERT_FALSE(got.isEmpty()) << "the program never turned the rotor";
        Wire(400);  // the rest of that turn
    }
    static QByteArray Turn(int heading) {
        return QStringLiteral("<TovoRotor><rotor>Tower</rotor><goazi>%1</goazi><offset>0</offset>"
                              "<bidirectional>0</bidirectional><freqband>14</freqband></TovoRotor>")
            .arg(heading)
            .toLatin1();
    }
    void Flood(int from, int to) {
        QUdpSocket sender;
        for (int h = from; h <= to; ++h) sender.writeDatagram(Turn(h), QHostAddress::LocalHost, commandPort);
    }
    // The commands that reach COM3 until it stays quiet for `quietMs`, each with the time its
    // last byte arrived.
    struct Sent {
        QByteArray text;
        qint64 at;
    };
    std::vector<Sent> Wire(int quietMs) {
        std::vector<Sent> commands;
        QByteArray partial;
        QElapsedTimer t;
        t.start();
        for (qint64 last = 0; t.elapsed() - last < quietMs;) {
            const QByteArray got = Pty(3).Read(1, 5);
            if (got.isEmpty()) continue;
            last = t.elapsed();
            partial += got;
            for (int end; (end = static_cast<int>(partial.indexOf(';'))) >= 0; partial.remove(0, end + 1))
                commands.push_back({partial.left(end + 1), last});
        }
        return commands;
    }
    bool LockRemoved() const { return !QFile::exists(DataFile("TovoRotor.lock")); }
    // Whether the program came to hold its command port while it runs, as the kernel's socket
    // tables show it (a socket of ours bound to look could take the port from the program).
    bool HoldsCommandPort() {
        const QString local = QStringLiteral(":%1 ").arg(commandPort, 4, 16, QLatin1Char('0')).toUpper();
        const auto bound = [&] {
            for (const char* table : {"/proc/net/udp", "/proc/net/udp6"}) {
                QFile f(QString::fromLatin1(table));
                if (!f.open(QIODevice::ReadOnly)) continue;
                for (const QByteArray& line : f.readAll().split('\n'))
                    if (QString::fromLatin1(line).simplified().section(QLatin1Char(' '), 1, 1).append(QLatin1Char(' ')).endsWith(local))
                        return true;
            }
            return false;
        };
        QElapsedTimer t;
        t.start();
        while (process.state() == QProcess::Running && t.elapsed() < 60000) {
            if (bound()) return true;
            process.waitForFinished(50);
        }
        return false;
    }

    QString program;
    QProcess process;
    QUdpSocket reports;
    quint16 commandPort = 0;
};

TEST_F(ProgramTest, TurnsReportsAndEndsOnCommand) {
    WriteDataFile("TovoRotor.ini", "[Rotors]\nCom3=0-5-Tower\nRotorReportingIP=127.0.0.1\n");
    Start();
    // The first poll shows the program is up, its port open and its socket bound.
    ASSERT_EQ(Pty(3).Read(2, 8000), "C\r");
    EXPECT_TRUE(QFile::exists(DataFile("TovoRotor.lock")));
    Send("<TovoRotor><rotor>Tower</rotor><goazi>123</goazi><offset>0</offset><bidirectional>0</bidirectional>"
         "<freqband>14</freqband></TovoRotor>");
    EXPECT_EQ(Command(), "M123\r");

    Pty(3).Write("+0123\r\n");
    ASSERT_TRUE(reports.hasPendingDatagrams() || reports.waitForReadyRead(5000));
    const QNetworkDatagram report = reports.receiveDatagram();
    EXPECT_EQ(report.data(), QByteArray("Tower @ 123\xB0"));

    Send("<TovoRotor><stopprogram></stopprogram></TovoRotor>");
    EXPECT_TRUE(Ends());
}

TEST_F(ProgramTest, StartsWithoutSettings) {
    Start();
    // Without settings nothing reaches COM3: the program is up once it holds its command port
    // (a command sent before is lost, however long the start takes on a busy machine).
    ASSERT_TRUE(HoldsCommandPort()) << "the program never opened its command port";
    EXPECT_EQ(process.state(), QProcess::Running);
    Send("<TovoRotor><rotor>Tower</rotor><goazi>90</goazi></TovoRotor>");
    Send("<TovoRotor><stopprogram></stopprogram></TovoRotor>");
    EXPECT_TRUE(Ends());
    EXPECT_TRUE(Pty(3).Read(1, 50).isEmpty());
}

// A flood of turns neither delays later commands nor the end of the program, and what
// reaches the controller keeps the order given and the gap between heading and move.
TEST_F(ProgramTest, AFloodOfTurnsHoldsNothingUp) {
    StartWithDCU1();
    QElapsedTimer t;
    t.start();
    Flood(1, 100);
    const std::vector<Sent> wire = Wire(600);
    ASSERT_GE(wire.size(), 4u);
    int lastHeading = 0;
    qint64 headingAt = -1;
    const QRegularExpression turn("^AP1(\\d{3});$");
    for (size_t i = 0; i < wire.size(); ++i) {
        SCOPED_TRACE(wire[i].text.toStdString());
        if (const auto m = turn.match(QString::fromLatin1(wire[i].text)); m.hasMatch()) {
            EXPECT_EQ(headingAt, -1) << "a heading without its move";
            EXPECT_GT(m.captured(1).toInt(), lastHeading) << "out of order";
            lastHeading = m.captured(1).toInt();
            headingAt = wire[i].at;
        } else {
            ASSERT_EQ(wire[i].text, "AM1;");
            ASSERT_GE(headingAt, 0) << "a move without its heading";
            EXPECT_GE(wire[i].at - headingAt, 180) << "the gap after the heading";
            headingAt = -1;
        }
    }
    // The newest heading went out one gap after the first, not after a hundred.
    EXPECT_EQ(lastHeading, 100);
    EXPECT_EQ(wire.back().text, "AM1;");
    EXPECT_LT(wire.back().at, 1500);

    Flood(1, 100);
    t.restart();
    Send("<TovoRotor><stopprogram></stopprogram></TovoRotor>");
    ASSERT_TRUE(process.waitForFinished(2000)) << "still running 2 s after stopprogram";
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_TRUE(LockRemoved());
}

TEST_F(ProgramTest, TerminateAndInterruptEndItThroughItsNormalExit) {
    for (const int sig : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(sig);
        StartWithDCU1();
        ASSERT_FALSE(LockRemoved());
        Flood(1, 100);
        QTest::qWait(50);
        ::kill(static_cast<pid_t>(process.processId()), sig);
        ASSERT_TRUE(process.waitForFinished(2000)) << "still running 2 s after the signal";
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(process.exitCode(), 0);
        EXPECT_TRUE(LockRemoved());
        // The window's place is kept as at File > Exit.
        EXPECT_FALSE(RotorModule::ReadIni("RotorForm", "Top").isEmpty());
        Pty(3).Read(1000, 50);
    }
}

}  // namespace
