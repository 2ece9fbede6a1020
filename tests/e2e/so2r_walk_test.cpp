// The real program with two radios and two entry windows: the operator switches the SO2R
// options from the keyboard, reads their state on the status line, tunes to the 20 m beacon
// from the Tools menu, and finds the options in the settings file after the end.

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QJsonObject>
#include <QTemporaryDir>
#include <csignal>

#include "platform/ini_file.h"
#include "tests/support/program_driver.h"

namespace {

using EndToEnd::ProgramDriver;

bool So2rWalkReady(const QJsonObject& s) {
    return ProgramDriver::ModalClass(s).isEmpty() && ProgramDriver::ActiveClass(s) == QLatin1String("EntryWindow");
}

TEST(So2rWalk, OptionsByKeyboardAndTheBeaconFromTheToolsMenu) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    QFile placeholder(home.filePath("I am QQ0QQQ.txt"));  // no station dialog at the start
    ASSERT_TRUE(placeholder.open(QIODevice::WriteOnly));
    placeholder.close();
    Platform::IniFile settings(home.filePath("Tovo Logger.ini"));
    settings.Write("Configurer", "IsNeverShow2ndWindow", "False");
    settings.Write("Configurer", "TwoWindow", "True");

    ProgramDriver program(home.path());
    ASSERT_TRUE(program.Start()) << program.Error().toStdString();
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 60000 && program.IsRunning()) {
        const QJsonObject s = program.State();
        if (So2rWalkReady(s)) break;
        if (!ProgramDriver::ModalClass(s).isEmpty()) {
            const QString text = ProgramDriver::ModalText(s);
            program.Key(QStringLiteral("Return"));
            program.WaitFor([&](const QJsonObject& now) { return ProgramDriver::ModalText(now) != text; });
        }
    }
    ASSERT_TRUE(program.WaitFor(So2rWalkReady)) << "the entry window never came up";

    const auto statusReads = [&](const QString& expected) {
        return program.WaitFor([&](const QJsonObject&) {
            return program.Text(QStringLiteral("StatusPanel1")).value(QStringLiteral("text")).toString() == expected;
        });
    };
    const auto status = [&] { return program.Text(QStringLiteral("StatusPanel1")).value("text").toString().toStdString(); };

    program.Key(QStringLiteral("Ctrl+Shift+K"));
    EXPECT_TRUE(statusReads(QStringLiteral("Focus Other is on"))) << status();
    program.Key(QStringLiteral("Ctrl+B"));
    EXPECT_TRUE(statusReads(QStringLiteral("Dueling CQs is On"))) << status();
    program.Key(QStringLiteral("Ctrl+B"));
    EXPECT_TRUE(statusReads(QStringLiteral("Focus Other is on"))) << "dueling off gives focus-other back: " << status();
    program.Key(QStringLiteral("Ctrl+Shift+I"));
    EXPECT_TRUE(statusReads(QStringLiteral("Adv.SO2R is On"))) << status();
    for (const char* expected : {"SO2R Mode = Auto", "SO2R Mode = One-Rig Auto", "SO2R Mode = Manual"}) {
        program.Key(QStringLiteral("Ctrl+I"));
        EXPECT_TRUE(statusReads(QString::fromLatin1(expected))) << status();
    }

    // Radio 1 is worked by hand on 20 m: Tools > Tune to beacon names the beacon on 14100.
    program.Click(QStringLiteral("Tools"));
    ASSERT_TRUE(program.WaitFor(
        [](const QJsonObject& s) { return s.value(QStringLiteral("popup")).toObject().contains(QStringLiteral("class")); }))
        << "the Tools menu did not open";
    program.Click(QStringLiteral("mnu_ToolsBeacon"));
    EXPECT_TRUE(program.WaitFor([&](const QJsonObject&) {
        return program.Text(QStringLiteral("StatusPanel1"))
            .value(QStringLiteral("text"))
            .toString()
            .endsWith(QLatin1String(" 14100 100w/10w/1w/100mw"));
    })) << status();

    ASSERT_TRUE(program.Signal(SIGTERM, 30000));
    Platform::IniFile after(home.filePath("Tovo Logger.ini"));
    EXPECT_EQ(after.Read("Radio", "ARFF", "<missing>"), "True");
    EXPECT_EQ(after.Read("Configurer", "Focus Other", "<missing>"), "<missing>") << "off is the default";
    EXPECT_EQ(after.Read("Configurer", "Dueling CQs", "<missing>"), "<missing>");
}

}  // namespace
