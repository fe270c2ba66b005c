#include "workspace/system_copies.h"

#include "core/copy_set.h"
#include "platform/desktop_integration.h"
#include "platform/errors.h"
#include "platform/fs.h"
#include "platform/processes.h"
#include "workspace/project_store.h"
#include "workspace/state.h"

namespace workspace {

bool SystemFolderCopies::exists(const QString& file) const {
    if (!folder_) {
        return false;
    }
    try {
        return fs_.isFile(folder_->path(fs_).child(file));
    } catch (const platform::Error&) {
        return false;
    }
}

bool SystemFolderCopies::screenSaverCopyExists(const QString& name) const {
    return exists(name + QStringLiteral(".scr"));
}

bool SystemFolderCopies::startupCopyExists(const QString& name) const {
    return exists(name + QStringLiteral(".exe"));
}

bool SystemFolderCopies::settingsCopyExists(const QString& name) const {
    return exists(name + QStringLiteral(".ini"));
}

void SystemFolderCopies::make(const QString& name, const QString& extension) {
    if (!folder_) {
        return;
    }
    if (!core::IsValidCopyName(name)) {
        throw platform::FileError(QStringLiteral("Not a name for a system copy: ") + name);
    }
    const platform::VPath appDir(state_.AppDir);
    core::CopySetSources sources;
    sources.player = platform::programPath(fs_, appDir, QStringLiteral("runorva.exe"));
    if (!fs_.isFile(sources.player)) {
        throw platform::FileError(QStringLiteral("Cannot find ") + sources.player.text());
    }
    sources.langTable = appDir.child(QStringLiteral("rlang.asc"));
    sources.resources = appDir.child(QStringLiteral("runorva.res"));
    sources.settings = ProjectPaths::of(state_.ProjectFileName).ini();
    const core::CopySetResult result = core::MakeCopySet(fs_, folder_->path(fs_), name, extension,
                                                         sources, state_.ProjectSettings);
    if (result.failedCount > 0) {
        throw platform::FileError(QStringLiteral("Cannot copy ") + result.firstFailed);
    }
}

void SystemFolderCopies::makeScreenSaverCopies(const QString& name) {
    make(name, QStringLiteral(".scr"));
}

void SystemFolderCopies::makeStartupCopies(const QString& name) {
    make(name, QStringLiteral(".exe"));
}

void SystemFolderCopies::writeStartupValue(const QString& name) {
    if (!folder_ || !autostart_) {
        return;
    }
    core::SetStartupEntry(*autostart_, folder_->path(fs_), name);
}

void SystemFolderCopies::remove(const QString& file) {
    if (folder_ && exists(file)) {
        core::RemoveSystemFile(fs_, folder_->path(fs_), file);
    }
}

void SystemFolderCopies::removeScreenSaverCopy(const QString& name) {
    remove(name + QStringLiteral(".scr"));
}

void SystemFolderCopies::removeStartupCopy(const QString& name) {
    remove(name + QStringLiteral(".exe"));
}

void SystemFolderCopies::removeResources(const QString& name) {
    remove(name + QStringLiteral(".res"));
}

void SystemFolderCopies::removeSettingsCopy(const QString& name) {
    remove(name + QStringLiteral(".ini"));
}

void SystemFolderCopies::removeStartupValue(const QString& name) {
    if (autostart_) {
        core::RemoveStartupEntry(*autostart_, name);
    }
}

}  // namespace workspace
