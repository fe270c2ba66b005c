#include "workspace/store_host.h"

#include "platform/prompter.h"
#include "platform/screen.h"
#include "widgets/message_boxes.h"
#include "workspace/commands.h"
#include "workspace/main_window.h"

namespace workspace {

void MainWindowStoreHost::showMessage(const QString& text) {
    widgets::ShowMessageOk(*window_.services().prompter, text);
}

int MainWindowStoreHost::askYesNoCancel(const QString& text) {
    return widgets::AskYesNoCancel(*window_.services().prompter, text);
}

void MainWindowStoreHost::showError(const QString& text) {
    window_.services().prompter->errorBox(text);
}

std::optional<platform::VPath> MainWindowStoreHost::runSaveDialog() {
    return window_.services().prompter->chooseSaveFile(window_.saveDialogOptions());
}

void MainWindowStoreHost::setBusy(bool busy) {
    if (auto* cursor = window_.services().cursor) {
        cursor->setOverride(busy ? platform::CursorShape::Busy : platform::CursorShape::Default);
    }
}

void MainWindowStoreHost::setCaption(const QString& caption) { window_.setWindowTitle(caption); }

void MainWindowStoreHost::recentProjectsChanged() { window_.refreshRecentCaptions(); }

void MainWindowStoreHost::showGridMode() {
    if (window_.commands().storyboardMode()) {
        window_.commands().PageClick(QStringLiteral("BGrille"));
    }
}

void MainWindowStoreHost::disablePaste() {
    window_.setPasteEnabled(false);
}

void MainWindowStoreHost::showProjectProperties() { window_.commands().Paramtreduprojet1Click(); }

void MainWindowStoreHost::runNewPage() { window_.commands().PageClick(QStringLiteral("BNewPage")); }

}  // namespace workspace
