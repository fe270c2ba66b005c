#include "workspace/window_context.h"

#include "platform/prompter.h"
#include "widgets/message_boxes.h"
#include "workspace/commands.h"
#include "workspace/main_window.h"
#include "workspace/page_dialogs.h"
#include "workspace/transition_lists.h"

namespace workspace {

MainWindowContext::MainWindowContext(TSommaire& window)
    : WorkspaceContext(window.state(), window.services(), window.page()), window_(window) {}

void MainWindowContext::openHelp(const QString& frenchPage, const QString& englishPage) {
    window_.openHelp(frenchPage, englishPage);
}

int MainWindowContext::choosePage() {
    state.ChosenPage = 0;
    TFormpage chooser(*this, dialogParent());
    if (prompter.runModal(chooser) != widgets::ResultYes) {
        state.ChosenPage = 0;
    }
    return state.ChosenPage;
}

void MainWindowContext::FillTransitionCombo(QComboBox& combo) {
    workspace::FillTransitionCombo(combo, state, window_.transitionThumbnails());
}

void MainWindowContext::FillTransitionNames(QComboBox& combo) {
    workspace::FillTransitionNames(combo, state);
}

QWidget* MainWindowContext::dialogParent() { return &window_; }

CommandHooks& MainWindowContext::hooks() { return window_.commands().hooks(); }

void MainWindowContext::closeAfterWriteFailure(const QString& message) {
    window_.closeAfterWriteFailure(message);
}

}  // namespace workspace
