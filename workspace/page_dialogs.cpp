#include "workspace/page_dialogs.h"

#include "core/records.h"
#include "platform/errors.h"
#include "platform/fs.h"
#include "platform/numbers.h"
#include "widgets/message_boxes.h"
#include "workspace/page_model.h"
#include "workspace/page_table.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace workspace {

TForm2::TForm2(WorkspaceContext& context, QWidget* parent) : QDialog(parent), ctx_(context) {
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("New Page"));
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit2 = new QLineEdit(this);
    Edit2->setObjectName(QStringLiteral("Edit2"));
    Edit2->setMaxLength(core::TPageRecord::kTitleCap);
    Edit2->setMinimumWidth(320);
    BitBtn1 = new QPushButton(QStringLiteral("OK"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setDefault(true);
    BitBtn2 = new QPushButton(QStringLiteral("Cancel"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn5 = new QPushButton(QStringLiteral("&Help"), this);
    BitBtn5->setObjectName(QStringLiteral("BitBtn5"));

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Page #:"), Edit1);
    form->addRow(QStringLiteral("Title:"), Edit2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    buttons->addWidget(BitBtn5);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);

    connect(BitBtn1, &QPushButton::clicked, this, &TForm2::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TForm2::BitBtn2Click);
    connect(BitBtn5, &QPushButton::clicked, this, &TForm2::BitBtn5Click);
}

void TForm2::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!activated_) {
        activated_ = true;
        FormActivate();
    }
}

void TForm2::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F1) {
        BitBtn5Click();
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        BitBtn2Click();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TForm2::FormActivate() {
    PageTable table(ctx_.state, ctx_.fs);
    table.CompactPageTable();
    if (ctx_.state.EditPageMode) {
        LoadCurrentPageForEdit();
    } else {
        Edit1->setText(QString::number(table.FirstFreePageNumber()));
        Edit2->setFocus();
        ctx_.state.PageIndex = ctx_.state.PagesFile.appendIndex();
    }
}

void TForm2::LoadCurrentPageForEdit() {
    PageTable table(ctx_.state, ctx_.fs);
    editIndex_ = table.findLivePage(ctx_.state.CurrentPage);
    if (editIndex_ < 0) {
        widgets::ShowMessageOk(ctx_.prompter, ctx_.msg(62));
        return;
    }
    const auto record = ctx_.state.PagesFile.read(editIndex_);
    ctx_.state.PageIndex = editIndex_;
    OldPageNumber = record.PageNumber;
    Edit1->setText(QString::number(record.PageNumber));
    Edit2->setText(record.Title);
    setWindowTitle(ctx_.msg(108));
    Edit2->setFocus();
}

void TForm2::refuse(int message, QLineEdit* focus) {
    widgets::ShowMessageOk(ctx_.prompter, ctx_.msg(message));
    focus->setFocus();
}

void TForm2::BitBtn1Click() {
    auto& s = ctx_.state;
    const QString title = Edit2->text();
    // One blank is how a deleted page is marked: such a title would make the
    // new page vanish, so it is refused like an empty one.
    if (title.isEmpty() || title == QStringLiteral(" ")) {
        refuse(36, Edit2);
        return;
    }
    if (Edit1->text().isEmpty()) {
        refuse(37, Edit1);
        return;
    }
    // A number that is not a whole number raises the conversion error, which
    // the standard error box shows.
    const int number = platform::toInt(Edit1->text());
    if (number <= 0) {
        refuse(38, Edit1);
        return;
    }
    PageTable table(s, ctx_.fs);
    int writeIndex = 0;
    if (s.EditPageMode) {
        if (editIndex_ < 0) {
            refuse(62, Edit1);
            return;
        }
        if (number != OldPageNumber) {
            if (table.PageNumberInUse(number)) {
                refuse(39, Edit1);
                return;
            }
            if (table.RenumberPageFiles(OldPageNumber, number) ==
                PageTable::Renumber::TargetExists) {
                refuse(kMsgRenumberTargetExists, Edit1);
                return;
            }
        }
        writeIndex = editIndex_;
    } else {
        if (table.PageNumberInUse(number)) {
            refuse(39, Edit1);
            return;
        }
        // Files of a number no page holds are another page's elements
        // (unpacked from the project): an empty element file would replace
        // them.
        if (table.PageFilesExist(number)) {
            refuse(kMsgPageFilesExist, Edit1);
            return;
        }
        writeIndex = s.PagesFile.appendIndex();
    }
    s.PageRecord.PageNumber = number;
    s.PageRecord.Title = title;
    s.PagesFile.write(writeIndex, s.PageRecord);
    if (s.EditPageMode) {
        s.CurrentPage = number;
    } else {
        if (s.CurrentPage != 0) {
            s.ActFile.close();
        }
        s.CurrentPage = number;
        const auto act = ctx_.page.actPath(number);
        ctx_.fs.writeAllAtomic(act, QByteArray());
        s.ActFile.open(ctx_.fs, act);
        s.ActIndex = 1;
    }
    s.EditPageMode = 0;
    ctx_.page.setUndoEnabled(false);
    table.SortPageTable();
    done(widgets::ResultYes);
}

void TForm2::BitBtn2Click() {
    ctx_.state.EditPageMode = 0;
    done(widgets::ResultCancel);
}

void TForm2::BitBtn5Click() {
    ctx_.openHelp(QStringLiteral("nouvelle_page.htm"), QStringLiteral("new_page.htm"));
}

TFormpage::TFormpage(WorkspaceContext& context, QWidget* parent) : QDialog(parent), ctx_(context) {
    setObjectName(QStringLiteral("Formpage"));
    setWindowTitle(QStringLiteral("Select the destination page"));
    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    BitBtn1 = new QPushButton(QStringLiteral("OK"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setDefault(true);
    BitBtn2 = new QPushButton(QStringLiteral("Cancel"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(ListBox1);
    layout->addLayout(buttons);
    connect(BitBtn1, &QPushButton::clicked, this, &TFormpage::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TFormpage::BitBtn2Click);
    connect(ListBox1, &QListWidget::itemDoubleClicked, this, &TFormpage::ListBox1DblClick);
}

void TFormpage::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!activated_) {
        activated_ = true;
        FormActivate();
    }
}

void TFormpage::FormActivate() {
    ListBox1->clear();
    ListBox1->addItems(PageTable(ctx_.state, ctx_.fs).LivePageItems());
    if (ListBox1->count() > 0) {
        ListBox1->setCurrentRow(0);
    }
}

int TFormpage::PageNumberOfListItem(int index) const {
    if (index < 0 || index >= ListBox1->count()) {
        return 0;
    }
    return PageTable::PageNumberOfItemText(ListBox1->item(index)->text());
}

void TFormpage::BitBtn1Click() {
    ctx_.state.ChosenPage = PageNumberOfListItem(ListBox1->currentRow());
    done(widgets::ResultYes);
}

void TFormpage::ListBox1DblClick() { BitBtn1Click(); }

void TFormpage::BitBtn2Click() {
    ctx_.state.ChosenPage = 0;
    done(widgets::ResultCancel);
}

}  // namespace workspace
