#pragma once

#include "platform/vpath.h"
#include "workspace/state.h"

#include <QString>

class QComboBox;
class QWidget;

namespace platform {
class FileSystem;
class Prompter;
struct Services;
}  // namespace platform

namespace workspace {

struct CommandHooks;
class PageModel;

// The path of a window's help page: <AppDir>\aide\aide_france\aideovp\<fr>
// when the language is exactly "FRENCH", else
// <AppDir>\aide\aide_us\aideovp_us\<en>.
platform::VPath HelpPagePath(const WorkspaceState& state, const QString& frenchPage,
                             const QString& englishPage);

// What a dialog of the authoring tool gets from the tool: the page state,
// the services, the page model of the open project, and the tool's own
// windows and lists behind small calls. The main window makes one and
// passes it by reference to every dialog it opens, to the element dialog
// factories and to the command hooks; tests make their own. It holds no
// widget, so the dialogs' logic may be built against it in the model
// library.
//
// Every modal window goes through prompter (the services' prompter): the
// tool gives the focus back to its grid when the last of them ends, and a
// test answers each one from a script.
class WorkspaceContext {
public:
    virtual ~WorkspaceContext() = default;
    WorkspaceContext(const WorkspaceContext&) = delete;
    WorkspaceContext& operator=(const WorkspaceContext&) = delete;

    WorkspaceState& state;
    // The file system, prompter, cursor, processes, shell, clock... of the
    // tool. fs and prompter are *services.fs and *services.prompter.
    const platform::Services& services;
    const platform::FileSystem& fs;
    platform::Prompter& prompter;
    PageModel& page;

    QString msg(int n) const { return state.GetLangText(n); }

    // Opens the help page of a window (HelpPagePath) with the desktop; a
    // page that cannot be opened is told in the OK box with its path.
    virtual void openHelp(const QString& frenchPage, const QString& englishPage) = 0;
    // The page chooser TFormpage, modal: the page picked is left in
    // state.ChosenPage and returned, 0 for Cancel.
    virtual int choosePage() = 0;
    // The transition list: the 39 transition names of messages 220 to 258,
    // each with its thumbnail under kTransitionThumbnailRole
    // (FillTransitionCombo) or the names alone (FillTransitionNames). What
    // the combo box held before is gone.
    virtual void FillTransitionCombo(QComboBox& combo) = 0;
    virtual void FillTransitionNames(QComboBox& combo) = 0;
    // The window a dialog is made over (the main window; none in tests).
    virtual QWidget* dialogParent() = 0;
    // The windows of the other commands (general properties, positioning,
    // ...), as the program registered them.
    virtual CommandHooks& hooks() = 0;
    // A write of the page files failed (messages 12 and 14): the message is
    // shown at once, and the tool closes through its usual close question
    // and save prompt once every modal window has ended, so the author may
    // still save the project elsewhere. The caller ends its work normally.
    virtual void closeAfterWriteFailure(const QString& message) = 0;

protected:
    // services.fs and services.prompter must be set.
    WorkspaceContext(WorkspaceState& state, const platform::Services& services, PageModel& page);
};

}  // namespace workspace
