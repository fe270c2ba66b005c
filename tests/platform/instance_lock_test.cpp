#include "platform/instance_lock.h"
#include "platform/errors.h"
#include "platform/processes.h"
#include "platform/runtime_dir.h"
#include "platform/testing/temp_root.h"
#include "process_support.h"

#include <gtest/gtest.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QProcess>

using namespace platform;
using namespace platform::testing;

namespace {

const QString kLockName = QStringLiteral("ZEVFirstIntance");

// A helper holding the lock until it is killed.
struct LockHolder {
    explicit LockHolder(const TempRoot& root, const QString& name = kLockName)
        : status(root.native(QStringLiteral("holder-status"))) {
        process.start(platformHelper(), {QStringLiteral("lock"), name, status});
    }
    ~LockHolder() {
        process.kill();
        process.waitForFinished();
    }
    bool waitHeld() {
        return waitUntil([this] { return fileContent(status) == "held"; });
    }
    QString status;
    QProcess process;
};

}  // namespace

TEST(InstanceLock, TwoLocksOfOneNameConflictInOneProcess) {
    TempRoot root;
    {
        InstanceLock first(kLockName);
        ASSERT_TRUE(first.isHeld());
        EXPECT_TRUE(
            first.filePath().str().startsWith(root.native(QStringLiteral("runtime/orvalis/"))));
        InstanceLock second(kLockName);
        EXPECT_FALSE(second.isHeld());
        InstanceLock other(QStringLiteral("AnotherName"));
        EXPECT_TRUE(other.isHeld());
        EXPECT_EQ(instanceLockHolderPid(kLockName), static_cast<qint64>(::getpid()));
    }
    InstanceLock again(kLockName);
    EXPECT_TRUE(again.isHeld());
}

TEST(InstanceLock, ServiceKeepsTheLockUntilReleased) {
    TempRoot root;
    SystemInstanceLocks locks;
    ASSERT_TRUE(locks.tryAcquire(kLockName));
    EXPECT_TRUE(locks.tryAcquire(kLockName));  // already ours
    EXPECT_FALSE(InstanceLock(kLockName).isHeld());
    EXPECT_EQ(locks.holderPid(kLockName), static_cast<qint64>(::getpid()));
    locks.release(kLockName);
    EXPECT_FALSE(locks.holds(kLockName));
    EXPECT_TRUE(InstanceLock(kLockName).isHeld());
}

TEST(InstanceLock, HeldAcrossProcessesUntilTheHolderIsKilled) {
    TempRoot root;
    LockHolder holder(root);
    ASSERT_TRUE(holder.waitHeld()) << holder.process.readAllStandardError().constData();

    InstanceLock mine(kLockName);
    EXPECT_FALSE(mine.isHeld());
    EXPECT_EQ(instanceLockHolderPid(kLockName), holder.process.processId());

    // A third process is refused as well.
    QProcess third;
    const QString thirdStatus = root.native(QStringLiteral("third-status"));
    third.start(platformHelper(), {QStringLiteral("lock"), kLockName, thirdStatus});
    ASSERT_TRUE(third.waitForFinished(20000));
    EXPECT_EQ(third.exitCode(), 3);
    EXPECT_EQ(fileContent(thirdStatus), "busy");

    // No clean-up runs on SIGKILL: the kernel alone frees the lock.
    holder.process.kill();
    ASSERT_TRUE(holder.process.waitForFinished(20000));
    InstanceLock after(kLockName);
    EXPECT_TRUE(after.isHeld());
    EXPECT_EQ(instanceLockHolderPid(kLockName), static_cast<qint64>(::getpid()));
}

TEST(InstanceLock, AProgramStartedByTheHolderDoesNotKeepTheLock) {
    TempRoot root;
    auto lock = std::make_unique<InstanceLock>(kLockName);
    ASSERT_TRUE(lock->isHeld());
    SystemProcesses processes(root.fs());
    const StartedProcess child = processes.startDetachedNative(
        NativePath(platformHelper()), {QStringLiteral("sleep"), QStringLiteral("1000")},
        NativePath(root.native()));
    ASSERT_TRUE(child.started);
    lock.reset();
    EXPECT_TRUE(isProcessRunning(child.pid));
    EXPECT_TRUE(InstanceLock(kLockName).isHeld());
}

TEST(InstanceLock, NoHolderMeansNoPid) {
    TempRoot root;
    EXPECT_EQ(instanceLockHolderPid(kLockName), std::nullopt);  // never taken
    { InstanceLock once(kLockName); }
    EXPECT_EQ(instanceLockHolderPid(kLockName), std::nullopt);  // taken and released
}

TEST(InstanceLock, NamesBecomeSafeFileNames) {
    TempRoot root;
    const QString folder = root.native(QStringLiteral("runtime/orvalis/"));
    EXPECT_EQ(instanceLockPath(kLockName).str(), folder + QStringLiteral("ZEVFirstIntance.lock"));
    EXPECT_EQ(instanceLockPath(QStringLiteral("../x")).str(),
              folder + QStringLiteral("%2E.%2Fx.lock"));
    EXPECT_EQ(instanceLockPath(QStringLiteral("é")).str(), folder + QStringLiteral("%C3%A9.lock"));
    EXPECT_THROW(instanceLockPath(QString()), Error);
}

TEST(RuntimeFolder, FallsBackToAPrivateTemporaryFolder) {
    TempRoot root;
    qunsetenv("XDG_RUNTIME_DIR");
    QDir().mkpath(root.native(QStringLiteral("tmp")));
    qputenv("TMPDIR", root.native(QStringLiteral("tmp")).toUtf8());
    const QString expected =
        root.native(QStringLiteral("tmp/orvalis-")) + QString::number(::geteuid());
    EXPECT_EQ(runtimeFolder().str(), expected);
    EXPECT_EQ(static_cast<int>(QFile::permissions(expected) & 0x0077),
              0);  // no group or other bits
    InstanceLock lock(kLockName);
    EXPECT_TRUE(lock.isHeld());
    EXPECT_EQ(lock.filePath().str(), expected + QStringLiteral("/ZEVFirstIntance.lock"));
}

TEST(RuntimeFolder, RefusesALinkPlantedInTheTemporaryFolder) {
    TempRoot root;
    qunsetenv("XDG_RUNTIME_DIR");
    QDir().mkpath(root.native(QStringLiteral("tmp")));
    QDir().mkpath(root.native(QStringLiteral("elsewhere")));
    qputenv("TMPDIR", root.native(QStringLiteral("tmp")).toUtf8());
    ASSERT_TRUE(
        QFile::link(root.native(QStringLiteral("elsewhere")),
                    root.native(QStringLiteral("tmp/orvalis-")) + QString::number(::geteuid())));
    EXPECT_THROW(runtimeFolder(), Error);
    EXPECT_THROW(InstanceLock{kLockName}, Error);
}
