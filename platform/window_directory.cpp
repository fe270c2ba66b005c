#include "platform/window_directory.h"

#include "platform/errors.h"
#include "platform/processes.h"
#include "platform/runtime_dir.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QMutex>
#include <QPointer>
#include <QWidget>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <algorithm>
#include <atomic>
#include <map>

namespace platform {
namespace {

constexpr qsizetype maxRequestLine = 64;

QByteArray requestText(WindowRequest request) {
    switch (request) {
        case WindowRequest::Close:
            return QByteArrayLiteral("CLOSE");
        case WindowRequest::RestoreOrRaise:
            return QByteArrayLiteral("RESTORE_OR_RAISE");
        case WindowRequest::Ping:
            return QByteArrayLiteral("PING");
    }
    return {};
}

std::optional<WindowRequest> parseRequest(const QByteArray& line) {
    for (const WindowRequest r :
         {WindowRequest::Close, WindowRequest::RestoreOrRaise, WindowRequest::Ping}) {
        if (line == requestText(r)) {
            return r;
        }
    }
    return std::nullopt;
}

bool fitsSocketPath(const QString& path) {
    return static_cast<size_t>(QFile::encodeName(path).size()) < sizeof(sockaddr_un::sun_path);
}

// Removes a socket file that no process listens on any more; never
// anything else.
void removeStaleSocket(const QString& address) {
    const QByteArray encoded = QFile::encodeName(address);
    struct stat st {};
    if (::lstat(encoded.constData(), &st) == 0 && S_ISSOCK(st.st_mode)) {
        ::unlink(encoded.constData());
    }
}

std::atomic<qint64> nextSerial{1};

class Entry;

// The windows this process publishes, by address, so that a request to one
// of them is served directly instead of through its socket (the GUI thread
// would otherwise wait for itself).
QMutex registryMutex;
std::map<QString, Entry*>& registry() {
    static std::map<QString, Entry*> entries;
    return entries;
}

Entry* localEntry(const QString& address) {
    QMutexLocker lock(&registryMutex);
    const auto it = registry().find(address);
    return it == registry().end() ? nullptr : it->second;
}

class Entry final : public QObject, public PublishedWindow {
public:
    Entry(NativePath folder, QWidget* window) : folder_(std::move(folder)), window_(window) {
        if (!window) {
            return;
        }
        QObject::connect(window, &QWidget::windowTitleChanged, this,
                         [this](const QString& title) { retitle(title); });
        QObject::connect(window, &QObject::destroyed, this, [this] { stopListening(); });
        retitle(window->windowTitle());
    }
    ~Entry() override { stopListening(); }

    QString title() const override { return title_; }

    // Carries out a request; it may run a nested event loop (a close
    // handler asking a question), during which this entry may end.
    void handle(WindowRequest request) {
        QWidget* window = window_;
        if (!window) {
            return;
        }
        switch (request) {
            case WindowRequest::Close:
                window->close();
                break;
            case WindowRequest::RestoreOrRaise:
                if (window->isMinimized()) {
                    window->showNormal();
                } else {
                    window->raise();
                    window->activateWindow();
                }
                break;
            case WindowRequest::Ping:
                break;
        }
    }

private:
    void retitle(const QString& title) {
        if (title == title_ && (server_ || title.isEmpty())) {
            return;
        }
        stopListening();
        title_ = title;
        if (title.isEmpty() || folder_.isEmpty() || !window_) {
            return;
        }
        const QString name =
            LocalWindowDirectory::titleKey(title) + u'.' + QString::number(::getpid()) + u'.';
        const QString prefix = folder_.child(name).str();
        for (int attempt = 0; attempt < 8; ++attempt) {
            const QString address = prefix + QString::number(nextSerial++);
            if (!fitsSocketPath(address)) {
                qWarning(
                    "Window directory: the socket path %s is too long; the window \"%s\" "
                    "cannot be found by other programs.",
                    qPrintable(address), qPrintable(title));
                return;
            }
            auto* server = new QLocalServer(this);
            if (server->listen(address)) {
                server_ = server;
                address_ = address;
                QObject::connect(server, &QLocalServer::newConnection, this,
                                 [this] { acceptConnections(); });
                QMutexLocker lock(&registryMutex);
                registry()[address_] = this;
                return;
            }
            const bool inUse = server->serverError() == QAbstractSocket::AddressInUseError;
            const QString error = server->errorString();
            delete server;
            if (!inUse) {
                qWarning("Window directory: cannot listen on %s: %s", qPrintable(address),
                         qPrintable(error));
                return;
            }
        }
    }

    void stopListening() {
        if (!server_) {
            return;
        }
        {
            QMutexLocker lock(&registryMutex);
            registry().erase(address_);
        }
        server_->close();  // removes the socket file
        delete server_;
        server_ = nullptr;
        address_.clear();
    }

    void acceptConnections() {
        while (server_ && server_->hasPendingConnections()) {
            QLocalSocket* socket = server_->nextPendingConnection();
            // The connection outlives this entry when a close handler ends
            // it, so that the answer still goes out.
            socket->setParent(nullptr);
            QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            QObject::connect(socket, &QLocalSocket::readyRead, this,
                             [this, socket] { serve(socket); });
        }
    }

    void serve(QLocalSocket* socket) {
        const QPointer<Entry> self(this);
        const QPointer<QLocalSocket> connection(socket);
        while (self && connection && connection->canReadLine()) {
            const QByteArray line = connection->readLine(maxRequestLine + 2).trimmed();
            const std::optional<WindowRequest> request = parseRequest(line);
            if (request) {
                handle(*request);
            }
            if (!connection) {
                return;
            }
            connection->write(request ? QByteArrayLiteral("OK\n") : QByteArrayLiteral("ERR\n"));
            connection->flush();
        }
        if (connection && !connection->canReadLine() &&
            connection->bytesAvailable() > maxRequestLine) {
            connection->abort();  // no line this long is ever sent
        }
    }

    NativePath folder_;
    QPointer<QWidget> window_;
    QLocalServer* server_ = nullptr;
    QString title_;
    QString address_;
};

enum class Probe { Answered, Refused, NoAnswer };

// One request over the socket, waiting without processing events.
Probe probe(const QString& address, WindowRequest request, int timeoutMs) {
    const QDeadlineTimer deadline(std::max(0, timeoutMs));
    QLocalSocket socket;
    socket.connectToServer(address);
    if (!socket.waitForConnected(std::clamp(timeoutMs, 0, 1000))) {
        return socket.error() == QLocalSocket::ConnectionRefusedError ? Probe::Refused
                                                                      : Probe::NoAnswer;
    }
    socket.write(requestText(request) + '\n');
    while (socket.bytesToWrite() > 0 && !deadline.hasExpired()) {
        if (!socket.waitForBytesWritten(static_cast<int>(deadline.remainingTime()))) {
            break;
        }
    }
    while (!socket.canReadLine()) {
        if (deadline.hasExpired() || socket.state() != QLocalSocket::ConnectedState) {
            return Probe::NoAnswer;
        }
        socket.waitForReadyRead(static_cast<int>(std::max<qint64>(1, deadline.remainingTime())));
    }
    const QByteArray answer = socket.readLine(maxRequestLine).trimmed();
    socket.abort();
    return answer == "OK" ? Probe::Answered : Probe::NoAnswer;
}

// A socket whose process is gone, or one of this process that it no longer
// serves.
bool isStale(qint64 pid) {
    return pid == ::getpid() || !isProcessRunning(pid);
}

// probe() of a window's socket; a refused socket that is stale is removed.
bool answers(const FoundWindow& window, WindowRequest request, int timeoutMs) {
    switch (probe(window.address, request, timeoutMs)) {
        case Probe::Answered:
            return true;
        case Probe::Refused:
            if (isStale(window.pid)) {
                removeStaleSocket(window.address);
            }
            return false;
        case Probe::NoAnswer:
            return false;  // busy: skipped, but its process lives
    }
    return false;
}

}  // namespace

LocalWindowDirectory::LocalWindowDirectory() {
    try {
        folder_ = runtimeSubFolder(QStringLiteral("win"));
    } catch (const Error& e) {
        qWarning("Window directory: %s", qPrintable(e.message()));
    }
}

LocalWindowDirectory::LocalWindowDirectory(NativePath folder) : folder_(std::move(folder)) {}

LocalWindowDirectory::~LocalWindowDirectory() = default;

QString LocalWindowDirectory::titleKey(const QString& title) {
    const QByteArray utf8 = title.toUtf8();
    if (utf8.size() <= 16) {
        return QString::fromLatin1(utf8.toHex());
    }
    return u'h' + QString::fromLatin1(
                      QCryptographicHash::hash(utf8, QCryptographicHash::Sha256).toHex().left(32));
}

std::unique_ptr<PublishedWindow> LocalWindowDirectory::publish(QWidget* window) {
    return std::make_unique<Entry>(folder_, window);
}

std::vector<FoundWindow> LocalWindowDirectory::candidates(const QString& key, qint64 pid) const {
    std::vector<FoundWindow> out;
    if (folder_.isEmpty()) {
        return out;
    }
    const QStringList names =
        QDir(folder_.str())
            .entryList(QDir::System | QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot,
                       QDir::Name);
    for (const QString& name : names) {
        const QStringList parts = name.split(u'.');
        if (parts.size() != 3 || (!key.isEmpty() && parts[0] != key)) {
            continue;
        }
        bool pidOk = false;
        bool serialOk = false;
        const qint64 owner = parts[1].toLongLong(&pidOk);
        parts[2].toLongLong(&serialOk);
        if (!pidOk || !serialOk || (pid > 0 && owner != pid)) {
            continue;
        }
        out.push_back({folder_.child(name).str(), owner});
    }
    return out;
}

std::optional<FoundWindow> LocalWindowDirectory::firstAnswering(
    const std::vector<FoundWindow>& candidates) {
    for (const FoundWindow& c : candidates) {
        if (localEntry(c.address) || answers(c, WindowRequest::Ping, searchTimeoutMs_)) {
            return c;
        }
    }
    return std::nullopt;
}

std::optional<FoundWindow> LocalWindowDirectory::find(const QString& title) {
    if (title.isEmpty()) {
        return std::nullopt;
    }
    return firstAnswering(candidates(titleKey(title), 0));
}

std::optional<FoundWindow> LocalWindowDirectory::findByPid(qint64 pid) {
    if (pid <= 0) {
        return std::nullopt;
    }
    return firstAnswering(candidates(QString(), pid));
}

bool LocalWindowDirectory::sendRequest(const FoundWindow& window, WindowRequest request,
                                       int timeoutMs) {
    if (Entry* entry = localEntry(window.address)) {
        entry->handle(request);
        return true;
    }
    return answers(window, request, timeoutMs);
}

std::optional<FoundWindow> findWindowOfLockHolder(const InstanceLocks& locks,
                                                  WindowDirectory& directory,
                                                  const QString& lockName) {
    const std::optional<qint64> pid = locks.holderPid(lockName);
    if (!pid) {
        return std::nullopt;
    }
    return directory.findByPid(*pid);
}

}  // namespace platform
