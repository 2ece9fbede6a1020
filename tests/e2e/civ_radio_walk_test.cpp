// The real program with radio 1 set up as an IC-7800 on a pseudo-terminal, played by a CI-V
// radio of ours: the entry window's caption follows the radio's dial, mode and transceive
// frames, and a frequency typed by the operator reaches the radio as a set-frequency frame that
// the radio acknowledges.

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QJsonObject>
#include <QThread>
#include <csignal>

#include "tests/support/civ_radio.h"
#include "tests/support/program_walk.h"
#include "tests/support/pty_pair.h"

namespace {

using EndToEnd::ProgramDriver;

using CivRadioWalk = EndToEnd::ProgramWalk;

TEST_F(CivRadioWalk, AnIcomRadioIsFollowedAndTuned) {
    TestSupport::PtyPair cat;
    ASSERT_TRUE(cat.IsOpen());
    TestSupport::CivRadio radio(cat, 0x6A);
    radio.SetFrequency(14025120);
    radio.SetMode(0x03, 0x01);
    BindRadio(1, 397, "IC-7800", cat.SlaveName(), 19200);
    SetSetting("Ports", "IcomCode0", QString::number(0x6A));

    ProgramDriver program(home.path());
    StartUntilReady(program);
    ASSERT_FALSE(HasFailure());
    EXPECT_TRUE(CaptionShows(program, "14025.12 CW IC-7800")) << EndToEnd::ActiveCaption(program.LastState()).toStdString();

    // The operator turns the dial; the radio announces it in transceive operation.
    radio.SendTransceive(14026500);
    EXPECT_TRUE(CaptionShows(program, "14026.50 CW")) << EndToEnd::ActiveCaption(program.LastState()).toStdString();
    // ... and switches to USB with the data mode on.
    radio.SetMode(0x01, 0x01);
    radio.SetDataMode(1);
    EXPECT_TRUE(CaptionShows(program, "14026.50 RTTY on AFSK-R")) << EndToEnd::ActiveCaption(program.LastState()).toStdString();
    radio.SetDataMode(0);
    radio.SetMode(0x03, 0x01);
    EXPECT_TRUE(CaptionShows(program, "14026.50 CW")) << EndToEnd::ActiveCaption(program.LastState()).toStdString();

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
    EXPECT_TRUE(CaptionShows(program, "7025.00 CW IC-7800")) << EndToEnd::ActiveCaption(program.LastState()).toStdString();
    ASSERT_TRUE(program.Signal(SIGTERM, 30000));
}

}  // namespace
