#include "export/project_files_dialogs.h"

#include "export/messages.h"
#include "export/project_files.h"
#include "platform/errors.h"
#include "platform/prompter.h"
#include "platform/screen.h"
#include "platform/services.h"
#include "workspace/context.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <optional>

namespace exporting {

namespace {
QPushButton* makeButton(QWidget* parent, const char* name, const QString& caption) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    return b;
}
constexpr int kDone = 6;
}  // namespace

// Project files ----------------------------------------------------------------

TForm28::TForm28(workspace::WorkspaceContext& ctx, media::MediaToolbox& media, QWidget* parent)
    : QDialog(parent), ctx_(ctx), media_(media) {
    setObjectName(QStringLiteral("TForm28"));
    setWindowTitle(QStringLiteral("Project files"));
    auto* layout = new QVBoxLayout(this);
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->addItems({QStringLiteral("By page"), QStringLiteral("All")});
    layout->addWidget(ComboBox1);
    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    layout->addWidget(ListBox1);
    auto* row = new QHBoxLayout;
    BitBtn = makeButton(this, "BitBtn", QStringLiteral("Print"));
    BitBtn2 = makeButton(this, "BitBtn2", QStringLiteral("Copy Files and change paths"));
    BitBtn3 = makeButton(this, "BitBtn3", QStringLiteral("&Help"));
    BitBtn1 = makeButton(this, "BitBtn1", QStringLiteral("Cancel"));
    for (QPushButton* b : {BitBtn, BitBtn2, BitBtn3, BitBtn1}) {
        row->addWidget(b);
    }
    layout->addLayout(row);
    connect(ComboBox1, &QComboBox::activated, this, &TForm28::ComboBox1Change);
    connect(BitBtn, &QPushButton::clicked, this, &TForm28::BitBtnClick);
    connect(BitBtn2, &QPushButton::clicked, this, &TForm28::BitBtn2Click);
    connect(BitBtn3, &QPushButton::clicked, this, &TForm28::helpPage);
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::reject);
}

void TForm28::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!activated_) {
        activated_ = true;
        FormActivate();
    }
}

void TForm28::FormActivate() {
    if (ctx_.state.CurrentPage == 0) {
        BitBtn2->setEnabled(false);
        ctx_.prompter.warningBox(ctx_.msg(msg::kNoPageOpen));
        return;
    }
    if (ctx_.state.isUntitled()) {
        BitBtn2->setEnabled(false);
        ctx_.prompter.warningBox(ctx_.msg(msg::kProjectUntitled));
        return;
    }
    ComboBox1->setCurrentIndex(1);
    ComboBox1Change();
}

void TForm28::ComboBox1Change() {
    ListBox1->clear();
    ProjectInventory inventory(ctx_, media_);
    ListBox1->addItems(ComboBox1->currentIndex() == 1 ? inventory.ListeFichierUtile()
                                                      : inventory.ListeFichier());
}

void TForm28::BitBtnClick() {
    const auto setup = ctx_.prompter.choosePrinter(ctx_.state.PrintDialog1);
    if (!setup) {
        return;
    }
    ctx_.state.PrintDialog1 = *setup;
    const auto chosenFont = ctx_.prompter.chooseFont(QDialog::font());
    if (!chosenFont) {
        return;
    }
    {
        platform::BusyCursor busy(ctx_.services.cursor);
        QStringList lines;
        for (int i = 0; i < ListBox1->count(); ++i) {
            lines << ListBox1->item(i)->text();
        }
        if (!WriteInventoryFile(ctx_, lines)) {
            ctx_.prompter.beep();
        }
        try {
            PrintInventory(ctx_, *setup, lines, *chosenFont, windowTitle(), ComboBox1->currentText());
        } catch (const platform::Error& e) {
            ctx_.prompter.errorBox(e.message());
        }
    }
    done(kDone);
}

void TForm28::BitBtn2Click() {
    TForm1 copy(ctx_, media_, this);
    ctx_.prompter.runModal(copy);
    done(kDone);
}

void TForm28::helpPage() {
    ctx_.openHelp(QStringLiteral("fichier_projet.htm"), QStringLiteral("project_properties.htm"));
}

void TForm28::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F1) {
        helpPage();
        return;
    }
    QDialog::keyPressEvent(event);
}

// Copy files -------------------------------------------------------------------

TForm1::TForm1(workspace::WorkspaceContext& ctx, media::MediaToolbox& media, QWidget* parent)
    : QDialog(parent), ctx_(ctx), media_(media) {
    setObjectName(QStringLiteral("TForm1"));
    setWindowTitle(QStringLiteral("Copy files"));
    auto* form = new QFormLayout(this);
    auto edit = [&](const char* name, const QString& label, const QString& text) {
        auto* e = new QLineEdit(text, this);
        e->setObjectName(QString::fromLatin1(name));
        form->addRow(label, e);
        return e;
    };
    Edit1 = edit("Edit1", QStringLiteral("Copy all Files to Directory:"), QString());
    Edit2 = edit("Edit2", QStringLiteral("Sub-directory for Images:"), QStringLiteral("IMAGES"));
    Edit3 = edit("Edit3", QStringLiteral("Sub-directory for Sounds:"), QStringLiteral("SOUNDS"));
    Edit4 = edit("Edit4", QStringLiteral("Sub-directory for Videos:"), QStringLiteral("VIDEOS"));
    auto* row = new QHBoxLayout;
    Button1 = makeButton(this, "Button1", QStringLiteral("Copy Files to Directory ..."));
    BitBtn2 = makeButton(this, "BitBtn2", QStringLiteral("&Help"));
    BitBtn1 = makeButton(this, "BitBtn1", QStringLiteral("Cancel"));
    for (QPushButton* b : {Button1, BitBtn2, BitBtn1}) {
        row->addWidget(b);
    }
    form->addRow(row);
    connect(Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
    connect(BitBtn2, &QPushButton::clicked, this, [this] {
        ctx_.openHelp(QStringLiteral("fichier_projet.htm"), QStringLiteral("project_files.htm"));
    });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { done(2); });
}

void TForm1::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!activated_) {
        activated_ = true;
        FormActivate();
    }
}

void TForm1::FormActivate() { Edit1->setText(DefaultCopyFolder(ctx_.state.ProjectFileName)); }

void TForm1::Button1Click() {
    try {
        CopyProjectFiles(ctx_, media_,
                         CopyFolders::of(Edit1->text(), Edit2->text(), Edit3->text(),
                                         Edit4->text()));
    } catch (const platform::Error& e) {
        ctx_.prompter.errorBox(e.message());
    }
}

void TForm1::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F1) {
        BitBtn2->click();
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        done(2);
        return;
    }
    QDialog::keyPressEvent(event);
}

void ShowProjectFiles(workspace::WorkspaceContext& ctx, media::MediaToolbox& media) {
    TForm28 dialog(ctx, media, ctx.dialogParent());
    ctx.prompter.runModal(dialog);
}

}  // namespace exporting
