#pragma once
// Exclusive locks held for the life of a process: one for the program, one per open
// database file. A lock left by a crashed process is taken over.

#include <QByteArray>
#include <QString>
#include <memory>

class QLockFile;

namespace Platform {

class InstanceLock {
public:
    InstanceLock();
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // Takes the lock at lockPath; false when another live process holds it, or when the lock
    // file cannot be written (HeldByOther() tells which).
    bool TryLock(const QString& lockPath);
    // Whether the last refused TryLock met another process's lock (rather than a folder
    // where the lock file cannot be written).
    bool HeldByOther() const { return m_heldByOther; }
    void Unlock();
    bool IsLocked() const;

    // The lock file that guards a given file (a database): "<file>.lock".
    static QString LockPathFor(const QString& file);
    // The process id of the live program of that name (as the system names the process)
    // that holds the lock at lockPath; 0 when none does. The lock file is only read.
    static qint64 Holder(const QString& lockPath, const QByteArray& programName);

private:
    std::unique_ptr<QLockFile> m_lock;
    bool m_heldByOther = false;
};

}  // namespace Platform
