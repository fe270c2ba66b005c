#include "platform/shell.h"

#include <QDesktopServices>

namespace platform {

bool DesktopShell::open(const QUrl& url) {
    return url.isValid() && QDesktopServices::openUrl(url);
}

bool DesktopShell::open(const VPath& file) {
    std::optional<NativePath> native = fs_.resolve(file);
    if (!native) {
        native = fs_.drives().toNative(fs_.absolute(file));
    }
    if (!native) {
        return false;
    }
    return QDesktopServices::openUrl(QUrl::fromLocalFile(native->str()));
}

}  // namespace platform
