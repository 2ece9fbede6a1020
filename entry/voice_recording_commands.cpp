// The entry window's recording commands: a voice message recorded under the name its key
// sends, the contacts recorded while "Record QSOs" is on, and the recording format and reports.

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QUrl>
#include <algorithm>

#include "audio-control/tovo_v5_wave.h"
#include "contest/contest.h"
#include "core/error_handler.h"
#include "core/file_utils.h"
#include "core/globals.h"
#include "core/help_pages.h"
#include "core/mode.h"
#include "core/settings_store.h"
#include "core/station_services.h"
#include "core/status_trace.h"
#include "entry/entry_window.h"
#include "logdb/contact.h"
#include "messages/macro_expander.h"
#include "messages/voice_recording.h"
#include "platform/data_folder.h"
#include "platform/key_codes.h"
#include "platform/msg_box.h"
#include "radio/globals.h"
#include "station/station.h"

namespace {

// The message behind key 1-12, expanded with F1-F8's messages as their macros' texts.
QString ExpandedKeyMessage(const EntryWindow& w, int keyNr) {
    QStringList keys;
    // Twelve entries keep each key's message at its own position. Keys 9 to 12, and keys without a
    // button, get an empty text, so a macro that stands for one of them expands from nothing.
    for (int i = 0; i < 12; ++i)
        keys << (i < 8 && w.sendBtn[size_t(i)] ? w.sendBtn[size_t(i)]->property("Tag").toString() : QString());
    // A key number outside 1 to 12 gives no button and expands an empty message, so the array is
    // not read out of bounds.
    const QPushButton* button = keyNr >= 1 && keyNr <= 12 ? w.sendBtn[size_t(keyNr - 1)] : nullptr;
    return TovoLoggerCommon::StringSubstitutions(button ? button->property("Tag").toString() : QString(), keys);
}

}  // namespace

// Works as a toggle on RecordingKeyNr. At 0 the call starts a recording for keyNr; at any other
// value it ends the running one, whichever key is passed.
void EntryWindow::RecordMessage(int keyNr) {
    using TovoLoggerCommon::StatusBarMessage;
    if (RecordingKeyNr == 0) {
        CommonWithVemb::Guard(this, "RecordMessage", [&] {
            QString name = ExpandedKeyMessage(*this, keyNr);
            // These marks would otherwise end up in the file name: an expanded text of
            // "{LOG}cq.wav" is recorded as "cq.wav".
            for (const char* mark : {"#", "@", "!", "{LOG}", "{FORCELOG}"}) name.remove(QLatin1String(mark));
            // Leaving here keeps RecordingKeyNr at 0, so the next call is a fresh start and not a
            // stop.
            if (name.trimmed().isEmpty()) {
                StatusBarMessage(QStringLiteral("Invalid recording filename, abort"), false, false, m_radioNr);
                return;
            }
            const QString home = Platform::DataFolder();
            // A relative name is handed on unchanged, and StartRecording resolves its folder
            // against the current directory, which therefore has to be the data folder.
            if (QDir::currentPath() != QDir(home).absolutePath()) QDir::setCurrent(home);
            name.replace(QLatin1Char('\\'), QLatin1Char('/'));
            name = name.trimmed();
            // Creates the folder part of the name before recording. With "./a/b.wav" the slash is
            // at 3 and mid(1, 2) gives "/a", so the folder is home + "/a"; "a/b.wav" leads to the
            // same place. An absolute "/b.wav" leaves an empty folder, and nothing is created.
            if (const qsizetype slash = name.lastIndexOf(QLatin1Char('/')); slash >= 0) {
                QString folder;
                if (QDir::isAbsolutePath(name))
                    folder = name.left(slash);
                else if (name.startsWith(QLatin1String("./")) && name.size() > 2)
                    folder = home + name.mid(1, slash - 1);
                else
                    folder = home + QLatin1Char('/') + name.left(slash);
                if (!folder.isEmpty()) SharedCode::MakeDirectory(folder);
            }
            // Ends a contact recording that may be running, since both kinds share gWaveControl.
            StopRecording(false);
            RecordingKeyNr = keyNr;
            RecordingFileName = name;
            if (gSoundModule) gSoundModule->SelectMessageRecordDevice();
            StartRecording(name);
            StatusBarMessage(QStringLiteral("Recording Started: ") + name, false, false, m_radioNr);
        });
        return;
    }
    // Passing false keeps the file name set at the start; true would replace it with a contact's
    // name.
    StopRecording(false);
    StatusBarMessage(QStringLiteral("Recording saved in ") + RecordingFileName, false, false, m_radioNr);
    RecordingKeyNr = 0;
}

// Opens the recording behind F1 to F12 in a phone contest, F3 giving key 3. True means the key was
// used, whatever came of opening the file; false leaves it to the caller.
bool EntryWindow::CheckForRecordMessage(int keyCode) {
    const auto contest = gStation ? gStation->CurrentContest() : nullptr;
    if (!contest || !TovoLoggerCommon::IsPhoneMode(contest->ContactMode())) return false;
    if (keyCode < Platform::VK::F1 || keyCode > Platform::VK::F12) return false;
    const QString name = ExpandedKeyMessage(*this, keyCode - Platform::VK::F1 + 1).trimmed();
    TovoLoggerCommon::ShellOpen(QUrl::fromLocalFile(QDir(Platform::DataFolder()).absoluteFilePath(name)));
    return true;
}

// The name decides the kind of recording: "temp.wav" is a contact, placed in the contest's folder
// with the contact device and format. Any other name is a message, whose device RecordMessage has
// already selected.
void EntryWindow::StartRecording(const QString& name) {
    CommonWithVemb::Guard(this, "StartRecording", [&] {
        const bool contact = name == QLatin1String("temp.wav");
        QString file = name;
        if (contact) {
            const QString folder = SharedCode::ContestWavFolder();
            SharedCode::MakeDirectory(folder);
            file = folder + name;
        }
        // Too little space ends the running recording under the contact's name and switches
        // contact recording off, flag and menu tick together, even when a message was asked for.
        if (VoiceRecording::FreeBytes(QFileInfo(file).absolutePath()) < VoiceRecording::kMinimumFreeBytes) {
            StopRecording(true);
            gRecordQSOs = false;
            if (QAction* item = MenuItem(QStringLiteral("mnu_RecordQSOs"))) item->setChecked(false);
            MsgBox(QStringLiteral("To record, you must have 40 mb of free space on the current drive"), vbExclamation,
                   QStringLiteral("Warning"));
            return;
        }
        if (contact && gSoundModule) gSoundModule->SelectQsoRecordDevice();
        if (gWaveControl) gWaveControl->SetRecordFileName(file);
        if (contact) {
            if (gSoundModule) gSoundModule->SetUpWaveControl();
        } else {
            SetMessageRecordFormat();
        }
        StartRecordAndReport();
    });
}

// With save set, the file name becomes one built from the contact's time and call sign, and it is
// set before the stop so that the control has it by then. Without a contact both parts are empty.
void EntryWindow::StopRecording(bool save) {
    if (!gWaveControl) return;
    if (save) {
        const auto c = stn ? stn->CurrentContact(m_radioNr) : m_contact;
        gWaveControl->SetRecordFileName(
            SharedCode::ContactWavName(c ? c->Timestamp() : QDateTime(), c ? c->CallSign() : QString()));
    }
    StopRecordAndReport();
}

void EntryWindow::SetMessageRecordFormat() {
    if (!gWaveControl) return;
    gWaveControl->SetRecordSamplesPerSecond(22050);
    // 16 bits is the floor: a setting of 8 records at 16, one of 24 stays 24. At 16 bits, a full
    // 60 seconds of mono takes 22050 x 2 x 60 = 2,646,000 bytes.
    gWaveControl->SetRecordBitsPerSample(std::max(16, gDVKRecordingBits));
    gWaveControl->SetRecordChannels(1);
    gWaveControl->SetRecordMaxLengthSeconds(60);
}

void EntryWindow::StartRecordAndReport() {
    if (!gWaveControl) return;
    VoiceRecording::ReportFileSaveErrors(gWaveControl);
    // An empty result text means there is nothing to tell the operator, so the status bar keeps
    // its message.
    if (const QString text = VoiceRecording::RecordResultText(gWaveControl->StartRecord()); !text.isEmpty())
        TovoLoggerCommon::StatusBarMessage(text, false, false, m_radioNr);
}

void EntryWindow::StopRecordAndReport() {
    if (!gWaveControl) return;
    if (const QString text = VoiceRecording::RecordResultText(gWaveControl->StopRecord()); !text.isEmpty())
        TovoLoggerCommon::StatusBarMessage(text, false, false, m_radioNr);
}

void EntryWindow::mnu_RecordQSOs_Click() {
    CommonWithVemb::Guard(this, "mnu_RecordQSOs", [&] {
        QAction* item = MenuItem(QStringLiteral("mnu_RecordQSOs"));
        if (!item) return;
        item->setChecked(!item->isChecked());
        gRecordQSOs = item->isChecked();
        if (gRecordQSOs) {
            TovoLoggerCommon::StatusBarMessageBoth(QStringLiteral("Recording QSOs is On"));
            SharedCode::MakeDirectory(SharedCode::ContestWavFolder());
            if (gSoundModule) gSoundModule->SelectQsoRecordDevice();
            StartRecording(QStringLiteral("temp.wav"));
        } else {
            StopRecording(false);
            TovoLoggerCommon::StatusBarMessageBoth(QStringLiteral("Recording QSOs is Off"));
        }
        // Saved after StartRecording, which clears gRecordQSOs when space is short, so the stored
        // setting is the state that really holds.
        CommonWithVemb::SaveSetting(QStringLiteral("Record QSOs"), gRecordQSOs);
        if (stn) stn->RaiseRecordLevel(0);
    });
}
