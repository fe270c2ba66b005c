#pragma once

#include "platform/vpath.h"

#include <QString>
#include <map>
#include <memory>
#include <optional>

namespace platform {

// A named single-instance lock: an exclusive flock() on
// <runtimeFolder()>/<name>.lock. The kernel drops it when the holder's file
// is closed, so it is released when this object is destroyed or the process
// dies, and no stale lock can block a later start. Locks are per open file:
// two InstanceLocks of one name conflict even inside one process. The file
// is opened close-on-exec, so a program started by the holder never keeps
// the lock alive after the holder ends.
//
// The holder writes its process id into the file, so a loser can find the
// holder (instanceLockHolderPid) and, through the window directory, its
// window.
class InstanceLock {
public:
    // Tries once to take the lock; never waits. Raises Error when the lock
    // file cannot be made or locked for another reason than a holder.
    explicit InstanceLock(const QString& name);
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    bool isHeld() const { return fd_ >= 0; }
    const QString& name() const { return name_; }
    const NativePath& filePath() const { return path_; }
    void release();

private:
    QString name_;
    NativePath path_;
    int fd_ = -1;
};

// The lock file of a name. Characters other than ASCII letters, digits, '-',
// '_' and '.' are written as %XX of their UTF-8 bytes. Raises Error for an
// empty name or when the runtime folder cannot be made.
NativePath instanceLockPath(const QString& name);

// The process id written by the holder of the lock, when that process runs.
// Meant to be asked after taking the lock failed: it gives a holder that
// has just taken the lock a moment to write its id.
std::optional<qint64> instanceLockHolderPid(const QString& name);

// The single-instance service the programs use: named locks held until
// release() or the end of the process.
class InstanceLocks {
public:
    virtual ~InstanceLocks() = default;
    // Takes the named lock unless someone else holds it; true when this
    // process holds it now (also when it already did).
    virtual bool tryAcquire(const QString& name) = 0;
    virtual void release(const QString& name) = 0;
    virtual bool holds(const QString& name) const = 0;
    // The process holding the lock, when known.
    virtual std::optional<qint64> holderPid(const QString& name) const = 0;
};

class SystemInstanceLocks final : public InstanceLocks {
public:
    bool tryAcquire(const QString& name) override;
    void release(const QString& name) override;
    bool holds(const QString& name) const override;
    std::optional<qint64> holderPid(const QString& name) const override;

private:
    std::map<QString, std::unique_ptr<InstanceLock>> held_;
};

}  // namespace platform
