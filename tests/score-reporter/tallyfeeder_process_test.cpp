// The tallyfeeder executable ends the ordinary way on Ctrl-C or a terminate request, saving its
// window placement as at any end, also while its report of a port it cannot listen on is open.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QUdpSocket>
#include <csignal>

#include "tests/support/program_process.h"
#include "platform/ini_file.h"
#include "tests/support/program_state_fixture.h"
#include "tests/support/signal_wait.h"
#include "tests/support/reserved_ports.h"

namespace {

struct SignalCase {
    int signal;
    const char* port;  // empty: a free one
    bool realBoxes;  // a box really waits for an answer (no recording)
};

class TallyfeederProcessTest : public TestSupport::ProgramStateTest, public ::testing::WithParamInterface<SignalCase> {
protected:
    void TearDown() override {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(3000);
        }
        ProgramStateTest::TearDown();
    }
    QProcess process;
};

TEST_P(TallyfeederProcessTest, SignalEndsTheRunNormally) {
    const QString program = QCoreApplication::applicationDirPath() + "/tallyfeeder";
    ASSERT_TRUE(QFile::exists(program)) << program.toStdString();
    QByteArray port = GetParam().port;
    if (port.isEmpty()) port = QByteArray::number(TestSupport::ReservedPort());
    // Nothing is posted: automatic posting is off and the service address leads nowhere.
    const QString ini = WriteDataFile("Tallyfeed.ini", QByteArray("[ExternalBroadcast]\nDestinationPort=") + port +
                                                           "\nDestinationIPs=127.0.0.1\nWasSendRunning=False\n"
                                                           "ScorePostURL=http://127.0.0.1:1/postscore.aspx\n");

    const QProcessEnvironment env = TestSupport::ProgramEnvironment(DataDir(), !GetParam().realBoxes);
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(program, {ini});
    ASSERT_TRUE(process.waitForStarted(5000));
    ASSERT_TRUE(TestSupport::WaitUntilCatching(process.processId(), GetParam().signal));

    ::kill(static_cast<pid_t>(process.processId()), GetParam().signal);
    ASSERT_TRUE(process.waitForFinished(10000)) << "still running after the signal";
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 0);
    EXPECT_EQ(Platform::IniFile::ReadValue(ini, "TovoScoresForm", "WindowState", "<absent>"), "0")
        << "the placement is saved as at a normal end";
    EXPECT_EQ(Platform::IniFile::ReadValue(ini, "ExternalBroadcast", "DestinationPort"), QString(port));
}

INSTANTIATE_TEST_SUITE_P(Signals, TallyfeederProcessTest,
                         ::testing::Values(SignalCase{SIGTERM, "0", true}, SignalCase{SIGINT, "99999", true},
                                           SignalCase{SIGTERM, "", false}));

}  // namespace
