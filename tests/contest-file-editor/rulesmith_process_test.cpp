// The rulesmith executable ends the ordinary way on Ctrl-C or a terminate request, also while
// its start-up warning is waiting for an answer.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <csignal>

#include "tests/support/program_process.h"
#include "tests/support/program_state_fixture.h"
#include "tests/support/signal_wait.h"

namespace {

struct SignalCase {
    int signal;
    bool realBoxes;  // the warning box really waits for an answer (no recording)
};

// The process is a member so that TearDown can still reach it when a failed ASSERT leaves the test
// early.
class RulesmithProcessTest : public TestSupport::ProgramStateTest, public ::testing::WithParamInterface<SignalCase> {
protected:
    // Ends a child that is still running before the base fixture takes down its own state.
    void TearDown() override {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(3000);
        }
        ProgramStateTest::TearDown();
    }
    QProcess process;
};

TEST_P(RulesmithProcessTest, SignalEndsTheRunNormallyAndLeavesTheFile) {
    const QString program = QCoreApplication::applicationDirPath() + "/rulesmith";
    ASSERT_TRUE(QFile::exists(program)) << program.toStdString();
    const QByteArray text = "[Contest]\nName=X\n";
    const QString file = WriteDataFile("c.udc", text);

    // The second argument is the opposite of realBoxes: true records message boxes instead of
    // waiting for an answer.
    const QProcessEnvironment env = TestSupport::ProgramEnvironment(DataDir(), !GetParam().realBoxes);
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(program, {file});
    ASSERT_TRUE(process.waitForStarted(5000));
    // Until the program has installed its handler, the signal's default action would simply kill
    // it and the test would fail for the wrong reason.
    ASSERT_TRUE(TestSupport::WaitUntilCatching(process.processId(), GetParam().signal));

    ::kill(static_cast<pid_t>(process.processId()), GetParam().signal);
    ASSERT_TRUE(process.waitForFinished(10000)) << "still running after the signal";
    // QProcess reports a process killed by a signal as CrashExit, so NormalExit shows that the
    // program caught the signal and returned by itself.
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 0);
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), text);
}

// Both signals are tried against a waiting warning box, and SIGTERM once more with boxes recorded,
// when start-up can run on past the warning.
INSTANTIATE_TEST_SUITE_P(Signals, RulesmithProcessTest,
                         ::testing::Values(SignalCase{SIGTERM, true}, SignalCase{SIGINT, true},
                                           SignalCase{SIGTERM, false}));

}  // namespace
