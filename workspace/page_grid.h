#pragma once

#include <QAbstractTableModel>
#include <QRect>
#include <QStyledItemDelegate>
#include <QTableView>

class QMenu;
class QAction;

namespace workspace {

class PageModel;

// The page's cells as a table: model row r-1 is grid row r (kinds 1..61),
// model column c-1 is grid column c (steps 1..20). The headers carry the
// fixed row and column: row captions (message 299 + r) and step numbers.
class PageGridTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit PageGridTableModel(PageModel& page, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // Row captions changed (a new language table).
    void refreshCaptions();

private:
    PageModel& page_;
};

// Draws a data cell: the row's background unless selected, the text 2 pixels
// from the left, centred vertically, in the colour its text calls for; a
// selected cell is the palette's highlight with its highlighted-text colour.
class PageGridDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit PageGridDelegate(PageModel& page, QObject* parent = nullptr)
        : QStyledItemDelegate(parent), page_(page) {}
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

private:
    PageModel& page_;
};

// The storyboard grid of one page (StringGrid1): 62 rows and 21 columns with
// the first of each fixed, column 0 90 pixels wide and the others 60, rows
// 20 pixels high, range selection. It keeps CurrentRow and CurrentCol, turns
// Enter into a double-click and offers the cell menu.
class PageGridView : public QTableView {
    Q_OBJECT
public:
    PageGridView(PageModel& page, QWidget* parent = nullptr);

    PageGridTableModel* tableModel() const { return model_; }

    // The current cell in grid coordinates (0 = a fixed row or column).
    int gridRow() const;
    int gridCol() const;
    void setCurrentCell(int col, int row);
    // The selection as grid coordinates (left, top, right, bottom).
    QRect selectionRect() const;
    void selectCells(int left, int top, int right, int bottom);

    QMenu* PopupMenu1 = nullptr;
    QAction* OpenCellItem = nullptr;
    QAction* OpenMediaItem = nullptr;

    void PopupMenu1Popup();

signals:
    // Grille1DblClick: a double-click or Enter on the grid.
    void gridDoubleClicked();
    void openMediaRequested();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void StringGrid1Click();
    void syncCurrent();

    PageModel& page_;
    PageGridTableModel* model_;
};

}  // namespace workspace
