#include "platform/instance_lock.h"

#include <signal.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>

namespace Platform {

InstanceLock::InstanceLock() = default;
InstanceLock::~InstanceLock() { Unlock(); }

bool InstanceLock::TryLock(const QString& lockPath) {
    Unlock();
    QDir().mkpath(QFileInfo(lockPath).absolutePath());
    auto lock = std::make_unique<QLockFile>(lockPath);
    lock->setStaleLockTime(0);  // only a dead owner makes the lock stale
    if (!lock->tryLock(0)) {
        m_heldByOther = lock->error() == QLockFile::LockFailedError;
        return false;
    }
    m_heldByOther = false;
    m_lock = std::move(lock);
    return true;
}

void InstanceLock::Unlock() {
    if (m_lock) m_lock->unlock();
    m_lock.reset();
}

bool InstanceLock::IsLocked() const { return m_lock && m_lock->isLocked(); }

QString InstanceLock::LockPathFor(const QString& file) {
    return QFileInfo(file).absoluteFilePath() + ".lock";
}

qint64 InstanceLock::Holder(const QString& lockPath, const QByteArray& programName) {
    QLockFile lock(lockPath);
    qint64 pid = 0;
    QString host, application;
    if (!lock.getLockInfo(&pid, &host, &application) || pid <= 0) return 0;
    if (::kill(static_cast<pid_t>(pid), 0) != 0) return 0;
    // An ended process not yet reaped by its parent holds nothing.
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (stat.open(QIODevice::ReadOnly)) {
        const QByteArray text = stat.readAll();
        const qsizetype close = text.lastIndexOf(')');
        if (close >= 0 && text.mid(close + 2, 1) == "Z") return 0;
    }
    // A lock left by a dead program may name a process id the system has given to another.
    QFile comm(QStringLiteral("/proc/%1/comm").arg(pid));
    if (!comm.open(QIODevice::ReadOnly) || comm.readAll().trimmed() != programName) return 0;
    return pid;
}

}  // namespace Platform
