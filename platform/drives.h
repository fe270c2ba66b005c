#pragma once

#include "platform/vpath.h"

#include <QString>
#include <optional>
#include <vector>

namespace platform {

enum class DriveKind { None, Fixed, Network, Cdrom, Removable };

// One mounted volume as the mount scan sees it.
struct MountInfo {
    QString mountPoint;  // native, absolute
    QString fsType;
    bool removable = false;  // the block device's sysfs "removable" flag
};

// Drive letters over the Linux file system. The system's code keeps DOS-style
// paths; this table says which native folder each letter stands for and of
// which kind the drive is. It comes from "drives.conf" in the user's
// configuration folder when there is one:
//
//     C=/ fixed
//     D=/media/cdrom cdrom
//     N=/srv/share network
//     alias C:\tempkelv=/home/me/.cache/orvalis/tempkelv
//
// else from the mounted volumes: C: is "/", the other real file systems get
// letters from D: in mount-point order. An alias redirects one virtual folder
// (a literal folder that cannot exist on Linux) to a native one.
class DriveTable {
public:
    struct Drive {
        QChar letter;  // upper case
        QString root;  // native, absolute, no trailing slash except "/"
        DriveKind kind = DriveKind::None;
    };
    struct Alias {
        QString virtualFolder;  // "C:\tempkelv"
        QString nativeFolder;
    };

    DriveTable() = default;

    // Parses the drives.conf format. Unknown lines are ignored; a later line
    // for a letter replaces an earlier one.
    static DriveTable fromText(const QString& text);
    // Builds the default table from a list of mounts.
    static DriveTable fromMounts(const std::vector<MountInfo>& mounts);
    // The table of this machine: drives.conf when present, else the mounted
    // volumes; the default aliases for C:\tempkelv and C:\PROGRAM FILES are
    // added unless the file names them. Their folders are made on first use.
    // names one.
    static DriveTable detect();
    // What QStorageInfo and sysfs report.
    static std::vector<MountInfo> scanMounts();
    // The kind a file system type stands for (None for pseudo file systems).
    static DriveKind kindOfFileSystem(const QString& fsType, bool removable);

    void setDrive(QChar letter, const QString& nativeRoot, DriveKind kind);
    void addAlias(const QString& virtualFolder, const QString& nativeFolder);
    bool hasAliasFor(const QString& virtualFolder) const;

    DriveKind kind(QChar letter) const;
    const Drive* drive(QChar letter) const;
    const std::vector<Drive>& drives() const { return drives_; }
    const std::vector<Alias>& aliases() const { return aliases_; }

    // The native folder a virtual path's first part stands for, and the
    // components that remain below it. "." and ".." are folded first, a ".."
    // at the root of the drive staying there, so the components never name
    // "." or ".." and never climb above the root. Nothing for a path without
    // a drive or for a letter that is not in the table.
    struct Split {
        NativePath root;
        QStringList components;
    };
    std::optional<Split> split(const VPath& absolute) const;

    // Plain mapping without case resolution (see FileSystem::resolve).
    std::optional<NativePath> toNative(const VPath& absolute) const;
    // The virtual form of a native path: the longest matching alias or drive
    // root. With "/" in the table every absolute path has one.
    std::optional<VPath> toVirtual(const NativePath& native) const;

    // The drive's root exists and reports a size (a CD-ROM drive without a
    // disc is not ready). Probes the file system: call on demand only.
    bool isReady(QChar letter) const;

    QString toText() const;

private:
    std::vector<Drive> drives_;  // sorted by letter
    std::vector<Alias> aliases_;
};

// The drives.conf path: $XDG_CONFIG_HOME/orvalis/drives.conf (XdgFolders).
QString driveTableConfigPath();
// The default native folder of C:\tempkelv: $XDG_CACHE_HOME/orvalis/tempkelv
// (XdgFolders).
QString defaultTempkelvFolder();
// The default native folder of C:\PROGRAM FILES, where presentations are
// installed: $XDG_DATA_HOME/orvalis/program-files (XdgFolders).
QString defaultProgramFilesFolder();

}  // namespace platform
