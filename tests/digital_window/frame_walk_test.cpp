// The digital windows as an operator meets them in the real program: Window > Digital
// Interface refuses while no digital port type is set up, opens window 1 for radio 1 once it
// is, window 2 for radio 2 from the second entry window in SO2R, and a restart brings both
// back where they were.

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <csignal>

#include "tests/digital_window/digital_walk.h"

namespace {

using EndToEnd::ProgramDriver;

class DigitalFrameWalk : public DigitalWalk {
protected:
    // A sound card runs MMVARI, whose engine start captions the window.
    static bool WindowListed(const QJsonObject& state, const QString& caption) {
        for (const auto& w : state.value(QStringLiteral("windows")).toArray())
            if (w.toString() == QStringLiteral("DigitalWindow:") + caption) return true;
        return false;
    }
    static bool IsEntryWindowInFront(const QJsonObject& s) {
        return s.value(QStringLiteral("active")).toObject().value(QStringLiteral("class")).toString() == QLatin1String("EntryWindow");
    }
    // The keyboard goes to radio n's entry window (Ctrl+Left radio 1, Ctrl+Right radio 2).
    static bool EntryWindowInFront(ProgramDriver& program, int n) {
        // A digital window just opened has the keyboard until it hands it back to the entry
        // window (after three seconds): the keys are typed there.
        if (!program.WaitFor(IsEntryWindowInFront)) return false;
        program.Key(n == 2 ? QStringLiteral("Ctrl+Right") : QStringLiteral("Ctrl+Left"));
        return program.WaitFor([n](const QJsonObject& s) {
            const QJsonObject active = s.value(QStringLiteral("active")).toObject();
            return active.value(QStringLiteral("class")).toString() == QLatin1String("EntryWindow") &&
                   active.value(QStringLiteral("RadioNr")).toString() == QString::number(n);
        });
    }
    QString Place(const QString& section) const {
        return Setting(section, "Left", "?") + "," + Setting(section, "Top", "?") + " " + Setting(section, "Width", "?") + "x" +
               Setting(section, "Height", "?");
    }
};

TEST_F(DigitalFrameWalk, WithoutAPortTypeTheMenuSaysTheInterfaceNeedsToBeConfigured) {
    ProgramDriver program(home.path());
    StartUntilReady(program);
    ASSERT_FALSE(HasFailure());
    Menu(program, QStringLiteral("mnu_Window"), QStringLiteral("mnu_WindowDigitalInterface1"));
    ASSERT_TRUE(program.WaitFor([](const QJsonObject& s) {
        // It also says where the interface is set up.
        const QString text = ProgramDriver::ModalText(s);
        return text.contains(QLatin1String("Digital Interface needs to be configured")) &&
               text.contains(QLatin1String("Configure Ports")) && text.endsWith(QLatin1String("> Digital Modes."));
    })) << ProgramDriver::ModalText(program.LastState()).toStdString();
    program.Key(QStringLiteral("Return"));
    EXPECT_TRUE(program.WaitFor(EndToEnd::IsEntryWindowReady));
    EXPECT_FALSE(Shown(program, QStringLiteral("DigitalInterface")));
    ASSERT_TRUE(program.Signal(SIGTERM, 30000));
    EXPECT_EQ(Setting("DigitalInterface", "IsOpen", "False"), "False");
}

TEST_F(DigitalFrameWalk, ASoundCardOpensWindowOneForRadioOneAndWindowTwoForRadioTwoAndARestartBringsThemBack) {
    SetSetting("Radio", "Digital 1 Type", "Soundcard");
    SetSetting("Radio", "Digital 2 Type", "Soundcard");
    SetSetting("Configurer", "IsNeverShow2ndWindow", "False");
    SetSetting("Configurer", "TwoWindow", "True");
    {
        ProgramDriver program(home.path());
        StartUntilReady(program);
        ASSERT_FALSE(HasFailure());
        // Radio 2's entry window opens window 2, for radio 2 in SO2R.
        ASSERT_TRUE(EntryWindowInFront(program, 2)) << QJsonDocument(program.LastState()).toJson().toStdString();
        Menu(program, QStringLiteral("mnu_Window"), QStringLiteral("mnu_WindowDigitalInterface1"));
        ASSERT_TRUE(program.WaitFor([&](const QJsonObject& s) {
            return WindowListed(s, QStringLiteral("Digital Interface2  Soundcard (MMVARI)")) && Shown(program, QStringLiteral("DigitalIo2#2"));
        })) << ProgramDriver::ModalText(program.LastState()).toStdString();
        EXPECT_TRUE(Shown(program, QStringLiteral("rtfRX5")));
        EXPECT_FALSE(Shown(program, QStringLiteral("DigitalInterface")));
        // Radio 1's entry window opens window 1, which serves radio 1.
        ASSERT_TRUE(EntryWindowInFront(program, 1)) << QJsonDocument(program.LastState()).toJson().toStdString();
        Menu(program, QStringLiteral("mnu_Window"), QStringLiteral("mnu_WindowDigitalInterface1"));
        ASSERT_TRUE(program.WaitFor([&](const QJsonObject& s) {
            return WindowListed(s, QStringLiteral("Digital Interface Soundcard (MMVARI)")) && Shown(program, QStringLiteral("DigitalInterface#1"));
        })) << ProgramDriver::ModalText(program.LastState()).toStdString();
        EXPECT_TRUE(Shown(program, QStringLiteral("rtfRX0")));
        EXPECT_TRUE(program.WaitFor([](const QJsonObject& s) { return ProgramDriver::ModalClass(s).isEmpty(); }));
        ASSERT_TRUE(program.Signal(SIGTERM, 30000));
    }
    EXPECT_EQ(Setting("DigitalInterface", "IsOpen"), "True");
    EXPECT_EQ(Setting("DigitalIo2", "IsOpen"), "True");
    ASSERT_NE(Setting("DigitalInterface", "Left"), "") << "the window's place is kept at its close";
    ASSERT_NE(Setting("DigitalIo2", "Left"), "");
    // Where the operator last had them (each window somewhere of its own, wholly on the test's
    // screen: a place that runs past its edge comes back moved in).
    SetSetting("DigitalInterface", "Left", "1500");
    SetSetting("DigitalInterface", "Top", "3000");
    SetSetting("DigitalInterface", "Width", "9000");
    SetSetting("DigitalInterface", "Height", "6000");
    SetSetting("DigitalIo2", "Left", "3600");
    SetSetting("DigitalIo2", "Top", "7500");
    const QString one = Place("DigitalInterface");
    const QString two = Place("DigitalIo2");
    {
        ProgramDriver program(home.path());
        StartUntilReady(program);
        ASSERT_FALSE(HasFailure());
        EXPECT_TRUE(program.WaitFor([&](const QJsonObject& s) {
            return WindowListed(s, QStringLiteral("Digital Interface Soundcard (MMVARI)")) && WindowListed(s, QStringLiteral("Digital Interface2  Soundcard (MMVARI)"));
        })) << "both windows come back at the start";
        EXPECT_TRUE(Shown(program, QStringLiteral("DigitalInterface#1")));
        EXPECT_TRUE(Shown(program, QStringLiteral("DigitalIo2#2")));
        ASSERT_TRUE(program.Signal(SIGTERM, 30000));
    }
    // They stood where they had been: closing them kept the same places.
    EXPECT_EQ(Place("DigitalInterface"), one);
    EXPECT_EQ(Place("DigitalIo2"), two);
}

TEST_F(DigitalFrameWalk, WithoutSO2RRadioTwoIsToldTheSecondInterfaceNeedsToBeConfigured) {
    SetSetting("Radio", "Digital 1 Type", "Soundcard");
    SetSetting("Configurer", "SO2R", "False");
    SetSetting("Configurer", "IsNeverShow2ndWindow", "False");
    SetSetting("Configurer", "TwoWindow", "True");
    ProgramDriver program(home.path());
    StartUntilReady(program);
    ASSERT_FALSE(HasFailure());
    ASSERT_TRUE(EntryWindowInFront(program, 2));
    Menu(program, QStringLiteral("mnu_Window"), QStringLiteral("mnu_WindowDigitalInterface1"));
    EXPECT_TRUE(program.WaitFor([](const QJsonObject& s) {
        const QString text = ProgramDriver::ModalText(s);
        return text.contains(QLatin1String("Second Digital Interface needs to be configured")) &&
               text.endsWith(QLatin1String("> Digital Modes."));
    })) << ProgramDriver::ModalText(program.LastState()).toStdString();
    program.Key(QStringLiteral("Return"));
    EXPECT_FALSE(Shown(program, QStringLiteral("DigitalIo2")));
    ASSERT_TRUE(program.Signal(SIGTERM, 30000));
}

}  // namespace
