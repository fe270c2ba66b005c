#pragma once

#include "platform/instance_lock.h"
#include "platform/vpath.h"

#include <QString>
#include <memory>
#include <optional>

class QWidget;

namespace platform {

enum class WindowRequest {
    Close,           // close the window as its close box would
    RestoreOrRaise,  // show it normally when minimised, else bring it forward
    Ping,            // only answer
};

// A window found in the directory: where its requests go and the process
// that shows it.
struct FoundWindow {
    QString address;
    qint64 pid = 0;

    friend bool operator==(const FoundWindow& a, const FoundWindow& b) {
        return a.address == b.address && a.pid == b.pid;
    }
};

// The directory entry of one top-level window. The window is found by its
// caption, followed as it changes; an empty caption is never found. The
// entry ends with this object or with the window.
class PublishedWindow {
public:
    virtual ~PublishedWindow() = default;
    // The caption the window is found by now.
    virtual QString title() const = 0;
};

// The per-user directory of our programs' top-level windows: how a program
// finds another one's window by its title, or by its process, and asks it to
// close or come forward. Only windows of our own programs are ever found.
// Used from the GUI thread.
class WindowDirectory {
public:
    static constexpr int defaultRequestTimeoutMs = 5000;

    virtual ~WindowDirectory() = default;

    virtual std::unique_ptr<PublishedWindow> publish(QWidget* window) = 0;
    // A window with this title, in this process or another; the first that
    // answers. Nothing for an empty title.
    virtual std::optional<FoundWindow> find(const QString& title) = 0;
    // A published window of the process pid, whatever its caption.
    virtual std::optional<FoundWindow> findByPid(qint64 pid) = 0;

    // Sends a request and waits for its answer, which comes only once the
    // request is done: for Close, after the window's close handler has run.
    // False when no answer came within timeoutMs; the caller goes on.
    bool send(const FoundWindow& window, WindowRequest request,
              int timeoutMs = defaultRequestTimeoutMs) {
        return sendRequest(window, request, timeoutMs);
    }

protected:
    virtual bool sendRequest(const FoundWindow& window, WindowRequest request, int timeoutMs) = 0;
};

// The window directory over local sockets: each published window listens
// on <folder>/<key>.<pid>.<serial>, key being the hex UTF-8 form of the
// title (a hash of it for a long title, as socket paths are limited to 108
// bytes). A request is one line, "CLOSE", "RESTORE_OR_RAISE" or "PING",
// answered "OK" once done. Sockets left by a process that died are skipped
// and removed when a search meets them; a process that is busy and does not
// answer in time is skipped.
//
// A window of this very process is served directly, as a window procedure
// of one's own thread would be: its close handler runs inside send().
class LocalWindowDirectory final : public WindowDirectory {
public:
    // The folder <runtimeFolder()>/win. When it cannot be made, nothing is
    // published or found, and a warning is logged.
    LocalWindowDirectory();
    explicit LocalWindowDirectory(NativePath folder);
    ~LocalWindowDirectory() override;

    std::unique_ptr<PublishedWindow> publish(QWidget* window) override;
    std::optional<FoundWindow> find(const QString& title) override;
    std::optional<FoundWindow> findByPid(qint64 pid) override;

    // How long a search waits for each window's answer (1 s by default).
    void setSearchTimeoutMs(int ms) { searchTimeoutMs_ = ms; }
    const NativePath& folder() const { return folder_; }

    // The key of a title in socket names: hex of its UTF-8 bytes up to 16
    // bytes, else "h" and 32 hex digits of its SHA-256.
    static QString titleKey(const QString& title);

protected:
    bool sendRequest(const FoundWindow& window, WindowRequest request, int timeoutMs) override;

private:
    std::optional<FoundWindow> firstAnswering(const std::vector<FoundWindow>& candidates);
    std::vector<FoundWindow> candidates(const QString& key, qint64 pid) const;

    NativePath folder_;
    int searchTimeoutMs_ = 1000;
};

// The window of the process that holds the named lock: how a second start
// finds the first one whatever its current caption.
std::optional<FoundWindow> findWindowOfLockHolder(const InstanceLocks& locks,
                                                  WindowDirectory& directory,
                                                  const QString& lockName);

}  // namespace platform
