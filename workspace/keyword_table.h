#pragma once

#include "platform/vpath.h"
#include "workspace/state.h"

#include <QStringList>
#include <vector>

namespace platform {
class FileSystem;
}

namespace workspace {

// The project's keyword index <AppDir>\base\MOTS.PMG: 353-byte records,
// record 0 unused, a record with an empty Keyword free and never reused.
// The player jumps to Page, or to Page and Column, of the keyword chosen.
class KeywordTable {
public:
    // The destinations the player can follow: Column empty or 1..kMaxColumn.
    static constexpr int kMaxColumn = 20;

    KeywordTable(WorkspaceState& state, const platform::FileSystem& fs) : state_(state), fs_(fs) {}

    platform::VPath path() const { return state_.basePath(QStringLiteral("MOTS.PMG")); }

    // Opens KeywordFile, creating an empty file when it is missing
    // (KeywordIndex := 1 then).
    void open();
    void close() { state_.KeywordFile.close(); }

    // The record numbers of the live keywords, in file order.
    std::vector<int> liveNumbers() const;
    // The keywords of the live records, in file order.
    QStringList liveKeywords() const;

    // Whether index names a record of the open file (1..size-1).
    bool holds(int index) const;
    // Record index; a default record when it does not lie in the file.
    core::TKeywordRecord record(int index) const;

    // Writes record index (the next one past the end when index is 0):
    // the keyword cut to 150 characters, page and column to 100 each.
    // Returns the index written, 0 when index names no record of the file.
    int write(int index, const QString& keyword, const QString& page, const QString& column);
    // Empties the keyword of record index in place; false when index names
    // no record of the file.
    bool remove(int index);

    // What a keyword's texts lack before they may be written: 0 when they
    // may; 34 without keyword; 35 when the page is not a whole number above
    // 0 or the column is neither empty nor a whole number 1..20. The texts
    // are checked as they will be stored (cut to their fields).
    enum class Field { None, Keyword, Page, Column };
    struct Check {
        int message = 0;
        Field field = Field::None;
    };
    static Check check(const QString& keyword, const QString& page, const QString& column);

private:
    WorkspaceState& state_;
    const platform::FileSystem& fs_;
};

// The items of the keyword combo of the keyword list element: the live
// keywords, or the single item message 460 when there is none. A missing
// MOTS.PMG is created empty; the file is closed afterwards.
QStringList KeywordComboItems(WorkspaceState& state, const platform::FileSystem& fs);

}  // namespace workspace
