// Arbitrary bytes as a page's picture archive: every name the archive's
// own name fields hold, and a few it cannot hold, are searched for in the
// order they come and then backwards, and each entry found is read. Whatever
// the bytes, the reader never reads or allocates beyond the file, every
// search ends, and an entry it gives fits in the readable part.
#include "core/page_archive.h"
#include "platform/testing/temp_root.h"
#include "platform/text.h"
#include "player/page_archive.h"

#include <QByteArray>
#include <QStringList>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

platform::testing::TempRoot& root() {
    static platform::testing::TempRoot r;
    return r;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto& r = root();
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    r.writeFile("c/cds/1.cds", bytes);

    int messages = 0;
    player::PageArchive archive(player::ArchiveEnvironment{
        &r.fs(), [](int n) { return QString::number(n); },
        [&messages](const QString&) { ++messages; }, {}, {}});
    if (!archive.openFile(platform::VPath("C:\\cds\\1.cds"))) {
        __builtin_trap();
    }

    // The name fields at the places a well-formed archive has them, read
    // here on their own, until the first field that is not plain digits.
    QStringList names{QStringLiteral("\\absent.jpg"), QString()};
    qint64 at = 0;
    while (at + core::kArchiveHeaderBytes <= bytes.size() && names.size() < 64) {
        names << platform::cp1252::decode(
            core::ArchiveEntryName(QByteArrayView(bytes).sliced(at, core::kArchiveNameBytes)));
        const auto length = core::ParseArchiveSize(
            QByteArrayView(bytes).sliced(at + core::kArchiveNameBytes, core::kArchiveSizeBytes),
            bytes.size() - at - core::kArchiveHeaderBytes);
        if (!length) {
            break;
        }
        at += core::kArchiveHeaderBytes + *length;
    }

    QStringList order = names;
    for (qsizetype i = names.size() - 1; i >= 0; --i) {
        order << names[i];
    }
    int misses = 0;
    for (const QString& name : order) {
        if (!archive.LocateInArchive(name)) {
            ++misses;
            continue;
        }
        const auto entry = archive.ReadEntryData();
        if (entry && entry->size() > archive.readableBytes()) {
            __builtin_trap();
        }
        if (archive.readableBytes() > bytes.size() || archive.ArchivePos() > bytes.size()) {
            __builtin_trap();
        }
    }
    if (messages != misses) {
        __builtin_trap();  // message 41 once per name not found
    }
    return 0;
}
