#pragma once

#include <QImage>
#include <vector>

class QComboBox;

namespace workspace {

struct WorkspaceState;

// The transition catalogue (transition_catalogue.h) in a combo box: what
// the box held is replaced by the 39 names, item i with thumbnails[i] under
// kTransitionThumbnailRole (FillTransitionCombo) or the names alone
// (FillTransitionNames). Dialogs reach them through their context.
void FillTransitionCombo(QComboBox& combo, const WorkspaceState& state,
                         const std::vector<QImage>& thumbnails);
void FillTransitionNames(QComboBox& combo, const WorkspaceState& state);

}  // namespace workspace
