// Radio 1 as a TS-2000 on a real peer, hamlib's dummy radio behind its TS-2000 emulation: a
// retune of ours reaches the dummy, and the polls that follow read it back without a moment on
// the old frequency; a mode set ahead gives way to the mode the radio reports.

#include <gtest/gtest.h>

#include <QTest>

#include "radio/radio_interface.h"
#include "tests/radio/ts2000_line_fixture.h"

namespace {

using Ts2000TuningTest = TestSupport::Ts2000LineFixture;

TEST_F(Ts2000TuningTest, OurRetuneAndModeReachTheDummyAndComeBackWithTheNextPoll) {
    ASSERT_TRUE(StartRig(21200, "USB"));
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
    ASSERT_TRUE(QTest::qWaitFor([&] { return rig.Reads("f") == "14025120"; }, 5000))
        << rig.Query({"f"}).toStdString();
    // rigctlcom answers from hamlib's cache of the dummy's state.
    QTest::qWait(1000);
    ASSERT_TRUE(Poll());
    ASSERT_TRUE(Poll());
    EXPECT_DOUBLE_EQ(left->Frequency(), 14025.12);
    // hamlib 4.5's emulation answers a mode command ("MD3;") with the mode the dummy has and
    // leaves it (the command's bytes are held against rigctl's elsewhere): the mode set ahead
    // gives way to what the radio reports.
    EXPECT_EQ(left->Mode(), rig.Reads("m"));
    for (double kHz : seen) EXPECT_DOUBLE_EQ(kHz, 14025.12) << "no jump back to the old frequency";
    EXPECT_FALSE(seen.isEmpty());
    EXPECT_TRUE(rig.IsRunning());
}

}  // namespace
