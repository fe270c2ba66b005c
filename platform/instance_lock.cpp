#include "platform/instance_lock.h"

#include "platform/errors.h"
#include "platform/processes.h"
#include "platform/runtime_dir.h"
#include "platform/text.h"

#include <QFile>
#include <QThread>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <cerrno>

namespace platform {

NativePath instanceLockPath(const QString& name) {
    if (name.isEmpty()) {
        throw Error(QStringLiteral("An instance lock needs a name."));
    }
    return runtimeFolder().child(percentEncodedName(name, true) + QStringLiteral(".lock"));
}

InstanceLock::InstanceLock(const QString& name) : name_(name), path_(instanceLockPath(name)) {
    const QByteArray encoded = QFile::encodeName(path_.str());
    const int fd = ::open(encoded.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        const int e = errno;
        throw Error(
            QStringLiteral("Cannot open the lock file %1: %2.").arg(path_.str(), errnoText(e)));
    }
    int r;
    do {
        r = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (r != 0 && errno == EINTR);
    if (r != 0) {
        const int e = errno;
        ::close(fd);
        if (e == EWOULDBLOCK) {
            return;  // another holder: this one never keeps the file open
        }
        throw Error(QStringLiteral("Cannot lock the file %1: %2.").arg(path_.str(), errnoText(e)));
    }
    fd_ = fd;
    const QByteArray pid = QByteArray::number(static_cast<qint64>(::getpid())) + '\n';
    // Should this fail, the lock still holds; a loser just cannot find this
    // process's window.
    [[maybe_unused]] const bool written =
        ::ftruncate(fd_, 0) == 0 && ::pwrite(fd_, pid.constData(), pid.size(), 0) == pid.size();
}

InstanceLock::~InstanceLock() {
    release();
}

void InstanceLock::release() {
    if (fd_ < 0) {
        return;
    }
    // No id is left behind for a holder that is gone (should this fail, a
    // reader still checks that the process runs).
    [[maybe_unused]] const bool cleared = ::ftruncate(fd_, 0) == 0;
    ::close(fd_);
    fd_ = -1;
}

std::optional<qint64> instanceLockHolderPid(const QString& name) {
    const QByteArray encoded = QFile::encodeName(instanceLockPath(name).str());
    // A holder writes its id right after taking the lock; until then the file
    // is empty or holds the id of an earlier holder that has ended.
    for (int attempt = 0; attempt < 20; ++attempt) {
        if (attempt > 0) {
            QThread::msleep(10);
        }
        const int fd = ::open(encoded.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (fd < 0) {
            return std::nullopt;  // never taken by anyone
        }
        char buffer[32];
        const ssize_t n = ::pread(fd, buffer, sizeof buffer - 1, 0);
        ::close(fd);
        if (n <= 0) {
            continue;
        }
        bool ok = false;
        const qint64 pid = QByteArray(buffer, static_cast<qsizetype>(n)).trimmed().toLongLong(&ok);
        if (ok && isProcessRunning(pid)) {
            return pid;
        }
    }
    return std::nullopt;
}

bool SystemInstanceLocks::tryAcquire(const QString& name) {
    if (holds(name)) {
        return true;
    }
    auto lock = std::make_unique<InstanceLock>(name);
    if (!lock->isHeld()) {
        return false;
    }
    held_[name] = std::move(lock);
    return true;
}

void SystemInstanceLocks::release(const QString& name) {
    held_.erase(name);
}

bool SystemInstanceLocks::holds(const QString& name) const {
    return held_.count(name) != 0;
}

std::optional<qint64> SystemInstanceLocks::holderPid(const QString& name) const {
    if (holds(name)) {
        return static_cast<qint64>(::getpid());
    }
    return instanceLockHolderPid(name);
}

}  // namespace platform
