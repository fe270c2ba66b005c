#pragma once

#include "core/records.h"
#include "workspace/state.h"

#include <QColor>
#include <QObject>
#include <QString>
#include <QStringList>
#include <array>

namespace platform {
class FileSystem;
}

namespace workspace {

// One page of the open project as the storyboard grid shows it, and the
// routines that keep its element file and journal in step: loading a page
// into the cells, compacting the element file, rebuilding the journal in
// play order, the row position table and the searches the element dialogs
// use. Free of widgets: the grid widget only shows what this holds.
//
// Cells are addressed (column, row) like the grid: column c is step c
// (1..20), row r is kind r (1..61). Loops over all cells run over columns
// 1..21 and rows 1..62; the cells past the grid read as empty.
class PageModel : public QObject {
    Q_OBJECT
public:
    static constexpr int kCellColumns = 22;  // 0..21
    static constexpr int kCellRows = 63;     // 0..62

    PageModel(WorkspaceState& state, const platform::FileSystem& fs, QObject* parent = nullptr);

    WorkspaceState& state() { return state_; }
    const platform::FileSystem& fs() const { return fs_; }

    // Cells.
    QString cell(int col, int row) const;
    void setCell(int col, int row, const QString& text);
    bool cellEmpty(int col, int row) const { return cell(col, row).isEmpty(); }
    // True when no cell of columns 1..21, rows 1..62 holds text.
    bool GridIsEmpty() const;
    // Empties the cells of columns 1-21 and rows 1-62.
    void ClearGrid();

    // The text a record shows in its cell: the whole FileName for kinds
    // 30-60, otherwise the part after the last backslash or colon.
    static QString CellTextOfRecord(const core::TElementRecord& record);

    // Drawing of a data cell.
    static QColor cellBackground(int row);
    QColor cellTextColour(const QString& text) const;

    // Row position table.
    void AllocRowPositions();
    void FreeRowPositions();
    void RecalcRowPositions();
    void RowPositionBeforeColumn(int col, int row);
    void RowPositionBeforeColumnFromText(int col, int row);

    // Page list: items "<number>  <title>" of the live pages in file order.
    void FillPageCombo(int page);
    const QStringList& pageComboItems() const { return comboItems_; }
    int pageComboIndex() const { return comboIndex_; }
    void setPageComboIndex(int index) { comboIndex_ = index; }
    void clearPageCombo();
    int PageNumberOfItem(int index) const;

    // Element file and journal of the current page.
    void LoadPage(int page);
    void FillGridFromPage();
    void CompactPageFile();
    void WritePageJournal(int page);
    void PrepareJouForPositioning();
    void CarryPositionToMarkerAct(int row, int col, int left, int top, int width, int height);
    void CarryPositionToMarkerJou(int row, int col, int left, int top, int width, int height);
    // In PosiRecordIndex, the journal index of the last element at or before
    // the cell in play order, markers and sounds passed over (-1 when there
    // is none); false, after message 19, when the page has no journal.
    bool FindElementBeforeCell(int col, int row);

    // <AppDir>\BASE\<page>.ACT and .Jou.
    platform::VPath actPath(int page) const;
    platform::VPath jouPath(int page) const;

    // Opens the current page's journal / element file for a dialog; false
    // (after message 19) when it is missing, and the dialog then closes.
    bool OpenJouFile();
    bool OpenActFile();

    // Reopens the current page's element file at record 0; message 2, the
    // page number and message 3 when it is missing. True when it is open.
    bool reopenActFile();
    // Message 2, the page number and message 3: the current page's element
    // file is missing.
    void warnActFileMissing();

    // Enables or disables the Undo command (the main window follows).
    void setUndoEnabled(bool enabled) { emit undoEnabledChanged(enabled); }

signals:
    // A cell's text changed; (-1, -1) after a change of many cells.
    void cellsChanged(int col, int row);
    void pageListChanged();
    // The Undo command is enabled or disabled.
    void undoEnabledChanged(bool enabled);
    // A warning to show in the OK box, and wait for.
    void warning(const QString& text);
    // A write of the page files failed: the main window closes.
    void fatalWriteFailure(const QString& text);

private:
    // Compacts the element file and returns the records it now holds.
    std::vector<core::TElementRecord> compactPageFile();
    bool isMarker(const QString& fileName, std::initializer_list<int> messages) const;
    // The record of kind row with the greatest step below col (the first in
    // file order on a tie), optionally passing over disappearance markers.
    const core::TElementRecord* latestBefore(const std::vector<core::TElementRecord>& records,
                                             int col, int row, bool skipDisappearance) const;
    bool openPageFile(core::TypedFile<core::TElementRecord>& file, int& index,
                      const platform::VPath& path);
    void carryPosition(core::TypedFile<core::TElementRecord>& file, int row, int col, int left,
                       int top, int width, int height);

    WorkspaceState& state_;
    const platform::FileSystem& fs_;
    std::array<std::array<QString, kCellRows>, kCellColumns> cells_;
    QStringList comboItems_;
    int comboIndex_ = -1;
};

}  // namespace workspace
