#include "workspace/work_folder.h"

#include "platform/fs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace workspace {

void EmptyWorkFolder(const platform::FileSystem& fs, const platform::VPath& workFolder) {
    const auto native = fs.resolve(workFolder);
    if (!native) {
        return;
    }
    const QFileInfo folder(native->str());
    if (folder.isSymLink() || !folder.isDir()) {
        return;
    }
    const QDir dir(native->str());
    const auto entries =
        dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : entries) {
        // A link is removed itself; its target is never touched.
        if (entry.isSymLink() || entry.isFile()) {
            QFile::remove(entry.absoluteFilePath());
        }
    }
}

}  // namespace workspace
