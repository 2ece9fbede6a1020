// The real program with two station ports on pseudo-terminals, configured in the settings file
// as a station without the configuration dialog would: a Winkey keyer on COM3 (the test plays
// the keyer) and an OTRSP SO2R controller on COM4. The keyer is opened at start with the
// program's keyer settings and closed at the end; the controller is told the active radio.

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QThread>
#include <csignal>

#include "platform/ini_file.h"
#include "tests/support/program_driver.h"
#include "tests/support/pty_pair.h"
#include "tests/support/scripted_winkeyer.h"

namespace {

using EndToEnd::ProgramDriver;

bool Contains(const QByteArray& bytes, std::initializer_list<int> sequence) {
    QByteArray wanted;
    for (int b : sequence) wanted.append(char(b));
    return bytes.contains(wanted);
}

TEST(StationPortsWalk, AWinkeyIsOpenedAtStartAndClosedAtTheEndAndTheControllerHearsTheActiveRadio) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    TestSupport::PtyPair keyerLine, controllerLine;
    ASSERT_TRUE(keyerLine.IsOpen() && controllerLine.IsOpen());
    const QString ini = home.filePath("Tovo Logger.ini");
    Platform::IniFile settings(ini);
    // COM3: a Winkey on an other-port; COM4: an OTRSP controller.
    settings.Write("Ports", "IsOtherPort2", "True");
    settings.Write("Ports", "IsWinKey2", "True");
    settings.Write("Ports", "PortDevice2", keyerLine.SlaveName());
    settings.Write("Ports", "IsOtherPort3", "True");
    settings.Write("Ports", "IsMK2RPort3", "True");
    settings.Write("Ports", "TwoRadioProtocol3", "OTRSP");
    settings.Write("Ports", "PortSpeed3", "9600");
    settings.Write("Ports", "PortStopBits3", "1");
    settings.Write("Ports", "PortDevice3", controllerLine.SlaveName());
    settings.Write("Winkey", "Winkey LeadTime", "3");
    settings.Write("Winkey", "Winkey TailTime", "2");
    settings.Write("Winkey", "Winkey Tone Frequency", "5");
    settings.Write("CW", "CW Weight", "55");
    {
        QFile placeholder(home.filePath("I am QQ0QQQ.txt"));  // no station dialog at the start
        ASSERT_TRUE(placeholder.open(QIODevice::WriteOnly));
    }

    ProgramDriver program(home.path());
    ASSERT_TRUE(program.Start()) << program.Error().toStdString();
    TestSupport::ScriptedWinkeyer keyer(keyerLine, false);
    QByteArray controller;
    QStringList boxes;
    // Until the entry window is up and the keyer has its settings: play the keyer, take
    // whatever box a first start shows (and remember it).
    QElapsedTimer t;
    t.start();
    bool ready = false;
    while (t.elapsed() < 60000 && program.IsRunning()) {
        keyer.Serve();
        controller += controllerLine.Read(1, 10);
        const QJsonObject s = program.State();
        if (!ProgramDriver::ModalClass(s).isEmpty()) {
            boxes << ProgramDriver::ModalText(s);
            program.Key("Return");
            continue;
        }
        ready = ProgramDriver::ActiveClass(s) == QLatin1String("EntryWindow") && Contains(keyer.received, {0x04, 3, 2});
        if (ready) break;
    }
    ASSERT_TRUE(ready) << "keyer got: " << keyer.received.toHex(' ').toStdString()
                       << "\nboxes: " << boxes.join(" | ").toStdString();
    for (const QString& box : boxes) EXPECT_FALSE(box.contains("port", Qt::CaseInsensitive)) << box.toStdString();
    // The keyer settings finish coming (the start also restarts a keyer of revision 23).
    QElapsedTimer settle;
    settle.start();
    while (settle.elapsed() < 4000) {
        keyer.Serve();
        controller += controllerLine.Read(1, 10);
    }
    EXPECT_GE(keyer.opens, 1);
    EXPECT_TRUE(Contains(keyer.received, {0x13, 0x13, 0x13, 0x13, 0x00, 0x02}));  // host open
    EXPECT_TRUE(Contains(keyer.received, {0x01, 6 + 128}));  // sidetone: tone 5 + 1, paddle-only
    EXPECT_TRUE(Contains(keyer.received, {0x03, 55}));       // weight
    EXPECT_TRUE(controller.contains("TX1\r")) << controller.toStdString();

    // The end of the run closes the keyer's host mode.
    keyer.received.clear();
    ASSERT_TRUE(program.Signal(SIGTERM, 30000));
    keyer.Serve();
    for (int i = 0; i < 20 && !Contains(keyer.received, {0x00, 0x03}); ++i) keyer.Serve();
    EXPECT_TRUE(Contains(keyer.received, {0x00, 0x03})) << keyer.received.toHex(' ').toStdString();
    EXPECT_EQ(program.Process().exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.Process().exitCode(), 0);
    EXPECT_EQ(Platform::IniFile(ini).Read("PTT", "NewVerInitialized", ""), "True");
}

}  // namespace
