// The program plays its first voice message: an empty data folder, a new log worked in USB,
// the shipped phone messages (F1 names "CQ.wav"), a wave file spoken by espeak-ng beside the
// program, and an in-memory sound card. F1 plays exactly the file's samples.

#include <gtest/gtest.h>

#include <QFile>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>

#include "tests/support/program_walk.h"
#include "tests/support/peer_skip.h"

namespace {

using EndToEnd::ProgramDriver;

using VoiceKeyerWalk = EndToEnd::ProgramWalk;

TEST_F(VoiceKeyerWalk, F1PlaysTheWaveFileItsMessageNames) {
    if (QStandardPaths::findExecutable(QStringLiteral("espeak-ng")).isEmpty() ||
        QStandardPaths::findExecutable(QStringLiteral("sox")).isEmpty())
        TOVO_SKIP_WITHOUT_PEER() << "espeak-ng or sox is not installed";
    // The Run key F1 names CQ.wav, the S&P one MyCall.wav: both are the same spoken CQ.
    const QString cq = home.filePath(QStringLiteral("CQ.wav"));
    ASSERT_EQ(QProcess::execute(QStringLiteral("espeak-ng"), {QStringLiteral("-w"), cq, QStringLiteral("CQ contest")}), 0);
    ASSERT_TRUE(QFile::copy(cq, home.filePath(QStringLiteral("MyCall.wav"))));
    QProcess sox;
    sox.start(QStringLiteral("sox"), {cq, QStringLiteral("-t"), QStringLiteral("raw"), QStringLiteral("-")});
    ASSERT_TRUE(sox.waitForFinished(15000));
    const QByteArray expected = sox.readAllStandardOutput();
    ASSERT_GT(expected.size(), 1000);

    SetSetting("Radio", "Log Mode Rule", "0");
    const QString played = home.filePath(QStringLiteral("played.raw"));
    ProgramDriver program(home.path());
    program.SetEnvironment(QStringLiteral("TOVO_TEST_AUDIO"), played);
    StartAndFillStation(program);
    ASSERT_FALSE(HasFatalFailure());
    NewLog(program, QStringLiteral("CQWWSSB"));
    ASSERT_FALSE(HasFatalFailure());
    for (const char* command : {"14250", "USB"}) EnterCommand(program, QString::fromLatin1(command));
    ASSERT_FALSE(HasFatalFailure());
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
