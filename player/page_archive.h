#pragma once

#include "platform/fs.h"
#include "platform/vpath.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

namespace player {

// What the archive reader needs from the player: its files, its message
// lookup and OK box, the locating of a file over the drives (LocateActionFile:
// the path found, or "0" after message 59), and the debug trace (no trace
// when empty).
struct ArchiveEnvironment {
    const platform::FileSystem* fs = nullptr;
    std::function<QString(int)> message;
    std::function<void(const QString&)> showMessage;
    std::function<QString(const QString&)> locate;
    std::function<void(const QString&)> trace;
};

// The picture archive <ArchiveFolder>\<page>.CDS of the page being played:
// the pictures of the page's records, one entry after the other, in the
// order the pre-loading asks for them (core/page_archive.h gives the entry
// layout).
//
// The archive is only ever read: its medium is a CD-ROM. The scan is
// sequential from where the last entry ended, with one wrap-around to the
// start, so a page's pictures asked for in their order never rewind. An
// entry whose header is cut short, whose size field is not plain digits or
// whose data would run past the end, or a read that fails, ends the
// archive there: the entries before it stay readable, nothing after it is
// looked at, and nothing is ever read or allocated beyond the file.
class PageArchive {
public:
    explicit PageArchive(ArchiveEnvironment env);
    ~PageArchive();
    PageArchive(const PageArchive&) = delete;
    PageArchive& operator=(const PageArchive&) = delete;

    // Settings lines 4 ("1": the pictures come from the archives) and 6.
    bool UseArchives = false;
    QString ArchiveFolder;

    // Opens ArchiveFolder + "\" + page + ".CDS" where LocateActionFile finds
    // it (a missing one: message 59 has been shown, false). The "archive
    // only" attribute is asked for and its failure ignored.
    bool OpenPageArchive(int page);
    // Opens the archive file itself at position 0; false when it cannot be
    // opened. An archive already open is closed first.
    bool openFile(const platform::VPath& path);
    void Close();

    bool ArchiveOpen() const { return reader_ != nullptr; }
    // Where the next search starts: the end of the entry found last.
    qint64 ArchivePos() const { return next_; }
    // Where the readable archive ends: its size, or the start of the first
    // entry found damaged.
    qint64 readableBytes() const { return limit_; }

    // Goes to the next entry named path (compared exactly, letter case
    // included, as Windows-1252 bytes; a name field without a terminator is
    // compared whole), wrapping once to the start. True: the entry's data
    // is next, for ReadEntryData(). False: message 41 has been shown (also
    // when no archive is open).
    bool LocateInArchive(const QString& path);
    // The data of the entry LocateInArchive found, at most maxBytes;
    // nothing when there is no such entry, when it is larger than maxBytes
    // (it is then skipped unread) or when the read fails (which ends the
    // archive there).
    std::optional<QByteArray> ReadEntryData(qint64 maxBytes = platform::FileSystem::kReadLimitBytes);

private:
    QString msg(int n) const { return env_.message ? env_.message(n) : QString(); }
    void trace(const QString& line) const;
    void seekTo(qint64 position);
    // Ends the readable archive at position (a damaged entry starts there).
    void endAt(qint64 position);

    ArchiveEnvironment env_;
    std::unique_ptr<platform::FileReader> reader_;
    qint64 limit_ = 0;
    // Where the scan goes on: the end of the last entry found.
    qint64 next_ = 0;
    // The entry found by LocateInArchive: its data's start and size.
    std::optional<qint64> entryStart_;
    qint64 entryDataStart_ = 0;
    qint64 entrySize_ = 0;
};

}  // namespace player
