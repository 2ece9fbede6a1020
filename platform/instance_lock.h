#pragma once
// Exclusive locks held for the life of a process: one for the program, one per open
// database file. A lock left by a crashed process is taken over.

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

private:
    std::unique_ptr<QLockFile> m_lock;
    bool m_heldByOther = false;
};

}  // namespace Platform
