#pragma once

#include "workspace/storyboard_items.h"

#include <QImage>
#include <QStringList>
#include <Qt>
#include <functional>
#include <vector>

class QComboBox;
class QListWidget;
class QTextEdit;

namespace workspace {
class WorkspaceContext;
}

namespace elements {

// What each item of the storyboard list carries: its ListBoxView entry (the
// journal index of an element, or for a separator the column that follows)
// and whether it is a separator, so an element whose caption reads like a
// separator's is never taken for one.
inline constexpr int kListEntryRole = Qt::UserRole;
inline constexpr int kListSeparatorRole = Qt::UserRole + 1;

// The main window's storyboard: the list of a page's thumbnails and
// captions built from its journal (BuildStoryboard), the thumbnails kept in
// ImageList1 and the entries in ListBoxView, item index = image index. The
// keyword lists are painted through ComboView, holding the project's
// keywords, the long texts through RichView; neither is ever shown.
class PageListView {
public:
    PageListView();
    ~PageListView();
    PageListView(const PageListView&) = delete;
    PageListView& operator=(const PageListView&) = delete;

    // The items of a page, built without a list (the storyboard printout):
    // none when the page has no journal.
    std::vector<workspace::StoryboardItem> items(workspace::WorkspaceContext& ctx, int page);
    // Rebuilds ImageList1, ListBoxView and the items of the list (which the
    // caller has emptied) from the current page's journal.
    void BuildPageListView(workspace::WorkspaceContext& ctx, QListWidget& list);
    // Empties ImageList1 and ListBoxView.
    void ClearPageListView();

    const std::vector<QImage>& ImageList1() const { return images_; }
    const QStringList& ListBoxView() const { return entries_; }

    QComboBox* ComboView = nullptr;
    QTextEdit* RichView = nullptr;

private:
    std::vector<QImage> images_;
    QStringList entries_;
};

// The list in icon mode, a click on an item and a double-click handed to
// click and doubleClick with the item's separator flag and entry.
using ListItemHandler = std::function<void(bool separator, int entry)>;
void SetUpPageListView(QListWidget& list, ListItemHandler click, ListItemHandler doubleClick);

}  // namespace elements
