// Radio 1 as a TS-2000 on a real peer: hamlib's dummy radio behind its TS-2000 emulation. The
// radio follows the dummy's dial and mode poll by poll.

#include <gtest/gtest.h>

#include <QFile>
#include <QSignalSpy>
#include <QTest>

#include "radio/radio_interface.h"
#include "tests/radio/ts2000_line_fixture.h"

namespace {

class Ts2000FollowTest : public TestSupport::Ts2000LineFixture {
protected:
    // rigctlcom answers from hamlib's cache of the dummy's state, which may be half a second old.
    static void Settle() { QTest::qWait(1000); }
    QString ErrorLog() const {
        QFile f(DataFile("ErrorLog.txt"));
        return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
    }
};

TEST_F(Ts2000FollowTest, TheRadioFollowsTheDummysDialAndMode) {
    ASSERT_TRUE(StartRig(21200, "USB"));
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
