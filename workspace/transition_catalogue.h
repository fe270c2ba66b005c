#pragma once

#include <QImage>
#include <QStringList>
#include <Qt>
#include <vector>

namespace platform {
class FileSystem;
}

namespace workspace {

struct WorkspaceState;

// The transition catalogue: the 39 names of messages 220 to 258,
// transition 220 + i with the thumbnail <AppDir>\transitions\<i>.bmp. A
// transition list gives item i its thumbnail as a QImage under
// kTransitionThumbnailRole (WorkspaceContext::FillTransitionCombo).
constexpr int kFirstTransitionMessage = 220;
constexpr int kTransitionCount = 39;
constexpr int kTransitionThumbnailRole = Qt::UserRole;

QStringList TransitionNames(const WorkspaceState& state);
// The thumbnails in catalogue order; a missing or unreadable picture is a
// null image.
std::vector<QImage> LoadTransitionThumbnails(const WorkspaceState& state,
                                             const platform::FileSystem& fs);

}  // namespace workspace
