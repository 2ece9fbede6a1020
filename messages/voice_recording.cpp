#include "messages/voice_recording.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QPushButton>
#include <QUrl>
#include <algorithm>

#include "audio-control/tovo_v5_wave.h"
#include "contest/contest.h"
#include "core/globals.h"
#include "core/date_utils.h"
#include "core/error_handler.h"
#include "core/file_utils.h"
#include "core/help_pages.h"
#include "core/mode.h"
#include "core/settings_store.h"
#include "core/startup_settings.h"
#include "station/station.h"
#include "core/station_services.h"
#include "core/status_trace.h"
#include "core/text_utils.h"
#include "entry/entry_window.h"
#include "logdb/contact.h"
#include "logdb/log_tool_services.h"
#include "messages/macro_expander.h"
#include "platform/data_folder.h"
#include "platform/msg_box.h"
#include "platform/key_codes.h"
#include "radio/globals.h"

using TovoV5WAVELib::TovoV5Wave;

namespace {

std::function<qint64(const QString&)> gFreeBytesSource;

qint64 FreeBytes(const QString& folder) {
    if (gFreeBytesSource) return gFreeBytesSource(folder);
    // The folder may not exist yet: ask for the nearest one that does.
    QFileInfo info(folder);
    while (!info.exists() && !info.isRoot() && info.absolutePath() != info.absoluteFilePath())
        info = QFileInfo(info.absolutePath());
    return SharedCode::DiskFreeBytes(info.absoluteFilePath());
}

QString ContestName() {
    const auto contest = gStation ? gStation->CurrentContest() : nullptr;
    return contest ? contest->name() : QString();
}

// The message behind key 1-12, expanded with F1-F8's messages as their macros' texts.
QString ExpandedKeyMessage(const EntryWindow& w, int keyNr) {
    QStringList keys;
    for (int i = 0; i < 12; ++i)
        keys << (i < 8 && w.sendBtn[size_t(i)] ? w.sendBtn[size_t(i)]->property("Tag").toString() : QString());
    const QPushButton* button = keyNr >= 1 && keyNr <= 12 ? w.sendBtn[size_t(keyNr - 1)] : nullptr;
    return TovoLoggerCommon::StringSubstitutions(button ? button->property("Tag").toString() : QString(), keys);
}


// The status texts of the control's start and stop codes; other codes show nothing.
QString RecordResultText(int code) {
    switch (code) {
    case 2: return QStringLiteral("Err 2 - Already recording");
    case 3: return QStringLiteral("Err 3 - Format not supported. Use PCM.");
    case 4: return QStringLiteral("Err 4 - Opening recording device");
    case 5: return QStringLiteral("Err 5 - Starting recording");
    case 7: return QStringLiteral("Err 7 - Closing recording");
    case 8: return QStringLiteral("Err 8 - saving wave file");
    case 9: return QStringLiteral("Err 9 - device not found");
    default: return {};
    }
}

class RecordingLogTools : public LogToolServices {
public:
    QString ContactWavName(const QDateTime& timestamp, const QString& call) override {
        return SharedCode::ContactWavName(timestamp, call);
    }
    QString ContactMP3Name(const Contact& contact) override { return SharedCode::ContactMP3Name(contact); }
};

}  // namespace

// ================================================================ file names

namespace SharedCode {

QString ContestWavFolder() {
    if (!gWavFilePath.endsWith(QLatin1Char('/')) && !gWavFilePath.endsWith(QLatin1Char('\\')))
        gWavFilePath += QLatin1Char('/');
    return gWavFilePath + ContestName() + QLatin1Char('/');
}

QString ContactWavName(const QDateTime& timestamp, const QString& call) {
    return ContestWavFolder() + SafeFileName(call) + QLatin1Char(' ') + TimeStampForFileName(timestamp) +
           QStringLiteral(".wav");
}

QString ContactMP3Name(const Contact& contact) {
    return CommonWithVemb::GuardValue(QStringLiteral("EntryWindow"), "ContactMP3Name", QString(), [&] {
        const QString contest = ContestName();
        const QDateTime ts = contact.Timestamp().toUTC();
        QString call = contact.CallSign();
        call.replace(QLatin1Char('/'), QLatin1Char('-'));
        return gWavFilePath + contest + QLatin1Char('_') + ts.toString(QStringLiteral("yyyy")) + QLatin1Char('/') +
               call + QStringLiteral("_de_") + (gStation ? gStation->MyCall() : QString()) + QLatin1Char('_') +
               contest + QLatin1Char('_') + contact.Mode() + QLatin1Char('_') +
               ts.toString(QStringLiteral("yyyyMMdd_HHmmss")) + QStringLiteral("Z_") + QString::number(contact.Band()) +
               QStringLiteral("MHz.mp3");
    });
}

}  // namespace SharedCode

// ================================================================ the entry window's commands

void EntryWindow::RecordMessage(int keyNr) {
    using TovoLoggerCommon::StatusBarMessage;
    if (RecordingKeyNr == 0) {
        CommonWithVemb::Guard(this, "RecordMessage", [&] {
            QString name = ExpandedKeyMessage(*this, keyNr);
            for (const char* mark : {"#", "@", "!", "{LOG}", "{FORCELOG}"}) name.remove(QLatin1String(mark));
            if (name.trimmed().isEmpty()) {
                StatusBarMessage(QStringLiteral("Invalid recording filename, abort"), false, false, m_radioNr);
                return;
            }
            const QString home = Platform::DataFolder();
            if (QDir::currentPath() != QDir(home).absolutePath()) QDir::setCurrent(home);
            name.replace(QLatin1Char('\\'), QLatin1Char('/'));
            name = name.trimmed();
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
            StopRecording(false);
            RecordingKeyNr = keyNr;
            RecordingFileName = name;
            if (gSoundModule) gSoundModule->SelectMessageRecordDevice();
            StartRecording(name);
            StatusBarMessage(QStringLiteral("Recording Started: ") + name, false, false, m_radioNr);
        });
        return;
    }
    StopRecording(false);
    StatusBarMessage(QStringLiteral("Recording saved in ") + RecordingFileName, false, false, m_radioNr);
    RecordingKeyNr = 0;
}

bool EntryWindow::CheckForRecordMessage(int keyCode) {
    const auto contest = gStation ? gStation->CurrentContest() : nullptr;
    if (!contest || !TovoLoggerCommon::IsPhoneMode(contest->ContactMode())) return false;
    if (keyCode < Platform::VK::F1 || keyCode > Platform::VK::F12) return false;
    const QString name = ExpandedKeyMessage(*this, keyCode - Platform::VK::F1 + 1).trimmed();
    TovoLoggerCommon::ShellOpen(QUrl::fromLocalFile(QDir(Platform::DataFolder()).absoluteFilePath(name)));
    return true;
}

void EntryWindow::StartRecording(const QString& name) {
    CommonWithVemb::Guard(this, "StartRecording", [&] {
        const bool contact = name == QLatin1String("temp.wav");
        QString file = name;
        if (contact) {
            const QString folder = SharedCode::ContestWavFolder();
            SharedCode::MakeDirectory(folder);
            file = folder + name;
        }
        if (FreeBytes(QFileInfo(file).absolutePath()) < VoiceRecording::kMinimumFreeBytes) {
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
    gWaveControl->SetRecordBitsPerSample(std::max(16, gDVKRecordingBits));
    gWaveControl->SetRecordChannels(1);
    gWaveControl->SetRecordMaxLengthSeconds(60);
}

void EntryWindow::StartRecordAndReport() {
    if (!gWaveControl) return;
    VoiceRecording::ReportFileSaveErrors(gWaveControl);
    if (const QString text = RecordResultText(gWaveControl->StartRecord()); !text.isEmpty())
        TovoLoggerCommon::StatusBarMessage(text, false, false, m_radioNr);
}

void EntryWindow::StopRecordAndReport() {
    if (!gWaveControl) return;
    if (const QString text = RecordResultText(gWaveControl->StopRecord()); !text.isEmpty())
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
        CommonWithVemb::SaveSetting(QStringLiteral("Record QSOs"), gRecordQSOs);
        if (stn) stn->RaiseRecordLevel(0);
    });
}

// ================================================================ wiring

namespace VoiceRecording {

void SetFreeBytesSource(std::function<qint64(const QString&)> source) { gFreeBytesSource = std::move(source); }

void ReportFileSaveErrors(TovoV5Wave* control) {
    if (!control || control->property("tovoSaveErrorsReported").toBool()) return;
    control->setProperty("tovoSaveErrorsReported", true);
    // Raised on the control's save worker: the name is taken there, before a later stop can
    // clear it, and shown on the program's thread.
    QObject::connect(control, &TovoV5Wave::FileSaveError, control, [control] {
        const QString text = QStringLiteral("FileSaveError: ") + control->FileSaveErrorString();
        QMetaObject::invokeMethod(
            qApp,
            [text] {
                TovoLoggerCommon::StatusBarMessage(text, true, false);
                CommonWithVemb::WriteErrorLog(text);
            },
            Qt::QueuedConnection);
    }, Qt::DirectConnection);
}

void Install() {
    static RecordingLogTools tools;
    gLogToolServices = &tools;
}

}  // namespace VoiceRecording
