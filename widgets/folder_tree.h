#pragma once

#include "platform/vpath.h"

#include <QStringList>
#include <QTreeWidget>
#include <optional>

namespace platform {
class FileSystem;
}

namespace widgets {

// The folder list of the export, installer and library windows: the open
// folder's ancestors from its drive's root down, each under the one before,
// and under the open folder its sub-folders, all by their virtual names (a
// name in the spelling it has on disk). A folder that the drive table
// aliases (C:\tempkelv) shows under its parent like the folders that are
// there. Activating a folder (a double click, Enter) opens it. New folders
// are made one level at a time, inside the open folder.
class FolderTree : public QTreeWidget {
    Q_OBJECT
public:
    explicit FolderTree(const platform::FileSystem& fs, QWidget* parent = nullptr);

    // The open folder ("C:\Prog\Base"); empty before the first setFolder().
    const platform::VPath& folder() const { return folder_; }
    // Opens a folder, found as the file system finds it (letter case aside,
    // relative to its current folder); folder() then gives the spelling on
    // disk. False, the list unchanged, when there is no such folder.
    bool setFolder(const platform::VPath& folder);
    // Makes the folder name inside the open one and opens it. Raises
    // FileError (FileSystem::createFolder) when it cannot be made.
    platform::VPath createFolder(const QString& name);
    // The names shown under the open folder, in the list's order.
    QStringList subFolders() const;
    // Lists the open folder again (folders made or removed meanwhile).
    void refresh();

    // The sub-folder names of a folder as the list shows them: the folders
    // there and the aliased ones, sorted without regard to case.
    static QStringList subFoldersOf(const platform::FileSystem& fs, const platform::VPath& folder);

signals:
    // The open folder changed, by the user or by a call.
    void folderChanged(const platform::VPath& folder);

private:
    // The folder in its spelling on disk, when it exists.
    std::optional<platform::VPath> find(const platform::VPath& folder) const;
    void rebuild();

    const platform::FileSystem& fs_;
    platform::VPath folder_;
    QTreeWidgetItem* openItem_ = nullptr;  // the open folder's item
};

}  // namespace widgets
