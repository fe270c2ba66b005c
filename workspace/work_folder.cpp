#include "workspace/work_folder.h"

#include "platform/fs.h"

namespace workspace {

void EmptyWorkFolder(const platform::FileSystem& fs, const platform::VPath& workFolder) {
    fs.deletePlainFilesIn(workFolder);
}

}  // namespace workspace
