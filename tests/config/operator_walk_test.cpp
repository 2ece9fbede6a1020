// The configuration dialog in the running program, reached as the operator reaches it: the
// Config menu's "Configure Ports, Mode Control, Audio, Other". What OK stores is read back
// with crudini, the keyer options from the running keying program.

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSqlTableModel>
#include <QStandardPaths>
#include <QTest>

#include "config/configuration_targets.h"
#include "config/configurer.h"
#include "core/startup_settings.h"
#include "entry/enter_sends_message.h"
#include "entry/entry_menus.h"
#include "radio/keying_link.h"
#include "tests/dialogs/dialog_fixture.h"

namespace {

class ConfigWalkTest : public DialogTest::StartedProgramTest {
protected:
    void SetUp() override {
        StartedProgramTest::SetUp();
        if (QStandardPaths::findExecutable("crudini").isEmpty())
            GTEST_SKIP() << "crudini is not installed (scripts/install-deps installs it)";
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
    if (sqlite3.isEmpty()) GTEST_SKIP() << "sqlite3 is not installed";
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

}  // namespace
