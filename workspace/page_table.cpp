#include "workspace/page_table.h"

#include "platform/fs.h"
#include "platform/numbers.h"

#include <algorithm>

namespace workspace {

void PageTable::rewrite(const std::vector<core::TPageRecord>& records) {
    const auto path = state_.PagesFile.isOpen() ? state_.PagesFile.path() : state_.pagesPath();
    state_.PagesFile.close();
    try {
        core::writeRecordFile(fs_, path, records);
    } catch (...) {
        state_.PagesFile.open(fs_, path);
        throw;
    }
    state_.PagesFile.open(fs_, path);
    state_.PageIndex = 0;
}

QStringList PageTable::LivePageItems() const {
    QStringList items;
    for (const auto& p : state_.PagesFile.readAll()) {
        if (!p.isDeleted()) {
            items << QString::number(p.PageNumber) + QStringLiteral("  ") + p.Title;
        }
    }
    return items;
}

int PageTable::PageNumberOfItemText(const QString& item) {
    const qsizetype blank = item.indexOf(u' ');
    return platform::safeToInt(blank < 0 ? item : item.left(blank));
}

void PageTable::CompactPageTable() {
    std::vector<core::TPageRecord> live;
    for (auto& p : state_.PagesFile.readAll()) {
        if (!p.isDeleted()) {
            live.push_back(std::move(p));
        }
    }
    rewrite(live);
}

int PageTable::FirstFreePageNumber() const {
    int n = 1;
    for (const auto& p : state_.PagesFile.readAll()) {
        if (!p.isDeleted() && p.PageNumber == n) {
            ++n;
        }
    }
    return n;
}

int PageTable::findLivePage(int number) const {
    const int size = state_.PagesFile.size();
    for (int i = 1; i < size; ++i) {
        const auto p = state_.PagesFile.read(i);
        if (!p.isDeleted() && p.PageNumber == number) {
            return i;
        }
    }
    return -1;
}

void PageTable::SortPageTable() {
    auto records = state_.PagesFile.readAll();
    std::stable_sort(records.begin(), records.end(),
                     [](const core::TPageRecord& a, const core::TPageRecord& b) {
                         return a.PageNumber < b.PageNumber;
                     });
    rewrite(records);
}

PageTable::Renumber PageTable::RenumberPageFiles(int oldNumber, int newNumber) {
    const auto base = platform::VPath(state_.AppDir).child(QStringLiteral("BASE"));
    const auto oldAct = base.child(QString::number(oldNumber) + QStringLiteral(".ACT"));
    const auto oldJou = base.child(QString::number(oldNumber) + QStringLiteral(".JOU"));
    const auto newAct = base.child(QString::number(newNumber) + QStringLiteral(".ACT"));
    const auto newJou = base.child(QString::number(newNumber) + QStringLiteral(".JOU"));
    if (oldNumber != newNumber && (fs_.exists(newAct) || fs_.exists(newJou))) {
        return Renumber::TargetExists;
    }
    state_.ActFile.close();
    if (fs_.exists(oldAct)) {
        fs_.moveFile(oldAct, newAct);
    }
    if (fs_.exists(oldJou)) {
        fs_.moveFile(oldJou, newJou);
    }
    state_.CurrentPage = newNumber;
    if (fs_.isFile(newAct)) {
        state_.ActFile.open(fs_, newAct);
        state_.ActIndex = 0;
    }
    return Renumber::Done;
}

}  // namespace workspace
