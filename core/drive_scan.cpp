#include "core/drive_scan.h"

namespace core {
namespace {

// The kinds with a name of their own (DriveTypeName is not "Inconnu").
bool hasKnownType(platform::DriveKind kind) {
    switch (kind) {
        case platform::DriveKind::Fixed:
        case platform::DriveKind::Network:
        case platform::DriveKind::Cdrom: return true;
        case platform::DriveKind::Removable:
        case platform::DriveKind::None: break;
    }
    return false;
}

}  // namespace

QString DriveTypeName(const platform::DriveTable& drives, QChar letter) {
    switch (drives.kind(letter)) {
        case platform::DriveKind::Fixed: return kFixedDriveName;
        case platform::DriveKind::Network: return kNetworkDriveName;
        case platform::DriveKind::Cdrom: return kCdromDriveName;
        case platform::DriveKind::Removable:
        case platform::DriveKind::None: break;
    }
    return kUnknownDriveName;
}

bool IsOnCdromDrive(const platform::DriveTable& drives, const QString& path) {
    return !path.isEmpty() && drives.kind(path.front()) == platform::DriveKind::Cdrom;
}

DriveState ScanDrives(const platform::DriveTable& drives, const QString& appDir) {
    DriveState state;
    state.MediaDrive = appDir.left(2);
    int known = 0;
    for (char16_t c = u'A'; c <= u'Z'; ++c) {
        const platform::DriveKind kind = drives.kind(QChar(c));
        const QString drive = QString(QChar(c)) + u':';
        if (kind == platform::DriveKind::Cdrom) {
            state.CdDrive = drive;
        }
        if (hasKnownType(kind)) {
            state.KnownDrives[known++] = drive;
            if (known == 4) {
                break;
            }
        }
    }
    return state;
}

}  // namespace core
