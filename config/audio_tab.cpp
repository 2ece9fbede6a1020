// The configuration dialog's "Audio" tab: the sound devices and mixer lines of the voice keyer
// and recorder (each radio's output device and the line muted while a message plays, the
// devices and lines that record messages and contacts, the recording format), the SO2R audio
// option with the receive device and lines of sound-card headphone switching, and whether a
// radio's own USB codec carries its audio. Device and line names come from the audio control;
// the stored values are list positions, which the sound set-up applies when the dialog closes.

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <algorithm>

#include "audio-control/tovo_v5_wave.h"
#include "config/configuration_targets.h"
#include "config/configurer.h"
#include "core/error_handler.h"
#include "core/globals.h"
#include "core/settings_store.h"
#include "core/startup_settings.h"
#include "core/status_trace.h"
#include "core/vb_compat.h"
#include "platform/msg_box.h"
#include "radio/globals.h"
#include "radio/radio_codes.h"
#include "radio/tovo_port.h"
#include "windows/hidden_main_window.h"

using CommonWithVemb::SaveSetting;

namespace {

// Item data of the "Default" entry. It is the device number handed to the audio control and not a
// list position: "Default" itself sits at position 0.
constexpr int kDefaultDevice = -1;

// Qt selects the first item added to an empty combo box, so the selection is reset after filling.
// A list therefore reads as unselected until a stored value or the operator picks an entry.
QComboBox* AudioList(QWidget* parent, const char* name, const QStringList& items = {}) {
    auto* list = new QComboBox(parent);
    list->setObjectName(QString::fromLatin1(name));
    list->addItems(items);
    list->setCurrentIndex(-1);
    return list;
}

// A stored line position: beyond the list's end the last line; below 0 (a mute line of -1)
// no line.
void SelectLine(QComboBox* list, int stored) {
    // An empty list has a count of 0, so the bound becomes -1 and nothing is selected. With three
    // lines, a stored 5 selects position 2.
    list->setCurrentIndex(stored < 0 ? -1 : std::min(stored, list->count() - 1));
}

// The list's position as stored: at least the given floor (an unselected list is -1).
int Position(const QComboBox* list, int floor) { return std::max(list->currentIndex(), floor); }

// Sets the running program's value and the saved setting together, so the two cannot drift apart.
// Every value SaveAudioSettings stores, apart from the codec flags, goes through here.
void Store(const char* key, int& global, int value) {
    global = value;
    SaveSetting(QString::fromLatin1(key), value);
}

}  // namespace

// Builds the widgets only. The device lists stay empty until SetUpSO2R fills them, and
// GetAudioSettings then selects the stored lines and formats. The page has no parent here, so the
// caller must take it over; the page owns the widgets on it.
QWidget* Configurer::BuildAudioTab() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);

    // The order of these entries is part of the stored format: position plus one is saved as the
    // option, and FiveDollarSO2R_Click tests positions 2 and 3. A new entry anywhere but at the
    // end would change the meaning of saved settings.
    FiveDollarSO2R = AudioList(page, "FiveDollarSO2R",
                               {"1 - Only use Radio 1 Output Device; Output on both channels",
                                "2 - Two Radio, Output left channel on left radio, right channel on right radio",
                                "3 - Two Radio, Sound Card 5$ SO2R CW Only", "4 - Two Radio, Sound Card 5$ SO2R"});
    layout->addWidget(FiveDollarSO2R);

    auto* tx = new QGroupBox(QStringLiteral("Tx Sound Card Setup"), page);
    auto* txGrid = new QGridLayout(tx);
    OutputDeviceCombo = AudioList(tx, "OutputDeviceCombo");
    PlaybackMutingCombo = AudioList(tx, "PlaybackMutingCombo");
    OutputDeviceComboRadio2 = AudioList(tx, "OutputDeviceComboRadio2");
    PlaybackMutingComboRadio2 = AudioList(tx, "PlaybackMutingComboRadio2");
    MessageRecordingCombo = AudioList(tx, "MessageRecordingCombo");
    MessageRecordingPortCombo = AudioList(tx, "MessageRecordingPortCombo");
    QSORecordingCombo = AudioList(tx, "QSORecordingCombo");
    QSORecordingPortCombo = AudioList(tx, "QSORecordingPortCombo");
    RecordChannels = AudioList(tx, "RecordChannels", {"1", "2"});
    // The position is stored, not the rate: 44100 is saved as 6. Reordering the rates or inserting
    // one would change what existing settings select.
    RecordSamplesPerSecond = AudioList(
        tx, "RecordSamplesPerSecond", {"8000", "11025", "16000", "22050", "24000", "32000", "44100", "48000", "96000"});
    RecordBitsPerSample = AudioList(tx, "RecordBitsPerSample", {"8", "16", "24"});
    MaxRecordingLength = new QLineEdit(tx);
    MaxRecordingLength->setObjectName(QStringLiteral("MaxRecordingLength"));
    RadioCodecCheck1 = new QCheckBox(QStringLiteral("Radio 1 Output Device is an Internal Radio Codec"), tx);
    RadioCodecCheck1->setObjectName(QStringLiteral("RadioCodecCheck1"));
    RadioCodecCheck2 = new QCheckBox(QStringLiteral("Radio 2 Output Device is an Internal Radio Codec"), tx);
    RadioCodecCheck2->setObjectName(QStringLiteral("RadioCodecCheck2"));
    // These two captions are members, unlike the others, because EnableRadio2Output greys them
    // together with the controls they describe.
    Radio2OutputLabel = new QLabel(QStringLiteral("Select Radio 2 Output Device"), tx);
    Radio2MuteLabel = new QLabel(QStringLiteral("Select Port to Mute"), tx);
    int row = 0;
    // Puts a caption in the current row and its control in the row below. It reads the row by
    // reference but does not advance it, so two calls share a pair of rows and the code then adds
    // 2. The first pair takes rows 0 and 1, the codec box row 2, and radio 2's pair starts at row
    // 3.
    auto add = [&](QWidget* label, QWidget* control, int column) {
        txGrid->addWidget(label, row, column);
        txGrid->addWidget(control, row + 1, column);
    };
    add(new QLabel(QStringLiteral("Select Radio 1 Output Device"), tx), OutputDeviceCombo, 0);
    add(new QLabel(QStringLiteral("Select Port to Mute"), tx), PlaybackMutingCombo, 1);
    row += 2;
    txGrid->addWidget(RadioCodecCheck1, row++, 0, 1, 2);
    add(Radio2OutputLabel, OutputDeviceComboRadio2, 0);
    add(Radio2MuteLabel, PlaybackMutingComboRadio2, 1);
    row += 2;
    txGrid->addWidget(RadioCodecCheck2, row++, 0, 1, 2);
    add(new QLabel(QStringLiteral("Select Message Recording Device"), tx), MessageRecordingCombo, 0);
    add(new QLabel(QStringLiteral("Select Message Recording Port"), tx), MessageRecordingPortCombo, 1);
    row += 2;
    add(new QLabel(QStringLiteral("Select QSO Recording Device"), tx), QSORecordingCombo, 0);
    add(new QLabel(QStringLiteral("Select QSO Recording Port"), tx), QSORecordingPortCombo, 1);
    row += 2;
    add(new QLabel(QStringLiteral("Recording Channels"), tx), RecordChannels, 0);
    add(new QLabel(QStringLiteral("Recording Sample Rate"), tx), RecordSamplesPerSecond, 1);
    row += 2;
    add(new QLabel(QStringLiteral("Recording Bits"), tx), RecordBitsPerSample, 0);
    add(new QLabel(QStringLiteral("Max Recording Length (secs)"), tx), MaxRecordingLength, 1);
    layout->addWidget(tx);

    // Disabling the frame disables every control, caption and the note in it.
    RxFrame = new QGroupBox(QStringLiteral("Rx Sound Card Setup (used for SO2R Headphone Switching)"), page);
    RxFrame->setObjectName(QStringLiteral("RxFrame"));
    auto* rxGrid = new QGridLayout(RxFrame);
    RxDeviceCombo = AudioList(RxFrame, "RxDeviceCombo");
    LeftPortCombo = AudioList(RxFrame, "LeftPortCombo");
    RightPortCombo = AudioList(RxFrame, "RightPortCombo");
    rxGrid->addWidget(new QLabel(QStringLiteral("Device"), RxFrame), 0, 0);
    rxGrid->addWidget(RxDeviceCombo, 1, 0);
    rxGrid->addWidget(new QLabel(QStringLiteral("Left Radio Input Port"), RxFrame), 0, 1);
    rxGrid->addWidget(LeftPortCombo, 1, 1);
    rxGrid->addWidget(new QLabel(QStringLiteral("Right Radio Input Port"), RxFrame), 0, 2);
    rxGrid->addWidget(RightPortCombo, 1, 2);
    auto* note = new QLabel(QStringLiteral("Two line-level inputs are required for SO2R.  With almost all cards, you "
                                           "will have to use one of the internal inputs like 'CD' or 'Aux'.  You will "
                                           "need to make a custom stereo cable."),
                            RxFrame);
    note->setWordWrap(true);
    rxGrid->addWidget(note, 2, 0, 1, 3);
    layout->addWidget(RxFrame);
    layout->addStretch();

    // Connected only after all widgets exist, because the handlers reach across the page: this one
    // touches the receive frame, the QSO recording line and radio 2's controls.
    connect(FiveDollarSO2R, &QComboBox::currentIndexChanged, this, &Configurer::FiveDollarSO2R_Click);
    // Each device list refills the line lists that belong to it. The lambda must copy the pointer,
    // since the loop variable is gone by the time the signal arrives.
    for (QComboBox* devices :
         {OutputDeviceCombo, OutputDeviceComboRadio2, MessageRecordingCombo, QSORecordingCombo, RxDeviceCombo})
        connect(devices, &QComboBox::currentIndexChanged, this, [this, devices] { FillLineLists(devices); });
    return page;
}

// Fills the device lists from the audio control and selects the stored devices. Needs the widgets
// of BuildAudioTab, and must run before GetAudioSettings, which selects among the devices and
// lines listed here.
void Configurer::SetUpSO2R() {
    CommonWithVemb::Guard(this, "SetUpSO2R", [&] {
        // 1.
        m_audioDeviceChanged = false;
        // Takes the main window's audio control if none is set yet. It stays in the global, where
        // FillLineLists finds it later. With neither, the lists offer "Default" alone.
        if (!gWaveControl && gMainWindow) gWaveControl = gMainWindow->TovoWave;
        // 2. An empty answer is no device at all.
        QStringList devices;
        if (gWaveControl) {
            const QString list = gWaveControl->GetDeviceList();
            // Splitting an empty string gives one empty element, which would show up as a nameless
            // device.
            if (!list.isEmpty()) devices = list.split(QLatin1Char(','));
        }
        // Several stored devices can be gone at once. Only the first shows a message, while each
        // of them sets the changed flag.
        bool shown = false;
        auto deviceGone = [&](const char* text) {
            if (!shown) MsgBox(QString::fromLatin1(text), vbCritical);
            shown = true;
            m_audioDeviceChanged = true;
        };
        // A stored position the list has is selected; one beyond its end is a device gone.
        auto select = [&](QComboBox* list, int stored, const char* gone) {
            // With "Default" and two devices the count is 3: a stored 2 is selected, a stored 3 is
            // reported. A device reported as gone leaves its list unselected, as the reset below
            // left it.
            if (stored > list->count() - 1)
                deviceGone(gone);
            else
                list->setCurrentIndex(std::max(stored, -1));
        };
        const char* kTxGone = "The DVK audio device hardware has changed in this computer. Select Audio tab to correct.";
        // 3.
        QComboBox* const deviceLists[] = {OutputDeviceCombo, OutputDeviceComboRadio2, MessageRecordingCombo,
                                          RxDeviceCombo, QSORecordingCombo};
        for (QComboBox* list : deviceLists) {
            // Without the blocker, adding "Default" to the emptied list would select it and send
            // FillLineLists to the audio control for a device nobody chose. The block ends with
            // each pass, so the selections further down do signal.
            const QSignalBlocker quiet(list);
            list->clear();
            list->addItem(QStringLiteral("Default"), kDefaultDevice);
            list->setCurrentIndex(-1);
        }
        // 4, 5. A line input is no device to play on.
        for (int k = 0; k < devices.size(); ++k) {
            // Skipping an entry shifts the positions after it, which is why the device number k
            // travels as item data. For the devices A, Line in, B, the playback lists hold B at
            // position 2 and the recording lists, which skip nothing, at position 3; both carry
            // device number 2.
            if (devices[k].contains(QLatin1String("Line in"), Qt::CaseInsensitive)) continue;
            for (QComboBox* list : {OutputDeviceCombo, RxDeviceCombo, OutputDeviceComboRadio2})
                list->addItem(devices[k], k);
        }
        // Runs only after the list is complete, as the stored position is checked against its
        // length. The change of selection also fills the device's line lists.
        select(OutputDeviceCombo, gTXSoundCard, kTxGone);
        select(OutputDeviceComboRadio2, gTXSoundCard2, kTxGone);
        // 6.
        RadioCodecCheck1->setChecked(Targets().IsRadioCodec(1));
        // Radio 2's box is ticked only while gSO2R is on, whatever its flag says. The option
        // handler called below can still clear it.
        RadioCodecCheck2->setChecked(gSO2R && Targets().IsRadioCodec(2));
        // 7.
        for (int k = 0; k < devices.size(); ++k)
            for (QComboBox* list : {MessageRecordingCombo, QSORecordingCombo}) list->addItem(devices[k], k);
        select(MessageRecordingCombo, gMessageSoundCard, kTxGone);
        select(QSORecordingCombo, gQSOSoundCard, kTxGone);
        // 8.
        select(RxDeviceCombo, gSO2RSoundCard,
               "The RX audio device hardware has changed in this computer. Select Audio tab to correct.");
        // 9.
        FiveDollarSO2R_Click();
        for (QComboBox* list :
             {OutputDeviceCombo, OutputDeviceComboRadio2, MessageRecordingCombo, QSORecordingCombo, RxDeviceCombo})
            FillLineLists(list);
    });
}

// Asks the audio control for the lines of the chosen device and refills the line lists depending
// on it. Any line selected there is lost, so stored lines must be selected after the device.
void Configurer::FillLineLists(QComboBox* deviceList) {
    // With no device selected, the line lists keep what they hold.
    if (deviceList->currentIndex() < 0) return;
    // The device number comes from the item data, since the position counts "Default" and leaves
    // out skipped line inputs.
    const int device = deviceList->currentData().toInt();
    QString lines;
    QList<QComboBox*> targets;
    if (gWaveControl) {
        // The receive device counts as a playback device here: its left and right ports are chosen
        // among the playback lines. Only the two recording devices ask for recording lines.
        if (deviceList == OutputDeviceCombo || deviceList == OutputDeviceComboRadio2 || deviceList == RxDeviceCombo)
            lines = gWaveControl->GetPlaySourceListForDevice(device);
        else
            lines = gWaveControl->GetRecordingSourceListForDevice(device);
    }
    // The device list's identity decides which lists are refilled. The receive device feeds two,
    // as both radios' inputs are lines of the same device.
    if (deviceList == OutputDeviceCombo) targets = {PlaybackMutingCombo};
    if (deviceList == OutputDeviceComboRadio2) targets = {PlaybackMutingComboRadio2};
    if (deviceList == MessageRecordingCombo) targets = {MessageRecordingPortCombo};
    if (deviceList == QSORecordingCombo) targets = {QSORecordingPortCombo};
    if (deviceList == RxDeviceCombo) targets = {LeftPortCombo, RightPortCombo};
    for (QComboBox* list : targets) {
        list->clear();
        // Lines arrive separated by commas, and an empty answer leaves the list empty rather than
        // with one blank line. The count is taken before each item is added, so the item data runs
        // 0, 1, 2.
        if (!lines.isEmpty())
            for (const QString& line : lines.split(QLatin1Char(','))) list->addItem(line, list->count());
        // Undoes Qt's automatic selection of the first line. Otherwise the first line would be
        // saved as the one to mute although nobody picked it.
        list->setCurrentIndex(-1);
    }
}

void Configurer::FiveDollarSO2R_Click() {
    // Sound-card headphone switching (options 3 and 4) takes the QSO recorder's input lines.
    const int option = FiveDollarSO2R->currentIndex();
    // Positions 2 and 3 are the two sound card entries, stored as options 3 and 4.
    const bool soundCardSO2R = option == 2 || option == 3;
    RxFrame->setEnabled(soundCardSO2R);
    QSORecordingPortCombo->setEnabled(!soundCardSO2R);
    EnableRadio2Output();
}

void Configurer::EnableRadio2Output() {
    // Only position 0 means a single radio. An unselected list (-1) leaves radio 2's controls
    // enabled.
    const bool twoRadios = FiveDollarSO2R->currentIndex() != 0;
    for (QWidget* w : std::initializer_list<QWidget*>{OutputDeviceComboRadio2, PlaybackMutingComboRadio2,
                                                      Radio2OutputLabel, Radio2MuteLabel, RadioCodecCheck2})
        w->setEnabled(twoRadios);
    // SaveAudioSettings reads the tick even from a disabled box, so disabling alone would not be
    // enough. Going back to a two-radio option does not restore the tick.
    if (!twoRadios) RadioCodecCheck2->setChecked(false);
}

// Shows the stored values, devices first, because a change of device empties its line lists. A
// device that is gone is passed over without a message here, as SetUpSO2R has already given it.
void Configurer::GetAudioSettings() {
    // The devices as SetUpSO2R chose them; one that is gone keeps no selection.
    for (const auto& [list, stored] : {std::pair{OutputDeviceCombo, gTXSoundCard},
                                       std::pair{OutputDeviceComboRadio2, gTXSoundCard2},
                                       std::pair{RxDeviceCombo, gSO2RSoundCard}})
        if (stored <= list->count() - 1) list->setCurrentIndex(std::max(stored, -1));
    SelectLine(MessageRecordingPortCombo, gDVKInputLine);
    SelectLine(QSORecordingPortCombo, gDVKQSOLine);
    SelectLine(PlaybackMutingCombo, gDVKMuteLine);
    SelectLine(PlaybackMutingComboRadio2, gDVKMuteLine2);
    SelectLine(LeftPortCombo, gSO2RLeftRadioPort);
    SelectLine(RightPortCombo, gSO2RRightRadioPort);
    // The three format lists have no "none" state: a stored value below 0 selects the first entry
    // instead of leaving the list blank.
    SelectLine(RecordChannels, std::max(gDVKRecordChannels, 0));
    SelectLine(RecordSamplesPerSecond, std::max(gDVKSampleRate, 0));
    SelectLine(RecordBitsPerSample, std::max(gDVKRecordingBits, 0));
    MaxRecordingLength->setText(QString::number(gDVKRecordLength));
    // Options count from 1 and positions from 0: option 3 selects position 2, a stored 0 selects
    // nothing and a 9 the last entry. A change of position runs FiveDollarSO2R_Click, which sets
    // the enabled states.
    FiveDollarSO2R->setCurrentIndex(std::clamp(gSO2ROption - 1, -1, FiveDollarSO2R->count() - 1));
}

// Reads the controls back into the globals and the saved settings. A device list without a
// selection is stored as 0, so a device that is gone becomes "Default" unless the operator picks
// another.
void Configurer::SaveAudioSettings() {
    ConfigurationTargets& targets = Targets();
    // 1.
    const int output1 = Position(OutputDeviceCombo, 0);
    // Radio 1's output position goes into two settings, which keeps the voice keyer's device and
    // the transmit device the same.
    Store("DVK Sound Card", gDVKSoundCard, output1);
    Store("TX Sound Card", gTXSoundCard, output1);
    Store("TX Sound Card 2", gTXSoundCard2, Position(OutputDeviceComboRadio2, 0));
    // 2. The codec flag needs a radio whose model keys its transmitter from the codec: the
    // model the radios are set up with at this OK, not the one they ran before it.
    auto hasCodecCommand = [this](int radioNr) {
        // ModelPortFor can replace this number, and the codes are looked up with the result, not
        // with the radio asked for. Without a port the radio counts as having no codec command.
        int modelRadioNr = 1;
        TovoPort* port = ModelPortFor(radioNr, &modelRadioNr);
        return port && RadioCodes::ModelCodes(port->RadioType(), modelRadioNr).VoiceCodecOnCode.HasCommand();
    };
    auto isUsbAudio = [](const QComboBox* list) {
        return list->currentIndex() >= 0 && list->currentText().contains(QLatin1String("USB Audio"), Qt::CaseInsensitive);
    };
    // Both flags are cleared before either test, as the branches below only set them. Clearing
    // radio 2's flag between the branches would undo what radio 1's branch may have set for it.
    targets.SetIsRadioCodec(1, false);
    targets.SetIsRadioCodec(2, false);
    if (isUsbAudio(OutputDeviceCombo) && hasCodecCommand(1) && RadioCodecCheck1->isChecked()) {
        targets.SetIsRadioCodec(1, true);
        // With gSO2V on, radio 2 takes over radio 1's codec flag, without regard to its own device
        // or check box.
        if (gSO2V) targets.SetIsRadioCodec(2, true);
        TovoLoggerCommon::StatusBarMessage(QStringLiteral("Radio codec enabled"), false, false, 1);
    }
    if (isUsbAudio(OutputDeviceComboRadio2) && gSO2R && hasCodecCommand(2) && RadioCodecCheck2->isChecked()) {
        targets.SetIsRadioCodec(2, true);
        TovoLoggerCommon::StatusBarMessage(QStringLiteral("Radio codec enabled"), false, false, 2);
    }
    // 3.
    Store("Message Sound Card", gMessageSoundCard, Position(MessageRecordingCombo, 0));
    Store("QSO Sound Card", gQSOSoundCard, Position(QSORecordingCombo, 0));
    Store("SO2R Sound Card", gSO2RSoundCard, Position(RxDeviceCombo, 0));
    Store("DVK Inputline", gDVKInputLine, Position(MessageRecordingPortCombo, 0));
    Store("DVK QSOLine", gDVKQSOLine, Position(QSORecordingPortCombo, 0));
    // The mute lines keep -1, meaning nothing is muted, and SelectLine shows it as no selection. A
    // floor of 0, as used for the other lines, would turn "none" into the first line.
    Store("DVK MuteLine", gDVKMuteLine, Position(PlaybackMutingCombo, -1));
    Store("DVK MuteLine 2", gDVKMuteLine2, Position(PlaybackMutingComboRadio2, -1));
    Store("DVK RecordingBits", gDVKRecordingBits, Position(RecordBitsPerSample, 0));
    Store("DVK SampleRate", gDVKSampleRate, Position(RecordSamplesPerSecond, 0));
    // Limited to 5 to 120 seconds before the fraction is dropped: 300 is stored as 120, 2 as 5 and
    // 12.7 as 12. The clamp comes first so that a huge number cannot overflow the conversion to
    // int.
    Store("DVK RecordLength", gDVKRecordLength,
          static_cast<int>(std::clamp(VB::Val(MaxRecordingLength->text().trimmed()), 5.0, 120.0)));
    Store("DVK RecordChannels", gDVKRecordChannels, Position(RecordChannels, 0));
    Store("SO2R LeftRadioPort", gSO2RLeftRadioPort, Position(LeftPortCombo, 0));
    Store("SO2R RightRadioPort", gSO2RRightRadioPort, Position(RightPortCombo, 0));
    // Adds back the 1 that GetAudioSettings takes off: position 3 is stored as option 4. An
    // unselected list is stored as option 1, the single-radio one.
    Store("SO2R Option", gSO2ROption, Position(FiveDollarSO2R, 0) + 1);
}
