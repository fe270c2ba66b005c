#include "workspace/work_folder.h"

#include "platform/fs.h"

namespace workspace {

void EmptyWorkFolder(const platform::FileSystem& fs, const platform::VPath& workFolder,
                     const QStringList& masks) {
    fs.deletePlainFilesIn(workFolder, masks);
}

}  // namespace workspace
