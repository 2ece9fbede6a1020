#include "platform/instance_lock.h"

#include <QDir>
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

}  // namespace Platform
