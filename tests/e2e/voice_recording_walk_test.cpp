// Recording voice messages in the running program, from an empty data folder: in a phone
// log Ctrl+Shift+F1 starts recording the run CQ's wave file and Esc ends it; a key whose
// message names a folder ("His Call" with a call holding "/") makes that folder in the data
// folder first; a key whose message is only marks is refused.

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <csignal>

#include "tests/support/program_driver.h"

namespace {

using EndToEnd::ProgramDriver;

class VoiceRecordingWalkTest : public ::testing::Test {
protected:
    static bool EntryReady(const QJsonObject& s) {
        return ProgramDriver::ModalClass(s).isEmpty() && ProgramDriver::ActiveClass(s) == QLatin1String("EntryWindow") &&
               s.value(QStringLiteral("popup")).toObject().isEmpty();
    }
    static void FillBox(ProgramDriver& program, const QString& name, const QString& text) {
        program.Click(name);
        program.Key(QStringLiteral("Ctrl+A"));
        program.Type(text);
    }
    void StartAndFillStation(ProgramDriver& program) {
        ASSERT_TRUE(program.Start()) << program.Error().toStdString();
        for (int step = 0; step < 10; ++step) {
            ASSERT_TRUE(program.WaitFor([](const QJsonObject& s) { return !ProgramDriver::ModalClass(s).isEmpty(); }));
            const QJsonObject s = program.LastState();
            if (ProgramDriver::ModalClass(s) == QLatin1String("StationDialog")) break;
            const QString text = ProgramDriver::ModalText(s);
            program.Key(QStringLiteral("Return"));
            program.WaitFor([&](const QJsonObject& now) { return ProgramDriver::ModalText(now) != text; });
        }
        FillBox(program, QStringLiteral("CallSign"), QStringLiteral("DL1ABC"));
        FillBox(program, QStringLiteral("CQZone"), QStringLiteral("14"));
        FillBox(program, QStringLiteral("IARUZone"), QStringLiteral("28"));
        FillBox(program, QStringLiteral("ARRLSection"), QStringLiteral("DX"));
        program.Click(QStringLiteral("OKBtn"));
        ASSERT_TRUE(program.WaitFor(EntryReady)) << ProgramDriver::ModalText(program.LastState()).toStdString();
    }
    void NewLog(ProgramDriver& program, const QString& contest) {
        program.Click(QStringLiteral("mnu_File"));
        ASSERT_TRUE(program.WaitFor(
            [](const QJsonObject& s) { return s.value(QStringLiteral("popup")).toObject().contains(QStringLiteral("class")); }));
        program.Click(QStringLiteral("mnuSetLogType"));
        ASSERT_TRUE(program.WaitFor(
            [](const QJsonObject& s) { return ProgramDriver::ModalClass(s) == QLatin1String("LogTypeSelectionDialog"); }));
        program.Click(QStringLiteral("LogTypeCombo"));
        program.Type(contest);
        program.Key(QStringLiteral("Return"));
        ASSERT_TRUE(program.WaitFor([](const QJsonObject& s) { return s.value(QStringLiteral("popup")).toObject().isEmpty(); }));
        program.Click(QStringLiteral("OkButton"));
        for (int step = 0; step < 5 && !program.WaitFor(EntryReady, 3000); ++step) program.Key(QStringLiteral("Return"));
        ASSERT_TRUE(EntryReady(program.LastState())) << ProgramDriver::ModalText(program.LastState()).toStdString();
    }
    static void Command(ProgramDriver& program, const QString& text) {
        program.Click(QStringLiteral("CallSign"));
        program.Type(text);
        program.Key(QStringLiteral("Return"));
        ASSERT_TRUE(program.WaitFor([](const QJsonObject& s) { return ProgramDriver::FocusText(s).isEmpty(); }));
    }
    static QString Status(ProgramDriver& program) {
        return program.Text(QStringLiteral("StatusPanel1")).value(QStringLiteral("text")).toString();
    }
    static bool WaitForStatus(ProgramDriver& program, const std::function<bool(const QString&)>& test) {
        return program.WaitFor([&](const QJsonObject&) { return test(Status(program)); }, 10000);
    }

    QTemporaryDir home;
};

TEST_F(VoiceRecordingWalkTest, CtrlShiftFKeysRecordTheKeysWaveFilesAndEscEndsIt) {
    ASSERT_TRUE(home.isValid());
    ProgramDriver program(home.path());
    StartAndFillStation(program);
    ASSERT_FALSE(HasFatalFailure());
    NewLog(program, QStringLiteral("CQWWSSB"));
    ASSERT_FALSE(HasFatalFailure());
    Command(program, QStringLiteral("14200"));
    Command(program, QStringLiteral("USB"));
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
