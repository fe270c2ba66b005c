#pragma once

#include "platform/vpath.h"

namespace platform {
class FileSystem;
}

namespace workspace {

// Deletes the plain files directly inside the work folder <AppDir>\base: no
// sub-folder is entered and no symbolic link is followed, and nothing
// happens when "base" itself is a symbolic link (it would then not be the
// tool's own folder). The folder stays. Failures to delete are ignored.
void EmptyWorkFolder(const platform::FileSystem& fs, const platform::VPath& workFolder);

}  // namespace workspace
