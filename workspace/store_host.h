#pragma once

#include "workspace/project_store.h"

namespace workspace {

class TSommaire;

// The main window as the project store sees it: its boxes and save dialog
// through the window's prompter, its caption, recent-project items, mode,
// paste commands and the Project Properties dialog of its commands.
class MainWindowStoreHost final : public ProjectStoreHost {
public:
    explicit MainWindowStoreHost(TSommaire& window) : window_(window) {}

    void showMessage(const QString& text) override;
    int askYesNoCancel(const QString& text) override;
    void showError(const QString& text) override;
    std::optional<platform::VPath> runSaveDialog() override;
    void setBusy(bool busy) override;
    void setCaption(const QString& caption) override;
    void recentProjectsChanged() override;
    void showGridMode() override;
    void disablePaste() override;
    void showProjectProperties() override;
    void runNewPage() override;

private:
    TSommaire& window_;
};

}  // namespace workspace
