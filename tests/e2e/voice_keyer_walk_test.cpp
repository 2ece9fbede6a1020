// The program plays its first voice message: an empty data folder, a new log worked in USB,
// the shipped phone messages (F1 names "CQ.wav"), a wave file spoken by espeak-ng beside the
// program, and an in-memory sound card. F1 plays exactly the file's samples.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "platform/ini_file.h"
#include "tests/support/program_driver.h"

namespace {

using EndToEnd::ProgramDriver;

bool VoiceWalkEntryReady(const QJsonObject& s) {
    return ProgramDriver::ModalClass(s).isEmpty() && ProgramDriver::ActiveClass(s) == QLatin1String("EntryWindow") &&
           s.value(QStringLiteral("popup")).toObject().isEmpty();
}

TEST(VoiceKeyerWalk, F1PlaysTheWaveFileItsMessageNames) {
    if (QStandardPaths::findExecutable(QStringLiteral("espeak-ng")).isEmpty() ||
        QStandardPaths::findExecutable(QStringLiteral("sox")).isEmpty())
        GTEST_SKIP() << "espeak-ng or sox is not installed";
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    // The Run key F1 names CQ.wav, the S&P one MyCall.wav: both are the same spoken CQ.
    const QString cq = home.filePath(QStringLiteral("CQ.wav"));
    ASSERT_EQ(QProcess::execute(QStringLiteral("espeak-ng"), {QStringLiteral("-w"), cq, QStringLiteral("CQ contest")}), 0);
    ASSERT_TRUE(QFile::copy(cq, home.filePath(QStringLiteral("MyCall.wav"))));
    QProcess sox;
    sox.start(QStringLiteral("sox"), {cq, QStringLiteral("-t"), QStringLiteral("raw"), QStringLiteral("-")});
    ASSERT_TRUE(sox.waitForFinished(15000));
    const QByteArray expected = sox.readAllStandardOutput();
    ASSERT_GT(expected.size(), 1000);

    Platform::IniFile(home.filePath(QStringLiteral("Tovo Logger.ini")))
        .Write(QStringLiteral("Radio"), QStringLiteral("Log Mode Rule"), QStringLiteral("0"));
    const QString played = home.filePath(QStringLiteral("played.raw"));
    ProgramDriver program(home.path());
    program.SetEnvironment(QStringLiteral("TOVO_TEST_AUDIO"), played);
    ASSERT_TRUE(program.Start()) << program.Error().toStdString();
    const auto fill = [&](const QString& name, const QString& text) {
        program.Click(name);
        program.Key(QStringLiteral("Ctrl+A"));
        program.Type(text);
    };
    for (int step = 0; step < 10; ++step) {
        ASSERT_TRUE(program.WaitFor([](const QJsonObject& s) { return !ProgramDriver::ModalClass(s).isEmpty(); }, 60000));
        const QJsonObject s = program.LastState();
        if (ProgramDriver::ModalClass(s) == QLatin1String("StationDialog")) break;
        const QString text = ProgramDriver::ModalText(s);
        program.Key(QStringLiteral("Return"));
        program.WaitFor([&](const QJsonObject& now) { return ProgramDriver::ModalText(now) != text; });
    }
    fill(QStringLiteral("CallSign"), QStringLiteral("DL1ABC"));
    fill(QStringLiteral("CQZone"), QStringLiteral("14"));
    fill(QStringLiteral("IARUZone"), QStringLiteral("28"));
    fill(QStringLiteral("ARRLSection"), QStringLiteral("DX"));
    program.Click(QStringLiteral("OKBtn"));
    ASSERT_TRUE(program.WaitFor(VoiceWalkEntryReady)) << ProgramDriver::ModalText(program.LastState()).toStdString();
    program.Click(QStringLiteral("mnu_File"));
    ASSERT_TRUE(program.WaitFor(
        [](const QJsonObject& s) { return s.value(QStringLiteral("popup")).toObject().contains(QStringLiteral("class")); }));
    program.Click(QStringLiteral("mnuSetLogType"));
    ASSERT_TRUE(program.WaitFor(
        [](const QJsonObject& s) { return ProgramDriver::ModalClass(s) == QLatin1String("LogTypeSelectionDialog"); }));
    program.Click(QStringLiteral("LogTypeCombo"));
    program.Type(QStringLiteral("CQWWSSB"));
    program.Key(QStringLiteral("Return"));
    ASSERT_TRUE(program.WaitFor([](const QJsonObject& s) { return s.value(QStringLiteral("popup")).toObject().isEmpty(); }));
    program.Click(QStringLiteral("OkButton"));
    for (int step = 0; step < 5 && !program.WaitFor(VoiceWalkEntryReady, 3000); ++step) program.Key(QStringLiteral("Return"));
    ASSERT_TRUE(VoiceWalkEntryReady(program.LastState())) << ProgramDriver::ModalText(program.LastState()).toStdString();
    for (const char* command : {"14250", "USB"}) {
        program.Click(QStringLiteral("CallSign"));
        program.Type(QString::fromLatin1(command));
        program.Key(QStringLiteral("Return"));
        ASSERT_TRUE(program.WaitFor([](const QJsonObject& s) { return ProgramDriver::FocusText(s).isEmpty(); }));
    }
    const auto f1 = [&] { return program.Text(QStringLiteral("sendBtn0")).value(QStringLiteral("text")).toString(); };
    ASSERT_TRUE(program.WaitFor([&](const QJsonObject&) {
        return f1() == QLatin1String("Voice CQ") || f1() == QLatin1String("S&&P Voice Call");
    })) << f1().toStdString();

    program.Click(QStringLiteral("CallSign"));
    program.Key(QStringLiteral("F1"));
    const auto playedBytes = [&] {
        QFile f(played);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    EXPECT_TRUE(program.WaitFor([&](const QJsonObject&) { return playedBytes().size() >= expected.size(); }, 15000))
        << playedBytes().size() << " of " << expected.size() << "; error log: " << [&] {
               QFile log(home.filePath(QStringLiteral("ErrorLog.txt")));
               return log.open(QIODevice::ReadOnly) ? log.readAll().toStdString() : std::string("none");
           }();
    EXPECT_EQ(playedBytes(), expected);
    // Played out: the message has ended, so Esc and a second F1 are taken as usual.
    program.Key(QStringLiteral("F1"));
    EXPECT_TRUE(program.WaitFor([&](const QJsonObject&) { return playedBytes().size() >= 2 * expected.size(); }, 15000))
        << playedBytes().size();
    EXPECT_EQ(playedBytes(), expected + expected);
}

}  // namespace
