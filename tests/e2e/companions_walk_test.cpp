// The real program with both companion programs set to run with it: its start starts the rotor
// program and the score reporter; Alt+J with a bearing typed turns the rotor program's rotor,
// an emulated controller on a pseudo-terminal, whose heading comes back into the logger's
// rotor window, whose bearing line follows each report; at the end both companions get their
// stop documents, end and give back their locks.

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QThread>
#include <QUdpSocket>
#include <cmath>
#include <csignal>

#include "platform/ini_file.h"
#include "platform/instance_lock.h"
#include "tests/support/program_driver.h"
#include "tests/support/pty_pair.h"

namespace {

using EndToEnd::ProgramDriver;

// A process that has ended (a zombie has ended too).
bool CompanionsWalkHasEnded(qint64 pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) return true;
    const QByteArray text = stat.readAll();
    const qsizetype close = text.lastIndexOf(')');
    return close < 0 || text.mid(close + 2, 1) == "Z";
}

// The bearing (0 up, clockwise) that a rotor window's line points to, from its ends.
double CompanionsWalkBearing(const QJsonObject& line) {
    const double dx = line.value("X2").toDouble() - line.value("X1").toDouble();
    const double dy = line.value("Y1").toDouble() - line.value("Y2").toDouble();
    return std::fmod(std::atan2(dx, dy) * 180 / M_PI + 360, 360);
}

bool CompanionsWalkIsEntryReady(const QJsonObject& s) {
    return ProgramDriver::ModalClass(s).isEmpty() && ProgramDriver::ActiveClass(s) == QLatin1String("EntryWindow");
}

class CompanionsWalk : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(home.isValid());
    }
    void TearDown() override {
        // Whatever a failed walk left running is ended here.
        for (const char* lock : {"TovoRotor.lock", "Tallyfeeder.lock"}) {
            const QByteArray name = QByteArray(lock) == "TovoRotor.lock" ? "tovorotor" : "tallyfeeder";
            if (const qint64 pid = Platform::InstanceLock::Holder(home.filePath(lock), name); pid > 0)
                ::kill(static_cast<pid_t>(pid), SIGKILL);
        }
    }
    qint64 Holder(const char* lock, const QByteArray& name) {
        return Platform::InstanceLock::Holder(home.filePath(QString::fromLatin1(lock)), name);
    }
    // Until the test holds or the time is up, answering the rotor controller's polls.
    bool Until(const std::function<bool()>& test, int ms) {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < ms) {
            if (test()) return true;
            heard += controller.Read(1, 20);
            if (heard.endsWith("C\r") && !heading.isEmpty()) {
                controller.Write(heading);
                heard += '|';  // answered
            }
        }
        return test();
    }

    QTemporaryDir home;
    TestSupport::PtyPair controller;
    QByteArray heard, heading;
};

TEST_F(CompanionsWalk, StartUpStartsBothAltJTurnsTheRotorAndTheEndStopsBoth) {
    ASSERT_TRUE(controller.IsOpen());
    QFile placeholder(home.filePath("I am QQ0QQQ.txt"));  // no station dialog at the start
    ASSERT_TRUE(placeholder.open(QIODevice::WriteOnly));
    Platform::IniFile settings(home.filePath("Tovo Logger.ini"));
    settings.Write("Configurer", "IsStartRotorProgram", "True");
    settings.Write("Configurer", "Display All Rotors", "True");
    settings.Write("Network", "IsBroadcastScore", "True");
    Platform::IniFile rotorSettings(home.filePath("TovoRotor.ini"));
    rotorSettings.Write("Rotors", "Com3", "0-5-Tower");  // a Yaesu-style controller
    QUdpSocket free;
    ASSERT_TRUE(free.bind(QHostAddress::LocalHost, 0));
    const QString scorePort = QString::number(free.localPort());
    free.close();
    Platform::IniFile reporter(home.filePath("Tallyfeed.ini"));
    reporter.Write("ExternalBroadcast", "DestinationIPs", "127.0.0.1");
    reporter.Write("ExternalBroadcast", "DestinationPort", scorePort);
    reporter.Write("ExternalBroadcast", "WasSendRunning", "False");  // nothing is posted
    reporter.Write("ExternalBroadcast", "ScorePostURL", "http://127.0.0.1:1/postscore.aspx");

    ProgramDriver program(home.path());
    // This run's own rotor ports: the logger sends its commands where its settings say.
    settings.Write("Network", "RotorStartPort", QString::number(program.Port(12040)));
    program.SetEnvironment("TOVO_COM3", controller.SlaveName());  // the rotor program's COM3
    ASSERT_TRUE(program.Start()) << program.Error().toStdString();
    // The boxes of a first start are taken until the entry window is up.
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 60000 && program.IsRunning()) {
        const QJsonObject s = program.State();
        if (CompanionsWalkIsEntryReady(s)) break;
        if (!ProgramDriver::ModalClass(s).isEmpty()) program.Key("Return");
        QThread::msleep(100);
    }
    ASSERT_TRUE(CompanionsWalkIsEntryReady(program.LastState())) << "the entry window never came up";

    // Both companions run, known by their locks in the data folder.
    ASSERT_TRUE(Until([&] { return Holder("TovoRotor.lock", "tovorotor") > 0; }, 20000)) << "no rotor program";
    ASSERT_TRUE(Until([&] { return Holder("Tallyfeeder.lock", "tallyfeeder") > 0; }, 20000)) << "no score reporter";
    ASSERT_TRUE(Until([&] { return heard.contains("C\r"); }, 10000)) << "the rotor program never polled its rotor";

    // The operator types a bearing and turns the rotor with Alt+J.
    program.Click("CallSign");
    program.Type("45");
    program.Key("Alt+J");
    heard.clear();
    EXPECT_TRUE(Until([&] { return heard.contains("M045\r"); }, 10000)) << heard.constData();
    EXPECT_TRUE(program.WaitFor([](const QJsonObject& s) { return ProgramDriver::FocusText(s).isEmpty(); }))
        << "the bearing stays in the call field";

    // The rotor reports its heading; the rotor program tells the logger, whose window shows it.
    heading = "+0045\r\n";
    const bool shown = Until([&] { return program.Text("AziLabel").value("text").toString() == "45"; }, 15000);
    if (shown) {
        EXPECT_EQ(program.Text("AziLabel").value("title").toString(), "Tower");
        EXPECT_NEAR(CompanionsWalkBearing(program.Text("Line1")), 45, 0.5);
        // The rotor swings round; the window's bearing line follows the reports.
        heading = "+0180\r\n";
        EXPECT_TRUE(Until([&] { return program.Text("AziLabel").value("text").toString() == "180"; }, 15000));
        EXPECT_NEAR(CompanionsWalkBearing(program.Text("Line1")), 180, 0.5);
    } else {
        ADD_FAILURE() << "the rotor window shows " << program.Text("AziLabel").value("text").toString().toStdString();
    }

    // At the end both companions are told to stop, end and give back their locks.
    const qint64 rotorPid = Holder("TovoRotor.lock", "tovorotor");
    const qint64 reporterPid = Holder("Tallyfeeder.lock", "tallyfeeder");
    ASSERT_TRUE(program.Signal(SIGTERM, 30000));
    EXPECT_TRUE(Until([&] { return CompanionsWalkHasEnded(rotorPid); }, 15000)) << "the rotor program runs on";
    EXPECT_TRUE(Until([&] { return CompanionsWalkHasEnded(reporterPid); }, 15000))
        << "the score reporter runs on";
    EXPECT_FALSE(QFile::exists(home.filePath("TovoRotor.lock")));
    EXPECT_FALSE(QFile::exists(home.filePath("Tallyfeeder.lock")));
}

}  // namespace
