// Radio 1 as a TS-2000 on a real peer, hamlib's dummy radio behind its TS-2000 emulation: a
// retune of ours reaches the dummy, and the polls that follow read it back without a moment on
// the old frequency; a mode set ahead gives way to the mode the radio reports.

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QTest>

#include "core/globals.h"
#include "radio/radio_interface.h"
#include "radio/tovo_port.h"
#include "tests/radio/radio_line_fixture.h"
#include "tests/support/ts2000_emulation.h"

namespace {

class Ts2000TuningTest : public TestSupport::RadioLineFixture {
protected:
    void SetUp() override {
        RadioLineFixture::SetUp();
        if (const QString why = TestSupport::Ts2000Emulation::Unavailable(); !why.isEmpty())
            GTEST_SKIP() << why.toStdString();
        gTransceiverTimeout[1] = 0;
    }
    // One poll, until its last reply (the AF gain) is in.
    bool Poll() {
        const int before = gains;
        left->TimerPop();
        return QTest::qWaitFor([&] { return gains > before; }, 5000);
    }
    // The first line of what rigctl printed for the dummy.
    static QString FirstLine(const QString& output) {
        const QStringList lines = output.split(QRegularExpression(QStringLiteral("[\r\n]+")), Qt::SkipEmptyParts);
        return lines.isEmpty() ? QString() : lines.first().trimmed();
    }
    int gains = 0;
};

TEST_F(Ts2000TuningTest, OurRetuneAndModeReachTheDummyAndComeBackWithTheNextPoll) {
    TestSupport::Ts2000Emulation rig;
    ASSERT_TRUE(rig.Start(21200, "USB")) << rig.Error().toStdString();
    auto port = std::make_shared<TovoPort>(0);
    port->SetRadioType(130);
    port->SetRadioName("TS-2000");
    port->SetPortSpeed("9600");
    port->SetCommPort(&line);
    line.SetDeviceName(rig.RadioDevice());
    port->SetPortSettings();
    line.SetPortOpen(true);
    ASSERT_TRUE(line.PortOpen());
    QObject::connect(&line, &Platform::CommPort::OnComm, left.get(), [this] { left->OnComm(); });
    QObject::connect(left.get(), &RadioInterface::ReplyFramed, [&](const QByteArray& r) { gains += r.startsWith("AG"); });
    left->SetCommPort(port);
    left->SetRadioInterfaceType(1);
    left->Initialize(1);
    ASSERT_TRUE(Poll()) << rig.IsRunning();
    ASSERT_TRUE(Poll());
    ASSERT_DOUBLE_EQ(left->Frequency(), 21200);

    // Every frequency the radio shows from the retune on.
    QList<double> seen;
    QObject::connect(left.get(), &RadioInterface::RadioInterrupt, [&] { seen << left->Frequency(); });
    left->SetFrequency(14025.12, true, false, false, true);
    EXPECT_DOUBLE_EQ(left->Frequency(), 14025.12) << "taken at once, ahead of the radio's report";
    EXPECT_EQ(left->SetMode("CW", false, true), "CW");
    // The commands leave with their gap; rigctlcom passes them on to the daemon.
    QTest::qWait(300);
    ASSERT_TRUE(QTest::qWaitFor([&] { return FirstLine(rig.Query({"f"})) == "14025120"; }, 5000))
        << rig.Query({"f"}).toStdString();
    // rigctlcom answers from hamlib's cache of the dummy's state.
    QTest::qWait(1000);
    ASSERT_TRUE(Poll());
    ASSERT_TRUE(Poll());
    EXPECT_DOUBLE_EQ(left->Frequency(), 14025.12);
    // hamlib 4.5's emulation answers a mode command ("MD3;") with the mode the dummy has and
    // leaves it (the command's bytes are held against rigctl's elsewhere): the mode set ahead
    // gives way to what the radio reports.
    EXPECT_EQ(left->Mode(), FirstLine(rig.Query({"m"})));
    for (double kHz : seen) EXPECT_DOUBLE_EQ(kHz, 14025.12) << "no jump back to the old frequency";
    EXPECT_FALSE(seen.isEmpty());
    EXPECT_TRUE(rig.IsRunning());
}

}  // namespace
