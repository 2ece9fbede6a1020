// Two radios, each on its own hamlib TS-2000 emulation, and a line-keyed CW port lent to the
// keying program. From the first moment of a start the green dot is in the window that takes
// the keys and the red dot in the window of the transmitting radio only. With Dueling CQs on,
// F1 in window A calls CQ on radio 1 while window B is in S&P as it starts: B turns to Running
// and radio 2 calls next, the two radios taking turns.

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QJsonObject>
#include <QThread>
#include <csignal>
#include <functional>
#include <iostream>

#include "radio/cw/shared_block.h"
#include "tests/support/program_walk.h"
#include "tests/support/pty_pair.h"
#include "tests/support/ts2000_emulation.h"
#include "tests/support/peer_skip.h"

namespace {

using EndToEnd::ProgramDriver;

class DuelingCqWalk : public EndToEnd::ProgramWalk {
protected:
    void SetUp() override {
        if (const QString why = TestSupport::Ts2000Emulation::Unavailable(); !why.isEmpty())
            TOVO_SKIP_WITHOUT_PEER() << why.toStdString();
        ProgramWalk::SetUp();
        ASSERT_TRUE(keyingLine.IsOpen());
        ASSERT_TRUE(rig1.Start(14025, "CW")) << rig1.Error().toStdString();
        ASSERT_TRUE(rig2.Start(21025, "CW")) << rig2.Error().toStdString();
        SetSetting("Configurer", "IsNeverShow2ndWindow", "False");
        SetSetting("Configurer", "TwoWindow", "True");
        SetSetting("CW", "CW Speed 1", "30");
        SetSetting("CW", "CW Speed 2", "32");
        SetSetting("Ports", "IsOtherPort2", "True");
        SetSetting("Ports", "DTRFunction2", "CW");
        SetSetting("Ports", "PortDevice2", keyingLine.SlaveName());
        BindRadio(1, 130, "TS-2000", rig1.RadioDevice());
        BindRadio(2, 130, "TS-2000", rig2.RadioDevice());
    }
    static bool Visible(ProgramDriver& program, const QString& name) {
        return program.Text(name).value(QStringLiteral("found")).toBool();
    }
    // The dots as the operator sees them: "G1 R1" for the green dot in window 1 and the red
    // dot in window 1.
    static QString Dots(ProgramDriver& program) {
        QStringList shown;
        for (const char* dot : {"Greendot#1", "Greendot#2", "Reddot#1", "Reddot#2"})
            if (Visible(program, QString::fromLatin1(dot)))
                shown << QString::fromLatin1(dot).remove(QStringLiteral("dot#")).replace(QStringLiteral("Green"), "G").replace(QStringLiteral("Red"), "R");
        return shown.join(QLatin1Char(' '));
    }
    // Both windows up, each showing its own rig.
    void StartBoth(ProgramDriver& program) {
        StartUntilReady(program);
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(program.WaitFor([&](const QJsonObject& s) {
            const QStringList c = EndToEnd::WindowCaptions(s, QStringLiteral("EntryWindow"));
            return c.filter("14025.00 CW").size() == 1 && c.filter("21025.00 CW").size() == 1;
        })) << EndToEnd::WindowCaptions(program.LastState(), QStringLiteral("EntryWindow")).join(" | ").toStdString();
    }

    TestSupport::PtyPair keyingLine;
    TestSupport::Ts2000Emulation rig1, rig2;
};

TEST_F(DuelingCqWalk, TheDotsShowTheKeyboardAndTheTransmitterFromTheStart) {
    // Each start, the first look: no key has been pressed yet. A dot put by whichever window
    // happened to show last once took eleven starts to show, so the walk starts that often.
    constexpr int kStarts = 11;
    for (int start = 0; start < kStarts; ++start) {
        ProgramDriver program(home.path());
        StartBoth(program);
        if (HasFatalFailure()) return;
        EXPECT_EQ(Dots(program), QStringLiteral("G1 R1")) << "start " << start;
        ASSERT_TRUE(program.Signal(SIGTERM, 30000));
    }
}

TEST_F(DuelingCqWalk, F1HandsTheCqToRadioTwoWhileItsWindowIsInSearchAndPounce) {
    ProgramDriver program(home.path());
    StartBoth(program);
    if (HasFatalFailure()) return;
    CW::SetSharedMemoryName(CW::StationBlockName(home.path()));
    ASSERT_TRUE(CW::OpenSharedMemory());
    // The Running box's caption takes the run colour while its window runs.
    const auto runColour = [&](int nr) {
        return program.Text(QStringLiteral("RunBox#%1").arg(nr)).value(QStringLiteral("color")).toString();
    };
    const QString searchAndPounce = runColour(2);

    program.Key(QStringLiteral("Ctrl+B"));
    ASSERT_TRUE(program.WaitFor([&](const QJsonObject&) { return TextOf(program, "StatusPanel1") == "Dueling CQs is On"; }));
    program.Click(QStringLiteral("CallSign#1"));
    program.Key(QStringLiteral("F1"));
    // Radio 1 calls; when it ends radio 2 calls, then radio 1 again.
    QElapsedTimer t;
    t.start();
    QStringList turns, dots;
    // Every change of the keying record and of window A's status line as the walk saw them, for
    // a failure to show (a duel ended by the program says so on the status line).
    QStringList record, status;
    QString lastRecord, lastStatus;
    qint64 statusReadAt = -1000;
    int last = 0;
    while (t.elapsed() < 60000 && turns.size() < 3) {
        if (t.elapsed() - statusReadAt >= 250) {
            statusReadAt = t.elapsed();
            if (const QString now = TextOf(program, "StatusPanel1"); now != lastStatus) {
                status << QStringLiteral("%1 ms \"%2\"").arg(statusReadAt).arg(now);
                lastStatus = now;
            }
        }
        const bool sending = CW::IsRecordSending();
        const int speed = sending ? CW::Record().speed : 0;
        if (const QString now = sending ? QStringLiteral("keyed at %1 wpm").arg(speed) : QStringLiteral("idle");
            now != lastRecord) {
            record << QStringLiteral("%1 ms %2").arg(t.elapsed()).arg(now);
            lastRecord = now;
        }
        const int nr = speed == 30 ? 1 : speed == 32 ? 2 : 0;
        if (nr && nr != last) {
            turns << QStringLiteral("radio %1 at %2 ms").arg(nr).arg(t.elapsed());
            last = nr;
            // The keys stay with window A, the red dot is with the radio that calls.
            if (turns.size() < 3) dots << Dots(program);
        }
        QThread::usleep(500);
    }
    const std::string seen = turns.join(", ").toStdString() + "\nkeying record: " + record.join(", ").toStdString() +
                             "\nstatus line: " + status.join(", ").toStdString();
    EXPECT_EQ(turns.size(), 3) << seen;
    EXPECT_TRUE(turns.value(0).startsWith("radio 1") && turns.value(1).startsWith("radio 2") &&
                turns.value(2).startsWith("radio 1"))
        << seen;
    EXPECT_EQ(dots, (QStringList{"G1 R1", "G1 R2"}));
    EXPECT_NE(runColour(1), searchAndPounce);
    EXPECT_EQ(runColour(2), runColour(1));
    program.Key(QStringLiteral("Escape"));
    CW::CloseSharedMemory();
    ASSERT_TRUE(program.Signal(SIGTERM, 30000));
    std::cout << "[ measured ] dueling turns: " << turns.join(", ").toStdString() << std::endl;
}

}  // namespace
