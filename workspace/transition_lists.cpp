#include "workspace/transition_lists.h"

#include "workspace/transition_catalogue.h"

#include <QComboBox>

namespace workspace {

void FillTransitionCombo(QComboBox& combo, const WorkspaceState& state,
                         const std::vector<QImage>& thumbnails) {
    FillTransitionNames(combo, state);
    for (int i = 0; i < kTransitionCount && i < static_cast<int>(thumbnails.size()); ++i) {
        combo.setItemData(i, thumbnails[i], kTransitionThumbnailRole);
    }
}

void FillTransitionNames(QComboBox& combo, const WorkspaceState& state) {
    combo.clear();
    combo.addItems(TransitionNames(state));
}

}  // namespace workspace
