// The real program with radio 1 set up as an IC-7800 on a pseudo-terminal, played by a CI-V
// radio of ours: the entry window's caption follows the radio's dial, mode and transceive
// frames, and a frequency typed by the operator reaches the radio as a set-frequency frame that
// the radio acknowledges.

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QThread>
#include <csignal>

#include "platform/ini_file.h"
#include "tests/support/civ_radio.h"
#include "tests/support/program_driver.h"
#include "tests/support/pty_pair.h"

namespace {

using EndToEnd::ProgramDriver;

QString CivWalkCaption(const QJsonObject& s) {
    return s.value(QStringLiteral("active")).toObject().value(QStringLiteral("title")).toString();
}

class CivRadioWalk : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(home.isValid());
        QFile placeholder(home.filePath("I am QQ0QQQ.txt"));  // no station dialog at the start
        ASSERT_TRUE(placeholder.open(QIODevice::WriteOnly));
    }
    void StartUntilReady(ProgramDriver& program) {
        ASSERT_TRUE(program.Start()) << program.Error().toStdString();
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 60000 && program.IsRunning()) {
            const QJsonObject s = program.State();
            const QString text = ProgramDriver::ModalText(s);
            if (!ProgramDriver::ModalClass(s).isEmpty()) {
                program.Key(QStringLiteral("Return"));
                program.WaitFor([&](const QJsonObject& now) { return ProgramDriver::ModalText(now) != text; });
                continue;
            }
            if (ProgramDriver::ActiveClass(s) == QLatin1String("EntryWindow")) return;
        }
        FAIL() << "the entry window never came up";
    }
    bool CaptionShows(ProgramDriver& program, const QString& part, int ms = 15000) {
        return program.WaitFor([&](const QJsonObject& s) { return CivWalkCaption(s).contains(part); }, ms);
    }

    QTemporaryDir home;
};

TEST_F(CivRadioWalk, AnIcomRadioIsFollowedAndTuned) {
    TestSupport::PtyPair cat;
    ASSERT_TRUE(cat.IsOpen());
    TestSupport::CivRadio radio(cat, 0x6A);
    radio.SetFrequency(14025120);
    radio.SetMode(0x03, 0x01);
    Platform::IniFile settings(home.filePath("Tovo Logger.ini"));
    settings.Write("Ports", "RadioType0", "397");
    settings.Write("Ports", "RadioName0", "IC-7800");
    settings.Write("Ports", "PortSpeed0", "19200");
    settings.Write("Ports", "IcomCode0", QString::number(0x6A));
    settings.Write("Ports", "PortDevice0", cat.SlaveName());

    ProgramDriver program(home.path());
    StartUntilReady(program);
    ASSERT_FALSE(HasFailure());
    EXPECT_TRUE(CaptionShows(program, "14025.12 CW IC-7800")) << CivWalkCaption(program.LastState()).toStdString();

    // The operator turns the dial; the radio announces it in transceive operation.
    radio.SendTransceive(14026500);
    EXPECT_TRUE(CaptionShows(program, "14026.50 CW")) << CivWalkCaption(program.LastState()).toStdString();
    // ... and switches to USB with the data mode on.
    radio.SetMode(0x01, 0x01);
    radio.SetDataMode(1);
    EXPECT_TRUE(CaptionShows(program, "14026.50 AFSK-R")) << CivWalkCaption(program.LastState()).toStdString();
    radio.SetDataMode(0);
    radio.SetMode(0x03, 0x01);
    EXPECT_TRUE(CaptionShows(program, "14026.50 CW")) << CivWalkCaption(program.LastState()).toStdString();

    // A frequency typed in the call field tunes the radio.
    program.Click(QStringLiteral("CallSign"));
    program.Type(QStringLiteral("7025"));
    program.Key(QStringLiteral("Return"));
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 15000 && radio.Frequency() != 7025000) QThread::msleep(20);
    EXPECT_EQ(radio.Frequency(), 7025000);
    const QByteArray set = QByteArray::fromHex("FEFE6AE005") + TestSupport::CivRadio::Bcd(7025000, 5) + '\xFD';
    EXPECT_TRUE(radio.Received().contains(set));
    EXPECT_TRUE(CaptionShows(program, "7025.00 CW IC-7800")) << CivWalkCaption(program.LastState()).toStdString();
    ASSERT_TRUE(program.Signal(SIGTERM, 30000));
}

}  // namespace
