// The configuration dialog alone: its checks before anything is stored, the order of what
// OK does, the values handed to the keying object, and the rules of the tabs' controls.

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlTableModel>
#include <QTest>
#include <functional>

#include "config/globals.h"
#include "platform/data_folder.h"
#include "platform/file_dialog.h"
#include "tests/config/config_fixture.h"

namespace {

using ConfigTest::ConfigurerTest;
using Platform::MsgBoxRecorder;

// Everything OK does when nothing stops it, in order.
const QStringList kAllSteps{"ReplacePortManager",
                            "InitializeParallelPort 2",
                            "InitializeParallelPort 1",
                            "InitializePacketInterface",
                            "ClearPTT",
                            "SetUpRadiosAndBandmaps",
                            "DeleteOldSpots 60 0",
                            "InitAntennaMap",
                            "SetIsStartRotorProgram 0",
                            "SetRTSDTR",
                            "SpotsRefreshed",
                            "ClearCachedMode",
                            "ReopenOTRSPPorts"};

// Each case opens the dialog, spoils one thing and clicks OK. A refusal means one message box, no
// call on the recording targets and an INI file unchanged byte for byte, so a check that runs only
// after the first store fails here even if its message is right.
TEST_F(ConfigurerTest, EveryCheckRefusesWithItsMessageBeforeAnythingIsStored) {
    using Edit = std::function<void(Configurer&)>;
    // The edit keeps a pointer to a member of Configurer and not a box, because the dialog it acts
    // on is opened only when the case runs.
    auto text = [](QLineEdit* Configurer::*box, const char* value) {
        return Edit([box, value](Configurer& c) { (c.*box)->setText(value); });
    };
    // The index n counts from 0 while the messages count from 1: serial(0, ...) expects "Digital
    // Interface 1".
    auto serial = [](int n, QComboBox* Configurer::DigitalInterfaceControls::*list) {
        return Edit([n, list](Configurer& c) {
            // The type is set before the list is emptied, because the type decides whether the
            // serial settings apply at all; for "Soundcard", for example, the baud rate is
            // disabled. Index -1 then leaves the list with nothing chosen.
            c.Digital[n].TuType->setCurrentText("Other");
            (c.Digital[n].*list)->setCurrentIndex(-1);
        });
    };
    using D = Configurer::DigitalInterfaceControls;
    struct Case {
        Edit edit;
        const char* message;
    };
    // The numbers sit just outside the limits, such as 99 and 32768 for 100 to 32767. "1800ms" is
    // refused although it begins with a number in range, so the whole text has to convert.
    const Case cases[] = {
        // The rotor names come first, before any other check.
        {[](Configurer& c) {
             // Column 3 holds the rotor name. The repeat time of 99 is a second fault in the same
             // dialog; as exactly one box is expected, the first failed check must end the
             // checking.
             c.AntennaTable->setData(c.AntennaTable->index(0, 3), "Tower<1>");
             c.RepeatTimeText->setText("99");
         },
         "Rotor name has illegal character >, < or &"},
        {[](Configurer& c) { c.AntennaTable->setData(c.AntennaTable->index(2, 3), "Mast & Tower"); },
         "Rotor name has illegal character >, < or &"},
        {text(&Configurer::RepeatTimeText, "99"), "Repeat Time is not between 100 and 32767"},
        {text(&Configurer::RepeatTimeText, "32768"), "Repeat Time is not between 100 and 32767"},
        {text(&Configurer::RepeatTimeText, "1800ms"), "Repeat Time is not between 100 and 32767"},
        {text(&Configurer::CWWeightText, "29.5"), "CW Weight is not between 30 and 70"},
        {text(&Configurer::CWWeightText, "71"), "CW Weight is not between 30 and 70"},
        {serial(0, &D::BaudRate), "Select a Baud Rate for Digital Interface 1"},
        {serial(0, &D::Parity), "Select Parity for Digital Interface 1"},
        {serial(0, &D::DataBits), "Select Data Bits for Digital Interface 1"},
        {serial(0, &D::StopBits), "Select Stop Bits for Digital Interface 1"},
        {serial(0, &D::FlowCtrl), "Select Flow Control for Digital Interface 1"},
        {serial(1, &D::StopBits), "Select Stop Bits for Digital Interface 2"},
        {serial(1, &D::FlowCtrl), "Select Flow Control for Digital Interface 2"},
        {text(&Configurer::SSBTuningToleranceText, "20001"), "SSB Tuning Tolerance is not between 0 and 20000"},
        {text(&Configurer::CWTuningToleranceText, "-1"), "CW Tuning Tolerance is not between 0 and 20000"},
        {text(&Configurer::SSBUpDownIncrementText, "-0.1"), "SSB Up/Down Tuning Increment not > 0"},
        {text(&Configurer::PgUpPgDnIncrementText, "-10"), "PgUp/PgDn Tuning Increment not > 0"},
        {text(&Configurer::CwSpeedKeyIncrement, "0"), "CW Speed Increment Range is 1 to 40"},
        {text(&Configurer::CwSpeedKeyIncrement2, "41"), "CW Speed Increment Range is 1 to 40"},
        // A box that holds no number would stop OK half-way when it is converted for storing.
        {text(&Configurer::RTTYTuningToleranceText, "abc"), "RTTY Tuning Tolerance is not between 0 and 20000"},
        {text(&Configurer::CWTuningToleranceText, ""), "CW Tuning Tolerance is not between 0 and 20000"},
        {text(&Configurer::CWUpDownIncrementText, "0.0x"), "CW Up/Down Tuning Increment not > 0"},
        {text(&Configurer::SSBUpDownIncrementText, "fast"), "SSB Up/Down Tuning Increment not > 0"},
        {text(&Configurer::PacketTimeoutText, "sixty"), "Packet Spot Timeout is not between 0 and 2147483647"},
    };
    // Taken once, ahead of all cases, so a value stored by one refused case also shows up in the
    // comparisons of the cases after it.
    const QByteArray before = IniBytes();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // The recorder is shared by all rounds; without clearing it the count of one box below
        // would hold for the first case only.
        MsgBoxRecorder::Clear();
        targets.calls.clear();
        // Opening in every round brings the stored values back into the boxes, so a case carries
        // its own fault and not the one before it.
        Configurer& dialog = Open();
        c.edit(dialog);
        QTest::mouseClick(dialog.cmdOk, Qt::LeftButton);
        // An ASSERT and not an EXPECT, because the lines below read Boxes()[0], which does not
        // exist if no box came up.
        ASSERT_EQ(MsgBoxRecorder::Boxes().size(), 1u);
        EXPECT_EQ(MsgBoxRecorder::Boxes()[0].text, c.message);
        EXPECT_EQ(MsgBoxRecorder::Boxes()[0].title, "Configuration Error");
        EXPECT_EQ(MsgBoxRecorder::Boxes()[0].style, vbCritical);
        EXPECT_TRUE(targets.calls.isEmpty()) << targets.calls.join(", ").toStdString();
        EXPECT_FALSE(dialog.IsSaved());
        // Drops table changes that are not yet submitted to the database, so that a refused rotor
        // name from the first two cases is not left pending in the model.
        dialog.AntennaTable->revertAll();
        EXPECT_EQ(IniBytes(), before);
    }
}

// The counterpart of the refusals above: 99 is refused and 100 passes, 71 is refused and 70
// passes, 20001 is refused and 20000 passes. A limit changed from "less than" to "less or equal"
// breaks one of the two tests.
TEST_F(ConfigurerTest, TheLimitsThemselvesPass) {
    struct Case {
        QLineEdit* Configurer::*box;
        const char* value;
    };
    const Case cases[] = {{&Configurer::RepeatTimeText, "100"},         {&Configurer::RepeatTimeText, "32767"},
                          {&Configurer::CWWeightText, "30"},            {&Configurer::CWWeightText, "70"},
                          {&Configurer::SSBTuningToleranceText, "0"},   {&Configurer::RTTYTuningToleranceText, "20000"},
                          {&Configurer::CWUpDownIncrementText, "0"},    {&Configurer::CwSpeedKeyIncrement, "1"},
                          {&Configurer::CwSpeedKeyIncrement2, "40"}};
    for (const Case& c : cases) {
        // The check is called directly instead of through OK, so none of these values is stored
        // and the cases do not build on each other.
        Configurer& dialog = Open();
        (dialog.*c.box)->setText(c.value);
        // On a failure the recorded message texts are printed, which tells which check refused the
        // value.
        EXPECT_TRUE(dialog.ValidateConfigControls()) << c.value << " " << MsgBoxRecorder::Texts().join("|").toStdString();
    }
}

// Two runs: the first with nothing in the way, to fix the full order of steps, the second with an
// error from the radio set-up, to fix where OK stops and what it leaves behind.
TEST_F(ConfigurerTest, OkRunsItsStepsInOrderAndARadioErrorKeepsTheDialogOpen) {
    Configurer& dialog = Open();
    dialog.StartRotorProgram->setChecked(true);
    dialog.IsStartReportingApp->setChecked(true);
    QTest::mouseClick(dialog.cmdOk, Qt::LeftButton);
    EXPECT_TRUE(dialog.IsSaved());
    // The two check boxes set above add steps to the plain list. Places are looked up by step
    // name, so earlier insertions do not shift them. Both programs go in just before
    // "ClearCachedMode", the rotor program first, which gives SpotsRefreshed, StartRotorProgram,
    // StartReportingProgram, ClearCachedMode.
    QStringList expected = kAllSteps;
    expected.insert(0, "SetIsBroadcastScore 1");
    expected.replace(expected.indexOf("SetIsStartRotorProgram 0"), "SetIsStartRotorProgram 1");
    expected.insert(expected.indexOf("ClearCachedMode"), "StartRotorProgram");
    expected.insert(expected.indexOf("ClearCachedMode"), "StartReportingProgram");
    // Steps() leaves out the "name=value" entries of the keyer, which stand in targets.calls as
    // well; their place is checked separately below.
    EXPECT_EQ(targets.Steps(), expected);
    // The keyer values come between the port manager and the radios, leading zeros first.
    const int firstKeyer = targets.calls.indexOf("IsLeadingZeroFilled=false");
    // indexOf gives -1 for an entry that is not there, so this also fails if the leading zeros
    // setting was not handed over at all.
    EXPECT_GT(firstKeyer, targets.calls.indexOf("ReplacePortManager"));
    // The weight reaches the keyer as a hundredth of the number in the box: 50 becomes 0.5.
    EXPECT_LT(targets.calls.indexOf("weight=0.5"), targets.calls.indexOf("InitializeParallelPort 2"));
    EXPECT_EQ(Ini("Configurer", "IsStartRotorProgram"), "True");

    // The reset drops the calls of the first run. It has to come before radioError is set, or it
    // would wipe the error too.
    targets = {};
    targets.radioError = 5;
    Configurer& again = Open();
    again.RepeatTimeText->setText("2000");
    QTest::mouseClick(again.cmdOk, Qt::LeftButton);
    EXPECT_FALSE(again.IsSaved());
    // The steps behind the radio set-up, from DeleteOldSpots to ReopenOTRSPPorts, must not run
    // once it has failed.
    EXPECT_EQ(targets.Steps().last(), "SetUpRadiosAndBandmaps");
    // What came before is stored.
    EXPECT_EQ(Ini("Configurer", "Repeat Time"), "2000");
    // OK does not roll back: the global has the new repeat time as well as the file, although
    // IsSaved() is false and the dialog stays open.
    EXPECT_EQ(gRepeatTime, 2000);
}

TEST_F(ConfigurerTest, OkBeforeStartUpInstalledTheProgramIsAWiringFaultNotASilentSave) {
    // With no targets installed, OK has nothing to call. The expected result is an entry in the
    // error log and a dialog that does not count as saved, while the fixture's own recorder stays
    // empty.
    gConfigurationTargets = nullptr;
    Configurer& dialog = Open();
    QTest::mouseClick(dialog.cmdOk, Qt::LeftButton);
    EXPECT_FALSE(dialog.IsSaved());
    EXPECT_TRUE(targets.calls.isEmpty());
    QFile log(DataFile("ErrorLog.txt"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly)) << "the missing service was not reported";
    const QString text = QString::fromUtf8(log.readAll());
    // Only the error number and the beginning of its text are matched, so whatever else the log
    // line holds does not matter.
    EXPECT_TRUE(text.contains(" - 91 - Object variable")) << text.toStdString();
}

// Unlike the refusal cases, each round here really saves, so the values add up from case to case:
// the lead time set in the first one is still there for the checks after the loop.
TEST_F(ConfigurerTest, TheKeyerGetsTheTabsValuesConverted) {
    struct Case {
        std::function<void(Configurer&)> edit;
        const char* member;
        const char* value;
    };
    // List positions are converted in different ways. Keying mode position 0 gives 16, 1 gives 0
    // and 3 gives 48; tone position 9 gives 10, one more than the position; the pin 5 function is
    // passed as it is. Numbers are clamped, 300 to 250 and -5 to 0, and text that is no number
    // gives 0.
    const Case cases[] = {
        {[](Configurer& c) { c.WinkeyLeadTimeText->setText("300"); }, "LeadTime", "250"},
        {[](Configurer& c) { c.WinkeyTailTimeText->setText("-5"); }, "TailTime", "0"},
        {[](Configurer& c) { c.WinkeyKeyComp->setText("x"); }, "KeyComp", "0"},
        {[](Configurer& c) { c.WinkeyKeyingMode->setCurrentIndex(1); }, "WinkeyKeyingMode", "0"},
        {[](Configurer& c) { c.WinkeyKeyingMode->setCurrentIndex(0); }, "WinkeyKeyingMode", "16"},
        {[](Configurer& c) { c.WinkeyKeyingMode->setCurrentIndex(3); }, "WinkeyKeyingMode", "48"},
        {[](Configurer& c) { c.WinkeyKeyingMode->setCurrentIndex(-1); }, "WinkeyKeyingMode", "(none)"},
        {[](Configurer& c) { c.WinkeyToneFrequency->setCurrentIndex(9); }, "WinkeyToneFreq", "10"},
        {[](Configurer& c) { c.WinkeyPin5Function->setCurrentIndex(2); }, "WinkeyPin5Func", "2"},
        {[](Configurer& c) { c.HangTime->setCurrentIndex(-1); }, "HangTime", "0"},
        {[](Configurer& c) {
             // Either of the two sidetone boxes is enough to switch the sidetone on, so the
             // paddle-only box is tried alone here; the next case needs both off to get "false".
             c.WinkeySidetone->setChecked(false);
             c.WinkeyPaddleOnlySidetone->setChecked(true);
         },
         "IsWinkeySidetone", "true"},
        {[](Configurer& c) {
             c.WinkeySidetone->setChecked(false);
             c.WinkeyPaddleOnlySidetone->setChecked(false);
         },
         "IsWinkeySidetone", "false"},
        {[](Configurer& c) {
             // Style 0 means no cut numbers: with the box off the list position, here 4, is
             // ignored.
             c.CutNumbers->setChecked(false);
             c.CutNumberStyle->setCurrentIndex(4);
         },
         "CutNumberStyle", "0"},
        {[](Configurer& c) {
             // With the box on, the style is the list position plus one, so the first entry gives
             // 1 and cannot be mistaken for "off".
             c.CutNumbers->setChecked(true);
             c.CutNumberStyle->setCurrentIndex(0);
         },
         "CutNumberStyle", "1"},
        {[](Configurer& c) { c.ContestSpacing->setChecked(false); }, "ContestWordSpacing", "7"},
        {[](Configurer& c) { c.CWWeightText->setText("55"); }, "weight", "0.55"},
        {[](Configurer& c) { c.SendLeadingZeros->setChecked(true); }, "IsLeadingZeroFilled", "true"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.member) + " " + c.value);
        // Without this, Keyer() could find a value handed over in an earlier round.
        targets.calls.clear();
        Configurer& dialog = Open();
        c.edit(dialog);
        QTest::mouseClick(dialog.cmdOk, Qt::LeftButton);
        ASSERT_TRUE(dialog.IsSaved()) << MsgBoxRecorder::Texts().join("|").toStdString();
        EXPECT_EQ(targets.Keyer(c.member), c.value);
    }
    // The clamped times are what is stored; a default removes its key.
    EXPECT_EQ(Ini("Winkey", "Winkey LeadTime"), "250");
    // The tail time of -5 was clamped to 0, which is the default, so no entry is left in the file.
    EXPECT_EQ(Ini("Winkey", "Winkey TailTime"), "(absent)");
    EXPECT_EQ(gWinkeyLeadTime, 250);
    // File and global keep the number as typed, 55; only the keyer gets the fraction 0.55.
    EXPECT_EQ(Ini("CW", "CW Weight"), "55");
    EXPECT_EQ(gCWWeight, 55);
}

// A press replaces the whole text with the key's code instead of adding a character: after 186 the
// next press leaves "0", not "1860". The 0 key enters a plain 0 rather than a code, and that 0 is
// stored like any other value.
TEST_F(ConfigurerTest, KeyCodeBoxesShowTheCodeOfTheKeyPressed) {
    Configurer& dialog = Open();
    dialog.show();
    QTest::keyClick(dialog.InsKeycodeText, Qt::Key_Semicolon, Qt::NoModifier);
    EXPECT_EQ(dialog.InsKeycodeText->text(), "186");
    QTest::keyClick(dialog.InsKeycodeText, Qt::Key_0);
    EXPECT_EQ(dialog.InsKeycodeText->text(), "0");
    QTest::keyClick(dialog.TULogKeycodeText, Qt::Key_F5);
    EXPECT_EQ(dialog.TULogKeycodeText->text(), "116");
    QTest::mouseClick(dialog.cmdOk, Qt::LeftButton);
    EXPECT_EQ(Ini("Configurer", "InsKeycode"), "0");
    EXPECT_EQ(Ini("Configurer", "TULogKeycode"), "116");
}

TEST_F(ConfigurerTest, FolderPathsAreStoredWithSlashesAndTheWaveFolderIsMade) {
    // The slash is added because stored folders end in one, and the data folder is what an empty
    // wave path and a letters path of "./" turn into.
    const QString data = Platform::DataFolder() + "/";
    struct Case {
        const char* callDb;
        const char* wav;
        const char* letters;
        QString storedCallDb, storedWav, storedLetters;
    };
    // In the first row an empty call database path becomes "./", while the other two become the
    // data folder. In the second, "Logs\Wav" gets forward slashes and an end slash, and
    // "letters/", which has one already, does not get another.
    const Case cases[] = {
        {"", "", "./", "./", data, data},
        {"/srv/CallDB", "Logs\\Wav", "letters/", "/srv/CallDB/", "Logs/Wav/", "letters/"},
    };
    for (const Case& c : cases) {
        Configurer& dialog = Open();
        dialog.CallDatabasePathText->setText(c.callDb);
        dialog.WavFilePathText->setText(c.wav);
        dialog.LettersFilePathText->setText(c.letters);
        QTest::mouseClick(dialog.cmdOk, Qt::LeftButton);
        // Read with the default spelled out, so a key missing from the file would come back as
        // "./CallDB/", which neither case expects.
        EXPECT_EQ(Platform::IniFile(gIniFilePath).Read("Configurer", "Call Database Path", "./CallDB/"), c.storedCallDb);
        EXPECT_EQ(Ini("Other", "Wav File Path"), c.storedWav);
        EXPECT_EQ(Ini("Other", "Letters File Path"), c.storedLetters);
        EXPECT_EQ(gWavFilePath, c.storedWav);
        // "Logs/Wav/" is relative, so both OK and this check depend on the current directory being
        // the same.
        EXPECT_TRUE(QDir(c.storedWav).exists()) << c.storedWav.toStdString();
    }
}

TEST_F(ConfigurerTest, OtherTabValuesReachTheirGlobalsAndShowAgain) {
    Configurer& dialog = Open();
    dialog.so2r[0]->setChecked(true);  // SO2V: one radio, one reverse-CW choice
    dialog.RevCWModeRadio1->setChecked(true);
    // Left unchecked on purpose: with one radio, the choice for radio 1 counts for radio 2 too, so
    // the "True" stored for radio 2 below can only come from the first box.
    dialog.RevCWModeRadio2->setChecked(false);
    dialog.SSBTuningToleranceText->setText("250");
    dialog.CWUpDownIncrementText->setText("0.05");
    dialog.PacketTimeoutText->setText("30");
    dialog.IsStartReportingApp->setChecked(false);
    // The box follows the reporting choice at once, before OK is clicked.
    EXPECT_FALSE(dialog.ScoreSumTotalsOnly->isEnabled());
    QTest::mouseClick(dialog.cmdOk, Qt::LeftButton);
    ASSERT_TRUE(dialog.IsSaved());
    EXPECT_TRUE(gSO2V);
    EXPECT_EQ(Ini("Radio", "ReverseCWModeRadio2"), "True");
    EXPECT_TRUE(gReverseCWMode[2]);
    EXPECT_EQ(Ini("Radio", "SSB Tuning Tolerance"), "250");
    // The global is a thousandth of the number in the box and in the file, 250 giving 0.25,
    // whereas the up/down increment below is taken over unchanged.
    EXPECT_DOUBLE_EQ(gSSBTuningTolerance, 0.25);
    EXPECT_EQ(Ini("Radio", "CW Up Down Increment"), "0.05");
    EXPECT_DOUBLE_EQ(gCWUpDownIncrement, 0.05);
    EXPECT_EQ(gPacketTimeout, 30);
    // The first number of the step is the packet timeout just entered, 30 in place of the usual
    // 60.
    EXPECT_TRUE(targets.Steps().contains("DeleteOldSpots 30 0"));

    // A second dialog shows what was stored; the tolerance must read 250 again and not the 0.25 of
    // the global.
    Configurer& again = Open();
    EXPECT_EQ(again.SSBTuningToleranceText->text(), "250");
    EXPECT_TRUE(again.so2r[0]->isChecked());
    // The dialog is not shown, so isVisible() would be false for every box; isVisibleTo() tells
    // whether this one would appear with the dialog.
    EXPECT_FALSE(again.RevCWModeRadio2->isVisibleTo(&again));
}

TEST_F(ConfigurerTest, DigitalModesTabFollowsTheTerminalUnitAndItsEngines) {
    // Written before the dialog opens, because the type is read then. This stored name shows as
    // "Soundcard", and OK later writes that name back in its place.
    Platform::IniFile(gIniFilePath).Write("Radio", "Digital 1 Type", "MMTTY/PSK");
    Configurer& dialog = Open();
    Configurer::DigitalInterfaceControls& one = dialog.Digital[0];
    Configurer::DigitalInterfaceControls& two = dialog.Digital[1];
    EXPECT_EQ(one.TuType->currentText(), "Soundcard");
    dialog.show();
    dialog.SSTab1->setCurrentIndex(Configurer::kDigitalModes);
    // The two types are opposites: "Dxp38" opens the serial settings and closes the sound card
    // engine, "Soundcard" does the reverse.
    one.TuType->setCurrentText("Dxp38");
    EXPECT_TRUE(one.BaudRate->isEnabled());
    EXPECT_FALSE(one.MMTTYFrame->isEnabled());
    one.TuType->setCurrentText("Soundcard");
    EXPECT_FALSE(one.BaudRate->isEnabled());
    EXPECT_TRUE(one.MMTTYFrame->isEnabled());
    EXPECT_TRUE(one.FldigiFrame->isEnabled());

    // The FSK choice of interface 2 opens the port type list of that interface only, and its
    // global changes with the click, not with OK.
    two.MMVARIMode[1]->click();
    EXPECT_TRUE(two.cmbMMVARIFSKPortType->isEnabled());
    EXPECT_FALSE(one.cmbMMVARIFSKPortType->isEnabled());
    EXPECT_EQ(gMMVARIType2, "FSK");

    // A cancelled file dialog changes nothing and leaves the data folder current.
    Platform::FileDialogRecorder::Clear();
    const QString path = one.txtMmttyPath->text();
    // Moves the current directory elsewhere first; otherwise the check below would pass even if
    // the click had not set it to the data folder.
    QDir::setCurrent(QDir::tempPath());
    QTest::mouseClick(dialog.cbMMTTY1Path[0], Qt::LeftButton);
    EXPECT_EQ(one.txtMmttyPath->text(), path);
    EXPECT_EQ(QDir::currentPath(), QDir(Platform::DataFolder()).absolutePath());
    ASSERT_EQ(Platform::FileDialogRecorder::Requests().size(), 1u);
    EXPECT_EQ(Platform::FileDialogRecorder::Requests()[0].title, "Open Files");
    // The answer has to be queued before the click, which asks for the file at once. With none
    // queued, as above, the file dialog counts as cancelled.
    Platform::FileDialogRecorder::QueueAnswer("/usr/bin/fldigi");
    QTest::mouseClick(dialog.cbMMTTY1Path[3], Qt::LeftButton);
    EXPECT_EQ(two.txtFldigiPath->text(), "/usr/bin/fldigi");

    QTest::mouseClick(dialog.cmdOk, Qt::LeftButton);
    ASSERT_TRUE(dialog.IsSaved());
    EXPECT_EQ(Ini("Radio", "Digital 1 Type"), "Soundcard");
    EXPECT_EQ(Ini("Radio", "Digital 2 Port"), "(absent)");  // "None", the default
    EXPECT_EQ(Ini("Radio", "MMVARI2Type"), "FSK");
    EXPECT_EQ(Ini("Radio", "Fldigi2Path"), "/usr/bin/fldigi");
    // Requests and answers are kept outside the test, so they are cleared for the tests that
    // follow.
    Platform::FileDialogRecorder::Clear();
}

// Antenna edits go to the database through the table model and not through OK, so Cancel does not
// take them back.
TEST_F(ConfigurerTest, AnAntennaRowEditedStaysInTheTableAfterCancel) {
    Configurer& dialog = Open();
    ASSERT_GT(dialog.AntennaTable->rowCount(), 1);
    dialog.AntennaTable->setData(dialog.AntennaTable->index(1, 1), "Beam 20m");
    QTest::mouseClick(dialog.cmdCancel, Qt::LeftButton);
    EXPECT_TRUE(targets.calls.isEmpty());
    // Asked of the database itself, since the model could show an edit that was not yet written.
    const QVariant name = db->Scalar("Select Antenna from Antennas where Code = 1");
    EXPECT_EQ(name.toString(), "Beam 20m");
}

}  // namespace
