// The "Audio" tab over an audio control with devices and mixer lines of the test's own: the
// device lists (no line input to play on), the stored positions and the one message when a
// stored device is gone, the line lists of each device, the SO2R audio option's rule, what OK
// stores (positions, the clamped recording length) and the radios' codec flags.

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>

#include "audio-control/fake_audio.h"
#include "audio-control/tovo_v5_wave.h"
#include "station/station.h"
#include "entry/globals.h"
#include "tests/config/config_fixture.h"
#include "tests/support/fake_entry_window.h"

namespace {

using ConfigTest::PortsTest;
using Platform::MsgBoxRecorder;
using TovoV5WAVELib::FakeAudioBackend;
using TovoV5WAVELib::FakeAudioMixer;

// Compared with the message box word for word. This one stands for the two playback devices and
// both recording devices, the next for the receive device alone.
const char* const kAudioTabDvkGone =
    "The DVK audio device hardware has changed in this computer. Select Audio tab to correct.";
const char* const kAudioTabRxGone =
    "The RX audio device hardware has changed in this computer. Select Audio tab to correct.";

// Every status text, in order.
struct AudioTabStatusLog : TestSupport::StatusWindow {
    QStringList texts;
    // The base window still gets the text first; the log keeps the text and leaves out the second
    // argument.
    void SetStatusBarText(const QString& t, const QString& p) override {
        StatusWindow::SetStatusBarText(t, p);
        texts << t;
    }
};

// Owns the audio control, the station and the status window that the dialog finds through globals.
// The globals are plain pointers, so each is set to null before its object goes.
class AudioTabTest : public PortsTest {
protected:
    // Device 1 is the line input, placed between the other two so that list positions and device
    // numbers differ.
    void SetUp() override {
        PortsTest::SetUp();
        UseDevices({"Speakers", "Line in (USB)", "Headset"});
        gStation = &station;
        gEntryWindow1 = &status;
    }
    // The base goes first because it destroys the dialog, which thus still has its audio control,
    // station and status window. Only then are the globals cleared.
    void TearDown() override {
        PortsTest::TearDown();
        gWaveControl = nullptr;
        wave.reset();
        gEntryWindow1 = nullptr;
        gStation = nullptr;
    }
    // The audio control's output devices; devices 0 and 2 have mixer lines, the inputs are
    // the recording lines of every device.
    void UseDevices(const QStringList& outputs) {
        // A test may call this again after SetUp, so the global lets go of the old control before
        // that is destroyed.
        gWaveControl = nullptr;
        wave.reset();
        auto mixer = std::make_shared<FakeAudioMixer>();
        mixer->AddDevice(0, {1.0}, 0, {{"Wave", {1.0}}, {"CD", {1.0}}});
        mixer->AddDevice(2, {1.0}, 0, {{"Master", {1.0}}, {"Aux", {1.0}}, {"Mic", {1.0}}});
        // The backend gets the output names and the recording lines, the mixer the playback lines:
        // "Wave" and "CD" for device 0, "Master", "Aux" and "Mic" for device 2.
        wave = std::make_unique<TovoV5WAVELib::TovoV5Wave>(
            std::make_shared<FakeAudioBackend>(outputs, QStringList{"Microphone", "Line"}), mixer);
        gWaveControl = wave.get();
    }
    static QStringList Texts(const QComboBox* list) {
        QStringList texts;
        for (int i = 0; i < list->count(); ++i) texts << list->itemText(i);
        return texts;
    }
    // The device number behind each entry, -1 for "Default". It differs from the position wherever
    // a device is left out.
    static QList<int> Data(const QComboBox* list) {
        QList<int> data;
        for (int i = 0; i < list->count(); ++i) data << list->itemData(i).toInt();
        return data;
    }
    // These are positions in the dialog's lists, with 0 for "Default", and not device numbers. The
    // same number can mean different devices: 2 is "Headset" in a playback list but "Line in
    // (USB)" in a recording list. Call it before Open(), as the dialog reads the globals when it
    // loads.
    void StoreDevices(int tx, int tx2, int message, int qso, int rx) {
        gTXSoundCard = tx;
        gTXSoundCard2 = tx2;
        gMessageSoundCard = message;
        gQSOSoundCard = qso;
        gSO2RSoundCard = rx;
    }

    std::unique_ptr<TovoV5WAVELib::TovoV5Wave> wave;
    Station station;
    AudioTabStatusLog status;
};

// The stored values are chosen so that a mix-up shows: position and device number differ for
// "Speakers" (1 and 0), and the playback and recording lists differ in length, three entries
// against four.
TEST_F(AudioTabTest, DeviceListsLineListsAndTheStoredPositions) {
    StoreDevices(2, 1, 3, 2, 2);
    gDVKMuteLine = 1;
    gDVKMuteLine2 = -1;
    gDVKInputLine = 1;
    gSO2RLeftRadioPort = 7;  // beyond the device's lines: its last line
    gSO2ROption = 2;
    Configurer& c = Open();
    // All five stored positions exist in their lists, so the dialog opens without a message and on
    // its usual tab.
    EXPECT_TRUE(MsgBoxRecorder::Texts().isEmpty()) << MsgBoxRecorder::Texts().join("|").toStdString();
    EXPECT_EQ(c.SSTab1->currentIndex(), Configurer::kHardware);

    // A line input is no device to play on; the recording lists have every device.
    for (QComboBox* list : {c.OutputDeviceCombo, c.OutputDeviceComboRadio2, c.RxDeviceCombo}) {
        EXPECT_EQ(Texts(list), QStringList({"Default", "Speakers", "Headset"}));
        EXPECT_EQ(Data(list), QList<int>({-1, 0, 2}));
    }
    for (QComboBox* list : {c.MessageRecordingCombo, c.QSORecordingCombo}) {
        EXPECT_EQ(Texts(list), QStringList({"Default", "Speakers", "Line in (USB)", "Headset"}));
        EXPECT_EQ(Data(list), QList<int>({-1, 0, 1, 2}));
    }
    // Position 2 of the playback list is device 2, as device 1 is left out there; the recording
    // list needs position 3 for the same device.
    EXPECT_EQ(c.OutputDeviceCombo->currentText(), "Headset");
    EXPECT_EQ(c.OutputDeviceComboRadio2->currentText(), "Speakers");
    EXPECT_EQ(c.MessageRecordingCombo->currentText(), "Headset");
    EXPECT_EQ(c.QSORecordingCombo->currentText(), "Line in (USB)");
    EXPECT_EQ(c.RxDeviceCombo->currentText(), "Headset");

    // Each device's own lines; a stored -1 mute line leaves its list without a choice.
    EXPECT_EQ(Texts(c.PlaybackMutingCombo), QStringList({"Master", "Aux", "Mic"}));
    EXPECT_EQ(c.PlaybackMutingCombo->currentText(), "Aux");
    EXPECT_EQ(Texts(c.PlaybackMutingComboRadio2), QStringList({"Wave", "CD"}));
    EXPECT_EQ(c.PlaybackMutingComboRadio2->currentIndex(), -1);
    EXPECT_EQ(Texts(c.MessageRecordingPortCombo), QStringList({"Microphone", "Line"}));
    EXPECT_EQ(c.MessageRecordingPortCombo->currentText(), "Line");
    EXPECT_EQ(Texts(c.LeftPortCombo), QStringList({"Master", "Aux", "Mic"}));
    EXPECT_EQ(Texts(c.RightPortCombo), Texts(c.LeftPortCombo));
    EXPECT_EQ(c.LeftPortCombo->currentText(), "Mic");
    // The stored option counts from 1 and the list from 0, so option 2 shows as index 1.
    EXPECT_EQ(c.FiveDollarSO2R->currentIndex(), 1);
    EXPECT_EQ(c.MaxRecordingLength->text(), "30");

    // Another device shows its lines, none chosen yet.
    c.OutputDeviceCombo->setCurrentIndex(1);
    // Position 1 is "Speakers", device 0. The earlier choice "Aux" is dropped and not carried over
    // as an index into the new lines.
    EXPECT_EQ(Texts(c.PlaybackMutingCombo), QStringList({"Wave", "CD"}));
    EXPECT_EQ(c.PlaybackMutingCombo->currentIndex(), -1);
}

// A position counts as gone when it lies past the end of its own list. Playback lists end at 2 and
// recording lists at 3, so 3 is gone for the second radio and the receive device but is there for
// the recorders. The last case uses the highest position of each list.
TEST_F(AudioTabTest, AStoredDeviceThatIsGoneGivesOneMessageAndOpensTheAudioTab) {
    struct Case {
        const char* name;
        int tx, tx2, message, qso, rx;
        // Null where no message may appear.
        const char* message_;
    };
    const Case cases[] = {
        {"every device gone", 5, 5, 9, 9, 9, kAudioTabDvkGone},
        {"only the second radio's", 1, 3, 0, 0, 0, kAudioTabDvkGone},
        {"only the QSO recorder's", 1, 1, 0, 4, 0, kAudioTabDvkGone},
        {"only the receive device", 1, 1, 0, 0, 3, kAudioTabRxGone},
        {"all there", 2, 2, 3, 3, 2, nullptr},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        StoreDevices(k.tx, k.tx2, k.message, k.qso, k.rx);
        // Loading the dialog is what raises the message, so the recorder is emptied before each
        // Open().
        MsgBoxRecorder::Clear();
        Configurer& c = Open();
        if (!k.message_) {
            EXPECT_TRUE(MsgBoxRecorder::Texts().isEmpty());
            EXPECT_EQ(c.SSTab1->currentIndex(), Configurer::kHardware);
            continue;
        }
        // One box even when all five devices are gone, and then it is the DVK text. An ASSERT, as
        // the lines below read the first box.
        ASSERT_EQ(MsgBoxRecorder::Boxes().size(), 1u) << MsgBoxRecorder::Texts().join("|").toStdString();
        EXPECT_EQ(MsgBoxRecorder::Boxes()[0].text, k.message_);
        EXPECT_EQ(MsgBoxRecorder::Boxes()[0].style, vbCritical);
        EXPECT_EQ(c.SSTab1->currentIndex(), Configurer::kAudio);
    }
    // A list left without a device stores "Default".
    StoreDevices(5, 1, 0, 0, 0);
    // Position 5 does not exist, so the output list opens with no choice at all, index -1, rather
    // than with "Default".
    Configurer& c = Open();
    EXPECT_EQ(c.OutputDeviceCombo->currentIndex(), -1);
    c.cmdOk->click();
    ASSERT_TRUE(c.IsSaved());
    EXPECT_EQ(gTXSoundCard, 0);
    // The -1 is stored as 0, and the key is not found in the INI file afterwards.
    EXPECT_EQ(Ini("Other", "TX Sound Card"), "(absent)");
}

// Follows each choice from the dialog through OK to the three places where it must arrive: the INI
// file, the settings lookup and the global variable.
TEST_F(AudioTabTest, OkStoresThePositionsAndTheRecordingLengthWithinFiveTo120) {
    Configurer& c = Open();
    // Index 3 is stored as option 4. It is set before the other controls because the option
    // decides which of them are enabled.
    c.FiveDollarSO2R->setCurrentIndex(3);
    // The device comes before its line: choosing a device fills the line list anew and leaves it
    // without a choice, so the other order would lose the line.
    c.OutputDeviceCombo->setCurrentIndex(2);
    c.PlaybackMutingCombo->setCurrentIndex(2);
    c.OutputDeviceComboRadio2->setCurrentIndex(1);
    c.PlaybackMutingComboRadio2->setCurrentIndex(-1);
    c.MessageRecordingCombo->setCurrentIndex(3);
    c.MessageRecordingPortCombo->setCurrentIndex(1);
    c.QSORecordingCombo->setCurrentIndex(1);
    c.RecordChannels->setCurrentIndex(1);
    // The position in the list is what gets stored, 7 here, and not the sample rate shown there.
    c.RecordSamplesPerSecond->setCurrentIndex(7);
    c.RecordBitsPerSample->setCurrentIndex(2);
    c.RxDeviceCombo->setCurrentIndex(2);
    c.LeftPortCombo->setCurrentIndex(1);
    c.RightPortCombo->setCurrentIndex(2);
    c.MaxRecordingLength->setText("45");
    c.cmdOk->click();
    ASSERT_TRUE(c.IsSaved()) << MsgBoxRecorder::Texts().join("|").toStdString();

    // The table copies the globals' values when it is built, so it has to stand after the click on
    // OK. The output device appears twice, as its position goes to both the TX and the DVK key.
    const struct {
        const char* section;
        const char* key;
        const char* value;
        int global;
    } stored[] = {{"Other", "TX Sound Card", "2", gTXSoundCard},
                  {"Other", "DVK Sound Card", "2", gDVKSoundCard},
                  {"Other", "TX Sound Card 2", "1", gTXSoundCard2},
                  {"Other", "DVK MuteLine", "2", gDVKMuteLine},
                  {"Other", "DVK MuteLine 2", "-1", gDVKMuteLine2},
                  {"Other", "Message Sound Card", "3", gMessageSoundCard},
                  // Written as "DVK Inputline", found as the key the program reads.
                  {"Other", "DVK InputLine", "1", gDVKInputLine},
                  {"Other", "QSO Sound Card", "1", gQSOSoundCard},
                  {"Other", "DVK RecordChannels", "1", gDVKRecordChannels},
                  {"Other", "DVK SampleRate", "7", gDVKSampleRate},
                  {"Other", "DVK RecordingBits", "2", gDVKRecordingBits},
                  {"Other", "DVK RecordLength", "45", gDVKRecordLength},
                  {"Other", "SO2R Sound Card", "2", gSO2RSoundCard},
                  {"Radio", "SO2R LeftRadioPort", "1", gSO2RLeftRadioPort},
                  {"Radio", "SO2R RightRadioPort", "2", gSO2RRightRadioPort},
                  {"Radio", "SO2R Option", "4", gSO2ROption}};
    for (const auto& s : stored) {
        EXPECT_EQ(Ini(s.section, s.key), s.value) << s.key;
        EXPECT_EQ(CommonWithVemb::GetSetting(s.key, 0), s.value) << s.key;
        EXPECT_EQ(QString::number(s.global), s.value) << s.key;
    }

    // Below 5 gives 5, above 120 gives 120, and both limits are kept as they are. Text that is no
    // number ends at the lower limit too.
    const std::pair<const char*, int> lengths[] = {{"2", 5}, {"500", 120}, {"5", 5}, {"120", 120}, {"none", 5}};
    for (const auto& [text, length] : lengths) {
        Configurer& again = Open();
        again.MaxRecordingLength->setText(text);
        again.cmdOk->click();
        EXPECT_EQ(gDVKRecordLength, length) << text;
        EXPECT_EQ(Ini("Other", "DVK RecordLength"), QString::number(length)) << text;
    }
}

// Index 0 is the choice with one output device: it switches off the second radio's controls.
// Indexes 2 and 3 swap the QSO recorder's lines for the receive frame.
TEST_F(AudioTabTest, TheSO2RAudioOptionSteersTheReceiveFrameAndTheSecondRadio) {
    gSO2R = true;
    // Option 4 loads as index 3, so that index 0 in the first case is a real change; a combo box
    // gives no signal when set to the index it has.
    gSO2ROption = 4;
    targets.codec[2] = true;
    const struct {
        int option;
        bool receiveFrame, qsoLines, radio2;
    } cases[] = {{0, false, true, false}, {1, false, true, true}, {2, true, false, true}, {3, true, false, true}};
    Configurer& c = Open();
    for (const auto& k : cases) {
        SCOPED_TRACE(k.option);
        // Checked again for each case, as index 0 clears it. A box that ends up unchecked was then
        // cleared by the option.
        c.RadioCodecCheck2->setChecked(true);
        c.FiveDollarSO2R->setCurrentIndex(k.option);
        EXPECT_EQ(c.RxFrame->isEnabled(), k.receiveFrame);
        EXPECT_EQ(c.LeftPortCombo->isEnabled(), k.receiveFrame);
        EXPECT_EQ(c.QSORecordingPortCombo->isEnabled(), k.qsoLines);
        for (QWidget* w : std::initializer_list<QWidget*>{c.OutputDeviceComboRadio2, c.PlaybackMutingComboRadio2,
                                                          c.Radio2OutputLabel, c.Radio2MuteLabel, c.RadioCodecCheck2})
            EXPECT_EQ(w->isEnabled(), k.radio2) << w->objectName().toStdString();
        // One output device: no second radio's codec either.
        EXPECT_EQ(c.RadioCodecCheck2->isChecked(), k.radio2);
    }
    // Stored option 1 at load: the second radio's codec box is cleared although its radio has one.
    gSO2ROption = 1;
    // No index changes after loading here, so the rule has to be applied by the load itself.
    Configurer& loaded = Open();
    EXPECT_FALSE(loaded.RadioCodecCheck2->isChecked());
    EXPECT_FALSE(loaded.OutputDeviceComboRadio2->isEnabled());
}

// A codec flag ends up set only if the radio's box is checked, its model can transmit from the
// codec and its chosen device is a USB codec by name, in capitals or not. In SO2R each radio is
// judged by its own model and device.
TEST_F(AudioTabTest, OkSetsTheCodecFlagsForAUsbCodecOnAModelThatTransmitsFromIt) {
    UseDevices({"Speakers", "USB Audio CODEC", "usb audio device"});
    struct Case {
        const char* name;
        bool so2r;
        int model1, model2;  // 0: no radio port
        // Positions in the playback lists, not device numbers: 1 is "Speakers", 2 "USB Audio
        // CODEC" and 3 "usb audio device".
        int device1, device2;
        bool check1, check2;
        bool codec1, codec2;
    };
    const Case cases[] = {
        {"TS-590 with the codec box, SO2V", false, 120, 0, 2, 0, true, false, true, true},
        {"the box unchecked", false, 120, 0, 2, 0, false, false, false, false},
        {"a model that cannot transmit from it", false, 130, 0, 2, 0, true, false, false, false},
        {"a device that is no USB codec", false, 120, 0, 1, 0, true, false, false, false},
        {"the name in other letters", false, 120, 0, 3, 0, true, false, true, true},
        {"SO2R: the right radio's own", true, 130, 120, 1, 3, true, true, false, true},
        {"SO2R without a second radio port", true, 120, 0, 2, 2, false, true, false, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // Gives every port fresh contents in place, so that no radio of the case before stays; the
        // manager keeps the same port objects.
        for (int n = 0; n <= 10; ++n) Live(n) = TovoPort(n);
        // The comma joins both calls under the one if: without a model the port gets neither a
        // type nor a radio number.
        if (k.model1) Live(0).SetRadioType(k.model1), Live(0).SetAssociatedRadioNr(1);
        if (k.model2) Live(1).SetRadioType(k.model2), Live(1).SetAssociatedRadioNr(2);
        gSO2R = k.so2r;
        gSO1V = false;
        gSO2ROption = 2;
        // Starting from true shows that OK really clears a flag; from false, the cases that expect
        // false would prove nothing.
        targets.codec[1] = targets.codec[2] = true;  // what the radios had: cleared unless it holds
        status.texts.clear();
        Configurer& c = Open();
        EXPECT_TRUE(c.RadioCodecCheck1->isChecked());
        // The second radio's box stays unchecked without SO2R, although its codec flag is set.
        EXPECT_EQ(c.RadioCodecCheck2->isChecked(), k.so2r);
        c.OutputDeviceCombo->setCurrentIndex(k.device1);
        c.OutputDeviceComboRadio2->setCurrentIndex(k.device2);
        c.RadioCodecCheck1->setChecked(k.check1);
        c.RadioCodecCheck2->setChecked(k.check2);
        c.cmdOk->click();
        ASSERT_TRUE(c.IsSaved());
        EXPECT_EQ(targets.codec[1], k.codec1);
        EXPECT_EQ(targets.codec[2], k.codec2);
        // The status text must appear when at least one radio has its codec set, and must be
        // absent when neither has.
        EXPECT_EQ(status.texts.contains("Radio codec enabled"), k.codec1 || k.codec2) << status.texts.join("|").toStdString();
    }
}

}  // namespace
