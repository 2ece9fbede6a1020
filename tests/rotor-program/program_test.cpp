// The tovorotor executable itself: started with and without its settings, steered over UDP
// on loopback, reporting headings to port 13010 and ending on the logger's stop command.
#include <gtest/gtest.h>

#include <QNetworkDatagram>
#include <QProcess>
#include <QUdpSocket>

#include "tests/rotor-program/rotor_test_support.h"

using namespace RotorTest;

namespace {

class ProgramTest : public RotorStateTest {
protected:
    void SetUp() override {
        RotorStateTest::SetUp();
        program = QCoreApplication::applicationDirPath() + "/tovorotor";
        ASSERT_TRUE(QFile::exists(program)) << program.toStdString();
        QUdpSocket probe;
        if (!probe.bind(QHostAddress::Any, 12040, QUdpSocket::DontShareAddress))
            GTEST_SKIP() << "UDP port 12040 is taken by another program: skipped";
        if (!reports.bind(QHostAddress::LocalHost, 13010, QUdpSocket::DontShareAddress))
            GTEST_SKIP() << "UDP port 13010 is taken by another program: skipped";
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
        process.setProcessEnvironment(env);
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.start(program, {});
        ASSERT_TRUE(process.waitForStarted(5000));
    }
    void Send(const QByteArray& text) {
        QUdpSocket sender;
        sender.writeDatagram(text, QHostAddress::LocalHost, 12040);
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

    QString program;
    QProcess process;
    QUdpSocket reports;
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
    QTest::qWait(1500);
    EXPECT_EQ(process.state(), QProcess::Running);
    Send("<TovoRotor><rotor>Tower</rotor><goazi>90</goazi></TovoRotor>");
    Send("<TovoRotor><stopprogram></stopprogram></TovoRotor>");
    EXPECT_TRUE(Ends());
    EXPECT_TRUE(Pty(3).Read(1, 50).isEmpty());
}

}  // namespace
