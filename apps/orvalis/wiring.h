#pragma once

#include "workspace/project_store.h"
#include "workspace/system_copies.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

namespace platform {
class FileSystem;
class NativePath;
struct Services;
}  // namespace platform

namespace workspace {
class MainWindowStoreHost;
class TSommaire;
}  // namespace workspace

namespace orvalis {

// The program folder as the system's code spells paths ("C:\opt\orvalis",
// "C:" for a drive's root), from the native folder of the program file;
// nothing when that folder is on no drive.
std::optional<QString> ProgramFolder(const platform::FileSystem& fs,
                                     const platform::NativePath& nativeFolder);

// What the program registers on a main window: the media search of its
// commands (the media toolbox over the window's drive state, so Open Media,
// the external programs and the tutorial find the cells' media on the
// drives), and, as they are built, the element dialogs and the windows of
// the other commands. Until one is registered, a row opens a stand-in that
// can only be cancelled and that command does nothing.
// copies: the system copies the project properties make and remove.
void WireMainWindow(workspace::TSommaire& window, workspace::SystemCopies& copies);

// The authoring tool as the program puts it together: the main window over
// the program's services, the project store it opens and saves through,
// and the wiring above. main() and the tests make the same one.
class AuthoringTool {
public:
    AuthoringTool(const platform::Services& services, const QString& appDir,
                  const QStringList& arguments);
    ~AuthoringTool();
    AuthoringTool(const AuthoringTool&) = delete;
    AuthoringTool& operator=(const AuthoringTool&) = delete;

    workspace::TSommaire& window() { return *window_; }
    workspace::ProjectStore& store() { return *store_; }

private:
    std::unique_ptr<workspace::TSommaire> window_;
    std::unique_ptr<workspace::MainWindowStoreHost> storeHost_;
    workspace::SystemFolderCopies systemCopies_;
    std::unique_ptr<workspace::ProjectStore> store_;
};

}  // namespace orvalis
