#pragma once

#include <QString>

namespace workspace {

// The project store as the main window's start-up, shut-down and commands
// reach it.
class ProjectStoreApi {
public:
    virtual ~ProjectStoreApi() = default;

    // Opens an existing project file (.OVJ) into the work folder.
    virtual void OpenProject(const QString& path) = 0;
    // Saves the named project under its name; false when the save failed
    // (the failure has been reported and the project stays modified).
    virtual bool SaveProject() = 0;
    // Saves under a new path; false when it did not save.
    virtual bool SaveProjectAs(const QString& path) = 0;
    // An empty untitled project.
    virtual void NewProject() = 0;
    // The save prompt before a recent project opens (message 92); false when
    // the project must not be opened.
    virtual bool ConfirmSaveBeforeOpen() = 0;
    // The recent-list update that a save as inside that prompt postponed;
    // flag: no project was opened, line 11 takes the saved path.
    virtual void UpdateRecentAfterPrompt(bool flag) = 0;
};

}  // namespace workspace
