// The real program with two radios, each on its own hamlib TS-2000 emulation, worked with the
// keyboard: Ctrl+Right and Ctrl+Left choose the radio and the window, Pause swaps the
// transmitting radio (the red dot and the keying record follow), and Alt+F5 / Alt+F6 exchange
// frequency, mode and call between the radios.

#include <gtest/gtest.h>

#include <QJsonObject>
#include <csignal>

#include "tests/support/program_walk.h"
#include "tests/support/ts2000_emulation.h"
#include "tests/support/peer_skip.h"

namespace {

using EndToEnd::ActiveCaption;
using EndToEnd::Eventually;
using EndToEnd::ProgramDriver;

class TwoRadioKeysWalk : public EndToEnd::ProgramWalk {
protected:
    void SetUp() override {
        if (const QString why = TestSupport::Ts2000Emulation::Unavailable(); !why.isEmpty())
            TOVO_SKIP_WITHOUT_PEER() << why.toStdString();
        ProgramWalk::SetUp();
        SetSetting("Configurer", "IsNeverShow2ndWindow", "False");
        SetSetting("Configurer", "TwoWindow", "True");
        SetSetting("CW", "CW Speed 1", "25");
        SetSetting("CW", "CW Speed 2", "33");
    }
    static bool Visible(ProgramDriver& program, const QString& name) {
        return program.Text(name).value(QStringLiteral("found")).toBool();
    }
    // Radio nr transmits: its window has the red dot, the other has none, and the keying
    // program's record carries its CW speed.
    bool Transmits(ProgramDriver& program, int nr) {
        const int other = 3 - nr;
        const int speed = nr == 1 ? 25 : 33;
        return Eventually([&] {
            return Visible(program, QStringLiteral("Reddot#%1").arg(nr)) &&
                   !Visible(program, QStringLiteral("Reddot#%1").arg(other)) && KeyingRecordSpeed() == speed;
        });
    }
    // The window in front is radio nr's.
    static bool InFront(ProgramDriver& program, const QString& captionPart) {
        return program.WaitFor([&](const QJsonObject& s) { return ActiveCaption(s).contains(captionPart); });
    }
};

TEST_F(TwoRadioKeysWalk, RadioChoicePauseAndTheExchangeKeys) {
    TestSupport::Ts2000Emulation rig1, rig2;
    rig1.RecordCommands();
    rig2.RecordCommands();
    ASSERT_TRUE(rig1.Start(14025, "CW")) << rig1.Error().toStdString();
    ASSERT_TRUE(rig2.Start(21300, "USB")) << rig2.Error().toStdString();
    BindRadio(1, 130, "TS-2000", rig1.RadioDevice());
    BindRadio(2, 130, "TS-2000", rig2.RadioDevice());
    ProgramDriver program(home.path());
    StartUntilReady(program);
    ASSERT_FALSE(HasFailure());
    const auto captions = [&] {
        return EndToEnd::WindowCaptions(program.LastState(), QStringLiteral("EntryWindow")).join(" | ").toStdString();
    };
    ASSERT_TRUE(program.WaitFor([&](const QJsonObject& s) {
        const QStringList c = EndToEnd::WindowCaptions(s, QStringLiteral("EntryWindow"));
        return c.filter("14025.00 CW").size() == 1 && c.filter("21300.00 USB").size() == 1;
    })) << captions();
    EXPECT_TRUE(Visible(program, QStringLiteral("Reddot#1")) && !Visible(program, QStringLiteral("Reddot#2")));

    // Ctrl+Right: radio 2 transmits and its window takes the keyboard; Ctrl+Left back.
    program.Key(QStringLiteral("Ctrl+Right"));
    EXPECT_TRUE(InFront(program, QStringLiteral("21300.00"))) << ActiveCaption(program.LastState()).toStdString();
    EXPECT_TRUE(Transmits(program, 2)) << KeyingRecordSpeed();
    program.Key(QStringLiteral("Ctrl+Left"));
    EXPECT_TRUE(InFront(program, QStringLiteral("14025.00"))) << ActiveCaption(program.LastState()).toStdString();
    EXPECT_TRUE(Transmits(program, 1)) << KeyingRecordSpeed();

    // Pause swaps the transmitting radio, and the keyboard goes with it; twice is back.
    program.Key(QStringLiteral("Pause"));
    EXPECT_TRUE(Transmits(program, 2)) << KeyingRecordSpeed();
    EXPECT_TRUE(InFront(program, QStringLiteral("21300.00"))) << ActiveCaption(program.LastState()).toStdString();
    program.Key(QStringLiteral("Pause"));
    EXPECT_TRUE(Transmits(program, 1)) << KeyingRecordSpeed();
    EXPECT_TRUE(InFront(program, QStringLiteral("14025.00"))) << ActiveCaption(program.LastState()).toStdString();

    // Alt+F5 in window 1 with a call typed: the radios exchange frequency and mode, the call
    // moves to window 2. hamlib's emulation takes a mode command without handing it to the
    // dummy, so the modes are read from what each emulation received.
    program.Click(QStringLiteral("CallSign#1"));
    program.Type(QStringLiteral("DL1ABC"));
    ASSERT_TRUE(Shows(program, QStringLiteral("CallSign#1"), QStringLiteral("DL1ABC")));
    program.Key(QStringLiteral("Alt+F5"));
    EXPECT_TRUE(Eventually([&] { return rig1.Reads("f") == "21300000" && rig2.Reads("f") == "14025000"; }))
        << rig1.Reads("f").toStdString() << " / " << rig2.Reads("f").toStdString();
    EXPECT_TRUE(Eventually([&] { return rig1.CommandsHeard().contains("MD2;") && rig2.CommandsHeard().contains("MD3;"); }))
        << rig1.CommandsHeard().filter("MD").join(' ').toStdString() << " / "
        << rig2.CommandsHeard().filter("MD").join(' ').toStdString();
    EXPECT_TRUE(Shows(program, QStringLiteral("CallSign#2"), QStringLiteral("DL1ABC")));
    EXPECT_EQ(TextOf(program, QStringLiteral("CallSign#1")), "");

    // Alt+F6 does the same in SO2R: back again.
    program.Key(QStringLiteral("Alt+F6"));
    EXPECT_TRUE(Eventually([&] { return rig1.Reads("f") == "14025000" && rig2.Reads("f") == "21300000"; }))
        << rig1.Reads("f").toStdString() << " / " << rig2.Reads("f").toStdString();
    EXPECT_TRUE(rig1.IsRunning() && rig2.IsRunning());
    ASSERT_TRUE(program.Signal(SIGTERM, 30000));
}

}  // namespace
