#include "workspace/grid_commands.h"

#include "platform/errors.h"
#include "platform/prompter.h"
#include "widgets/message_boxes.h"
#include "workspace/main_window.h"
#include "workspace/page_grid.h"

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace workspace {

TFormCollSpec::TFormCollSpec(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FormCollSpec"));
    setWindowTitle(QStringLiteral("Paste Special"));
    Label1 = new QLabel(QStringLiteral("The cell must not be empty."), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    GroupBox1 =
        new QGroupBox(QStringLiteral("Apply attributes from the clipboard to this element"), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    auto box = [this](const char* name, const QString& caption) {
        auto* check = new QCheckBox(caption, GroupBox1);
        check->setObjectName(QLatin1String(name));
        check->setChecked(true);
        return check;
    };
    CheckBox1 = box("CheckBox1", QStringLiteral("file name, position and text attributes"));
    CheckBox2 = box("CheckBox2", QStringLiteral("effect, mode, speed, fading and insertion"));
    CheckBox3 = box("CheckBox3", QStringLiteral("action"));
    auto* groupLayout = new QVBoxLayout(GroupBox1);
    groupLayout->addWidget(CheckBox1);
    groupLayout->addWidget(CheckBox2);
    groupLayout->addWidget(CheckBox3);

    BitBtn1 = new QPushButton(QStringLiteral("OK"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setDefault(true);
    BitBtn2 = new QPushButton(QStringLiteral("Cancel"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    connect(BitBtn1, &QPushButton::clicked, this, &TFormCollSpec::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, [this] { done(widgets::ResultCancel); });

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(GroupBox1);
    layout->addLayout(buttons);
}

PasteGroups TFormCollSpec::groups() const {
    return {CheckBox1->isChecked(), CheckBox2->isChecked(), CheckBox3->isChecked()};
}

void TFormCollSpec::BitBtn1Click() {
    done(widgets::ResultOk);
}

GridCommands::GridCommands(TSommaire& window)
    : QObject(nullptr), window_(window), editor_(window.page()) {
    connect(&editor_, &GridEditor::pasteEnabledChanged, &window_, &TSommaire::setPasteEnabled);
    connect(&editor_, &GridEditor::pastePageEnabledChanged, window_.CollerPage1,
            &QAction::setEnabled);
    connect(&editor_, &GridEditor::progressStarted, this, [this](int maximum) {
        window_.ProgressBar1->setRange(0, maximum);
        window_.ProgressBar1->setValue(0);
        window_.ProgressBar1->setVisible(true);
    });
    connect(&editor_, &GridEditor::progressAdvanced, window_.ProgressBar1, &QProgressBar::setValue);
    connect(&editor_, &GridEditor::progressFinished, this,
            [this] { window_.ProgressBar1->setVisible(false); });
    connectCommands();
}

void GridCommands::connectCommands() {
    auto& w = window_;
    for (QAction* a : {w.Toutselec1, w.SelecL, w.SelecC}) {
        connect(a, &QAction::triggered, this, [this, a] { Toutselec1Click(a->objectName()); });
    }
    for (QAction* a : {w.Supprimer1, w.SupprLig, w.SupprCol}) {
        connect(a, &QAction::triggered, this, [this, a] { Supprimer1Click(a->objectName()); });
    }
    for (QAction* a : {w.Copier1, w.Couper1, w.InsCol, w.SupprCol2}) {
        connect(a, &QAction::triggered, this, [this, a] { Copier1Click(a->objectName()); });
    }
    connect(w.Dfaire1, &QAction::triggered, this, &GridCommands::Dfaire1Click);
    connect(w.Coller1, &QAction::triggered, this,
            [this] { Coller1Click(QStringLiteral("Coller1")); });
    connect(w.Collspec1, &QAction::triggered, this, &GridCommands::Collspec1Click);
    connect(w.BCouper, &QPushButton::clicked, this, &GridCommands::BCouperClick);
    connect(w.BColler, &QPushButton::clicked, this, &GridCommands::BCollerClick);
    connect(w.CopierPage1, &QAction::triggered, this, &GridCommands::CopierPage1Click);
    connect(w.CollerPage1, &QAction::triggered, this, &GridCommands::CollerPage1Click);
    connect(w.SupprimerPage1, &QAction::triggered, this, &GridCommands::SupprimerPage1Click);
}

bool GridCommands::editCommandsAvailable() const {
    return window_.EditMenu->menuAction()->isEnabled();
}

void GridCommands::run(const std::function<void()>& command) {
    try {
        command();
    } catch (const platform::Error& e) {
        window_.ProgressBar1->setVisible(false);
        window_.services().prompter->errorBox(e.message());
    }
}

QRect GridCommands::selection() const {
    return window_.StringGrid1->selectionRect();
}

void GridCommands::Toutselec1Click(const QString& variant) {
    if (!editCommandsAvailable()) {
        return;
    }
    const auto& s = window_.state();
    const QRect r = GridEditor::SelectionFor(variant, s.CurrentCol, s.CurrentRow);
    window_.StringGrid1->selectCells(r.left(), r.top(), r.right(), r.bottom());
}

void GridCommands::Supprimer1Click(const QString& variant) {
    if (!editCommandsAvailable()) {
        return;
    }
    run([&] { editor_.ClearCells(variant, selection()); });
}

void GridCommands::Dfaire1Click() {
    if (!editCommandsAvailable() || !window_.Dfaire1->isEnabled()) {
        return;
    }
    run([&] { editor_.UndoPage(); });
}

void GridCommands::Copier1Click(const QString& variant) {
    if (!editCommandsAvailable()) {
        return;
    }
    run([&] {
        if (variant == QStringLiteral("InsCol")) {
            editor_.InsertColumn(selection());
        } else if (variant == QStringLiteral("SupprCol2")) {
            editor_.DeleteColumn(selection());
        } else {
            const bool cut =
                variant == QStringLiteral("Couper1") || variant == QStringLiteral("BCouper");
            editor_.CopyCells(selection(), cut);
        }
    });
}

void GridCommands::Coller1Click(const QString& /*variant*/) {
    if (!editCommandsAvailable() || !window_.Coller1->isEnabled()) {
        return;
    }
    run([&] { editor_.PasteCells(selection()); });
}

void GridCommands::Collspec1Click() {
    if (!editCommandsAvailable() || !window_.Collspec1->isEnabled() ||
        window_.state().CurrentPage == 0) {
        return;
    }
    TFormCollSpec dialog(&window_);
    if (window_.services().prompter->runModal(dialog) != widgets::ResultOk) {
        return;
    }
    const PasteGroups groups = dialog.groups();
    run([&] { editor_.PasteCells(selection(), groups); });
}

void GridCommands::BCouperClick() {
    Copier1Click(QStringLiteral("BCouper"));
}

void GridCommands::BCollerClick() {
    if (window_.Coller1->isEnabled()) {
        Coller1Click(QStringLiteral("BColler"));
    }
}

void GridCommands::CopierPage1Click() {
    run([&] { editor_.CopyPage(); });
}

void GridCommands::CollerPage1Click() {
    if (!window_.CollerPage1->isEnabled()) {
        return;
    }
    auto& s = window_.state();
    if (s.CurrentPage == 0) {
        widgets::ShowMessageOk(*window_.services().prompter, s.GetLangText(60));
        window_.runNewPageCommand();
        return;
    }
    run([&] { editor_.PastePage(); });
}

void GridCommands::SupprimerPage1Click() {
    auto& s = window_.state();
    auto& prompter = *window_.services().prompter;
    if (s.CurrentPage == 0) {
        widgets::ShowMessageOk(prompter, s.GetLangText(80));
        return;
    }
    if (widgets::AskYesNoCancel(prompter, s.GetLangText(94)) != widgets::ResultYes) {
        return;
    }
    run([&] { editor_.DeletePage(); });
}

}  // namespace workspace
