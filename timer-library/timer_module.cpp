#include "timer-library/timer_module.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEvent>
#include <QHash>
#include <QPointer>
#include <QThread>
#include <QtDebug>

#include <atomic>
#include <mutex>

#include "timer-library/timing_thread.h"

// Gives the module the timer's private expiry step.
class TovoLoggerTimerAccess {
public:
    static void Expire(TovoLoggerCTimer& timer, std::uint64_t id) { timer.Expire(id); }
    static bool InTimerEvent(const TovoLoggerCTimer& timer) { return timer.m_inTimerEvent; }
};

namespace TovoLoggerMTimer {
namespace {

// The event number that carries an expiry to a receiver.
const QEvent::Type kExpiryEvent = static_cast<QEvent::Type>(QEvent::User + 0x1401);

class ExpiryEvent : public QEvent {
public:
    explicit ExpiryEvent(std::uint64_t id) : QEvent(kExpiryEvent), id(id) {}
    const std::uint64_t id;
};

void TimerWindowProc(std::uint32_t window, std::uint64_t id, QObject* receiver);

// A timer's receiver: lives in the thread that started the timer.
class TimerWindow : public QObject {
public:
    explicit TimerWindow(std::uint32_t handle) : m_handle(handle) { setObjectName("TimerMMWindow"); }
    std::uint32_t Handle() const { return m_handle; }
    bool Dispatching() const { return m_dispatching > 0; }

protected:
    bool event(QEvent* e) override {
        if (e->type() != kExpiryEvent) return QObject::event(e);
        ++m_dispatching;
        QPointer<TimerWindow> self(this);
        TimerWindowProc(m_handle, static_cast<ExpiryEvent*>(e)->id, this);
        if (self) --m_dispatching;
        return true;
    }

private:
    const std::uint32_t m_handle;
    int m_dispatching = 0;
};

// One registry entry.
struct CObjData {
    QPointer<TovoLoggerCTimer> objTimer;
    TimerWindow* hWnd = nullptr;
};

std::atomic<bool> gClosed{false};

// The registry is read by the timing thread (to find the receiver of an expiry) and written by
// the owners' threads; a receiver is deleted only after it has left the registry under this lock.
std::mutex& RegistryMutex() {
    static std::mutex m;
    return m;
}
QHash<std::uint32_t, CObjData>& Registry() {
    static QHash<std::uint32_t, CObjData> registry;
    return registry;
}
std::uint32_t gLastHandle = 0;

// On the timing thread: hand the expiry to the receiver's thread, touching nothing else.
void TimerCallback(std::uint64_t id, std::uint32_t window) {
    if (gClosed.load()) return;
    std::lock_guard lock(RegistryMutex());
    const auto it = Registry().constFind(window);
    if (it == Registry().cend() || !it->hWnd) return;
    QCoreApplication::postEvent(it->hWnd, new ExpiryEvent(id));
}

// On the owner's thread: raise the expiry of the receiver's timer.
void TimerWindowProc(std::uint32_t window, std::uint64_t id, QObject* receiver) {
    if (gClosed.load()) return;
    QPointer<TovoLoggerCTimer> timer;
    {
        std::lock_guard lock(RegistryMutex());
        const auto it = Registry().constFind(window);
        if (it == Registry().cend()) return;
        timer = it->objTimer;
    }
    if (!timer) return;
    if (TovoLoggerTimerAccess::InTimerEvent(*timer)) {
        // The owner is still inside this timer's Timer event (it runs an event loop there):
        // keep the expiry queued so that Timer events never overlap.
        QCoreApplication::postEvent(receiver, new ExpiryEvent(id));
        return;
    }
    TovoLoggerTimerAccess::Expire(*timer, id);
}

// Nothing can deliver posted events to a thread without an event dispatcher (a thread not
// started by Qt and running no event loop), so a receiver there would never see an expiry.
TimerWindow* CreateTimerWindow(std::uint32_t handle) {
    if (gClosed.load()) return nullptr;
    if (!QAbstractEventDispatcher::instance(QThread::currentThread())) {
        qWarning().noquote() << "Unable to create window, LastError = 0";
        return nullptr;
    }
    return new TimerWindow(handle);
}

}  // namespace

bool IsClosed() { return gClosed.load(); }
void SetClosed(bool closed) { gClosed.store(closed); }

std::uint32_t fRegister(TovoLoggerCTimer* timer) {
    if (gClosed.load()) return 0;
    std::uint32_t handle;
    {
        std::lock_guard lock(RegistryMutex());
        do {
            handle = ++gLastHandle;
        } while (handle == 0 || Registry().contains(handle));
        // Reserve the handle until the receiver exists.
        Registry().insert(handle, CObjData{});
    }
    TimerWindow* window = CreateTimerWindow(handle);
    std::lock_guard lock(RegistryMutex());
    if (!window) {
        Registry().remove(handle);
        throw TovoLoggerTimerError(51, "TovoLoggerMTimer::fRegister", "Unable to create timer control window");
    }
    Registry()[handle] = CObjData{timer, window};
    return handle;
}

void Unregister(std::uint32_t window) {
    TimerWindow* receiver = nullptr;
    {
        std::lock_guard lock(RegistryMutex());
        receiver = Registry().take(window).hWnd;
    }
    if (!receiver) return;
    // Deleting the receiver drops the expiries still queued for it. Inside its own event, or
    // from another thread, it is left to its own event loop instead.
    if (receiver->thread() == QThread::currentThread() && !receiver->Dispatching())
        delete receiver;
    else
        receiver->deleteLater();
}

std::uint64_t StartTimer(int interval, int /*resolution*/, EEventTypes type, std::uint32_t window) {
    // The timing thread always keeps millisecond accuracy, whatever a timer asks for.
    if (gClosed.load() || window == 0) return 0;
    return TimingThread::Instance().SetEvent(interval, type == etPeriodic, &TimerCallback, window);
}

void StopTimer(std::uint64_t id) {
    if (id != 0) TimingThread::Instance().KillEvent(id);
}

}  // namespace TovoLoggerMTimer

void TovoTimerGlobal::OpenTovoTimers() { TovoLoggerMTimer::SetClosed(false); }

void TovoTimerGlobal::CloseTovoTimers() { TovoLoggerMTimer::SetClosed(true); }
