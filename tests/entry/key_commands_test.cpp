// The entry window's tuning, spot, station, option and tool keys in the started program with
// every part wired as at the real start: each chord reaches a command, the option keys say
// what they did, the CW speed keys keep to their limits, and the spot keys step through the
// band map's spots.

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>

#include "entry/status_colours.h"
#include "contest/contest.h"
#include "core/band_plan.h"
#include "core/startup_settings.h"
#include "core/status_trace.h"
#include "entry/entry_menus.h"
#include "entry/entry_wiring.h"
#include "entry/entry_fields.h"
#include "platform/file_dialog.h"
#include "windows/log_window.h"
#include "messages/globals.h"
#include "network/packet.h"
#include "logdb/packet_spot.h"
#include "network/packet_spot_manager.h"
#include "tests/entry/keyboard_fixture.h"

using namespace KeyboardTesting;

namespace {

class KeyCommandsTest : public KeyboardTest {
protected:
    void SetUp() override {
        KeyboardTest::SetUp();
        EntryWiring::Install();
        ASSERT_NE(Start(), nullptr);
        radio = gStation->leftradio();
        ASSERT_NE(radio, nullptr);
    }
    void TearDown() override {
        LogWindow::UnloadLog();
        gEntryMenuTargets = EntryMenuTargets{};
        gEntryFieldHooks = EntryFieldHooks{};
        gSO1V = true;
        gSO2R = gSO2V = false;
        gCutNumbers = gIsRunSPAutoToggleOff = false;
        gDigitalXmitOn = false;  // Alt+T switched the digital transmitter on
        gCQFrequency = 0;
        KeyboardTest::TearDown();
    }
    QString Status() const { return w->StatusPanels[0]->text(); }
    bool StatusIsRed() const { return w->StatusPanels[0]->palette().color(QPalette::WindowText) == EntryStatusColours::Refusal(); }
    // A cluster spot heard now.
    static void Spot(const QString& call, double kHz) {
        QString now = QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
        Packet::AddRow(call, now, kHz, QString(), 0, QStringLiteral("K1TTT"), false, false, nullptr);
    }
    void TuneTo(double kHz) { radio->SetFrequency(kHz, true, false, false, true); }

    std::shared_ptr<RadioInterface> radio;
};

TEST_F(KeyCommandsTest, EveryTuningStationAndToolChordReachesACommand) {
    // Two radios, so that the keys of the other radio reach their commands too.
    gSO1V = false;
    gSO2R = true;
    const char* chords[] = {
        "PageUp", "PageDown", "Shift+PageUp", "Shift+PageDown", "Alt+PageUp", "Alt+PageDown",
        "Num+", "Num-", "Shift+Num+", "Shift+Num-",
        "Ctrl+Alt+Shift+Down", "Ctrl+Alt+Shift+Up", "Ctrl+Alt+Down", "Ctrl+Alt+Up", "Alt+Shift+Down",
        "Alt+Shift+Up", "Ctrl+Shift+Down", "Ctrl+Shift+Up", "Ctrl+Down", "Ctrl+Up",
        "Alt+Q", "Alt+Shift+Q", "Ctrl+Alt+Q", "Alt+D", "Alt+S", "Ctrl+S", "Ctrl+Alt+S", "Alt+F7", "Alt+F8",
        "Alt+F10", "Alt+F5", "Alt+F6", "Alt+F9", "Ctrl+Alt+R", "Ctrl+Alt+Y",
        "Ctrl+Left", "Ctrl+Right", "Pause", "\\", "Alt+T", "Alt+G", "Ctrl+Alt+G", "Ctrl+Shift+W",
        "Alt+U", "Alt+F11", "Ctrl+Alt+M", "Alt+R", "Ctrl+G", "Ctrl+Shift+I", "Ctrl+Shift+N", "Ctrl+Shift+K",
        "Ctrl+Shift+L", "Ctrl+Shift+M", "Ctrl+H", "Ctrl+Tab", "Ctrl+J", "Alt+Shift+J", "Ctrl+Shift+J", "Ctrl+P",
        "Alt+J", "Alt+L", "Ctrl+Alt+J", "Alt+I", "Alt+Z", "Ctrl+D", "Ctrl+Shift+D", "Alt+Y", "Alt+Shift+Y",
        "Alt+X", "Alt+-", "Alt+\\",
        "Up", "Down", "Shift+Up", "Shift+Down", "Ctrl+PageUp", "Ctrl+PageDown", "Ctrl+Shift+PageUp",
        "Ctrl+Shift+PageDown", "Alt+'", "Ctrl+Alt+D", "Alt+F12", "`",
    };
    for (const char* chord : chords) {
        SCOPED_TRACE(chord);
        actions.clear();
        Type(QStringLiteral("{%1}").arg(QString::fromLatin1(chord)), w);
        EXPECT_TRUE(actions.isEmpty()) << actions.join(" | ").toStdString();
    }
    // The key between left Shift and Z of a 102-key keyboard has no Qt key of its own.
    actions.clear();
    int code = Platform::VK::Oem102;
    w->Form_KeyDown(code, Platform::kCtrlMask | Platform::kAltMask);
    EXPECT_TRUE(actions.isEmpty()) << actions.join(" | ").toStdString();
}

TEST_F(KeyCommandsTest, OptionKeysSayWhatTheyDid) {
    const bool running = w->RunBox->isChecked();
    Type("{Alt+U}");
    EXPECT_NE(w->RunBox->isChecked(), running);

    struct Case {
        const char* keys;
        const char* status;
    };
    const Case cases[] = {
        {"{Alt+F11}", "Run/S&P auto-toggle disabled"},
        {"{Alt+F11}", "S&P and Run Mode enabled"},
        {"{Ctrl+G}", "Cut Numbers is ON"},
        {"{Ctrl+G}", "Cut Numbers is OFF"},
        {"{Ctrl+H}", "Ignored, contest category is not Rover."},
    };
    for (const Case& c : cases) {
        Type(c.keys);
        EXPECT_EQ(Status(), c.status) << c.keys;
    }

    // The CPU load limit takes 1.005 to 1.25 only; an answer outside leaves it as it was.
    w->CPULoadLimit = 10100;
    Platform::MsgBoxRecorder::QueueInput(QStringLiteral("1.004"));
    Type("{Alt+\\}");
    EXPECT_EQ(w->CPULoadLimit, 10100);
    EXPECT_EQ(Status(), "CPU Load Limit set to 1.01");
    Platform::MsgBoxRecorder::QueueInput(QStringLiteral("1.2"));
    Type("{Alt+\\}");
    EXPECT_EQ(w->CPULoadLimit, 12000);
    EXPECT_EQ(Status(), "CPU Load Limit set to 1.2");
    ASSERT_FALSE(Platform::MsgBoxRecorder::Boxes().empty());
    EXPECT_EQ(Platform::MsgBoxRecorder::Boxes().back().title, "CPU Load Limit Adjust");

    // The value of a contact's Run1Run2 follows the Run 2 option.
    gIsRun2 = true;
    EXPECT_EQ(ContestPlugInAPI().Run1Run2Val(), 2);
    gIsRun2 = false;
    EXPECT_EQ(ContestPlugInAPI().Run1Run2Val(), 1);
}

TEST_F(KeyCommandsTest, PageKeysChangeTheActiveRadiosSpeedWithin8And98) {
    radio->SetCWSpeed(93);
    Type("{PageUp}");
    EXPECT_EQ(radio->CWSpeed(), 95);
    EXPECT_EQ(w->CWSpeed->text(), "95");
    EXPECT_EQ(Status(), "CW Speed = 95");
    Type("{Shift+PageUp}{PageUp}");
    EXPECT_EQ(radio->CWSpeed(), 98);
    radio->SetCWSpeed(13);
    Type("{Shift+PageDown}{PageDown}{PageDown}");
    EXPECT_EQ(radio->CWSpeed(), 8);
    EXPECT_EQ(w->CWSpeed->text(), "8");
}

TEST_F(KeyCommandsTest, SpotKeysStepToTheNextSpotAndEndAtTheSubBandEdge) {
    PacketSpotManager* spots = PacketSpotManager::Current();
    ASSERT_NE(spots, nullptr);
    gStation->CurrentContest()->SetMode(QStringLiteral("CW"));
    TuneTo(14010);
    Spot(QStringLiteral("DL1AAA"), 14015);
    Spot(QStringLiteral("OH2BBB"), 14030);
    ASSERT_EQ(spots->count(), 2);

    // The radio lands on the spot (a CW spot may keep the mode's listening offset).
    Type("{Ctrl+Down}");
    EXPECT_NEAR(radio->Frequency(), 14015, 0.1);
    EXPECT_EQ(w->CallFrameCall(), "DL1AAA");
    Type("{Ctrl+Down}");
    EXPECT_NEAR(radio->Frequency(), 14030, 0.1);
    EXPECT_EQ(w->CallFrameCall(), "OH2BBB");
    // None left above: the top of the CW sub-band, and the message in red.
    Type("{Ctrl+Down}");
    EXPECT_DOUBLE_EQ(radio->Frequency(), TovoLoggerCommon::SubBandHighEdge(14030, "CW"));
    EXPECT_EQ(Status(), "No more spots.");
    EXPECT_TRUE(StatusIsRed());
    // The next step clears the message first; the call still framed is stepped past.
    Type("{Ctrl+Up}");
    EXPECT_NE(Status(), "No more spots.");
    EXPECT_NEAR(radio->Frequency(), 14015, 0.1);
    EXPECT_EQ(w->CallFrameCall(), "DL1AAA");

    // Alt+D deletes the framed spot.
    Type("{Alt+D}");
    EXPECT_EQ(spots->FindspotOnThisBand(QStringLiteral("DL1AAA"), 14015), nullptr);
    EXPECT_NE(spots->FindspotOnThisBand(QStringLiteral("OH2BBB"), 14030), nullptr);

    // The other radio's step outside SO2R only says so: the other radio stays.
    gSO1V = false;
    const double otherBefore = gStation->rightradio()->Frequency();
    Type("{Ctrl+Shift+Down}");
    EXPECT_EQ(Status(), "No more spots.");
    EXPECT_DOUBLE_EQ(gStation->rightradio()->Frequency(), otherBefore);
    gSO1V = true;

    // In an SSB contest on 40 m, nothing below goes to the CW sub-band's low edge.
    gStation->CurrentContest()->SetMode(QStringLiteral("SSB"));
    TuneTo(7150);
    Type("{Ctrl+Up}");
    EXPECT_DOUBLE_EQ(radio->Frequency(), TovoLoggerCommon::SubBandLowEdge(7150, "CW"));
    EXPECT_EQ(Status(), "No more spots.");
}

TEST_F(KeyCommandsTest, AltQAlternatesBetweenTheCQFrequencyAndTheNewestSpot) {
    PacketSpotManager* spots = PacketSpotManager::Current();
    ASSERT_NE(spots, nullptr);
    TuneTo(14025);
    w->AddCQFrequencySpot(14025, 14025, QStringLiteral("Self Spotted"));
    Spot(QStringLiteral("JA1CCC"), 14040);
    ASSERT_NE(spots->FindspotOnThisBand(QStringLiteral("CQ-Frequency"), 14025), nullptr);
    TuneTo(14012);

    Type("{Alt+Q}");
    EXPECT_NEAR(radio->Frequency(), 14025, 0.1);
    EXPECT_TRUE(w->IsAltQPressed);
    Type("{Alt+Q}");
    EXPECT_NEAR(radio->Frequency(), 14040, 0.1);
    Type("{Alt+Q}");
    EXPECT_NEAR(radio->Frequency(), 14025, 0.1);
}

TEST_F(KeyCommandsTest, CtrlPageKeysChangeTheBand) {
    TuneTo(14020);
    TovoLoggerCommon::StatusBarMessage(QStringLiteral("old news"), false, false, 1);
    Type("{Ctrl+PageUp}");
    EXPECT_GT(TovoLoggerCommon::BandFromFreq(radio->Frequency()), 14);
    Type("{Ctrl+PageDown}");
    EXPECT_EQ(TovoLoggerCommon::BandFromFreq(radio->Frequency()), 14);
    EXPECT_TRUE(Status().isEmpty());
}

TEST_F(KeyCommandsTest, SplitKeysAndTheLastFrequency) {
    TuneTo(14020);
    radio->SetSplitFrequency(14025);
    Type("{Ctrl+Alt+S}");
    EXPECT_FALSE(radio->IsSplit());
    Type("{Ctrl+Alt+S}");
    EXPECT_TRUE(radio->IsSplit());

    // Alt+F8 goes back to where the radio was before its last change, and back again.
    w->LastChangedRadioFreq = 7010;
    Type("{Alt+F8}");
    EXPECT_DOUBLE_EQ(radio->Frequency(), 7010);
    EXPECT_DOUBLE_EQ(w->LastChangedRadioFreq, 14020);
}

}  // namespace

namespace {

TEST_F(KeyCommandsTest, TwoRadiosTheRadioAndWindowKeys) {
    gSO1V = false;
    gSO2R = true;
    const auto right = gStation->rightradio();
    ASSERT_NE(right, nullptr);

    // Ctrl+Right makes window 2, gives it the keyboard and radio 2 transmits.
    Type("{Ctrl+Right}");
    auto* second = dynamic_cast<EntryWindow*>(gEntryWindow2);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(gStation->FocusWindowNr(), 2);
    EXPECT_EQ(gStation->ActiveRadio(), right);
    // While a voice message plays Ctrl+Left changes nothing.
    gWavePlaying = true;
    Type("{Ctrl+Left}");
    gWavePlaying = false;
    EXPECT_EQ(gStation->ActiveRadio(), right);
    EXPECT_EQ(gStation->FocusWindowNr(), 2);
    // Pause swaps the transmitting radio; backslash only the typing window.
    Type("{Pause}");
    EXPECT_EQ(gStation->ActiveRadio(), radio);
    Type("\\");
    EXPECT_EQ(gStation->FocusWindowNr(), 2);
    EXPECT_EQ(gStation->ActiveRadio(), radio);
    EXPECT_TRUE(w->CallSign->text().isEmpty());

    // Alt+F5 exchanges frequency, mode and call with the other radio.
    TuneTo(14020);
    radio->SetMode(QStringLiteral("CW"), false, true);
    right->SetFrequency(7150, false, false, false, true);
    right->SetMode(QStringLiteral("LSB"), false, true);
    w->CallSign->setText(QStringLiteral("K1ABC"));
    w->CallSign->setFocus();
    Type("{Alt+F5}");
    EXPECT_DOUBLE_EQ(right->Frequency(), 14020);
    EXPECT_EQ(right->Mode(), "CW");
    EXPECT_DOUBLE_EQ(radio->Frequency(), 7150);
    EXPECT_EQ(radio->Mode(), "LSB");
    EXPECT_EQ(second->CallSign->text(), "K1ABC");
    EXPECT_TRUE(w->CallSign->text().isEmpty());

    // With one rig worked as two, Alt+F6 does nothing.
    gSO2R = false;
    gSO2V = true;
    w->CallSign->setText(QStringLiteral("K2DEF"));
    Type("{Alt+F6}");
    EXPECT_DOUBLE_EQ(radio->Frequency(), 7150);
    EXPECT_DOUBLE_EQ(right->Frequency(), 14020);
    EXPECT_EQ(w->CallSign->text(), "K2DEF");
}

}  // namespace

namespace {

TEST_F(KeyCommandsTest, AltMinusAlternatesTheTypedGridAndTheHistorysLocator) {
    gCallHistoryLookup = true;
    const QString file = WriteDataFile("grids.txt", "!!Order!!,Call,Loc1\r\nK1ABC,FN31\r\n");
    Platform::FileDialogRecorder::QueueAnswer(file);
    w->MenuItem("mnu_FileImportDynamic", 0)->trigger();
    w->GridSquareText->show();
    w->CallSign->setText(QStringLiteral("K1ABC"));
    w->GridSquareText->setText(QStringLiteral("FN42"));
    w->CallSign->setFocus();
    for (const char* expected : {"FN31", "FN42", "FN31"}) {
        Type("{Alt+-}");
        EXPECT_EQ(w->GridSquareText->text(), expected);
    }
}

}  // namespace
