#pragma once

#include "workspace/storyboard_items.h"

#include <QDialog>

class QGroupBox;
class QPushButton;
class QRadioButton;

namespace workspace {
class WorkspaceContext;
}

namespace exporting {

// The "Print" dialog: this page or all pages, as text or as storyboard (the
// mode group lies out of the mouse's reach). OK prints, then closes.
class TFormPrint : public QDialog {
    Q_OBJECT
public:
    TFormPrint(workspace::WorkspaceContext& ctx, workspace::StoryboardBuilder storyboard,
               QWidget* parent = nullptr);

    QGroupBox *GroupBox1 = nullptr, *GroupBox2 = nullptr;
    QRadioButton *RadioButton1 = nullptr, *RadioButton2 = nullptr, *RadioButton3 = nullptr,
                 *RadioButton4 = nullptr;
    QPushButton *BitBtn1 = nullptr, *BitBtn2 = nullptr;

    void BitBtn1Click();

private:
    workspace::WorkspaceContext& ctx_;
    workspace::StoryboardBuilder storyboard_;
};

// The Print command's hook: the dialog, modal through ctx.prompter.
void ShowPrintDialog(workspace::WorkspaceContext& ctx, workspace::StoryboardBuilder storyboard);

}  // namespace exporting
