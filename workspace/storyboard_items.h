#pragma once

#include <QImage>
#include <QString>
#include <functional>
#include <vector>

namespace workspace {

class WorkspaceContext;

// One item of a page's storyboard: its caption, its entry (the journal
// record index of an element, or for a separator the column that follows),
// its thumbnail, and whether it is a separator.
struct StoryboardItem {
    QString caption;
    int entry = 0;
    QImage image;
    bool separator = false;
};

// Builds the storyboard of a page without showing it: the items in list
// order. Printing gets it from the program's wiring; an empty function
// stands for a tool without a storyboard and gives no item.
using StoryboardBuilder =
    std::function<std::vector<StoryboardItem>(WorkspaceContext& ctx, int page)>;

}  // namespace workspace
