// Recording voice messages in the running program, from an empty data folder: in a phone
// log Ctrl+Shift+F1 starts recording the run CQ's wave file and Esc ends it; a key whose
// message names a folder ("His Call" with a call holding "/") makes that folder in the data
// folder first; a key whose message is only marks is refused.

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QJsonObject>
#include <csignal>

#include "tests/support/program_walk.h"

namespace {

using EndToEnd::ProgramDriver;

class VoiceRecordingWalkTest : public EndToEnd::ProgramWalk {
protected:
    static QString Status(ProgramDriver& program) {
        return program.Text(QStringLiteral("StatusPanel1")).value(QStringLiteral("text")).toString();
    }
    static bool WaitForStatus(ProgramDriver& program, const std::function<bool(const QString&)>& test) {
        return program.WaitFor([&](const QJsonObject&) { return test(Status(program)); }, 10000);
    }
};

TEST_F(VoiceRecordingWalkTest, CtrlShiftFKeysRecordTheKeysWaveFilesAndEscEndsIt) {
    ProgramDriver program(home.path());
    StartAndFillStation(program);
    ASSERT_FALSE(HasFatalFailure());
    NewLog(program, QStringLiteral("CQWWSSB"));
    ASSERT_FALSE(HasFatalFailure());
    EnterCommand(program, QStringLiteral("14200"));
    EnterCommand(program, QStringLiteral("USB"));
    ASSERT_FALSE(HasFatalFailure());

    // F1 is the run CQ ("CQ.wav") or, searching and pouncing, the own call ("MyCall.wav").
    program.Key(QStringLiteral("Ctrl+Shift+F1"));
    QString started;
    EXPECT_TRUE(WaitForStatus(program, [&](const QString& s) {
        started = s;
        return s == QLatin1String("Recording Started: CQ.wav") || s == QLatin1String("Recording Started: MyCall.wav");
    })) << started.toStdString();
    const QString file = started.mid(QStringLiteral("Recording Started: ").size());
    program.Key(QStringLiteral("Escape"));
    EXPECT_TRUE(WaitForStatus(program, [&](const QString& s) { return s == QLatin1String("Recording saved in ") + file; }))
        << Status(program).toStdString();

    // F5 says his call: a call with "/" names a folder and a file in it.
    program.Click(QStringLiteral("CallSign"));
    program.Type(QStringLiteral("PA/K1ABC"));
    program.Key(QStringLiteral("Ctrl+Shift+F5"));
    EXPECT_TRUE(WaitForStatus(program, [](const QString& s) { return s == QLatin1String("Recording Started: PA/K1ABC"); }))
        << Status(program).toStdString();
    EXPECT_TRUE(QFileInfo(QDir(home.path()).absoluteFilePath(QStringLiteral("PA"))).isDir());
    program.Key(QStringLiteral("Ctrl+Shift+F5"));  // any F-key with Ctrl+Shift ends it
    EXPECT_TRUE(WaitForStatus(program, [](const QString& s) { return s == QLatin1String("Recording saved in PA/K1ABC"); }))
        << Status(program).toStdString();

    // With no call F5's message is empty: nothing to record into.
    program.Key(QStringLiteral("End"));
    for (int i = 0; i < 8; ++i) program.Key(QStringLiteral("Backspace"));
    ASSERT_TRUE(program.WaitFor([](const QJsonObject& s) { return ProgramDriver::FocusText(s).isEmpty(); }));
    program.Key(QStringLiteral("Ctrl+Shift+F5"));
    EXPECT_TRUE(
        WaitForStatus(program, [](const QString& s) { return s == QLatin1String("Invalid recording filename, abort"); }))
        << Status(program).toStdString();

    ASSERT_TRUE(program.Signal(SIGTERM));
}

}  // namespace
