#pragma once

#include "workspace/state.h"

#include <QString>
#include <QStringList>

namespace platform {
class FileSystem;
}

namespace workspace {

// The page table routines of the page dialogs, over the main window's open
// page table (PagesFile). After every successful New Page the table holds
// only live pages in ascending page-number order from index 1.
class PageTable {
public:
    PageTable(WorkspaceState& state, const platform::FileSystem& fs) : state_(state), fs_(fs) {}

    // Drops the deleted pages (title " "), keeping the others in file order.
    void CompactPageTable();
    // The number New Page proposes: the first from 1 that no live page
    // holds and that no page file in the work folder bears (pages 1, 2, 4
    // give 3, and 5 when 3.ACT or 3.Jou is there): a new page never takes
    // the elements of another.
    int FirstFreePageNumber() const;
    // True when the work folder holds <number>.ACT or <number>.Jou, in any
    // letter case.
    bool PageFilesExist(int number) const;
    // The index of the first live record with this number, or -1.
    int findLivePage(int number) const;
    bool PageNumberInUse(int number) const { return findLivePage(number) >= 0; }
    // Orders the records by page number. Stable, and it keeps every record
    // whatever the numbers hold (duplicates, zero, negative).
    void SortPageTable();

    // Result of RenumberPageFiles.
    enum class Renumber { Done, TargetExists };
    // Renames BASE\<old>.ACT and .JOU to the new number, each when it exists,
    // then makes new the current page and reopens its element file. Refuses,
    // and changes nothing, when a file of the new number already exists:
    // renaming onto it would fail and leave the page without its elements.
    Renumber RenumberPageFiles(int oldNumber, int newNumber);

    // The page list as the page combo and the page chooser show it: one item
    // "<number>  <title>" per live page, in file order.
    QStringList LivePageItems() const;
    // The number of such an item: the characters before its first blank,
    // 0 when they are not a number.
    static int PageNumberOfItemText(const QString& item);
    // The title of the first live page with this number, empty when there
    // is none. The page table's position (PageIndex) is left as it was.
    QString PageTitleOfNumber(int number) const;

private:
    platform::VPath pageFile(int number, const QString& extension) const;
    void rewrite(const std::vector<core::TPageRecord>& records);

    WorkspaceState& state_;
    const platform::FileSystem& fs_;
};

// Why these bytes cannot be a project's page table, empty when they can:
// a size that is not a whole number of records, or no record at all (every
// page table holds record 0; 208 bytes are a project without pages), a
// live page numbered below 1, or two live pages with one number. Deleted
// pages (title " ") are not looked at.
QString PageTableDamage(const QByteArray& bytes);

}  // namespace workspace
