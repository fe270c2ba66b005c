#include "platform/shell.h"

#include <QDesktopServices>

namespace platform {

bool DesktopShell::open(const QUrl& url) {
    return url.isValid() && QDesktopServices::openUrl(url);
}

bool DesktopShell::open(const VPath& file) {
    const std::optional<NativePath> native = fs_.nativeOf(file);
    if (!native) {
        return false;
    }
    return QDesktopServices::openUrl(QUrl::fromLocalFile(native->str()));
}

}  // namespace platform
