#include "workspace/grid_editor.h"

#include "core/kinds.h"
#include "core/zone_label.h"
#include "platform/errors.h"
#include "platform/fs.h"
#include "workspace/page_table.h"

#include <map>

namespace workspace {
namespace {

constexpr int kFirstColumn = 1;
constexpr int kLastColumn = core::kLastStep;  // 20
constexpr int kFirstRow = 1;
constexpr int kLastRow = core::kind::Last;  // 61

bool insideGrid(int col, int row) {
    return col >= kFirstColumn && col <= kLastColumn && row >= kFirstRow && row <= kLastRow;
}

bool isPictureLayer(int kind) {
    return kind >= 4 && kind <= core::kind::LastPicture;
}
bool isZone(int kind) {
    return kind >= core::kind::FirstZone && kind <= core::kind::LastZone;
}

// The element file of the page held in memory while a command walks it,
// with the first record of each cell, so that a command over many cells
// reads the file once. Every change is written through at once.
class PageRecords {
public:
    explicit PageRecords(core::TypedFile<core::TElementRecord>& file)
        : file_(file), records_(file.readAll()) {
        for (int i = 0; i < static_cast<int>(records_.size()); ++i) {
            index(i + 1);
        }
    }

    // The first record of the cell in file order, or -1.
    int find(int col, int row) const {
        const auto it = cells_.find({col, row});
        return it == cells_.end() ? -1 : it->second;
    }
    const core::TElementRecord& at(int index) const { return records_[index - 1]; }
    int appendIndex() const { return file_.appendIndex(); }

    void write(int index, const core::TElementRecord& record) {
        file_.write(index, record);
        if (index - 1 < static_cast<int>(records_.size())) {
            const core::TElementRecord old = records_[index - 1];
            records_[index - 1] = record;
            const auto it = cells_.find({old.Column, old.Kind});
            if (it != cells_.end() && it->second == index) {
                cells_.erase(it);
                // Another record of the same cell further on takes its place.
                for (int i = index + 1; i <= static_cast<int>(records_.size()); ++i) {
                    const auto& r = records_[i - 1];
                    if (r.Kind == old.Kind && r.Column == old.Column && r.Kind != 0) {
                        cells_[{old.Column, old.Kind}] = i;
                        break;
                    }
                }
            }
        } else {
            records_.resize(index, core::TElementRecord{});
            records_[index - 1] = record;
        }
        this->index(index);
    }

private:
    void index(int i) {
        const auto& r = records_[i - 1];
        if (r.Kind == 0) {
            return;
        }
        const auto [it, inserted] = cells_.try_emplace({r.Column, r.Kind}, i);
        if (!inserted && i < it->second) {
            it->second = i;
        }
    }

    core::TypedFile<core::TElementRecord>& file_;
    std::vector<core::TElementRecord> records_;  // record i at [i - 1]
    std::map<std::pair<int, int>, int> cells_;   // (column, kind) -> index
};

// Runs fn with the element file closed, and opens it again afterwards, also
// when fn fails.
template <class Fn>
void withActClosed(WorkspaceState& s, const platform::FileSystem& fs, const platform::VPath& act,
                   Fn&& fn) {
    s.ActFile.close();
    try {
        fn();
    } catch (...) {
        if (fs.isFile(act)) {
            s.ActFile.open(fs, act);
        }
        throw;
    }
}

// Copies one element into a cell (a paste special only into an element):
// the whole record, or the chosen groups of its fields. Kind and Column are
// the cell's; a zone takes its own label, a picture layer the pasted
// rectangle as its row's position. False when nothing was written.
bool pasteCell(PageModel& page, PageRecords& records, int col, int row,
               const core::TElementRecord& source, const std::optional<PasteGroups>& special) {
    WorkspaceState& state = page.state();
    const int found = records.find(col, row);
    const QString zoneLabel = core::ZoneLabel(state.MemoLang, row);
    core::TElementRecord record;
    int writeIndex = found;
    if (!special) {
        record = source;
        record.Kind = row;
        record.Column = col;
        if (isZone(row)) {
            record.FileName = zoneLabel;
        }
        if (isPictureLayer(row)) {
            state.Rows.set(row, record.Left, record.Top, record.Width, record.Height);
        }
        if (writeIndex < 0) {
            writeIndex = records.appendIndex();
        }
    } else {
        // Paste special changes an element; an empty cell stays empty.
        if (found < 0) {
            return false;
        }
        record = records.at(found);
        if (special->Name) {
            record.FileName = isZone(row) ? zoneLabel : source.FileName;
            record.Colour1 = source.Colour1;
            record.Colour2 = source.Colour2;
            record.Text = source.Text;
            record.Extra = source.Extra;
            record.Extra2 = source.Extra2;
            record.Left = source.Left;
            record.Top = source.Top;
            record.Width = source.Width;
            record.Height = source.Height;
            if (isPictureLayer(row)) {
                state.Rows.set(row, record.Left, record.Top, record.Width, record.Height);
            }
        }
        if (special->Transition) {
            record.Transition = source.Transition;
            record.Speed = source.Speed;
            record.Pause = source.Pause;
            record.Effect = source.Effect;
            record.AutoDisappear = source.AutoDisappear;
            record.ToBackground = source.ToBackground;
        }
        if (special->Action) {
            record.Action = source.Action;
            record.ActionParam1 = source.ActionParam1;
            record.ActionParam2 = source.ActionParam2;
            record.OnClick = source.OnClick;
            record.ReverseNext = source.ReverseNext;
        }
    }
    records.write(writeIndex, record);
    page.setCell(col, row, PageModel::CellTextOfRecord(record));
    return true;
}

}  // namespace

bool BackupPageForUndo(PageModel& page) {
    auto& s = page.state();
    const auto& fs = page.fs();
    if (s.CurrentPage == 0) {
        return true;
    }
    const auto act = page.actPath(s.CurrentPage);
    const int index = s.ActIndex;
    s.ActFile.close();
    if (!fs.isFile(act)) {
        page.warnActFileMissing();
        return false;
    }
    withActClosed(s, fs, act,
                  [&] { fs.copyFile(act, s.basePath(QStringLiteral("def.cop")), true); });
    s.ActFile.open(fs, act);
    s.ActIndex = index;
    if (index >= 0 && index < s.ActFile.size()) {
        s.ActRecord = s.ActFile.read(index);
    }
    return true;
}

GridEditor::GridEditor(PageModel& page, QObject* parent)
    : QObject(parent), page_(page), state_(page.state()), fs_(page.fs()) {}

platform::VPath GridEditor::undoPath() const {
    return state_.basePath(QStringLiteral("def.cop"));
}

platform::VPath GridEditor::pageClipboardPath() const {
    return state_.appPath(QStringLiteral("page.cop"));
}

void GridEditor::warn(int message) {
    emit page_.warning(state_.GetLangText(message));
}

QRect GridEditor::SelectionFor(const QString& variant, int currentCol, int currentRow) {
    if (variant == QStringLiteral("SelecC")) {
        return CellRange(currentCol, kFirstRow, currentCol, kLastRow);
    }
    if (variant == QStringLiteral("SelecL")) {
        return CellRange(kFirstColumn, currentRow, kLastColumn, currentRow);
    }
    return CellRange(kFirstColumn, kFirstRow, kLastColumn, kLastRow);
}

QRect GridEditor::ClearRangeFor(const QString& variant, const QRect& selection) {
    if (variant == QStringLiteral("SupprLig")) {
        return CellRange(kFirstColumn, selection.top(), kLastColumn, selection.top());
    }
    if (variant == QStringLiteral("SupprCol")) {
        return CellRange(selection.left(), kFirstRow, selection.left(), kLastRow);
    }
    if (variant == QStringLiteral("InsCol")) {
        return CellRange(selection.left(), kFirstRow, kLastColumn - 1, kLastRow);
    }
    if (variant == QStringLiteral("SupprCol2")) {
        return CellRange(selection.left(), kFirstRow, kLastColumn, kLastRow);
    }
    return selection;
}

CellClipboard GridEditor::snapshot(const QRect& range) const {
    CellClipboard clip;
    clip.ClipboardSourcePage = state_.CurrentPage;
    const PageRecords records(state_.ActFile);
    for (int col = range.left(); col <= range.right(); ++col) {
        for (int row = range.top(); row <= range.bottom(); ++row) {
            const int index = page_.cellEmpty(col, row) ? -1 : records.find(col, row);
            if (index < 0) {
                clip.cells.emplace_back(std::nullopt);
            } else {
                clip.cells.emplace_back(records.at(index));
            }
        }
    }
    return clip;
}

bool GridEditor::ClearCells(const QString& variant, const QRect& selection) {
    if (state_.CurrentPage == 0) {
        return false;
    }
    if (!BackupPageForUndo(page_)) {
        return false;
    }
    page_.setUndoEnabled(true);
    return clearRange(ClearRangeFor(variant, selection));
}

bool GridEditor::clearRange(const QRect& range) {
    const int cellCount = range.width() * range.height();
    emit progressStarted(cellCount);
    bool anyCell = false;
    try {
        PageRecords records(state_.ActFile);
        int done = 0;
        for (int row = range.top(); row <= range.bottom(); ++row) {
            for (int col = range.left(); col <= range.right(); ++col) {
                if (!page_.cellEmpty(col, row)) {
                    anyCell = true;
                    const int index = records.find(col, row);
                    // An element that is not in the file leaves its cell as
                    // it is.
                    if (index >= 0) {
                        core::TElementRecord r = records.at(index);
                        r.blank();
                        records.write(index, r);
                        page_.setCell(col, row, QString());
                    }
                }
                emit progressAdvanced(++done);
            }
        }
        if (anyCell) {
            page_.WritePageJournal(state_.CurrentPage);
        }
    } catch (...) {
        emit progressFinished();
        throw;
    }
    emit progressFinished();
    page_.RecalcRowPositions();
    return true;
}

void GridEditor::UndoPage() {
    const int n = state_.CurrentPage;
    if (n == 0 || !fs_.isFile(undoPath())) {
        return;
    }
    const auto act = page_.actPath(n);
    withActClosed(state_, fs_, act, [&] { fs_.copyFile(undoPath(), act, true); });
    page_.ClearGrid();
    page_.setUndoEnabled(false);
    page_.LoadPage(n);
    page_.WritePageJournal(n);
    emit pageReloaded();
}

void GridEditor::CopyCells(const QRect& selection, bool cut) {
    if (state_.CurrentPage == 0) {
        return;
    }
    clipboard_ = snapshot(selection);
    clipboard_.ClipboardFromCut = cut;
    emit pasteEnabledChanged(true);
    if (cut) {
        ClearCells(QString(), selection);
    }
}

void GridEditor::PasteCells(const QRect& selection, std::optional<PasteGroups> special) {
    if (state_.CurrentPage == 0 || clipboard_.isEmpty()) {
        return;
    }
    if (!BackupPageForUndo(page_)) {
        return;
    }
    page_.setUndoEnabled(true);
    pasteInto(clipboard_, selection, special);
}

void GridEditor::InsertColumn(const QRect& selection) {
    if (state_.CurrentPage == 0) {
        return;
    }
    if (selection.right() >= kLastColumn) {
        warn(78);
        return;
    }
    CellClipboard moved =
        snapshot(CellRange(selection.left(), kFirstRow, kLastColumn - 1, kLastRow));
    moved.ClipboardFromCut = true;
    if (!ClearCells(QStringLiteral("InsCol"), selection)) {
        return;
    }
    pasteInto(moved, CellRange(selection.left() + 1, kFirstRow, kLastColumn, kLastRow),
              std::nullopt);
}

void GridEditor::DeleteColumn(const QRect& selection) {
    if (state_.CurrentPage == 0) {
        return;
    }
    if (selection.left() >= kLastColumn) {
        warn(423);
        return;
    }
    CellClipboard moved =
        snapshot(CellRange(selection.left() + 1, kFirstRow, kLastColumn, kLastRow));
    moved.ClipboardFromCut = true;
    if (!ClearCells(QStringLiteral("SupprCol2"), selection)) {
        return;
    }
    pasteInto(moved, CellRange(selection.left(), kFirstRow, kLastColumn - 1, kLastRow),
              std::nullopt);
}

int GridEditor::groupOf(int kind, bool& reported) {
    const int group = core::KindCategory(kind);
    if (group == core::kNoGroup && !reported) {
        reported = true;
        warn(58);
    }
    return group;
}

GridEditor::PasteOutcome GridEditor::pasteInto(const CellClipboard& clip, const QRect& target,
                                               const std::optional<PasteGroups>& special) {
    PasteOutcome outcome;
    const int n = state_.CurrentPage;
    // The page's element file must be there; without it no cell can take a
    // paste, and saying so once is enough.
    if (!fs_.isFile(page_.actPath(n))) {
        warn(clip.ClipboardFromCut ? 57 : 56);
        outcome.stopped = true;
        return outcome;
    }
    if (!state_.ActFile.isOpen()) {
        state_.ActFile.open(fs_, page_.actPath(n));
    }
    const int cellCount = target.width() * target.height();
    emit progressStarted(cellCount);
    bool reported58 = false;
    try {
        PageRecords records(state_.ActFile);
        size_t position = 0;
        int done = 0;
        for (int col = target.left(); col <= target.right(); ++col) {
            for (int row = target.top(); row <= target.bottom(); ++row) {
                const auto& source = clip.cells[position];
                position = (position + 1) % clip.cells.size();
                if (!insideGrid(col, row)) {
                    outcome.refused = true;
                } else if (source) {
                    const int targetGroup = groupOf(row, reported58);
                    const int sourceGroup = groupOf(source->Kind, reported58);
                    if (sourceGroup != core::kNoGroup && sourceGroup == targetGroup) {
                        pasteCell(page_, records, col, row, *source, special);
                    } else {
                        outcome.refused = true;
                    }
                }
                emit progressAdvanced(++done);
            }
        }
        page_.WritePageJournal(n);
    } catch (...) {
        emit progressFinished();
        throw;
    }
    emit progressFinished();
    if (outcome.refused) {
        warn(79);
    }
    state_.Modified = 1;
    return outcome;
}

void GridEditor::reloadCurrentPage() {
    state_.ActFile.close();
    page_.ClearGrid();
    page_.LoadPage(state_.CurrentPage);
}

void GridEditor::CopyPage() {
    const int n = state_.CurrentPage;
    if (n == 0) {
        return;
    }
    const auto act = page_.actPath(n);
    if (!fs_.isFile(act)) {
        return;
    }
    const int index = state_.ActIndex;
    withActClosed(state_, fs_, act, [&] { fs_.copyFile(act, pageClipboardPath(), true); });
    state_.ActFile.open(fs_, act);
    state_.ActIndex = index;
    emit pastePageEnabledChanged(true);
}

void GridEditor::PastePage() {
    const int n = state_.CurrentPage;
    if (n == 0 || !fs_.isFile(pageClipboardPath())) {
        return;
    }
    const auto act = page_.actPath(n);
    withActClosed(state_, fs_, act, [&] { fs_.copyFile(pageClipboardPath(), act, true); });
    reloadCurrentPage();
    page_.WritePageJournal(n);
    emit pageReloaded();
}

void GridEditor::DeletePage() {
    const int n = state_.CurrentPage;
    if (n == 0) {
        return;
    }
    state_.Modified = 1;
    state_.ActFile.close();
    state_.JouFile.close();
    fs_.deleteFile(page_.actPath(n));
    fs_.deleteFile(page_.jouPath(n));
    if (const int index = PageTable(state_, fs_).findLivePage(n); index >= 0) {
        core::TPageRecord record = state_.PagesFile.read(index);
        record.blank();
        state_.PagesFile.write(index, record);
    } else {
        warn(81);
    }
    page_.ClearGrid();
    page_.FillPageCombo(-100);
    if (state_.CurrentPage != 0) {
        // The page that is current now, loaded as after a change of page
        // (its element file is made when it has none yet).
        reloadCurrentPage();
    }
    emit pageReloaded();
}

}  // namespace workspace
