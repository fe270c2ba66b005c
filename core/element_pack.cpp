#include "core/element_pack.h"

#include "core/messages.h"
#include "core/records.h"
#include "platform/errors.h"
#include "platform/fs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <cstring>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>
#include <cerrno>

namespace core {
namespace {

using recordcodec::readInt;
using recordcodec::writeInt;

constexpr int kElementSize = TElementRecord::kSize;       // 952
constexpr int kPackedSize = TPackedElementRecord::kSize;  // 960
constexpr int kPageSize = TPageRecord::kSize;             // 208
constexpr int kPageNumberOffset = kElementSize;                 // 952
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

// One folder's entries, listed once, found without regard to letter case as
// the file system layer finds them (the exact spelling first, else the first
// match in byte order). Thousands of journals are read or written per pack;
// listing the folder for every one of them would cost more than the copy.
class FolderIndex {
public:
    FolderIndex(const platform::FileSystem& fs, const platform::VPath& folder, bool mustExist) {
        if (auto native = fs.resolve(folder); native && QFileInfo(native->str()).isDir()) {
            dir_ = native->str();
        } else if (mustExist) {
            throw platform::FileError(
                QStringLiteral("The folder \"%1\" does not exist.").arg(folder.text()));
        } else {
            return;
        }
        const QStringList names =
            QDir(dir_).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                     QDir::NoDotAndDotDot,
                                 QDir::NoSort);
        for (const QString& name : names) {
            add(name);
        }
    }

    // The native path of the entry spelt like name, if there is one.
    std::optional<QString> find(const QString& name) const {
        if (exact_.contains(name)) {
            return path(name);
        }
        const auto it = folded_.constFind(name.toCaseFolded());
        if (it == folded_.constEnd()) {
            return std::nullopt;
        }
        return path(*it);
    }

    // The native path to write name at: an existing spelling, else name.
    QString pathForWriting(const QString& name) {
        if (auto existing = find(name)) {
            return *existing;
        }
        add(name);
        return path(name);
    }

private:
    QString path(const QString& name) const { return dir_ + u'/' + name; }

    void add(const QString& name) {
        exact_.insert(name);
        auto it = folded_.find(name.toCaseFolded());
        if (it == folded_.end()) {
            folded_.insert(name.toCaseFolded(), name);
        } else if (name.toUtf8() < it->toUtf8()) {
            *it = name;
        }
    }

    QString dir_;
    QSet<QString> exact_;
    QHash<QString, QString> folded_;
};

// Reads a whole file into a buffer that is reused from file to file.
void readInto(const QString& native, const QString& shown, QByteArray& buffer) {
    QFile file(native);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        throw platform::FileError(
            QStringLiteral("Cannot read \"%1\": %2").arg(shown, file.errorString()));
    }
    buffer.resize(file.size());
    qsizetype done = 0;
    while (done < buffer.size()) {
        const qint64 n = file.read(buffer.data() + done, buffer.size() - done);
        if (n < 0) {
            throw platform::FileError(
                QStringLiteral("Cannot read \"%1\": %2").arg(shown, file.errorString()));
        }
        if (n == 0) {
            break;  // the file became shorter
        }
        done += n;
    }
    buffer.truncate(done);
}

// Writes a file of a scratch folder (the work folder, an unpacked copy) as
// a new file: whatever has that name is removed first (a symbolic link
// itself, never its target), and the file is created exclusively, so the
// write never lands outside the folder. A folder of that name is an error.
void writeScratch(FolderIndex& folder, const QString& name, const QByteArray& bytes,
                  const platform::VPath& shownFolder) {
    const auto existing = folder.find(name);
    const QString native = existing ? *existing : folder.pathForWriting(name);
    const auto fail = [&](const QString& reason) {
        return platform::FileError(
            QStringLiteral("Cannot write \"%1\": %2").arg(shownFolder.child(name).text(), reason));
    };
    if (existing) {
        const QFileInfo info(native);
        if (info.isDir() && !info.isSymLink()) {
            throw fail(QStringLiteral("a folder has that name."));
        }
        if (!QFile::remove(native)) {
            throw fail(QStringLiteral("the file there cannot be replaced."));
        }
    }
    // Created exclusively and without following a link, in one write.
    const QByteArray encoded = QFile::encodeName(native);
    const int fd = ::open(encoded.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                          0644);
    if (fd < 0) {
        throw fail(platform::errnoText(errno));
    }
    const char* data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, data, static_cast<std::size_t>(left));
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            const int e = errno;
            ::close(fd);
            throw fail(platform::errnoText(e));
        }
        data += n;
        left -= n;
    }
    if (::close(fd) != 0) {
        throw fail(platform::errnoText(errno));
    }
}

// A whole file in memory, mapped when it can be (every page at once), read
// otherwise.
class MappedFile {
public:
    MappedFile(const QString& native, const QString& shown, qint64 length) {
        QFile file(native);
        if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
            throw platform::FileError(
                QStringLiteral("Cannot read \"%1\": %2").arg(shown, file.errorString()));
        }
        if (length > 0) {
            void* p = ::mmap(nullptr, static_cast<std::size_t>(length), PROT_READ,
                             MAP_PRIVATE | MAP_POPULATE, file.handle(), 0);
            if (p != MAP_FAILED) {
                data_ = static_cast<const char*>(p);
                mapped_ = static_cast<std::size_t>(length);
                return;
            }
        }
        file.close();
        readInto(native, shown, copy_);
        data_ = copy_.constData();
    }
    ~MappedFile() {
        if (mapped_) {
            ::munmap(const_cast<char*>(data_), mapped_);
        }
    }
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;
    const char* data() const { return data_; }

private:
    const char* data_ = nullptr;
    std::size_t mapped_ = 0;
    QByteArray copy_;
};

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
    const FolderIndex journals(fs, folder, false);
    struct Journal {
        std::int32_t number;
        QString native;
        QString shown;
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
        const QString name = QString::number(number) + QStringLiteral(".jou");
        const auto native = journals.find(name);
        if (!native) {
            continue;
        }
        const QFileInfo info(*native);
        if (!info.isFile()) {
            continue;
        }
        total += info.size() / kElementSize * kPackedSize;
        largest = std::max(largest, info.size());
        live.push_back({number, *native, folder.child(name).text()});
    }

    QByteArray& pack = out.bytes;
    pack.resize(total);
    std::memset(pack.data(), 0, kPackedSize);
    char* to = pack.data() + kPackedSize;
    const char* const end = pack.constData() + total;
    QByteArray journal;
    journal.reserve(largest);
    for (const Journal& j : live) {
        readInto(j.native, j.shown, journal);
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
    const auto native = fs.resolve(packPath);
    if (!native) {
        throw platform::FileError(
            QStringLiteral("The file \"%1\" does not exist.").arg(packPath.text()));
    }
    const qint64 packSize = QFileInfo(native->str()).size();
    const qsizetype count = packSize / kPackedSize;
    r.trailingBytes = packSize % kPackedSize;
    if (count == 0) {
        return true;
    }
    // Looked at in place: the pack is only read, never kept.
    const MappedFile mapped(native->str(), packPath.text(), count * kPackedSize);
    const char* const pack = mapped.data();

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
    // written twice.
    FolderIndex target(fs, folder, true);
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
        writeScratch(target, number + QStringLiteral(".Jou"), journal, folder);
        writeScratch(target, number + QStringLiteral(".ACT"), journal, folder);
        ++r.pages;
        r.elements += static_cast<int>(records.size());
    }

    const auto keywords = KeywordFileOfPack(packPath);
    if (fs.isFile(keywords)) {
        writeScratch(target, QStringLiteral("MOTS.PMG"), fs.readAll(keywords), folder);
    }
    return true;
}

}  // namespace core
