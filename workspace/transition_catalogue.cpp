#include "workspace/transition_catalogue.h"

#include "platform/fs.h"
#include "workspace/state.h"

namespace workspace {

QStringList TransitionNames(const WorkspaceState& state) {
    QStringList names;
    for (int i = 0; i < kTransitionCount; ++i) {
        names << state.GetLangText(kFirstTransitionMessage + i);
    }
    return names;
}

std::vector<QImage> LoadTransitionThumbnails(const WorkspaceState& state,
                                             const platform::FileSystem& fs) {
    std::vector<QImage> thumbnails;
    for (int i = 0; i < kTransitionCount; ++i) {
        QImage image;
        const auto path = state.appPath(QStringLiteral("transitions\\%1.bmp").arg(i));
        if (auto native = fs.resolve(path)) {
            image.load(native->str());
        }
        thumbnails.push_back(image);
    }
    return thumbnails;
}

}  // namespace workspace
