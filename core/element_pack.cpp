#include "core/element_pack.h"

#include "core/messages.h"
#include "core/records.h"
#include "platform/errors.h"
#include "platform/fs.h"

#include <cstring>
#include <map>
#include <utility>
#include <vector>

namespace core {
namespace {

using recordcodec::readInt;
using recordcodec::writeInt;

constexpr int kElementSize = TElementRecord::kSize;       // 952
constexpr int kPackedSize = TPackedElementRecord::kSize;  // 960
constexpr int kPageSize = TPageRecord::kSize;             // 208
constexpr int kPageNumberOffset = kElementSize;           // 952
constexpr int kFileNameOffset = TElementRecord::kStringFields[1].offset;

bool isLive(const char* record) {
    const auto* r = reinterpret_cast<const std::uint8_t*>(record);
    return readInt(r) != 0 && r[kFileNameOffset] != 0;
}

// Copies one element as the record codecs would: every field, the padding
// as zeros, and a length byte beyond its field's capacity cut to it (every
// reader cuts it so).
void copyElement(char* to, const char* from) {
    std::memcpy(to, from, kElementSize);
    auto* r = reinterpret_cast<std::uint8_t*>(to);
    for (const auto& [offset, capacity] : TElementRecord::kStringFields) {
        if (r[offset] > capacity) {
            r[offset] = static_cast<std::uint8_t>(capacity);
        }
    }
    for (const auto& [offset, width] : TElementRecord::kPadding) {
        std::memset(r + offset, 0, width);
    }
}

}  // namespace

platform::VPath KeywordFileOfPack(const platform::VPath& packPath) {
    const QString& text = packPath.text();
    return platform::VPath(text.left(std::max<qsizetype>(0, text.size() - 4)) +
                           QStringLiteral(".PMG"));
}

BuiltPack BuildPack(const platform::FileSystem& fs, const QByteArray& pages,
                    const platform::VPath& folder) {
    BuiltPack out;
    const qsizetype pageRecords = pages.size() / kPageSize;
    out.pageCount = static_cast<int>(std::max<qsizetype>(0, pageRecords - 1));
    out.pageTableEmpty = pageRecords <= 1;
    if (pageRecords <= 1) {
        return out;
    }

    // The journals of the live pages, in page-table order: their sizes
    // first, so that the pack is allocated once.
    const platform::FolderIndex journals = fs.indexFolder(folder);
    struct Journal {
        std::int32_t number;
        platform::VPath path;
    };
    std::vector<Journal> live;
    qsizetype total = kPackedSize;
    qsizetype largest = 0;
    for (qsizetype i = 1; i < pageRecords; ++i) {
        const auto* record = reinterpret_cast<const std::uint8_t*>(pages.constData()) + i * kPageSize;
        const bool deleted = record[4] == 1 && record[5] == ' ';
        if (deleted) {
            continue;
        }
        const std::int32_t number = readInt(record);
        const auto path = journals.find(QString::number(number) + QStringLiteral(".jou"));
        if (!path) {
            continue;
        }
        const qint64 size = fs.fileSize(*path);
        if (size < 0) {
            continue;  // not a plain file
        }
        total += size / kElementSize * kPackedSize;
        largest = std::max<qsizetype>(largest, size);
        live.push_back({number, *path});
    }

    QByteArray& pack = out.bytes;
    pack.resize(total);
    std::memset(pack.data(), 0, kPackedSize);
    char* to = pack.data() + kPackedSize;
    const char* const end = pack.constData() + total;
    QByteArray journal;
    journal.reserve(largest);
    for (const Journal& j : live) {
        fs.readAllInto(j.path, journal);
        const qsizetype records = journal.size() / kElementSize;
        for (qsizetype k = 1; k < records && to < end; ++k) {
            const char* element = journal.constData() + k * kElementSize;
            if (!isLive(element)) {
                continue;
            }
            copyElement(to, element);
            writeInt(reinterpret_cast<std::uint8_t*>(to) + kPageNumberOffset, j.number);
            std::memset(to + kPageNumberOffset + 4, 0, 4);
            to += kPackedSize;
            ++out.elementCount;
        }
    }
    pack.truncate(to - pack.constData());
    if (out.elementCount == 0) {
        pack.clear();
    }
    return out;
}

bool PackPresentation(const PackEnvironment& env, const platform::VPath& pageTable,
                      const platform::VPath& packPath, const platform::VPath& folder) {
    const BuiltPack built = BuildPack(
        env.fs, env.fs.isFile(pageTable) ? env.fs.readAll(pageTable) : QByteArray(), folder);
    env.fs.writeAllAtomic(packPath, built.bytes);
    if (built.pageTableEmpty) {
        if (env.showMessage) {
            env.showMessage(env.lang.text(msg::kNoPage));
        }
        return false;
    }
    const auto keywords = folder.child(QStringLiteral("MOTS.PMG"));
    if (env.fs.isFile(keywords)) {
        env.fs.copyFile(keywords, KeywordFileOfPack(packPath), true);
    }
    return true;
}

bool UnpackPresentation(const PackEnvironment& env, const platform::VPath& packPath,
                        const platform::VPath& folder, UnpackReport* report) {
    return UnpackPresentation(env, packPath, folder, UnpackOptions{}, report);
}

bool UnpackPresentation(const PackEnvironment& env, const platform::VPath& packPath,
                        const platform::VPath& folder, const UnpackOptions& options,
                        UnpackReport* report) {
    UnpackReport local;
    UnpackReport& r = report ? *report : local;
    r = {};
    const auto& fs = env.fs;
    if (!fs.isFile(packPath)) {
        if (env.showMessage) {
            env.showMessage(packPath.text() + u' ' + env.lang.text(msg::kCannotBeFound));
        }
        return false;
    }
    // A pack copied from a read-only medium becomes writable.
    fs.clearReadOnly(packPath);
    // Read whole, through the file system: a medium that fails or a file
    // cut short meanwhile raises FileError before anything is written, and
    // a pack larger than the file system's read limit is refused unread.
    QByteArray bytes;
    fs.readAllInto(packPath, bytes);
    const qsizetype count = bytes.size() / kPackedSize;
    r.trailingBytes = bytes.size() % kPackedSize;
    if (count == 0) {
        if (options.emptyPackFails) {
            if (env.showMessage) {
                env.showMessage(env.lang.text(msg::kPackEmpty));
            }
            return false;
        }
        return true;
    }
    const char* const pack = bytes.constData();

    // A page's journal starts afresh at every change of page number, so
    // only the last run of each page survives: first the runs are found,
    // then each surviving journal is built in one piece.
    std::map<std::int32_t, std::vector<const char*>> lastRun;
    std::int32_t current = 0;
    std::vector<const char*> run;
    const auto finishRun = [&] {
        if (current != 0) {
            lastRun[current] = std::move(run);
        }
        run.clear();
    };
    for (qsizetype i = 1; i < count; ++i) {
        const char* record = pack + i * kPackedSize;
        if (!isLive(record)) {
            continue;
        }
        const std::int32_t page =
            readInt(reinterpret_cast<const std::uint8_t*>(record) + kPageNumberOffset);
        if (page <= 0) {
            ++r.skipped;
            continue;
        }
        if (page != current) {
            finishRun();
            current = page;
        }
        run.push_back(record);
    }
    finishRun();

    // Each journal is built in one buffer, reused from page to page, and
    // written once more as the page's element file when asked.
    platform::FolderIndex target = fs.indexFolder(folder, true);
    QByteArray journal;
    for (const auto& [page, records] : lastRun) {
        journal.resize(qsizetype(records.size() + 1) * kElementSize);
        char* to = journal.data();
        std::memset(to, 0, kElementSize);
        for (const char* record : records) {
            to += kElementSize;
            copyElement(to, record);
        }
        const QString number = QString::number(page);
        fs.writeScratchFile(target, number + QStringLiteral(".Jou"), journal);
        if (options.writeElementFiles) {
            fs.writeScratchFile(target, number + QStringLiteral(".ACT"), journal);
        }
        ++r.pages;
        r.elements += static_cast<int>(records.size());
    }

    const auto keywords = KeywordFileOfPack(packPath);
    if (options.copyKeywords && fs.isFile(keywords)) {
        fs.writeScratchFile(target, QStringLiteral("MOTS.PMG"), fs.readAll(keywords));
    }
    return true;
}

}  // namespace core
