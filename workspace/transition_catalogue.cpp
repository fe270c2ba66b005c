#include "workspace/transition_catalogue.h"

#include "platform/errors.h"
#include "platform/fs.h"
#include "workspace/state.h"

#include <QImage>

namespace workspace {

QStringList TransitionNames(const WorkspaceState& state) {
    QStringList names;
    for (int i = 0; i < kTransitionCount; ++i) {
        names << state.GetLangText(kFirstTransitionMessage + i);
    }
    return names;
}

namespace {
// Far more than a thumbnail of the catalogue takes.
constexpr qint64 kThumbnailLimitBytes = 4 << 20;
}  // namespace

std::vector<QImage> LoadTransitionThumbnails(const WorkspaceState& state,
                                             const platform::FileSystem& fs) {
    std::vector<QImage> thumbnails;
    for (int i = 0; i < kTransitionCount; ++i) {
        QImage image;
        const auto path = state.appPath(QStringLiteral("transitions\\%1.bmp").arg(i));
        if (fs.isFile(path)) {
            try {
                image.loadFromData(fs.readAll(path, kThumbnailLimitBytes), "BMP");
            } catch (const platform::FileError&) {
                // A thumbnail that cannot be read shows as none.
            }
        }
        thumbnails.push_back(image);
    }
    return thumbnails;
}

}  // namespace workspace
