#include "workspace/page_grid.h"

#include "core/kinds.h"
#include "workspace/page_model.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

namespace workspace {

PageGridTableModel::PageGridTableModel(PageModel& page, QObject* parent)
    : QAbstractTableModel(parent), page_(page) {
    connect(&page_, &PageModel::cellsChanged, this, [this](int col, int row) {
        if (col < 1 || row < 1) {
            emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
        } else if (row <= rowCount() && col <= columnCount()) {
            const auto i = index(row - 1, col - 1);
            emit dataChanged(i, i);
        }
    });
}

int PageGridTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : core::kGridRows - 1;
}

int PageGridTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : core::kGridColumns - 1;
}

QVariant PageGridTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) {
        return {};
    }
    const int row = index.row() + 1;
    const int col = index.column() + 1;
    switch (role) {
        case Qt::DisplayRole:
            return page_.cell(col, row);
        case Qt::BackgroundRole:
            return PageModel::cellBackground(row);
        case Qt::ForegroundRole:
            return page_.cellTextColour(page_.cell(col, row));
        default:
            return {};
    }
}

QVariant PageGridTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) {
        return {};
    }
    if (orientation == Qt::Horizontal) {
        return QString::number(section + 1);
    }
    return page_.state().GetLangText(299 + section + 1);
}

void PageGridTableModel::refreshCaptions() {
    emit headerDataChanged(Qt::Vertical, 0, rowCount() - 1);
}

void PageGridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const {
    const int row = index.row() + 1;
    const int col = index.column() + 1;
    const bool selected = option.state & QStyle::State_Selected;
    painter->save();
    if (selected) {
        painter->fillRect(option.rect, option.palette.highlight());
    } else {
        painter->fillRect(option.rect, PageModel::cellBackground(row));
    }
    const QString text = page_.cell(col, row);
    if (!text.isEmpty()) {
        // On the highlight the palette's own text colour: the cell colours
        // (most of them blue) would hardly show on it.
        painter->setPen(selected ? option.palette.highlightedText().color()
                                 : page_.cellTextColour(text));
        const QRect r = option.rect.adjusted(2, 0, 0, 0);
        painter->setFont(option.font);
        painter->drawText(r, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
    }
    painter->restore();
}

PageGridView::PageGridView(PageModel& page, QWidget* parent)
    : QTableView(parent), page_(page), model_(new PageGridTableModel(page, this)) {
    setObjectName(QStringLiteral("StringGrid1"));
    setModel(model_);
    setItemDelegate(new PageGridDelegate(page, this));
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    horizontalHeader()->setDefaultSectionSize(60);
    horizontalHeader()->setMinimumSectionSize(20);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setFixedHeight(20);
    horizontalHeader()->setHighlightSections(false);
    verticalHeader()->setDefaultSectionSize(20);
    verticalHeader()->setMinimumSectionSize(10);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setFixedWidth(90);
    verticalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    verticalHeader()->setHighlightSections(false);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    OpenCellItem = PopupMenu1->addAction(QStringLiteral("Open cell"));
    OpenCellItem->setObjectName(QStringLiteral("Ouvrircellule1"));
    OpenMediaItem = PopupMenu1->addAction(QStringLiteral("Open Media"));
    OpenMediaItem->setObjectName(QStringLiteral("OuvrirMedia1"));
    connect(OpenCellItem, &QAction::triggered, this, &PageGridView::gridDoubleClicked);
    connect(OpenMediaItem, &QAction::triggered, this, &PageGridView::openMediaRequested);

    connect(this, &QTableView::clicked, this, [this] { StringGrid1Click(); });
    // A click on a caption makes that coordinate 0, as a click on the fixed
    // row or column of the grid.
    connect(horizontalHeader(), &QHeaderView::sectionPressed, this, [this](int section) {
        page_.state().CurrentCol = section + 1;
        page_.state().CurrentRow = 0;
    });
    connect(verticalHeader(), &QHeaderView::sectionPressed, this, [this](int section) {
        page_.state().CurrentRow = section + 1;
        page_.state().CurrentCol = 0;
    });
}

int PageGridView::gridRow() const {
    const auto i = currentIndex();
    return i.isValid() ? i.row() + 1 : 0;
}

int PageGridView::gridCol() const {
    const auto i = currentIndex();
    return i.isValid() ? i.column() + 1 : 0;
}

void PageGridView::setCurrentCell(int col, int row) {
    if (col >= 1 && row >= 1 && col <= model_->columnCount() && row <= model_->rowCount()) {
        setCurrentIndex(model_->index(row - 1, col - 1));
    }
}

QRect PageGridView::selectionRect() const {
    const auto ranges = selectionModel() ? selectionModel()->selection() : QItemSelection();
    if (ranges.isEmpty()) {
        const int c = std::max(1, gridCol());
        const int r = std::max(1, gridRow());
        return QRect(QPoint(c, r), QPoint(c, r));
    }
    int left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN;
    for (const auto& range : ranges) {
        left = std::min(left, range.left() + 1);
        top = std::min(top, range.top() + 1);
        right = std::max(right, range.right() + 1);
        bottom = std::max(bottom, range.bottom() + 1);
    }
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

void PageGridView::selectCells(int left, int top, int right, int bottom) {
    left = std::clamp(left, 1, model_->columnCount());
    right = std::clamp(right, 1, model_->columnCount());
    top = std::clamp(top, 1, model_->rowCount());
    bottom = std::clamp(bottom, 1, model_->rowCount());
    const QItemSelection selection(model_->index(top - 1, left - 1),
                                   model_->index(bottom - 1, right - 1));
    selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
}

void PageGridView::syncCurrent() {
    page_.state().CurrentRow = gridRow();
    page_.state().CurrentCol = gridCol();
}

void PageGridView::StringGrid1Click() { syncCurrent(); }

void PageGridView::mousePressEvent(QMouseEvent* event) {
    QTableView::mousePressEvent(event);
    syncCurrent();
    setFocus();
}

void PageGridView::mouseDoubleClickEvent(QMouseEvent* event) {
    QTableView::mouseDoubleClickEvent(event);
    if (indexAt(event->position().toPoint()).isValid()) {
        syncCurrent();
        emit gridDoubleClicked();
    }
}

void PageGridView::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        syncCurrent();
        emit gridDoubleClicked();
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
    syncCurrent();
}

void PageGridView::PopupMenu1Popup() {
    const int row = page_.state().CurrentRow;
    const int col = page_.state().CurrentCol;
    OpenMediaItem->setEnabled(!page_.cellEmpty(col, row) &&
                              (row < core::kind::FirstText || row == core::kind::LongText));
}

void PageGridView::contextMenuEvent(QContextMenuEvent* event) {
    PopupMenu1Popup();
    PopupMenu1->popup(event->globalPos());
}

}  // namespace workspace
