// The "MMVARI Setup" tab of the digital setup dialog and its graphical clock adjustment, against
// in-memory sound devices and the fake modem: sound-card lists and texts, input channels, the
// clock lists and their fine bars across reloads, the level strip, the palette, and the
// calibration driving the running engine window.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>

#include "audio-control/fake_audio.h"
#include "audio-control/wave_file.h"
#include "digital/engines/digital_setup_dialog.h"
#include "platform/file_dialog.h"
#include "tests/digital_engines/mmvari_test_support.h"

using namespace MmvariTestSupport;

namespace {

// Sound devices where one input takes a single channel only.
class MmvariTabAudio : public TovoV5WAVELib::FakeAudioBackend {
public:
    // monoInput is a zero-based device index. The fixture passes 1, so "In B" is the
    // single-channel input and the other two stay stereo.
    MmvariTabAudio(QStringList outputs, QStringList inputs, int monoInput)
        : FakeAudioBackend(std::move(outputs), std::move(inputs)), m_mono(monoInput) {}
    // Only a request for more than one channel on the mono device is refused here; the base class
    // answers the rest. The "(M)" label and the disabled channel buttons in the tests below depend
    // on this refusal.
    bool IsInputFormatSupported(int device, const TovoV5WAVELib::PcmFormat& format) override {
        if (device == m_mono && format.channels > 1) return false;
        return FakeAudioBackend::IsInputFormatSupported(device, format);
    }

private:
    int m_mono;
};

class MmvariSetupTabTest : public MmvariWindowTest {
protected:
    // The base SetUp has to run first, because it installs a two-device audio system that the
    // three-device one here must replace. In the other order the lists would lack "In C" and "Out
    // C". The base TearDown clears the default audio system, so this class needs no TearDown of
    // its own.
    void SetUp() override {
        MmvariWindowTest::SetUp();
        tabAudio = std::make_shared<MmvariTabAudio>(QStringList{"Out A", "Out B", "Out C"},
                                                    QStringList{"In A", "In B", "In C"}, 1);
        TovoV5WAVELib::SetDefaultAudioSystem(tabAudio, std::make_shared<TovoV5WAVELib::UnavailableMixer>());
        Platform::FileDialogRecorder::Clear();
    }
    // Settings are read afresh by each new dialog, so the tests reload by assigning Dialog()
    // again. The new dialog is built before the old one is destroyed.
    std::unique_ptr<DigitalInterfaceSetup> Dialog() { return std::make_unique<DigitalInterfaceSetup>(); }
    // The inherited audio member still points to the replaced two-device backend, so a test here
    // has to use this one.
    std::shared_ptr<MmvariTabAudio> tabAudio;
};

// The stored text is ":input" or ":input+output" with zero-based device numbers. Row 0 of both
// lists is a fixed entry, so device n sits at row n + 1.
TEST_F(MmvariSetupTabTest, TheStoredSoundCardTextSelectsItsDevicesOrTheFirstEntries) {
    struct Case {
        const char* stored;
        int input, output;
    };
    // ":0+2" gives rows 1 and 3, and the blank in ":1+ 1" is tolerated. With three devices, 5, 7
    // and -1 are out of range and fall back to row 0, each side on its own: ":0+7" keeps input row
    // 1 and loses only the output.
    const Case cases[] = {{":2", 3, 0}, {":5", 0, 0}, {":-1", 0, 0}, {":0+2", 1, 3}, {":1+ 1", 2, 2}, {":0+7", 1, 0}};
    for (const Case& c : cases) {
        // Setting names count from 1 and control arrays from 0, so PSKSoundCardNum2 belongs to
        // index 1.
        Seed(QStringLiteral("PSKSoundCardNum2"), QLatin1String(c.stored));
        auto dlg = Dialog();
        EXPECT_EQ(dlg->DIInputList[1]->currentIndex(), c.input) << c.stored;
        EXPECT_EQ(dlg->DIOutputList[1]->currentIndex(), c.output) << c.stored;
    }
    auto dlg = Dialog();
    EXPECT_EQ(dlg->DIInputList[0]->itemText(0), QStringLiteral("Auto-Detect"));
    EXPECT_EQ(dlg->DIInputList[0]->itemText(1), QStringLiteral("0- In A (S)"));
    EXPECT_EQ(dlg->DIInputList[0]->itemText(2), QStringLiteral("1- In B (M)"));
    EXPECT_EQ(dlg->DIOutputList[0]->itemText(0), QStringLiteral("Same as Input SoundCard"));
    EXPECT_EQ(dlg->DIOutputList[0]->itemText(3), QStringLiteral("2- Out C (S)"));
}

TEST_F(MmvariSetupTabTest, AChoiceStoresTheSoundCardTextAtOnceAndAMonoInputHasNoLeftOrRight) {
    auto dlg = Dialog();
    // setCurrentIndex emits no activated signal, so the test calls the click handler itself.
    dlg->DIInputList[0]->setCurrentIndex(1);
    dlg->DIInput_Click(0);
    dlg->DIOutputList[0]->setCurrentIndex(3);
    dlg->DIOutput_Click(0);
    // Rows 1 and 3 become devices 0 and 2. No cmdSave_Click has run yet, so the handlers alone
    // must have written the setting.
    EXPECT_EQ(GetSetting(QStringLiteral("PSKSoundCardNum1"), QString()), QStringLiteral(":0+2"));
    // Row 0 means the input's own card, so the "+output" part disappears from the text.
    dlg->DIOutputList[0]->setCurrentIndex(0);
    dlg->DIOutput_Click(0);
    EXPECT_EQ(GetSetting(QStringLiteral("PSKSoundCardNum1"), QString()), QStringLiteral(":0"));
    dlg->DIInputList[0]->setCurrentIndex(2);  // "1- In B (M)"
    dlg->DIInput_Click(0);
    EXPECT_TRUE(dlg->InputChannel[0][0]->isEnabled());
    EXPECT_FALSE(dlg->InputChannel[0][1]->isEnabled());
    EXPECT_FALSE(dlg->InputChannel[0][2]->isEnabled());
    // Going back to a stereo input must enable the buttons again, otherwise the third one could
    // not be chosen below.
    dlg->DIInputList[0]->setCurrentIndex(3);
    dlg->DIInput_Click(0);
    EXPECT_TRUE(dlg->InputChannel[0][2]->isEnabled());
    dlg->InputChannel[0][2]->setChecked(true);
    dlg->cmdSave_Click();
    // The stored channel is the index of the checked button.
    EXPECT_EQ(GetSetting(QStringLiteral("PSKwSoundCH1"), QString()), QStringLiteral("2"));
}

// The bar runs backwards around 500: clock = base + (500 - value) / 100. Thus 463 adds 0.37, 600
// subtracts 1, and 413 adds 0.87. The lower list follows the same rule from a base of 0, where 450
// gives 0.5.
TEST_F(MmvariSetupTabTest, TheFineBarAdjustsTheClockInHundredthsAndAReloadShowsTheSameClock) {
    auto dlg = Dialog();
    EXPECT_EQ(dlg->list3[0]->currentText(), QStringLiteral("11025"));
    dlg->VScroll1[0]->setValue(463);
    EXPECT_EQ(dlg->list3[0]->currentText(), QStringLiteral("11025.37"));
    dlg->VScroll1[0]->setValue(600);
    EXPECT_EQ(dlg->list3[0]->currentText(), QStringLiteral("11024"));
    dlg->VScroll1[0]->setValue(413);
    dlg->VScroll3[1]->setValue(450);
    EXPECT_EQ(dlg->list4[1]->currentText(), QStringLiteral("0.5"));
    dlg->cmdSave_Click();
    // The clock is stored with the fine part already added, and the bar position is stored beside
    // it. A reload therefore has to subtract the 0.87 again to recover the base.
    EXPECT_EQ(GetSetting(QStringLiteral("PSKRXClockFq1"), QString()), QStringLiteral("11025.87"));
    EXPECT_EQ(GetSetting(QStringLiteral("PSKRXClockSlVal1"), QString()), QStringLiteral("413"));
    // Two rounds of load and save show that the offset is not added repeatedly. If 11025.87 were
    // taken as the base, the next reading would be 11026.74.
    for (int reload = 0; reload < 2; ++reload) {
        dlg = Dialog();
        EXPECT_EQ(dlg->list3[0]->currentText(), QStringLiteral("11025.87")) << reload;
        EXPECT_EQ(dlg->RXClockBase(0), 11025) << reload;
        EXPECT_EQ(dlg->list4[1]->currentText(), QStringLiteral("0.5"));
        dlg->cmdSave_Click();
    }
    // The bar still counts from 11025 after the reloads, so the result matches the first move to
    // 463.
    dlg->VScroll1[0]->setValue(463);
    EXPECT_EQ(dlg->list3[0]->currentText(), QStringLiteral("11025.37"));
    // Choosing a list entry makes it the base and centres the bar.
    dlg->list3[0]->setCurrentIndex(dlg->list3[0]->findText(QStringLiteral("12000")));
    dlg->list3_Click(0);
    EXPECT_EQ(dlg->VScroll1[0]->value(), 500);
    EXPECT_EQ(dlg->list3[0]->currentText(), QStringLiteral("12000"));
}

TEST_F(MmvariSetupTabTest, APressPicksTheBarItIsNearestOnTheLeftAndTheReleaseStoresTheLevels) {
    auto dlg = Dialog();
    MmvariLevelStrip& strip = *dlg->picLevel;
    struct Case {
        double x;
        bool left;
        int picked;
    };
    // The default bars stand at 10, 60, 134, 192, 220 and 240. The expected pick is the first bar
    // with x below its position plus 3: 12.9 is under 13 and picks bar 1, while 13 goes on to bar
    // 2. At 243 no bar is left. Zero, 254 and a press without the left button pick nothing, shown
    // as 0.
    const Case cases[] = {{10, true, 1}, {12.9, true, 1}, {13, true, 2}, {57, true, 2}, {136, true, 3},
                          {242, true, 6}, {243, true, 0}, {0, true, 0}, {254, true, 0}, {60, false, 0}};
    for (const Case& c : cases) {
        strip.Press(c.x, c.left);
        EXPECT_EQ(strip.Picked(), c.picked) << c.x;
        // Releasing ends the pick before the next case. No Move comes between, so the bars keep
        // their places for the cases that follow.
        strip.Release();
    }
    QTest::mousePress(&strip, Qt::LeftButton, {}, QPoint(134, 5));
    EXPECT_EQ(strip.Picked(), 3);
    strip.Move(150);
    strip.Move(300);  // outside the strip: stays
    QTest::mouseRelease(&strip, Qt::LeftButton, {}, QPoint(150, 5));
    EXPECT_EQ(strip.Level(3), 150);
    EXPECT_EQ(strip.Picked(), 0);
    // Each level is written as "A", a blank and the number, with nothing between the entries. Only
    // the third differs from the defaults.
    EXPECT_EQ(GetSetting(QStringLiteral("PSKWaterLevelSettings"), QString()), QStringLiteral("A 10A 60A 150A 192A 220A 240"));
    dlg = Dialog();
    EXPECT_EQ(dlg->picLevel->Level(3), 150);
}

TEST_F(MmvariSetupTabTest, ABoxTakesTheChosenColourAndDefaultRestoresPaletteAndBars) {
    auto dlg = Dialog();
    // The queued colour answers the next colour dialog, so it must be queued before the click.
    Platform::FileDialogRecorder::QueueColor(QColor(1, 2, 3));
    dlg->ColorBox[6]->click();
    // Red is in the lowest byte and blue in the highest, so QColor(1, 2, 3) becomes 0x030201.
    EXPECT_EQ(dlg->PaletteColour(6), 0x030201);
    // An empty answer stands for a cancelled dialog, after which the box must keep its colour.
    Platform::FileDialogRecorder::QueueColor(std::nullopt);
    dlg->Color_Click(7);
    EXPECT_EQ(dlg->PaletteColour(7), PskEngineWindow::DefaultWaterfallColour(7)) << "cancelled";
    // 60 is past bar 1's reach of 13 and below 63, so bar 2 is picked and dragged to 90.
    dlg->picLevel->Press(60);
    dlg->picLevel->Move(90);
    dlg->picLevel->Release();
    dlg->cmdSave_Click();
    EXPECT_EQ(GetSetting(QStringLiteral("PSKWaterfallColor6"), QString()), QString::number(0x030201));
    dlg = Dialog();
    dlg->cmdDefaultColors->click();
    // The default button writes the colours at once, with no cmdSave_Click in between. The bars
    // behave differently: they move back on screen while the stored text keeps 90.
    EXPECT_EQ(GetSetting(QStringLiteral("PSKWaterfallColor6"), QString()), QStringLiteral("65535"));
    for (int i = 0; i < 18; ++i) EXPECT_EQ(dlg->PaletteColour(i), PskEngineWindow::DefaultWaterfallColour(i)) << i;
    EXPECT_EQ(dlg->picLevel->Level(2), 60);
    EXPECT_EQ(GetSetting(QStringLiteral("PSKWaterLevelSettings"), QString()), QStringLiteral("A 10A 90A 134A 192A 220A 240"))
        << "levels are stored at the next release";
}

// Three situations follow one another: no engine window, a window without a modem, and a window
// with the fake modem. Only the last one may open the adjustment tab.
TEST_F(MmvariSetupTabTest, TheGraphicalAdjustmentDrivesTheEngineWindowsClockAndStoresIt) {
    auto dlg = Dialog();
    dlg->Command2_Click(0);
    EXPECT_EQ(Platform::MsgBoxRecorder::Texts(), QStringList{"MMVARI Engine must be loaded to use Graphical Adjustment"});
    // The program's own window has no modem: nothing to measure either.
    gMmvariEngines = &UnavailableMmvariEngines::Instance();
    window = std::make_unique<PskEngineWindow>(1, host);
    window->Load();
    dlg->Command2_Click(0);
    // The recorder keeps the first message, so a total of 2 means that this attempt was refused
    // with one more.
    EXPECT_EQ(Platform::MsgBoxRecorder::Texts().size(), 2);
    EXPECT_EQ(dlg->Tabs->currentIndex(), 0);
    // The modemless window goes away before the fake engines return, so it never exists beside the
    // one that Loaded creates.
    window.reset();
    gMmvariEngines = &engines;

    FakeMmvari& m = Loaded(1);
    m.SetRxClock(11025);
    // Calls made while loading are dropped, so what is recorded from here on comes from the
    // dialog.
    m.ClearCalls();
    dlg->Command2[0]->click();
    EXPECT_EQ(dlg->ClockWindow(), 1);
    EXPECT_EQ(dlg->Tabs->currentIndex(), 4);
    // The other tabs are hidden during the adjustment and return when Command3 ends it.
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(dlg->Tabs->isTabVisible(i)) << i;
    EXPECT_EQ(dlg->RXClockFreq->text(), QStringLiteral("11025"));
    EXPECT_TRUE(m.calls.contains(QStringLiteral("m65(1024)")));
    m.ClearCalls();
    // Two steps up and one down leave a net change of one, from 11025 to 11026.
    dlg->Command1[0]->click();
    dlg->Command1[0]->click();
    dlg->Command1[1]->click();
    EXPECT_EQ(dlg->RXClockFreq->text(), QStringLiteral("11026"));
    EXPECT_EQ(m.Written(15).toDouble(), 11026);
    // Blanks are removed so that the comparison does not depend on how the fake spaces its
    // arguments.
    EXPECT_EQ(m.CallsOf(QStringLiteral("m66(")).last().remove(' '), QStringLiteral("m66(11026,1000)"));
    m.ClearCalls();
    dlg->Command3->click();
    // The whole call list is compared, so the order counts: the clock is written first, then
    // m65(0) goes out, and nothing else is called.
    EXPECT_EQ(m.calls.join(' ').remove(' '), QStringLiteral("p15=11026m65(0)"));
    EXPECT_EQ(GetSetting(QStringLiteral("PSKRXClockFq1"), QString()), QStringLiteral("11026"));
    EXPECT_EQ(dlg->list3[0]->currentText(), QStringLiteral("11026"));
    EXPECT_EQ(dlg->Tabs->currentIndex(), 0);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(dlg->Tabs->isTabVisible(i)) << i;
    EXPECT_FALSE(dlg->Tabs->isTabVisible(4));
    // Saving after the adjustment must not alter the clock, and the reloaded base and bar together
    // must again give 11026.
    dlg->cmdSave_Click();
    dlg = Dialog();
    EXPECT_EQ(dlg->list3[0]->currentText(), QStringLiteral("11026")) << "no drift at the reload";
}

TEST_F(MmvariSetupTabTest, SharedValuesLoadAndSaveWithTheCwIdAndSpectrumLimitRules) {
    // A stored "X" counts as no CW ID: the box stays unchecked and the field shows its prompt,
    // disabled.
    Seed(QStringLiteral("PSKCWIDString"), QStringLiteral("X"));
    auto dlg = Dialog();
    EXPECT_FALSE(dlg->chkCWID->isChecked());
    EXPECT_FALSE(dlg->txtCWID->isEnabled());
    EXPECT_EQ(dlg->txtCWID->text(), QStringLiteral("Enter CWID String"));
    dlg->chkCWID->click();
    EXPECT_TRUE(dlg->txtCWID->isEnabled());
    // The setting saved below is exactly "DE K1XX", so the prompt must be gone from the field
    // before the typing starts.
    QTest::keyClicks(dlg->txtCWID, QStringLiteral("DE K1XX"));
    dlg->txtSpectrumUpper->setText(QStringLiteral("2000"));
    // 2500 is above the upper limit of 2000, which brings the message and puts the lower field
    // back to 0.
    QTest::keyClicks(dlg->txtSpectrumLower, QStringLiteral("2500"));
    EXPECT_EQ(Platform::MsgBoxRecorder::Texts().last(), QStringLiteral("Value must be lower than Spectrum Upper Limit!"));
    EXPECT_EQ(dlg->txtSpectrumLower->text(), QStringLiteral("0"));
    dlg->txtSpectrumLower->setText(QStringLiteral("500"));
    // An upper limit of 400 lies under the lower limit of 500. It is corrected when the field
    // loses focus, so the handler is called directly.
    dlg->txtSpectrumUpper->setText(QStringLiteral("400"));
    dlg->SpectrumUpper_LostFocus();
    EXPECT_EQ(dlg->txtSpectrumUpper->text(), QStringLiteral("3000"));
    dlg->RXFifoList[1]->setCurrentIndex(dlg->RXFifoList[1]->findText(QStringLiteral("20")));
    dlg->cmbMMVARIChannels->setCurrentIndex(3);
    // setCurrentIndex does not emit activated, so the signal is sent by hand. Row 3 is stored as 4
    // channels, since the rows start at one channel.
    emit dlg->cmbMMVARIChannels->activated(3);
    dlg->cmdSave_Click();
    EXPECT_EQ(GetSetting(QStringLiteral("PSKCWIDString"), QString()), QStringLiteral("DE K1XX"));
    EXPECT_EQ(GetSetting(QStringLiteral("PSKSpectrumLowerFrq"), QString()), QStringLiteral("500"));
    EXPECT_EQ(GetSetting(QStringLiteral("PSKSpectrumUpperFrq"), QString()), QStringLiteral("3000"));
    EXPECT_EQ(GetSetting(QStringLiteral("PSKRXFifo2"), QString()), QStringLiteral("20"));
    EXPECT_EQ(GetSetting(QStringLiteral("PSKNumberofChannels"), QString()), QStringLiteral("4"));
    dlg = Dialog();
    EXPECT_TRUE(dlg->chkCWID->isChecked());
    EXPECT_EQ(dlg->RXFifoList[1]->currentText(), QStringLiteral("20"));
}

}  // namespace
