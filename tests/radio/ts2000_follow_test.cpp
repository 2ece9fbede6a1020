// Radio 1 as a TS-2000 on a real peer: hamlib's dummy radio behind its TS-2000 emulation. The
// radio follows the dummy's dial and mode poll by poll.

#include <gtest/gtest.h>

#include <QFile>
#include <QSignalSpy>
#include <QTest>

#include "core/globals.h"
#include "radio/radio_interface.h"
#include "radio/tovo_port.h"
#include "tests/radio/radio_line_fixture.h"
#include "tests/support/ts2000_emulation.h"

namespace {

class Ts2000FollowTest : public TestSupport::RadioLineFixture {
protected:
    void SetUp() override {
        RadioLineFixture::SetUp();
        if (const QString why = TestSupport::Ts2000Emulation::Unavailable(); !why.isEmpty())
            GTEST_SKIP() << why.toStdString();
        gTransceiverTimeout[1] = 0;
    }
    // One poll, until the last reply of it (the AF gain) is in.
    bool Poll() {
        const int before = gains;
        left->TimerPop();
        return QTest::qWaitFor([&] { return gains > before; }, 5000);
    }
    // rigctlcom answers from hamlib's cache of the dummy's state, which may be half a second old.
    static void Settle() { QTest::qWait(1000); }
    QString ErrorLog() const {
        QFile f(DataFile("ErrorLog.txt"));
        return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
    }
    int gains = 0;
};

TEST_F(Ts2000FollowTest, TheRadioFollowsTheDummysDialAndMode) {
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
    QList<QByteArray> replies;
    QObject::connect(left.get(), &RadioInterface::ReplyFramed, [&](const QByteArray& r) {
        replies << r;
        gains += r.startsWith("AG");
    });
    left->SetCommPort(port);
    left->SetRadioInterfaceType(1);
    left->Initialize(1);
    ASSERT_TRUE(Poll()) << rig.IsRunning();
    ASSERT_TRUE(Poll());
    EXPECT_DOUBLE_EQ(left->Frequency(), 21200);
    EXPECT_EQ(left->Mode(), "USB");

    // The operator tunes to 14025.12 kHz CW: the new band is taken at its second reading.
    QSignalSpy interrupts(left.get(), &RadioInterface::RadioInterrupt);
    QSignalSpy modeChanges(left.get(), &RadioInterface::ModeChange);
    QSignalSpy unknown(left.get(), &RadioInterface::UnknownResponse);
    ASSERT_TRUE(rig.Dummy({"F", "14025120"}));
    ASSERT_TRUE(rig.SetMode("CW"));
    Settle();
    ASSERT_TRUE(Poll());
    EXPECT_EQ(left->Mode(), "CW");
    EXPECT_DOUBLE_EQ(left->Frequency(), 21200);
    ASSERT_TRUE(Poll());
    EXPECT_DOUBLE_EQ(left->Frequency(), 14025.12);
    EXPECT_EQ(interrupts.count(), 8) << "one per reply: IF, FA, FB and AG twice";
    EXPECT_EQ(modeChanges.count(), 1) << "one mode change for the one change of mode";

    // Within the band a new reading is taken at once.
    ASSERT_TRUE(rig.Dummy({"F", "14026500"}));
    Settle();
    ASSERT_TRUE(Poll());
    EXPECT_DOUBLE_EQ(left->Frequency(), 14026.5);
    EXPECT_EQ(modeChanges.count(), 1);

    // The commands the emulation does not know are answered "?;" and dropped without a word.
    for (const QByteArray& r : replies) EXPECT_FALSE(r.startsWith("?")) << r.toStdString();
    EXPECT_EQ(unknown.count(), 0);
    EXPECT_EQ(ErrorLog(), "");
    EXPECT_TRUE(rig.IsRunning());
}

}  // namespace
