// The real program with two radios and two entry windows. Worked by hand: the operator switches
// the SO2R options from the keyboard, reads their state on the status line, tunes to the 20 m
// beacon from the Tools menu, and finds the options in the settings file after the end. On
// two hamlib TS-2000 emulations: both rigs are followed, a click on radio 2's band map makes
// radio 2 the transmitting one (the red dot and the keying record follow), and Tools > Tune to
// beacon puts the rig on the beacon frequency in CW.

#include <gtest/gtest.h>

#include <QJsonObject>
#include <QRegularExpression>
#include <csignal>

#include "tests/support/program_walk.h"
#include "tests/support/ts2000_emulation.h"
#include "tests/support/peer_skip.h"

namespace {

using EndToEnd::ProgramDriver;
using EndToEnd::Eventually;
using EndToEnd::WindowCaptions;

class So2rWalk : public EndToEnd::ProgramWalk {
protected:
    void TwoWindows() {
        SetSetting("Configurer", "IsNeverShow2ndWindow", "False");
        SetSetting("Configurer", "TwoWindow", "True");
    }
    QString Status(ProgramDriver& program) {
        return program.Text(QStringLiteral("StatusPanel1")).value(QStringLiteral("text")).toString();
    }
    bool Visible(ProgramDriver& program, const QString& name) {
        return program.Text(name).value(QStringLiteral("found")).toBool();
    }
};

TEST_F(So2rWalk, OptionsByKeyboardAndTheBeaconFromTheToolsMenu) {
    TwoWindows();
    ProgramDriver program(home.path());
    StartUntilReady(program);
    ASSERT_FALSE(HasFailure());

    const auto statusReads = [&](const QString& expected) {
        return program.WaitFor([&](const QJsonObject&) { return Status(program) == expected; });
    };
    program.Key(QStringLiteral("Ctrl+Shift+K"));
    EXPECT_TRUE(statusReads(QStringLiteral("Focus Other is on"))) << Status(program).toStdString();
    program.Key(QStringLiteral("Ctrl+B"));
    EXPECT_TRUE(statusReads(QStringLiteral("Dueling CQs is On"))) << Status(program).toStdString();
    program.Key(QStringLiteral("Ctrl+B"));
    EXPECT_TRUE(statusReads(QStringLiteral("Focus Other is on")))
        << "dueling off gives focus-other back: " << Status(program).toStdString();
    program.Key(QStringLiteral("Ctrl+Shift+I"));
    EXPECT_TRUE(statusReads(QStringLiteral("Adv.SO2R is On"))) << Status(program).toStdString();
    for (const char* expected : {"SO2R Mode = Auto", "SO2R Mode = One-Rig Auto", "SO2R Mode = Manual"}) {
        program.Key(QStringLiteral("Ctrl+I"));
        EXPECT_TRUE(statusReads(QString::fromLatin1(expected))) << Status(program).toStdString();
    }

    // Radio 1 is worked by hand on 20 m: Tools > Tune to beacon names the beacon on 14100.
    Menu(program, QStringLiteral("Tools"), QStringLiteral("mnu_ToolsBeacon"));
    EXPECT_TRUE(program.WaitFor([&](const QJsonObject&) {
        return Status(program).endsWith(QLatin1String(" 14100 100w/10w/1w/100mw"));
    })) << Status(program).toStdString();

    ASSERT_TRUE(program.Signal(SIGTERM, 30000));
    EXPECT_EQ(Setting("Radio", "ARFF", "<missing>"), "True");
    EXPECT_EQ(Setting("Configurer", "Focus Other", "<missing>"), "<missing>") << "off is the default";
    EXPECT_EQ(Setting("Configurer", "Dueling CQs", "<missing>"), "<missing>");
}

TEST_F(So2rWalk, BothRigsAreFollowedAndABandMapClickMakesRadioTwoTransmit) {
    if (const QString why = TestSupport::Ts2000Emulation::Unavailable(); !why.isEmpty()) TOVO_SKIP_WITHOUT_PEER() << why.toStdString();
    TestSupport::Ts2000Emulation rig1, rig2;
    ASSERT_TRUE(rig1.Start(14025, "CW")) << rig1.Error().toStdString();
    ASSERT_TRUE(rig2.Start(21025, "CW")) << rig2.Error().toStdString();
    TwoWindows();
    BindRadio(1, 130, "TS-2000", rig1.RadioDevice());
    BindRadio(2, 130, "TS-2000", rig2.RadioDevice());
    SetSetting("CW", "CW Speed 1", "25");
    SetSetting("CW", "CW Speed 2", "33");
    ProgramDriver program(home.path());
    StartUntilReady(program);
    ASSERT_FALSE(HasFailure());

    // Each window's caption follows its own rig, both polled.
    const auto captionsShow = [&](const QString& one, const QString& two) {
        return program.WaitFor([&](const QJsonObject& s) {
            const QStringList captions = WindowCaptions(s, QStringLiteral("EntryWindow"));
            return captions.filter(one).size() == 1 && captions.filter(two).size() == 1;
        });
    };
    const auto captions = [&] { return WindowCaptions(program.LastState(), QStringLiteral("EntryWindow")).join(" | ").toStdString(); };
    EXPECT_TRUE(captionsShow(QStringLiteral("14025.00 CW TS-2000"), QStringLiteral("21025.00 CW TS-2000"))) << captions();
    ASSERT_TRUE(rig1.Dummy({"F", "14026500"}));
    ASSERT_TRUE(rig2.Dummy({"F", "21030000"}));
    EXPECT_TRUE(captionsShow(QStringLiteral("14026.50 CW TS-2000"), QStringLiteral("21030.00 CW TS-2000"))) << captions();

    // Radio 1 transmits: the red dot is in window 1.
    EXPECT_TRUE(Visible(program, QStringLiteral("Reddot#1")));
    EXPECT_FALSE(Visible(program, QStringLiteral("Reddot#2")));
    EXPECT_NE(KeyingRecordSpeed(), 33);

    // The operator clicks radio 2's panel on its band map, beside its labels: radio 2 transmits,
    // and the keying program is told radio 2's speed.
    Menu(program, QStringLiteral("mnu_Window"), QStringLiteral("mnu_WindowBandmap"));
    ASSERT_TRUE(program.WaitFor([&](const QJsonObject&) { return Visible(program, QStringLiteral("FrameRadio1#2")); }))
        << "radio 2's band map did not open";
    program.ClickAt(QStringLiteral("FrameRadio1#2"), 2, 2);
    EXPECT_TRUE(program.WaitFor([&](const QJsonObject&) {
        return Visible(program, QStringLiteral("Reddot#2")) && !Visible(program, QStringLiteral("Reddot#1"));
    })) << "the red dot did not move to window 2";
    EXPECT_TRUE(Eventually([&] { return KeyingRecordSpeed() == 33; })) << KeyingRecordSpeed();
    // Both rigs stay where they were: an SO2R swap retunes neither.
    EXPECT_EQ(rig1.Query({"f"}).section('\n', 0, 0).trimmed(), "14026500");
    EXPECT_EQ(rig2.Query({"f"}).section('\n', 0, 0).trimmed(), "21030000");
    EXPECT_TRUE(rig1.IsRunning() && rig2.IsRunning());
    ASSERT_TRUE(program.Signal(SIGTERM, 30000));
}

TEST_F(So2rWalk, TuneToBeaconPutsTheRigOnTheBeaconInCW) {
    if (const QString why = TestSupport::Ts2000Emulation::Unavailable(); !why.isEmpty()) TOVO_SKIP_WITHOUT_PEER() << why.toStdString();
    TestSupport::Ts2000Emulation rig;
    rig.RecordCommands();
    ASSERT_TRUE(rig.Start(14250, "USB")) << rig.Error().toStdString();
    BindRadio(1, 130, "TS-2000", rig.RadioDevice());
    ProgramDriver program(home.path());
    StartUntilReady(program);
    ASSERT_FALSE(HasFailure());
    ASSERT_TRUE(CaptionShows(program, "14250.00 USB TS-2000")) << EndToEnd::ActiveCaption(program.LastState()).toStdString();

    Menu(program, QStringLiteral("Tools"), QStringLiteral("mnu_ToolsBeacon"));
    EXPECT_TRUE(Eventually([&] { return rig.Query({"f"}).section('\n', 0, 0).trimmed() == "14100000"; }))
        << rig.Query({"f"}).toStdString();
    EXPECT_TRUE(program.WaitFor([&](const QJsonObject&) {
        return Status(program).endsWith(QLatin1String(" 14100 100w/10w/1w/100mw"));
    })) << Status(program).toStdString();
    // The emulation takes the TS-2000's CW mode command but does not hand it on to the dummy:
    // it is read from what the emulation received, before the frequency.
    QStringList heard;
    EXPECT_TRUE(Eventually([&] {
        heard = rig.CommandsHeard();
        return heard.contains("MD3;") && heard.contains("FA00014100000;");
    })) << heard.filter(QRegularExpression("^(MD|FA)")).join(' ').toStdString();
    EXPECT_LT(heard.indexOf("MD3;"), heard.indexOf("FA00014100000;"));
    EXPECT_TRUE(rig.IsRunning());
    ASSERT_TRUE(program.Signal(SIGTERM, 30000));
}

}  // namespace
