#pragma once

#include "workspace/element_dialog_table.h"

#include <QDialog>
#include <functional>
#include <map>
#include <memory>

namespace workspace {

class WorkspaceContext;

// Makes one element dialog, over ctx.dialogParent(). The dialog edits the
// cell that CurrentRow, CurrentCol and CellHasElement name, writes the
// element itself (a write failure goes to ctx.closeAfterWriteFailure), and
// ends with 6 when it wrote it, leaving the cell's text in CellText. The
// command that opened it runs it through ctx.prompter and keeps the
// context for as long as the dialog lives.
using ElementDialogFactory = std::function<std::unique_ptr<QDialog>(WorkspaceContext&)>;

// The dialog of each row kind, registered by the program's wiring
// (window.commands().elementDialogs().add(ElementDialogClass::FormVis,
// ...)). A class without a dialog yet gets the stand-in
// (ElementDialogStandIn), which can only be cancelled.
class ElementDialogRegistry {
public:
    void add(ElementDialogClass dialog, ElementDialogFactory factory);
    bool has(ElementDialogClass dialog) const { return factories_.count(dialog) != 0; }
    std::unique_ptr<QDialog> create(ElementDialogClass dialog, WorkspaceContext& ctx) const;

private:
    std::map<ElementDialogClass, ElementDialogFactory> factories_;
};

}  // namespace workspace
