#pragma once

#include "platform/vpath.h"

namespace platform {

// The user's XDG base folders this layer reads and writes. Everything is per
// user: nothing goes to /usr or /etc/xdg, and no root is needed.
struct XdgFolders {
    NativePath dataHome;    // $XDG_DATA_HOME, else ~/.local/share
    NativePath configHome;  // $XDG_CONFIG_HOME, else ~/.config
    NativePath cacheHome;   // $XDG_CACHE_HOME, else ~/.cache

    // As the environment says now (a relative or empty value is ignored, as
    // the XDG base directory rules require).
    static XdgFolders fromEnvironment();
};

}  // namespace platform
