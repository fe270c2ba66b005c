#include "export/print_dialog.h"

#include "export/page_printouts.h"
#include "platform/prompter.h"
#include "workspace/context.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace exporting {

TFormPrint::TFormPrint(workspace::WorkspaceContext& ctx, workspace::StoryboardBuilder storyboard,
                       QWidget* parent)
    : QDialog(parent), ctx_(ctx), storyboard_(std::move(storyboard)) {
    setObjectName(QStringLiteral("TFormPrint"));
    setWindowTitle(QStringLiteral("Print"));
    auto* layout = new QVBoxLayout(this);

    GroupBox1 = new QGroupBox(QStringLiteral("Project Pages"), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    auto* pages = new QVBoxLayout(GroupBox1);
    pages->addWidget(new QLabel(QStringLiteral("Choose the pages you wish to print... ?"), GroupBox1));
    RadioButton1 = new QRadioButton(QStringLiteral("this page only."), GroupBox1);
    RadioButton1->setObjectName(QStringLiteral("RadioButton1"));
    RadioButton1->setChecked(true);
    RadioButton2 = new QRadioButton(QStringLiteral("all pages."), GroupBox1);
    RadioButton2->setObjectName(QStringLiteral("RadioButton2"));
    pages->addWidget(RadioButton1);
    pages->addWidget(RadioButton2);
    layout->addWidget(GroupBox1);

    // Out of the layout and of the visible area.
    GroupBox2 = new QGroupBox(QStringLiteral("Mode"), this);
    GroupBox2->setObjectName(QStringLiteral("GroupBox2"));
    auto* mode = new QVBoxLayout(GroupBox2);
    mode->addWidget(new QLabel(QStringLiteral("Souhaitez-vous imprimer... ?"), GroupBox2));
    RadioButton3 = new QRadioButton(QStringLiteral("en mode texte."), GroupBox2);
    RadioButton3->setObjectName(QStringLiteral("RadioButton3"));
    RadioButton3->setChecked(true);
    RadioButton4 = new QRadioButton(QStringLiteral("en mode storyboard."), GroupBox2);
    RadioButton4->setObjectName(QStringLiteral("RadioButton4"));
    mode->addWidget(RadioButton3);
    mode->addWidget(RadioButton4);
    GroupBox2->adjustSize();
    GroupBox2->move(-1000, 0);

    auto* row = new QHBoxLayout;
    BitBtn1 = new QPushButton(QStringLiteral("OK"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setDefault(true);
    BitBtn2 = new QPushButton(QStringLiteral("Cancel"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    row->addStretch(1);
    row->addWidget(BitBtn1);
    row->addWidget(BitBtn2);
    layout->addLayout(row);
    connect(BitBtn1, &QPushButton::clicked, this, &TFormPrint::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

void TFormPrint::BitBtn1Click() {
    PagePrintouts printouts(ctx_, storyboard_);
    const bool textMode = RadioButton3->isChecked();
    if (RadioButton1->isChecked()) {
        if (textMode) {
            printouts.PrintPageListing();
        } else {
            GroupBox1->hide();
            printouts.PrintPageStoryboard();
        }
    } else if (textMode) {
        printouts.PrintAllPagesListing();
    }
    accept();
}

void ShowPrintDialog(workspace::WorkspaceContext& ctx, workspace::StoryboardBuilder storyboard) {
    TFormPrint dialog(ctx, std::move(storyboard), ctx.dialogParent());
    ctx.prompter.runModal(dialog);
}

}  // namespace exporting
