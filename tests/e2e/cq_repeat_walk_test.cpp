// CQ repeat in the running program: a Winkey keyer on COM3 (the test plays the keyer on a
// pseudo-terminal), a new CQ WW CW log on an empty data folder. Alt+R switches CQ repeat on;
// F1 sends the CQ, and after the keyer reports the end the same CQ comes again after the
// repeat time; typing a call ends the cycle, and so does Esc.

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <csignal>

#include "platform/ini_file.h"
#include "tests/support/program_driver.h"
#include "tests/support/program_walk.h"
#include "tests/support/pty_pair.h"
#include "tests/support/scripted_winkeyer.h"

namespace {

using EndToEnd::ProgramDriver;

TEST(CqRepeatWalk, AltRAndF1RepeatTheCQUntilACallOrEsc) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    TestSupport::PtyPair keyerLine;
    ASSERT_TRUE(keyerLine.IsOpen());
    TestSupport::UseWinkeyOnCom3(home.path(), keyerLine);

    ProgramDriver program(home.path());
    ASSERT_TRUE(program.Start()) << program.Error().toStdString();
    TestSupport::ScriptedWinkeyer keyer(keyerLine);
    const auto wait = [&](const std::function<bool(const QJsonObject&)>& test, int ms = 15000) {
        return program.WaitFor(
            [&](const QJsonObject& s) {
                keyer.Serve();
                return test(s);
            },
            ms);
    };
    EndToEnd::OpenCqWwCwLog(program, wait);
    if (HasFatalFailure()) return;

    const QByteArray cq("CQ TEST DL1ABC TEST");
    // Alt+R: CQ repeat on (the repeat time is the shipped 1.8 s).
    program.Click(QStringLiteral("CallSign"));
    program.Key(QStringLiteral("Alt+R"));
    const auto status = [&] { return program.Text(QStringLiteral("StatusPanel1")).value(QStringLiteral("text")).toString(); };
    ASSERT_TRUE(wait([&](const QJsonObject&) { return status() == QLatin1String("CQ Repeat is on"); }, 5000))
        << status().toStdString();

    // F1: the CQ, and again after the pause that follows the keyer's end report.
    keyer.received.clear();
    program.Key(QStringLiteral("F1"));
    ASSERT_TRUE(wait([&](const QJsonObject&) { return keyer.Letters().count(cq) >= 1; }))
        << keyer.received.toHex(' ').toStdString();
    QElapsedTimer pause;
    pause.start();  // the keyer reported the end with its echo
    ASSERT_TRUE(wait([&](const QJsonObject&) { return keyer.Letters().count(cq) >= 2; }, 10000))
        << keyer.received.toHex(' ').toStdString();
    const qint64 pauseMs = pause.elapsed();
    RecordProperty("pause_ms", int(pauseMs));
    EXPECT_GE(pauseMs, 1500);
    EXPECT_LE(pauseMs, 5000);
    ASSERT_TRUE(wait([&](const QJsonObject&) { return keyer.Letters().count(cq) >= 3; }, 10000));

    // A typed call ends the cycle: no further CQ within twice the repeat time.
    program.Type(QStringLiteral("K1ABC"));
    const int afterCall = keyer.Letters().count(cq);
    EXPECT_FALSE(wait([&](const QJsonObject&) { return keyer.Letters().count(cq) > afterCall + 1; }, 3000));
    const int settled = keyer.Letters().count(cq);
    EXPECT_FALSE(wait([&](const QJsonObject&) { return keyer.Letters().count(cq) > settled; }, 2500));

    // Wipe, F1 again, and Esc ends it as well.
    program.Key(QStringLiteral("Ctrl+W"));
    const int before = keyer.Letters().count(cq);
    program.Key(QStringLiteral("F1"));
    ASSERT_TRUE(wait([&](const QJsonObject&) { return keyer.Letters().count(cq) >= before + 2; }, 10000));
    program.Key(QStringLiteral("Escape"));
    const int afterEsc = keyer.Letters().count(cq);
    EXPECT_FALSE(wait([&](const QJsonObject&) { return keyer.Letters().count(cq) > afterEsc + 1; }, 3000));
    const int stopped = keyer.Letters().count(cq);
    EXPECT_FALSE(wait([&](const QJsonObject&) { return keyer.Letters().count(cq) > stopped; }, 2500));

    ASSERT_TRUE(program.Signal(SIGTERM, 30000));
}

}  // namespace
