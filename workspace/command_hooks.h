#pragma once

#include "workspace/storyboard_items.h"
#include "workspace/external_programs.h"

#include <functional>
#include <optional>

class QListWidget;

namespace workspace {

class WorkspaceContext;

// The windows of the commands that other parts of the tool provide, set by
// the program's wiring. Each hook runs its window modally over
// ctx.dialogParent(), through ctx.prompter, and gets the context the
// command ran in: an element dialog reaches the positioning window as
// ctx.hooks().PositionEditor(ctx). An empty hook does nothing.
struct CommandHooks {
    // TForm26; with a program, its browse button is clicked before the
    // dialog shows.
    std::function<void(WorkspaceContext&, std::optional<ExternalProgram>)> GeneralProperties;
    std::function<void(WorkspaceContext&)> ProjectProperties;  // TFParaProjet
    std::function<void(WorkspaceContext&)> Print;              // TFormPrint
    std::function<void(WorkspaceContext&)> RunExportDialogs;   // TFCreerLog, TFCreation, TFCopyLog
    std::function<void(WorkspaceContext&)> ProjectFiles;       // TForm28
    std::function<void(WorkspaceContext&)> KeywordList;        // TForm23
    std::function<void(WorkspaceContext&)> About;              // TAboutBox
    // The positioning window TForm200, with PosiRecordIndex set; it leaves
    // PosiChanged and LastModalResult.
    std::function<void(WorkspaceContext&)> PositionEditor;
    // The storyboard: builds the list of the current page from its journal
    // (the list is empty and shown when it is called), clears what the list
    // keeps beside its items, and opens the list's current item (the View
    // Element command in storyboard mode).
    std::function<void(WorkspaceContext&, QListWidget&)> BuildPageListView;
    std::function<void(WorkspaceContext&)> ClearPageListView;
    std::function<void(WorkspaceContext&)> OpenCurrentListItem;
    // The storyboard's items of a page, built without the list (what the
    // storyboard printout prints); empty until the storyboard is
    // registered.
    StoryboardBuilder StoryboardItems;
};

}  // namespace workspace
