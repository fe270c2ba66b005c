#include "platform/window_directory.h"
#include "platform/instance_lock.h"
#include "platform/testing/temp_root.h"
#include "process_support.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QWidget>

using namespace platform;
using namespace platform::testing;

namespace {

class Form : public QWidget {
public:
    explicit Form(const QString& title) {
        setWindowTitle(title);
        show();
    }
    bool closeHandlerRan = false;

protected:
    void closeEvent(QCloseEvent* event) override {
        closeHandlerRan = true;
        event->accept();
    }
};

QStringList socketsIn(const LocalWindowDirectory& directory) {
    return QDir(directory.folder().str())
        .entryList(QDir::System | QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

// A socket file nobody listens on, as a crashed program leaves it.
void makeStaleSocket(const QString& path) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray encoded = QFile::encodeName(path);
    ASSERT_LT(static_cast<size_t>(encoded.size()), sizeof address.sun_path);
    std::memcpy(address.sun_path, encoded.constData(), static_cast<size_t>(encoded.size()));
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ::close(fd);
}

const QString kDeadPid = QStringLiteral("1000000000");  // above any pid_max

// The window helper as a child process.
struct WindowProgram {
    WindowProgram(const TempRoot& root, const QString& title, int closeDelayMs, int blockMs,
                  const QString& lockName = {})
        : ready(root.native(QStringLiteral("helper-ready"))),
          closed(root.native(QStringLiteral("helper-closed"))) {
        QStringList args{title, ready, closed, QString::number(closeDelayMs),
                         QString::number(blockMs)};
        if (!lockName.isEmpty()) {
            args << lockName;
        }
        process.start(windowHelper(), args);
    }
    ~WindowProgram() {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished();
        }
    }
    bool waitReady() {
        return waitUntil([this] { return QFile::exists(ready); });
    }
    qint64 pid() const { return process.processId(); }

    QString ready;
    QString closed;
    QProcess process;
};

}  // namespace

TEST(WindowDirectory, CloseReachesOneOfTwoFormsAfterItsCloseHandlerRan) {
    TempRoot root;
    LocalWindowDirectory directory;
    EXPECT_TRUE(directory.folder().str().startsWith(root.native(QStringLiteral("runtime/"))));
    Form preview(QStringLiteral("Form1"));
    Form player(QStringLiteral("Form1"));
    const auto a = directory.publish(&preview);
    const auto b = directory.publish(&player);
    EXPECT_EQ(socketsIn(directory).size(), 2);

    const auto found = directory.find(QStringLiteral("Form1"));
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->pid, static_cast<qint64>(::getpid()));
    ASSERT_TRUE(directory.send(*found, WindowRequest::Close));
    // No event was processed since send() returned: the handler ran inside.
    EXPECT_EQ(int(preview.closeHandlerRan) + int(player.closeHandlerRan), 1);
    EXPECT_EQ(int(preview.isVisible()) + int(player.isVisible()), 1);
}

TEST(WindowDirectory, AnEmptyTitleIsNeverFound) {
    TempRoot root;
    LocalWindowDirectory directory;
    Form form{QString()};
    const auto entry = directory.publish(&form);
    EXPECT_EQ(directory.find(QString()), std::nullopt);
    EXPECT_EQ(directory.findByPid(::getpid()), std::nullopt);
    EXPECT_TRUE(socketsIn(directory).isEmpty());

    // The entry follows the caption: found under its new one, gone when
    // cleared, as a program clears its caption before it searches.
    form.setWindowTitle(QStringLiteral("Orvalis"));
    EXPECT_EQ(entry->title(), QStringLiteral("Orvalis"));
    EXPECT_TRUE(directory.find(QStringLiteral("Orvalis")).has_value());
    form.setWindowTitle(QString());
    EXPECT_EQ(directory.find(QStringLiteral("Orvalis")), std::nullopt);
    EXPECT_EQ(directory.find(QString()), std::nullopt);
    EXPECT_TRUE(socketsIn(directory).isEmpty());
}

TEST(WindowDirectory, AnEntryEndsWithItsWindowOrItsHandle) {
    TempRoot root;
    LocalWindowDirectory directory;
    auto form = std::make_unique<Form>(QStringLiteral("Form1"));
    const auto entry = directory.publish(form.get());
    ASSERT_TRUE(directory.find(QStringLiteral("Form1")).has_value());
    form.reset();
    EXPECT_EQ(directory.find(QStringLiteral("Form1")), std::nullopt);
    EXPECT_TRUE(socketsIn(directory).isEmpty());

    Form other(QStringLiteral("Form1"));
    auto handle = directory.publish(&other);
    ASSERT_TRUE(directory.find(QStringLiteral("Form1")).has_value());
    handle.reset();
    EXPECT_EQ(directory.find(QStringLiteral("Form1")), std::nullopt);
}

TEST(WindowDirectory, AStaleSocketIsSkippedAndRemoved) {
    TempRoot root;
    LocalWindowDirectory directory;
    const QString key = LocalWindowDirectory::titleKey(QStringLiteral("Form1"));
    const QString stale =
        directory.folder().str() + u'/' + key + u'.' + kDeadPid + QStringLiteral(".1");
    makeStaleSocket(stale);
    EXPECT_EQ(directory.find(QStringLiteral("Form1")), std::nullopt);
    EXPECT_FALSE(QFile::exists(stale));

    // Met before a live window, the stale one is passed over and removed.
    makeStaleSocket(stale);
    // A plain file of that form is not ours to remove.
    const QString plain = directory.folder().str() + u'/' + key + QStringLiteral(".1000000001.1");
    root.writeFile(QDir(root.native()).relativeFilePath(plain), "not a socket");
    Form form(QStringLiteral("Form1"));
    const auto entry = directory.publish(&form);
    QStringList names = socketsIn(directory);
    ASSERT_EQ(names.size(), 3);
    ASSERT_TRUE(names[0].contains(kDeadPid)) << qPrintable(names.join(u' '));

    const auto found = directory.find(QStringLiteral("Form1"));
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->pid, static_cast<qint64>(::getpid()));
    EXPECT_FALSE(QFile::exists(stale));
    EXPECT_TRUE(QFile::exists(plain));
}

TEST(WindowDirectory, ALongTitleFitsTheSocketPathLimit) {
    TempRoot root;
    LocalWindowDirectory directory;
    const QString title = QString(300, u'é') + QStringLiteral(" - Orvalis");
    Form form(title);
    const auto entry = directory.publish(&form);
    const QStringList names = socketsIn(directory);
    ASSERT_EQ(names.size(), 1);
    EXPECT_LT(QFile::encodeName(directory.folder().str() + u'/' + names[0]).size(), 108);
    EXPECT_TRUE(directory.find(title).has_value());
    EXPECT_EQ(directory.find(QString(300, u'é')), std::nullopt);
    EXPECT_NE(LocalWindowDirectory::titleKey(title), LocalWindowDirectory::titleKey(title + u'x'));
}

TEST(WindowDirectory, RestoreOrRaiseShowsAMinimisedWindowNormally) {
    TempRoot root;
    LocalWindowDirectory directory;
    Form form(QStringLiteral("Orvalis"));
    const auto entry = directory.publish(&form);
    form.showMinimized();
    ASSERT_TRUE(form.isMinimized());
    const auto found = directory.find(QStringLiteral("Orvalis"));
    ASSERT_TRUE(found.has_value());
    EXPECT_TRUE(directory.send(*found, WindowRequest::RestoreOrRaise));
    EXPECT_FALSE(form.isMinimized());
    EXPECT_TRUE(form.isVisible());
}

TEST(WindowDirectory, CloseAcrossProcessesIsAnsweredAfterTheCloseHandler) {
    TempRoot root;
    LocalWindowDirectory directory;
    // The close handler takes 300 ms; the answer must wait for it.
    WindowProgram player(root, QStringLiteral("Form1"), 300, 0);
    ASSERT_TRUE(player.waitReady()) << player.process.readAllStandardError().constData();
    const auto found = directory.find(QStringLiteral("Form1"));
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->pid, player.pid());
    EXPECT_EQ(directory.findByPid(player.pid()), found);

    ASSERT_TRUE(directory.send(*found, WindowRequest::Close));
    EXPECT_EQ(fileContent(player.closed), "closed");
    ASSERT_TRUE(player.process.waitForFinished(20000));
    EXPECT_EQ(player.process.exitCode(), 0);
    EXPECT_EQ(directory.find(QStringLiteral("Form1")), std::nullopt);
}

TEST(WindowDirectory, TheLockHoldersWindowIsFoundWhateverItsCaption) {
    TempRoot root;
    LocalWindowDirectory directory;
    const QString lockName = QStringLiteral("ZEVFirstIntance");
    WindowProgram tool(root, QStringLiteral("Orvalis - E:\\PRES\\SHOW.OVJ"), 0, 0, lockName);
    ASSERT_TRUE(tool.waitReady());
    SystemInstanceLocks locks;
    EXPECT_FALSE(locks.tryAcquire(lockName));
    EXPECT_EQ(directory.find(QStringLiteral("Orvalis")), std::nullopt);  // the caption differs
    const auto found = findWindowOfLockHolder(locks, directory, lockName);
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->pid, tool.pid());
    EXPECT_TRUE(directory.send(*found, WindowRequest::RestoreOrRaise));
    EXPECT_TRUE(tool.process.state() == QProcess::Running);
}

TEST(WindowDirectory, ABusyProgramIsSkippedAndARequestToItTimesOut) {
    TempRoot root;
    LocalWindowDirectory directory;
    directory.setSearchTimeoutMs(200);
    // Publishes, then does not process events for 4 s.
    WindowProgram busy(root, QStringLiteral("Form1"), 0, 4000);
    ASSERT_TRUE(busy.waitReady());
    EXPECT_EQ(directory.find(QStringLiteral("Form1")), std::nullopt);
    const QStringList names = socketsIn(directory);
    ASSERT_EQ(names.size(), 1);  // alive: skipped, not removed
    const FoundWindow window{directory.folder().child(names[0]).str(), busy.pid()};
    EXPECT_FALSE(directory.send(window, WindowRequest::Ping, 300));
    EXPECT_TRUE(QFile::exists(window.address));
}
