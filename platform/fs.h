#pragma once

#include "platform/drives.h"
#include "platform/vpath.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

class QIODevice;

namespace platform {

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
    std::shared_ptr<const DriveTable> sharedDrives() const { return drives_; }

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

    bool exists(const VPath& path) const;
    bool isFile(const VPath& path) const;
    bool isDir(const VPath& path) const;
    qint64 fileSize(const VPath& path) const;  // -1 when missing

    // Raise FileError on failure.
    void copyFile(const VPath& from, const VPath& to, bool overwrite) const;
    void moveFile(const VPath& from, const VPath& to) const;
    // Creates the folder with its missing parents.
    void makePath(const VPath& folder) const;
    // False when the file does not exist or cannot be deleted.
    bool deleteFile(const VPath& path) const;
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

    QByteArray readAll(const VPath& path) const;  // raises FileError
    // Writes through a temporary file beside the target, renamed over it
    // (QSaveFile): the old file stays whole when the write fails.
    void writeAllAtomic(const VPath& path, const QByteArray& bytes) const;
    // Renames an existing file over another in one step: the target, when
    // there is one, is replaced and never seen missing. Both must lie in one
    // file system (in practice: one folder). Raises FileError.
    void replaceFile(const VPath& from, const VPath& to) const;

    // Fault injection for tests: from now on writeAllAtomic() and copyFile()
    // together write at most this many bytes, then fail as a full disk does;
    // nothing resets it but another call. Programs never set it.
    void failWritesAfter(std::optional<qint64> bytes) const { writeBudget_ = bytes; }

    // Settings line files and language tables: Windows-1252, any line break on
    // reading, CRLF on writing (atomically).
    QStringList readTextLines(const VPath& path) const;
    void writeTextLines(const VPath& path, const QStringList& lines) const;

private:
    std::optional<NativePath> resolveAbsolute(const VPath& absolute) const;
    // Writes bytes to out within the write budget; false, with the reason,
    // when the write failed or the budget ran out (what fitted was written).
    bool writeWithinBudget(QIODevice& out, const char* data, qint64 size, QString& reason) const;

    std::shared_ptr<const DriveTable> drives_;
    VPath current_;
    mutable std::optional<qint64> writeBudget_;
};

// A hidden file on Linux: its name starts with a dot (there is no "system"
// attribute).
bool isHiddenName(const QString& name);

// A case-insensitive wildcard match of one name against masks like "*.jpg".
bool matchesMask(const QString& name, const QStringList& masks);

}  // namespace platform
