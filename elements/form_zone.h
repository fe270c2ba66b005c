#pragma once

#include "elements/dialog_parts.h"
#include "elements/element_dialog.h"

namespace elements {

// The hot zone dialog, "Create a hot-zone": an invisible rectangle of rows
// 50 to 59 with an action, run by a click in it or by its appearance.
class TFormZone final : public ElementDialog {
    Q_OBJECT
public:
    static constexpr auto kObjectName = "FormZone";

    explicit TFormZone(workspace::WorkspaceContext& ctx, QWidget* parent = nullptr);

    QLineEdit* Edit2 = nullptr;  // Left
    QLineEdit* Edit3 = nullptr;  // Top
    QLineEdit* Edit4 = nullptr;  // Width
    QLineEdit* Edit5 = nullptr;  // Height
    QPushButton* Button1 = nullptr;

protected:
    void fillLists() override;
    void loadRecord(const core::TElementRecord& record) override;
    void loadNew() override;
    bool checks() override { return true; }
    QString cellTextOfMode() const override;
    bool modeIsFile() const override { return false; }
    void fillRecord(core::TElementRecord& record) override;
    HelpPage helpPage() const override { return kZoneHelp; }
};

}  // namespace elements
