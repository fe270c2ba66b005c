#pragma once

#include "platform/vpath.h"

#include <QStringList>

namespace platform {
class FileSystem;
}

namespace workspace {

// Deletes the plain files directly inside the work folder <AppDir>\base: no
// sub-folder is entered and no symbolic link is followed, and nothing
// happens when "base" itself is a symbolic link (it would then not be the
// tool's own folder). The folder stays. Failures to delete are ignored.
// With masks ("*.jou;*.act" style, any letter case), only the files whose
// names match one of them are deleted, so a folder that also holds other
// people's files loses only the kinds the caller wrote there.
void EmptyWorkFolder(const platform::FileSystem& fs, const platform::VPath& workFolder,
                     const QStringList& masks = {});

}  // namespace workspace
