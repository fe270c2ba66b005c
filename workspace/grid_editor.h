#pragma once

#include "core/records.h"
#include "workspace/page_model.h"

#include <QObject>
#include <QRect>
#include <QString>
#include <optional>
#include <vector>

namespace workspace {

// A block of grid cells in grid coordinates, both corners included: columns
// left..right (steps), rows top..bottom (kinds).
inline QRect CellRange(int left, int top, int right, int bottom) {
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

// The cell clipboard. Each copied cell keeps the element as it was when it
// was copied, so later edits of the source page (which compact and renumber
// its element file) and a paste over the copied cells themselves cannot
// change what is pasted.
struct CellClipboard {
    // Column by column from the left, row by row within a column; nothing
    // for a cell that was empty.
    std::vector<std::optional<core::TElementRecord>> cells;
    int ClipboardSourcePage = 0;
    bool ClipboardFromCut = false;

    bool isEmpty() const { return cells.empty(); }
};

// The attribute groups that a paste special carries over.
struct PasteGroups {
    bool Name = true;        // file name, position and text attributes
    bool Transition = true;  // effect, mode, speed, fading and insertion
    bool Action = true;      // action
};

// Takes the undo copy of the current page: its element file is copied over
// <AppDir>\base\def.cop and reopened at the index it had, the record there
// read again. False (after message 2, the page number and message 3) when the
// element file is missing; true without a current page. The element dialogs
// call it before they write.
bool BackupPageForUndo(PageModel& page);

// The grid editing commands on the current page, without widgets: the grid's
// selection comes in as a cell range, messages go out through the page
// model's warning signal, the progress and the enabled states of the
// commands through the signals below. Every command that changes cells ends
// with one rebuild of the page's journal.
class GridEditor : public QObject {
    Q_OBJECT
public:
    explicit GridEditor(PageModel& page, QObject* parent = nullptr);

    PageModel& page() { return page_; }

    // The cells a select command chooses: "Toutselec1" all of columns 1-20
    // and rows 1-61, "SelecC" the current column, "SelecL" the current row.
    static QRect SelectionFor(const QString& variant, int currentCol, int currentRow);
    // The cells a clear command empties for a selection: the selection, or
    // for "SupprLig" columns 1-20 of its top row, "SupprCol" its left column,
    // "InsCol" its left column to column 19, "SupprCol2" its left column to
    // column 20 (rows 1-61 for the last three).
    static QRect ClearRangeFor(const QString& variant, const QRect& selection);

    // Clear (and its variants): the undo copy, then every non-empty cell of
    // the range emptied. False when nothing could be done (no page, or the
    // undo copy failed and was reported).
    bool ClearCells(const QString& variant, const QRect& selection);
    // Undo: the element file from def.cop, the page loaded again.
    void UndoPage();

    // Copy and Cut: the cells of the selection go to the clipboard; Cut then
    // clears them.
    void CopyCells(const QRect& selection, bool cut);
    // Paste, or Paste special with the groups given: the clipboard is laid
    // over the selection, cell for cell, starting again from its first cell
    // when the selection is larger.
    void PasteCells(const QRect& selection, std::optional<PasteGroups> special = std::nullopt);
    // Insert Column and Delete Column at the selection's left column. They
    // move the cells through a clipboard of their own, so the author's
    // clipboard stays as it was.
    void InsertColumn(const QRect& selection);
    void DeleteColumn(const QRect& selection);

    // Page commands. PastePage and DeletePage expect a current page.
    void CopyPage();
    void PastePage();
    void DeletePage();

    const CellClipboard& clipboard() const { return clipboard_; }
    void setClipboard(CellClipboard clipboard) { clipboard_ = std::move(clipboard); }

    // <AppDir>\base\def.cop and <AppDir>\page.cop.
    platform::VPath undoPath() const;
    platform::VPath pageClipboardPath() const;

signals:
    // Paste, Paste special and the paste button may run (after a copy).
    void pasteEnabledChanged(bool enabled);
    // Paste Page may run (after Copy Page).
    void pastePageEnabledChanged(bool enabled);
    // The page was loaded again after Undo, Paste Page or Delete Page.
    void pageReloaded();
    // The progress of a clear or a paste: its number of cells, each cell
    // done, the end.
    void progressStarted(int maximum);
    void progressAdvanced(int done);
    void progressFinished();

private:
    // How one paste ended.
    struct PasteOutcome {
        bool refused = false;
        bool stopped = false;
    };
    CellClipboard snapshot(const QRect& range) const;
    bool clearRange(const QRect& range);
    PasteOutcome pasteInto(const CellClipboard& clip, const QRect& target,
                           const std::optional<PasteGroups>& special);
    // The paste group of a kind; message 58 (once per paste) for a kind of
    // no group.
    int groupOf(int kind, bool& reported);
    void warn(int message);
    void reloadCurrentPage();

    PageModel& page_;
    WorkspaceState& state_;
    const platform::FileSystem& fs_;
    CellClipboard clipboard_;
};

}  // namespace workspace
