#include "workspace/element_dialogs.h"

#include "workspace/context.h"
#include "workspace/element_dialog_stand_in.h"

namespace workspace {

void ElementDialogRegistry::add(ElementDialogClass dialog, ElementDialogFactory factory) {
    factories_[dialog] = std::move(factory);
}

std::unique_ptr<QDialog> ElementDialogRegistry::create(ElementDialogClass dialog,
                                                       WorkspaceContext& ctx) const {
    const auto it = factories_.find(dialog);
    if (it != factories_.end() && it->second) {
        return it->second(ctx);
    }
    return std::make_unique<ElementDialogStandIn>(dialog, ctx.dialogParent());
}

}  // namespace workspace
