/*
 * Names the files of recorded contacts and supplies what a recording needs around it: the free
 * space of its folder, texts for result codes and a report of failed saves. Install publishes the
 * naming functions through gLogToolServices, so log code can reach them by an interface. The names
 * depend on gWavFilePath and the current contest at the moment of the call. A failed save is noted
 * on the control's worker thread and shown later on the program's thread.
 */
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

// Empty while there is no station or no contest; the file names are then built with that part
// blank.
QString ContestName() {
    const auto contest = gStation ? gStation->CurrentContest() : nullptr;
    return contest ? contest->name() : QString();
}

// Forwards to the SharedCode functions and holds no state, so a single instance can serve the
// whole program.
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
    // Either kind of slash is accepted as the ending. The slash is added to the global itself, so
    // later readers of gWavFilePath see it too.
    if (!gWavFilePath.endsWith(QLatin1Char('/')) && !gWavFilePath.endsWith(QLatin1Char('\\')))
        gWavFilePath += QLatin1Char('/');
    return gWavFilePath + ContestName() + QLatin1Char('/');
}

QString ContactWavName(const QDateTime& timestamp, const QString& call) {
    // A call such as one ending in "/P" would otherwise be read as a folder and a file, so it is
    // made safe before it enters the path.
    return ContestWavFolder() + SafeFileName(call) + QLatin1Char(' ') + TimeStampForFileName(timestamp) +
           QStringLiteral(".wav");
}

QString ContactMP3Name(const Contact& contact) {
    return CommonWithVemb::GuardValue(QStringLiteral("EntryWindow"), "ContactMP3Name", QString(), [&] {
        const QString contest = ContestName();
        // Converted once, so the year folder and the "Z" stamp agree. A contact at 23:30 on 31
        // December, five hours behind UTC, is filed under the new year.
        const QDateTime ts = contact.Timestamp().toUTC();
        QString call = contact.CallSign();
        // A "/" left in the call would add a folder level to the path.
        call.replace(QLatin1Char('/'), QLatin1Char('-'));
        return gWavFilePath + contest + QLatin1Char('_') + ts.toString(QStringLiteral("yyyy")) + QLatin1Char('/') +
               call + QStringLiteral("_de_") + (gStation ? gStation->MyCall() : QString()) + QLatin1Char('_') +
               contest + QLatin1Char('_') + contact.Mode() + QLatin1Char('_') +
               ts.toString(QStringLiteral("yyyyMMdd_HHmmss")) + QStringLiteral("Z_") + QString::number(contact.Band()) +
               QStringLiteral("MHz.mp3");
    });
}

}  // namespace SharedCode

// ================================================================ wiring

namespace VoiceRecording {

qint64 FreeBytes(const QString& folder) {
    // A replaced source gets the folder as given, without the climb to an existing parent.
    if (gFreeBytesSource) return gFreeBytesSource(folder);
    // The folder may not exist yet: ask for the nearest one that does.
    QFileInfo info(folder);
    // Climbs one level at a time: for "/a/b/c" with just "/a" present it tries c, then b, and
    // stops at a. The root test and the comparison of a path with its own parent keep the loop
    // from running on when nothing exists.
    while (!info.exists() && !info.isRoot() && info.absolutePath() != info.absoluteFilePath())
        info = QFileInfo(info.absolutePath());
    return SharedCode::DiskFreeBytes(info.absoluteFilePath());
}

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

void SetFreeBytesSource(std::function<qint64(const QString&)> source) { gFreeBytesSource = std::move(source); }

void ReportFileSaveErrors(TovoV5Wave* control) {
    // The mark is kept as a property on the control itself, so it goes away with the control and a
    // new control gets its own connection.
    if (!control || control->property("tovoSaveErrorsReported").toBool()) return;
    control->setProperty("tovoSaveErrorsReported", true);
    // Raised on the control's save worker: the name is taken there, before a later stop can
    // clear it, and shown on the program's thread.
    QObject::connect(control, &TovoV5Wave::FileSaveError, control, [control] {
        // Runs on the thread that raised the signal because the connection is direct. An automatic
        // connection would queue it to the control's thread, and the name might be gone by then.
        const QString text = QStringLiteral("FileSaveError: ") + control->FileSaveErrorString();
        // The text is copied into the queued call, which therefore does not touch the control and
        // still works if the control has been destroyed meanwhile.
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
    // Static, because gLogToolServices keeps a bare pointer that must stay valid after this
    // function returns. Calling Install again sets the same pointer.
    static RecordingLogTools tools;
    gLogToolServices = &tools;
}

}  // namespace VoiceRecording
