#pragma once

#include "workspace/context.h"

namespace workspace {

class TSommaire;

// The main window as its dialogs see it (WorkspaceContext): its state,
// services (with the window's prompter) and page model, its help, page
// chooser, transition lists and command hooks, and its close after a write
// failure.
class MainWindowContext final : public WorkspaceContext {
public:
    explicit MainWindowContext(TSommaire& window);

    void openHelp(const QString& frenchPage, const QString& englishPage) override;
    int choosePage() override;
    void FillTransitionCombo(QComboBox& combo) override;
    void FillTransitionNames(QComboBox& combo) override;
    QWidget* dialogParent() override;
    CommandHooks& hooks() override;
    void closeAfterWriteFailure(const QString& message) override;

private:
    TSommaire& window_;
};

}  // namespace workspace
