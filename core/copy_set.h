#pragma once

#include "core/settings_lines.h"
#include "platform/fs.h"
#include "platform/vpath.h"

#include <QString>

namespace platform {
class Autostart;
}

namespace core {

// The files one copy set takes from its source: the player, the language
// table, the resource file and the presentation settings. A source that does
// not exist is skipped.
struct CopySetSources {
    platform::VPath player;     // <source>\<name>.exe or the tool's runorva.exe
    platform::VPath langTable;  // rlang.asc
    platform::VPath resources;  // <name>.res or runorva.res
    platform::VPath settings;   // <name>.ini
};

// What one copy set did. A copy that failed is counted and the first one
// named, so the caller can say so instead of reporting success.
struct CopySetResult {
    int failedCount = 0;
    QString firstFailed;     // the target of the first failed copy
    bool playerInPlace = false;  // <system>\<name><extension> exists afterwards
};

// The copies of one set in the system folder, each overwriting:
//   <system>\<name><extension>  from sources.player, executable even when
//                               the source lost its execute bit;
//   <system>\rlang.asc          from sources.langTable;
//   <system>\<name>.res         from sources.resources;
//   <system>\<name>.ini         sources.settings copied, made writable, then
//                               written over with settingsText.
// extension is ".scr" (the screen saver) or ".exe" (the start-up copy).
// name must pass IsValidCopyName(); the caller checks it first.
CopySetResult MakeCopySet(const platform::FileSystem& fs, const platform::VPath& systemFolder,
                          const QString& name, const QString& extension,
                          const CopySetSources& sources, const SettingsLines& settingsText);

// Removes <system>\<name><extension>; false when it was not there or could
// not be removed.
bool RemoveCopy(const platform::FileSystem& fs, const platform::VPath& systemFolder,
                const QString& name, const QString& extension);

// Removes <system>\<file> when it is there; raises platform::FileError when
// it is there and cannot be removed. True when a file was removed.
bool RemoveSystemFile(const platform::FileSystem& fs, const platform::VPath& systemFolder,
                      const QString& file);

// The start-up entry of a set: <name> starts <system>\<name>.exe.
void SetStartupEntry(platform::Autostart& autostart, const platform::VPath& systemFolder,
                     const QString& name);

// Removes the start-up entry <name>; nothing happens when there is none.
// Raises platform::Error when it cannot be removed.
void RemoveStartupEntry(platform::Autostart& autostart, const QString& name);

// A name the system folder and the start-up entry may carry: not empty, no
// control character, no path separator, not "." or "..".
bool IsValidCopyName(const QString& name);

}  // namespace core
