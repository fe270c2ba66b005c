#pragma once

#include "platform/services.h"
#include "workspace/command_hooks.h"
#include "workspace/context.h"
#include "workspace/transition_lists.h"

#include <QStringList>

namespace workspace::testing {

// The context of a dialog tested without the main window: the test's
// state, services and page model. It records the help pages and the write
// failures it was given, answers the page chooser with chosenPage, fills
// transition lists without thumbnails and offers hooks of its own.
class FakeWorkspaceContext final : public WorkspaceContext {
public:
    FakeWorkspaceContext(WorkspaceState& state, const platform::Services& services, PageModel& page)
        : WorkspaceContext(state, services, page) {}

    void openHelp(const QString& frenchPage, const QString& englishPage) override {
        helpOpened << HelpPagePath(state, frenchPage, englishPage).text();
    }
    int choosePage() override {
        state.ChosenPage = chosenPage;
        return state.ChosenPage;
    }
    void FillTransitionCombo(QComboBox& combo) override {
        workspace::FillTransitionCombo(combo, state, {});
    }
    void FillTransitionNames(QComboBox& combo) override {
        workspace::FillTransitionNames(combo, state);
    }
    QWidget* dialogParent() override { return nullptr; }
    CommandHooks& hooks() override { return commandHooks; }
    void closeAfterWriteFailure(const QString& message) override { writeFailures << message; }

    QStringList helpOpened;
    int chosenPage = 0;
    CommandHooks commandHooks;
    QStringList writeFailures;
};

}  // namespace workspace::testing
