// The configuration dialog in the running program, reached as the operator reaches it: the
// Config menu's "Configure Ports, Mode Control, Audio, Other". What OK stores is read back
// with crudini, the keyer options from the running keying program.

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QProcess>
#include <QScopeGuard>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QSqlTableModel>
#include <QStandardPaths>
#include <QElapsedTimer>
#include <QTest>

#include "config/configuration_targets.h"
#include "config/configurer.h"
#include "config/configurer_dialog.h"
#include "config/drop_down_combo_box.h"
#include "core/globals.h"
#include "core/mode.h"
#include "station/station.h"
#include "core/startup_settings.h"
#include "entry/enter_sends_message.h"
#include "entry/entry_menus.h"
#include "entry/entry_window.h"
#include "platform/comm_port.h"
#include "radio/keying_link.h"
#include "radio/radio_interface.h"
#include "radio/tovo_port_manager.h"
#include "tests/dialogs/dialog_fixture.h"
#include "tests/support/hamlib_rig.h"
#include "tests/support/pty_pair.h"
#include "tests/support/peer_skip.h"
#include "tests/support/reserved_ports.h"

namespace {

class ConfigWalkTest : public DialogTest::StartedProgramTest {
protected:
    void SetUp() override {
        StartedProgramTest::SetUp();
        if (QStandardPaths::findExecutable("crudini").isEmpty())
            TOVO_SKIP_WITHOUT_PEER() << "crudini is not installed (scripts/install-deps installs it)";
        PrepareCountries();
        window = Start();
        ASSERT_NE(window, nullptr);
        ConfigWiring::Install();
        Platform::MsgBoxRecorder::Clear();
    }
    void TearDown() override {
        gEntryMenuTargets.Items.remove("mnu_ToolsConfigure");
        StartedProgramTest::TearDown();
    }
    // Opens the dialog from the Config menu; the action runs once it is up.
    void FromConfigMenu(std::function<void(Configurer&)> action) {
        bool shown = false;
        WhenShown<Configurer>([&](Configurer& d) {
            shown = true;
            action(d);
        });
        QAction* item = window->MenuItem("mnu_ToolsConfigure");
        ASSERT_NE(item, nullptr);
        item->trigger();
        ASSERT_TRUE(shown);
    }
    // The key's value as crudini reads the ini file; "(absent)" when it holds no such key.
    QString Crudini(const QString& section, const QString& key) {
        QProcess p;
        p.start("crudini", {"--get", gIniFilePath, section, key});
        p.waitForFinished(10000);
        if (p.exitCode() != 0) return "(absent)";
        return QString::fromUtf8(p.readAllStandardOutput()).chopped(1);
    }
    QByteArray IniBytes() {
        QFile f(gIniFilePath);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    EntryWindow* window = nullptr;
};

TEST_F(ConfigWalkTest, AValueOnEachTabStoredAppliedAndShownAgain) {
    // Cancel first: nothing changes in the settings file.
    const QByteArray before = IniBytes();
    FromConfigMenu([](Configurer& d) {
        d.RepeatTimeText->setText("2000");
        d.WinkeyLeadTimeText->setText("100");
        QTest::mouseClick(d.cmdCancel, Qt::LeftButton);
    });
    EXPECT_EQ(IniBytes(), before);

    FromConfigMenu([](Configurer& d) {
        d.SSTab1->setCurrentIndex(Configurer::kFiles);
        d.LettersFilePathText->setText("letters");
        d.SSTab1->setCurrentIndex(Configurer::kFunctionKeys);
        d.CQKeyBox->setCurrentIndex(1);
        d.CutNumbers->setChecked(false);
        d.SSTab1->setCurrentIndex(Configurer::kOther);
        d.CWWeightText->setText("55");
        d.RepeatTimeText->setText("2000");
        d.SSTab1->setCurrentIndex(Configurer::kDigitalModes);
        d.Digital[1].TuType->setCurrentText("Dxp38");
        d.Digital[1].BaudRate->setCurrentText("4800");
        d.SSTab1->setCurrentIndex(Configurer::kWinkey);
        d.WinkeyLeadTimeText->setText("300");
        d.WinkeyKeyingMode->setCurrentIndex(0);
        d.WinkeyToneFrequency->setCurrentIndex(9);
        d.SSTab1->setCurrentIndex(Configurer::kAntennas);
        d.DisplayMyRotors->setChecked(true);
        QTest::mouseClick(d.cmdOk, Qt::LeftButton);
    });
    EXPECT_TRUE(Platform::MsgBoxRecorder::Texts().isEmpty()) << Platform::MsgBoxRecorder::Texts().join("|").toStdString();

    struct Stored {
        const char* section;
        const char* key;
        const char* value;
    };
    const Stored stored[] = {{"Other", "Letters File Path", "letters/"}, {"Configurer", "CQButton", "1"},
                             {"CW", "CW Weight", "55"},                  {"Configurer", "Repeat Time", "2000"},
                             {"Radio", "Digital 2 Type", "Dxp38"},      {"Radio", "Digital 2 Baud Rate", "4800"},
                             {"Winkey", "Winkey LeadTime", "250"},      {"Winkey", "Winkey Keying Mode", "0"},
                             {"Winkey", "Winkey Tone Frequency", "9"},  {"Configurer", "Display My Rotors", "True"},
                             // Unchanged values equal to their defaults stay out of the file.
                             {"Configurer", "Stop Sending CQ", "(absent)"}, {"Radio", "SSB Up Down Increment", "(absent)"}};
    for (const Stored& s : stored) EXPECT_EQ(Crudini(s.section, s.key), s.value) << s.key;

    // The running program follows at once.
    EXPECT_EQ(gLettersFilePath, "letters/");
    EXPECT_EQ(gCWWeight, 55);
    EXPECT_EQ(gRepeatTime, 2000);
    EXPECT_EQ(gWinkeyLeadTime, 250);
    EXPECT_TRUE(gDisplayMyRotors);
    EXPECT_EQ(EsmSettings::Read().CQButton, 1);
    CWInt* keying = KeyingObject();
    ASSERT_NE(keying, nullptr);
    ASSERT_TRUE(keying->IsRunning());
    EXPECT_EQ(keying->Get("LeadTime", "Winkey").toInt(), 250);
    EXPECT_EQ(keying->WinkeyKeyingMode(), 16);
    EXPECT_EQ(keying->WinkeyToneFreq(), "10");
    EXPECT_DOUBLE_EQ(keying->weight(), 0.55);
    EXPECT_EQ(keying->CutNumberStyle(), 0);

    // Opened again it shows them; the weight back at its default removes its key.
    FromConfigMenu([](Configurer& d) {
        EXPECT_EQ(d.LettersFilePathText->text(), "letters/");
        EXPECT_EQ(d.CQKeyBox->currentIndex(), 1);
        EXPECT_EQ(d.CWWeightText->text(), "55");
        EXPECT_EQ(d.Digital[1].TuType->currentText(), "Dxp38");
        EXPECT_EQ(d.Digital[1].BaudRate->currentText(), "4800");
        EXPECT_EQ(d.WinkeyLeadTimeText->text(), "250");
        EXPECT_TRUE(d.DisplayMyRotors->isChecked());
        d.CWWeightText->setText("50");
        QTest::mouseClick(d.cmdOk, Qt::LeftButton);
    });
    EXPECT_EQ(Crudini("CW", "CW Weight"), "(absent)");
    EXPECT_EQ(gCWWeight, 50);
    EXPECT_DOUBLE_EQ(keying->weight(), 0.5);
}

TEST_F(ConfigWalkTest, ARotorNameWithAnAngleBracketIsRefusedAndCancelKeepsTheGridsEdits) {
    const QString sqlite3 = QStandardPaths::findExecutable("sqlite3");
    if (sqlite3.isEmpty()) TOVO_SKIP_WITHOUT_PEER() << "sqlite3 is not installed";
    FromConfigMenu([](Configurer& d) {
        d.SSTab1->setCurrentIndex(Configurer::kAntennas);
        d.AntennaTable->setData(d.AntennaTable->index(0, 3), "Tower<1>");
        QTest::mouseClick(d.cmdOk, Qt::LeftButton);
        EXPECT_EQ(Platform::MsgBoxRecorder::Texts(), QStringList{"Rotor name has illegal character >, < or &"});
        EXPECT_TRUE(d.isVisible());
        d.AntennaTable->setData(d.AntennaTable->index(0, 3), "Tower1");
        d.AntennaTable->setData(d.AntennaTable->index(0, 1), "Stack 15m");
        QTest::mouseClick(d.cmdCancel, Qt::LeftButton);
    });
    QProcess p;
    p.start(sqlite3, {DBInterface::gDatabaseName, "select Antenna, Ports from Antennas where Code = 0"});
    ASSERT_TRUE(p.waitForFinished(10000));
    EXPECT_EQ(QString::fromUtf8(p.readAllStandardOutput()).trimmed(), "Stack 15m|Tower1");
}

TEST_F(ConfigWalkTest, ARadioPutOnCom3IsStoredAndTheStationTalksToIt) {
    if (const QString why = TestSupport::HamlibRig::Unavailable(); !why.isEmpty()) TOVO_SKIP_WITHOUT_PEER() << why.toStdString();
    const QString rigctlcom = QStandardPaths::findExecutable("rigctlcom");
    const QString rigctld = QStandardPaths::findExecutable("rigctld");
    if (rigctlcom.isEmpty() || rigctld.isEmpty())
        TOVO_SKIP_WITHOUT_PEER() << "hamlib's rigctlcom and rigctld are not installed (package libhamlib-utils): skipped";
    // hamlib's dummy radio, served by rigctld, starts on 145 MHz in FM with a 15 kHz passband, and
    // hamlib 4.5's rigctlcom ends on the TS-2000's "IF;" when the passband is wider than about
    // 2.4 kHz: the dummy is put in USB with a 2.4 kHz passband before the emulation takes it.
    QProcess daemon, rig;
    const auto stop = qScopeGuard([&] {
        for (QProcess* p : {&rig, &daemon}) {
            p->kill();
            p->waitForFinished(2000);
        }
    });
    const QString address = QStringLiteral("127.0.0.1:%1").arg(TestSupport::ReservedPort());
    daemon.start(rigctld, {"-m", "1", "-T", "127.0.0.1", "-t", address.section(QLatin1Char(':'), 1)});
    ASSERT_TRUE(daemon.waitForStarted(5000));
    const auto rigctl = [&](const QStringList& command) {
        QProcess p;
        p.start(TestSupport::HamlibRig::Rigctl(), QStringList{"-m", "2", "-r", address} + command);
        p.waitForFinished(5000);
        return p.exitCode() == 0 && p.exitStatus() == QProcess::NormalExit ? QString::fromLatin1(p.readAllStandardOutput()).trimmed()
                                                                           : QString();
    };
    QElapsedTimer up;
    up.start();
    while (rigctl({"f"}).isEmpty() && daemon.state() == QProcess::Running && up.elapsed() < 10000) QTest::qWait(50);
    // Both receivers: the station's start-up "FR1;" moves the emulation to the second.
    rigctl({"V", "VFOB", "M", "USB", "2400", "V", "VFOA", "M", "USB", "2400"});
    ASSERT_EQ(rigctl({"V", "VFOB", "m"}).split(QLatin1Char('\n')).value(0), "USB") << "rigctld's dummy radio did not take the mode";
    // A TS-2000 as hamlib plays it on one end of a pseudo-terminal pair; COM3 gets the other.
    TestSupport::SocatPtyPair pair;
    ASSERT_TRUE(pair.IsOpen());
    rig.setProcessChannelMode(QProcess::MergedChannels);
    // At this level of detail the emulation logs each command it takes.
    rig.start(rigctlcom, {"-m", "2", "-r", address, "-R", pair.EndA(), "-S", "38400", "-vvvv"});
    ASSERT_TRUE(rig.waitForStarted(5000));

    FromConfigMenu([&](Configurer& d) {
        const int ts2000 = d.RadioCombo[2]->findText("TS-2000");
        ASSERT_GE(ts2000, 0);
        d.RadioCombo[2]->setCurrentIndex(ts2000);
        WhenShown<ConfigurerDialog>([&](ConfigurerDialog& port) {
            EXPECT_EQ(port.windowTitle(), "Com3");
            EXPECT_TRUE(port.Label1->text().startsWith("Suggested TS-2000 Kenwood Settings:"));
            port.BaudRate->setCurrentText("38400");
            port.Parity->setCurrentText("N");
            port.DataBits->setCurrentText("8");
            port.StopBits->setCurrentText("2");
            port.DTR->setCurrentText("Handshake");
            port.RTS->setCurrentText("Handshake");
            port.PortDevice->setCurrentText(pair.EndB());
            QTest::mouseClick(port.cmdOk, Qt::LeftButton);
        });
        QTest::mouseClick(d.Adv[2], Qt::LeftButton);
        EXPECT_EQ(d.Description[2]->text(), "38400,N,8,2,HandshakeTx=1");
        // The right radio stays manual, which no radio mode can be set on.
        d.RadioModeCombo3->setCurrentText("No Change");
        QTest::mouseClick(d.cmdOk, Qt::LeftButton);
    });
    EXPECT_TRUE(Platform::MsgBoxRecorder::Texts().isEmpty()) << Platform::MsgBoxRecorder::Texts().join("|").toStdString();
    EXPECT_EQ(Crudini("Ports", "RadioType2"), "130");
    EXPECT_EQ(Crudini("Ports", "RadioName2"), "TS-2000");
    EXPECT_EQ(Crudini("Ports", "PortSpeed2"), "38400");
    EXPECT_EQ(Crudini("Ports", "PortDevice2"), pair.EndB());
    // Values equal to their defaults stay out of the file.
    EXPECT_EQ(Crudini("Ports", "PortStopBits2"), "(absent)");

    // The station has taken the port up: radio 1 is the TS-2000 on COM3's device.
    ASSERT_NE(gStation, nullptr);
    const auto radio = gStation->leftradio();
    EXPECT_EQ(radio->Description(), "TS-2000");
    TovoPort* com3 = ThePortManager()->item(3);
    ASSERT_NE(com3, nullptr);
    ASSERT_NE(com3->CommPort(), nullptr);
    EXPECT_TRUE(com3->CommPort()->PortOpen());
    EXPECT_EQ(com3->CommPort()->DeviceName(), pair.EndB());
    // The radio's start-up commands reach the emulation.
    QByteArray heard;
    QElapsedTimer t;
    t.start();
    // The emulation logs each command it takes; it may end on the first poll ("IF;") before
    // its log of the start-up commands is out, so any command of ours counts.
    const auto talked = [&] { return heard.contains("cmd=FR1;") || heard.contains("cmd=IF;"); };
    while (!talked() && t.elapsed() < 10000) {
        QTest::qWait(50);
        heard += rig.readAll();
    }
    EXPECT_TRUE(talked()) << heard.right(2000).toStdString();
    // The station polls the radio and reads the dummy's 145 MHz.
    ASSERT_NE(radio->timer(), nullptr) << "the station does not poll its radio";
    while (radio->Frequency() != 145000 && rig.state() != QProcess::NotRunning && t.elapsed() < 10000) QTest::qWait(50);
    // hamlib 4.5's rigctlcom crashes now and then on the first "IF;" after the "FR1;" that moved it
    // to the second receiver (a race in its cache of the receiver; restarting it meets the same).
    // That fault of the installed emulation leaves the frequency unchecked, and ./test's summary
    // names it; any other end of the emulation, or a wrong frequency, is a failure.
    if (radio->Frequency() != 145000 && rig.state() == QProcess::NotRunning && rig.exitStatus() == QProcess::CrashExit)
        return TestSupport::PartLeftOutOnThisMachine("hamlib's rigctlcom crashed on the radio's IF command (hamlib 4.5 fault): frequency not checked");
    EXPECT_EQ(rig.state(), QProcess::Running) << "rigctlcom ended: " << rig.readAll().right(2000).toStdString();
    EXPECT_EQ(radio->Frequency(), 145000);
}

}  // namespace

namespace {

TEST_F(ConfigWalkTest, ModeControlAndAudioStoredAndAModeTheRadioLacksAdvised) {
    // No radio yet: the lists offer what needs no command, and no stored mode is a fault.
    FromConfigMenu([](Configurer& d) {
        d.SSTab1->setCurrentIndex(Configurer::kModeControl);
        EXPECT_EQ(d.RadioModeCombo1->count(), 9);
        d.LogMode[4]->click();
        d.LogModeCombo->setCurrentText("PSK31");
        d.RadioModeCombo1->setCurrentText("AFSK-R");
        d.RadioModeCombo2->setCurrentText("LSB");
        d.RadioModeCombo3->setCurrentText("No Change");
        d.RadioModeCombo2->showPopup();
        d.RadioModeCombo2->hidePopup();
        EXPECT_EQ(d.RadioModeCombo2->count(), 3);
        EXPECT_EQ(d.RadioModeCombo2->currentText(), "LSB");
        d.SSTab1->setCurrentIndex(Configurer::kAudio);
        d.MaxRecordingLength->setText("500");
        d.FiveDollarSO2R->setCurrentIndex(1);
        QTest::mouseClick(d.cmdOk, Qt::LeftButton);
    });
    EXPECT_TRUE(Platform::MsgBoxRecorder::Texts().isEmpty()) << Platform::MsgBoxRecorder::Texts().join("|").toStdString();
    EXPECT_EQ(Crudini("Radio", "Log Mode Rule"), "4");
    EXPECT_EQ(Crudini("Radio", "Forced Log Mode"), "PSK31");
    EXPECT_EQ(Crudini("Radio", "RTTY Radio Mode1"), "AFSK-R");
    EXPECT_EQ(Crudini("Radio", "PSK Radio Mode1"), "LSB");
    EXPECT_EQ(Crudini("Radio", "RTTY Radio Mode2"), "No Change");
    EXPECT_EQ(Crudini("Other", "DVK RecordLength"), "120");
    EXPECT_EQ(Crudini("Radio", "SO2R Option"), "2");
    ASSERT_NE(gMode, nullptr);
    EXPECT_EQ(gMode->LogModeRule(), 4);
    EXPECT_EQ(gMode->RTTYRadioMode(1), "AFSK-R");
    EXPECT_EQ(gDVKRecordLength, 120);

    // A TS-590 on COM3: the lists offer its RTTY commands, and the stored AFSK-R, which it
    // has none for, is advised once OK has set the radio up.
    TestSupport::PtyPair pty;
    ASSERT_TRUE(pty.IsOpen());
    Platform::MsgBoxRecorder::Clear();
    FromConfigMenu([&](Configurer& d) {
        EXPECT_EQ(d.LogModeCombo->currentText(), "PSK31");
        EXPECT_EQ(d.MaxRecordingLength->text(), "120");
        d.RadioCombo[2]->setCurrentIndex(d.RadioCombo[2]->findText("TS-590"));
        WhenShown<ConfigurerDialog>([&](ConfigurerDialog& port) {
            port.PortDevice->setCurrentText(pty.SlaveName());
            QTest::mouseClick(port.cmdOk, Qt::LeftButton);
        });
        QTest::mouseClick(d.Adv[2], Qt::LeftButton);
        d.SSTab1->setCurrentIndex(Configurer::kModeControl);
        d.RadioModeCombo2->showPopup();
        d.RadioModeCombo2->hidePopup();
        QStringList offered;
        for (int i = 0; i < d.RadioModeCombo2->count(); ++i) offered << d.RadioModeCombo2->itemText(i);
        EXPECT_EQ(offered, QStringList({"No Change", "LSB", "USB", "RTTY", "RTTY-R"}));
        EXPECT_EQ(d.RadioModeCombo1->currentText(), "AFSK-R");
        QTest::mouseClick(d.cmdOk, Qt::LeftButton);
    });
    EXPECT_EQ(gStation->leftradio()->RadioType(), 120);
    bool advised = false;
    for (const auto& box : Platform::MsgBoxRecorder::Boxes())
        advised |= box.title == "Invalid RTTY or PSK Radio Modes Selected";
    EXPECT_TRUE(advised) << Platform::MsgBoxRecorder::Texts().join("|").toStdString();
}

}  // namespace
