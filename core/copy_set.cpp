#include "core/copy_set.h"

#include "platform/desktop_integration.h"
#include "platform/errors.h"

namespace core {

namespace {

using platform::VPath;

void copyOne(const platform::FileSystem& fs, const VPath& from, const VPath& to,
             platform::CopyPermissions permissions, CopySetResult& result) {
    if (from.isEmpty() || !fs.isFile(from)) {
        return;
    }
    try {
        fs.copyFile(from, to, true, permissions);
    } catch (const platform::Error&) {
        if (result.failedCount++ == 0) {
            result.firstFailed = to.text();
        }
    }
}

}  // namespace

CopySetResult MakeCopySet(const platform::FileSystem& fs, const VPath& systemFolder,
                          const QString& name, const QString& extension,
                          const CopySetSources& sources, const SettingsLines& settingsText) {
    CopySetResult result;
    const VPath player = systemFolder.child(name + extension);
    copyOne(fs, sources.player, player, platform::CopyPermissions::MakeExecutable, result);
    copyOne(fs, sources.langTable, systemFolder.child(QStringLiteral("rlang.asc")),
            platform::CopyPermissions::KeepSource, result);
    copyOne(fs, sources.resources, systemFolder.child(name + QStringLiteral(".res")),
            platform::CopyPermissions::KeepSource, result);
    if (!sources.settings.isEmpty() && fs.isFile(sources.settings)) {
        const VPath settings = systemFolder.child(name + QStringLiteral(".ini"));
        const int before = result.failedCount;
        copyOne(fs, sources.settings, settings, platform::CopyPermissions::KeepSource, result);
        if (result.failedCount == before) {
            try {
                fs.clearReadOnly(settings);
                settingsText.save(fs, settings);
            } catch (const platform::Error&) {
                if (result.failedCount++ == 0) {
                    result.firstFailed = settings.text();
                }
            }
        }
    }
    result.playerInPlace = fs.isFile(player);
    return result;
}

bool RemoveCopy(const platform::FileSystem& fs, const VPath& systemFolder, const QString& name,
                const QString& extension) {
    return fs.deleteFile(systemFolder.child(name + extension));
}

bool RemoveSystemFile(const platform::FileSystem& fs, const VPath& systemFolder,
                      const QString& file) {
    const VPath path = systemFolder.child(file);
    if (!fs.exists(path)) {
        return false;
    }
    if (!fs.deleteFile(path)) {
        throw platform::FileError(QStringLiteral("Cannot delete ") + path.text());
    }
    return true;
}

void RemoveStartupEntry(platform::Autostart& autostart, const QString& name) {
    autostart.remove(name);
}

void SetStartupEntry(platform::Autostart& autostart, const VPath& systemFolder,
                     const QString& name) {
    autostart.set(name, systemFolder.child(name + QStringLiteral(".exe")));
}

bool IsValidCopyName(const QString& name) {
    if (name.isEmpty() || name == u"." || name == u"..") {
        return false;
    }
    for (const QChar c : name) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f || c == u'\\' || c == u'/') {
            return false;
        }
    }
    return true;
}

}  // namespace core
