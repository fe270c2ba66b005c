#pragma once

#include "platform/drives.h"
#include "platform/fs.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <memory>

namespace platform::testing {

// A temporary root for one test: the XDG folders (config, data, cache,
// runtime) point inside it, so nothing touches the real home, and a drive
// table maps C: to its "c" folder (more drives on request). Destroyed with
// everything in it.
class TempRoot {
public:
    TempRoot();
    ~TempRoot();
    TempRoot(const TempRoot&) = delete;
    TempRoot& operator=(const TempRoot&) = delete;

    // Native path below the root.
    QString native(const QString& relative = {}) const;
    // Adds drive letter at the root's folder "drive-<letter>" (created).
    QString addDrive(QChar letter, DriveKind kind);
    // Creates a file (and its folders) below the root.
    void writeFile(const QString& relative, const QByteArray& bytes) const;
    QByteArray readFile(const QString& relative) const;
    bool fileExists(const QString& relative) const;

    // The file system reads this table, so a drive set here is seen at once;
    // the file system itself lives as long as the root.
    std::shared_ptr<DriveTable> drives;
    FileSystem& fs() { return fs_; }

private:
    QTemporaryDir dir_;
    FileSystem fs_;
};

// The source tree, the staged program folder and the folder of the helper
// binaries of the build; the variables ORVALIS_SOURCE_DIR,
// ORVALIS_PROGRAM_DIR and ORVALIS_TEST_BIN_DIR override them.
QString sourceDir();
QString programDir();
QString testBinDir();

}  // namespace platform::testing
