#pragma once

#include "platform/vpath.h"
#include "workspace/state.h"

#include <functional>

namespace platform {
class FileSystem;
class Prompter;
}  // namespace platform

namespace workspace {

class PageModel;

// The path of a window's help page: <AppDir>\aide\aide_france\aideovp\<fr>
// when the language is exactly "FRENCH", else
// <AppDir>\aide\aide_us\aideovp_us\<en>.
inline platform::VPath HelpPagePath(const WorkspaceState& state, const QString& frenchPage,
                                    const QString& englishPage) {
    if (state.Language == QStringLiteral("FRENCH")) {
        return platform::VPath(state.AppDir + QStringLiteral("\\aide\\aide_france\\aideovp\\") +
                               frenchPage);
    }
    return platform::VPath(state.AppDir + QStringLiteral("\\aide\\aide_us\\aideovp_us\\") +
                           englishPage);
}

// What the workspace's dialogs share: the page state, the file system, the
// prompter for every modal window and the page model. Built by the main
// window and passed by reference.
struct WorkspaceContext {
    WorkspaceState& state;
    const platform::FileSystem& fs;
    platform::Prompter& prompter;
    PageModel& page;
    // Opens a help page with the desktop (maximised where the desktop
    // allows); the result is not looked at.
    std::function<void(const platform::VPath&)> openDocument;

    QString msg(int n) const { return state.GetLangText(n); }
    void openHelp(const QString& frenchPage, const QString& englishPage) const {
        if (openDocument) {
            openDocument(HelpPagePath(state, frenchPage, englishPage));
        }
    }
};

}  // namespace workspace
