#pragma once

#include "platform/vpath.h"

#include <QString>

namespace platform {

// The per-user folder for instance locks and window sockets:
// $XDG_RUNTIME_DIR/orvalis, or <temp>/orvalis-<uid> when XDG_RUNTIME_DIR is
// unset or not an absolute folder. Made on first use with mode 0700. Raises
// Error when it cannot be made or is not private to this user (a folder of
// another user, or a symbolic link planted in a shared temporary folder).
NativePath runtimeFolder();

// A private sub-folder of runtimeFolder(), made and checked the same way.
NativePath runtimeSubFolder(const QString& name);

}  // namespace platform
