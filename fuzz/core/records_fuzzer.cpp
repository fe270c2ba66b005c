// Arbitrary bytes as one of the record files a project holds: a page's
// element journal, the page table, the keyword file. The first byte picks
// the kind, the rest is the file. The file is opened as the tools open it,
// read record by record and in one pass, written back whole and read again:
// both reads agree, a record past the end raises, and what was written reads
// back to the same records.
#include "core/records.h"
#include "core/typed_file.h"
#include "platform/errors.h"
#include "platform/testing/temp_root.h"
#include "workspace/page_table.h"

#include <QByteArray>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

using platform::VPath;

platform::testing::TempRoot& root() {
    static platform::testing::TempRoot r;
    return r;
}

template <class Rec>
QByteArray bytesOf(const Rec& rec) {
    const auto b = rec.toBytes();
    return QByteArray(reinterpret_cast<const char*>(b.data()), qsizetype(b.size()));
}

template <class Rec>
QByteArray bytesOf(const std::vector<Rec>& records) {
    QByteArray out;
    for (const Rec& r : records) {
        out += bytesOf(r);
    }
    return out;
}

template <class Rec>
void check(const QByteArray& file) {
    auto& fs = root().fs();
    const VPath path("C:\\records.dat");
    fs.writeAllAtomic(path, file);

    core::TypedFile<Rec> typed;
    typed.open(fs, path);
    const int size = typed.size();
    if (size != int(file.size() / Rec::kSize)) {
        __builtin_trap();
    }
    const std::vector<Rec> all = typed.readAll();
    if (int(all.size()) != std::max(0, size - 1)) {
        __builtin_trap();
    }
    for (int i = 1; i < size; ++i) {
        const Rec one = typed.read(i);
        // A record decoded from its own bytes is the same record.
        if (bytesOf(one) != bytesOf(all[std::size_t(i - 1)]) ||
            bytesOf(Rec::decode(reinterpret_cast<const std::uint8_t*>(bytesOf(one).constData()))) !=
                bytesOf(one)) {
            __builtin_trap();
        }
    }
    bool raised = false;
    try {
        (void)typed.read(size);
    } catch (const platform::FileError&) {
        raised = true;
    }
    if (!raised) {
        __builtin_trap();
    }

    typed.rewrite(all);
    typed.close();
    typed.open(fs, path);
    if (bytesOf(typed.readAll()) != bytesOf(all) || typed.appendIndex() != std::max(1, size)) {
        __builtin_trap();
    }
    typed.close();
    if (bytesOf(core::readRecordFile<Rec>(fs, path)).mid(Rec::kSize) != bytesOf(all)) {
        __builtin_trap();
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const QByteArray file(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    switch (data[0] % 3) {
        case 0: check<core::TElementRecord>(file); break;
        case 1:
            check<core::TPageRecord>(file);
            // The check a project's page table passes before it is opened.
            (void)workspace::PageTableDamage(file);
            break;
        default: check<core::TKeywordRecord>(file); break;
    }
    return 0;
}
