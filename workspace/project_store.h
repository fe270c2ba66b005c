#pragma once

#include "core/settings_lines.h"
#include "platform/vpath.h"
#include "workspace/project_store_api.h"
#include "workspace/state.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace platform {
class FileSystem;
}

namespace workspace {

class PageModel;
class SystemCopies;

// What the project store asks of the window it serves: the boxes, the save
// dialog, the cursor, and the few widgets that follow the open project. The
// page list, the grid and Undo follow the page model's signals.
class ProjectStoreHost {
public:
    virtual ~ProjectStoreHost() = default;

    // The OK box.
    virtual void showMessage(const QString& text) = 0;
    // The Yes/No/Cancel box: 6, 7 or 2.
    virtual int askYesNoCancel(const QString& text) = 0;
    // The standard error box that ends a command.
    virtual void showError(const QString& text) = 0;
    // The project save dialog SaveMae; nothing when it was refused.
    virtual std::optional<platform::VPath> runSaveDialog() = 0;
    // The hourglass while the store works.
    virtual void setBusy(bool busy) = 0;

    virtual void setCaption(const QString& caption) = 0;
    // The recent-project items follow general settings lines 6 to 10.
    virtual void recentProjectsChanged() = 0;
    // Back to the grid when the storyboard is shown.
    virtual void showGridMode() = 0;
    // Paste, Paste special and the paste button.
    virtual void disablePaste() = 0;
    // The Project Properties dialog, modal; its result is not used.
    virtual void showProjectProperties() = 0;
    // The New Page command.
    virtual void runNewPage() = 0;
};

// The files of one project, side by side in its folder under one name: the
// file name of the .OVJ less its last four characters.
struct ProjectPaths {
    QString file;    // the .OVJ, as given
    QString folder;  // without a trailing backslash
    QString name;
    QString base;    // folder + "\" + name

    static ProjectPaths of(const QString& projectFile);
    platform::VPath ovj() const { return platform::VPath(file); }
    platform::VPath ini() const { return platform::VPath(base + QStringLiteral(".ini")); }
    platform::VPath ovp() const { return platform::VPath(base + QStringLiteral(".OVP")); }
    platform::VPath pmg() const { return platform::VPath(base + QStringLiteral(".PMG")); }
};

// True when the chosen file lies directly in the work folder <AppDir>\base,
// whatever the letter case; a folder below it is not the work folder.
bool IsWorkFolder(const WorkspaceState& state, const platform::VPath& file);

// The project save dialog with the work-folder rule: a file chosen in the
// work folder is refused with message 464 and the dialog offered once more;
// chosen there again, it is refused for good. No file when the dialog was
// refused or the work folder chosen twice.
struct SaveDialogChoice {
    std::optional<platform::VPath> file;
    bool workFolderTwice = false;
};
SaveDialogChoice ChooseProjectSaveFile(
    const WorkspaceState& state, const std::function<std::optional<platform::VPath>()>& runDialog,
    const std::function<void(const QString&)>& showMessage);

// Moves a path to entry 1 of the recent list (general settings lines 6-10):
// a new path pushes the others down (each line moves only when it is set,
// the fifth entry drops), a path that is entry k moves the entries above it
// down by one, entry 1 stays. Comparisons are exact.
void MoveToTopOfRecentList(core::SettingsLines& settings, const QString& path);

// The project store: a project is never edited in place. Opening copies its
// page table, settings and keywords into the work folder <AppDir>\base and
// unpacks its elements there; saving packs and copies them back, replacing
// the project files together with the .OVJ last, so a failed save leaves the
// project on disk as it was and the work still modified. Keeps the five
// recent projects in the general settings.
class ProjectStore final : public ProjectStoreApi {
public:
    ProjectStore(WorkspaceState& state, platform::FileSystem& fs, PageModel& page,
                 ProjectStoreHost& host, SystemCopies& copies);

    // A project that cannot be opened (no .OVJ or .ini, a damaged page table
    // (see PageTableDamage), a size that is not a number, a damaged pack) is
    // told in the error box, and the tool goes on with an empty untitled
    // project; the work folder receives nothing of it.
    void OpenProject(const QString& path) override;
    bool SaveProject() override;
    bool SaveProjectAs(const QString& path) override;
    void NewProject() override;
    bool ConfirmSaveBeforeOpen() override;
    void UpdateRecentAfterPrompt(bool flag) override;

    // Moves path to the top of the recent list and into line 11; the caller
    // saves the general settings.
    void AddRecentProject(const QString& path);

    bool DeferredRecentFlag() const { return deferredRecentFlag_; }
    const QString& DeferredRecentPath() const { return deferredRecentPath_; }

private:
    platform::VPath settingsPath() const;
    void closeProjectFiles();
    void loadIntoWorkFolder(const ProjectPaths& project, core::SettingsLines& settings,
                            int& width, int& height);
    // The empty untitled project; a new project also writes the template's
    // size back and tells a template it could not read.
    void becomeUntitled(bool newProject);
    core::SettingsLines newProjectSettings(bool writeTemplateBack, QString& problem);
    bool saveTo(const ProjectPaths& target);
    void reopenAfterSaving();
    void saveGeneralSettings();
    void installSystemCopies(const QString& name);
    QString caption(const QString& project) const;

    WorkspaceState& state_;
    platform::FileSystem& fs_;
    PageModel& page_;
    ProjectStoreHost& host_;
    SystemCopies& copies_;
    bool deferredRecentFlag_ = false;
    QString deferredRecentPath_;
};

}  // namespace workspace
