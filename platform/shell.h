#pragma once

#include "platform/fs.h"
#include "platform/vpath.h"

#include <QUrl>

namespace platform {

// Opening documents, help pages and web addresses with the desktop's own
// programs. Results are only a hint: the system goes on either way.
class Shell {
public:
    virtual ~Shell() = default;
    // A web address or any URL.
    virtual bool open(const QUrl& url) = 0;
    // A file by its virtual path, resolved without regard to case; a
    // drive-less or relative path is taken against the current folder.
    virtual bool open(const VPath& file) = 0;
};

// QDesktopServices (xdg-open); needs a QGuiApplication.
class DesktopShell final : public Shell {
public:
    // fs resolves the virtual paths; it must outlive this object.
    explicit DesktopShell(const FileSystem& fs) : fs_(fs) {}

    bool open(const QUrl& url) override;
    bool open(const VPath& file) override;

private:
    const FileSystem& fs_;
};

}  // namespace platform
