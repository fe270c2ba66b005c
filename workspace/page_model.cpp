#include "workspace/page_model.h"

#include "core/kinds.h"
#include "platform/errors.h"
#include "platform/fs.h"
#include "platform/numbers.h"
#include "workspace/page_table.h"

#include <map>

namespace workspace {

PageModel::PageModel(WorkspaceState& state, const platform::FileSystem& fs, QObject* parent)
    : QObject(parent), state_(state), fs_(fs) {}

QString PageModel::cell(int col, int row) const {
    if (col < 0 || col >= kCellColumns || row < 0 || row >= kCellRows) {
        return {};
    }
    return cells_[col][row];
}

void PageModel::setCell(int col, int row, const QString& text) {
    if (col < 0 || col >= kCellColumns || row < 0 || row >= kCellRows) {
        return;
    }
    if (cells_[col][row] != text) {
        cells_[col][row] = text;
        emit cellsChanged(col, row);
    }
}

bool PageModel::GridIsEmpty() const {
    for (int c = 1; c <= 21; ++c) {
        for (int r = 1; r <= 62; ++r) {
            if (!cells_[c][r].isEmpty()) {
                return false;
            }
        }
    }
    return true;
}

void PageModel::ClearGrid() {
    for (int c = 1; c <= 21; ++c) {
        for (int r = 1; r <= 62; ++r) {
            cells_[c][r].clear();
        }
    }
    emit cellsChanged(-1, -1);
}

QString PageModel::CellTextOfRecord(const core::TElementRecord& record) {
    if (record.Kind >= core::kind::FirstText && record.Kind <= core::kind::KeywordList) {
        return record.FileName;
    }
    const QString& name = record.FileName;
    for (qsizetype i = name.size() - 1; i >= 0; --i) {
        if (name[i] == u'\\' || name[i] == u':') {
            return name.mid(i + 1);
        }
    }
    return name;
}

QColor PageModel::cellBackground(int row) {
    return (row % 2 == 1) ? QColor(203, 253, 254) : QColor(255, 255, 255);
}

QColor PageModel::cellTextColour(const QString& text) const {
    if (text == state_.GetLangText(120)) return QColor(255, 0, 0);
    if (text == state_.GetLangText(121)) return QColor(128, 0, 0);
    if (text == state_.GetLangText(124)) return QColor(0, 128, 0);
    if (text == state_.GetLangText(122) || text == state_.GetLangText(123)) {
        return QColor(255, 0, 255);
    }
    return QColor(0, 0, 255);
}

bool PageModel::isMarker(const QString& fileName, std::initializer_list<int> messages) const {
    for (int n : messages) {
        if (fileName == state_.GetLangText(n)) {
            return true;
        }
    }
    return false;
}

// Row position table ------------------------------------------------------

void PageModel::AllocRowPositions() {
    state_.Rows.clear();
    state_.Rows.allocated = true;
    state_.Rows.set(core::kind::Background, 0, 0, state_.ProjectWidth, state_.ProjectHeight);
}

void PageModel::FreeRowPositions() {
    state_.Rows.clear();
    state_.Rows.allocated = false;
}

void PageModel::RecalcRowPositions() {
    auto& rows = state_.Rows;
    rows.clear();
    rows.set(core::kind::Background, 0, 0, state_.ProjectWidth, state_.ProjectHeight);
    for (const auto& r : state_.ActFile.readAll()) {
        if (r.Kind == 0 || r.Kind == core::kind::Sound) {
            continue;
        }
        if (r.Kind == core::kind::Background) {
            rows.set(r.Kind, 0, 0, state_.ProjectWidth, state_.ProjectHeight);
        } else {
            rows.set(r.Kind, r.Left, r.Top, r.Width, r.Height);
        }
    }
}

const core::TElementRecord* PageModel::latestBefore(const std::vector<core::TElementRecord>& records,
                                                    int col, int row, bool skipDisappearance) const {
    const core::TElementRecord* best = nullptr;
    for (const auto& r : records) {
        if (r.Kind != row || r.Column >= col || (skipDisappearance && isMarker(r.FileName, {122}))) {
            continue;
        }
        if (!best || r.Column > best->Column) {
            best = &r;
        }
    }
    return best;
}

void PageModel::RowPositionBeforeColumn(int col, int row) {
    auto& rows = state_.Rows;
    rows.clear();
    rows.set(core::kind::Background, 0, 0, state_.ProjectWidth, state_.ProjectHeight);
    const auto records = state_.ActFile.readAll();
    if (const auto* best = latestBefore(records, col, row, false)) {
        rows.set(row, best->Left, best->Top, best->Width, best->Height);
    }
}

void PageModel::RowPositionBeforeColumnFromText(int col, int row) {
    auto& rows = state_.Rows;
    rows.clear();
    rows.set(core::kind::Background, 0, 0, state_.ProjectWidth, state_.ProjectHeight);
    const auto records = state_.ActFile.readAll();
    // An animation's rectangle starts from its arrival point.
    // A text that is not a whole number reads as 0.
    if (const auto* best = latestBefore(records, col, row, true)) {
        rows.set(row, platform::safeToInt(best->Text), platform::safeToInt(best->Extra),
                 best->Width, best->Height);
    }
}

// Page list --------------------------------------------------------------

void PageModel::clearPageCombo() {
    comboItems_.clear();
    comboIndex_ = -1;
    emit pageListChanged();
}

void PageModel::FillPageCombo(int page) {
    comboItems_ = PageTable(state_, fs_).LivePageItems();
    comboIndex_ = -1;
    if (page == -100) {
        if (!comboItems_.isEmpty()) {
            state_.CurrentPage = PageNumberOfItem(0);
            comboIndex_ = 0;
        }
    } else {
        for (int i = 0; i < comboItems_.size(); ++i) {
            if (PageNumberOfItem(i) == page) {
                comboIndex_ = i;
                break;
            }
        }
    }
    if (comboIndex_ < 0) {
        state_.CurrentPage = 0;
    }
    emit pageListChanged();
}

int PageModel::PageNumberOfItem(int index) const {
    if (index < 0 || index >= comboItems_.size()) {
        return 0;
    }
    return PageTable::PageNumberOfItemText(comboItems_[index]);
}

// Element file and journal -----------------------------------------------

platform::VPath PageModel::actPath(int page) const {
    return platform::VPath(state_.AppDir)
        .child(QStringLiteral("BASE"))
        .child(QString::number(page) + QStringLiteral(".ACT"));
}

platform::VPath PageModel::jouPath(int page) const {
    return platform::VPath(state_.AppDir)
        .child(QStringLiteral("BASE"))
        .child(QString::number(page) + QStringLiteral(".Jou"));
}

bool PageModel::openPageFile(core::TypedFile<core::TElementRecord>& file, int& index,
                             const platform::VPath& path) {
    if (!fs_.isFile(path)) {
        emit warning(state_.GetLangText(19));
        return false;
    }
    index = 0;
    file.open(fs_, path);
    return true;
}

bool PageModel::OpenJouFile() {
    return openPageFile(state_.JouFile, state_.JouIndex, jouPath(state_.CurrentPage));
}

bool PageModel::OpenActFile() {
    return openPageFile(state_.ActFile, state_.ActIndex, actPath(state_.CurrentPage));
}

bool PageModel::reopenActFile() {
    const auto path = actPath(state_.CurrentPage);
    if (!fs_.isFile(path)) {
        warnActFileMissing();
        return false;
    }
    state_.ActFile.open(fs_, path);
    state_.ActIndex = 0;
    if (state_.ActFile.size() > 0) {
        state_.ActRecord = state_.ActFile.read(0);
    }
    return true;
}

void PageModel::warnActFileMissing() {
    emit warning(state_.GetLangText(2) + u' ' + QString::number(state_.CurrentPage) + u' ' +
                 state_.GetLangText(3));
}

void PageModel::LoadPage(int page) {
    const auto path = actPath(page);
    if (fs_.isFile(path)) {
        state_.ActFile.open(fs_, path);
        state_.ActIndex = 0;
        if (state_.ActFile.size() > 1) {
            FillGridFromPage();
        }
    } else {
        state_.ActFile.open(fs_, actPath(state_.CurrentPage));
        state_.ActIndex = 1;
    }
    emit undoEnabledChanged(false);
}

void PageModel::FillGridFromPage() {
    for (const auto& r : state_.ActFile.readAll()) {
        if (r.Kind == 0) {
            continue;
        }
        if (r.Column >= 0 && r.Column < kCellColumns && r.Kind > 0 && r.Kind < kCellRows) {
            cells_[r.Column][r.Kind] = CellTextOfRecord(r);
        }
        if (r.Kind != core::kind::Sound) {
            state_.Rows.set(r.Kind, r.Left, r.Top, r.Width, r.Height);
        }
    }
    emit cellsChanged(-1, -1);
}

void PageModel::CompactPageFile() { compactPageFile(); }

std::vector<core::TElementRecord> PageModel::compactPageFile() {
    const auto records = state_.ActFile.readAll();
    std::vector<core::TElementRecord> kept;
    kept.reserve(records.size());
    const auto& rows = state_.Rows;
    for (core::TElementRecord r : records) {
        if (r.FileName.isEmpty() || r.Kind == 0) {
            continue;
        }
        if (r.Kind >= core::kind::FirstPicture && r.Kind <= core::kind::LastPicture) {
            r.Left = rows.RowLeft[r.Kind];
            r.Top = rows.RowTop[r.Kind];
            r.Width = rows.RowWidth[r.Kind];
            r.Height = rows.RowHeight[r.Kind];
        }
        kept.push_back(std::move(r));
    }
    // Written beside the element file and renamed over it, so a failed write
    // leaves the old file whole.
    const auto path = state_.ActFile.path();
    state_.ActFile.close();
    try {
        core::writeRecordFile(fs_, path, kept);
    } catch (...) {
        state_.ActFile.open(fs_, path);
        state_.ActIndex = 0;
        throw;
    }
    state_.ActFile.open(fs_, path);
    state_.ActIndex = 0;
    return kept;
}

void PageModel::WritePageJournal(int page) {
    state_.Modified = 1;
    auto kept = compactPageFile();
    // Play order: step by step, within a step kind by kind; the first record
    // of a cell in file order. Decided from the records themselves, so an
    // element whose cell shows no text is journaled too.
    std::map<std::pair<int, int>, core::TElementRecord> byCell;
    for (auto& r : kept) {
        if (r.FileName.isEmpty() || r.Column < 1 || r.Column > 21 || r.Kind < 1 || r.Kind > 62) {
            continue;
        }
        byCell.try_emplace({r.Column, r.Kind}, std::move(r));
    }
    std::vector<core::TElementRecord> journal;
    journal.reserve(byCell.size());
    for (auto& [key, record] : byCell) {
        journal.push_back(std::move(record));
    }
    state_.JouFile.close();
    core::writeRecordFile(fs_, jouPath(page), journal);
}

void PageModel::PrepareJouForPositioning() {
    const int n = state_.CurrentPage;
    const auto base = platform::VPath(state_.AppDir).child(QStringLiteral("BASE"));
    const auto act = base.child(QString::number(n) + QStringLiteral(".act"));
    const auto anc = base.child(QString::number(n) + QStringLiteral(".anc"));
    const auto jou = base.child(QString::number(n) + QStringLiteral(".jou"));
    if (n != 0) {
        state_.ActFile.close();
    }
    fs_.copyFile(act, anc, true);
    fs_.copyFile(jou, act, true);
    if (!reopenActFile()) {
        return;
    }
    WritePageJournal(n);
    if (n != 0) {
        state_.ActFile.close();
    }
    fs_.copyFile(anc, act, true);
    reopenActFile();
}

void PageModel::carryPosition(core::TypedFile<core::TElementRecord>& file, int row, int col,
                              int left, int top, int width, int height) {
    const int size = file.size();
    int bestIndex = -1;
    core::TElementRecord best;
    for (int i = 1; i < size; ++i) {
        const auto r = file.read(i);
        if (r.FileName.isEmpty() || r.Kind != row || r.Column <= col || r.Column >= 23) {
            continue;
        }
        if (bestIndex < 0 || r.Column < best.Column) {
            bestIndex = i;
            best = r;
        }
    }
    if (bestIndex < 0 || !isMarker(best.FileName, {122, 123, 124})) {
        return;
    }
    best.Left = left;
    best.Top = top;
    best.Width = width;
    best.Height = height;
    try {
        file.write(bestIndex, best);
    } catch (const platform::Error&) {
        emit fatalWriteFailure(state_.GetLangText(14));
    }
}

void PageModel::CarryPositionToMarkerAct(int row, int col, int left, int top, int width,
                                         int height) {
    carryPosition(state_.ActFile, row, col, left, top, width, height);
}

void PageModel::CarryPositionToMarkerJou(int row, int col, int left, int top, int width,
                                         int height) {
    const bool wasOpen = state_.JouFile.isOpen();
    if (!wasOpen) {
        state_.JouFile.open(fs_, jouPath(state_.CurrentPage));
    }
    const int index = state_.JouIndex;
    carryPosition(state_.JouFile, row, col, left, top, width, height);
    state_.JouIndex = index;
    if (!wasOpen) {
        state_.JouFile.close();
    }
}

bool PageModel::FindElementBeforeCell(int col, int row) {
    state_.PosiRecordIndex = -1;
    if (!OpenJouFile()) {
        return false;
    }
    const int size = state_.JouFile.size();
    int bestColumn = 0;
    int bestKind = 0;
    for (int i = 1; i < size; ++i) {
        const auto r = state_.JouFile.read(i);
        if (r.FileName.isEmpty() || isMarker(r.FileName, {122, 123, 124}) ||
            r.Kind == core::kind::Sound) {
            continue;
        }
        if (!(r.Column < col || (r.Column == col && r.Kind <= row))) {
            continue;
        }
        if (state_.PosiRecordIndex < 0 || r.Column > bestColumn ||
            (r.Column == bestColumn && r.Kind > bestKind)) {
            state_.PosiRecordIndex = i;
            bestColumn = r.Column;
            bestKind = r.Kind;
        }
    }
    state_.JouFile.close();
    return true;
}

}  // namespace workspace
