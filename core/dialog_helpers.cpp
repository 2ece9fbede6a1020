#include "core/dialog_helpers.h"

#include <ctime>

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QDir>
#include <QKeyEvent>
#include <QThread>

#include "core/error_handler.h"
#include "core/globals.h"
#include "core/station_services.h"
#include "core/status_trace.h"
#include "platform/data_folder.h"
#include "platform/msg_box.h"

namespace TovoLoggerCommon {

QString FileDialog(const Platform::FileDialogRequest& request) {
    gSuspendRadioTimeout = true;
    const QString path = Platform::ShowFileDialog(request, QApplication::activeWindow());
    if (path.isEmpty()) QDir::setCurrent(Platform::DataFolder());
    return path;
}

QString FileDialog(const QString& filter, const QString& fileName, bool save, const QString& title) {
    Platform::FileDialogRequest r;
    r.title = title;
    r.filter = filter;
    r.filterIndex = 1;
    r.fileName = fileName;
    r.save = save;
    return FileDialog(r);
}

Hourglass::Hourglass() : m_on(qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr) {
    if (m_on) QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

Hourglass::~Hourglass() {
    if (m_on) QGuiApplication::restoreOverrideCursor();
}

QString AnyFileDialog(const QString& fileName, bool save, const QString& title) {
    return FileDialog("All files (*.*)|*.*", fileName, save, title);
}

void KillTime(std::int64_t ms) {
    CommonWithVemb::Guard("EntryWindow", "KillTime", [&] {
        const std::int64_t start = TickCount();
        while (TickCount() - start < ms) {
            QThread::msleep(5);
            QCoreApplication::processEvents();
        }
    });
}

namespace {

// While it is installed, Esc (and Enter when asked) key presses are taken out of the event
// stream and remembered instead of reaching the windows.
class EscapeWatcher : public QObject {
public:
    explicit EscapeWatcher(bool consumeEnter) : m_consumeEnter(consumeEnter) {}
    bool escape = false;

protected:
    bool eventFilter(QObject* obj, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Escape) {
                escape = true;
                return true;
            }
            if (m_consumeEnter && (key == Qt::Key_Return || key == Qt::Key_Enter)) return true;
        }
        return QObject::eventFilter(obj, event);
    }

private:
    bool m_consumeEnter;
};

std::int64_t gLastPause = 0;

}  // namespace

bool IsEscapePressed(const QString& prompt, bool enterMode) {
    EscapeWatcher watcher(!enterMode);
    qApp->installEventFilter(&watcher);
    QCoreApplication::processEvents();
    qApp->removeEventFilter(&watcher);
    if (!watcher.escape) return false;
    if (prompt.isEmpty()) return true;
    return MsgBox(prompt, vbYesNo + vbQuestion) == vbYes;
}

int CheckEscapeWhileSending() {
    // Long loops call this per row, and asking the keying state takes the keying block's
    // cross-process lock: a "not sending" answer is trusted for 50 ms. Once sending, every
    // call asks again, as it then looks at the keys anyway.
    constexpr std::int64_t kTrustIdleMs = 50;
    thread_local std::int64_t idleAskedAt = 0;
    thread_local const SendingServices* idleAskedOf = nullptr;
    thread_local bool idleKnown = false;
    // The coarse clock (a few ms fine) is enough for the 50 ms and reads several times
    // quicker: a rescore calls this several times a contact.
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC_COARSE, &ts);
    const std::int64_t now = static_cast<std::int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
    if (idleKnown && idleAskedOf == gSending && now - idleAskedAt < kTrustIdleMs) return 0;
    idleKnown = !gSending || !gSending->IsSending();
    idleAskedOf = gSending;
    idleAskedAt = now;
    if (idleKnown) return 0;
    if (IsEscapePressed(QString())) {
        gSending->StopSending(false);
    } else if (TickCount() - gLastPause > 10) {
        QThread::msleep(1);
        gLastPause = TickCount();
    }
    return 0;
}

}  // namespace TovoLoggerCommon

namespace SharedCode {

int SystemModalMsgBox(const QString& text, int flags, const QString& caption) {
    return MsgBox(text, flags | vbSystemModal, caption);
}

void NotImplemented() { MsgBox("This function is not yet implemented!", vbOKOnly); }

}  // namespace SharedCode
