#include "workspace/keyword_dialogs.h"

#include "platform/numbers.h"
#include "platform/prompter.h"
#include "widgets/message_boxes.h"
#include "workspace/keyword_table.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace workspace {

namespace {

constexpr int kCellMarginPx = 2;
constexpr int kEditCap = 149;

void openKeywordHelp(WorkspaceContext& ctx) {
    ctx.openHelp(QStringLiteral("motscles.htm"), QStringLiteral("keywords.htm"));
}

// Draws text clipped to a cell, at its top: left-aligned (1), centred (2) or
// right-aligned (3).
void DrawKeywordText(QPainter& painter, const QRect& rect, const QString& text, int alignment) {
    Qt::Alignment align = Qt::AlignLeft;
    if (alignment == 2) {
        align = Qt::AlignHCenter;
    } else if (alignment == 3) {
        align = Qt::AlignRight;
    }
    painter.save();
    painter.setClipRect(rect);
    painter.drawText(rect, static_cast<int>(align | Qt::AlignTop) | Qt::TextSingleLine, text);
    painter.restore();
}

// One item of the keyword list: the record of the item's number, its
// keyword, page and column in three cells as wide as the header's sections.
class KeywordItemDelegate final : public QStyledItemDelegate {
public:
    KeywordItemDelegate(WorkspaceContext& ctx, QHeaderView& header, QObject* parent)
        : QStyledItemDelegate(parent), ctx_(ctx), header_(header) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        const bool selected = option.state.testFlag(QStyle::State_Selected);
        const QPalette& palette = option.palette;
        painter->fillRect(option.rect, selected ? palette.highlight() : palette.base());
        painter->setPen(selected ? palette.highlightedText().color() : palette.text().color());
        KeywordTable table(ctx_.state, ctx_.fs);
        const auto record = table.record(platform::safeToInt(index.data().toString()));
        const QString texts[3] = {record.Keyword, record.Page, record.Column};
        int left = option.rect.left();
        for (int i = 0; i < 3; ++i) {
            const int width = header_.sectionSize(i);
            const QRect cell(left + kCellMarginPx, option.rect.top(), width - 2 * kCellMarginPx,
                             option.rect.height());
            DrawKeywordText(*painter, cell, texts[i], 1);
            left += width;
        }
    }

private:
    WorkspaceContext& ctx_;
    QHeaderView& header_;
};

QPushButton* button(QWidget* parent, const char* name, const QString& text) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    return b;
}

}  // namespace

void FillKeywordCombo(WorkspaceState& state, const platform::FileSystem& fs, QComboBox& combo) {
    combo.setEnabled(false);
    combo.clear();
    combo.addItems(KeywordComboItems(state, fs));
    combo.setEnabled(true);
    combo.setCurrentIndex(0);
}

// Keywords list ---------------------------------------------------------------

TForm23::TForm23(WorkspaceContext& context, QWidget* parent) : QDialog(parent), ctx_(context) {
    setObjectName(QStringLiteral("Form23"));
    setWindowTitle(QStringLiteral("Keywords list"));
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Header1 = new QHeaderView(Qt::Horizontal, this);
    Header1->setObjectName(QStringLiteral("Header1"));
    auto* sections = new QStandardItemModel(0, 3, Header1);
    sections->setHorizontalHeaderLabels(
        {QStringLiteral("Keyword"), QStringLiteral("Go to Page"), QStringLiteral("Go to Column")});
    Header1->setModel(sections);
    Header1->setStretchLastSection(false);
    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    ListBox1->setItemDelegate(new KeywordItemDelegate(ctx_, *Header1, ListBox1));
    ListBox1->setMinimumWidth(344);
    BitBtn1 = button(this, "BitBtn1", QStringLiteral("New"));
    BitBtn2 = button(this, "BitBtn2", QStringLiteral("Modify"));
    BitBtn3 = button(this, "BitBtn3", QStringLiteral("Delete"));
    BitBtn4 = button(this, "BitBtn4", QStringLiteral("&Close"));
    BitBtn5 = button(this, "BitBtn5", QStringLiteral("&Help"));
    BitBtn2->setEnabled(false);
    BitBtn3->setEnabled(false);

    auto* side = new QVBoxLayout;
    for (auto* b : {BitBtn1, BitBtn2, BitBtn3})
        side->addWidget(b);
    side->addStretch(1);
    side->addWidget(BitBtn4);
    side->addWidget(BitBtn5);
    auto* listColumn = new QVBoxLayout;
    listColumn->setSpacing(0);
    listColumn->addWidget(Label1);
    listColumn->addWidget(Header1);
    listColumn->addWidget(ListBox1);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(listColumn, 1);
    layout->addLayout(side);

    connect(BitBtn1, &QPushButton::clicked, this, &TForm23::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TForm23::BitBtn2Click);
    connect(BitBtn3, &QPushButton::clicked, this, &TForm23::BitBtn3Click);
    connect(BitBtn4, &QPushButton::clicked, this, &TForm23::BitBtn4Click);
    connect(BitBtn5, &QPushButton::clicked, this, &TForm23::BitBtn5Click);
    connect(ListBox1, &QListWidget::itemClicked, this, [this] { ListBox1Click(); });
    connect(Header1, &QHeaderView::sectionResized, ListBox1->viewport(),
            [this] { ListBox1->viewport()->update(); });
}

TForm23::~TForm23() {
    ctx_.state.KeywordFile.close();
}

void TForm23::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!activated_) {
        activated_ = true;
        FormActivate();
    }
}

void TForm23::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F1) {
        BitBtn5Click();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TForm23::done(int result) {
    ctx_.state.KeywordFile.close();
    QDialog::done(result);
}

void TForm23::FormActivate() {
    Header1->resizeSection(0, 220);
    Header1->resizeSection(1, 60);
    Header1->resizeSection(2, 60);
    KeywordTable table(ctx_.state, ctx_.fs);
    table.open();
    RefreshKeywordList();
}

void TForm23::RefreshKeywordList() {
    ListBox1->setEnabled(false);
    ListBox1->clear();
    KeywordTable table(ctx_.state, ctx_.fs);
    const auto numbers = table.liveNumbers();
    for (int n : numbers) {
        ListBox1->addItem(QString::number(n));
    }
    const int count = static_cast<int>(numbers.size());
    Label1->setText(QString::number(count) + u' ' + ctx_.msg(count == 0 ? 98 : 99));
    BitBtn2->setEnabled(count > 0);
    BitBtn3->setEnabled(count > 0);
    selectFirst();
    ListBox1->setEnabled(true);
}

void TForm23::selectFirst() {
    if (ListBox1->count() > 0) {
        ListBox1->setCurrentRow(0);
        KeywordSelection = ListBox1->item(0)->text();
    } else {
        KeywordSelection.clear();
    }
}

void TForm23::ListBox1Click() {
    if (auto* item = ListBox1->currentItem()) {
        KeywordSelection = item->text();
    }
}

int TForm23::ShowNewKeywordDialog(bool modify) {
    TForm24 form(ctx_, modify, KeywordSelection, this);
    return ctx_.prompter.runModal(form);
}

void TForm23::BitBtn1Click() {
    if (ShowNewKeywordDialog(false) == widgets::ResultYes) {
        RefreshKeywordList();
    }
    selectFirst();
}

void TForm23::BitBtn2Click() {
    if (ShowNewKeywordDialog(true) == widgets::ResultYes) {
        RefreshKeywordList();
    }
    selectFirst();
}

void TForm23::BitBtn3Click() {
    KeywordTable table(ctx_.state, ctx_.fs);
    if (table.remove(platform::safeToInt(KeywordSelection))) {
        ctx_.state.Modified = 1;
    }
    RefreshKeywordList();
}

void TForm23::BitBtn4Click() {
    done(widgets::ResultCancel);
}

void TForm23::BitBtn5Click() {
    openKeywordHelp(ctx_);
}

// New Keyword -------------------------------------------------------------------

TForm24::TForm24(WorkspaceContext& context, bool modify, const QString& selection, QWidget* parent)
    : QDialog(parent), ctx_(context), modify_(modify), selection_(selection) {
    setObjectName(QStringLiteral("Form24"));
    setWindowTitle(QStringLiteral("New Keyword"));
    auto edit = [this](const char* name) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QLatin1String(name));
        e->setMaxLength(kEditCap);
        return e;
    };
    Edit1 = edit("Edit1");
    Edit1->setMinimumWidth(260);
    Edit2 = edit("Edit2");
    Edit3 = edit("Edit3");
    BtAct = button(this, "BtAct", QStringLiteral("..."));
    BitBtn1 = button(this, "BitBtn1", QStringLiteral("OK"));
    BitBtn1->setDefault(true);
    BitBtn2 = button(this, "BitBtn2", QStringLiteral("Cancel"));
    BitBtn5 = button(this, "BitBtn5", QStringLiteral("&Help"));

    auto* pageRow = new QHBoxLayout;
    pageRow->addWidget(Edit2, 1);
    pageRow->addWidget(BtAct);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Keyword:"), Edit1);
    form->addRow(QStringLiteral("Go to Page:"), pageRow);
    form->addRow(QStringLiteral("Go to Column:"), Edit3);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    buttons->addWidget(BitBtn5);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);

    connect(BitBtn1, &QPushButton::clicked, this, &TForm24::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, [this] { done(widgets::ResultCancel); });
    connect(BitBtn5, &QPushButton::clicked, this, [this] { openKeywordHelp(ctx_); });
    connect(BtAct, &QPushButton::clicked, this, &TForm24::BtActClick);
}

void TForm24::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!activated_) {
        activated_ = true;
        FormActivate();
    }
}

void TForm24::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F1) {
        openKeywordHelp(ctx_);
        return;
    }
    QDialog::keyPressEvent(event);
}

void TForm24::FormActivate() {
    Edit1->setFocus();
    if (!modify_) {
        return;
    }
    setWindowTitle(ctx_.msg(459));
    // Records written before destinations were checked list and load as
    // they stand.
    const auto record = KeywordTable(ctx_.state, ctx_.fs).record(platform::safeToInt(selection_));
    Edit1->setText(record.Keyword);
    Edit2->setText(record.Page);
    Edit3->setText(record.Column);
}

void TForm24::BtActClick() {
    const int page = ctx_.choosePage();
    if (page != 0) {
        Edit2->setText(QString::number(page));
    }
}

void TForm24::refuse(int message, QLineEdit* focus) {
    widgets::ShowMessageOk(ctx_.prompter, ctx_.msg(message));
    focus->setFocus();
}

void TForm24::BitBtn1Click() {
    const auto verdict = KeywordTable::check(Edit1->text(), Edit2->text(), Edit3->text());
    if (verdict.message != 0) {
        QLineEdit* focus = verdict.field == KeywordTable::Field::Keyword  ? Edit1
                           : verdict.field == KeywordTable::Field::Column ? Edit3
                                                                          : Edit2;
        refuse(verdict.message, focus);
        return;
    }
    KeywordTable table(ctx_.state, ctx_.fs);
    int index = 0;
    if (modify_) {
        index = platform::safeToInt(selection_);
        if (!table.holds(index)) {
            // The selection names no record of the file: nothing is written
            // past its end.
            ctx_.prompter.errorBox(
                QStringLiteral("'%1' is not a keyword of the list.").arg(selection_));
            done(widgets::ResultCancel);
            return;
        }
    }
    table.write(index, Edit1->text(), Edit2->text(), Edit3->text());
    ctx_.state.Modified = 1;
    done(widgets::ResultYes);
}

void ShowKeywordListDialog(WorkspaceContext& context) {
    TForm23 form(context, context.dialogParent());
    context.prompter.runModal(form);
    context.state.KeywordFile.close();
}

}  // namespace workspace
