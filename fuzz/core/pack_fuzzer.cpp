// Arbitrary bytes as an element pack: unpacked into a work folder as the
// authoring tool and the player do, then packed again from the journals it
// wrote and unpacked once more. Whatever the pack holds, the unpack writes
// only journals of positive page numbers inside its folder, and a pack made
// from them unpacks to the same journals.
#include "core/element_pack.h"
#include "core/lang_table.h"
#include "core/records.h"
#include "core/typed_file.h"
#include "platform/testing/temp_root.h"

#include <QByteArray>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>

namespace {

using platform::VPath;

struct Folders {
    platform::testing::TempRoot root;
    core::LangTable lang;
    Folders() {
        root.writeFile("c/in/.keep", "");
        root.writeFile("c/out/.keep", "");
        root.writeFile("c/again/.keep", "");
    }
};

Folders& folders() {
    static Folders f;
    return f;
}

std::map<QString, QByteArray> journals(const platform::FileSystem& fs, const VPath& folder) {
    std::map<QString, QByteArray> out;
    for (const QString& name : fs.listFiles(folder, {QStringLiteral("*.Jou")})) {
        out[name] = fs.readAll(folder.child(name));
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Folders& f = folders();
    const auto& fs = f.root.fs();
    const core::PackEnvironment env{fs, f.lang, {}};
    for (const char* folder : {"C:\\in", "C:\\out", "C:\\again"}) {
        fs.deletePlainFilesIn(VPath(QString::fromLatin1(folder)));
    }
    const VPath pack("C:\\in\\p.OVP");
    fs.writeAllAtomic(pack, QByteArrayView(reinterpret_cast<const char*>(data), qsizetype(size)));

    core::UnpackReport report;
    if (!core::UnpackPresentation(env, pack, VPath("C:\\out"), &report)) {
        __builtin_trap();  // the pack is there
    }
    const auto unpacked = journals(fs, VPath("C:\\out"));
    if (int(unpacked.size()) != report.pages) {
        __builtin_trap();
    }

    // A page table of the pages found, and the pack made from their journals.
    std::vector<core::TPageRecord> pages;
    for (const auto& [name, bytes] : unpacked) {
        const int number = name.chopped(4).toInt();
        if (number <= 0 || bytes.size() % core::TElementRecord::kSize != 0) {
            __builtin_trap();
        }
        pages.push_back({number, QStringLiteral("page")});
    }
    core::writeRecordFile(fs, VPath("C:\\out\\PAGES.TAE"), pages);
    const VPath repacked("C:\\out\\q.OVP");
    core::PackPresentation(env, VPath("C:\\out\\PAGES.TAE"), repacked, VPath("C:\\out"));
    core::UnpackPresentation(env, repacked, VPath("C:\\again"));
    if (journals(fs, VPath("C:\\again")) != unpacked) {
        __builtin_trap();
    }
    return 0;
}
