#pragma once

#include "platform/drives.h"
#include "platform/vpath.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

class QFile;
class QIODevice;
class QSaveFile;

namespace platform {

class FileSystem;

// The names of one folder, found the way every lookup of the file system
// finds them: the exact spelling first, else the first name in byte order
// that matches without regard to letter case. Two real names that differ
// only in case are never merged.
class NameIndex {
public:
    void add(const QString& name);
    // The spelling of the entry a name finds, if there is one.
    std::optional<QString> find(const QString& name) const;

private:
    QSet<QString> exact_;
    QHash<QString, QString> folded_;  // case-folded name -> its spelling
};

// A folder's entries, listed once. Code that looks up thousands of names in
// one folder (the element pack's journals) would otherwise list the folder
// for every name that is not spelt exactly.
class FolderIndex {
public:
    const VPath& folder() const { return folder_; }
    // True when the folder existed when it was listed.
    bool exists() const { return !native_.isEmpty(); }
    // The path of the entry a name finds, in its own spelling.
    std::optional<VPath> find(const QString& name) const;

private:
    friend class FileSystem;
    VPath folder_;
    NativePath native_;
    NameIndex names_;
};

// A file read from its beginning, piece by piece. Every failure raises
// FileError, also a file that ends before the size it had when it was
// opened (a medium removed, a file cut short meanwhile).
class FileReader {
public:
    ~FileReader();
    FileReader(const FileReader&) = delete;
    FileReader& operator=(const FileReader&) = delete;

    const VPath& path() const { return path_; }
    // The size when the file was opened.
    qint64 size() const { return size_; }
    qint64 position() const { return position_; }
    // Up to maxBytes into data; 0 at the end of the file.
    qint64 read(char* data, qint64 maxBytes);
    // Exactly bytes into data.
    void readExactly(char* data, qint64 bytes);
    // Goes to position, from 0 to size() (the end); FileError for another
    // position or when the system refuses.
    void seek(qint64 position);

private:
    friend class FileSystem;
    FileReader(const FileSystem& fs, VPath path, std::unique_ptr<QFile> file);

    const FileSystem& fs_;
    VPath path_;
    std::unique_ptr<QFile> file_;
    qint64 size_ = 0;
    qint64 position_ = 0;
};

// A record file opened for reading and writing in place, unbuffered, so
// another program reading it (the preview player) sees every write at once.
// Writes count against the file system's write budget; every failure raises
// FileError.
class RecordFileDevice {
public:
    ~RecordFileDevice();
    RecordFileDevice(const RecordFileDevice&) = delete;
    RecordFileDevice& operator=(const RecordFileDevice&) = delete;

    const VPath& path() const { return path_; }
    qint64 size() const;
    // Exactly length bytes from offset, which must lie in the file.
    QByteArray readAt(qint64 offset, qint64 length) const;
    // Writes at offset; a gap before it reads as zero bytes.
    void writeAt(qint64 offset, QByteArrayView bytes);
    void resize(qint64 length);

private:
    friend class FileSystem;
    RecordFileDevice(const FileSystem& fs, VPath path, std::unique_ptr<QFile> file);

    const FileSystem& fs_;
    VPath path_;
    std::unique_ptr<QFile> file_;
};

// A file written whole through a temporary file beside it, renamed over the
// target by commit(): readers see the old file or the new one, never part of
// either, and a failed or abandoned write leaves the old file as it was.
// Writes count against the file system's write budget; failures raise
// FileError. Destroyed before commit(), it throws the temporary file away.
class AtomicFileWriter {
public:
    ~AtomicFileWriter();
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    const VPath& path() const { return path_; }
    void write(QByteArrayView bytes);
    void commit();

private:
    friend class FileSystem;
    AtomicFileWriter(const FileSystem& fs, VPath path, std::unique_ptr<QSaveFile> file);

    const FileSystem& fs_;
    VPath path_;
    std::unique_ptr<QSaveFile> file_;
    bool committed_ = false;
};

// One file of a set that replaceFilesTogether() writes.
struct ReplacedFile {
    VPath target;
    QByteArray bytes;
};

// What a copy does with the permissions of the file it makes: the source's
// (a copied program stays executable), or the source's with the execute bit
// wherever the file may be read (a program copied from a medium that keeps
// no permissions).
enum class CopyPermissions { KeepSource, MakeExecutable };

// File access by virtual path. Names are matched without regard to letter
// case, as the stored data expects ("BASE\PAGES.TAE" and "base\pages.tae" are
// one file): a lookup tries the exact spelling first, then a case-insensitive
// match in each folder. Two real names that differ only in case: the exact
// one wins, else the first in byte order. Creating a file reuses an existing
// spelling.
//
// Relative paths are taken against the current folder, and drive-less paths
// against its drive. The current folder is a value of this object, not the
// process's, so tests in one process do not disturb each other.
class FileSystem {
public:
    explicit FileSystem(std::shared_ptr<const DriveTable> drives);

    const DriveTable& drives() const { return *drives_; }

    void setCurrentFolder(const VPath& folder) { current_ = absolute(folder); }
    const VPath& currentFolder() const { return current_; }

    // The path with drive: relative ones below the current folder, drive-less
    // ones on the current folder's drive.
    VPath absolute(const VPath& path) const;

    // The native path of an existing file or folder.
    std::optional<NativePath> resolve(const VPath& path) const;
    // The native path a path stands for, existing or not: resolve() when it
    // exists, else the drive table's plain mapping (the names as written).
    // Nothing for a path on no drive.
    std::optional<NativePath> nativeOf(const VPath& path) const;
    // The native path to create or write: an existing entry's spelling when
    // there is one, else the parent's resolved folder and the name as given.
    // Raises FileError when the parent folder does not exist.
    NativePath resolveForCreate(const VPath& path) const;
    // The virtual form of a native path; every absolute path has one when "/"
    // is in the drive table.
    std::optional<VPath> toVirtual(const NativePath& native) const;
    // Like toVirtual(), raising FileError for a path outside every drive.
    VPath toVirtualOrThrow(const NativePath& native) const;
    // A path of this machine as a program's command line gives it (absolute,
    // or relative to the process's working folder), in its virtual form.
    std::optional<VPath> toVirtualFromCommandLine(const QString& nativePath) const;

    bool exists(const VPath& path) const;
    bool isFile(const VPath& path) const;
    bool isDir(const VPath& path) const;
    // A file this user may run (its execute bit).
    bool isExecutableFile(const VPath& path) const;
    qint64 fileSize(const VPath& path) const;  // -1 when missing

    // Raise FileError on failure. A copy goes through a temporary file, so
    // a failed one leaves the old target; a copy onto the file itself (the
    // same file by device and inode, whatever the spelling or the links) with
    // overwrite is left as it is.
    void copyFile(const VPath& from, const VPath& to, bool overwrite,
                  CopyPermissions permissions = CopyPermissions::KeepSource) const;
    // The same into a folder listed once (indexFolder()): the target's name
    // is found in the index, and a new one is made without listing the
    // folder again, so copying many files into one folder stays linear. The
    // index learns the new name.
    void copyFileInto(const VPath& from, FolderIndex& folder, const QString& name, bool overwrite,
                      CopyPermissions permissions = CopyPermissions::KeepSource) const;
    void moveFile(const VPath& from, const VPath& to) const;
    // Creates the folder with its missing parents.
    void makePath(const VPath& folder) const;
    // Creates one folder level: the folder name inside the existing folder
    // parent, and returns its path. Raises FileError saying why it cannot:
    // the name is not one plain name (empty, "." or "..", a separator, one
    // of * ? " < > | :, a control character, a character without a
    // Windows-1252 form), the parent does not exist, a folder or file of
    // that name (in any letter case) is already there, or the system
    // refuses. A name the drive table aliases gets the alias's folder.
    VPath createFolder(const VPath& parent, const QString& name) const;
    // False when the file does not exist or cannot be deleted.
    bool deleteFile(const VPath& path) const;
    // Deletes the plain files and links directly inside a folder, keeping
    // the folder: no sub-folder is entered and no link is followed (a link
    // is removed itself), and nothing happens when the folder is itself a
    // link. With masks ("*.jou" style, case-insensitive), only the names
    // that match one of them go. Failures to delete are ignored.
    void deletePlainFilesIn(const VPath& folder, const QStringList& masks = {}) const;
    // Removes a folder that holds nothing; false when it is missing, not
    // empty, a link, or cannot be removed.
    bool removeEmptyFolder(const VPath& folder) const;
    // "Archive only": makes the file writable for its owner. Record files
    // copied from a read-only medium would otherwise refuse every write.
    void clearReadOnly(const VPath& path) const;

    // Names of the plain files directly in a folder whose name matches one of
    // the masks ("*.jpg;*.bmp" style, case-insensitive; empty = all), sorted
    // case-insensitively and then by bytes. Hidden files are included unless
    // skipHidden.
    QStringList listFiles(const VPath& folder, const QStringList& masks = {},
                          bool skipHidden = false) const;
    QStringList listFolders(const VPath& folder) const;

    // The most a whole-file read takes unless the caller says less: the
    // memory budget of the pictures.
    static constexpr qint64 kReadLimitBytes = qint64(1) << 30;
    // The whole file; FileError when it is missing, cannot be read, or holds
    // more than maxBytes (it is then not read).
    QByteArray readAll(const VPath& path, qint64 maxBytes = kReadLimitBytes) const;
    // The same into a buffer the caller reuses from file to file.
    void readAllInto(const VPath& path, QByteArray& buffer,
                     qint64 maxBytes = kReadLimitBytes) const;
    // A file to read piece by piece; FileError when it cannot be opened.
    std::unique_ptr<FileReader> openForReading(const VPath& path) const;
    // A record file: an existing file opened for reading and writing, a
    // missing one created empty (its folder must exist).
    std::unique_ptr<RecordFileDevice> openRecordFile(const VPath& path) const;

    // Writes through a temporary file beside the target, renamed over it:
    // the old file stays whole when the write fails.
    void writeAllAtomic(const VPath& path, QByteArrayView bytes) const;
    // The same, streamed: for files too large to build in memory first.
    std::unique_ptr<AtomicFileWriter> openAtomicWriter(const VPath& path) const;
    // Renames an existing file over another in one step: the target, when
    // there is one, is replaced and never seen missing. Both must lie in one
    // file system (in practice: one folder). Raises FileError.
    void replaceFile(const VPath& from, const VPath& to) const;

    // Replaces several files as one set. Each is first written whole beside
    // its target under a staging name; then, in the given order, every old
    // target is set aside under a backup name and the staged file renamed
    // over it, the obsolete files set aside just before the last rename.
    // Only when every rename has succeeded are the backups deleted. A
    // failure at any step puts every file back as it was (the staged files
    // removed, the old targets and the obsolete files restored, a target
    // that did not exist before removed) and raises FileError. Give the
    // file that names the set (a project's .OVJ) last.
    void replaceFilesTogether(const std::vector<ReplacedFile>& files,
                              const std::vector<VPath>& obsolete = {}) const;

    // Lists a folder once for many lookups; an index of a missing folder
    // finds nothing (mustExist: raises FileError instead).
    FolderIndex indexFolder(const VPath& folder, bool mustExist = false) const;
    // Writes a file of a scratch folder (the work folder, an unpacked copy)
    // as a new file: whatever has that name is removed first (a link
    // itself, never its target) and the file is created exclusively without
    // following links, so the write never lands outside the folder. A
    // folder of that name is an error. The index learns the new name.
    void writeScratchFile(FolderIndex& folder, const QString& name, QByteArrayView bytes) const;

    // Fault injection for tests; programs never set them, and nothing
    // resets them but another call.
    // From now on every write (whole files, streamed files, record files,
    // copies) together writes at most this many bytes, then fails as a full
    // disk does.
    void failWritesAfter(std::optional<qint64> bytes) const { writeBudget_ = bytes; }
    // From now on reads together take at most this many bytes, then fail as
    // a damaged medium does.
    void failReadsAfter(std::optional<qint64> bytes) const { readBudget_ = bytes; }
    // The rename with this number, counted from 1 among the renames this
    // object makes from now on (replaceFile(), moveFile() and the renames of
    // replaceFilesTogether(); not those inside atomic writes), fails.
    void failRename(std::optional<int> number) const { failingRename_ = number; }
    // Whether replaceFilesTogether() keeps its backups as hard links (the
    // old target never missing) or, as on file systems without links,
    // renames the old target aside. Tests turn the links off to see the
    // second way.
    void useHardLinks(bool on) const { hardLinks_ = on; }

    // Settings line files and language tables: Windows-1252, any line break on
    // reading, CRLF on writing (atomically).
    QStringList readTextLines(const VPath& path) const;
    void writeTextLines(const VPath& path, const QStringList& lines) const;

private:
    friend class FileReader;
    friend class RecordFileDevice;
    friend class AtomicFileWriter;

    std::optional<NativePath> resolveAbsolute(const VPath& absolute) const;
    // copyFile() onto a target already resolved.
    void copyResolved(const VPath& from, const VPath& to, const NativePath& dst, bool overwrite,
                      CopyPermissions permissions) const;
    // Writes bytes to out within the write budget; false, with the reason,
    // when the write failed or the budget ran out (what fitted was written).
    bool writeWithinBudget(QIODevice& out, const char* data, qint64 size, QString& reason) const;
    // Reads up to size bytes within the read budget: the bytes read, or -1
    // with the reason.
    qint64 readWithinBudget(QIODevice& in, char* data, qint64 size, QString& reason) const;
    // openAtomicWriter() of a target already resolved (resolveForCreate()).
    std::unique_ptr<AtomicFileWriter> openAtomicWriterAt(const VPath& path,
                                                         const NativePath& target) const;
    // One rename of this object's own, with the injected failure.
    void renameNative(const NativePath& from, const NativePath& to, const VPath& shownFrom,
                      const VPath& shownTo) const;

    std::shared_ptr<const DriveTable> drives_;
    VPath current_;
    mutable std::optional<qint64> writeBudget_;
    mutable std::optional<qint64> readBudget_;
    mutable std::optional<int> failingRename_;
    mutable bool hardLinks_ = true;
};

// A hidden file on Linux: its name starts with a dot (there is no "system"
// attribute).
bool isHiddenName(const QString& name);

// A case-insensitive wildcard match of one name against masks like "*.jpg".
bool matchesMask(const QString& name, const QStringList& masks);

}  // namespace platform
