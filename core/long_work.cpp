#include "core/long_work.h"

#include "core/error_handler.h"

#include <QApplication>
#include <QPointer>
#include <QProgressDialog>
#include <QWindow>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <ctime>
#include <deque>
#include <mutex>
#include <thread>

namespace TovoLoggerCommon {

namespace {

int gRunning = 0;
LongWork* gCurrent = nullptr;
std::deque<std::function<void()>> gWaiting;
bool gDrainPosted = false;

// The coarse clock (a few ms fine) reads quickly: Step is asked on every row.
qint64 NowMs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC_COARSE, &ts);
    return qint64(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

bool IsOperatorInput(QEvent::Type type) {
    switch (type) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::Close:
        return true;
    default:
        return false;
    }
}

// Lets the operator's input reach modal windows only, while work runs.
class InputGate : public QObject {
public:
    bool eventFilter(QObject* target, QEvent* event) override {
        if (!IsOperatorInput(event->type())) return false;
        bool modal = true;
        if (auto* widget = qobject_cast<QWidget*>(target)) {
            const QWidget* window = widget->window();
            modal = window && window->windowModality() != Qt::NonModal;
        } else if (auto* window = qobject_cast<QWindow*>(target)) {
            modal = window->modality() != Qt::NonModal;
        }
        if (modal) return false;
        // A close refused: the window stays.
        if (event->type() == QEvent::Close) event->ignore();
        return true;
    }
};

QPointer<InputGate> gGate;

bool HasWindows() { return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr; }

void RunWaiting();

// The waiting actions run from the event loop, never from the work's own unwinding: its
// transaction ends after its LongWork, and an action must not start a second piece of work
// inside the first's stack.
void PostDrain() {
    if (gDrainPosted || gWaiting.empty() || !QCoreApplication::instance()) return;
    gDrainPosted = true;
    QTimer::singleShot(0, QCoreApplication::instance(), [] {
        gDrainPosted = false;
        RunWaiting();
    });
}

void RunWaiting() {
    // One at a time: an action may itself start work, which holds the rest again.
    while (gRunning == 0 && !gWaiting.empty()) {
        std::function<void()> action = std::move(gWaiting.front());
        gWaiting.pop_front();
        // Each action is reported on its own; a fault of one keeps none of the others waiting.
        CommonWithVemb::GuardAlways("LongWork", "RunWaiting", action);
    }
}

}  // namespace

bool LongWork::Running() { return gRunning > 0; }

LongWork* LongWork::Current() { return gCurrent; }

int LongWork::WaitingCount() { return int(gWaiting.size()); }

void LongWork::WhenIdle(std::function<void()> action) {
    if (gRunning == 0 && gWaiting.empty()) {
        action();
        return;
    }
    gWaiting.push_back(std::move(action));
    if (gRunning == 0) PostDrain();
}

void LongWork::Aside(const std::function<void()>& job, const std::function<void()>& interrupt) {
    struct Shared {
        std::mutex mutex;
        std::condition_variable ended;
        bool done = false;
        std::exception_ptr error;
    } shared;
    std::thread worker([&shared, &job] {
        std::exception_ptr error;
        try {
            job();
        } catch (...) {
            error = std::current_exception();
        }
        std::lock_guard lock(shared.mutex);
        shared.error = error;
        shared.done = true;
        shared.ended.notify_all();
    });
    bool cancelled = false;
    for (;;) {
        {
            std::unique_lock lock(shared.mutex);
            if (shared.ended.wait_for(lock, std::chrono::milliseconds(10), [&] { return shared.done; })) break;
        }
        // Asked again at every breath: a statement that had not yet begun at the first ask
        // is ended all the same.
        if (!Breath()) {
            cancelled = true;
            if (interrupt) interrupt();
        }
    }
    worker.join();
    if (cancelled) throw WorkCancelled();
    if (shared.error) std::rethrow_exception(shared.error);
}

struct LongWork::Bar {
    std::unique_ptr<QProgressDialog> dialog;
};

LongWork::LongWork(const QString& title, const QString& label, bool cancellable)
    : m_title(title), m_label(label), m_cancellable(cancellable), m_outermost(gRunning == 0), m_enclosing(gCurrent) {
    m_startMs = m_lastBreathMs = NowMs();
    gCurrent = this;
    ++gRunning;
    if (m_outermost && HasWindows() && !gGate) {
        gGate = new InputGate;
        QCoreApplication::instance()->installEventFilter(gGate);
    }
}

LongWork::~LongWork() {
    m_bar.reset();
    gCurrent = m_enclosing;
    --gRunning;
    if (m_outermost && gGate) delete gGate.data();
    if (m_outermost) PostDrain();
}

// Every 40 ms by default: often enough that the windows paint and answer at once to the eye,
// seldom enough that the work loses little to them.
bool LongWork::Due() const { return NowMs() - m_lastBreathMs >= breathMs; }

void LongWork::Breathe(qint64 done, qint64 count) {
    if (!QCoreApplication::instance()) return;
    if (m_outermost && HasWindows() && NowMs() - m_startMs >= showDelayMs) {
        if (!m_bar) {
            m_bar = std::make_unique<Bar>();
            auto* dialog = new QProgressDialog;
            m_bar->dialog.reset(dialog);
            dialog->setObjectName(QStringLiteral("LongWorkProgress"));
            dialog->setWindowTitle(m_title);
            dialog->setWindowModality(Qt::ApplicationModal);
            dialog->setAutoClose(false);
            dialog->setAutoReset(false);
            dialog->setMinimumDuration(0);
            if (!m_cancellable) dialog->setCancelButton(nullptr);
            QObject::connect(dialog, &QProgressDialog::canceled, [this] { m_cancelled = m_cancellable; });
            dialog->setRange(0, m_total > 0 ? 1000 : 0);
            dialog->show();
        }
        QProgressDialog& dialog = *m_bar->dialog;
        if (m_total > 0) dialog.setValue(int(std::clamp<qint64>(done * 1000 / m_total, 0, 999)));
        dialog.setLabelText(m_label.contains(QLatin1String("%1")) ? m_label.arg(count) : m_label);
    }
    QCoreApplication::processEvents();
    m_lastBreathMs = NowMs();
}

}  // namespace TovoLoggerCommon
