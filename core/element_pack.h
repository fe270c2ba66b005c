#pragma once

#include "core/lang_table.h"
#include "platform/vpath.h"

#include <QByteArray>
#include <functional>

namespace platform {
class FileSystem;
}

namespace core {

// The element pack <name>.OVP: every element of a project in one file of
// 960-byte packed records. Record 0 holds no data; records 1..N are the live
// journal records (a non-empty FileName and a Kind other than 0), page by
// page in page-table order (deleted pages skipped), each page's records in
// its journal order, with the page number at offset 952. A pack without
// elements is an empty file. The keyword file <pack less its last four
// characters>.PMG travels beside it.
//
// Both directions read every file whole and write each output in one go, so
// they run at the speed of a file copy.

// What the pack routines need from their caller: the files, the language
// table for their messages, and the OK box.
struct PackEnvironment {
    const platform::FileSystem& fs;
    const LangTable& lang;
    std::function<void(const QString&)> showMessage;
};

// <packPath less its last four characters>.PMG.
platform::VPath KeywordFileOfPack(const platform::VPath& packPath);

// The pack of the journals <folder>\<page>.jou of the live pages of a page
// table (the bytes of the whole file), in memory. pageCount is the number of
// page-table records after record 0, deleted ones included.
struct BuiltPack {
    QByteArray bytes;  // empty when no element was found
    bool pageTableEmpty = false;  // no record after record 0
    int pageCount = 0;
    int elementCount = 0;
};
BuiltPack BuildPack(const platform::FileSystem& fs, const QByteArray& pageTable,
                    const platform::VPath& folder);

// Writes the pack of <folder>'s journals to packPath (through a temporary
// file renamed over it), then copies <folder>\MOTS.PMG beside it when it
// exists. A page table without a record after record 0: message 9, an
// empty pack, false.
// Input/output errors raise platform::FileError.
bool PackPresentation(const PackEnvironment& env, const platform::VPath& pageTable,
                      const platform::VPath& packPath, const platform::VPath& folder);

// What an unpack found.
struct UnpackReport {
    int pages = 0;           // journals written
    int elements = 0;        // records unpacked
    int skipped = 0;         // records with a page number that is not positive
    qint64 trailingBytes = 0;  // a partial record at the end, ignored
};

// What differs between the unpacks of the authoring tool and of the player.
// The tool's (the default) also writes each page's element file and the
// keyword file and takes an empty pack file as success; the player's writes
// the journals alone and refuses an empty pack file with message 18.
struct UnpackOptions {
    bool writeElementFiles = true;  // <folder>\<page>.ACT beside each journal
    bool copyKeywords = true;       // <folder>\MOTS.PMG from the pack's .PMG
    bool emptyPackFails = false;    // message 18 and false for a file without records

    static UnpackOptions player() { return {false, false, true}; }
};

// Writes <folder>\<page>.Jou and the identical <folder>\<page>.ACT for every
// page of the pack, then copies the keyword file beside the pack over
// <folder>\MOTS.PMG. A later run of a page's records replaces an earlier
// one. Trusts nothing in the pack: a record whose page number is not
// positive is skipped, a partial record at the end is ignored, and only
// these names directly inside folder are written (a symbolic link there is
// replaced, never followed). A pack file that holds no record writes
// nothing. Without the pack file: the pack path, a blank and message 3, and
// false. Input/output errors raise platform::FileError.
bool UnpackPresentation(const PackEnvironment& env, const platform::VPath& packPath,
                        const platform::VPath& folder, UnpackReport* report = nullptr);
// The same with the given variant: the journals are always written (the
// same files, as safely); the .ACT copies, the keyword file and the answer
// for an empty pack file follow options.
bool UnpackPresentation(const PackEnvironment& env, const platform::VPath& packPath,
                        const platform::VPath& folder, const UnpackOptions& options,
                        UnpackReport* report = nullptr);

}  // namespace core
