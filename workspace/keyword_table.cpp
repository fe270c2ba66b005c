#include "workspace/keyword_table.h"

#include "platform/errors.h"
#include "platform/fs.h"
#include "platform/numbers.h"

#include <optional>

namespace workspace {

void KeywordTable::open() {
    const bool existed = fs_.exists(path());
    state_.KeywordFile.close();
    state_.KeywordFile.open(fs_, path());
    if (!existed) {
        state_.KeywordIndex = 1;
    }
}

std::vector<int> KeywordTable::liveNumbers() const {
    std::vector<int> out;
    const auto records = state_.KeywordFile.readAll();
    for (std::size_t i = 0; i < records.size(); ++i) {
        if (!records[i].isFree()) {
            out.push_back(static_cast<int>(i) + 1);
        }
    }
    return out;
}

QStringList KeywordTable::liveKeywords() const {
    QStringList out;
    for (const auto& r : state_.KeywordFile.readAll()) {
        if (!r.isFree()) {
            out << r.Keyword;
        }
    }
    return out;
}

bool KeywordTable::holds(int index) const {
    return index >= 1 && index < state_.KeywordFile.size();
}

core::TKeywordRecord KeywordTable::record(int index) const {
    return holds(index) ? state_.KeywordFile.read(index) : core::TKeywordRecord{};
}

int KeywordTable::write(int index, const QString& keyword, const QString& page,
                        const QString& column) {
    if (index == 0) {
        index = state_.KeywordFile.appendIndex();
    } else if (!holds(index)) {
        return 0;
    }
    state_.KeywordRecord.Keyword = keyword.left(core::TKeywordRecord::kKeywordCap);
    state_.KeywordRecord.Page = page.left(core::TKeywordRecord::kPageCap);
    state_.KeywordRecord.Column = column.left(core::TKeywordRecord::kColumnCap);
    state_.KeywordFile.write(index, state_.KeywordRecord);
    state_.KeywordIndex = index;
    return index;
}

bool KeywordTable::remove(int index) {
    if (!holds(index)) {
        return false;
    }
    state_.KeywordRecord = state_.KeywordFile.read(index);
    state_.KeywordRecord.blank();
    state_.KeywordFile.write(index, state_.KeywordRecord);
    return true;
}

KeywordTable::Check KeywordTable::check(const QString& keyword, const QString& page,
                                        const QString& column) {
    if (keyword.isEmpty()) {
        return {34, Field::Keyword};
    }
    if (page.isEmpty()) {
        return {35, Field::Page};
    }
    const auto pageNumber = platform::toIntIfValid(page.left(core::TKeywordRecord::kPageCap));
    if (!pageNumber || *pageNumber <= 0) {
        return {35, Field::Page};
    }
    const QString storedColumn = column.left(core::TKeywordRecord::kColumnCap);
    if (!storedColumn.isEmpty()) {
        const auto columnNumber = platform::toIntIfValid(storedColumn);
        if (!columnNumber || *columnNumber < 1 || *columnNumber > kMaxColumn) {
            return {35, Field::Column};
        }
    }
    return {};
}

QStringList KeywordComboItems(WorkspaceState& state, const platform::FileSystem& fs) {
    KeywordTable table(state, fs);
    table.open();
    QStringList items = table.liveKeywords();
    table.close();
    if (items.isEmpty()) {
        items << state.GetLangText(460);
    }
    return items;
}

}  // namespace workspace
