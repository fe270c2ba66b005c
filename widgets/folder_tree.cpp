#include "widgets/folder_tree.h"

#include "platform/fs.h"

#include <QStyle>
#include <algorithm>

namespace widgets {

namespace {

constexpr int kPathRole = Qt::UserRole;

bool lessWithoutCase(const QString& a, const QString& b) {
    const int folded = a.compare(b, Qt::CaseInsensitive);
    return folded != 0 ? folded < 0 : a < b;
}

platform::VPath rootOf(QChar letter) {
    return platform::VPath(QString(letter.toUpper()) + QStringLiteral(":\\"));
}

}  // namespace

FolderTree::FolderTree(const platform::FileSystem& fs, QWidget* parent)
    : QTreeWidget(parent), fs_(fs) {
    setHeaderHidden(true);
    setColumnCount(1);
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setSelectionMode(QAbstractItemView::SingleSelection);
    connect(this, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* item, int) {
        setFolder(platform::VPath(item->data(0, kPathRole).toString()));
    });
}

QStringList FolderTree::subFoldersOf(const platform::FileSystem& fs, const platform::VPath& folder) {
    QStringList names = fs.listFolders(folder);
    for (const platform::DriveTable::Alias& alias : fs.drives().aliases()) {
        const platform::VPath aliased(alias.virtualFolder);
        const QString name = aliased.fileName();
        const bool listed = std::any_of(names.begin(), names.end(), [&](const QString& n) {
            return n.compare(name, Qt::CaseInsensitive) == 0;
        });
        if (!name.isEmpty() && !listed && aliased.parent().sameAs(folder)) {
            names << name;
        }
    }
    std::sort(names.begin(), names.end(), lessWithoutCase);
    return names;
}

std::optional<platform::VPath> FolderTree::find(const platform::VPath& wanted) const {
    const platform::VPath absolute = fs_.absolute(wanted);
    if (!absolute.hasDrive() || !fs_.drives().drive(absolute.drive())) {
        return std::nullopt;
    }
    // Down from the root, each name in its spelling among the names listed.
    QStringList spelled;
    for (const QString& c : absolute.components()) {
        if (c == u".") {
            continue;
        }
        if (c == u"..") {
            if (!spelled.isEmpty()) spelled.removeLast();
            continue;
        }
        platform::VPath here = rootOf(absolute.drive());
        for (const QString& s : spelled) here = here.child(s);
        platform::NameIndex names;
        for (const QString& n : subFoldersOf(fs_, here)) names.add(n);
        const auto hit = names.find(c);
        if (!hit) {
            return std::nullopt;
        }
        spelled << *hit;
    }
    platform::VPath found = rootOf(absolute.drive());
    for (const QString& s : spelled) found = found.child(s);
    if (!fs_.isDir(found)) {
        return std::nullopt;
    }
    return found;
}

bool FolderTree::setFolder(const platform::VPath& wanted) {
    const auto found = find(wanted);
    if (!found) {
        return false;
    }
    const bool changed = !(*found == folder_);
    folder_ = *found;
    rebuild();
    if (changed) {
        emit folderChanged(folder_);
    }
    return true;
}

platform::VPath FolderTree::createFolder(const QString& name) {
    const platform::VPath made = fs_.createFolder(folder_, name);
    setFolder(made);
    return folder_;
}

QStringList FolderTree::subFolders() const {
    QStringList names;
    for (int i = 0; openItem_ && i < openItem_->childCount(); ++i) {
        names << openItem_->child(i)->text(0);
    }
    return names;
}

void FolderTree::refresh() {
    // An open folder removed meanwhile gives way to its nearest ancestor.
    for (platform::VPath up = folder_; !up.isEmpty(); up = up.parent()) {
        if (setFolder(up) || up.components().isEmpty()) {
            return;
        }
    }
}

void FolderTree::rebuild() {
    openItem_ = nullptr;
    clear();
    const QIcon openIcon = style()->standardIcon(QStyle::SP_DirOpenIcon);
    const QIcon closedIcon = style()->standardIcon(QStyle::SP_DirClosedIcon);
    platform::VPath path = rootOf(folder_.drive());
    auto* item = new QTreeWidgetItem(this, QStringList{path.text()});
    item->setData(0, kPathRole, path.text());
    item->setIcon(0, openIcon);
    for (const QString& c : folder_.components()) {
        path = path.child(c);
        auto* next = new QTreeWidgetItem(item, QStringList{c});
        next->setData(0, kPathRole, path.text());
        next->setIcon(0, openIcon);
        item->setExpanded(true);
        item = next;
    }
    for (const QString& name : subFoldersOf(fs_, folder_)) {
        auto* sub = new QTreeWidgetItem(item, QStringList{name});
        sub->setData(0, kPathRole, folder_.child(name).text());
        sub->setIcon(0, closedIcon);
    }
    item->setExpanded(true);
    setCurrentItem(item);
    openItem_ = item;
}

}  // namespace widgets
