#include "workspace/page_table.h"

#include "platform/fs.h"
#include "platform/numbers.h"

#include <QHash>
#include <QSet>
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

QString PageTable::PageTitleOfNumber(int number) const {
    const int position = state_.PageIndex;
    QString title;
    if (state_.PagesFile.isOpen()) {
        for (const auto& p : state_.PagesFile.readAll()) {
            if (!p.isDeleted() && p.PageNumber == number) {
                title = p.Title;
                break;
            }
        }
    }
    state_.PageIndex = position;
    return title;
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
    QSet<int> taken;
    for (const auto& p : state_.PagesFile.readAll()) {
        if (!p.isDeleted()) {
            taken.insert(p.PageNumber);
        }
    }
    int n = 1;
    while (taken.contains(n) || PageFilesExist(n)) {
        ++n;
    }
    return n;
}

platform::VPath PageTable::pageFile(int number, const QString& extension) const {
    return platform::VPath(state_.AppDir)
        .child(QStringLiteral("BASE"))
        .child(QString::number(number) + extension);
}

bool PageTable::PageFilesExist(int number) const {
    return fs_.exists(pageFile(number, QStringLiteral(".ACT"))) ||
           fs_.exists(pageFile(number, QStringLiteral(".Jou")));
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
    const auto oldAct = pageFile(oldNumber, QStringLiteral(".ACT"));
    const auto oldJou = pageFile(oldNumber, QStringLiteral(".JOU"));
    const auto newAct = pageFile(newNumber, QStringLiteral(".ACT"));
    const auto newJou = pageFile(newNumber, QStringLiteral(".JOU"));
    if (oldNumber != newNumber && PageFilesExist(newNumber)) {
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

QString PageTableDamage(const QByteArray& bytes) {
    constexpr int kSize = core::TPageRecord::kSize;
    if (bytes.isEmpty()) {
        return QStringLiteral("it is empty, while a page table holds at least its first, unused "
                              "record of %1 bytes.")
            .arg(kSize);
    }
    if (bytes.size() % kSize != 0) {
        return QStringLiteral("its size, %1 bytes, is not a whole number of %2-byte page "
                              "records.")
            .arg(bytes.size())
            .arg(kSize);
    }
    const auto records = core::decodeRecords<core::TPageRecord>(bytes);
    QHash<int, int> recordOfPage;
    for (int i = 1; i < int(records.size()); ++i) {
        const auto& p = records[i];
        if (p.isDeleted()) {
            continue;
        }
        if (p.PageNumber < 1) {
            return QStringLiteral("page record %1 holds the page number %2; page numbers start "
                                  "at 1.")
                .arg(i)
                .arg(p.PageNumber);
        }
        const auto known = recordOfPage.constFind(p.PageNumber);
        if (known != recordOfPage.constEnd()) {
            return QStringLiteral("page records %1 and %2 both hold page %3.")
                .arg(*known)
                .arg(i)
                .arg(p.PageNumber);
        }
        recordOfPage.insert(p.PageNumber, i);
    }
    return {};
}

}  // namespace workspace
