// The entry window's voice keyer: a phone message's wave list (the call, the serial number and
// the listening frequency spoken from letter files), playback through the audio control and the
// look for its end on the schedule tick, and the parallel-port keyer's message pins.

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>

#include "audio-control/tovo_v5_wave.h"
#include "core/call_sign.h"
#include "core/error_handler.h"
#include "core/globals.h"
#include "core/startup_settings.h"
#include "station/station.h"
#include "core/status_trace.h"
#include "entry/entry_window.h"
#include "entry/globals.h"
#include "network/serial_numbers_table.h"
#include "logdb/contact.h"
#include "messages/globals.h"
#include "messages/macro_expander.h"
#include "messages/voice_keyer.h"
#include "platform/data_folder.h"
#include "radio/globals.h"
#include "radio/radio_interface.h"
#include "radio/sound_module.h"

namespace {

// A sound module in use decides alone: its control is returned even when that is null, and
// gWaveControl serves only when there is no module. Callers must therefore test the result.
TovoV5WAVELib::TovoV5Wave* Wave() {
    SoundModule* sound = SoundModules::Current();
    return sound ? sound->Control() : gWaveControl;
}

// Worked out anew on each call, so a changed path setting takes effect with the next message.
QString Letters() {
    return VoiceKeyer::LettersFolder(TovoLoggerCommon::StringSubstitutions(gLettersFilePath), Platform::DataFolder());
}

EntryWindow* VoiceSendingWindow(EntryWindowServices* w) { return dynamic_cast<EntryWindow*>(w); }

// Null when there is no station, no active radio or no control port on that radio; the pin methods
// then do nothing. The shared pointer lets a delayed pin change outlive a switch to another radio.
std::shared_ptr<ControlPinPort> ActivePins() {
    const auto active = gStation ? gStation->ActiveRadio() : nullptr;
    return active ? active->RadioControlPort() : nullptr;
}

}  // namespace

// Takes the radio that has the focus, which need not be this window's own; without one, 0 is
// passed on to be spoken.
QString EntryWindow::SpokenListeningFreq() const {
    const auto radio = gStation ? gStation->FocusRadio() : nullptr;
    return VoiceKeyer::SpokenFrequency(radio ? radio->Frequency() : 0);
}

// With a call in the box this is the number reserved for the contact in progress. With an empty
// box it is the number sent in the last logged contact, so a repeat asked for after logging speaks
// the number already given; 0 if nothing was logged. A radio number other than 2 uses slot 1.
int EntryWindow::SerialNumberToSend() const {
    const int nr = m_radioNr == 2 ? 2 : 1;
    if (!CallSign->text().isEmpty()) return gReservedQSONr[nr];
    return gLastLoggedContact[nr] ? gLastLoggedContact[nr]->SentNR() : 0;
}

// Replaces one marker by its letter files: ! by the call, @ by the frequency, and whatever else is
// passed by the serial number. Text without the marker returns first, so the number file check
// below runs only when a number is really to be spoken.
QString EntryWindow::ExpandVoiceMarker(const QString& text, QChar marker) {
    if (!text.contains(marker)) return text;
    const QString letters = Letters();
    QString files;
    if (marker == u'!') {
        files = VoiceKeyer::SpelledFiles(letters, CallSign->text());
    } else if (marker == u'@') {
        files = VoiceKeyer::SpelledFiles(letters, SpokenListeningFreq());
    } else {
        // The result of the file check is kept together with the operator it was made for, so the
        // folder is searched and the operator told once, and again only after a change of
        // operator.
        if (!IsAdvancedNumberCheckDone || AdvancedNumberOperator != gOperator) {
            AdvancedNumberOperator = gOperator;
            HasAdvancedNumbers = VoiceKeyer::HasAdvancedNumberFiles(letters);
            IsAdvancedNumberCheckDone = true;
            TovoLoggerCommon::InfoWindowMessage(
                HasAdvancedNumbers
                    ? QStringLiteral("One time advance voice file check of all files has passed. Using advanced voice numbering.")
                    : QStringLiteral("Files missing for advanced voice numbering, using basic numbering. To repeat check, "
                                     "restart program or change operator."));
        }
        const int n = SerialNumberToSend();
        // Three is a minimum width: with leading zeros 7 becomes "007" and 1234 stays "1234";
        // without them 7 stays "7".
        const QString digits = gLeadingZeroFilled ? QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0')) : QString::number(n);
        files = HasAdvancedNumbers ? VoiceKeyer::SpokenNumberFiles(letters, digits) : VoiceKeyer::SpelledFiles(letters, digits);
    }
    return VoiceKeyer::ExpandMarker(text, marker, files);
}

// Expands the markers, cleans the list, looks for the first file and only then starts the control.
// Each path that gives up before playback calls cwprt_StoppedSending, because no end of playback
// will come to do it.
void EntryWindow::PlayVoiceMessage(const QString& text, const QString& unparsed) {
    const QString letters = Letters();
    if (CallSign->text().isEmpty() && text.contains(QLatin1Char('!'))) {
        cwprt_StoppedSending();
        ConfirmInvalidQSO(QStringLiteral("No call entered"), QStringLiteral("Can't log contact!"), false);
        return;
    }
    // The letters folder matters only to a message with a marker; one made of plain wave files
    // plays even when that folder is empty.
    const bool spoken = text.contains(QLatin1Char('!')) || text.contains(QLatin1Char('#')) || text.contains(QLatin1Char('@'));
    const bool lettersPresent = !QDir(letters).entryList(QDir::Files).isEmpty();
    if (!spoken || lettersPresent) {
        QString list = text;
        for (QChar marker : {u'!', u'#', u'@'}) list = ExpandVoiceMarker(list, marker);
        list = VoiceKeyer::CleanWaveList(list);
        if (list.isEmpty()) {
            cwprt_StoppedSending();
            return;
        }
        const QString first = VoiceKeyer::FirstFile(list);
        // Only the first file is looked for here, before the control is given anything, so a list
        // refused at this point leaves the control as it was.
        if (QFileInfo(first).isFile()) {
            if (auto* wave = Wave()) {
                wave->SetPlayAuto(false);
                // The whole list goes to the control before StartWavePlayback; that method gets
                // the list again only for its reports and for the retry.
                wave->SetPlayFileName(list);
            }
            StartWavePlayback(list);
            return;
        }
        cwprt_StoppedSending();
        const QString advice =
            QStringLiteral("Correct Configurer, Letters File Path, add a comma between wav files, or remove the unexpected "
                           "macro from the function key.");
        ConfirmInvalidQSO(QStringLiteral("File not found: ") + first + QStringLiteral("\r\r") + advice +
                              QStringLiteral("\r\r** See the ErrorLog.txt file for additional information. **"),
                          QStringLiteral("File Not Found"), false);
        using CommonWithVemb::WriteErrorLog;
        WriteErrorLog(QStringLiteral("SSB Message Error: File not found. "));
        WriteErrorLog(QStringLiteral("Correct Configurer, Letters File Path, add a comma between wav files,"), true);
        WriteErrorLog(QStringLiteral(" or remove the unexpected macro from the function key."), true);
        WriteErrorLog(QStringLiteral("Unparsed function key string - ") + unparsed, true);
        WriteErrorLog(QStringLiteral("Operator, station call - ") + TovoLoggerCommon::OperatorCall(), true);
        WriteErrorLog(QStringLiteral("User programmable Letters File Path - ") + gLettersFilePath, true);
        WriteErrorLog(QStringLiteral("Parsed Letters Path - ") + letters, true);
        WriteErrorLog(QStringLiteral("Parsed function key string - ") + list, true);
        WriteErrorLog(QStringLiteral("Current directory - ") + QDir::currentPath(), true);
        WriteErrorLog(QStringLiteral("Can't find this file - ") + list.section(QStringLiteral(", "), 0, 0).trimmed(), true);
        return;
    }
    cwprt_StoppedSending();
    CommonWithVemb::WriteErrorLog(QStringLiteral("User programmable LettersPath directory is empty, LettersPath = ") + letters);
    ConfirmInvalidQSO(QStringLiteral("User programmable letters path is empty: ") + letters,
                      QStringLiteral("Can't log contact!"), false);
}

void EntryWindow::StartWavePlayback(const QString& list) {
    auto* wave = Wave();
    // A missing control is treated as code 14, so it ends in the same "Device not found" report as
    // the control's own error.
    const int r = wave ? wave->StartPlay() : 14;
    if (r != 0) CommonWithVemb::WriteErrorLog(QStringLiteral("TovoStartPlay, error %1 playing %2").arg(r).arg(list));
    QString report;
    switch (r) {
    case 8: report = QStringLiteral("Err 8 - Error opening wave file - "); break;
    case 10: report = QStringLiteral("Err 10 - Playback fmt not supported - "); break;
    case 11: report = QStringLiteral("Err 11 - Error opening wave output - "); break;
    case 12:
        if (!IsError12Retried) {
            // Set before the method calls itself, which limits the recursion to one more start: a
            // second code 12 falls through to the report.
            IsError12Retried = true;
            // The failed start took the first file off the control's queue: hand the whole
            // list again, in place of what is left of it.
            if (wave) {
                wave->StopPlay();
                wave->SetPlayFileName(list);
            }
            StartWavePlayback(list);
            return;
        }
        report = QStringLiteral("Err 12 - Error starting playback - ");
        break;
    case 14: report = QStringLiteral("Err 14 - Device not found - "); break;
    default: break;
    }
    if (!report.isEmpty()) {
        // The rest of the list must not play with the next message.
        if (wave) wave->StopPlay();
        TovoLoggerCommon::StatusBarMessage(report + list, false, false, 0);
        cwprt_StoppedSending();
        return;
    }
    // Reached with code 0 and with codes that have no report text. From here on
    // CheckWavePlaybackEnded watches for the end; before this flag is set it returns at once.
    gWavePlaying = true;
    if (r > 0) cwprt_StoppedSending();
}

// Leaves gWavePlaying set. The next CheckWavePlaybackEnded that finds the control idle clears it
// and tells the windows, so a stopped message ends by the same path as one played through.
void EntryWindow::StopWavePlayback() {
    auto* wave = Wave();
    if (!wave) return;
    if (wave->StopPlay() == 13)
        TovoLoggerCommon::StatusBarMessage(QStringLiteral("Err 13 - Error stopping playback - "), false, false, 0);
}

// A control that has gone away counts as ended too, so the windows are not left in the sending
// state.
void EntryWindow::CheckWavePlaybackEnded() {
    if (!gWavePlaying) return;
    auto* wave = Wave();
    if (wave && wave->IsPlaying()) return;
    // Cleared before the windows are told, so that a playback started from their handling keeps
    // the flag it sets.
    gWavePlaying = false;
    EntryWindow* first = VoiceSendingWindow(gEntryWindow1);
    EntryWindow* second = VoiceSendingWindow(gEntryWindow2);
    // With two different windows open and gFocusOther set, both are told; otherwise the station's
    // active window is, and this window only when there is no active one.
    if (first && second && first != second && gFocusOther) {
        first->cwprt_StoppedSending();
        second->cwprt_StoppedSending();
    } else if (EntryWindow* active = gStation ? VoiceSendingWindow(gStation->ActiveWindow()) : nullptr) {
        active->cwprt_StoppedSending();
    } else {
        cwprt_StoppedSending();
    }
}

void EntryWindow::SetDVKPin(int index, bool state) {
    const auto pins = ActivePins();
    if (!pins) return;
    for (int pin : VoiceKeyer::DVKPins(index)) pins->PinSet(pin, state);
}

// Works as a toggle: a call during a recording ends it, whatever message number it brings.
void EntryWindow::RecDVKPulse(int messageNr) {
    const auto pins = ActivePins();
    if (!pins) return;
    if (IsDVKRecording) {
        pins->PinSet(33, false);
        TovoLoggerCommon::StatusBarMessage(QStringLiteral("DVK Recording Ended"), false, false, 0);
        IsDVKRecording = false;
        return;
    }
    if (messageNr >= 1 && messageNr <= 4) {
        // Messages 1 to 4 use pins 3 to 6, so message 2 pulses pin 4.
        const int pin = messageNr + 2;
        // Pin 33 stays set for the whole recording and is dropped by the next call, while the
        // message pin is released by the timer. The timer's function holds its own copy of the
        // port pointer, so the release reaches the same port even if the active radio changes
        // meanwhile.
        pins->PinSet(33, true);
        pins->PinSet(pin, true);
        // The keyer takes a 100 ms pulse; the window goes on meanwhile.
        QTimer::singleShot(100, [pins, pin] { pins->PinSet(pin, false); });
        TovoLoggerCommon::StatusBarMessage(QStringLiteral("Recording DVK message #%1").arg(messageNr), false, false, 0);
    }
    IsDVKRecording = true;
}
