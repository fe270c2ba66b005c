#include "platform/xdg.h"

#include <QDir>

namespace platform {

XdgFolders XdgFolders::fromEnvironment() {
    const auto pick = [](const char* variable, const char* fallback) {
        QString value = qEnvironmentVariable(variable);
        if (value.isEmpty() || !QDir::isAbsolutePath(value)) {
            value = QDir::homePath() + QLatin1String(fallback);
        }
        return NativePath(QDir::cleanPath(value));
    };
    return {pick("XDG_DATA_HOME", "/.local/share"), pick("XDG_CONFIG_HOME", "/.config"),
            pick("XDG_CACHE_HOME", "/.cache")};
}

}  // namespace platform
